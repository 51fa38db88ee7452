// CastMember: identity, scene membership, geometry, painting, priority, the
// sprite's own state machine, cues, groups, broadcasts and removal. The timed
// half is in CastMemberMotion.cpp, input and gestures in CastMemberInput.cpp.

#include "sprites/CastMember.h"

#include <climits>
#include <cstdlib>

#include "scene/Cast.h"
#include "foundation/ConfigFile.h"
#include "media/CueListener.h"
#include "sprites/DraggingListener.h"
#include "sprites/RemoveListener.h"
#include "sprites/SpriteStore.h"

// A store, when there is one, supplies the memory for the sprite; otherwise the global heap does.
// The matching delete makes the same test again instead of remembering the source, so ForSprites
// must answer alike at both ends of a sprite's life.
void* CastMember::operator new(size_t size)
{
    SpriteStore* store = SpriteStore::ForSprites();
    return store ? store->Take(size) : ::operator new(size);
}

void CastMember::operator delete(void* place, size_t size)
{
    if (SpriteStore* store = SpriteStore::ForSprites())
        store->Give(place, size);
    else
        ::operator delete(place);
}

CastMember::CastMember() : Debug("CastMember 1")
{
    Init();
    _rect.Set(0, 0, 0, 0);
    _priority = _prevPriority = 1;
}

// SetCast comes last because it hands the sprite to the scene, which should find the position and
// priority already in place. Init has to run first, since it resets both priorities. Coordinates
// are cut to 16 bits, and the size stays 0 by 0 until SetDimensions gives one.
CastMember::CastMember(Cast* scene, int x, int y, int priority) : Debug("CastMember 2")
{
    Init();
    _rect.Set(static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0);
    _priority = _prevPriority = priority;
    SetCast(scene);
}

// The sprite owns and frees the tooltip settings, hot rectangle, transparent colour and scaled
// surface. Listeners, group members, the scene and the animation manager are borrowed pointers and
// are left alone.
CastMember::~CastMember()
{
    delete _tooltipCfg;
    _tooltipCfg = nullptr;
    delete _hotRect;
    _hotRect = nullptr;
    delete _transparentColor;
    _transparentColor = nullptr;
    if (_scaledSurface) {
        SDL_FreeSurface(_scaledSurface);
        _scaledSurface = nullptr;
    }
    // A sprite should have left its scene before it dies; if its owner
    // deleted it anyway, the scene must not keep a pointer to it.
    if (_cast) {
        DebugVar2(-1, "deleted while still in its scene; the scene forgets it");
        _cast->ForgetMember(this);
    } else if (_removedFrom) {
        // Here the sprite has left its scene, but SetCast found it still on that scene's list of
        // removed members, so that scene also holds a pointer to drop.
        _removedFrom->ForgetMember(this);
    }
    // Telling it RemovedFromCast forgot which scene it left; any scene may
    // still hold it for its cycle's end.
    Cast::ForgetRemovalEverywhere(this);
    Cast::ForgetGesturesEverywhere(this);
    _cast = nullptr;
    _removedFrom = nullptr;
}

