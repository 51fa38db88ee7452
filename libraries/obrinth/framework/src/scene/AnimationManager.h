#pragma once
// AnimationManager: runs one scene (Cast) on one drawing surface, frame after
// frame. It is itself the canvas of that surface: the screen for the primary
// manager that the framework creates at start-up, or a sprite's surface for a
// secondary manager that shows a scene inside another scene (its host
// sprite). Each frame the framework calls DoIt (clock, scene switch, timers,
// script, screen fade, queued mouse events, sprite animation) and then
// Render (dirty rectangles, background and sprites far to near, cursor,
// screen update, end of the animation cycle, sound end cues, a pending
// change of screen mode). The manager also owns its scene's pause mode, the
// screen fade and the screen transitions.
//
// Ownership: the manager owns its game clock, its default scene, the fade
// layer, the off-screen screen buffer and every queued mouse record. It never
// owns a scene set with SetCast, the sprites of any scene, the script, the
// timers, the listeners, the host sprite or a screen transition; each of
// those must outlive its use here or be detached first (SetCast(default),
// SetScript(null), DetachTimer, SetMouseMoveListener(null)).
//
// The bodies are split by behaviour: AnimationManager.cpp (construction,
// frame, painting, screen mode, pause, timers), AnimationManagerFades.cpp
// (screen fades and transitions), AnimationManagerInput.cpp (the mouse queue,
// keys and the coordinates of hosted scenes). Main thread only.

#include <SDL.h>

#include <cstdint>
#include <list>
#include <vector>

#include "media/Canvas.h"
#include "scene/CastHost.h"
#include "scene/ShownPicture.h"
#include "foundation/Color.h"
#include "foundation/Dimension.h"
#include "app/EventQueue.h"

class HostedSceneSprite;
class Cast;
class CastMember;
class CueListener;
class Event;
class Framework;
class GameTime;
class MouseMoveListener;
class Rectangle;
class ScreenTransition;
class Script;

// A timer attached to a manager: ticked once per frame; when it reports that
// it has ended, the manager drops it and tells it so (at most one per frame).
// The manager never owns a timer; a timer that dies first detaches itself.
class Timer {
public:
    Timer() = default;
    virtual ~Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    virtual void Tick(uint32_t frameTime) { (void)frameTime; }
    virtual bool HasEnded() { return false; }
    virtual void OnEnded() {}
};

class AnimationManager : public Canvas, public CastHost {
public:
    // Wraps the surface (the screen for the primary manager, a sprite's
    // surface for a secondary one) and builds the clock, the fade layer and
    // the default scene ("GameCast", or "SecondaryGameCast").
    AnimationManager(Framework* framework, SDL_Surface* surface, bool fullScreen, bool primary);
    ~AnimationManager() override;
    AnimationManager(const AnimationManager&) = delete;
    AnimationManager& operator=(const AnimationManager&) = delete;

    // ---- scenes, script, settings ----
    // The scene becomes current at the start of the next DoIt; null and the
    // current scene change nothing.
    void SetCast(Cast* scene);
    // A scene about to be destroyed: when it is shown or about to be, the
    // manager goes back to its default scene at once.
    void ForgetScene(Cast* scene);
    Cast* GetCast() { return _cast; }
    Cast* GetDefaultCast() { return _defaultCast; }
    void SetScript(Script* script) { _script = script; }
    Script* GetScript() { return _script; }
    GameTime* GetGameTime() { return _gameTime; }
    Dimension& GetDimension() { return _dimension; }
    bool IsPrimary() const { return _primary; }
    // The sprite that shows a secondary manager's picture; null for the primary.
    void SetHostMember(CastMember* host);
    CastMember* GetHostMember() { return _hostMember; }
    void SetX(int x) { _x = x; }
    void SetY(int y) { _y = y; }
    int GetX() const { return _x; }
    int GetY() const { return _y; }
    void DefaultDialogDragging(bool on) { _defaultDialogDragging = on; }
    bool DefaultDialogDragging() const { return _defaultDialogDragging; }
    // Appends the timer unless it is attached already; DetachTimer drops it.
    void AttachTimer(Timer* timer);
    void DetachTimer(Timer* timer);
    // False for a hosted manager whose host's manager has not yet counted
    // four frames.
    bool AllowedToRun();
    // Never updated: the measured rate goes to the framework.
    int GetFPS() const { return _fps; }
    int GetFrameCounter() const { return _frameCounter; }
    uint32_t GetFrameTime() const { return _frameTime; }

