// The framework's frame, input routing, focus handling and cursor sprite.
#include "app/Framework.h"

#include "scene/AnimationManager.h"
#include "media/Canvas.h"
#include "scene/Cast.h"
#include "sprites/CastMember.h"
#include "sprites/CastMemberCursor.h"
#include "foundation/Color.h"
#include "shell/ConfigFileSplash.h"
#include "scene/GameTime.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "media/Mixer.h"
#include "media/Music.h"
#include "scene/Script.h"
#include "media/Sound.h"

namespace {

// Hosted scenes may nest; a chain longer than this is a cycle, not a scene.
const int kMaxHostDepth = 64;

// The scene that holds the outermost host sprite of a chain of nested
// hosted scenes.
Cast* TopmostCast(CastMember* host)
{
    // Climbs from host to host: the manager of the scene a sprite stands in may itself have a host
    // sprite one level further out. For a sprite in scene B, where B is hosted by a sprite in
    // scene A, the first pass steps to A's sprite and the second finds no further host and returns
    // A.
    for (int depth = 0; host && depth < kMaxHostDepth; ++depth) {
        AnimationManager* manager = host->GetAnimationManager();
        CastMember* outer = manager ? manager->GetHostMember() : nullptr;
        if (!outer)
            return host->GetCast();
        host = outer;
    }
    // Reached for a null host or when the depth limit runs out. Callers read null as "not in the
    // current scene", so a cyclic chain ends as a scene that does not run instead of a hang.
    return nullptr;
}

} // namespace

// ---- one frame ----------------------------------------------------------------

void Framework::DoIt()
{
    // The device that opened on its own thread since the last pass.
    mixer::FinishIfEnded();
    // Cleared before the first pass, because a change made between frames, for example by an input
    // handler, cannot hurt an iterator that does not exist yet. From here on the flag covers both
    // passes and the primary's DoIt between them.
    _secondaryAnimsChanged = false;
    // A DoIt or Render may start or stop hosted scenes; the rest of that
    // pass over the secondaries is then dropped for this frame (the list
    // iterator may be gone).
    for (auto it = _secondaryAnims.begin(); it != _secondaryAnims.end();) {
        AnimationManager* manager = *it;
        // The logic pass asks less than the render pass below: a hosted scene whose host sprite is
        // hidden still gets DoIt, but not Render.
        if (InCurrentCast(manager))
            manager->DoIt();
        // Must be tested before the increment. If the manager removed itself, its list node is
        // gone and stepping the iterator would read freed memory.
        if (_secondaryAnimsChanged)
            break;
        ++it;
    }
    // Runs even when the pass above was cut short, so a change among the hosted scenes never costs
    // the primary its step.
    if (_animationManager)
        _animationManager->DoIt();
    // The flag may stem from the first pass or from the primary's DoIt. Either way the hosted
    // scenes skip drawing for this frame and are drawn again in the next one, when the flag has
    // been reset.
    if (!_secondaryAnimsChanged) {
        for (auto it = _secondaryAnims.begin(); it != _secondaryAnims.end();) {
            AnimationManager* manager = *it;
            if (AnimAllowedToRun(manager))
                manager->Render();
            else if (manager->GetCast())
                manager->GetCast()->EndAnimationCycle();
            if (_secondaryAnimsChanged)
                break;
            ++it;
        }
    }
    if (_animationManager)
        _animationManager->Render();
    // The audio device opens once the first picture is up: loading the
    // mixer beside the start's own work slowed both.
    if (!_animationManager || _animationManager->PictureShown() ||
        ++_passesBeforePicture > kPassesBeforeAudio)
        mixer::BeginOpening();
}

// ---- secondary managers --------------------------------------------------------

