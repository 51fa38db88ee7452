#pragma once
// ScreenTransition: a change from the picture on screen to a new one, run by
// an animation manager as a forced fade-out of its master alpha while the
// transition draws the fade layer itself. Start() schedules it; the manager
// starts it in the middle of its next Render (TransitionBegin), lets it draw
// every dirty rectangle of the fade layer (DoIt) and ends it when the
// fade-out reaches 0 (TransitionEnded, after the listener's cue 8). The base
// class draws nothing; ScreenTransitionCrossFade blends the two pictures.
//
// Ownership: the transition owns nothing. The manager and the image must
// outlive it; the manager only forgets a finished transition, so its creator
// deletes it (not before it has ended).

class AnimationManager;
class Canvas;
class CueListener;
class Image;
class Rectangle;

class ScreenTransition {
public:
    ScreenTransition(AnimationManager* manager, Image* image, int ms, CueListener* listener);
    virtual ~ScreenTransition() = default;
    ScreenTransition(const ScreenTransition&) = delete;
    ScreenTransition& operator=(const ScreenTransition&) = delete;

    // Asks that SetBackgroundImage delete the scene's previous background.
    virtual void DeletePrevBackgroundImage();
    // Makes image the background of the manager's current scene.
    virtual void SetBackgroundImage(Image* image);
    // Stores the easing kind and multiplier and picks the kind's table.
    virtual void SetTimeTransform(int kind, float multiplier);
    virtual void SetTime(int ms) { _time = ms; }
    virtual int GetTime() { return _time; }
    virtual void SetImage(Image* image) { _image = image; }
    virtual Image* GetImage() { return _image; }
    // Schedules the transition on its manager.
    virtual void Start();
    // Called once by the manager when the transition starts, after the
    // picture behind the fade layer has been painted.
    virtual void TransitionBegin() {}
    // Draws the fade layer into one dirty rectangle of the canvas.
    virtual void DoIt(Canvas* canvas, Rectangle* rect)
    {
        (void)canvas;
        (void)rect;
    }
    // Called once by the manager when the fade-out has reached 0.
    virtual void TransitionEnded() {}
    virtual void SetListener(CueListener* listener) { _listener = listener; }
    virtual CueListener* GetListener() { return _listener; }
    // Deletes the scene's current background now, when asked to.
    virtual void DeletePrevBackgroundImageNow();

    AnimationManager* GetManager() { return _manager; }
    bool DeletesPrevBackground() const { return _deletePrevBackground; }
    int GetTimeTransform() const { return _timeTransform; }
    const double* GetEasingTable() const { return _easingTable; }
    double GetMultiplier() const { return _multiplier; }
    int GetTableEndIndex() const { return _tableEndIndex; }

protected:
    AnimationManager* _manager; // not owned; outlives the transition
    Image* _image;              // not owned; the new picture
    int _time;                  // ms
    bool _deletePrevBackground = false;
    int _timeTransform = 0;
    const double* _easingTable = nullptr; // not owned; a static easing table
    double _multiplier = 1.0;
    int _tableEndIndex = 100;
    CueListener* _listener; // not owned
};
