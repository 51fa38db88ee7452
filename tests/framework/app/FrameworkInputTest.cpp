// The framework's frame and input routing: secondary managers, mouse and key
// delivery, the quit and hide keys, focus, and the cursor sprite.
#include "app/Framework.h"
#include "framework/app/FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "sprites/CastMemberAnimationManager.h"
#include "dialogs/CastMemberDialog.h"
#include "sprites/CastMemberCursor.h"
#include "shell/ConfigFileSplash.h"
#include "foundation/Dimension.h"
#include "scene/GameTime.h"
#include "media/Music.h"
#include "FakeClock.h"

namespace {

using frameworktest::FrameworkFixture;
using frameworktest::RecordingScript;

// A hosted scene that counts the frames in which its manager painted.
class CountingHost : public CastMemberAnimationManager {
public:
    // Shown from the start, so a test that wants a hidden host has to call Hide. Making one also
    // puts its manager on the application's list of secondary managers.
    CountingHost(Framework* app, Cast* scene, int x, int y)
        : CastMemberAnimationManager(app, scene, Dimension(200, 100), x, y, 10, true)
    {
        Show();
    }
    // Counts before passing the call on, so the host still does its normal work with the finished
    // picture.
    void SceneRendered() override
    {
        ++rendered;
        CastMemberAnimationManager::SceneRendered();
    }
    int rendered = 0;
};

// Registers another manager from inside a secondary manager's frame.
class RegisteringScript : public Script {
public:
    // Runs as a normal script, and on request changes the application's list of managers while the
    // application is in the middle of a frame.
    RegisteringScript(GameTime* clock, Framework* app) : Script(clock), _app(app) {}
    void DoScript(uint32_t now) override
    {
        Script::DoScript(now);
        if (toRegister) {
            _app->RegisterSecondaryAnimationManager(toRegister, true);
            // Cleared so that the registration happens in one frame and is not repeated in the
            // next.
            toRegister = nullptr;
        }
    }
    AnimationManager* toRegister = nullptr; // not owned

private:
    Framework* _app; // not owned
};

// Builds hosts, scenes and scripts on top of the started application and keeps them in lists, so
// that TearDown can take them apart in an order that leaves no pointer to a deleted object.
class FrameworkInput : public FrameworkFixture {
protected:
    void TearDown() override
    {
        // Must come first: most of these managers belong to hosts and are gone once the hosts are
        // deleted, and no manager may keep a script that is about to be deleted.
        for (AnimationManager* manager : _detach)
            manager->SetScript(nullptr);
        for (Script* script : _scripts)
            delete script;
        // The lists are emptied because TearDown also runs by hand between the rounds of a test,
        // and old pointers would be deleted twice.
        _scripts.clear();
        // Inner hosts first: an outer host's scene deletes what is left in it.
        for (auto it = _hosts.rbegin(); it != _hosts.rend(); ++it) {
            (*it)->SetCast(nullptr);
            // The host was taken out of its scene just before, so the scene will not delete it a
            // second time.
            delete *it;
        }
        _hosts.clear();
        for (Cast* scene : _scenes)
            delete scene;
        _scenes.clear();
        FrameworkFixture::TearDown();
        // The fake clock goes last, so the application and its managers are taken down while it is
        // still in place.
        _clock.reset();
    }

    AnimationManager* Primary() { return _app->GetAnimationManager(); }

    // The position is in the coordinates of the scene given, which may itself belong to another
    // host.
    CountingHost* MakeHost(Cast* scene, int x, int y)
    {
        CountingHost* host = new CountingHost(_app, scene, x, y);
        _hosts.push_back(host);
        return host;
    }

    // A scene of the primary manager that is not its current one.
    Cast* OtherScene()
    {
        _scenes.push_back(new Cast(Primary(), nullptr));
        return _scenes.back();
    }

    // The script runs on the manager's own game time. Neither is handed over: the fixture later
    // unhooks the script and deletes it.
    RecordingScript* ScriptOn(AnimationManager* manager)
    {
        RecordingScript* script = new RecordingScript(manager->GetGameTime());
        manager->SetScript(script);
        _detach.push_back(manager);
        _scripts.push_back(script);
        return script;
    }

    // Runs frames without the main loop, so no SDL events are polled between them. Input given
    // through the handlers waits in the managers' queues until a frame is run.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            _app->DoIt();
    }

    static SDL_Event Active(Uint8 state, bool gain)
    {
        SDL_Event e = {};
        e.type = SDL_ACTIVEEVENT;
        e.active.state = state;
        e.active.gain = gain ? 1 : 0;
        return e;
    }