    // ---- frame ----
    virtual void DoIt();
    virtual void Render();
    // Requests that the whole surface be repainted in this frame.
    void RepaintAll(bool unused = false);
    bool RepaintAllPending() const { return _repaintAllPending; }
    // Refused (false) while a full repaint is pending; otherwise the paint
    // canvas's dirty list decides.
    bool AddDirtyRect(const Rectangle& rect, bool force = false) override;
    bool AddDirtyRect(int x, int y, int w, int h, bool force = false) override;
    void ClearDirtyRects() override;
    // Gathers the frame's dirty rectangles from the scene and its sprites
    // into the paint canvas, merged into as few rectangles as overlap allows.
    void ProcessDirtyRects(bool offscreen);
    // The surface the frame is painted on: the off-screen buffer in double-
    // buffered full screen, else the manager itself. Creates or drops the
    // buffer as the mode requires.
    Canvas* GetPaintCanvas();
    bool GetDoubleBuffered();
    // Whether the display shows the frame by flipping between two buffers,
    // so that the buffer shown next still lacks what the last frame painted:
    // only then is each area painted again in the next frame. A window, or
    // a screen SDL keeps as one surface, shows every frame at once.
    bool HasSecondBuffer();

    // ---- screen mode (primary manager only) ----
    // Requests a mode, applied at the end of the next Render.
    void SetScreenMode(bool fullScreen);
    void SetScreenModeNow();
    // Brings back full screen after a temporary windowed period.
    void ResetScreenMode();
    // Marks the manager windowed for the time being (the platform's way of
    // hiding the application); ResetScreenMode undoes it.
    void SetTempWindowed(bool on) { _tempWindowed = on; }
    bool IsFullScreen() const { return _fullScreen; }
    bool AboutToSetNewScreenMode() const { return _screenModeChangePending; }
    void SetVideoMemThreshold(unsigned kilobytes) { _videoMemThreshold = kilobytes; }

    // ---- pause ----
    void PauseMode(bool pause, bool byButton);
    bool PauseMode() const { return _pauseMode; }
    bool PauseButtonPressed() const { return _pausedByButton; }
    uint32_t GetElapsedTimePaused() const;

    // ---- screen fades and transitions (AnimationManagerFades.cpp) ----
    // Each refuses (false) while a transition is scheduled or running,
    // unless forced. A fade with nothing to do cues its listener at once.
    bool FadeIn(unsigned ms, CueListener* listener, bool force = false);
    bool FadeOut(unsigned ms, CueListener* listener, bool force = false);
    bool FadeTo(int alpha, unsigned ms, CueListener* listener, bool force = false);
    void DoFades();
    void SetMasterAlpha(int alpha);
    int GetMasterAlpha() const { return _masterAlpha; }
    bool FadingIn() const { return _fadingIn; }
    bool FadingOut() const { return _fadingOut; }
    float GetFadePercentage();
    bool PreventFades() const;
    void SetFadePriority(int priority);
    void SetFadeColor(Color colour);
    // A black layer of the manager's size with per-surface alpha 255 - alpha.
    void CreateFadeCanvas(int alpha);
    void RemoveFadeCanvas();
    Canvas* GetFadeCanvas() { return _fadeCanvas; }
    void ScheduleScreenTransition(ScreenTransition* transition);
    ScreenTransition* GetScreenTransition() { return _screenTransition; }
    bool TransitionScheduled() const { return _transitionScheduled; }
    // Called by Render between the sprites behind and in front of the fade
    // layer: the scheduled transition starts as a forced fade-out.
    void StartScreenTransition();

