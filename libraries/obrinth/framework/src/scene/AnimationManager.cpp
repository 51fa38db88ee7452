#include "scene/AnimationManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "scene/Cast.h"
#include "sprites/CastMember.h"
#include "media/Channel.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/FatalAssert.h"
#include "app/Framework.h"
#include "scene/FrameWake.h"
#include "scene/SceneWork.h"
#include "scene/GameTime.h"
#include "sprites/HostedSceneSprite.h"
#include "foundation/Rectangle.h"
#include "media/SDL_VideoWrapper.h"
#include "scene/ScreenTransition.h"
#include "scene/Script.h"
#include "platform/Platform.h"

namespace {

bool narrowPushes = true; // AnimationManager::SetNarrowPushes

// The scan below reads only inside the surface (its rectangle is clipped to
// it) and runs over the whole window in every frame that is still black:
// under the address sanitizer each of those reads would be checked, which
// made a black screen the dearest part of a frame.
#if defined(__GNUC__) || defined(__clang__)
#define ZELMORA_UNCHECKED_READS __attribute__((no_sanitize_address))
#else
#define ZELMORA_UNCHECKED_READS
#endif

// Whether a pixel of the rectangle (clipped to the screen) has a colour.
ZELMORA_UNCHECKED_READS bool AnyColour(const SDL_Surface* screen, Uint32 colour, int x0, int y0, int w, int h)
{
    const int bytes = screen->format->BytesPerPixel;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    w = std::min(w, screen->w - x0);
    h = std::min(h, screen->h - y0);
    // A row shows a colour when the bits of all its pixels together do:
    // with 4- and 2-byte pixels the row is read eight bytes at a time and
    // folded to one pixel's width (a start scans whole black screens).
    if ((bytes == 4 || bytes == 2) && w > 0) {
        for (int y = y0; y < y0 + h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(screen->pixels) + size_t(y) * screen->pitch +
                               size_t(x0) * size_t(bytes);
            const size_t total = size_t(w) * size_t(bytes);
            uint64_t all = 0;
            size_t i = 0;
            for (; i + 8 <= total; i += 8) {
                uint64_t word = 0;
                std::memcpy(&word, row + i, 8);
                all |= word;
            }
            for (; i < total; i += size_t(bytes)) {
                Uint32 pixel = 0;
                std::memcpy(&pixel, row + i, size_t(bytes) == 4 ? 4 : 2);
                all |= pixel;
            }
            Uint32 folded = Uint32(all) | Uint32(all >> 32);
            if (bytes == 2)
                folded = (folded | (folded >> 16)) & 0xFFFFu;
            if (folded & colour)
                return true;
        }
        return false;
    }
    // Reads of a fixed size: a copy of a run-time size is a library call
    // per pixel.
    for (int y = y0; y < y0 + h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(screen->pixels) + size_t(y) * screen->pitch +
                           size_t(x0) * size_t(bytes);
        for (int x = 0; x < w; ++x, row += bytes) {
            Uint32 pixel = 0;
            if (bytes == 4) {
                std::memcpy(&pixel, row, 4);
            } else if (bytes == 2) {
                Uint16 narrow = 0;
                std::memcpy(&narrow, row, 2);
                pixel = narrow;
            } else {
                std::memcpy(&pixel, row, 3);
            }
            if (pixel & colour)
                return true;
        }
    }
    return false;
}

// Whether any pixel of the screen inside the rectangles has a colour (the
// alpha bits of a screen are not shown).
bool ShowsColour(SDL_Surface* screen, const Canvas::DirtyRectList& rects, bool whole)
{
    if (!screen || !screen->format || screen->format->BytesPerPixel < 2)
        return true; // not a depth worth judging: pushed as it is
    const SDL_PixelFormat* format = screen->format;
    const Uint32 colour = format->Rmask | format->Gmask | format->Bmask;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0)
        return true;
    bool found = false;
    if (whole)
        found = AnyColour(screen, colour, 0, 0, screen->w, screen->h);
    for (auto r = rects.begin(); !found && r != rects.end(); ++r)
        found = AnyColour(screen, colour, r->x, r->y, r->w, r->h);
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
    return found;
}

} // namespace

