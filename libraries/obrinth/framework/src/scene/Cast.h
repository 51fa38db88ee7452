#pragma once
// Cast: one scene, the sprites that one animation manager animates and
// paints, sorted by priority (a lower value is nearer; index 0 is the
// nearest). Besides the sprites the scene holds the background picture, the
// screen-fade layer, the software cursor, the frame-rate display, the dirty
// rectangles of the frame, the sprites removed during the frame, and the
// input state: the two dialog slots (attached, and stacked over it), the
// sprite being dragged or tracking a press, the sprite under the pointer and
// the hovered one, drop receivers and an optional input catcher.
//
// Ownership: the scene never owns its sprites, dialogs, cursor, receivers or
// listeners. Whoever creates a sprite deletes it, normally through SafeDelete,
// which completes at the end of the animation cycle so that no sprite
// disappears while a frame walks the list. Only a scene being destroyed
// deletes the sprites still listed in it (parked ones excepted). The scene
// owns its dirty rectangles and a background set by registry key.
//
// The manager that runs the scene is reached through its CastHost (see
// CastHost.h); without one (a scene in a test, or before the manager is
// built) the scene works with neutral facts: frame time 0, no surface,
// nothing faded, input focus.
//
// The implementation is split by behaviour: Cast.cpp (sprites, removal,
// dirty rectangles, manager facts), CastPaint.cpp (background, painting, fade
// layer, cursor, the frame and its rate), CastInput.cpp (mouse, keys and
// joystick dispatch, dialog slots, gestures, receivers), CastDue.cpp (when
// the scene's sprites next change by themselves, for the idle frame loop).

#include <SDL.h>

#include <cstdarg>
#include <list>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/Debug.h"
#include "foundation/Rectangle.h"

class AnimationManager;
class AppScript;
class Canvas;
class CastHost;
class CastMember;
class CastMemberDialog;
class DialogSprite;
class CastMemberText;
class DialogAttachListener;
class Font;
class Image;
class InputCatcher;
class Receiver;

class Cast : public Debug {
public:
    Cast(AnimationManager* manager, Canvas* fadeCanvas);
    ~Cast() override;
    Cast(const Cast&) = delete;
    Cast& operator=(const Cast&) = delete;

    AnimationManager* GetAnimationManager() { return _manager; }
    // The host that stands for the manager; null without one.
    CastHost* GetHost() { return _host; }
    // Attaches the scene to a host directly (a host without an animation
    // manager, as in tests); null detaches it.
    void SetHost(CastHost* host) { _host = host; }
    // Called when the manager switches to this scene: forgets the sprites
    // under the pointer, hides the rate display and restarts its window.
    void Start();
    // Called when the manager switches away: ends a hover.
    void Stop();

    // ---- facts of the manager that sprites read through their scene ----
    // The manager's frame time (its game clock read at the start of the
    // frame); 0 without a manager.
    unsigned int GetFrameTime();
    // The manager's switch for off-screen dirty rectangles; false without one.
    bool OffscreenDirtyRectsEnabled();
    // The sprite that hosts the manager's picture in another scene; null for
    // the primary manager or without a manager.
    CastMember* GetHostMember();
    // Width and height of the manager's surface; 0 without a manager.
    int GetManagerWidth();
    int GetManagerHeight();
    // The pixel format of the manager's paint canvas; null without a manager.
    SDL_PixelFormat* GetPaintPixelFormat();
    // The current scene and the manager of the framework's primary animation
    // manager; null while there is none.
    static Cast* GetPrimaryCast();
    static AnimationManager* GetPrimaryAnimationManager();