    // ---- mouse and keys (AnimationManagerInput.cpp) ----
    // Queue a record for the next frame while master input is on; true always.
    bool MouseDown(int x, int y, int button);
    bool MouseUp(int x, int y, int button);
    bool MouseMove(int x, int y);
    bool MouseDrag(int x, int y);
    bool JoystickMove(int, int, int, int, int) { return true; }
    bool JoystickButtonDown(int, int) { return true; }
    bool JoystickButtonUp(int, int) { return true; }
    bool JoystickTriggerMove(int, int, int, int) { return true; }
    void ProcessJoystickEvents() {}
    void SetMasterInput(bool on) { _masterInput = on; }
    bool MasterInput() const { return _masterInput; }
    void SetMouseMoveListener(MouseMoveListener* listener) { _mouseMoveListener = listener; }
    // The program moved the pointer: for two frames presses, releases and
    // drags land at (x, y).
    void MouseWarped(int x, int y);
    int GetLastMouseX() const { return _lastMouseX; }
    int GetLastMouseY() const { return _lastMouseY; }
    int GetLastJoystickX() const { return _lastJoystickX; }
    int GetLastJoystickY() const { return _lastJoystickY; }
    int QueuedEvents() const { return _events.Size(); }
    bool Hovering() const { return _hovering; }
    bool InputSuspended() const { return _inputSuspended; }
    // The per-frame mouse step: delivers the queued records to the scene.
    void ProcessMouseEvents();
    bool KeyDown(SDLKey key, SDLMod modifiers, unsigned short unicode);
    bool KeyUp(SDLKey key, SDLMod modifiers, unsigned short unicode);
    // Whether a push hands the display only the pixels that changed since
    // the last one (on unless turned off). A display that nobody sees, a
    // headless test's dummy window, gains nothing from the comparison,
    // which costs about as much as the painting.
    static void SetNarrowPushes(bool narrow);
    static bool NarrowsPushes();
    // Whether this manager has pushed its first picture (anything but black).
    bool PictureShown() const { return _pictureShown; }
    static unsigned short TranslateKey(SDLKey key, SDLMod modifiers, unsigned short unicode);
    static bool AlphaNumeric(SDLKey key, SDLMod modifiers, unsigned short unicode);
    // From screen coordinates into this manager's scene coordinates.
    int TranslateX(int x);
    int TranslateY(int y);
    // The host sprite's adjustment and filters; nothing for a primary manager.
    virtual void TransmogrifyCoordinates(int& x, int& y);
    virtual bool MouseEventFilter(Event* event);
    virtual bool JoystickEventFilter(Event* event);