void Framework::RegisterSecondaryAnimationManager(AnimationManager* manager, bool add)
{
    if (!manager)
        return;
    // The search makes registration idempotent: adding a manager that is already listed, or
    // removing one that is not, changes nothing and leaves the flag alone, so the running frame is
    // not cut short.
    for (auto it = _secondaryAnims.begin(); it != _secondaryAnims.end(); ++it) {
        if (*it != manager)
            continue;
        if (!add) {
            _secondaryAnims.erase(it);
            _secondaryAnimsChanged = true;
        }
        return;
    }
    if (add) {
        // Appending leaves list iterators valid, but the flag is raised all the same: a scene
        // added during a frame waits for the next frame for its first pass.
        _secondaryAnims.push_back(manager);
        _secondaryAnimsChanged = true;
    }
}

bool Framework::InCurrentCast(AnimationManager* manager)
{
    if (!manager || !_animationManager)
        return false;
    CastMember* host = manager->GetHostMember();
    if (!host)
        return false;
    Cast* topmost = TopmostCast(host);
    // The test for null matters: without it, a chain that yields no scene would compare equal to a
    // primary manager that has no scene either.
    return topmost && topmost == _animationManager->GetCast();
}

bool Framework::AnimAllowedToRun(AnimationManager* manager)
{
    if (!InCurrentCast(manager))
        return false;
    // Cannot be null here, since InCurrentCast has already refused a manager without a host.
    CastMember* host = manager->GetHostMember();
    // Looks at the innermost host alone. InCurrentCast checks the outermost scene, so the direct
    // host's own scene has to be tested here; the visibility of hosts further out is not
    // considered.
    return host->GetCast() != nullptr && host->IsVisible();
}

void Framework::SecondaryAnimsMouseDown(int x, int y, int button)
{
    // A modal dialog in the primary scene keeps button presses from the hosted scenes. The primary
    // still gets the press, because ButtonDown passes it on separately.
    if (_animationManager && _animationManager->GetCast() && _animationManager->GetCast()->IsModalDialogUp())
        return;
    for (AnimationManager* manager : _secondaryAnims)
        if (AnimAllowedToRun(manager))
            manager->MouseDown(x, y, button);
}

void Framework::SecondaryAnimsMouseUp(int x, int y, int button)
{
    if (_animationManager && _animationManager->GetCast() && _animationManager->GetCast()->IsModalDialogUp())
        return;
    for (AnimationManager* manager : _secondaryAnims)
        if (AnimAllowedToRun(manager))
            manager->MouseUp(x, y, button);
}

void Framework::SecondaryAnimsRepaintAll()
{
    for (AnimationManager* manager : _secondaryAnims)
        if (AnimAllowedToRun(manager))
            manager->RepaintAll(false);
}

void Framework::SecondaryAnimsGameTime(bool run)
{
    for (AnimationManager* manager : _secondaryAnims) {
        // A manager that may not run now keeps its clock in whatever state it had, for stopping as
        // well as for starting.
        if (!AnimAllowedToRun(manager) || !manager->GetGameTime())
            continue;
        if (run)
            manager->GetGameTime()->Start();
        else
            manager->GetGameTime()->Stop();
    }
}

// ---- mouse ------------------------------------------------------------------------

void Framework::CursorPosition(unsigned short& x, unsigned short& y)
{
    // Some events arrive without a position; the pointer is where the
    // cursor sprite stands.
    if (x == 0 && y == 0 && _cursor) {
        // The parameters are references, so the caller sends the corrected position to the hosted
        // scenes and the primary alike. With the sprite at (320, 200), a press at (0, 0) becomes
        // (320, 200), while one at (0, 5) is left as it is.
        x = static_cast<unsigned short>(_cursor->GetX());
        y = static_cast<unsigned short>(_cursor->GetY());
    }
}

void Framework::ButtonDown(unsigned short x, unsigned short y, int button)
{
    // Has to come first, so that both receivers below see the same corrected position.
    CursorPosition(x, y);
    SecondaryAnimsMouseDown(x, y, button);
    if (_animationManager)
        _animationManager->MouseDown(x, y, button);
}

void Framework::ButtonUp(unsigned short x, unsigned short y, int button)
{
    CursorPosition(x, y);
    SecondaryAnimsMouseUp(x, y, button);
    if (_animationManager)
        _animationManager->MouseUp(x, y, button);
}