    // ---- sprites ----
    // Inserts the sprite before the first one of equal or greater priority
    // (a newcomer is nearest among equals), then repaints it. Null and
    // sprites already listed are ignored; a cursor (type code 5) becomes the
    // scene's cursor and stays out of the list.
    void Add(CastMember* member);
    // Takes the sprite out of the list. Unless silent (a re-sort), its area
    // becomes dirty and its RemovedFromCast runs at the end of the cycle.
    void Remove(CastMember* member, bool silent);
    // Deferred deletion: a listed sprite is marked to delete itself on
    // removal and leaves the scene (its drag or tracking is cancelled); one
    // already waiting for removal is marked and left to that removal; any
    // other is deleted now.
    bool SafeDelete(CastMember* member);
    // Every sprite leaves the scene (deferred, with its area repainted).
    void RemoveAll();
    // Deletes every listed sprite except parked ones (x beyond +-5000), the
    // farthest first, and forgets every sprite slot; a script given first
    // gets OptionsRulesCheck for each sprite.
    void DestroyCastMembers(AppScript* script);
    bool Contains(CastMember* member);
    // Whether the sprite waits for this cycle's end, or is being told at it.
    bool RemovedMembersContains(CastMember* member);
    int Size() { return static_cast<int>(_members.size()); }
    // Counts every change to the list and to its sprites that they report
    // (dirty marks, the scene's own marks, timed work begun, CastMember::
    // NoteChange): unchanged while nothing in the scene changed. A hosted
    // scene keeps its answer to when it is next due while the count stands
    // (AnimationManager::DueIn).
    unsigned int Changes() const { return _sceneChanges; }
    void NoteChange() { ++_sceneChanges; }
    // For reading: sprites join and leave through Add, Remove and the rest,
    // which keep the frame's walk order in step.
    std::list<CastMember*>& GetCastMembers() { return _members; }
    // A copy of the list for a frame's walk (farthest first when asked), in
    // storage the scene keeps from frame to frame; hand it back with
    // ReturnSnapshot. A walk inside a walk gets storage of its own.
    std::vector<CastMember*> TakeSnapshot(bool farthestFirst);
    void ReturnSnapshot(std::vector<CastMember*>&& snapshot);
    // The list nearest first, without a copy, for a walk that neither adds
    // nor removes a sprite (the frame's gathering of dirty areas): valid
    // until the list changes.
    const std::vector<CastMember*>& WalkOrder() { return Order(); }
    // Called by a sprite's destructor: drops every reference the scene holds
    // to it (list, removed list, gesture and hover slots) without calling it.
    void ForgetMember(CastMember* member);
    // Called by a sprite's destructor: no live scene keeps it waiting for
    // removal. A sprite that left one scene and then another within a cycle
    // waits in both; whichever tells it first may delete it.
    static void ForgetRemovalEverywhere(CastMember* member);
    // Called by a sprite's destructor: no live scene keeps it in a gesture
    // or pointer slot. A sprite taken out of its scene keeps its press or
    // drag there until the release, and may be deleted before it comes (a
    // sprite that deletes itself on removal, at the cycle's end).
    static void ForgetGesturesEverywhere(CastMember* member);
    // Empties the dialog slots that hold the dialog.
    void ForgetDialog(DialogSprite* dialog);
    // Called by a dialog's destructor: every live scene forgets it, since a
    // dialog may sit in a slot of a scene it has already left.
    static void ForgetDialogEverywhere(DialogSprite* dialog);
    // Called by a dialog-attach listener's destructor: every live scene that
    // holds it forgets it.
    static void ForgetDialogAttachListenerEverywhere(DialogAttachListener* listener);

    // Every sprite of a copy of the list, nearest first, gets OnBroadcast.
    // The variadic form takes its message as a C string: va_start on a
    // reference parameter is undefined.
    void BroadcastToMembers(CastMember* sender, const char* message, ...);
    void BroadcastToMembers(CastMember* sender, const std::string& message, va_list args);

    // Hides every visible sprite (fading it out over ms when ms > 0) and
    // remembers which; RestoreHidden brings those still hidden back.
    void HideVisible(int ms);
    void RestoreHidden(int ms);
    void Dump();
    // The software cursor: painted after every sprite, never listed.
    void SetCursor(CastMember* cursor);
    CastMember* GetCursor() { return _cursor; }
    // The earliest game time at which a sprite's own per-frame work may
    // change the scene (CastMember::NextDueTime): `now` when any frame may,
    // CastMember::kNeverDue when nothing is scheduled. A paused scene
    // (paused) counts only the sprites that do not pause; in a scene that
    // is not shown every sprite is unseen.
    unsigned int NextDueTime(unsigned int now, bool paused = false, bool shown = true);
    // The scene's picture, from (0, 0): where its sprites can be seen. Empty
    // while the scene has none.
    Rectangle Stage();