    // ---- what the scene reads of its manager (CastHost) ----
    unsigned int CastFrameTime() override { return _frameTime; }
    Canvas* CastCanvas() override { return this; }
    Canvas* CastPaintCanvas() override { return CurrentPaintCanvas(); }
    CastMember* CastHostMember() override { return _hostMember; }
    Cast* CastCurrentScene() override { return _cast; }
    void CastRepaintAll() override { RepaintAll(false); }
    int CastMasterAlpha() override { return _masterAlpha; }
    bool CastTransitionActive() override { return _screenTransition != nullptr; }
    void CastDrawTransition(Canvas* canvas, Rectangle* rect) override;
    bool CastFullFade() override;
    bool CastHighDetail() override;
    bool CastHasInputFocus() override;
    int CastScrollBackground() override;
    bool CastGuardAnimate() override;
    bool CastDefaultDialogDragging() override { return _defaultDialogDragging; }

private:
    // One axis of TranslateX/TranslateY.
    int TranslateAxis(int v, bool horizontal);
    Framework* App();
    // The paint canvas as it stands, without creating or dropping the buffer.
    Canvas* CurrentPaintCanvas() { return _screenBuffer ? _screenBuffer : this; }
    // Adds (0, 0, w, h) to the dirty list of the canvas, bypassing the
    // refusal while a full repaint is pending.
    void AddFullRect(Canvas* canvas);
    void RunTimers();
    void SwitchPendingScene();
    void PushToScreen(Canvas* paint, bool offscreen);
    void TranslateWithWarp(Event* event, int& x, int& y, int& lastX, int& lastY);
    void UpdateInputSuspended(bool noFocus);
    void ReachedFadeTarget(int code);
    int WindowsDelay();
    // Sleeps after a pushed frame until the next display frame is due (60 a
    // second; SDL cannot tell the refresh rate), never less than the
    // windowsdelay setting. Reads and sleeps through the game clock's hooks.
    void PaceFrame();
    bool PaintAllSetting();

public:
    // The longest the idle loop waits without a frame when nothing is due:
    // work the scene cannot schedule (a loading thread's end, a sound's end)
    // is noticed at least this often.
    static constexpr uint32_t kMaxQuietWaitMs = 100;
    // Under a replaced sleeper, the longest a frame waits for background
    // work: a worker that never ends must not hang a test.
    static constexpr uint32_t kWorkWaitCapMs = 30000;
    // Milliseconds from now in which no frame has work: nothing on the
    // manager's side (fades, timers, transitions, queued input, pending
    // repaints, pause) and nothing due in the scene or the script. 0 when
    // the next frame has work; kMaxQuietWaitMs at most.
    uint32_t QuietFor();
    // The same without the cap: milliseconds from now until a frame of this
    // manager has work, kNothingDue when nothing is scheduled. A hosted
    // scene's sprite answers its own due time with it. A hosted scene whose
    // sprite is not shown is not rendered: then (shown false) neither its
    // pending repaints nor its sprites' pictures are due, only its work
    // beyond them (CastMember::UnseenDueTime).
    static constexpr uint32_t kNothingDue = 0xFFFFFFFFu;
    //
    // A hosted scene keeps the answer of its sprites: asked again while
    // nothing in the scene has changed (Cast::Changes) and no handler has
    // run (scenework), it answers without a walk over its sprites, which
    // after a rest have left the processor's caches. For at most
    // kKeptAnswerMostMs: what a game's own sprite kinds read from outside
    // their scene is asked again at least that often.
    uint32_t DueIn(bool shown = true);
    static constexpr uint32_t kKeptAnswerMostMs = 250;

private:
    // A hosted scene's answer of its sprites (Cast::NextDueTime), kept by
    // DueIn: whether the host was shown and the manager paused, the scene,
    // when (game time), the answer, and the counts it stands on.
    struct KeptAnswer {
        bool valid = false;
        bool shown = true;
        bool paused = false;
        const Cast* scene = nullptr; // not owned; compared only
        uint32_t at = 0;
        uint32_t sceneDue = 0;
        unsigned int changes = 0;
        unsigned int stamp = 0;
    };
    KeptAnswer _kept;
    // Whether the kept answer still holds at that time, for a frame or
    // (asking) for the question when anything is next due.
    bool KeptAnswerStands(uint32_t now, bool shown, bool asking) const;
    // A hosted scene whose kept answer stands at a frame leaves its sprites
    // resting: they would change nothing before then, as while the whole
    // loop sleeps. The scene keeps the frame's time for them (Cast::Rest).
    bool Resting();
    void RestSprites();
    // True while a frame has work whatever its scene's sprites do.
    bool WorkPending(bool shown);
    // The sprites a hosted scene's gatherings marked since their last step,
    // for a rest to clear the marks as a step would; the scene's count of
    // removals when the list was begun (a sprite of it may be gone since).
    std::vector<CastMember*> _gathered; // not owned
    unsigned int _gatheredRemovals = 0;
    void ForgetGathered();