// Gives the fields their starting values for both constructors. Pointers are overwritten without
// being freed, so calling this on a sprite in use would leak its hot rectangle, tooltip settings,
// transparent colour and scaled surface.
void CastMember::Init()
{
    _dirty = true;
    _visible = false;
    _group.clear();
    _curTime = 0;
    _id = 0;
    _cast = nullptr;
    _removedFrom = nullptr;
    _animationManager = nullptr;
    _hotRect = nullptr;
    _priority = 1;
    _prevPriority = 1;
    _allowNegativePriority = false;
    _cueListener = nullptr;
    _moveCue = false;
    _timeCueLength = 0;
    _timeCueStart = 0;
    _blinkCue = false;
    _stateChangeTime = 0;
    _stateLock = false;
    _canScale = false;
    _transparentBackground = false;
    _transparentColor = nullptr;
    _deleteOnRemoval = false;
    _removeListener = nullptr;
    _number = 0;
    _perPixelAccuracy = true;
    _gathered = false;

    _moving = false;
    _moveDone = false;
    _moveFrameCount = 0;
    _floatX = _floatY = 0.0f;
    _moveStartX = _moveStartY = _moveTargetX = 0;
    // A gravity move ends where it passes the target of the last MoveTo; a
    // sprite that never had one falls until it leaves the stage.
    _moveTargetY = INT_MAX;
    _moveDuration = 0;
    _moveStartTime = 0;
    _bySpeed = false;
    _speed = 0.0f;
    _moveProgress = 0.0;
    _moveEasing = TimeTransformCurve();
    _restorePriorityAfterMove = false;
    _velX = _velY = 0.0f;
    _gravityMove = false;
    // Each sprite starts with the system gravity of this moment as its own value.
    _gravity = _systemGravity;
    _accelerationX = 0;
    _velocityStartTime = _lastVelocityStep = 0;
    _scaleX = _scaleY = 1.0f;
    _scaling = false;
    _scaleStartX = _scaleStartY = _scaleTargetX = _scaleTargetY = 1.0f;
    _scaleDuration = 0;
    _scaleStartTime = 0;
    _scaleListener = nullptr;
    _scaleEasing = TimeTransformCurve();
    _scaledSurface = nullptr;
    _scaledSurfaceStale = false;
    _smoothing = true;
    _scaleOriginCentered = true;
    _rotation = 0.0f;
    _rotating = false;
    _continuous = false;
    _stopAtZero = false;
    _rotationTarget = _rotationStart = 0.0f;
    _increment = 0.0f;
    _rotationInterval = 0;
    _rotationTime = 0;
    _rotationListener = nullptr;
    _rotationEasing = TimeTransformCurve();
    _skew = 0;
    _skewNarrowsTop = true;
    _alpha = 255;
    _fadingIn = _fadingOut = false;
    _fadeFrom = _fadeTo = 0;
    _fadeStart = 0;
    _fadeDuration = 1;
    _fadeListener = nullptr;
    _hideAfterFade = false;
    _blinkState = _nextBlinkState = 0;
    _blinkDelay = 0;
    _blinkStart = 0;
    _blinkCounter = 0;
    _blinkCount = 1;
    _blinkOnTime = _blinkOffTime = 100;
    _hideAfterBlink = false;
    _cycling = false;
    _shadowDx = _shadowDy = 0;
    _shadowColor = Color(0, 0, 0, 255);
    _shadowAlpha = 128;
    _pauseable = true;
    _hideOnPause = false;

    _receiver = nullptr;
    _inputAllowed = false;
    _draggingAllowed = false;
    _trackingAllowed = true;
    _clicksAllowed = false;
    _keystrokesAllowed = false;
    _dragging = false;
    _tracking = false;
    _pressTime = 0;
    _trackPosition = 1;
    _prevX = _prevY = 0;
    _grabOffsetX = _grabOffsetY = 0;
    _pressX = _pressY = 0;
    _pressAdjustX = _pressAdjustY = 0;
    _raiseOnDrag = true;
    _draggingListener = nullptr;
    _tooltipCfg = nullptr;
    _tooltip = nullptr;
    _tooltipHidePending = false;
    _moveBackOnNoReceiver = false;

    // Called from the constructors, so this is the base answer; kinds that
    // need their own code refresh _type in their constructors.
    _type = GetClassMemberType();
    SetUnscaled();
    ResetScript();
}

// ---- identity ----

int CastMember::GetClassMemberType()
{
    return kTypeMember;
}
CastMember* CastMember::SetID(int id)
{
    _id = id;
    return this;
}
int CastMember::GetID()
{
    return _id;
}
CastMember* CastMember::SetNumber(int number)
{
    _number = number;
    return this;
}
int CastMember::GetNumber()
{
    return _number;
}
bool CastMember::IsADialog()
{
    return false;
}

// ---- scene membership ----