    // Takes at most one quit event out of SDL's queue and leaves other kinds there. Asking
    // therefore changes the answer: a second call tells whether there was another.
    static bool QuitQueued()
    {
        SDL_Event e;
        SDL_PumpEvents();
        return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUITMASK) == 1;
    }

    std::vector<CastMemberAnimationManager*> _hosts;      // owned
    std::vector<Script*> _scripts;                        // owned
    std::vector<Cast*> _scenes;                           // owned; deleted after the hosts
    std::vector<AnimationManager*> _detach;               // the hosts' managers or the primary
    std::unique_ptr<testsupport::ScopedFakeClock> _clock; // for the tests that drive game time
};

} // namespace

// ---- one frame and the secondary managers ---------------------------------------------

TEST_F(FrameworkInput, RegisteringTwiceKeepsOneEntryAndRemovingAnUnknownOneChangesNothing)
{
    Start();
    CountingHost* host = MakeHost(Primary()->GetCast(), 0, 0);
    AnimationManager* hosted = host->GetSecondaryAnim();
    // The host registered its manager when it was made, so the two calls that follow try to add it
    // a second time and to remove the primary, which is not on the list.
    ASSERT_EQ(_app->GetSecondaryAnimationManagers().size(), 1u);
    _app->RegisterSecondaryAnimationManager(hosted, true);
    EXPECT_EQ(_app->GetSecondaryAnimationManagers().size(), 1u);
    _app->RegisterSecondaryAnimationManager(Primary(), false);
    EXPECT_EQ(_app->GetSecondaryAnimationManagers().size(), 1u);
    _app->RegisterSecondaryAnimationManager(hosted, false);
    EXPECT_TRUE(_app->GetSecondaryAnimationManagers().empty());
}

// Three hosts differ in two points: whether they are visible and whether their scene is the
// current one. Running depends on the scene alone, drawing on both.
TEST_F(FrameworkInput, AHiddenHostKeepsRunningButDrawsNothingAndAnotherScenesHostDoesNeither)
{
    Start();
    CountingHost* shown = MakeHost(Primary()->GetCast(), 0, 0);
    CountingHost* hidden = MakeHost(Primary()->GetCast(), 300, 0);
    hidden->Hide();
    CountingHost* away = MakeHost(OtherScene(), 0, 300);

    // A hosted manager waits for four frames of its host's manager: it first
    // renders right after the primary's fourth frame, and runs from the fifth.
    Frames(4);
    Frames(3);
    EXPECT_EQ(shown->GetSecondaryAnim()->GetFrameCounter(), 3);
    // One more than the frames run: the first picture came after the primary's fourth frame, then
    // one after each of frames 5, 6 and 7.
    EXPECT_EQ(shown->rendered, 4);
    EXPECT_EQ(hidden->GetSecondaryAnim()->GetFrameCounter(), 3);
    EXPECT_EQ(hidden->rendered, 0);
    EXPECT_EQ(away->GetSecondaryAnim()->GetFrameCounter(), 0);
    EXPECT_EQ(away->rendered, 0);
    EXPECT_TRUE(_app->AnimAllowedToRun(shown->GetSecondaryAnim()));
    EXPECT_TRUE(_app->InCurrentCast(hidden->GetSecondaryAnim()));
    // Being allowed to run is the stricter question of the two: the hidden host is in the current
    // scene but still gets false.
    EXPECT_FALSE(_app->AnimAllowedToRun(hidden->GetSecondaryAnim()));
    EXPECT_FALSE(_app->InCurrentCast(away->GetSecondaryAnim()));

    // Its manager kept running while hidden, so there is no new wait of four frames and the next
    // frame paints.
    hidden->Show();
    Frames(1);
    EXPECT_EQ(hidden->rendered, 1);
}

// The inner host stands in the outer one's scene and not in the primary's, so the answer has to be
// found by following the hosts outwards. Taking the outer host away cuts that path, although the
// inner one has not moved.
TEST_F(FrameworkInput, AHostNestedInAHostedSceneCountsAsInTheCurrentScene)
{
    Start();
    CountingHost* outer = MakeHost(Primary()->GetCast(), 0, 0);
    CountingHost* inner = MakeHost(outer->GetSecondaryAnim()->GetCast(), 10, 10);
    EXPECT_TRUE(_app->InCurrentCast(inner->GetSecondaryAnim()));
    EXPECT_TRUE(_app->AnimAllowedToRun(inner->GetSecondaryAnim()));
    outer->SetCast(nullptr);
    Frames(1); // the scene completes the removal at the end of the cycle
    EXPECT_FALSE(_app->InCurrentCast(inner->GetSecondaryAnim()));
}

