// AnimationManager: screen fades and transitions. The fade is one number, the
// master alpha (255 visible, 0 black), moved towards a target once per frame
// and drawn by the scene as its fade layer.

#include "scene/AnimationManager.h"

#include <cstdio>
#include <cstdlib>

#include "scene/Cast.h"
#include "media/CueCodes.h"
#include "media/CueListener.h"
#include "foundation/FatalAssert.h"
#include "scene/GameTime.h"
#include "scene/ScreenTransition.h"

// Starting a fade records the current alpha, the time, the target, the duration and the listener,
// and raises one of two direction flags. DoFades then works the alpha out afresh from the elapsed
// time, lowers the flag on arrival and cues the listener. A screen transition is scheduled first
// and started later; its start forces a fade-out past PreventFades, and the end of that fade-out
// ends the transition. From scheduling until then, unforced fades are refused. The fade canvas is
// separate state, created here and lent to the scenes.
bool AnimationManager::FadeIn(unsigned ms, CueListener* listener, bool force)
{
    // A refused fade changes nothing: the running fade keeps its target and listener, and the new
    // listener gets no cue.
    if (!force && PreventFades())
        return false;
    _fadeStartAlpha = _masterAlpha;
    _fadeStartTime = _gameTime->Time();
    _fadeTargetAlpha = 255;
    _fadeListener = listener;
    // DoFades and GetFadePercentage divide by the duration, so 0 ms becomes 1.
    _fadeDuration = ms > 0 ? ms : 1;
    if (_masterAlpha <= 254) {
        _fadingIn = true;
        _fadingOut = false;
    } else if (listener) {
        // At 255 there is nothing to move, so the cue comes before FadeIn returns and the listener
        // must be ready for it.
        listener->Cue(nullptr, kCueScreenFadeOpaque, 0);
    }
    return true;
}

bool AnimationManager::FadeOut(unsigned ms, CueListener* listener, bool force)
{
    if (!force && PreventFades())
        return false;
    _fadeStartAlpha = _masterAlpha;
    _fadeStartTime = _gameTime->Time();
    _fadeTargetAlpha = 0;
    _fadeListener = listener;
    _fadeDuration = ms > 0 ? ms : 1;
    if (_masterAlpha > 0) {
        _fadingOut = true;
        _fadingIn = false;
    } else if (listener) {
        listener->Cue(nullptr, kCueScreenFadeClear, 0);
    }
    return true;
}

bool AnimationManager::FadeTo(int alpha, unsigned ms, CueListener* listener, bool force)
{
    if (!force && PreventFades())
        return false;
    // Clamped before it is stored, so a request for 300 becomes 255 and its arrival is cued as
    // opaque, not partial.
    alpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    _fadeStartAlpha = _masterAlpha;
    _fadeStartTime = _gameTime->Time();
    _fadeTargetAlpha = alpha;
    _fadeListener = listener;
    _fadeDuration = ms > 0 ? ms : 1;
    // The direction comes from the current alpha; DoFades relies on it, because its step has no
    // sign.
    if (alpha < _masterAlpha) {
        _fadingOut = true;
        _fadingIn = false;
    } else if (alpha > _masterAlpha) {
        _fadingIn = true;
        _fadingOut = false;
    } else if (listener) {
        listener->Cue(nullptr, kCueScreenFadePartial, 0);
    }
    return true;
}

void AnimationManager::DoFades()
{
    if (!_fadingIn && !_fadingOut)
        return;
    const int before = _masterAlpha;
    const uint32_t now = _gameTime->Time();
    // The alpha is computed from the start, not added up frame by frame, so rounding does not
    // accumulate. From 200 to 50 over 1000 ms, 500 ms in: f is 0.5, the span 150, the step 75 and
    // the alpha 125.
    float f = float(now - _fadeStartTime) / float(_fadeDuration);
    // A late frame would overshoot the target without this cap.
    if (f > 1.0f)
        f = 1.0f;
    const int span = std::abs(_fadeStartAlpha - _fadeTargetAlpha);
    const int step = int(f * float(span));
    if (_fadingIn) {
        _masterAlpha = _fadeStartAlpha + step;
        if (_masterAlpha >= _fadeTargetAlpha) {
            _masterAlpha = _fadeTargetAlpha;
            // The flag falls before the cue, so a fade the listener starts from inside it keeps
            // its own flag.
            _fadingIn = false;
            ReachedFadeTarget(_fadeTargetAlpha == 255 ? kCueScreenFadeOpaque : kCueScreenFadePartial);
        }
    } else {
        _masterAlpha = _fadeStartAlpha - step;
        if (_masterAlpha <= _fadeTargetAlpha) {
            _masterAlpha = _fadeTargetAlpha;
            _fadingOut = false;
            ReachedFadeTarget(_fadeTargetAlpha == 0 ? kCueScreenFadeClear : kCueScreenFadePartial);
            // A transition that is still only scheduled is left alone: an earlier fade-out may
            // arrive before StartScreenTransition is called.
            if (_screenTransition && !_transitionScheduled) {
                // Still the running transition while it restores the
                // picture, so the scene leaves the layer to it.
                _screenTransition->TransitionEnded();
                // Clearing the pointer makes PreventFades accept fades again; the transition
                // object is not deleted here.
                _screenTransition = nullptr;
            }
        }
    }
    if (_masterAlpha != before) {
        RepaintAll(false);
        if (_cast)
            _cast->AdjustAlpha(_masterAlpha);
    }
}