CastMember* CastMember::SetCast(Cast* scene)
{
    // Re-lists the sprite even when the new scene is the current one: it is removed silently and
    // added again.
    if (_cast) {
        Cast* old = _cast;
        // Moving on to another scene is only a re-listing; leaving for no
        // scene lets the old one repaint the area and report the removal.
        bool silent = scene != nullptr;
        old->Remove(this, silent);
        // Set only while the old scene still lists the sprite as removed. The destructor uses this
        // pointer to make that scene forget the sprite if it dies before the removal is reported.
        if (!silent && old->RemovedMembersContains(this))
            _removedFrom = old;
    }
    _cast = scene;
    _keptDueHolds = false;
    if (scene) {
        _removedFrom = nullptr;
        _animationManager = scene->GetAnimationManager();
        // The sprite takes over the scene's frame time before it is added, so timers started from
        // now on count on the clock of the new scene.
        _curTime = scene->GetFrameTime();
        scene->Add(this);
        Show();
        // Show refuses a sprite with an empty rectangle, so the flag is set here as well. A sprite
        // that gets its size only after joining the scene is then already visible.
        _visible = true;
    }
    return this;
}

Cast* CastMember::GetCast()
{
    return _cast;
}
AnimationManager* CastMember::GetAnimationManager()
{
    return _animationManager;
}
// Any change that may make the sprite due for work must come through here: it withdraws the
// sprite's own kept due time and tells the scene. Without a scene only the first part happens.
void CastMember::NoteChange()
{
    _keptDueHolds = false;
    if (_cast)
        _cast->NoteChange();
}

unsigned int CastMember::GetCurTime()
{
    return StepTime();
}

// Returns the scene's rest time when it is later than the sprite's own and the sprite follows
// scene time; otherwise the sprite's own time. The difference is judged as a signed number so that
// it survives the wrap of the millisecond counter: with _curTime 4294967290 and rested 5 it is 11,
// so rested counts as later.
unsigned int CastMember::StepTime() const
{
    unsigned int rested = 0;
    if (_cast && _cast->RestTime(_pauseable, rested) && static_cast<int>(rested - _curTime) > 0 &&
        FollowsSceneTime())
        return rested;
    return _curTime;
}
Cast* CastMember::GetDefaultCast()
{
    return Cast::GetPrimaryCast();
}
AnimationManager* CastMember::GetDefaultAnimationManager()
{
    return Cast::GetPrimaryAnimationManager();
}

// Only drops the pointers and tells the scene nothing, so it suits a scene that has already let go
// of the sprite. Use SetCast(nullptr) for a regular removal.
void CastMember::ForgetCast()
{
    _cast = nullptr;
    _removedFrom = nullptr;
    _animationManager = nullptr;
}

// Reports the finished removal and then, if so marked, deletes the sprite. The caller must not
// touch the sprite afterwards unless it knows that _deleteOnRemoval is off.
void CastMember::RemovedFromCast()
{
    _removedFrom = nullptr;
    if (_removeListener) {
        // A listener is not supposed to throw; if one does, the scene's cycle
        // and this sprite's own deletion still go on, and it is dropped.
        try {
            // The flag tells the listener whether the sprite is about to delete itself. The
            // listener must not delete the sprite here, because _deleteOnRemoval is read after the
            // call.
            _removeListener->Remove(this, _deleteOnRemoval);
        } catch (...) {
            if (GetDebugFlag())
                DebugVar2(0, "WARNING: Exception during RemovedFromCast - %p, %p", static_cast<void*>(this),
                          static_cast<void*>(_removeListener));
            DebugFlush();
            _removeListener = nullptr;
        }
    }
    if (_deleteOnRemoval)
        delete this;
}

// Turn this on only for sprites made with new that nobody else deletes, because RemovedFromCast
// then runs delete this.
CastMember* CastMember::DeleteOnRemovedFromCast(bool on)
{
    _deleteOnRemoval = on;
    return this;
}
CastMember* CastMember::SetRemoveListener(RemoveListener* listener)
{
    _removeListener = listener;
    return this;
}

// ---- geometry ----

Rectangle* CastMember::GetRect()
{
    return &_rect;
}
int CastMember::GetX()
{
    return _rect.x;
}
int CastMember::GetY()
{
    return _rect.y;
}
int CastMember::GetW()
{
    return _rect.w;
}
int CastMember::GetH()
{
    return _rect.h;
}