TEST_F(FrameworkInput, AManagerRegisteredDuringAFrameJoinsInTheNextAndTheRendersOfThatFrameAreSkipped)
{
    Start();
    CountingHost* first = MakeHost(Primary()->GetCast(), 0, 0);
    CountingHost* second = MakeHost(Primary()->GetCast(), 300, 0);
    // Takes the second manager out of the running, so that the script can add it during a frame.
    second->StopAnimationManager();
    RegisteringScript* script = new RegisteringScript(first->GetSecondaryAnim()->GetGameTime(), _app);
    _scripts.push_back(script);
    first->GetSecondaryAnim()->SetScript(script);
    _detach.push_back(first->GetSecondaryAnim());
    // Frame 4 gives the first picture and frame 5 the second, hence 2. The script also runs first
    // in frame 5, so it is active when the registration is asked for.
    Frames(5);
    ASSERT_EQ(first->rendered, 2);
    const int primaryFrames = Primary()->GetFrameCounter();

    script->toRegister = second->GetSecondaryAnim();
    Frames(1);
    // The list changed while the managers were being run, so the secondary pictures of this frame
    // are left out. The new manager has not run yet either; both catch up in the next frame, with
    // 3 pictures and 1 frame.
    EXPECT_EQ(first->rendered, 2);                              // skipped
    EXPECT_EQ(Primary()->GetFrameCounter(), primaryFrames + 1); // the primary always runs
    EXPECT_EQ(second->GetSecondaryAnim()->GetFrameCounter(), 0);
    Frames(1);
    EXPECT_EQ(first->rendered, 3);
    EXPECT_EQ(second->GetSecondaryAnim()->GetFrameCounter(), 1);
}

// ---- mouse --------------------------------------------------------------------------------

TEST_F(FrameworkInput, APressReachesTheHostedSceneInItsOwnCoordinatesAndThenThePrimary)
{
    Start();
    CountingHost* host = MakeHost(Primary()->GetCast(), 300, 40);
    RecordingScript* hosted = ScriptOn(host->GetSecondaryAnim());
    // The hosted manager runs from the fifth frame on; with fewer frames the press would stay in
    // its queue.
    Frames(5);
    _app->OnLButtonDown(310, 50);
    // The press is queued by the handler and reaches the scripts in this frame. With the host at
    // 300,40 the point 310,50 becomes 10,10 for the hosted scene, while the primary gets it
    // unchanged.
    Frames(1);
    ASSERT_EQ(hosted->activity.size(), 1u);
    EXPECT_EQ(hosted->activity[0], std::make_pair(10, 10));
    ASSERT_EQ(_script->activity.size(), 1u);
    EXPECT_EQ(_script->activity[0], std::make_pair(310, 50));

    // A hidden host takes no input.
    host->Hide();
    _app->OnRButtonUp(320, 60);
    _app->OnMouseMove(330, 70, 0, 0, false, false, false, false);
    Frames(1);
    EXPECT_EQ(hosted->activity.size(), 1u);
    // Press, release and motion all reached the primary, while the hosted count stayed at 1.
    EXPECT_EQ(_script->activity.size(), 3u);
}

// No frame is run, so the queue lengths add up and show who was given what. The two clicks go to
// the primary alone; the motion goes to both, which makes 1 and 3.
TEST_F(FrameworkInput, AModalDialogKeepsClicksFromHostedScenesButNotMotion)
{
    Start();
    CountingHost* host = MakeHost(Primary()->GetCast(), 0, 0);
    CastMemberDialog* dialog = new CastMemberDialog(Primary()->GetCast(), 7);
    dialog->SetDimensions(100, 100);
    // A modal dialog is what holds back the clicks, and the assertion on the scene below makes
    // sure that it counts as one.
    dialog->SetModeless(false);
    ASSERT_TRUE(dialog->AttachDialog(false));
    ASSERT_TRUE(Primary()->GetCast()->IsModalDialogUp());
    _app->OnLButtonDown(20, 20);
    _app->OnLButtonUp(20, 20);
    EXPECT_EQ(host->GetSecondaryAnim()->QueuedEvents(), 0);
    EXPECT_EQ(Primary()->QueuedEvents(), 2);
    _app->OnMouseMove(30, 30, 0, 0, false, false, false, false);
    EXPECT_EQ(host->GetSecondaryAnim()->QueuedEvents(), 1);
    EXPECT_EQ(Primary()->QueuedEvents(), 3);
    // Out of the scene first, since the test deletes the dialog itself and the scene must not keep
    // a pointer to it.
    dialog->SetCast(nullptr);
    delete dialog;
}

