#pragma once
// CastMember: the base of every sprite. A sprite has a rectangle on its
// scene's canvas, a priority (lower is nearer the viewer), visibility and a
// dirty mark, input switches and the gestures built on them (clicks, drags
// with drop targets, tracked presses, hovers), a small state machine of its
// own, cues to a CueListener, groups and broadcasts. Its time-driven half
// (moves, gravity, scale, rotation, skew, fades, blinking, pausing) advances
// once per frame in Animate.
//
// Ownership: the sprite's creator owns it. The scene (Cast) only lists it and
// never deletes it except through the deferred removal the owner asked for
// (Cast::SafeDelete, or DeleteOnRemovedFromCast before leaving). A sprite
// must leave its scene before it is destroyed; one destroyed while still
// listed makes the scene forget it, so the scene never reaches a dead sprite.
// Listeners, receivers and group members are never owned.
//
// The implementation is split by behaviour: CastMember.cpp (identity,
// geometry, painting, state machine, cues, groups, removal),
// CastMemberMotion.cpp (Animate and everything timed),
// CastMemberInput.cpp (input switches, gestures, tooltips) and
// CastMemberDue.cpp (when the sprite next changes by itself, for the idle
// frame loop).

#include <SDL.h>

#include <cstdarg>
#include <list>
#include <string>

#include "foundation/Color.h"
#include "foundation/Debug.h"
#include "foundation/FrPoint.h"
#include "foundation/Rectangle.h"
#include "scene/TimeTransform.h"

class AnimationManager;
class Canvas;
class Cast;
class ConfigFile;
class CueListener;
class DraggingListener;
class Receiver;
class RemoveListener;

class CastMember : public Debug {
public:
    CastMember();
    CastMember(Cast* scene, int x, int y, int priority);
    ~CastMember() override;
    CastMember(const CastMember&) = delete;
    CastMember& operator=(const CastMember&) = delete;
    // Every kind of sprite lives in the sprite store (SpriteStore.h), side by
    // side with the others, for the walks of every pass.
    static void* operator new(size_t size);
    static void operator delete(void* place, size_t size);

    // The type code each kind of sprite answers. The numbers are fixed: code
    // outside the framework compares them, and the gaps are kinds that live
    // elsewhere.
    enum TypeCode : int {
        kTypeMember = 0,
        kTypeImage = 1,
        kTypeButton = 2,
        kTypeText = 3,
        kTypeCursor = 5, // the scene keeps the cursor out of hit tests and on top
        kTypeDialog = 6,
        kTypeTextImage = 11,
        kTypeAnimationManager = 12,
        kTypeTooltip = 14,
    };

    // ---- identity ----
    // kTypeMember for this class; each kind answers its own code.
    virtual int GetClassMemberType();
    virtual CastMember* SetID(int id);
    virtual int GetID();
    virtual CastMember* SetNumber(int number);
    virtual int GetNumber();
    virtual bool IsADialog();

    // ---- scene membership ----
    // Leaves the current scene (silently when moving on to another one) and
    // joins the new one, which shows the sprite.
    virtual CastMember* SetCast(Cast* scene);
    virtual Cast* GetCast();
    virtual AnimationManager* GetAnimationManager();
    virtual unsigned int GetCurTime();
    // The time of the sprite's latest step: its scene's frame time then, or
    // that of a later frame in which the scene's sprites rested (Cast::Rest),
    // as a step would have set it.
    unsigned int StepTime() const;
    // Takes the time of the scene's rests since its last step as its own
    // (StepTime), before the next step.
    void CatchUpStepTime() { _curTime = StepTime(); }
    // Whether the sprite's time is its scene's frames' (true), or one it
    // holds itself for a while, as a kind that stops its own clock does:
    // then a rest of the scene leaves it where it stands.
    virtual bool FollowsSceneTime() const { return true; }
    // Tells the scene of a change that may make the sprite due sooner
    // without a repaint (timed work begun, a hidden sprite's change): see
    // Cast::Changes.
    void NoteChange();
    // The scene and manager of the framework's primary animation manager.
    virtual Cast* GetDefaultCast();
    virtual AnimationManager* GetDefaultAnimationManager();
    // Called by the scene at the end of the cycle in which the sprite left
    // it: tells the remove listener, then deletes the sprite when asked to.
    virtual void RemovedFromCast();
    virtual CastMember* DeleteOnRemovedFromCast(bool on);
    virtual CastMember* SetRemoveListener(RemoveListener* listener);
    // The scene the sprite left in this cycle, which has yet to tell it so;
    // null when none does (or it has joined another scene since).
    Cast* GetRemovedFrom() { return _removedFrom; }
    // Used by a scene that is being destroyed and leaves this sprite alive
    // (parked sprites): the sprite forgets the scene without calling it.
    void ForgetCast();