void Framework::OnLButtonDown(unsigned short x, unsigned short y)
{
    // Buttons are numbered as SDL does it: 1 left, 2 middle, 3 right.
    ButtonDown(x, y, 1);
}
void Framework::OnLButtonUp(unsigned short x, unsigned short y)
{
    ButtonUp(x, y, 1);
}
void Framework::OnMButtonDown(unsigned short x, unsigned short y)
{
    ButtonDown(x, y, 2);
}
void Framework::OnMButtonUp(unsigned short x, unsigned short y)
{
    ButtonUp(x, y, 2);
}
void Framework::OnRButtonDown(unsigned short x, unsigned short y)
{
    ButtonDown(x, y, 3);
}
void Framework::OnRButtonUp(unsigned short x, unsigned short y)
{
    ButtonUp(x, y, 3);
}

void Framework::OnMouseMove(unsigned short x, unsigned short y, short /*relX*/, short /*relY*/, bool left,
                            bool right, bool middle, bool /*fourth*/)
{
    // The sprite follows the pointer even while hidden. CursorPosition relies on this when an
    // event comes without a position.
    if (_cursor)
        _cursor->Move(x, y, false);
    // The fourth button does not count: motion with it alone held is an ordinary move, not a drag.
    const bool drag = left || right || middle;
    // Motion ignores a modal dialog: hosted scenes keep their hover feedback.
    for (AnimationManager* manager : _secondaryAnims) {
        if (!AnimAllowedToRun(manager))
            continue;
        if (drag)
            manager->MouseDrag(x, y);
        else
            manager->MouseMove(x, y);
    }
    if (!_animationManager)
        return;
    if (drag)
        _animationManager->MouseDrag(x, y);
    else
        _animationManager->MouseMove(x, y);
}

void Framework::ForceMousePosition(int x, int y)
{
    // The cast to 16 bits needs coordinates from 0 to 65535; -1 would turn into 65535. The
    // managers below receive the uncast values.
    SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
    // Every registered manager is told, including those whose host is hidden or outside the
    // current scene, unlike with ordinary motion.
    for (AnimationManager* manager : _secondaryAnims)
        manager->MouseWarped(x, y);
    if (_animationManager)
        _animationManager->MouseWarped(x, y);
}

void Framework::OnJoystickMove(unsigned char which, unsigned char axis, unsigned char value, short x, short y)
{
    // Joystick events go to the primary manager alone; this routing does not offer them to hosted
    // scenes.
    if (_animationManager)
        _animationManager->JoystickMove(which, axis, value, x, y);
}

void Framework::OnJoystickButtonDown(unsigned char which, unsigned char button)
{
    if (_animationManager)
        _animationManager->JoystickButtonDown(which, button);
}

void Framework::OnJoystickButtonUp(unsigned char which, unsigned char button)
{
    if (_animationManager)
        _animationManager->JoystickButtonUp(which, button);
}

void Framework::OnJoystickTrigger(unsigned char which, unsigned char trigger, short x, short y)
{
    if (_animationManager)
        _animationManager->JoystickTriggerMove(which, trigger, x, y);
}

// ---- keys -----------------------------------------------------------------------------

void Framework::OnKeyDown(SDLKey key, SDLMod mod, unsigned short unicode)
{
    const bool command = (mod & KMOD_META) != 0;
    if (key == SDLK_q && command) {
        DebugVar2(0, "Command-Q: quit requested");
        // The loop ends when it polls the event, as for the window's close box.
        SDL_Event quitEvent = {};
        // SDL copies the event into its queue, so a local variable is enough.
        quitEvent.type = SDL_QUIT;
        SDL_PushEvent(&quitEvent);
    } else if (key == SDLK_h && command) {
        ::HideApplication();
    }

    // The Delete that switched windows away arrives again when focus
    // returns; it must not reach the game.
    if (_swallowDelete) {
        // The flag is set in OnInputBlur and survives repeated Deletes; the first other key clears
        // it and is handled normally. After a blur, the keys Delete, Delete, A, Delete reach the
        // game as A, Delete.
        if (key == SDLK_DELETE)
            return;
        _swallowDelete = false;
    }

    // Returns before the routing below, so no scene sees the F4 that quits.
    if (key == SDLK_F4 && (mod & KMOD_ALT) != 0) {
        Quit(0);
        return;
    }

    for (AnimationManager* manager : _secondaryAnims)
        if (AnimAllowedToRun(manager))
            manager->KeyDown(key, mod, unicode);
    if (_animationManager)
        _animationManager->KeyDown(key, mod, unicode);
}