// The area is marked once before the move, so the old place is repainted, and once after it for
// the new place. The dragging listener hears of the move whenever the scene has some drag object,
// even if that is another sprite.
CastMember* CastMember::Move(int x, int y, bool notify)
{
    SetDirtyRect();
    _rect.SetPoint(static_cast<Sint16>(x), static_cast<Sint16>(y));
    Repaint();
    if (notify)
        OnMove(x, y, false);
    if (_draggingListener && _cast && _cast->GetDragObj())
        _draggingListener->DraggedMemberMoved(this);
    return this;
}

CastMember* CastMember::MoveRel(int dx, int dy)
{
    // The steps may come from scripts and be any int.
    return Move(MultiType::ToInt(double(GetX()) + dx), MultiType::ToInt(double(GetY()) + dy), true);
}

// Uses the unscaled size and whole-number halves: a width of 5 centred at x 10 puts the left edge
// at 8.
CastMember* CastMember::CenterAt(int x, int y, bool notify)
{
    return Move(x - GetW() / 2, y - GetH() / 2, notify);
}

// Marked on both sides of the change, so that a shrinking sprite clears its old area and a growing
// one paints its new area.
CastMember* CastMember::SetDimensions(int w, int h)
{
    SetDirtyRect();
    _rect.SetDim(static_cast<Sint16>(w), static_cast<Sint16>(h));
    SetDirtyRect();
    return this;
}

// The sprite's area in its own coordinates, starting at 0, 0. The pointer leads to a member that
// the next call fills again, so copy the rectangle to keep it.
Rectangle* CastMember::GetFromRect()
{
    _fromRect.Set(0, 0, _rect.w, _rect.h);
    return &_fromRect;
}

// At full size, or for a kind that cannot scale, this is the live _rect itself, so writing through
// the pointer would move the sprite. Otherwise it is a scratch member that the next call
// overwrites.
Rectangle* CastMember::GetScaledRect()
{
    if (ScaleIsFullSize() || !_canScale)
        return &_rect;
    _scaledRect.Set(static_cast<Sint16>(GetScaledX()), static_cast<Sint16>(GetScaledY()),
                    static_cast<Sint16>(GetScaledWidth()), static_cast<Sint16>(GetScaledHeight()));
    return &_scaledRect;
}

Rectangle* CastMember::GetShadowRect()
{
    _shadowRect = *GetScaledRect();
    _shadowRect.Offset(_shadowDx, _shadowDy);
    return &_shadowRect;
}

void CastMember::SetTotalScreenRect()
{
    // Most sprites have no shadow: their whole area is the scaled rectangle.
    if (_shadowDx == 0 && _shadowDy == 0) {
        _totalScreenRect = *GetScaledRect();
        return;
    }
    // The area grows by the scaled shadow offset and its origin moves only for negative offsets.
    // With a scaled rectangle of 25 by 20, scale 0.5 and shadow offsets -6 and 4, the offsets
    // become -3 and 2: the area is 28 by 22, starts 3 pixels further left and keeps its top.
    int sdx = static_cast<int>(static_cast<float>(_shadowDx) * _scaleX);
    int sdy = static_cast<int>(static_cast<float>(_shadowDy) * _scaleY);
    _totalScreenRect = *GetScaledRect();
    _totalScreenRect.w = static_cast<Sint16>(_totalScreenRect.w + std::abs(sdx));
    _totalScreenRect.h = static_cast<Sint16>(_totalScreenRect.h + std::abs(sdy));
    if (_shadowDx < 0)
        _totalScreenRect.x = static_cast<Sint16>(_totalScreenRect.x + sdx);
    if (_shadowDy < 0)
        _totalScreenRect.y = static_cast<Sint16>(_totalScreenRect.y + sdy);
}

Rectangle* CastMember::GetTotalScreenRect()
{
    SetTotalScreenRect();
    return &_totalScreenRect;
}

Rectangle* CastMember::GetDirtyRect()
{
    if (_dirty)
        _dirtyRect = _partDirtyOnly ? _partDirty : ScreenArea();
    else
        _dirtyRect.Set(0, 0, 0, 0);
    return &_dirtyRect;
}