void AnimationManager::ReachedFadeTarget(int code)
{
    // The pointer is not cleared after the cue, so a listener must stay valid until its fade
    // arrives or another fade replaces it.
    if (_fadeListener)
        _fadeListener->Cue(nullptr, code, 0);
}

void AnimationManager::SetMasterAlpha(int alpha)
{
    // A running fade is not stopped: the next DoFades computes from its own start alpha and
    // overwrites this value.
    _masterAlpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    if (_cast)
        _cast->AdjustAlpha(_masterAlpha);
    RepaintAll(false);
}

float AnimationManager::GetFadePercentage()
{
    if (!_fadingIn && !_fadingOut)
        return 0.0f;
    const float f = float(_gameTime->Time() - _fadeStartTime) / float(_fadeDuration);
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

bool AnimationManager::PreventFades() const
{
    // Starting a transition clears the flag, so the pointer alone keeps refusing fades while its
    // fade-out runs.
    return _transitionScheduled || _screenTransition != nullptr;
}

void AnimationManager::SetFadePriority(int priority)
{
    if (_cast)
        _cast->SetFadePriority(priority);
    RepaintAll(false);
}

void AnimationManager::SetFadeColor(Color colour)
{
    if (_cast)
        _cast->SetFadeColor(colour);
    RepaintAll(false);
}

void AnimationManager::CreateFadeCanvas(int alpha)
{
    delete _fadeCanvas;
    _fadeCanvas = nullptr;
    const int w = _dimension.GetW();
    const int h = _dimension.GetH();
    SDL_PixelFormat* format = GetSurface() ? GetSurface()->format : nullptr;
    Canvas* canvas = Canvas::CreateRGBCompatible(SDL_SWSURFACE, w > 0 ? w : 1, h > 0 ? h : 1, format);
    canvas->SetName("fadeCanvas");
    // SDL hands a new surface over cleared to 0: where that is black already
    // a fill of the whole screen's size would only repeat it.
    SDL_Surface* surface = canvas->GetSurface();
    // With an alpha channel, SDL maps black to opaque black, which is not 0, so such a surface is
    // filled.
    if (!surface || SDL_MapRGB(surface->format, 0, 0, 0) != 0)
        canvas->FillRect(Rectangle(0, 0, Sint16(w), Sint16(h)), Color(0, 0, 0, 255));
    // The layer's opacity is the inverse of the master alpha: 255 gives 0, and 55 gives 200.
    canvas->SetAlpha(255 - alpha);
    _fadeCanvas = canvas;
    if (_defaultCast)
        _defaultCast->SetFadeCanvas(_fadeCanvas);
    if (_cast && _cast != _defaultCast)
        _cast->SetFadeCanvas(_fadeCanvas);
}

void AnimationManager::RemoveFadeCanvas()
{
    // The scenes give up the pointer before the canvas is deleted, so neither is left holding
    // freed memory.
    if (_defaultCast)
        _defaultCast->SetFadeCanvas(nullptr);
    if (_cast)
        _cast->SetFadeCanvas(nullptr);
    delete _fadeCanvas;
    _fadeCanvas = nullptr;
}

void AnimationManager::ScheduleScreenTransition(ScreenTransition* transition)
{
    _transitionScheduled = true;
    _screenTransition = transition;
}

void AnimationManager::StartScreenTransition()
{
    // This must fall before the fade-out completes, because DoFades ends a transition only when it
    // is no longer marked as scheduled.
    _transitionScheduled = false;
    FATAL_ASSERT(_screenTransition != nullptr, "_screenTransition != NULL",
                 "a screen transition started without one");
    ScreenTransition* transition = _screenTransition;
    const unsigned ms = unsigned(transition->GetTime() > 0 ? transition->GetTime() : 0);
    if (_masterAlpha > 0) {
        // Forced, since the stored transition would make PreventFades refuse its own fade.
        FadeOut(ms, transition->GetListener(), true);
    } else {
        // A picture that is already black has nothing to fade out, but the
        // transition must still end (or every later fade stays refused):
        // run an empty fade-out that the next frame completes.
        _fadeStartAlpha = 0;
        // Start and target are both 0, so the span and step are 0 and the first DoFades finds the
        // target reached.
        _fadeTargetAlpha = 0;
        _fadeStartTime = _gameTime->Time();
        _fadeDuration = ms > 0 ? ms : 1;
        _fadeListener = transition->GetListener();
        _fadingOut = true;
        _fadingIn = false;
    }
    transition->TransitionBegin();
}
