#pragma once
// CastMemberImage: the sprite that shows one frame of an Image, a view on a
// sprite sheet of columns by rows of equal frames, usually bound by key from
// the image registry. On top of the sprite base it adds frame and row
// selection, timed frame loops (with a count, a first delay and a pause after
// each pass), frame sequences written as text ("0,1,3-2,1"), timed cycles to
// a stop frame with cue 12 at the end, mirroring, painting (drop shadow,
// scaled picture, a row-by-row trapezoid skew, additive blending), a hit test
// that looks at the pixel under the pointer, and clicks to a ButtonListener.
// The button, cursor, text-image, tooltip and hosted-scene sprites derive
// from it, and so do most sprites of the game. Its bodies: binding, frames,
// appearance, hit tests and input in CastMemberImage.cpp; loops, frame
// sequences and cycles in CastMemberImageLoops.cpp; painting in
// CastMemberImagePaint.cpp; when it next changes by itself, for the idle
// frame loop, in CastMemberDue.cpp.
//
// It is also a CueListener and carries the animation-state script: the
// script's members and operations are declared here so that script-driven
// sprites and their subclasses can override single commands; their bodies
// live in CastMemberImageScript.cpp (constructor, stack, cues, readers,
// start), CastMemberImageScriptStates.cpp (setup, state entry, defines) and
// CastMemberImageScriptCommands.cpp (the state commands).
//
// Ownership: the sprite owns its Image (deleted when replaced and with the
// sprite), its frame sequence, the script it opened by name and the font it
// opened for the script. It holds a lock on the registry key it was bound
// to until the key is replaced or the sprite dies. The button listener, the
// script's listener and a script given by a caller are never owned.
//
// Per-pixel hit tests read a one-bit mask of the frame, made once after the
// frame changes, never the surface itself: locking an RLE-accelerated
// surface decodes and re-encodes it on every test.

#include <SDL.h>

#include <climits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "sprites/CastMember.h"
#include "foundation/Color.h"
#include "media/CueListener.h"
#include "foundation/FrPoint.h"
#include "sprites/ScaledFrameCache.h"
#include "sprites/ShadowFrameCache.h"

class ButtonListener;
class Canvas;
class ConfigFile;
class Font;
class Image;
class ImageResource;
class RemoveListener;

// The direction of a timed frame cycle; any other value runs the timing
// without changing frames.
enum CycleType : int { kCycleNone = 0, kCycleForward = 1, kCycleBackward = -1 };

// Where a timed frame cycle stops; any other value keeps the previous stop
// frame.
enum CycleStopType : int {
    kCycleStopKeep = 0,
    kCycleStopFirst = 1,  // frame 0
    kCycleStopLast = 2,   // the last frame
    kCycleStopAtFrame = 3 // the given frame (the last one when out of range)
};

// Which pixels of a picture take the pointer: one bit per pixel, made once
// from the picture's alpha channel or colour key. Sprites showing the same
// frame picture share its mask (Shared).
class PixelHitMask {
public:
    // The mask of that part of the surface, built at the first call and
    // shared by every sprite that holds it; built again once none does (a
    // sprite whose picture changes lets go of its masks).
    // A frame picture as its sprites show it: the surface and the part of it
    // read, and what makes two sprites' surfaces show the same pixels (the
    // sheet or canvas they come from, its frame, the mirroring and alpha).
    struct Picture {
        const void* source; // the sheet, or the canvas's surface without one
        int frame, row;
        bool mirrorH, mirrorV;
        int alpha;
        bool keyed;
        Color key;
    };
    static std::shared_ptr<const PixelHitMask> Shared(SDL_Surface* surface, int x, int y, int w, int h,
                                                      const Picture& picture);
    // The surface's pixels or keying changed: the next lookup builds its
    // masks anew (the sprites holding the old ones let go of them as their
    // own pictures change).
    static void Forget(const void* source);
    // How many masks were built so far, for the tests.
    static unsigned long Builds() { return _builds; }
    // Reads the surface once. With an alpha channel a pixel hits when its
    // alpha is not 0; otherwise, when keyed, when it differs from the key
    // colour; otherwise always. Null gives an empty mask.
    void Build(SDL_Surface* surface, int x, int y, int w, int h, bool keyed, const Color& key);
    void Clear()
    {
        _w = _h = 0;
        _bits.clear();
    }
    bool IsEmpty() const { return _w == 0 || _h == 0; }
    // Points outside the mask never hit.
    bool Hits(int x, int y) const;

private:
    int _w = 0;
    int _h = 0;
    std::vector<unsigned char> _bits; // row by row, eight pixels to a byte
    static unsigned long _builds;
};