    // ---- geometry ----
    virtual Rectangle* GetRect();
    virtual int GetX();
    virtual int GetY();
    virtual int GetW();
    virtual int GetH();
    virtual CastMember* Move(int x, int y, bool notify);
    virtual CastMember* MoveRel(int dx, int dy);
    virtual CastMember* CenterAt(int x, int y, bool notify);
    virtual CastMember* SetDimensions(int w, int h);
    // (0, 0, w, h): the area of the sprite's own picture.
    virtual Rectangle* GetFromRect();
    virtual Rectangle* GetScaledRect();
    virtual Rectangle* GetShadowRect();
    virtual void SetTotalScreenRect();
    // The sprite and its shadow on the canvas; recomputed on each call.
    virtual Rectangle* GetTotalScreenRect();
    // The same area by value, for the scene's walk over every sprite of a
    // frame: a sprite at full size without a shadow covers its own rectangle,
    // which is read without a call.
    Rectangle ScreenArea()
    {
        if (_scaleX == 1.0f && _scaleY == 1.0f && _rotation == 0.0f && _shadowDx == 0 && _shadowDy == 0)
            return _rect;
        return *GetTotalScreenRect();
    }
    virtual Rectangle* GetDirtyRect();
    virtual bool Contains(int x, int y);
    // The hit area: the hot rectangle when one is set, else everywhere.
    virtual bool OnPixel(int x, int y);
    virtual CastMember* SetHotRect(int x, int y, int w, int h);
    virtual CastMember* ClearHotRect();
    virtual bool ForceOnScreen(bool force);
    virtual SDL_PixelFormat* GetSWPixelFormat();
    virtual CastMember* UsePerPixelAccuracy(bool on);

    // ---- visibility and painting ----
    virtual CastMember* Show();
    virtual CastMember* Show(bool show);
    virtual CastMember* Hide();
    virtual bool IsVisible();
    virtual CastMember* Repaint();
    virtual void SetDirtyRect();
    // Marks only part of the sprite's area (screen coordinates) for this
    // frame, where its picture alone changed there; a sprite already marked
    // whole stays so.
    void SetPartDirty(const Rectangle& part);
    virtual bool IsDirty();
    virtual void ResetDirty();
    // Draws nothing here; the kinds draw themselves.
    virtual void Paint(Canvas* canvas, Rectangle* rect);
    virtual void Update(Canvas* canvas, Rectangle* rect);
    // Called by the scene for each dirty rectangle; true means "the sprite is
    // off the screen, offer it no more rectangles this frame".
    virtual bool UpdateIfNeeded(Canvas* canvas, Rectangle* rect, bool force);
    virtual bool CheckHostsForOffscreenDirtyRectsEnabled();
    // The manager of the scene this sprite hosts and runs, null for a sprite
    // that hosts none: a paused scene's due walk asks it of every sprite.
    virtual AnimationManager* HostedManager() { return nullptr; }
    virtual CastMember* UseTransparentBackground();
    virtual CastMember* UseTransparentBackground(Color colour);
    // The flags behind IsVisible, IsDirty and GetPriority, read without a
    // call by the scene's frame walk.
    bool VisibleFlag() const { return _visible; }
    bool DirtyFlag() const { return _dirty; }
    int PriorityValue() const { return _priority; }
    // Set by the manager when it took this frame's dirty rectangle.
    bool IsGathered() const { return _gathered; }
    void SetGathered(bool gathered) { _gathered = gathered; }
    // Set by the scene while this sprite lies under an area it repaints and
    // is owed a paint (the scene keeps the list; the flag spares a search).
    bool IsSceneMarked() const { return _sceneMarked; }
    void SetSceneMarked(bool marked) { _sceneMarked = marked; }
    // Asks the processor early for what the scene's walks over every sprite
    // read of this one. Between two passes at rest the sprites fall out of
    // its caches, and a walk that waited for each sprite in turn would spend
    // most of its time waiting.
    void PrefetchForWalk() const
    {
        const char* self = reinterpret_cast<const char*>(this);
        __builtin_prefetch(self); // the kind's table of calls
        // The fields of every pass, _dirty to _scaledSurface, wherever
        // their cache lines begin.
        const char* hot = reinterpret_cast<const char*>(&_dirty);
        const char* hotEnd = reinterpret_cast<const char*>(&_scaledSurface + 1);
        for (const char* at = hot; at < hotEnd; at += 64)
            __builtin_prefetch(at);
        __builtin_prefetch(hotEnd - 1);
        // The first 64 bytes of a kind built on this one: for a picture, its
        // second base's table of calls and then its loop's fields.
        __builtin_prefetch(self + sizeof(CastMember));
        __builtin_prefetch(self + sizeof(CastMember) + 63);
    }