// ---- construction -----------------------------------------------------------------

AnimationManager::AnimationManager(Framework* framework, SDL_Surface* surface, bool fullScreen, bool primary)
    : Canvas(surface),
      CastHost(this),
      _primary(primary),
      _framework(framework),
      _fullScreen(fullScreen),
      _requestedFullScreen(fullScreen)
{
    SetName(primary ? "AnimationManager" : "SecondaryAnimationManager");
    Framework* app = App();
    ConfigFileGame* settings = app ? app->GetGameConfig() : nullptr;
    _gameTime = new GameTime(settings ? settings->GetTestSlow() : 0);
    _dimension.Set(surface ? surface->w : 0, surface ? surface->h : 0);
    if (primary)
        CastHost::SetPrimaryHost(this);
    CreateFadeCanvas(255);
    _defaultCast = new Cast(this, _fadeCanvas);
    _defaultCast->SetName(primary ? "GameCast" : "SecondaryGameCast");
    _cast = _defaultCast;
    if (primary && narrowPushes)
        _shown.Forget(surface);
    RepaintAll(false);
    _frameTime = _gameTime->Time();
}

void AnimationManager::SetHostMember(CastMember* host)
{
    _hostMember = host;
    _sceneHost = dynamic_cast<HostedSceneSprite*>(host);
}

AnimationManager::~AnimationManager()
{
    _events.Clear();
    if (_cast == _defaultCast)
        _cast = nullptr;
    delete _defaultCast;
    _defaultCast = nullptr;
    delete _fadeCanvas;
    _fadeCanvas = nullptr;
    delete _screenBuffer;
    _screenBuffer = nullptr;
    delete _gameTime;
    _gameTime = nullptr;
}

Framework* AnimationManager::App()
{
    return _framework ? _framework : Framework::GetApp();
}

void AnimationManager::SetCast(Cast* scene)
{
    if (!scene || scene == _cast)
        return;
    _pendingCast = scene;
}

void AnimationManager::ForgetScene(Cast* scene)
{
    if (!scene)
        return;
    if (_pendingCast == scene)
        _pendingCast = nullptr;
    if (_cast == scene) {
        _cast->Stop();
        _hovering = false;
        _cast = _defaultCast;
        _kept.valid = false;
        ForgetGathered();
        _events.Clear();
    }
}

void AnimationManager::AttachTimer(Timer* timer)
{
    if (!timer)
        return;
    for (Timer* t : _timers)
        if (t == timer)
            return;
    _timers.push_back(timer);
}

void AnimationManager::DetachTimer(Timer* timer)
{
    _timers.remove(timer);
}

bool AnimationManager::AllowedToRun()
{
    if (!_hostMember)
        return true;
    AnimationManager* hostManager = _hostMember->GetAnimationManager();
    return !hostManager || hostManager->GetFrameCounter() >= 4;
}

// ---- frame of animation -------------------------------------------------------------

void AnimationManager::DoIt()
{
    if (!AllowedToRun())
        return;
    ++_frameCounter;
    _frameTime = _gameTime->Time();
    if (_warpFrames > 0 && --_warpFrames == 0)
        _warpX = _warpY = -1;
    GetPaintCanvas();
    SwitchPendingScene();
    RunTimers();
    if (_script)
        _script->DoScript(_frameTime);
    if (!_cast)
        return;
    DoFades();
    const bool hovering = _hovering;
    ProcessMouseEvents();
    // A hover that begins now changes the scene: it steps.
    if (_hovering == hovering && Resting()) {
        RestSprites();
        return;
    }
    // The step clears every sprite's mark of its dirty area being taken.
    ForgetGathered();
    Framework* app = App();
    // The frame rate is shown in the framework's small font; a game without
    // framework fonts shows none.
    if (_primary && app)
        _cast->ShowFPS(app->ShowFPS(), app->GetFrameworkFont(5));
    const int rate = _cast->Animate(_frameTime, _pauseMode, app ? app->GetMovingAverageFPS() : 0);
    if (_primary && rate > 0 && app)
        app->SetFPS(rate);
}