class CastMemberImage : public CastMember, public CueListener {
public:
    CastMemberImage();
    CastMemberImage(Cast* scene, Image* image, int x, int y, int priority, bool useAsIs);
    CastMemberImage(Cast* scene, int x, int y, int priority, ImageResource* sheet, int frame, int row);
    CastMemberImage(Cast* scene, const std::string& key, int x, int y, int priority, bool useAsIs);
    CastMemberImage(Cast* scene, int x, int y, int priority, const std::string& key, int frame, int row);
    // A script-driven sprite, not yet in a scene: a non-empty name opens
    // that script (owned); otherwise the given script is used (the caller's).
    CastMemberImage(const std::string& animConfigName, ConfigFile* animConfig, CueListener* listener,
                    RemoveListener* removeListener);
    ~CastMemberImage() override;

    using CueListener::CuePoint;

    // ---- the script's configuration ----
    virtual ConfigFile* AnimConfig();

    // ---- image binding ----
    virtual void DeleteImage();
    virtual Image* GetImage();
    // Replaces the Image: the sprite's own copy of it, or the object itself
    // with the use-as-is flag. Null hides the sprite.
    virtual CastMemberImage* SetImage(Image* image);
    // Binds the registry sheet of the key (locked while held); an unknown
    // key is fatal.
    virtual CastMemberImage* SetImageResource(const std::string& key);
    // A new Image over the sheet; it may delete the sheet exactly when the
    // use-as-is flag is set. noSharedFrames keeps a frame canvas of its own.
    virtual CastMemberImage* SetImageResource(ImageResource* sheet, int frame, int row, bool noSharedFrames);
    virtual std::string GetImageResourceKey();

    // ---- frames (a frame is a column of the sheet) ----
    virtual int GetNumFrames();
    virtual int GetFrame();
    virtual bool NextFrame();
    virtual bool PrevFrame();
    virtual int GetRow();
    virtual CastMemberImage* SetNewFrameOnly(int frame, int row);
    virtual CastMemberImage* SetFrame(int frame, int row);
    // Whether the kind paints its frame as it stands in the sheet, so that a
    // step of its loop or cycle need repaint only where the two frames
    // differ. The framework's plain picture does; a derived kind that paints
    // more, or sets its frames its own way, says so by not overriding this.
    virtual bool PaintsFrameAsIs() const;
    // Adds the source to the target pixel by pixel (32-bit surfaces), inside
    // the clip rectangle; mode 2 skips a moving pattern of pixels.
    virtual void BlendBlit(SDL_Surface* source, SDL_Rect* sourceRect, SDL_Surface* target,
                           SDL_Rect* targetRect, Rectangle* clip);