    // ---- priority ----
    virtual int GetPriority();
    virtual CastMember* SetPriority(int priority, bool allowBelowOne);
    virtual CastMember* SetPrevPri(int priority);
    virtual int GetPrevPri();
    virtual CastMember* AllowNegativePriority(bool allow);
    virtual bool AllowNegativePriority();
    virtual void SetDragPriority(int priority);
    virtual CastMember* SetHighestPriorityOnDrag(bool raise);

    // ---- own state machine ----
    virtual void DoScript();
    // Runs once when a requested state becomes current; empty here.
    virtual void DoState(int state);
    virtual CastMember* ChangeState(int state, int delay);
    virtual CastMember* ChangeState(int state);
    virtual CastMember* ChangeState();
    virtual CastMember* SameState(int delay);
    virtual CastMember* SameState();
    virtual CastMember* ChangeStateLock(bool lock);
    virtual CastMember* SetState(int state);
    virtual int GetState();
    virtual int GetPrevState();
    virtual int GetNextState();
    virtual void ResetScript();

    // ---- cues ----
    virtual CastMember* SetCueListener(CueListener* listener);
    CueListener* GetCueListener() const { return _cueListener; }
    virtual CastMember* SetMoveCue();
    virtual CastMember* SetTimeCue(int ms);
    virtual CastMember* SetBlinkCue();
    virtual CastMember* CancelAllCues();
    virtual void MoveEnded();
    virtual void DoTimeCue();

    // ---- groups and broadcasts ----
    virtual CastMember* AddToGroup(CastMember* member);
    virtual CastMember* RemoveFromGroup(CastMember* member);
    virtual void GroupShow(bool show);
    virtual void GroupHide();
    virtual bool GroupSafeDelete();
    // The variadic forms take their message as a C string (va_start on a
    // reference parameter is undefined) and pass on to the va_list forms.
    virtual void BroadcastToSiblings(CastMember* sender, const char* message, ...);
    virtual void BroadcastToSiblings(CastMember* sender, const std::string& message, va_list args);
    virtual void OnBroadcast(CastMember* sender, const char* message, ...);
    // Does nothing here; the kinds react to messages by overriding it.
    virtual void OnBroadcast(CastMember* sender, const std::string& message, va_list args);

    // ---- frame (CastMemberMotion.cpp) ----
    virtual void Animate(unsigned int now);
    virtual void HandleMove();
    virtual void HandleSpriteVelocityMove();
    virtual void HandleScaleAndRotate();
    // The image kind's frame cycling; empty here.
    virtual void HandleCycle();
    // Whether a gravity step may go to (x, y); always here.
    virtual bool CanMove(int x, int y);

    // ---- moves ----
    virtual CastMember* MoveTo(int x, int y, unsigned int ms, bool bySpeed, float speed);
    virtual CastMember* MoveTo(int x, int y, unsigned int ms, TimeTransform kind, float multiplier);
    virtual CastMember* MoveTo(int x, int y, unsigned int ms, double* table, float multiplier, int threshold);
    virtual bool IsMoving();
    // After every step of a move; empty here.
    virtual void OnMove(int x, int y, bool moving);
    // When a move starts; empty here.
    virtual void StartMoving();
    virtual FrPoint PredictNextLocation();
    // Let the previous priority return when the current move ends.
    void RestorePriorityAfterMove(bool on) { _restorePriorityAfterMove = on; }
    double GetMoveProgress() const { return _moveProgress; }