    // ---- background ----
    // The caller keeps owning an image set this way (the previous background
    // is not deleted).
    void SetBackground(Image* image);
    // A background made from the image registry by key; owned by the scene.
    // The current background, whoever made it, is deleted first.
    void SetBackground(const std::string& key);
    void SetBackground(const std::string& key, int unused);
    // Deletes the current background, whoever made it.
    void DeleteBackground();
    Image* GetBackground() { return _background; }
    // Draws the background offset pixels lower, filling the gap with colour.
    void SetBackgroundOffset(int offset, Color& colour);
    // A smoothed copy of the background scaled by scale, of which the part
    // from (x, y) is shown; scale 1 switches the zoom off.
    void ZoomBackground(float scale, int x, int y);
    // Paints the background into one dirty rectangle of the canvas.
    void PaintBackground(Canvas* canvas, const Rectangle* rect);

    // ---- painting ----
    // Paints the sprites whose priority lies in [minPriority, maxPriority]
    // into the canvas's dirty rectangles, far to near, with the fade layer
    // at its depth. paintAll paints every sprite over every rectangle.
    void Paint(Canvas* canvas, bool paintAll, int minPriority, int maxPriority);
    // Marks every visible clean sprite overlapping rect dirty, so that
    // overlapping sprites are repainted in depth order; returns how many.
    int MarkMoreDirty(Rectangle* rect);
    // The same for every rectangle of a frame at once: each sprite's area is
    // worked out once, not once per rectangle.
    int MarkMoreDirty(const std::vector<Rectangle>& rects);
    // After MarkMoreDirty: the parts of rects that no sprite of the frame
    // covers with a picture copied over what lies beneath (OpaqueArea),
    // where the background is painted. The Paint that follows then paints
    // each sprite only where no nearer one covers it. Without such a sprite,
    // or where allowed is false (a whole repaint, a screen transition), or
    // while the scene fades, rects as they are.
    const std::vector<Rectangle>& UncoveredParts(Canvas* canvas, const std::vector<Rectangle>& rects,
                                                 bool allowed);
    void AddCursorDirty();
    // Adds the cursor's area to the frame's paint rectangles when the cursor
    // must be drawn: it moved, appeared, or something under it is repainted
    // (and once more for the other buffer of a double-buffered display). A
    // cursor resting over a still picture costs nothing.
    void MarkCursor(Canvas* paint, bool doubleBuffered);
    // Draws the cursor when MarkCursor asked for it.
    void PaintCursor(Canvas* canvas, bool offscreen);

    // ---- dirty rectangles ----
    // Appends a copy of the rectangle with keep count 2 when forced, when
    // off-screen dirty rectangles are on or when it lies on the screen
    // (true); refuses it otherwise (false).
    bool AddDirtyRect(const Rectangle& rect, bool force);
    bool AddDirtyRect(short x, short y, short w, short h, bool force);
    // Counts down each rectangle's keep count; final drops them all. Called
    // once per frame with final = not double-buffered.
    void ClearDirtyRects(bool final);
    const std::vector<Rectangle>& GetDirtyRects() const { return _dirtyRects; }
    // Merges overlapping or touching rectangles of the list into their
    // bounding boxes until no two overlap, so the screen is pushed in few
    // rectangles. For the manager's paint list.
    static void MergeDirtyRects(std::vector<Rectangle>& rects);

    // ---- screen-fade layer ----
    void AdjustAlpha(int alpha);
    int GetSceneAlpha() { return _sceneAlpha; }
    bool IsFaded() { return _faded; }
    void SetFadePriority(int priority);
    int GetFadePriority() { return _fadePriority; }
    void SetFadeColor(Color colour);
    void SetFadeCanvas(Canvas* canvas) { _fadeCanvas = canvas; }
    Canvas* GetFadeCanvas() { return _fadeCanvas; }
    // Draws the fade layer (or the running transition) into rect.
    void BlitFadeCanvas(Canvas* canvas, Rectangle* rect);
    // The low-detail pixelation of a full screen fade; true when drawn.
    bool FadeSpecial(Canvas* canvas);
    bool IsPixelated() { return _pixelated; }