// The first motion has the left button down and the second has none. Both must be queued for both
// managers, and after one frame the last position counts: 160 for the primary and 160 - 100 = 60
// for the host at 100,100.
TEST_F(FrameworkInput, MotionWithAButtonHeldIsADragForEveryManager)
{
    Start();
    CountingHost* host = MakeHost(Primary()->GetCast(), 100, 100);
    Frames(5);
    _app->OnMouseMove(150, 150, 1, 1, true, false, false, false);
    _app->OnMouseMove(160, 150, 1, 1, false, false, false, false);
    EXPECT_EQ(host->GetSecondaryAnim()->QueuedEvents(), 2);
    EXPECT_EQ(Primary()->QueuedEvents(), 2);
    Frames(1);
    EXPECT_EQ(Primary()->GetLastMouseX(), 160);
    EXPECT_EQ(host->GetSecondaryAnim()->GetLastMouseX(), 60);
}

// A press at 0,0 is not taken as that point but as the cursor sprite's position. The sprite stands
// at the pointer minus its hot spot: a hot spot of 1,1 would put it at 120,45 for the pointer at
// 121,46.
TEST_F(FrameworkInput, APressAtTheOriginLandsWhereTheCursorSpriteStands)
{
    Start();
    ConfigFileSplash splash("cfg/splash.cfg");
    _app->CreateCursors(&splash, Primary()->GetCast());
    CastMemberCursor* cursor = _app->GetCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetName(), "cursor");
    _app->OnMouseMove(50, 50, 0, 0, false, false, false, false);
    _app->OnMouseMove(121, 46, 0, 0, false, false, false, false);
    const std::pair<int, int> at(cursor->GetX(), cursor->GetY());
    EXPECT_EQ(at, std::make_pair(121 - splash._arrowCursor._hotSpot.GetX(),
                                 46 - splash._arrowCursor._hotSpot.GetY()));
    _app->OnLButtonDown(0, 0);
    Frames(1);
    ASSERT_FALSE(_script->activity.empty());
    EXPECT_EQ(_script->activity.back(), at);
}

// Unlike normal motion, the position is passed on untranslated and takes effect with no frame run.
// The host stands at 100,100 and still gets 400, not 300; being hidden does not keep it out.
TEST_F(FrameworkInput, ForcingTheMousePositionTellsEveryManager)
{
    Start();
    CountingHost* host = MakeHost(Primary()->GetCast(), 100, 100);
    host->Hide(); // told with no test
    _app->ForceMousePosition(400, 300);
    EXPECT_EQ(Primary()->GetLastMouseX(), 400);
    EXPECT_EQ(Primary()->GetLastMouseY(), 300);
    EXPECT_EQ(host->GetSecondaryAnim()->GetLastMouseX(), 400);
}

// ---- keys -----------------------------------------------------------------------------------