// Tests the scaled rectangle, or the trapezoid when skewed; right and bottom edges lie outside.
// OnPixel, the finer test, is separate.
bool CastMember::Contains(int x, int y)
{
    const Rectangle& r = ScaleIsFullSize() ? _rect : *GetScaledRect();
    const int X = r.x, Y = r.y, W = r.w, H = r.h;
    if (_skew == 0)
        return X <= x && x < X + W && Y <= y && y < Y + H;
    if (y < Y || y >= Y + H)
        return false;
    // A one-row trapezoid has no slope; it is its full width.
    if (H <= 1)
        return X <= x && x < X + W;
    // d counts rows from the wide edge, and each row loses its share of _skew percent of the
    // width, half on either side. With X 0, W 100, H 51, skew 20 and a narrow top, the top row has
    // d 50, n 80 and start 10, so x from 10 to 89 is inside; the bottom row has d 0 and the full
    // width.
    int d = _skewNarrowsTop ? Y + H - y - 1 : y - Y;
    int n = static_cast<int>(W + (static_cast<double>(_skew) / (H - 1)) * d * W / -100.0);
    int start = X + (W - n) / 2;
    return start <= x && x < start + n;
}

// This base version knows no pixels: without a hot rectangle every point counts. The hot rectangle
// is relative to the sprite's corner and so moves with it, but it is not scaled.
bool CastMember::OnPixel(int x, int y)
{
    if (!_hotRect)
        return true;
    Rectangle hot(static_cast<Sint16>(_rect.x + _hotRect->x), static_cast<Sint16>(_rect.y + _hotRect->y),
                  _hotRect->w, _hotRect->h);
    return hot.Contains(static_cast<Sint16>(x), static_cast<Sint16>(y));
}

CastMember* CastMember::SetHotRect(int x, int y, int w, int h)
{
    delete _hotRect;
    _hotRect = new Rectangle(static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Sint16>(w),
                             static_cast<Sint16>(h));
    return this;
}

CastMember* CastMember::ClearHotRect()
{
    delete _hotRect;
    _hotRect = nullptr;
    return this;
}

// Pushes the scaled picture back inside the stage by moving the unscaled _rect, and returns
// whether a correction was applied. SetPrevPosition is called along with each correction to keep
// the remembered position in step.
bool CastMember::ForceOnScreen(bool force)
{
    if (!force)
        return false;
    const int mw = _cast ? _cast->GetManagerWidth() : 0;
    const int mh = _cast ? _cast->GetManagerHeight() : 0;
    // A copy, because GetScaledRect may return _rect itself, which the corrections below change.
    // The edge tests therefore all judge the position at entry.
    const Rectangle s = *GetScaledRect();
    bool changed = false;
    if (s.x < 0) {
        // Half the size difference is the margin between _rect and a picture scaled about its
        // centre. At width 100 shown as 50, x becomes -25 and the picture starts at 0.
        int nx = -((_rect.w - s.w) / 2);
        SetPrevPosition(nx, _rect.y);
        _rect.x = static_cast<Sint16>(nx);
        changed = true;
    }
    if (s.y < 0) {
        int ny = -((_rect.h - s.h) / 2);
        SetPrevPosition(_rect.x, ny);
        _rect.y = static_cast<Sint16>(ny);
        changed = true;
    }
    // Without a manager the far edges are unknown; only the near ones apply.
    if (mw > 0 && s.x + s.w >= mw) {
        // On a stage 800 wide, the same sprite gets x 725, so its picture covers 750 to 799. A
        // picture wider than the stage can fail both tests; this later one then wins and lines up
        // the right edge. Merely touching the far edge also counts as a correction.
        int nx = (mw - _rect.w) + (_rect.w - s.w) / 2;
        SetPrevPosition(nx, _rect.y);
        _rect.x = static_cast<Sint16>(nx);
        changed = true;
    }
    if (mh > 0 && s.y + s.h >= mh) {
        int ny = (mh - _rect.h) + (_rect.h - s.h) / 2;
        SetPrevPosition(_rect.x, ny);
        _rect.y = static_cast<Sint16>(ny);
        changed = true;
    }
    if (changed)
        Repaint();
    return changed;
}

// Prefers the format the scene paints in and falls back to that of the display. The result is null
// when SDL has no video information, so callers must check it.
SDL_PixelFormat* CastMember::GetSWPixelFormat()
{
    if (_animationManager && _cast) {
        if (SDL_PixelFormat* format = _cast->GetPaintPixelFormat())
            return format;
    }
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    return info ? info->vfmt : nullptr;
}