    // ---- frame ----
    // Animates every sprite, farthest first, on a copy of the list; while
    // paused, pausable sprites are skipped. Returns the measured frame rate
    // when a 500 ms measuring window closes (0 otherwise).
    int Animate(unsigned int now, bool paused, int averageRate);
    // A frame in which the scene's manager leaves its sprites resting
    // (AnimationManager): the scene's clock and frame count go on as in a
    // step, and the scene keeps the frame's time for its sprites, as their
    // own steps would have set it (CastMember::StepTime). A pausable sprite
    // takes only the time of a rest outside a pause. The next step hands
    // the time on and forgets it.
    void Rest(unsigned int now, bool paused);
    // The time of the latest rest since the last step that a sprite takes,
    // if any.
    bool RestTime(bool pauseable, unsigned int& time) const;
    // Sprites that ever left the scene (every removal counts).
    unsigned int MemberRemovals() const { return _memberRemovals; }
    // Shows or hides the frame-rate text (nothing without a font); the text
    // sprite is made on first use and belongs to this scene's sprites.
    void ShowFPS(bool show, Font* font);
    int GetLastFrameRate() { return _lastRate; }
    // Completes the deferred removals of this cycle: each removed sprite, the
    // last removed first, gets RemovedFromCast.
    void EndAnimationCycle();
    bool IsMoving();
    void OnPause();
    void OnResume();
    void AdjustPauseTimes(unsigned int ms);
    void SetTicksPerSecond(double perSecond) { _ticksPerMs = perSecond / 1000.0; }
    int GetTicksThisFrame() { return _ticksThisFrame; }
    void PauseVelocity() { _velocityPaused = true; }
    void UnpauseVelocity() { _velocityPaused = false; }
    bool VelocityPaused() { return _velocityPaused; }

    // The full-screen movie player of other platforms: nothing here.
    void StartFullScreenFlashMovie() {}
    void StopFullScreenFlashMovie() {}
    bool IsFullScreenFlashMoviePlaying() { return false; }
    Image* GetFlashFrameImage() { return nullptr; }

    // ---- mouse, keys and joystick (CastInput.cpp) ----
    void MouseDown(int x, int y, int button);
    void MouseUp(int x, int y, int button);
    void MouseDrag(int x, int y);
    void MouseMove(int x, int y);
    // After more than 999 ms without mouse events.
    void MouseHover(int x, int y);
    // For each event while hovering; true while the hover goes on.
    bool MouseHoverEnded(int x, int y, bool motion);
    bool KeyDown(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric);
    bool KeyUp(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric);
    void JoystickButtonDown(int x, int y, int button);
    void JoystickButtonUp(int x, int y, int button);
    void JoystickTriggerMove(int a, int b, int c, int d);
    void JoystickMove(int x, int y, int a, int b, int c, int d);
    // Whether the last event of that kind was taken by a sprite or dialog;
    // the manager clears the press and release flags before each event.
    bool PressSeen() { return _pressSeen; }
    bool ReleaseSeen() { return _releaseSeen; }
    bool DragSeen() { return _dragSeen; }
    bool MoveSeen() { return _moveSeen; }
    void ClearPressSeen() { _pressSeen = false; }
    void ClearReleaseSeen() { _releaseSeen = false; }
    CastMember* GetMouseOverObj() { return _mouseOverObj; }
    CastMember* GetHoverObj() { return _hoverObj; }
    void SetInputCatcher(InputCatcher* catcher) { _inputCatcher = catcher; }

    // ---- dialog slots ----
    // Attaches (dialog given) or detaches (null) a dialog; see CastInput.cpp.
    bool AttachDialog(DialogSprite* dialog, bool keepInput, bool stacked);
    // The stacked dialog if one is up, else the attached one.
    CastMemberDialog* GetDialog();
    CastMemberDialog* GetAttachedDialog();
    CastMemberDialog* GetStackedDialog();
    // Whether a stacked dialog, or an attached dialog that is not modeless,
    // is up; parked dialogs (x below -5000) leave their slots first.
    bool ModalDialogUp();
    // Whether the sprite's change in that area lies wholly under the modal
    // dialog on top, nearer than the sprite and opaque there.
    bool HiddenByModalDialog(CastMember* member, const Rectangle& area);
    bool IsModalDialogUp() { return ModalDialogUp(); }
    // Every dialog sprite is detached (after DetachDialog when asked); both
    // slots are emptied. True when any dialog was found.
    bool ForceDialogsDispose(bool detachFirst);
    void SetDialogAttachListener(DialogAttachListener* listener) { _dialogAttachListener = listener; }
    // The tick count of the last attachment (0 = none): presses are ignored
    // for 350 ms after it.
    Uint32 GetDialogAttachTime() { return _dialogAttachTime; }