    // ---- gravity moves ----
    virtual CastMember* SetVelocity(float vx, float vy, bool unused, int gravity, int acceleration);
    virtual void ResetVelocity();
    virtual bool HasVelocity();
    virtual float GetVelX();
    virtual float GetVelY();
    virtual CastMember* SetVelX(float vx);
    virtual CastMember* SetVelY(float vy);
    virtual float GetCurVelX();
    virtual float GetCurVelY();
    virtual float GetVelocitySquared();
    virtual bool IsMovingDown();
    static void SetSystemGravity(int gravity);
    static int GetSystemGravity();

    // ---- scale ----
    virtual CastMember* SetScale(float sx, float sy);
    virtual CastMember* SetUnscaled();
    virtual float GetScale();
    virtual float GetScaleX();
    virtual float GetScaleY();
    virtual bool ScaleIsFullSize();
    virtual CastMember* ScaleTo(float sx, int ms, CueListener* listener, float sy = 0.0f);
    virtual CastMember* ScaleTo(float sx, int ms, CueListener* listener, TimeTransform kind, float multiplier,
                                float sy = 0.0f);
    virtual CastMember* ScaleTo(float sx, int ms, CueListener* listener, double* table, float multiplier,
                                int threshold, float sy = 0.0f);
    bool IsScaling() const { return _scaling; }
    virtual CastMember* UseSmoothing(bool on);
    virtual CastMember* SetScaleOriginCentered(bool on);
    bool IsScaleOriginCentered() const { return _scaleOriginCentered; }
    // Hooks of the drawing kinds: the scaled and rotated picture (the caller
    // owns it; null here), the shadow to rebuild, the scaled placement.
    virtual SDL_Surface* CreateScaledSurface(float rotation, float sx, float sy, bool smoothing);
    virtual void RefactorDropShadow();
    virtual int GetScaledX();
    virtual int GetScaledY();
    virtual int GetScaledWidth();
    virtual int GetScaledHeight();
    // After every SetScale; empty here.
    virtual void OnScale();
    // When a timed scale ends; empty here.
    virtual void OnScaled();
    SDL_Surface* GetScaledSurface() const { return _scaledSurface; }
    // The kinds mark the scaled picture stale when their own picture changes.
    void SetScaledSurfaceStale(bool stale) { _scaledSurfaceStale = stale; }

    // ---- rotation ----
    virtual CastMember* SetRotation(float rotation);
    virtual float GetRotation();
    virtual CastMember* Rotate(float increment, int ms);
    virtual CastMember* StopRotating(bool atZero);
    // The angle is given in the opposite sense to GetRotation.
    virtual CastMember* RotateTo(float angle, int ms, CueListener* listener);
    virtual CastMember* RotateTo(float angle, int ms, CueListener* listener, TimeTransform kind,
                                 float multiplier);
    virtual CastMember* RotateTo(float angle, int ms, CueListener* listener, double* table, float multiplier,
                                 int threshold);
    virtual int GetRotatingMills();
    virtual float GetRotatingIncrement();
    bool IsRotating() const { return _rotating; }
    // When a rotation ends; empty here.
    virtual void OnRotated();

    // ---- skew ----
    virtual bool SetSkew(double percent, bool narrowTop);
    virtual int GetSkew();
    virtual bool SkewTowardTop();

    // ---- alpha and fades ----
    virtual CastMember* SetAlpha(int alpha);
    virtual int GetAlpha();
    // After every alpha change, with the value as requested; empty here.
    virtual void OnAlpha(int alpha);
    virtual int LimitAlpha(int alpha);
    virtual CastMember* FadeIn(int alpha, unsigned int ms, CueListener* listener);
    virtual CastMember* FadeOut(int alpha, unsigned int ms, CueListener* listener);
    virtual CastMember* FadeShow(int alpha, unsigned int ms, CueListener* listener);
    virtual CastMember* FadeHide(unsigned int ms, CueListener* listener);
    virtual CastMember* FadeStop();
    virtual bool Fading();
    virtual bool FadingIn();
    virtual bool FadingOut();
    virtual void DoAlpha();