CastMember* CastMember::UsePerPixelAccuracy(bool on)
{
    _perPixelAccuracy = on;
    return this;
}

// ---- visibility and painting ----

CastMember* CastMember::Show()
{
    if (_visible || _rect.IsEmpty() || !_cast)
        return this;
    // Has to be set before Repaint, which ignores hidden sprites.
    _visible = true;
    Repaint();
    return this;
}

CastMember* CastMember::Show(bool show)
{
    return show ? Show() : Hide();
}

CastMember* CastMember::Hide()
{
    if (_visible) {
        // Marked while the sprite still counts as visible, so the area is
        // offered to the scene.
        SetDirtyRect();
        Repaint();
        _visible = false;
    }
    return this;
}

bool CastMember::IsVisible()
{
    return _visible;
}

CastMember* CastMember::Repaint()
{
    if (_visible)
        SetDirtyRect();
    return this;
}

// Marks the whole sprite for painting and offers its area to the scene. A later whole mark
// replaces a partial one, while the dirty flag stays set even if a modal dialog covers the area.
void CastMember::SetDirtyRect()
{
    // Counted even where nothing is painted: a hidden sprite's change may
    // still make it due.
    NoteChange();
    if (!_visible || !_cast)
        return;
    // The mark makes the scene paint the sprite where it overlaps this
    // frame's dirty rectangles (the scene's MarkMoreDirty relies on it).
    _dirty = true;
    _partDirtyOnly = false;
    // A change wholly under an opaque modal dialog shows nothing: its area
    // is neither painted nor pushed (the dialog's leaving repaints it).
    Rectangle* area = GetTotalScreenRect();
    if (_cast->HiddenByModalDialog(this, *area))
        return;
    _cast->AddDirtyRect(*area, false);
}

// Marks only a part of the sprite, in the same screen coordinates as the total area. On a clean
// sprite the part becomes the dirty area, on a partly dirty one it is joined to it, and on a
// wholly dirty one nothing is left to add.
void CastMember::SetPartDirty(const Rectangle& part)
{
    NoteChange();
    if (!_visible || !_cast || part.w <= 0 || part.h <= 0)
        return;
    if (!_dirty) {
        _partDirty = part;
        _partDirtyOnly = true;
    } else if (_partDirtyOnly) {
        _partDirty.Union(part);
    } else {
        return;
    }
    _dirty = true;
    if (_cast->HiddenByModalDialog(this, part))
        return;
    _cast->AddDirtyRect(part, false);
}

bool CastMember::IsDirty()
{
    return _dirty;
}
void CastMember::ResetDirty()
{
    _dirty = false;
    _partDirtyOnly = false;
}
void CastMember::Paint(Canvas* canvas, Rectangle* rect)
{
    (void)canvas;
    (void)rect;
}

void CastMember::Update(Canvas* canvas, Rectangle* rect)
{
    if (_visible)
        Paint(canvas, rect);
}

// Returns true only when the sprite was dropped from painting: it is off the screen and no scene
// up the chain of hosts wants off-screen areas, so its mark is cleared. False means that it was
// painted or that its mark stays as it was.
bool CastMember::UpdateIfNeeded(Canvas* canvas, Rectangle* rect, bool force)
{
    if (force || (_dirty && rect && ScreenArea().QuickIntersects(*rect))) {
        Update(canvas, rect);
        return false;
    }
    // The on-screen test first: it is cheap, and the walk up the hosts is
    // needed only for a sprite that is off the screen.
    if (!_rect.OnScreen() && !CheckHostsForOffscreenDirtyRectsEnabled()) {
        _dirty = false;
        _partDirtyOnly = false;
        return true;
    }
    return false;
}

bool CastMember::CheckHostsForOffscreenDirtyRectsEnabled()
{
    if (!_animationManager || !_cast)
        return false;
    if (_cast->OffscreenDirtyRectsEnabled())
        return true;
    // A scene may itself be shown by a sprite of another scene, so the question climbs from host
    // to host until a scene says yes or there is no further host. The test against this stops a
    // sprite that hosts its own scene from recursing without end.
    CastMember* host = _cast->GetHostMember();
    return host && host != this && host->CheckHostsForOffscreenDirtyRectsEnabled();
}