bool AnimationManager::Resting()
{
    // The kept answer stands (nothing changed the scene and no handler ran
    // since), nothing else is pending, no worker's result may be taken
    // (that is not scheduled), and every sprite marked by a gathering
    // since its last step is still there to have its mark cleared.
    return !_primary && !WorkPending(_kept.shown) && KeptAnswerStands(_frameTime, _kept.shown, false) &&
           !FrameWake::Pending() && FrameWake::WorkInFlight() == 0 &&
           _cast->MemberRemovals() == _gatheredRemovals;
}

void AnimationManager::RestSprites()
{
    _cast->Rest(_frameTime, _pauseMode);
    // As a step would: the marks of the dirty areas taken are cleared, but
    // a sprite that pauses keeps its mark through a pause.
    _gathered.erase(std::remove_if(_gathered.begin(), _gathered.end(),
                                   [this](CastMember* member) {
                                       if (_pauseMode && member->Pauseable())
                                           return false;
                                       member->SetGathered(false);
                                       return true;
                                   }),
                    _gathered.end());
}

void AnimationManager::ForgetGathered()
{
    _gathered.clear();
    _gatheredRemovals = _cast ? _cast->MemberRemovals() : 0;
}

void AnimationManager::SwitchPendingScene()
{
    if (!_pendingCast)
        return;
    Cast* next = _pendingCast;
    _pendingCast = nullptr;
    if (next == _cast)
        return;
    if (_cast) {
        _cast->Stop();
        _hovering = false;
    }
    _cast = next;
    _kept.valid = false;
    ForgetGathered();
    _cast->Start();
    RepaintAll(false);
    _events.Clear();
}

void AnimationManager::RunTimers()
{
    for (auto it = _timers.begin(); it != _timers.end(); ++it) {
        Timer* timer = *it;
        if (timer->HasEnded()) {
            _timers.erase(it);
            timer->OnEnded();
            break;
        }
    }
    if (_timers.empty())
        return;
    // A tick may attach or detach timers: walk a copy, and skip those that
    // left the list meanwhile. The copy's storage is kept from frame to
    // frame (a tick that runs timers again gets storage of its own).
    std::vector<Timer*> timers;
    timers.swap(_timerWalk);
    timers.assign(_timers.begin(), _timers.end());
    for (Timer* timer : timers) {
        bool attached = false;
        for (Timer* t : _timers)
            attached = attached || t == timer;
        if (attached)
            timer->Tick(_frameTime);
    }
    timers.clear();
    if (timers.capacity() > _timerWalk.capacity())
        _timerWalk.swap(timers);
}

// ---- dirty rectangles and full repaints ------------------------------------------------

bool AnimationManager::AddDirtyRect(const Rectangle& rect, bool force)
{
    if (_repaintAllPending)
        return false;
    Canvas* paint = CurrentPaintCanvas();
    if (paint == this)
        return Canvas::AddDirtyRect(rect, force);
    return paint->AddDirtyRect(rect, force);
}

bool AnimationManager::AddDirtyRect(int x, int y, int w, int h, bool force)
{
    return AddDirtyRect(Rectangle(Sint16(x), Sint16(y), Sint16(w), Sint16(h)), force);
}

void AnimationManager::ClearDirtyRects()
{
    Canvas* paint = CurrentPaintCanvas();
    if (paint == this)
        Canvas::ClearDirtyRects();
    else
        paint->ClearDirtyRects();
}

void AnimationManager::AddFullRect(Canvas* canvas)
{
    const Rectangle all(0, 0, Sint16(canvas->GetW()), Sint16(canvas->GetH()));
    if (canvas == this)
        Canvas::AddDirtyRect(all, true);
    else
        canvas->AddDirtyRect(all, true);
}

void AnimationManager::RepaintAll(bool unused)
{
    (void)unused;
    if (_fullScreen)
        _repaintCountdown = 2;
    Canvas* paint = CurrentPaintCanvas();
    if (!_repaintAllPending) {
        ClearDirtyRects();
        AddFullRect(paint);
        _repaintAllPending = true;
    }
    if (_doubleBuffered && GetSurface())
        SDL_VideoWrapper::RenderBorders(GetSurface());
    if (paint->GetSurface())
        SDL_VideoWrapper::RenderBorders(paint->GetSurface());
}