    // ---- gestures ----
    void Dragging(CastMember* member) { _dragObj = member; }
    void Tracking(CastMember* member) { _trackObj = member; }
    CastMember* GetDragObj() { return _dragObj; }
    CastMember* GetTrackObj() { return _trackObj; }
    void CancelDragging();
    void CancelTracking();
    void ResetMouseOverObj() { _mouseOverObj = nullptr; }

    // ---- receivers ----
    void AddReceiver(Receiver* receiver);
    void RemoveReceiver(Receiver* receiver);
    bool ReceiversContains(Receiver* receiver);
    void RemoveAllReceivers() { _receivers.clear(); }
    void SetRestrictionOn(Receiver* receiver);
    void LiftRestrictionOn(Receiver* receiver);
    bool RestrictedContains(Receiver* receiver);
    void RemoveAllRestricted() { _restricted.clear(); }
    // The first unrestricted receiver that accepts the sprite's click.
    Receiver* DetermineReceiverOnClick(CastMember* member);
    // During a drag: the first unrestricted receiver that contains the
    // sprite's centre, then one of its quarter points, and accepts the drop.
    Receiver* DetermineReceiverOnDrag(CastMember* member);

private:
    Receiver* AskReceiversAt(CastMember* member, int x, int y, bool& refused);
    // The dialog in a slot, after dropping it when it is parked.
    void DropParkedDialogs();
    // The press rule of a modal top dialog: inside it gets the press,
    // outside it is told so.
    void PressDialog(DialogSprite* dialog, int x, int y, int button);
    void CancelGestureAfterAttach();
    void DrawFadeLayer(Canvas* canvas);
    // Paints one dirty or marked sprite (every sprite when paintAll) into
    // the canvas's dirty rectangles, then clears its marks.
    void PaintMember(CastMember* member, Canvas* canvas, const std::vector<Rectangle>& rects, bool paintAll);
    // Drops every slot and side list that names the sprite (not the sprite
    // list itself): for a sprite that left the scene or died.
    void DropReferences(CastMember* member);
    // Whether the sprite must be painted: dirty itself, or marked by the
    // scene because a repainted area lies over it.
    bool NeedsPaint(CastMember* member);
    // The sprites in a vector, nearest first, for a walk that calls nothing
    // able to change the list: a vector's sprites are known ahead, a list's
    // only one after the other.
    const std::vector<CastMember*>& Order()
    {
        if (_orderStale) {
            _order.assign(_members.begin(), _members.end());
            _orderStale = false;
        }
        return _order;
    }
    // Whether a sprite of a copy of the list, taken when the removal count
    // was removalsAtCopy, is still listed. While no sprite has left, all are,
    // and the frame's walks skip the search.
    bool StillListed(CastMember* member, unsigned int removalsAtCopy)
    {
        return removalsAtCopy == _memberRemovals || Contains(member);
    }