    // ---- frame loops ----
    virtual CastMemberImage* Loop();
    virtual CastMemberImage* Loop(int speed);
    // times -1 loops endlessly; n plays n passes and rests on frame 0.
    virtual CastMemberImage* Loop(int speed, int times, int firstDelay, int loopDelay);
    // Each time a pass completes; empty here.
    virtual void OnLooped();
    virtual CastMemberImage* StopLooping(int frame);
    virtual CastMemberImage* UseTransparency(bool on);
    virtual CastMemberImage* UseTransparency(Color& colour);
    virtual bool GetLooping();
    virtual int GetLoopTimes();
    virtual int GetLoopSpeed();
    virtual bool MirrorHorizontal(bool on);
    virtual bool MirrorVertical(bool on);
    virtual void CheckDropShadow();
    // The shadow to paint under the current frame: for a sheet's frames the
    // one kept from an earlier pass over the frame, else the canvas's own
    // (made by CheckDropShadow). Null without a shadow.
    SDL_Surface* FrameDropShadow();
    virtual CastMemberImage* SetButtonListener(ButtonListener* listener);

    // ---- frame sequences ----
    virtual int* GetFrameSequence();
    // copy false hands the array (made with new[]) over to the sprite.
    virtual CastMemberImage* NewFrameSequence(int* frames, int count, bool copy);
    // "0,1,3-2,1": items split at ","; "N-F" is frame F repeated N times.
    virtual CastMemberImage* NewFrameSequence(const std::string& text);
    virtual CastMemberImage* NewFrameSequence(ConfigFile* config, const std::string& section,
                                              const std::string& key);
    // "5,5,1", or "None" without a sequence.
    virtual std::string GetFrameSequenceString();
    virtual void BlitInto(Image* source, int x, int y);
    virtual void ResetFrame();

    // ---- timed cycles ----
    virtual CastMemberImage* Cycle(int duration, int loops, CycleType direction, CycleStopType stopType,
                                   int stopFrame);
    // Every cycle step with the progress (0 to 1 and beyond); empty here.
    virtual void OnCycle(double progress);
    virtual void CyclingEnded();
    // Asks for cue 12 when the running or next cycle ends.
    virtual CastMemberImage* SetCycleCue();

    // ---- the animation-state script (CastMemberImageScript.cpp,
    //      CastMemberImageScriptStates.cpp, CastMemberImageScriptCommands.cpp) ----
    virtual int PopState();
    virtual void PushState(int state);
    virtual void PopChangeState(int delay);
    virtual void ClearStateStack();
    // The sprite's reaction to cues of its own moves, fades, scales,
    // rotations, blinks, cycles and sounds while a script drives it.
    void Cue(CastMember* member, int code, int value) override;
    void Cue(CastMember* member, int code, std::string value) override;
    virtual void StartAnimation(int initIndex, bool noStart);
    virtual void StartNewAnimation(ConfigFile* animConfig, CueListener* listener, int initIndex);
    virtual void ContinueAnimation(ConfigFile* animConfig, CueListener* listener, int state, int delay);
    virtual void PreInitAnimation();
    virtual void InitAnimation(int initIndex);
    // The horizontal shift of the picture inside the sprite; 0 here, the
    // text kinds justify with it.
    virtual int JustifyOffset();
    virtual void SetCurrentStateStr(int state);
    virtual void SetDefinedVariables(const std::string& section);
    virtual void TryBreak();
    virtual void TryTrace();
    virtual void TryMusicStop();
    virtual void TryMusicFadeOut();
    virtual void TrySoundInit();
    virtual void TrySoundPlay();
    virtual void TrySoundPlayOneOf();
    virtual void TrySetImage();
    // Text commands: nothing here; the text-image sprite gives them effect.
    virtual void TrySetText();
    virtual void TrySetSpacing();
    virtual void TryMove();
    virtual void TryMoveRel();
    virtual void TryMoveTo();
    virtual void TryMoveToRel();
    virtual void TryCycle();
    virtual void TrySetAlpha();
    virtual void TryFadeTo();
    virtual void TrySetScale();
    virtual void TryScaleTo();
    virtual void TrySetRotation();
    virtual void TryRotate();
    virtual void TryRotateStop();
    virtual void TryRotateTo();
    virtual void TryBlink();
    virtual void TryBlinkStop();
    virtual void TryShow();
    virtual void TryHide();
    virtual void TrySetFrame();
    virtual void TrySetPriority();
    virtual void TryChangeNextState();
    virtual void TryChangeState();
    virtual void TryLoopState();
    virtual void TryCuePoint();
    virtual void TryDone();
    virtual void TryBroadcast();
    virtual void TryPushState();
    virtual void TryPopChangeState();
    virtual void TryFrameSequence();
    virtual void TryNextSequenceFrame();
    // Script values: the section, or the fallback when the script has no
    // such key in the section; an empty section name gives the default.
    virtual std::string ReadString(const std::string& section, const std::string& fallback,
                                   const std::string& key, const std::string& def);
    virtual int ReadInt(const std::string& section, const std::string& fallback, const std::string& key,
                        int def);
    virtual double ReadDouble(const std::string& section, const std::string& fallback, const std::string& key,
                              double def);
    virtual FrPoint ReadPoint(const std::string& section, const std::string& fallback, const std::string& key,
                              const FrPoint& def);
    virtual Color ReadColor(const std::string& section, const std::string& fallback, const std::string& key,
                            const Color& def);
    virtual std::string ReadString(const std::string& section, const std::string& key,
                                   const std::string& def);
    virtual int ReadInt(const std::string& section, const std::string& key, int def);
    virtual double ReadDouble(const std::string& section, const std::string& key, double def);
    virtual FrPoint ReadPoint(const std::string& section, const std::string& key, const FrPoint& def);
    virtual Color ReadColor(const std::string& section, const std::string& key, const Color& def);
    // Cue 13 with the value to the script's listener.
    virtual void CuePoint(int value);
    // Text hooks of the script's setup: nothing here.
    virtual void Init(const std::string& text, Font* font, const Color& colour, int width, int spacing);
    virtual void Justify(int mode, bool rebuild);