bool AnimationManager::GetDoubleBuffered()
{
    return _doubleBuffered || SDL_VideoWrapper::IsWideScreen();
}

bool AnimationManager::HasSecondBuffer()
{
    SDL_Surface* screen = GetSurface();
    return GetDoubleBuffered() && screen && (screen->flags & SDL_DOUBLEBUF) != 0;
}

Canvas* AnimationManager::GetPaintCanvas()
{
    if (_fullScreen && _primary && GetDoubleBuffered()) {
        if (!_screenBuffer) {
            int w = SDL_VideoWrapper::_desiredScreenX;
            int h = SDL_VideoWrapper::_desiredScreenY;
            if (w <= 0 || h <= 0) {
                w = _dimension.GetW();
                h = _dimension.GetH();
            }
            SDL_PixelFormat* format = GetSurface() ? GetSurface()->format : nullptr;
            _screenBuffer = Canvas::CreateRGBCompatible(SDL_SWSURFACE, w, h, format);
            _screenBuffer->SetName("_screenBuffer");
            // A fresh buffer holds nothing yet: paint all of it.
            _screenBuffer->ClearDirtyRects();
            AddFullRect(_screenBuffer);
        }
        return _screenBuffer;
    }
    if (_screenBuffer) {
        delete _screenBuffer;
        _screenBuffer = nullptr;
        Canvas::ClearDirtyRects();
        AddFullRect(this);
    }
    return this;
}

void AnimationManager::ProcessDirtyRects(bool offscreen)
{
    (void)offscreen;
    if (!_cast)
        return;
    AnimationManager* primary = Cast::GetPrimaryAnimationManager();
    if (!primary)
        primary = _primary ? this : nullptr;
    const bool doubleBuffered = primary ? primary->HasSecondBuffer() : HasSecondBuffer();
    const bool offscreenRects = OffscreenDirtyRectsEnabled();

    if (!_repaintAllPending && !_cast->GetDirtyRects().empty()) {
        if (_primary) {
            for (const Rectangle& rect : _cast->GetDirtyRects())
                if (rect.OnScreen())
                    AddDirtyRect(rect, false);
        } else {
            // A hosted scene takes what lies on its surface and, through
            // its place, on the application's window.
            Framework* app = App();
            const int appW = app ? app->GetAppWidth() : _dimension.GetW();
            const int appH = app ? app->GetAppHeight() : _dimension.GetH();
            const int w = _dimension.GetW();
            const int h = _dimension.GetH();
            for (const Rectangle& rect : _cast->GetDirtyRects()) {
                if (offscreenRects ||
                    (rect.x < w && rect.y < h && rect.x + _x < appW && rect.y + _y < appH &&
                     rect.x + rect.w > 0 && rect.y + rect.h > 0 && rect.x + rect.w + _x > 0 &&
                     rect.y + rect.h + _y > 0 && rect.w > 0 && rect.h > 0))
                    AddDirtyRect(rect, true);
            }
        }
    }

    // Over the scene's own order, not a copy: nothing here adds or removes a
    // sprite (rectangles join the scene's list and the paint canvas's only).
    const std::vector<CastMember*>& members = _cast->WalkOrder();
    for (size_t i = 0; i < members.size(); ++i) {
        CastMember* member = members[i];
        if (member->IsGathered() || !member->DirtyFlag())
            continue;
        member->SetGathered(true);
        if (!_primary)
            _gathered.push_back(member);
        Rectangle* dirty = member->GetDirtyRect();
        if (!dirty)
            continue;
        if (!offscreenRects && !dirty->OnScreen())
            continue;
        // A change wholly under an opaque modal dialog shows nothing: it is
        // neither painted nor pushed (the dialog's leaving repaints its area).
        if (_cast->HiddenByModalDialog(member, *dirty))
            continue;
        // The other buffer gets the same area in the next frame.
        if (doubleBuffered)
            _cast->AddDirtyRect(*dirty, false);
        if (!_repaintAllPending)
            AddDirtyRect(*dirty, false);
    }

    _cast->ClearDirtyRects(!doubleBuffered);
    Cast::MergeDirtyRects(CurrentPaintCanvas()->GetDirtyRects());
}