    // ---- blinking ----
    virtual CastMember* Blink();
    virtual CastMember* Blink(int count);
    virtual CastMember* Blink(int count, int onTime);
    virtual CastMember* StopBlinking();
    virtual CastMember* Flash();
    virtual CastMember* Flash(int count);
    virtual CastMember* Flash(int count, int onTime);
    virtual CastMember* StopFlashing();
    virtual CastMember* SetBlinkRate(int ms);
    virtual CastMember* SetBlinkRate(int onTime, int offTime);
    virtual CastMember* HideAfterBlink(bool hide);
    virtual void ChangeBlinkState(int state);
    virtual void ChangeBlinkState(int state, int delay);
    virtual void DoBlinkScript();
    virtual void DoBlinkState(int state);

    // ---- drop shadow ----
    virtual CastMember* SetDropShadow(int dx, int dy, Color colour, int alpha);
    virtual FrPoint GetShadowPos();
    virtual bool ShowDropShadow();
    const Color& GetShadowColor() const { return _shadowColor; }
    int GetShadowAlpha() const { return _shadowAlpha; }
    // The alpha the shadow is drawn with: shadow alpha times sprite alpha.
    int GetEffectiveShadowAlpha() const;

    // ---- pausing ----
    virtual CastMember* SetPauseable(bool on);
    virtual bool Pauseable();
    virtual CastMember* HideOnPause(bool on);
    bool HidesOnPause() const { return _hideOnPause; }
    // Called by the scene with the length of a pause: every running timer
    // moves later by that much.
    virtual void AdjustPauseTimes(unsigned int ms);
    // A running fade moves later by ms, also for a sprite that pauses never
    // (a dialog whose owner spent time outside the frame loading a file).
    void ShiftFadeStart(unsigned int ms);
    // Called by the scene when it pauses and resumes; empty here.
    virtual void OnPause();
    virtual void OnResume();

    // ---- input switches (CastMemberInput.cpp) ----
    virtual CastMember* AllowInput(bool allow);
    virtual bool AllowInput();
    virtual CastMember* AllowDragging(bool allow);
    virtual bool AllowDragging();
    virtual CastMember* AllowTracking(bool allow);
    virtual bool AllowTracking();
    virtual CastMember* AllowClicks(bool allow);
    virtual bool AllowClicks();
    virtual CastMember* AllowKeystrokes(bool allow);
    virtual bool AllowKeystrokes();
    virtual CastMember* AllowMouseMoves(bool allow);
    virtual bool AllowMouseMoves();
    virtual bool PreventInput();
    // A kind's extra reason to refuse input; false here.
    virtual bool CheckInputOverride();

    // ---- mouse, called by the scene ----
    virtual bool MouseDown(int x, int y, int button);
    virtual bool MouseUp(int x, int y, int button);
    virtual bool MouseDrag(int x, int y);
    virtual bool MouseMove(int x, int y, bool entering);
    // Hooks of the kinds; empty here.
    virtual void OnMouseDown(int x, int y, int button);
    virtual void OnMouseUp(int x, int y, int button);
    virtual void OnMouseDrag(int x, int y);
    virtual void OnMouseEnter(int x, int y);
    virtual void OnMouseExit(int x, int y);
    virtual void OnMouseOver(int x, int y, bool entering);
    virtual void StartDragging();
    // The release of a click or drop: store the receiver and answer whether
    // the gesture was handled; the kinds override them.
    virtual bool Clicked(Receiver* receiver, int button);
    virtual bool Dragged(Receiver* receiver);
    virtual Receiver* GetReceiver();
    virtual CastMember* SetReceiver(Receiver* receiver);
    virtual void CancelDragging();
    virtual void CancelTracking();
    bool IsDragging() const { return _dragging; }
    bool IsTracking() const { return _tracking; }
    int GetTrackPosition() const { return _trackPosition; }

    // ---- going back after a refused drop ----
    virtual bool HandleMouseCanceled();
    virtual int MoveToPrev();
    virtual void HandleMoveToForMoveToPrev();
    virtual int GetPrevDistance();
    virtual CastMember* SetPrevPosition(int x, int y);
    virtual int GetPrevX();
    virtual int GetPrevY();
    virtual CastMember* SetMouseDownAdjustment(int dx, int dy);
    virtual int GetMouseDownAdjustmentX();
    virtual int GetMouseDownAdjustmentY();
    virtual CastMember* SetDraggingListener(DraggingListener* listener);
    virtual CastMember* MoveBackOnNoReceiver(bool on);