    AnimationManager* _manager;       // not owned; the manager outlives its scenes
    CastHost* _host;                  // not owned; the manager itself, or a test host
    std::list<CastMember*> _members;  // not owned; sorted, nearest first
    unsigned int _memberRemovals = 0; // sprites that ever left _members (every erase counts)
    std::vector<Rectangle> _dirtyRects;
    std::list<CastMember*> _removed;       // not owned; waiting for RemovedFromCast
    std::list<CastMember*> _removing;      // not owned; being told RemovedFromCast now
    std::list<CastMember*> _destroying;    // not owned; left to delete by DestroyCastMembers
    std::list<CastMember*> _hiddenByHide;  // not owned; hidden by HideVisible
    std::list<CastMember*> _hiddenByPause; // not owned; hidden by OnPause
    std::list<int> _hiddenAlphas;          // alpha of each sprite in _hiddenByHide
    std::list<Receiver*> _receivers;       // not owned
    std::list<Receiver*> _restricted;      // not owned
    Image* _background;                    // owned when set by key; else the caller's until DeleteBackground
    SDL_Surface* _zoomedBackground;        // owned
    int _zoomX;
    int _zoomY;
    CastMember* _dragObj;          // not owned; listed sprite being dragged
    CastMember* _trackObj;         // not owned; listed sprite tracking a press
    CastMember* _mouseOverObj;     // not owned; may have left the scene
    CastMember* _hoverObj;         // not owned
    CastMember* _joystickOverObj;  // not owned
    DialogSprite* _attachedDialog; // not owned
    DialogSprite* _stackedDialog;  // not owned
    DialogSprite* _pressedDialog;  // not owned; until the next release
    int _sceneAlpha;
    Canvas* _fadeCanvas; // not owned; the manager's fade layer
    bool _faded;
    int _fadePriority;
    CastMember* _cursor;         // not owned; the framework's cursor sprite
    bool _cursorToPaint = false; // MarkCursor marked the cursor in this frame
    bool _cursorShown = false;   // the cursor's picture is on the display at _cursorPainted
    bool _cursorOwed = false;    // the other display buffer still lacks the cursor
    Rectangle _cursorPainted;
    InputCatcher* _inputCatcher; // not owned
    CastMemberText* _fpsText;    // a sprite of this scene, made on demand; deleted with its sprites
    bool _showFps;
    Uint32 _rateWindowStart;
    int _lastRate;
    int _framesInWindow;
    int _backgroundOffset;
    Color _backgroundOffsetColor;
    std::string _backgroundKey;
    Uint32 _dialogAttachTime;
    double _velocityTicks;
    double _prevVelocityTicks;
    unsigned int _lastAnimateTime;
    // The latest rest since the last step, and the latest outside a pause.
    bool _rested = false;
    unsigned int _restedAt = 0;
    bool _restedUnpaused = false;
    unsigned int _restedUnpausedAt = 0;
    // The clock's part of a step or a rest; the frame rate's window.
    void StepClock(unsigned int now);
    int CountFrame();
    bool _pixelated;
    // Sprites under a repainted area, marked by MarkMoreDirty until the end
    // of the next Paint. The scene keeps these marks itself: a sprite's own
    // SetDirtyRect would offer its area again and repaint it every frame.
    std::vector<CastMember*> _markedDirty; // not owned
    // The sprites the next Paint has to paint, nearest first, as the frame's
    // MarkMoreDirty found them: dirty, marked before, or marked by it. Valid
    // while _sceneChanges still equals _paintListChanges: every dirty mark,
    // new mark and change of the list counts, so a clean sprite left out
    // cannot have become dirty meanwhile.
    std::vector<CastMember*> _paintList; // not owned
    // UncoveredParts' covers for the next Paint from the list, nearest
    // first: each sprite's place in _paintList, its priority and what it
    // covers. _uncovered[j] is the frame's rectangles less the j nearest
    // covers: what a sprite with j covers nearer than it paints in.
    struct Cover {
        size_t index;
        int priority;
        Rectangle area;
    };
    std::vector<Cover> _covers;
    std::vector<std::vector<Rectangle>> _uncovered;
    bool _coversReady = false;
    // A cover not yet painted has changed under a paint hook: the parts of
    // the frame behind it are painted now, from the background up to the
    // sprite at 'painted' in _paintList, before the walk goes on.
    void PaintBehindChangedCovers(Canvas* canvas, const std::vector<Rectangle>& rects, size_t painted);
    bool _paintListReady = false;
    unsigned int _paintListChanges = 0;
    unsigned int _sceneChanges = 0;
    std::vector<CastMember*> _snapshot; // not owned; spare storage for TakeSnapshot
    // The list in a vector, nearest first, for TakeSnapshot; rebuilt after
    // the list changed.
    std::vector<CastMember*> _order; // not owned
    bool _orderStale = true;
    double _ticksPerMs;
    bool _velocityPaused;
    int _ticksThisFrame;
    bool _pressSeen;
    bool _releaseSeen;
    bool _dragSeen;
    bool _moveSeen;
    bool _joyPressSeen;
    bool _joyReleaseSeen;
    bool _joyTriggerSeen;
    bool _joyMoveSeen;
    DialogAttachListener* _dialogAttachListener; // not owned
};