// ---- frame of painting ------------------------------------------------------------------

void AnimationManager::Render()
{

    if (!AllowedToRun())
        return;
    Canvas* paint = GetPaintCanvas();
    if (_cast) {
        const bool offscreen = paint != this;
        ProcessDirtyRects(offscreen);
        if (_primary)
            _cast->MarkCursor(paint, HasSecondBuffer());
        const Canvas::DirtyRectList& rects = paint->GetDirtyRects();
        _cast->MarkMoreDirty(rects);
        // After a rest the copy's rows that the push's narrowing compares
        // have left the processor's caches: asked for now, they arrive
        // while the frame paints. Frames that follow each other closely
        // find them there, and asking would only cost.
        if (_primary && narrowPushes && !offscreen) {
            const uint32_t now = GameTime::Ticks();
            if (now - _lastRenderAt >= kColdAfterMs)
                _shown.Prefetch(rects);
            _lastRenderAt = now;
        }
        // The background only where no sprite copied over it covers it.
        for (const Rectangle& r :
             _cast->UncoveredParts(paint, rects, !_repaintAllPending && !_transitionScheduled))
            _cast->PaintBackground(paint, &r);
        if (_transitionScheduled) {
            _cast->Paint(paint, _repaintAllPending, _cast->GetFadePriority() + 1, 2147483647);
            StartScreenTransition();
            _cast->Paint(paint, _repaintAllPending, -2147483647 - 1, _cast->GetFadePriority());
        } else {
            _cast->Paint(paint, _repaintAllPending, -2147483647 - 1, 2147483647);
        }
        if (_primary) {
            _cast->PaintCursor(paint, offscreen);
        } else if (_hostMember) {
            if (_sceneHost)
                _sceneHost->SceneRendered();
        }
        PushToScreen(paint, offscreen);
        _cast->EndAnimationCycle();
    }
    _repaintAllPending = false;
    if (PaintAllSetting()) {
        RepaintAll(false);
    } else if (_repaintCountdown > 0) {
        const int left = _repaintCountdown - 1;
        RepaintAll(false);
        _repaintCountdown = left;
    }
    if (_primary) {
        // A cue's listener may change any scene.
        if (Channel::AnyCuePending())
            scenework::Note();
        Channel::CheckSoundEndCues();
    }
    if (_screenModeChangePending) {
        scenework::Note();
        SetScreenModeNow();
    }
}

void AnimationManager::PushToScreen(Canvas* paint, bool offscreen)
{
    if (offscreen) {
        FATAL_ASSERT(_primary, "_primary", "");
        SDL_Surface* screen = GetSurface();
        if (GetDoubleBuffered() && screen && paint->GetSurface()) {
            for (const Rectangle& r : paint->GetDirtyRects()) {
                SDL_Rect src = {r.x, r.y, Uint16(r.w > 0 ? r.w : 0), Uint16(r.h > 0 ? r.h : 0)};
                SDL_Rect dst = {Sint16(r.x + SDL_VideoWrapper::GetOffsetX()),
                                Sint16(r.y + SDL_VideoWrapper::GetOffsetY()), 0, 0};
                SDL_BlitSurface(paint->GetSurface(), &src, screen, &dst);
            }
        }
        if (_pictureShown || ShowsColour(screen, paint->GetDirtyRects(), true)) {
            _pictureShown = true;
            Flip();
        }
        paint->ClearDirtyRects();
        PaceFrame();
        return;
    }
    if (_primary) {
        if (_pictureShown || ShowsColour(GetSurface(), GetDirtyRects(), false)) {
            _pictureShown = true;
            if (narrowPushes)
                _shown.Narrow(GetSurface(), GetDirtyRects());
            else
                _shown.Forget(); // taken up again from a whole push
            UpdateRects();
        } else {
            _lastPushedRects = 0;
            _lastPushedPixels = 0;
            _pushed.clear();
            Canvas::ClearDirtyRects();
            // Nothing reached the display, so there is no display frame to
            // wait for: the first picture (a fade from black a few ms
            // later) is not held back by a whole frame's sleep. A start
            // that stays black for longer is paced again.
            if (_unpacedBlackFrames < kUnpacedBlackFrames) {
                ++_unpacedBlackFrames;
                GameTime::Sleep(1);
                return;
            }
        }
        PaceFrame();
        return;
    }
    Canvas::ClearDirtyRects();
}