    // ---- gesture limits ----
    virtual int GetSnapDistance();
    virtual int GetClickDistance();
    virtual unsigned int GetClickTime();

    // ---- hover and tooltips ----
    virtual void OnMouseHover(int x, int y);
    virtual void OnMouseHoverEnded();
    virtual bool SetTooltipCfg(ConfigFile* config);
    virtual bool SetTooltipCfg(const std::string& file);
    virtual ConfigFile* GetTooltipCfg();
    virtual void FreeTooltip(bool deleteTooltip);

    // ---- keys and joystick ----
    virtual bool KeyDown(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric);
    virtual bool KeyUp(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric);
    virtual bool JoystickButtonDown(int x, int y, int button);
    virtual bool JoystickButtonUp(int x, int y, int button);
    virtual bool JoystickTriggerMove(int a, int b);
    virtual bool JoystickMove(int a, int b, int c, int d, bool skip);
    virtual bool OnJoystickButtonDown(int x, int y, int button);
    virtual bool OnJoystickButtonUp(int x, int y, int button);
    virtual bool OnJoystickTriggerMove(int a, int b);
    virtual bool OnJoystickMove(int a, int b, int c, int d);

    // ---- easing and the input clock ----
    static double GetTimeTransformValue(double t, int kind, const double* table, double multiplier,
                                        int threshold);
    // The wall clock of presses and clicks: SDL's tick count, unless a test
    // has installed a source of its own (null restores SDL's).
    static Uint32 GetTicks();
    static void SetTickSource(Uint32 (*source)());

    // ---- idle pacing ----
    // The game time at which the sprite's own per-frame work may next change
    // what it shows: `now` when that may happen in any frame, kNeverDue when
    // only a call from outside can change it. A kind with per-frame work of
    // its own answers `now` until it answers for itself (CastMemberDue.cpp).
    static constexpr unsigned int kNeverDue = 0xFFFFFFFFu;
    virtual unsigned int NextDueTime(unsigned int now);
    // The same while nothing of the sprite can be seen (it is hidden, or
    // wholly under an opaque modal dialog): steps that change only its own
    // picture may then wait, since no frame shows them and the next frame
    // that does paints whatever the sprite holds by then. A kind that cannot
    // tell its picture's steps from the rest answers NextDueTime.
    virtual unsigned int UnseenDueTime(unsigned int now) { return NextDueTime(now); }
    // Whether the kind's steps change nothing before its NextDueTime, and
    // that answer stands on the sprite's own state, every change of which
    // it reports (NoteChange). The framework's own kinds do; a kind of the
    // game's, which may read state from outside its sprite, does not.
    virtual bool StepsOnlyWhenDue() const;
    // NextDueTime as the scene's walks ask it: for a kind whose steps wait
    // for it, the answer is kept and given again while nothing of the
    // sprite changed and no handler ran (scenework, `stamp`), until it is
    // due, and for AnimationManager::kKeptAnswerMostMs at most.
    unsigned int KeptDueTime(unsigned int now, unsigned int stamp);
    // After a step at `now`: for a kind whose steps wait for their time, the
    // answer is asked and kept there, while the sprite is at hand, so that
    // the next frames pass over it until it is due.
    void KeepStepAnswer(unsigned int now, unsigned int stamp)
    {
        if (WaitsForDue())
            KeptDueTime(now, stamp);
    }
    // Whether a kept answer says that a step at `now` would change nothing:
    // the scene then passes over the step (TakeFrameTime).
    bool RestsAt(unsigned int now, unsigned int stamp) const
    {
        return _keptDueHolds && KeptDueStands(now, stamp);
    }
    // What every step begins with, and all that a passed-over step does:
    // the frame's time, and the mark of its dirty area being taken cleared.
    void TakeFrameTime(unsigned int now)
    {
        _curTime = now;
        _gathered = false;
    }
    // The part of the screen that the steps UnseenDueTime may hold back can
    // change: where it is covered, those steps are not seen.
    virtual Rectangle OwnChangeArea() { return _rotating ? TurningArea() : ScreenArea(); }
    // Where a turning sprite's picture may lie at any angle of its turn: the
    // square of its diagonal about its centre and from its corner.
    Rectangle TurningArea();
    // The area together with its copy at the drop shadow's offset.
    Rectangle WithShadow(Rectangle area) const;
    // The diagonal of the picture at its scale: how far its turned box can
    // reach.
    double ScaledDiagonal() const;
    // Whether painting the sprite, as it stands, into this part of the
    // screen would change no pixel there (its picture wholly transparent
    // over it): the scene then leaves the part out of its paint.
    virtual bool PaintsNothingIn(const Rectangle& area)
    {
        (void)area;
        return false;
    }
    // The part of the screen in which painting the sprite, as it stands,
    // gives every pixel the sprite's own colour whatever lay there before:
    // what lies behind it there need not be painted. Empty where the sprite
    // cannot promise it.
    virtual Rectangle OpaqueArea() { return Rectangle(0, 0, 0, 0); }

protected:
    // The answer for the work every sprite does per frame (moves, cycles,
    // time cues, blinks, fades, state delays, turning and scaling); without
    // withState the pending state step is left out, for a kind that knows
    // the step changes nothing; without seen (UnseenDueTime) a timed turn
    // waits for its end.
    unsigned int BaseDueTime(unsigned int now, bool withState = true, bool seen = true);
    // A timed move changes what shows only where its rounded place moves,
    // where it leaves the stage and where it ends, and the loop may sleep
    // through the frames in between: the first of those times from now on.
    // Unseen (seen false), off its scene's stage, only where it comes onto
    // the stage and where it ends.
    unsigned int MoveDueTime(unsigned int now, bool seen = true);
    // A timed turn changes what shows where the picture's far corner has
    // moved a pixel since the last frame, and where it ends: the first of
    // those times from now on.
    unsigned int TurnDueTime(unsigned int now);
    void Init();
    // A press: its time and place, and the place to go back to.
    void RecordPress(int x, int y);
    // A press starts a drag where dragging is allowed, else tracking.
    void BeginDragOrTrack();
    // The current scale, rotation and skew rebuild the scaled picture.
    void RebuildScaled() { SetScale(_scaleX, _scaleY); }