TEST_F(FrameworkInput, TheQuitAndHideKeys)
{
    // Command-Q asks through SDL's queue and is still delivered to the scripts; Alt-F4 sets the
    // quit mark directly and is kept from them. Control-Q and plain F4 are near misses, which must
    // act as ordinary keys.
    const struct {
        const char* name;
        SDLKey key;
        int mod;
        bool quitEvent; // SDL's quit event was pushed
        bool quitNow;   // the loop ends at the end of this pass
        bool delivered;
    } cases[] = {
        {"Command-Q", SDLK_q, KMOD_LMETA, true, false, true},
        {"right Command-Q", SDLK_q, KMOD_RMETA, true, false, true},
        {"Alt-F4", SDLK_F4, KMOD_LALT, false, true, false},
        {"Control-Q", SDLK_q, KMOD_LCTRL, false, false, true},
        {"F4", SDLK_F4, KMOD_NONE, false, false, true},
        {"Command-H", SDLK_h, KMOD_LMETA, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        // Empties the queue of quit events, so that one found after the key press was caused by
        // it.
        while (QuitQueued()) {
        }
        _app->OnKeyDown(c.key, SDLMod(c.mod), 0);
        EXPECT_EQ(QuitQueued(), c.quitEvent);
        EXPECT_EQ(Application::IsQuitting(), c.quitNow);
        EXPECT_EQ(Application::GetQuitCode(), 0);
        EXPECT_EQ(_script->keysDown.size(), c.delivered ? 1u : 0u);
        // The quit mark and the recorded keys would carry over into the next row, so each row gets
        // a new application. The SetUp after the last row leaves the fixture ready for the final
        // TearDown.
        TearDown();
        SetUp();
    }
}

// After a change of focus more than one Delete is dropped: the state lasts until some other key
// arrives. The a key is delivered and ends it, so the third Delete gets through.
TEST_F(FrameworkInput, TheDeleteThatFollowsAFocusChangeIsSwallowed)
{
    Start();
    SDL_Event blur = Active(SDL_APPINPUTFOCUS, false);
    SDL_Event focus = Active(SDL_APPINPUTFOCUS, true);
    _app->OnEvent(&blur);
    _app->OnEvent(&focus);
    _app->OnKeyDown(SDLK_DELETE, KMOD_NONE, 127);
    _app->OnKeyDown(SDLK_DELETE, KMOD_NONE, 127);
    EXPECT_TRUE(_script->keysDown.empty());
    _app->OnKeyDown(SDLK_a, KMOD_NONE, 'a');
    _app->OnKeyDown(SDLK_DELETE, KMOD_NONE, 127);
    EXPECT_EQ(_script->keysDown, (std::vector<SDLKey>{SDLK_a, SDLK_DELETE}));
}

// Keys reach the scripts at once, with no frame run in between. Hosted scenes follow the same rule
// as for drawing, so the hidden one gets neither the press nor the release.
TEST_F(FrameworkInput, KeysGoToAllowedHostedScenesThenThePrimary)
{
    Start();
    CountingHost* shown = MakeHost(Primary()->GetCast(), 0, 0);
    CountingHost* hidden = MakeHost(Primary()->GetCast(), 300, 0);
    hidden->Hide();
    RecordingScript* shownScript = ScriptOn(shown->GetSecondaryAnim());
    RecordingScript* hiddenScript = ScriptOn(hidden->GetSecondaryAnim());
    _app->OnKeyDown(SDLK_x, KMOD_NONE, 'x');
    _app->OnKeyUp(SDLK_x, KMOD_NONE, 'x');
    EXPECT_EQ(shownScript->keysDown.size(), 1u);
    EXPECT_EQ(shownScript->keysUp.size(), 1u);
    EXPECT_TRUE(hiddenScript->keysDown.empty());
    EXPECT_EQ(_script->keysDown.size(), 1u);
    EXPECT_EQ(_script->keysUp.size(), 1u);
}

// ---- focus, minimise, restore ---------------------------------------------------------------

TEST_F(FrameworkInput, FocusLossStopsClocksAndAudioAndFocusGainResumesThem)
{
    // Game time on the fake clock, so that time passing under the lost focus
    // is driven rather than waited for.
    _clock.reset(new testsupport::ScopedFakeClock(100000, 0, false));
    // Started after the clock was set up, so that the managers' game time runs on the fake clock
    // from the beginning.
    Start();
    CountingHost* host = MakeHost(Primary()->GetCast(), 0, 0);
    Music* music = Music::LoadMusic("music/main_menu.ogg");
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(Music::Play(music, -1));
    Frames(1);

    SDL_Event blur = Active(SDL_APPINPUTFOCUS, false);
    _app->OnEvent(&blur);
    EXPECT_FALSE(_app->HasInputFocus());
    EXPECT_TRUE(Primary()->GetGameTime()->Stopped());
    EXPECT_TRUE(host->GetSecondaryAnim()->GetGameTime()->Stopped());
    EXPECT_TRUE(Music::IsPaused());
    EXPECT_TRUE(Primary()->RepaintAllPending());

    // The fake clock moves on by 30 while the game time must stand still, so nothing in the scene
    // jumps when the focus returns.
    const uint32_t frozen = Primary()->GetGameTime()->Time();
    testsupport::GameTicks() += 30;
    EXPECT_EQ(Primary()->GetGameTime()->Time(), frozen);

    SDL_Event focus = Active(SDL_APPINPUTFOCUS, true);
    // Stands for a Shift key held while the focus was away: its release may have gone to another
    // window, so the state is cleared on return and the key does not seem stuck.
    SDL_SetModState(KMOD_LSHIFT);
    _app->OnEvent(&focus);
    EXPECT_TRUE(_app->HasInputFocus());
    EXPECT_FALSE(Primary()->GetGameTime()->Stopped());
    EXPECT_FALSE(host->GetSecondaryAnim()->GetGameTime()->Stopped());
    EXPECT_FALSE(Music::IsPaused());
    EXPECT_TRUE(Music::IsPlaying());
    EXPECT_EQ(SDL_GetModState(), KMOD_NONE);
    EXPECT_EQ(_script->focusChanges, (std::vector<std::string>{"blur", "focus"}));

    // Stopped before the delete, so the music is not playing while its object goes away.
    Music::Stop();
    delete music;
}

// Here the window's active state changes without the input focus, so the clocks must react to this
// bit by itself.
TEST_F(FrameworkInput, MinimiseStopsTheClocksAndRestoreStartsThem)
{
    Start();
    SDL_Event minimise = Active(SDL_APPACTIVE, false);
    _app->OnEvent(&minimise);
    EXPECT_TRUE(Primary()->GetGameTime()->Stopped());
    SDL_Event restore = Active(SDL_APPACTIVE, true);
    _app->OnEvent(&restore);
    EXPECT_FALSE(Primary()->GetGameTime()->Stopped());
}

// The pause reaches hosted managers as well as the primary. The music is held and not stopped, so
// that it plays on after the pause.
TEST_F(FrameworkInput, PauseAndUnpauseLeaveTheMusicAsItWas)
{
    Start();
    CountingHost* host = MakeHost(Primary()->GetCast(), 0, 0);
    Music* music = Music::LoadMusic("music/main_menu.ogg");
    ASSERT_TRUE(Music::Play(music, -1));
    _app->PauseGame(true, true);
    EXPECT_TRUE(Primary()->PauseMode());
    EXPECT_TRUE(Primary()->PauseButtonPressed());
    EXPECT_TRUE(host->GetSecondaryAnim()->PauseMode());
    EXPECT_TRUE(Music::IsPaused());
    _app->UnPauseGame(true);
    EXPECT_FALSE(Primary()->PauseMode());
    EXPECT_FALSE(host->GetSecondaryAnim()->PauseMode());
    EXPECT_TRUE(Music::IsPlaying());
    EXPECT_FALSE(Music::IsPaused());
    Music::Stop();
    delete music;
}

// Start is not called, so there is no scene or manager to pass anything on to. Every handler must
// cope with that; beyond returning, only the focus flag is expected to change.
TEST_F(FrameworkInput, BeforeStartUpFocusEventsOnlySetTheFlags)
{
    Framework* app = new Framework();
    // Handed to the fixture, which deletes it in TearDown.
    _app = app;
    SDL_Event blur = Active(SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS | SDL_APPACTIVE, false);
    app->OnEvent(&blur);
    EXPECT_FALSE(app->HasInputFocus());
    app->OnExpose();
    app->OnLButtonDown(0, 0);
    app->OnKeyDown(SDLK_a, KMOD_NONE, 'a');
    app->DoIt();
    SDL_Event focus = Active(SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS | SDL_APPACTIVE, true);
    app->OnEvent(&focus);
    EXPECT_TRUE(app->HasInputFocus());
}

// The cursor is made in a scene that is not the current one. Showing it moves it over: the old
// scene must let go of it, or two scenes would hold the same sprite.
TEST_F(FrameworkInput, TheCursorHidesWithThePointerAndShowsInTheCurrentScene)
{
    Start();
    ConfigFileSplash splash("cfg/splash.cfg");
    Cast* other = OtherScene();
    _app->CreateCursors(&splash, other);
    CastMemberCursor* cursor = _app->GetCursor();
    ASSERT_NE(cursor, nullptr);
    _app->ShowCursor();
    EXPECT_EQ(cursor->GetCast(), Primary()->GetCast());
    EXPECT_EQ(Primary()->GetCast()->GetCursor(), cursor);
    EXPECT_EQ(other->GetCursor(), nullptr);

    SDL_Event leave = Active(SDL_APPMOUSEFOCUS, false);
    _app->OnEvent(&leave);
    EXPECT_FALSE(cursor->IsVisible());
    SDL_Event enter = Active(SDL_APPMOUSEFOCUS, true);
    _app->OnEvent(&enter);
    EXPECT_TRUE(cursor->IsVisible());
    // Hiding by request is remembered apart from the pointer leaving the window. The pointer's
    // return showed the sprite before, but after this call the same event leaves it hidden.
    _app->HideCursor();
    EXPECT_FALSE(_app->CursorVisible());
    _app->OnEvent(&enter);
    EXPECT_FALSE(cursor->IsVisible());
}