void AnimationManager::SetNarrowPushes(bool narrow)
{
    narrowPushes = narrow;
}

bool AnimationManager::NarrowsPushes()
{
    return narrowPushes;
}

void AnimationManager::PaceFrame()
{
    const uint32_t kFramesPerSecond = 60;
    const uint32_t now = GameTime::Ticks();
    const int least = WindowsDelay();
    int32_t wait = least;
    const uint32_t nextDue = _paceBase + ((_pacedFrames + 1) * 1000) / kFramesPerSecond;
    if (!_paced || static_cast<int32_t>(now - nextDue) > 0) {
        // The first frame, or the next one is late already: the schedule
        // starts again from now rather than rushing to catch up.
        _paced = true;
        _paceBase = now;
        _pacedFrames = 0;
    } else {
        if (++_pacedFrames == kFramesPerSecond) {
            _paceBase += 1000;
            _pacedFrames = 0;
        }
        wait = std::max(static_cast<int32_t>(nextDue - now), static_cast<int32_t>(least));
    }
    // One sleep per frame: every wake-up costs an idle game CPU time. Where
    // a test replaced the clock's sleeper, no frame sleeps real time: the
    // windowsdelay part is left out, the rest of the wait goes through the
    // clock, and the frame waits instead, in real time, for the background
    // work that was handed to a worker, so that a load ends within one frame
    // of driven time however slow the machine.
    if (!GameTime::SleeperReplaced()) {
        const uint32_t quiet = _primary ? QuietFor() : 0;
        if (quiet > static_cast<uint32_t>(wait) && !FrameWake::Pending()) {
            // Nothing changes before then: the loop waits for that time or
            // for input, whichever comes first. Input that ends the wait
            // early is still taken at the usual pace.
            platform::WaitForInput(quiet);
            const uint32_t waited = GameTime::Ticks() - now;
            if (waited < static_cast<uint32_t>(wait))
                SDL_Delay(static_cast<Uint32>(static_cast<uint32_t>(wait) - waited));
            return;
        }
        // A worker that queued a result for the next frame (FrameWake) ends
        // the wait after its least part; the frames after it are then
        // counted from that moment, so the next one waits a whole frame.
        if (wait > 0 &&
            FrameWake::Sleep(static_cast<uint32_t>(std::max(least, 0)), static_cast<uint32_t>(wait))) {
            _paceBase = GameTime::Ticks();
            _pacedFrames = 0;
        }
        return;
    }
    if (!FrameWake::WaitForWork(kWorkWaitCapMs))
        DebugOut(-1, "a frame waited %u ms for background work that did not end; going on",
                 static_cast<unsigned>(kWorkWaitCapMs));
    if (wait > least)
        GameTime::Sleep(static_cast<uint32_t>(wait - least));
}

uint32_t AnimationManager::QuietFor()
{
    return std::min(DueIn(), kMaxQuietWaitMs);
}

bool AnimationManager::WorkPending(bool shown)
{
    if (!_cast || _pendingCast || !_timers.empty() || _fadingIn || _fadingOut || _screenTransition ||
        _warpFrames > 0 || _screenModeChangePending || !_events.Empty() || !_gameTime ||
        _gameTime->Stopped() || GameTime::GetTestSlow() != 0 || Channel::AnyCuePending())
        return true;
    // What only a render does (and undoes) waits while nothing renders.
    return shown &&
           (_transitionScheduled || _repaintAllPending || _repaintCountdown > 0 || PaintAllSetting());
}