    bool KeptDueStands(unsigned int now, unsigned int stamp) const;
    // StepsOnlyWhenDue, asked once: a sprite's kind is settled once it is
    // made.
    bool WaitsForDue()
    {
        if (_waitsForDue < 0)
            _waitsForDue = StepsOnlyWhenDue() ? 1 : 0;
        return _waitsForDue == 1;
    }

    // ---- fields of every pass ----
    // What the scene's walks over every sprite read in each pass (the step,
    // the dirty marks, the next due time), kept together from _dirty to
    // _scaledSurface, which PrefetchForWalk asks for as one range: a sprite
    // at rest costs the walks two or three cache lines rather than a dozen.
    bool _dirty;
    // _dirty covers only _partDirty (SetPartDirty), not the whole area.
    bool _partDirtyOnly = false;
    bool _visible;
    bool _gathered;
    bool _sceneMarked = false;
    bool _moving;
    bool _cycling;
    bool _scaling;
    bool _scaledSurfaceStale;
    bool _rotating;
    bool _fadingIn;
    bool _fadingOut;
    bool _tooltipHidePending;
    bool _pauseable;
    bool _keptDueHolds = false;    // the kept answer (KeptDueTime) may stand
    signed char _waitsForDue = -1; // StepsOnlyWhenDue, once asked; -1 before
    unsigned int _curTime;
    unsigned int _keptDue = 0;
    unsigned int _keptDueAt = 0;
    unsigned int _keptDueStamp = 0;
    int _timeCueLength;
    int _stateDelay;
    unsigned int _stateChangeTime;
    int _blinkDelay;
    unsigned int _blinkStart;
    float _scaleX;
    float _scaleY;
    float _rotation;
    int _shadowDx;
    int _shadowDy;
    Rectangle _rect;
    Cast* _cast;                 // not owned; the scene outlives its listed sprites
    CueListener* _cueListener;   // not owned; detaches itself before it dies
    SDL_Surface* _scaledSurface; // owned; made by CreateScaledSurface