    // ---- CastMember ----
    int GetClassMemberType() override;
    bool Dragged(Receiver* receiver) override;
    bool Clicked(Receiver* receiver, int button) override;
    void Paint(Canvas* canvas, Rectangle* clip) override;
    Rectangle* GetFromRect() override;
    void HandleCycle() override;
    CastMember* CancelAllCues() override;
    void Animate(unsigned int now) override;
    unsigned int NextDueTime(unsigned int now) override;
    unsigned int UnseenDueTime(unsigned int now) override;
    bool StepsOnlyWhenDue() const override;
    // For a loop painted as it stands: where any two frames of its row differ
    // (and their shadow), else the whole area.
    Rectangle OwnChangeArea() override;
    // For a frame painted as it stands, without a shadow or a blend mode:
    // read from the sheet's wholly transparent tiles.
    bool PaintsNothingIn(const Rectangle& area) override;
    // The whole sprite where its picture has no alpha and no colour key of
    // its own and is painted as it stands at full strength: such a picture
    // is copied over what lies beneath.
    Rectangle OpaqueArea() override;
    void DoState(int state) override;
    CastMember* UseTransparentBackground() override;
    using CastMember::UseTransparentBackground;
    CastMember* SetAlpha(int alpha) override;
    bool OnPixel(int x, int y) override;
    int GetScaledX() override;
    int GetScaledY() override;
    int GetScaledWidth() override;
    int GetScaledHeight() override;
    CastMember* Rotate(float angle, int ms) override;
    SDL_Surface* CreateScaledSurface(float angle, float scaleX, float scaleY, bool smooth) override;
    void RefactorDropShadow() override;
    void AdjustPauseTimes(unsigned int ms) override;