uint32_t AnimationManager::DueIn(bool shown)
{
    if (WorkPending(shown))
        return 0;
    const uint32_t now = _gameTime->Time();
    uint32_t dueIn = kNothingDue;
    if (KeptAnswerStands(now, shown, true)) {
        if (_kept.sceneDue != CastMember::kNeverDue)
            dueIn = _kept.sceneDue - now;
    } else {
        // In pause the scene steps only its sprites that never pause (a
        // pause menu's dialog, say); the script and the timers run as ever.
        const uint32_t sceneDue = _cast->NextDueTime(now, _pauseMode, shown);
        if (sceneDue != CastMember::kNeverDue)
            dueIn = sceneDue - now;
        _kept.valid = !_primary && dueIn > 0;
        if (_kept.valid) {
            _kept.shown = shown;
            _kept.paused = _pauseMode;
            _kept.scene = _cast;
            _kept.at = now;
            _kept.sceneDue = sceneDue;
            _kept.changes = _cast->Changes();
            _kept.stamp = scenework::Stamp();
        }
    }
    if (_script) {
        const uint32_t scriptDue = _script->NextDueTime(now);
        if (scriptDue != 0xFFFFFFFFu)
            dueIn = std::min(dueIn, scriptDue - now);
    }
    return dueIn;
}

bool AnimationManager::KeptAnswerStands(uint32_t now, bool shown, bool asking) const
{
    // Nothing in the scene changed and no handler ran since; the sprites
    // due then are not yet. The scene's pointer moves with input of its own.
    // Only the question is asked again after kKeptAnswerMostMs: a frame
    // rests on the answer as long as the questions keep it.
    return _kept.valid && _kept.scene == _cast && _kept.shown == shown && _kept.paused == _pauseMode &&
           _kept.changes == _cast->Changes() && _kept.stamp == scenework::Stamp() && !_cast->GetCursor() &&
           (!asking || now - _kept.at < kKeptAnswerMostMs) &&
           (_kept.sceneDue == CastMember::kNeverDue || static_cast<int32_t>(now - _kept.sceneDue) < 0);
}

int AnimationManager::WindowsDelay()
{
    Framework* app = App();
    ConfigFileGame* settings = app ? app->GetGameConfig() : nullptr;
    return settings ? settings->GetWindowsDelay() : 1;
}

bool AnimationManager::PaintAllSetting()
{
    Framework* app = App();
    ConfigFileGame* settings = app ? app->GetGameConfig() : nullptr;
    return settings && settings->GetPaintAll() != 0;
}

// ---- screen mode ----------------------------------------------------------------------------

void AnimationManager::SetScreenMode(bool fullScreen)
{
    FATAL_ASSERT(_primary || !fullScreen, "_primary || (! fullScreen)", "");
    if (fullScreen == _fullScreen)
        return;
    if (!fullScreen && _iconifyWhenWindowed) {
        if (Framework* app = App())
            app->IconifyWindow();
    }
    _requestedFullScreen = fullScreen;
    _screenModeChangePending = true;
    if (fullScreen)
        Debug::ShowFastFailure(false);
}

void AnimationManager::ResetScreenMode()
{
    if (_tempWindowed) {
        _tempWindowed = false;
        _fullScreen = true;
    }
    if (_primary && _fullScreen) {
        _iconifyWhenWindowed = true;
        _requestedFullScreen = true;
        _screenModeChangePending = true;
    }
}