    // ---- the manager ----
    bool _primary;
    CastMember* _hostMember = nullptr; // not owned; the host sprite outlives its manager
    // What the host answers for its scene, when it is such a sprite: looked
    // up once, since every frame and every event asks it.
    HostedSceneSprite* _sceneHost = nullptr; // not owned; the host itself
    Framework* _framework;                   // not owned; the application object
    GameTime* _gameTime = nullptr;           // owned
    uint32_t _frameTime = 0;
    int _frameCounter = 0;
    int _fps = 0;
    Cast* _defaultCast = nullptr; // owned
    Cast* _cast = nullptr;        // not owned unless it is _defaultCast
    Cast* _pendingCast = nullptr; // not owned; its creator keeps it alive
    Script* _script = nullptr;    // not owned; detached before it is deleted
    Dimension _dimension;
    int _x = 0;
    int _y = 0;
    bool _fullScreen;
    bool _doubleBuffered = true;
    // Frame pacing: frames counted from a base tick, so that the 16.7 ms
    // period does not drift; a late frame starts a new base.
    bool _paced = false;
    uint32_t _paceBase = 0;
    uint32_t _pacedFrames = 0;
    Canvas* _screenBuffer = nullptr; // owned
    bool _repaintAllPending = false;
    int _repaintCountdown = 0;
    // Whether the screen has shown anything but black since the program
    // began: until then a frame of black pixels is not pushed (the window is
    // black already), so that the first picture a player sees is the first
    // one drawn, not a black screen while the start goes on.
    bool _pictureShown = false;
    // The black frames before it that waited a millisecond, not a frame.
    static constexpr int kUnpacedBlackFrames = 20;
    int _unpacedBlackFrames = 0;
    // What the window shows, so that a push hands it only changed pixels.
    ShownPicture _shown;
    // When the last frame was rendered; after a longer rest than
    // kColdAfterMs the copy's rows are asked for ahead of the narrowing.
    uint32_t _lastRenderAt = 0;
    static constexpr uint32_t kColdAfterMs = 20;
    bool _requestedFullScreen;
    bool _screenModeChangePending = false;
    bool _tempWindowed = false;
    bool _iconifyWhenWindowed = false;
    unsigned _videoMemThreshold = 4000; // KB
    bool _pauseMode = false;
    bool _pausedByButton = false;
    uint32_t _pauseStart = 0;
    bool _defaultDialogDragging = true;
    std::list<Timer*> _timers;      // not owned; a timer detaches itself
    std::vector<Timer*> _timerWalk; // not owned; storage for RunTimers' copy

    // ---- screen fade ----
    int _masterAlpha = 255;
    bool _fadingIn = false;
    bool _fadingOut = false;
    uint32_t _fadeStartTime = 0;
    uint32_t _fadeDuration = 1;
    int _fadeStartAlpha = 255;
    int _fadeTargetAlpha = 255;
    CueListener* _fadeListener = nullptr; // not owned; kept after the fade
    Canvas* _fadeCanvas = nullptr;        // owned
    bool _transitionScheduled = false;
    ScreenTransition* _screenTransition = nullptr; // not owned; its creator deletes it after it ends

    // ---- mouse input ----
    EventQueue _events; // owns the queued records
    bool _masterInput = true;
    bool _inputSuspended = false;
    int _lastMouseX = 0;
    int _lastMouseY = 0;
    int _lastJoystickX = 0;
    int _lastJoystickY = 0;
    uint32_t _lastEventTicks = 0;
    bool _hovering = false;
    int _warpX = -1;
    int _warpY = -1;
    int _warpFrames = 0;
    MouseMoveListener* _mouseMoveListener = nullptr; // not owned; detaches itself
};