    // ---- small accessors ----
    bool GetUseAsIs() const { return _useAsIs; }
    void SetUseAsIs(bool on) { _useAsIs = on; }
    // Blend mode 0 plain, 1 additive, 2 additive with a moving pattern of
    // skipped pixels (the period must be above 0; below 1 counts as 1).
    void SetBlendMode(int mode, int patternPeriod = 2);
    int GetBlendMode() const { return _blendMode; }
    int GetSequenceLength() const { return _sequenceLength; }
    int GetSequenceIndex() const { return _sequenceIndex; }
    void SetSequenceIndex(int index) { _sequenceIndex = index; }
    bool IsCycleDone() const { return _cycleDone; }
    int GetCycleStopFrame() const { return _cycleStopFrame; }
    int GetCycleSteps() const { return _cycleSteps; }
    bool HasImage() const { return _hasImage; }

protected:
    // How one step of the frame loop goes where a kind's loop differs from
    // the plain one (the defaults). A frame sequence, when the sprite has
    // one, is always walked forwards to its end instead of the sheet.
    struct FrameStep {
        static constexpr int kAllFrames = INT_MAX;       // end: the sheet's frame count
        static constexpr int kShownByOnLooped = INT_MIN; // afterPass: where OnLooped put the picture
        int by = 1;           // sheet frames per step: 1 forwards, -1 backwards, 0 holds the frame
        int first = 0;        // a step to a frame below first ends the pass
        int end = kAllFrames; // a step to end or past it ends the pass
        int afterPass = 0;    // the frame shown when a pass ends
        int restFrame = 0;    // where the loop rests when its last pass ends
        int row = 0;          // the sheet row shown
        bool clocked = true;  // waits for the loop's step to be due and starts its wait anew
        bool counted = true;  // clears the extra wait; a pass ends with the pause after it and
                              // counts a counted loop down, which rests after its last pass
    };
    // One step of the frame loop: the sprite's own Animate, the script's
    // NextSequenceFrame and the kinds that step their loop their own way call
    // it. Each pass that ends calls OnLooped. True when the step was taken.
    bool StepFrameLoop(unsigned int now, const FrameStep& step);
    // A step of the loop or the cycle to frame (frame, row): SetFrame, but
    // where the frame is painted as it is (PaintsFrameAsIs, full size, not
    // turned, skewed or mirrored) only the pixels that differ between the two
    // frames, and their shadow, are repainted; at another size without a
    // shadow, only those that differ between the two scaled pictures.
    void ShowLoopFrame(int frame, int row);
    // Whether the sprite shows a plain sheet frame at another size, from the
    // scaled pictures kept per frame (what ShowLoopFrame narrows on there).
    bool PaintsScaledSheetFrame();
    // ShowLoopFrame's step for such a sprite.
    void ShowScaledLoopFrame(int frame, int row);
    // Shows frame (frame, row) without marking anything to repaint: the
    // shared part of SetFrame and ShowLoopFrame.
    void PutFrame(int frame, int row);
    // Whether the frame shown is painted as it stands in the sheet, at the
    // sprite's place and size (what ShowLoopFrame narrows on).
    bool PaintsSheetFrame();
    // A rectangle of the frame moved to the sprite's place, with its shadow.
    Rectangle OnScreen(Rectangle framePart) const;
    // The loop stops on the frame it shows (StopLooping shows a frame).
    void StopLoopingHere() { _looping = false; }
    // The loop's next step counts its wait from `at`.
    void RestartLoopClock(unsigned int at) { _lastFrameTime = at; }
    // The due time of the work every picture does per frame (the sprite's
    // own and its loop), for kinds that add nothing clocked of their own or
    // add theirs to it; `seen` false while nothing of the sprite can be seen
    // (UnseenDueTime).
    unsigned int ImageDueTime(unsigned int now, bool seen = true);
    // For the kinds that draw their own picture later (text images, tooltip
    // balloons): in the scene at (x, y), visible, still without Image.
    CastMemberImage(Cast* scene, int x, int y, int priority);
    // The defaults of every constructor.
    void Init();
    // The diagnostic name follows the Image.
    void RenewName();
    // The picture changed: the hit masks must be made again before the next
    // hit test, those of the frames kept so far too.
    void InvalidateHitMask()
    {
        for (const FrameMask& m : _frameMasks)
            PixelHitMask::Forget(m.source);
        _hitMaskStale = true;
        _scaledHitMaskStale = true;
        _frameMasks.clear();
        _hitMaskIndex = -1;
    }
    // Another frame of the same picture is shown: its mask is looked up
    // (or built) at the next hit test.
    void FrameChanged()
    {
        _hitMaskStale = true;
        _scaledHitMaskStale = true;
    }
    // Takes the Image as the sprite's own (the shared tail of SetImage).
    void AdoptImage(Image* image);
    // The width of the screen that shows the sprite (800 without one).
    int ScreenWidth();
    void PaintSkewed(SDL_Surface* source, const SDL_Rect& sourceRect, SDL_Surface* target,
                     const SDL_Rect& targetRect, int rowWidth);
    void PaintSurface(SDL_Surface* source, SDL_Rect sourceRect, SDL_Surface* target, SDL_Rect targetRect,
                      Rectangle* clip, int rowWidth, bool canSkew);