void AnimationManager::SetScreenModeNow()
{
    FATAL_ASSERT(_primary, "_primary", "");
    DebugOut(1, "SET SCREEN MODE %d", _requestedFullScreen ? 1 : 0);
    Framework* app = App();
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    const unsigned videoMem = info ? info->video_mem : 0;
    if (videoMem < _videoMemThreshold && _requestedFullScreen) {
        _doubleBuffered = false;
        DebugOut(1, "Not enough video memory -- using single buffering: %u", videoMem);
    } else {
        _doubleBuffered = app ? app->AllowDoubleBufferMode() && app->GetHighDetail() : true;
    }
    SDL_VideoWrapper::SetDoubleBuffered(_doubleBuffered);
    _fullScreen = _requestedFullScreen;

    Uint32 flags = 0;
    if (_fullScreen) {
        if (SDL_VideoWrapper::IsWideScreen())
            _doubleBuffered = true;
        if (_doubleBuffered) {
            flags = SDL_HWSURFACE | SDL_DOUBLEBUF | SDL_FULLSCREEN;
        } else {
            flags = SDL_FULLSCREEN;
            DebugOut(1, "Not Using Double Buffering");
        }
    }
    if (_script)
        _script->PositionCursor();

    const int width = app ? app->GetAppWidth() : _dimension.GetW();
    const int height = app ? app->GetAppHeight() : _dimension.GetH();
    Canvas::LockAll();
    SDL_Surface* screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(_fullScreen, width, height, 32, flags);
    if (app && app->GetAppBytesPerPixel() == 16)
        screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(_fullScreen, width, height, 16, flags);
    if (screen) {
        // The old screen surface belongs to SDL and is gone with the mode.
        SetSurface(screen);
        // A window is never given a second buffer: what a frame paints is on
        // the screen at once, and painting each area again in the next frame
        // only doubles the work.
        if (!_fullScreen && !(screen->flags & SDL_DOUBLEBUF) && _doubleBuffered) {
            _doubleBuffered = false;
            SDL_VideoWrapper::SetDoubleBuffered(false);
            DebugOut(1, "A window has one buffer: single buffering");
        }
    } else {
        DebugOut(-1, "cannot set the video mode %dx%d: %s", width, height, SDL_GetError());
    }
    SDL_PixelFormat* format = app ? app->GetSWPixelFormat() : nullptr;
    if (!format && GetSurface())
        format = GetSurface()->format;
    Canvas::SetDefaultPixelFormat(format);
    Canvas::UnlockAll();

    _shown.Forget(narrowPushes ? GetSurface() : nullptr);
    // The buffer was made for the old surface's format.
    delete _screenBuffer;
    _screenBuffer = nullptr;
    if (_script)
        _script->PositionCursor();
    _repaintAllPending = false;
    RepaintAll(false);
    _screenModeChangePending = false;
    if (_script)
        _script->PositionCursor();
    if (app) {
        app->ShowCursor();
        if (_fullScreen)
            app->OnInputFocus();
    }
}

// ---- pause -----------------------------------------------------------------------------------

void AnimationManager::PauseMode(bool pause, bool byButton)
{
    if (pause == _pauseMode) {
        _pauseMode = pause;
        return;
    }
    Script* levelScript = _primary ? _script : nullptr;
    if (!pause) {
        if (_cast)
            _cast->OnResume();
        const uint32_t paused = _frameTime - _pauseStart;
        if (_script)
            _script->AdjustPauseTime(paused);
        if (levelScript)
            levelScript->LevelPaused(false);
        if (_cast)
            _cast->AdjustPauseTimes(paused);
        _pausedByButton = false;
    } else {
        if (_cast)
            _cast->OnPause();
        if (levelScript)
            levelScript->LevelPaused(true);
        _pauseStart = _frameTime;
        _pausedByButton = byButton;
    }
    _pauseMode = pause;
}

uint32_t AnimationManager::GetElapsedTimePaused() const
{
    return _pauseMode ? _frameTime - _pauseStart : 0;
}

// ---- what the scene reads of its manager ------------------------------------------------------

void AnimationManager::CastDrawTransition(Canvas* canvas, Rectangle* rect)
{
    if (_screenTransition)
        _screenTransition->DoIt(canvas, rect);
}

bool AnimationManager::CastFullFade()
{
    return (_fadeTargetAlpha == 255 && _fadeStartAlpha == 0) ||
           (_fadeTargetAlpha == 0 && _fadeStartAlpha == 255);
}

bool AnimationManager::CastHighDetail()
{
    Framework* app = App();
    return app ? app->GetHighDetail() : true;
}

bool AnimationManager::CastHasInputFocus()
{
    Framework* app = App();
    return app ? app->HasInputFocus() : true;
}

int AnimationManager::CastScrollBackground()
{
    Framework* app = App();
    ConfigFileGame* settings = app ? app->GetGameConfig() : nullptr;
    return settings ? settings->GetScrollBackground() : 0;
}

bool AnimationManager::CastGuardAnimate()
{
    Framework* app = App();
    ConfigFileGame* settings = app ? app->GetGameConfig() : nullptr;
    return settings ? settings->GetUseCastAnimateTryCatch() != 0 : true;
}