CastMember* CastMember::UseTransparentBackground()
{
    _transparentBackground = true;
    return this;
}

// Keeps its own copy of the colour and frees the one before. The overload without a colour leaves
// an earlier colour in place.
CastMember* CastMember::UseTransparentBackground(Color colour)
{
    _transparentBackground = true;
    delete _transparentColor;
    _transparentColor = new Color(colour);
    return this;
}

// ---- priority ----

int CastMember::GetPriority()
{
    return _priority;
}

// Values below 1 become 1 unless the sprite or this call allows them. The priority before the call
// is remembered one step deep: going from 3 to 7 to 9 leaves 7.
CastMember* CastMember::SetPriority(int priority, bool allowBelowOne)
{
    SetPrevPri(_priority);
    if (priority < 1 && !_allowNegativePriority && !allowBelowOne)
        priority = 1;
    _priority = priority;
    if (_cast) {
        // Removed silently and added again, so that the scene files the sprite under its new
        // priority without reporting a removal.
        _cast->Remove(this, true);
        _cast->Add(this);
    }
    return this;
}

CastMember* CastMember::SetPrevPri(int priority)
{
    _prevPriority = priority;
    return this;
}
int CastMember::GetPrevPri()
{
    return _prevPriority;
}
CastMember* CastMember::AllowNegativePriority(bool allow)
{
    _allowNegativePriority = allow;
    return this;
}
bool CastMember::AllowNegativePriority()
{
    return _allowNegativePriority;
}

// Saves the old priority and starts the drag. Unlike SetPriority it applies no lower limit, and
// _dragging is set even when the sprite is not to be raised. Without a scene no drag starts.
void CastMember::SetDragPriority(int priority)
{
    if (!_cast)
        return;
    SetPrevPri(_priority);
    if (_raiseOnDrag) {
        _priority = priority;
        _cast->Remove(this, true);
        _cast->Add(this);
        Repaint();
    }
    _dragging = true;
}

CastMember* CastMember::SetHighestPriorityOnDrag(bool raise)
{
    _raiseOnDrag = raise;
    return this;
}

// ---- own state machine ----

void CastMember::DoScript()
{
    if (!_cast || _stateDelay <= 0)
        return;
    if (StepTime() - _stateChangeTime < static_cast<unsigned int>(_stateDelay))
        return;
    // All bookkeeping is finished before DoState, because DoState may call ChangeState. Clearing
    // the lock or the delay afterwards would undo the change it had just asked for.
    _stateLock = false;
    _prevState = _stateBeforeChange;
    _state = _nextState;
    _nextState = -1;
    _stateDelay = 0;
    DoState(_state);
}

void CastMember::DoState(int state)
{
    (void)state;
}

// The new number shows in GetState at once, but DoState runs later, from DoScript. From state 2,
// ChangeState(5, 200) at time 1000 makes GetState return 5 immediately; DoState(5) runs on the
// first step at 1200 or later, and GetPrevState then returns 2. With a delay of 0 or less the
// number changes but DoState is not run. A second call before the first is due replaces it.
CastMember* CastMember::ChangeState(int state, int delay)
{
    if (_stateLock)
        return this;
    _stateBeforeChange = _state;
    _nextState = state;
    _state = state;
    _stateDelay = delay;
    _stateChangeTime = StepTime();
    NoteChange();
    return this;
}

CastMember* CastMember::ChangeState(int state)
{
    return ChangeState(state, 1);
}
CastMember* CastMember::ChangeState()
{
    return ChangeState(_state + 1, 1);
}
CastMember* CastMember::SameState(int delay)
{
    return ChangeState(_state, delay);
}
CastMember* CastMember::SameState()
{
    return ChangeState(_state, 1);
}
// Makes ChangeState and its short forms do nothing until unlocked. A change already pending still
// goes ahead, and DoScript then releases the lock. SetState and ResetScript ignore it.
CastMember* CastMember::ChangeStateLock(bool lock)
{
    _stateLock = lock;
    return this;
}
// Changes only the number and schedules nothing. A pending change still wins: when it falls due,
// DoScript overwrites this value with _nextState.
CastMember* CastMember::SetState(int state)
{
    _state = state;
    return this;
}
int CastMember::GetState()
{
    return _state;
}
int CastMember::GetPrevState()
{
    return _prevState;
}
int CastMember::GetNextState()
{
    return _nextState;
}