    // ---- base fields ----
    Rectangle _partDirty;
    std::list<CastMember*> _group; // not owned; members are deleted through their scene
    int _id;
    Cast* _removedFrom;                  // not owned; scene holding this sprite for deferred removal
    AnimationManager* _animationManager; // not owned; the scene's manager
    Rectangle* _hotRect;                 // owned; relative to the position; null = whole sprite
    Rectangle _fromRect;
    Rectangle _scaledRect;
    Rectangle _shadowRect;
    Rectangle _totalScreenRect;
    Rectangle _dirtyRect;
    int _priority;
    int _prevPriority;
    bool _allowNegativePriority;
    bool _moveCue;
    unsigned int _timeCueStart;
    bool _blinkCue;
    int _state;
    int _nextState;
    int _prevState;
    int _stateBeforeChange; // current state when the pending change was asked for
    bool _stateLock;
    bool _canScale;
    bool _transparentBackground;
    Color* _transparentColor; // owned
    int _type;
    bool _deleteOnRemoval;
    RemoveListener* _removeListener; // not owned
    int _number;
    bool _perPixelAccuracy;

    // ---- motion fields ----
    bool _moveDone;
    int _moveFrameCount;
    float _floatX;
    float _floatY;
    int _moveStartX;
    int _moveStartY;
    int _moveTargetX;
    int _moveTargetY;
    unsigned int _moveDuration;
    unsigned int _moveStartTime;
    bool _bySpeed;
    float _speed;
    double _moveProgress;
    TimeTransformCurve _moveEasing;
    bool _restorePriorityAfterMove;
    float _velX;
    float _velY;
    int _gravity;
    int _accelerationX;
    // A gravity move is under way (set by SetVelocity, even from rest).
    bool _gravityMove = false;
    unsigned int _velocityStartTime;
    unsigned int _lastVelocityStep;
    float _scaleStartX;
    float _scaleStartY;
    float _scaleTargetX;
    float _scaleTargetY;
    int _scaleDuration;
    unsigned int _scaleStartTime;
    CueListener* _scaleListener; // not owned
    TimeTransformCurve _scaleEasing;
    bool _smoothing;
    bool _scaleOriginCentered;
    bool _continuous;
    bool _stopAtZero;
    float _rotationTarget;
    float _rotationStart;
    float _increment;
    int _rotationInterval;
    unsigned int _rotationTime;
    CueListener* _rotationListener; // not owned
    TimeTransformCurve _rotationEasing;
    int _skew;
    bool _skewNarrowsTop;
    int _alpha;
    int _fadeFrom;
    int _fadeTo;
    unsigned int _fadeStart;
    unsigned int _fadeDuration;
    CueListener* _fadeListener; // not owned
    bool _hideAfterFade;
    int _blinkState;
    int _nextBlinkState;
    int _blinkCounter;
    int _blinkCount;
    int _blinkOnTime;
    int _blinkOffTime;
    bool _hideAfterBlink;
    Color _shadowColor;
    int _shadowAlpha;
    bool _hideOnPause;

    // ---- input fields ----
    Receiver* _receiver; // not owned; unregisters itself before it dies
    bool _inputAllowed;
    bool _draggingAllowed;
    bool _trackingAllowed;
    bool _clicksAllowed;
    bool _keystrokesAllowed;
    bool _dragging;
    bool _tracking;
    Uint32 _pressTime;
    int _trackPosition;
    int _prevX;
    int _prevY;
    int _grabOffsetX;
    int _grabOffsetY;
    int _pressX;
    int _pressY;
    int _pressAdjustX;
    int _pressAdjustY;
    bool _raiseOnDrag;
    DraggingListener* _draggingListener; // not owned
    ConfigFile* _tooltipCfg;             // owned
    CastMember* _tooltip;                // not owned; a sprite of the scene, deleted through it
    bool _moveBackOnNoReceiver;

private:
    // A timed move's progress at a frame time (from its start on), and the
    // unrounded place that progress puts the sprite at.
    float TimedMoveProgress(unsigned int time) const;
    void TimedMovePlace(float t, float& x, float& y) const;
    void StepRotation(bool& pictureChanged);
    bool StepScale();
    // Starts a fade from the present alpha; only a shown sprite fades.
    void BeginFade(int alpha, unsigned int ms, CueListener* listener, bool fadingIn);

    static int _systemGravity;
    static Uint32 (*_tickSource)();
};