void Framework::OnKeyUp(SDLKey key, SDLMod mod, unsigned short unicode)
{
    // Releases are not filtered: the release of a swallowed Delete still reaches the managers.
    for (AnimationManager* manager : _secondaryAnims)
        if (AnimAllowedToRun(manager))
            manager->KeyUp(key, mod, unicode);
    if (_animationManager)
        _animationManager->KeyUp(key, mod, unicode);
}

// ---- focus, minimise, restore ----------------------------------------------------------

void Framework::OnInputFocus()
{
    // The script is told before the flag changes, so HasInputFocus() still gives the old state if
    // asked from within its hook. OnInputBlur keeps the same order.
    if (_script)
        _script->OnInputFocus();
    _inputFocus = true;
    if (_animationManager) {
        SecondaryAnimsGameTime(true);
        _animationManager->GetGameTime()->Start();
        SecondaryAnimsRepaintAll();
        _animationManager->RepaintAll(false);
        AudioFocus(true);
    }
    // Modifiers released while another window had the keyboard are still
    // recorded as held.
    SDL_SetModState(KMOD_NONE);
}

void Framework::OnInputBlur()
{
    if (_script)
        _script->OnInputBlur();
    _inputFocus = false;
    // Armed at each loss of focus, whatever caused it; OnKeyDown disarms it.
    _swallowDelete = true;
    if (_animationManager) {
        SecondaryAnimsGameTime(false);
        SecondaryAnimsRepaintAll();
        _animationManager->GetGameTime()->Stop();
        _animationManager->RepaintAll(false);
        AudioFocus(false);
    }
}

void Framework::OnMouseFocus()
{
    // CursorVisible() holds what the game last asked for through ShowCursor or HideCursor, so a
    // cursor the game has hidden stays hidden when the pointer returns.
    if (CursorVisible() && _cursor)
        _cursor->Show();
    if (_animationManager) {
        SecondaryAnimsRepaintAll();
        _animationManager->RepaintAll(false);
    }
}

void Framework::OnMouseBlur()
{
    // Hides the sprite without touching _cursorVisible; OnMouseFocus needs that value to know
    // whether to show it again.
    if (_cursor)
        _cursor->Hide();
}

void Framework::OnMinimize()
{
    SecondaryAnimsGameTime(false);
    // Stops the clocks but leaves the audio alone; pausing the sound is left to OnInputBlur.
    if (_animationManager && _animationManager->GetScript())
        _animationManager->GetGameTime()->Stop();
}

void Framework::ResetScreenMode()
{
    if (_animationManager)
        _animationManager->ResetScreenMode();
}

void Framework::OnRestore()
{
    if (!_animationManager)
        return;
    SecondaryAnimsGameTime(true);
    _animationManager->GetGameTime()->Start();
    SecondaryAnimsRepaintAll();
    _animationManager->RepaintAll(false);
}

void Framework::OnExpose()
{
    SecondaryAnimsRepaintAll();
    if (_animationManager)
        _animationManager->RepaintAll(false);
    // Brings the cursor sprite back too, unless the game has hidden it.
    OnMouseFocus();
}

// ---- audio and pause ----------------------------------------------------------------------