// The delay of 1 makes state 0 pending, so DoState(0) runs on a coming step. The delay counts from
// the last state change, whose time is kept, and a lock stays in force.
void CastMember::ResetScript()
{
    _state = 0;
    _nextState = 0;
    _prevState = 0;
    _stateBeforeChange = 0;
    _stateDelay = 1;
    NoteChange();
}

// ---- cues ----

CastMember* CastMember::SetCueListener(CueListener* listener)
{
    _cueListener = listener;
    NoteChange();
    return this;
}
CastMember* CastMember::SetMoveCue()
{
    _moveCue = true;
    return this;
}

// One time cue runs at a time: a new call replaces the length and start of the one before.
CastMember* CastMember::SetTimeCue(int ms)
{
    _timeCueStart = StepTime();
    _timeCueLength = ms;
    NoteChange();
    return this;
}

CastMember* CastMember::SetBlinkCue()
{
    _blinkCue = true;
    return this;
}

CastMember* CastMember::CancelAllCues()
{
    _moveCue = false;
    _blinkCue = false;
    _timeCueLength = 0;
    return this;
}

// The cue works once and must be set again for the next move. The flag is cleared before the
// listener is called, so the listener can set a new cue from inside the call.
void CastMember::MoveEnded()
{
    if (_cueListener && _moveCue) {
        _moveCue = false;
        _cueListener->Cue(this, kCueMoveEnded, 0);
    }
}

// Call this only while a cue is running, because with a length of 0 the test always holds and the
// listener would be told at once. The length is cleared first so that the listener may start the
// next cue.
void CastMember::DoTimeCue()
{
    if (StepTime() - _timeCueStart >= static_cast<unsigned int>(_timeCueLength)) {
        _timeCueLength = 0;
        if (_cueListener)
            _cueListener->Cue(this, kCueTimeCue, 0);
    }
}

// ---- groups and broadcasts ----

CastMember* CastMember::AddToGroup(CastMember* member)
{
    if (member)
        _group.push_back(member);
    return this;
}

CastMember* CastMember::RemoveFromGroup(CastMember* member)
{
    if (!member)
        return this;
    for (auto it = _group.begin(); it != _group.end(); ++it) {
        if (*it == member) {
            _group.erase(it);
            break;
        }
    }
    return this;
}

void CastMember::GroupShow(bool show)
{
    for (CastMember* member : _group)
        if (member)
            member->Show(show);
}

void CastMember::GroupHide()
{
    for (CastMember* member : _group)
        if (member)
            member->Hide();
}

// Deletes the members through their scenes, then this sprite, and returns the answer for this
// sprite alone. A sprite without a scene returns false and keeps its group.
bool CastMember::GroupSafeDelete()
{
    if (!_cast)
        return false;
    while (!_group.empty()) {
        CastMember* member = _group.front();
        // Taken out before the member's own group is handled, so that two sprites in each other's
        // groups do not recurse for ever.
        _group.pop_front();
        if (member)
            member->GroupSafeDelete();
    }
    return _cast->SafeDelete(this);
}

void CastMember::BroadcastToSiblings(CastMember* sender, const char* message, ...)
{
    va_list args;
    va_start(args, message);
    // The std::string selects the overload that takes a va_list, since it cannot become a const
    // char*. A null message is passed on as an empty one.
    BroadcastToSiblings(sender, std::string(message ? message : ""), args);
    va_end(args);
}

void CastMember::BroadcastToSiblings(CastMember* sender, const std::string& message, va_list args)
{
    if (_cast)
        _cast->BroadcastToMembers(sender, message, args);
}

void CastMember::OnBroadcast(CastMember* sender, const char* message, ...)
{
    va_list args;
    va_start(args, message);
    OnBroadcast(sender, std::string(message ? message : ""), args);
    va_end(args);
}

void CastMember::OnBroadcast(CastMember* sender, const std::string& message, va_list args)
{
    (void)sender;
    (void)message;
    (void)args;
}