    // First, what each pass reads of a picture at rest (PrefetchForWalk).
    Image* _img; // owned; deleted when replaced and with the sprite
    bool _looping;
    int _loopTimes;
    int _loopSpeed;
    unsigned int _lastFrameTime;
    int _pendingDelay;
    bool _useAsIs;
    // PaintsFrameAsIs's answer for the kind it last saw the object as.
    mutable bool _paintsAsIs = false;
    mutable const std::type_info* _asIsKind = nullptr;
    std::string _imageKey;           // registry key held (locked) by the sprite
    ButtonListener* _buttonListener; // not owned; detaches itself before it dies
    int _firstDelay;
    int _loopDelay;
    int* _frameSequence; // owned array
    int _sequenceLength;
    int _sequenceIndex;
    bool _cycleDone;
    unsigned int _cycleStartTime;
    unsigned int _cycleDuration;
    int _cycleStartFrame;
    int _cycleStopFrame;
    int _cycleSteps;
    int _cycleLoops;
    int _cycleDirection;
    bool _cycleCue;
    int _blendMode;
    int _patternPeriod;
    int _patternPhase;
    // The masks of the frames hit-tested so far, of the picture shown.
    struct FrameMask {
        SDL_Surface* surface = nullptr; // not owned; the Image's
        const void* source = nullptr;   // the picture's sheet (or surface), for Forget
        int frame = 0;
        int row = 0;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        std::shared_ptr<const PixelHitMask> mask; // shared with the other sprites of the picture
    };
    std::vector<FrameMask> _frameMasks;
    int _hitMaskIndex = -1; // the shown frame's, in _frameMasks
    // OwnChangeArea's answer for the sheet and row it was worked out for.
    ImageResource* _changeSheet = nullptr;
    int _changeRow = -1;
    Rectangle _changeArea{0, 0, 0, 0};
    bool _hitMaskStale;
    PixelHitMask _scaledHitMask; // of the scaled surface
    bool _scaledHitMaskStale;
    ScaledFrameCache _scaledFrames; // the scaled pictures of a sheet's frames
    ShadowFrameCache _shadowFrames; // the drop shadows of a sheet's frames

    // ---- the animation-state script ----
    ConfigFile* _animConfig;      // not owned unless it is _ownedAnimConfig
    ConfigFile* _ownedAnimConfig; // owned; the script opened by name
    CueListener* _animListener;   // not owned
    std::string _animName;
    std::string _currentStateStr;
    std::vector<int> _stateStack;
    int _loopCounter;
    int _loopTime;
    int _pendingSoundCueState;
    int _firstState;
    int _startDelay;
    bool _trace;
    bool _breakAllStates;
    bool _removeOnDone;
    bool _deleteOnDone;
    std::string _animImageName;
    bool _imageFromFile;
    bool _hasImage;
    ImageResource* _imageFromFileResource; // owned through the Image that shows it
    std::string _animText;
    Font* _registeredFont; // not owned; the font registry's
    Font* _animFont;       // owned
};