void Framework::AudioFocus(bool on)
{
    if (on) {
        // Music is resumed only from a pause and paused only while playing, so music that was not
        // playing is not started by a return of focus. Sounds are paused and resumed without such
        // a test.
        if (Music::IsPaused())
            Music::Resume();
        Sound::Resume();
    } else {
        if (Music::IsPlaying())
            Music::Pause();
        Sound::Pause();
    }
}

void Framework::PauseGame(bool withAudio, bool byButton)
{
    // Hosted scenes that may not run at this moment are passed over. No count of pauses is kept
    // here, so one UnPauseGame call is passed on however many PauseGame calls came before.
    for (AnimationManager* manager : _secondaryAnims)
        if (AnimAllowedToRun(manager))
            manager->PauseMode(true, byButton);
    if (_animationManager)
        _animationManager->PauseMode(true, byButton);
    if (withAudio)
        AudioFocus(false);
}

void Framework::UnPauseGame(bool withAudio)
{
    for (AnimationManager* manager : _secondaryAnims)
        if (AnimAllowedToRun(manager))
            manager->PauseMode(false, false);
    if (_animationManager)
        _animationManager->PauseMode(false, false);
    if (withAudio)
        AudioFocus(true);
}

// ---- cursor sprite --------------------------------------------------------------------------

void Framework::CreateCursors(ConfigFileSplash* splash, Cast* scene)
{
    if (!splash || !scene)
        return;
    // The sprite is built once; a second call would otherwise lose the first sprite and its
    // images.
    if (_cursor) {
        DebugVar2(-1, "CreateCursors: the cursor exists already");
        return;
    }
    const bool perPixel = splash->_cursorsUsePerPixelAlpha;
    SDL_PixelFormat* format = perPixel ? Canvas::Format32Alpha() : nullptr;
    // The order arrow, hand, wait, special fixes the indices 0 to 3 used for images, hot spots and
    // loop delays in the constructor call below.
    const ConfigFileSplash::CursorRecord* records[4] = {&splash->_arrowCursor, &splash->_handCursor,
                                                        &splash->_waitCursor, &splash->_specialCursor};
    Image* images[4] = {};
    for (int i = 0; i < 4; ++i) {
        ImageResource* sheet = new ImageResource(records[i]->_img, records[i]->_frames, 1, format, !perPixel);
        // The image deletes its sheet with itself.
        images[i] = new Image(sheet, 0, 0, true);
    }
    // The cursor owns images 1 to 3; the fourth (special) stays ours.
    _customCursorImage = images[3];
    _cursor = new CastMemberCursor(scene, images[0], records[0]->_hotSpot, images[1], records[1]->_hotSpot,
                                   images[2], records[2]->_hotSpot, images[3], records[3]->_hotSpot,
                                   records[0]->_loopDelay, records[1]->_loopDelay, records[2]->_loopDelay,
                                   records[3]->_loopDelay);
    _cursor->UseTransparentBackground();
    _cursor->SetName("cursor");
    // The soft shadow is added only for cursors without per-pixel alpha.
    if (!perPixel)
        _cursor->SetDropShadow(splash->_cursorShadow.GetX(), splash->_cursorShadow.GetY(),
                               Color(0, 0, 0, 255), 48);
    _cursor->Loop(32, -1, 0, records[0]->_loopDelay);
}

void Framework::ShowCursor()
{
    // Recorded even when there is no sprite yet, so OnMouseFocus can act on it once one exists.
    _cursorVisible = true;
    if (!_cursor)
        return;
    Cast* current = _animationManager ? _animationManager->GetCast() : nullptr;
    Cast* old = _cursor->GetCast();
    // The one sprite moves along with scene changes: it is taken into the primary's current scene
    // when it stands in another. Without a current scene it stays where it is.
    if (current && old != current) {
        // The old scene gives up its cursor only if it is this sprite; a different cursor set
        // there is kept.
        if (old && old->GetCursor() == _cursor)
            old->SetCursor(nullptr);
        _cursor->SetCast(current);
    }
    _cursor->Show();
}

void Framework::HideCursor()
{
    _cursorVisible = false;
    if (_cursor)
        _cursor->Hide();
}
