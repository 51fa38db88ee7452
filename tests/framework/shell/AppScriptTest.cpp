// The application script's states on a driven clock: the splash timing, the
// wait for the menu loader, the way into the game and back, the restart,
// the locked request of a game script, quitting; the menu it builds; the
// tracker that exists only when game.cfg asks for it; and the relaxed-mode
// reader made through the game's hook.

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <string>

#include "app/Application.h"
#include "app/Framework.h"
#include "framework/shell/ShellTestSupport.h"
#include "shell/ConfigFileSplash.h"
#include "platform/Platform.h"
#include "scene/GameTime.h"
#include "shell/AppScript.h"
#include "shell/ConfigFileMenu.h"
#include "shell/Tracker.h"
#include "sprites/CastMemberButton.h"
#include "dialogs/CastMemberDialog.h"
#include "dialogs/Control.h"
#include "scene/Cast.h"
#include "sprites/CastMemberText.h"
#include "TestSupport.h"

using shelltest::GameScriptDouble;
using shelltest::ShellFixture;

namespace {

using State = AppScript::ShellState;

// ---- the splash -------------------------------------------------------------------------------

struct SplashTiming {
    // Put straight in front of the loading thread setting, so the text has to end with a newline.
    const char* settings;
    // A lower bound in milliseconds; the test accepts less than 20 ms on top of it.
    Uint32 toShow;    // from state 0 to state 1
    // Also in milliseconds, and counted on top of the splash's own fade time, with less than 40 ms
    // of tolerance.
    Uint32 toMenuMin; // from the end of the fade-out (state 6's cue) to state 8
};

// Joins the shell fixture with the timing parameter, so one test body serves both screen modes.
class SplashTimingTest : public ShellFixture, public ::testing::WithParamInterface<SplashTiming> {};

TEST_P(SplashTimingTest, FullScreenWaitsBeforeTheSplashAndTheMenu)
{
    // A single run up to the menu supplies all the ticks; the checks below compare recorded times
    // and do not move the clock.
    GameScriptDouble* script = Start(std::string(GetParam().settings) + "allowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(State::SHELL_MENU_NEWS));
    const Uint32 setup = script->TickOf(State::SHELL_SPLASH_SETUP);
    const Uint32 show = script->TickOf(State::SHELL_SPLASH_SHOW);
    // The base of the next two differences, so a tick of 0 is refused before it is used.
    ASSERT_NE(setup, 0u);
    // Windowed, the gap must be from 1 up to 20 ms; in full screen it must be from 2000 up to 2019
    // ms.
    EXPECT_GE(show - setup, GetParam().toShow);
    EXPECT_LT(show - setup, GetParam().toShow + 20);
    // The splash's fade-out lasts splash.cfg fadetime; then the wait before
    // the menu.
    ASSERT_NE(script->GetSplashConfig(), nullptr);
    // Converted to the unsigned type of the ticks, so that the sums and comparisons below stay in
    // one type.
    const Uint32 fadeTime = static_cast<Uint32>(script->GetSplashConfig()->_fadeTime);
    const Uint32 fadeOut = script->TickOf(State::SHELL_SPLASH_FADEOUT);
    const Uint32 menu = script->TickOf(State::SHELL_MENU_ENTER);
    // With a fade time of 300, for example, the full screen case would need at least 300 + 1500 =
    // 1800 ms and less than 1840.
    EXPECT_GE(menu - fadeOut, fadeTime + GetParam().toMenuMin);
    EXPECT_LT(menu - fadeOut, fadeTime + GetParam().toMenuMin + 40);
    // Without an animation the splash ends 50 ms after state 2: 2, 4, 6.
    EXPECT_EQ(script->Count(State::SHELL_SPLASH_FRAME), 0);
    EXPECT_EQ(script->TickOf(State::SHELL_SPLASH_DONE) - script->TickOf(State::SHELL_LOAD_MENU),
              Uint32(AnimatedAppScript::kNoAnimationWaitMs));
    // With the loading thread switched off, the menu's resources must still be there by the time
    // the menu shows.
    EXPECT_TRUE(script->MenuResourcesLoaded());
}

// The windowed case expects next to no waiting, the full screen case 2000 ms before the splash and
// 1500 ms before the menu.
INSTANTIATE_TEST_SUITE_P(Screen, SplashTimingTest,
                         ::testing::Values(SplashTiming{"fullscreen=0\n", 1, 1},
                                           SplashTiming{"fullscreen=1\n", 2000, 1500}));

TEST_F(ShellFixture, TheMenuWaitsInFiftyMillisecondStepsForItsLoaderWithTheLoadingText)
{
    GameScriptDouble* script = Start("fullscreen=0\nallowloadingthread=1\n");
    // Set before the clock first runs, so the loader cannot finish before the test lets it.
    script->holdMenuLoad = true;
    ASSERT_TRUE(RunUntilEntered(State::SHELL_MENU_ENTER));
    // 500 ms hold ten steps of 50 ms; the check below asks for nine visits, which leaves room for
    // one step at the edge.
    Run(500);
    EXPECT_FALSE(script->MenuResourcesLoaded());
    EXPECT_TRUE(script->LoadingTextShown());
    const int visits = script->Count(State::SHELL_MENU_ENTER);
    EXPECT_GE(visits, 9);
    // Measured between the second and third visits, when the script is already in its waiting
    // rhythm.
    EXPECT_EQ(script->TickOf(State::SHELL_MENU_ENTER, 3) - script->TickOf(State::SHELL_MENU_ENTER, 2), 50u);
    // The state that follows the menu's fade-in must not be reached while the loader is still
    // held.
    EXPECT_EQ(script->Count(State::SHELL_LOAD_GAME), 0);
    script->holdMenuLoad = false;
    ASSERT_TRUE(RunUntil(State::SHELL_MENU_NEWS));
    EXPECT_FALSE(script->LoadingTextShown());
    // State 8 was entered many times during the wait, yet the menu must be built a single time.
    EXPECT_EQ(script->menuBuilds, 1);
    EXPECT_TRUE(script->MenuBuilt());
}

// ---- into the game and back -----------------------------------------------------------------

TEST_F(ShellFixture, AStartRequestReachesTheGameAndTheGameReturnsToTheMenuWithoutARebuild)
{
    GameScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(State::SHELL_MENU_NEWS));
    // Kept to check at the end that the return from the game brings back this same cast, not a new
    // one.
    Cast* menu = script->GetMenuCast();
    EXPECT_EQ(Primary()->GetCast(), menu);
    // Chosen before the start request, and must still be set once the game runs.
    script->SetGameVariant(3);

    // The position in the recorded states from which the route is read; it is moved forward before
    // the way back.
    size_t mark = script->states.size();
    script->ChangeState(State::SHELL_MENU_TO_GAME);
    ASSERT_TRUE(RunUntil(State::SHELL_GAME_FIRST));
    // 13 is the requested state and 100 the game's first one; the states between them make up the
    // whole way in.
    EXPECT_EQ(script->StatesFrom(mark), (std::vector<int>{13, 14, 15, 16, 100}));
    EXPECT_EQ(script->inits, 1);
    EXPECT_EQ(Primary()->GetCast(), script->GetGameCast());
    EXPECT_EQ(script->GetGameVariant(), 3);

    // The game asks for the menu with a locked request: another request
    // within the 50 ms does not replace it.
    mark = script->states.size();
    // The lock comes after the request, since it protects the request that is already pending.
    script->ChangeState(State::SHELL_GAME_TO_MENU, 50);
    script->ChangeStateLock(true);
    Run(20);
    // Made 20 ms into the 50 ms delay, while the locked request is still waiting. If it got
    // through, the route below would lead to quitting instead of to the menu.
    script->ChangeState(State::SHELL_QUIT_REQUEST);
    ASSERT_TRUE(RunUntil(State::SHELL_MENU_NEWS));
    EXPECT_EQ(script->StatesFrom(mark), (std::vector<int>{18, 19, 20, 8, 9, 10, 11}));
    EXPECT_EQ(script->destroys, 1);
    // Coming back to the menu clears the variant; -1 stands for none chosen.
    EXPECT_EQ(script->GetGameVariant(), -1);
    EXPECT_EQ(script->menuBuilds, 1) << "the menu sprites are not built again";
    EXPECT_EQ(Primary()->GetCast(), menu);
    EXPECT_FALSE(Application::IsQuitting());
}

TEST_F(ShellFixture, AStartAskedForWhileTheMenuFadesInStillLoadsTheGame)
{
    // The end of the menu's fade-in (cue 7) leads to state 9, which starts
    // the game's loader. A start asked for before that end replaces the
    // fade with the menu's fade-out, so that cue never comes.
    GameScriptDouble* script = Start("fullscreen=0\nallowloadingthread=1\n");
    ASSERT_TRUE(RunUntilEntered(State::SHELL_MENU_ENTER));
    // Advances in steps of 10 ms and stops at the first one where the fade-in is under way. The
    // limit of 2000 steps, 20000 ms, keeps a fade that does not come from hanging the test.
    for (int i = 0; i < 2000 && !Primary()->FadingIn(); ++i)
        Run(10);
    // The loop can also end at its limit, so the fade has to be confirmed before the request is
    // made in the middle of it.
    ASSERT_TRUE(Primary()->FadingIn());
    script->ChangeState(State::SHELL_MENU_TO_GAME);
    ASSERT_TRUE(RunUntil(State::SHELL_GAME_FIRST));
    EXPECT_EQ(script->Count(State::SHELL_LOAD_GAME), 0) << "the fade-in's cue never came";
    // The cast is not checked at run time: it holds only while the fixture's application object
    // really is a CountingFramework.
    auto* app = static_cast<shelltest::CountingFramework*>(_app);
    // With the loading thread allowed, the load may be counted after the game's first state is
    // reached, so the clock is moved on for up to 20000 ms.
    for (int i = 0; i < 2000 && app->gameLoads == 0; ++i)
        Run(10);
    // Exactly one load: the start must neither lose it nor ask for it twice.
    EXPECT_EQ(app->gameLoads, 1);
}

TEST_F(ShellFixture, ARestartLeavesTheGameAndEntersANewOneWithoutASecondFadeOut)
{
    GameScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(State::SHELL_MENU_NEWS));
    // The variant has to outlive the restart, unlike a return to the menu, which resets it to -1.
    script->SetGameVariant(2);
    script->ChangeState(State::SHELL_MENU_TO_GAME);
    ASSERT_TRUE(RunUntil(State::SHELL_GAME_FIRST));
    const size_t mark = script->states.size();
    // Delayed and locked in the same way as the game's request for the menu.
    script->ChangeState(State::SHELL_GAME_RESTART, 50);
    script->ChangeStateLock(true);
    Run(40);
    ASSERT_TRUE(RunUntil(State::SHELL_GAME_FIRST));
    // The route leaves through 18, 19 and 20 and comes in again from 13. State 14, which a start
    // from the menu passes through, is missing here: that is the fade-out which is not repeated.
    EXPECT_EQ(script->StatesFrom(mark), (std::vector<int>{17, 18, 19, 20, 13, 15, 16, 100}));
    EXPECT_EQ(script->GetGameVariant(), 2);
    // Two games were set up and one was taken down; the second is still running when the test
    // ends.
    EXPECT_EQ(script->inits, 2);
    EXPECT_EQ(script->destroys, 1);
}

TEST_F(ShellFixture, QuitFadesTheMenuOutAndEndsWithCodeZero)
{
    GameScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(State::SHELL_MENU_NEWS));
    // The click below is delivered by the button's number and would not notice a missing button,
    // so its presence is checked here.
    ASSERT_NE(script->GetQuitButton(), nullptr);
    script->ButtonClicked(AppScript::kQuitButton, 1);
    ASSERT_TRUE(RunUntil(State::SHELL_QUIT));
    const Uint32 fade = script->TickOf(State::SHELL_QUIT_FADEOUT);
    // The menu's fade time (menu.cfg fadetime 600) passes before the end.
    EXPECT_GE(script->TickOf(State::SHELL_QUIT) - fade, 600u);
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_EQ(Application::GetQuitCode(), 0);
}

TEST_F(ShellFixture, WithoutAMenuTheSplashGoesStraightIntoTheGame)
{
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("splash.cfg"), "[background]\nfadetime=300\nnomenu=1\n");
    GameScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    // The file is exchanged after Start but before the clock first runs, so the splash reads this
    // one with its nomenu setting.
    script->UseSplashFile(dir.File("splash.cfg"));
    ASSERT_TRUE(RunUntil(State::SHELL_GAME_FIRST));
    EXPECT_EQ(script->Count(State::SHELL_MENU_ENTER), 0);
    // 300 is the fadetime written above: even without a menu, the game's cast must wait for the
    // splash to fade out.
    EXPECT_EQ(script->TickOf(State::SHELL_GAME_CAST) - script->TickOf(State::SHELL_SPLASH_FADEOUT) >= 300,
              true);
    // Without a menu neither its configuration nor the player list is created, so code that uses
    // them has to expect null.
    EXPECT_EQ(script->GetMenuConfig(), nullptr);
    EXPECT_EQ(script->GetPlayers(), nullptr);
    EXPECT_EQ(script->inits, 1);
}

TEST_F(ShellFixture, ACueOfAFadeOutInAnotherStateChangesNothing)
{
    GameScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(State::SHELL_MENU_NEWS));
    const size_t mark = script->states.size();
    // These cues are handed over directly, without a fade behind them, while the script rests in
    // the menu's news state, where none of them may lead on.
    for (int code : {8, 6, 1})
        script->Cue(nullptr, code, 0);
    // A wrongly accepted cue could ask for a state with a delay; 200 ms give such a request time
    // to show up.
    Run(200);
    EXPECT_EQ(script->states.size(), mark);
    EXPECT_EQ(script->GetState(), State::SHELL_MENU_NEWS);
}

// ---- the menu ---------------------------------------------------------------------------------

TEST_F(ShellFixture, TheMenuButtonsStandWhereMenuCfgPutsThemExceptThePlayButton)
{
    GameScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(State::SHELL_MENU_NEWS));
    ConfigFileMenu* menu = script->GetMenuConfig();
    ASSERT_NE(menu, nullptr);
    CastMemberButton* rules = script->GetRulesButton();
    ASSERT_NE(rules, nullptr);
    // Compared with the loaded configuration and not with fixed numbers, so the shipped menu can
    // be rearranged without touching this check.
    EXPECT_EQ(rules->GetX(), menu->_rulesButton->_pos.x);
    EXPECT_EQ(rules->GetY(), menu->_rulesButton->_pos.y);
    EXPECT_EQ(rules->GetName(), "RulesButton");
    // The play button is the exception: its position is a fixed one and does not come from the
    // configuration.
    EXPECT_EQ(script->GetPlayButton()->GetX(), 805);
    EXPECT_EQ(script->GetPlayButton()->GetY(), 805);
    EXPECT_FALSE(script->GetUpdateButton()->IsVisible());
    EXPECT_EQ(script->GetHostButton(), nullptr) << "the shipped vendor file names no logo position";
    // There is one sprite for each configured animation; as this is asserted, the index below
    // relies on the shipped file having at least one.
    ASSERT_EQ(script->GetMenuAnims().size(), menu->_anims.size());
    EXPECT_EQ(script->GetMenuAnims()[0]->GetName(), "anAnimation 0");
    EXPECT_TRUE(script->GetMenuAnims()[0]->GetLooping()) << "loops 0 loop without end";

    // A click on the picture outside the hot rectangle is no click.
    const int x = rules->GetX();
    const int y = rules->GetY();
    // The hot rectangle starts 17 to the right and 18 down inside the picture. The point 5,5 is
    // therefore within the button's bounds but does not count as a hit.
    EXPECT_TRUE(rules->Contains(x + 5, y + 5) && !rules->OnPixel(x + 5, y + 5));
    EXPECT_TRUE(rules->OnPixel(x + 17 + 5, y + 18 + 5));
    // The rectangle is 111 wide, so its right edge lies at 17 + 111 = 128, and 130 is just
    // outside.
    EXPECT_FALSE(rules->OnPixel(x + 17 + 111 + 2, y + 18 + 5));
    CastMemberButton* credits = script->GetCreditsButton();
    // Two neighbouring columns pin down the left edge: 6 belongs to the rectangle and 5 does not.
    EXPECT_TRUE(credits->OnPixel(credits->GetX() + 6, credits->GetY() + 16));
    EXPECT_FALSE(credits->OnPixel(credits->GetX() + 5, credits->GetY() + 16));

    // Rules opens the rules book through the dialog layer's hook; without
    // it nothing happens.
    script->ButtonClicked(AppScript::kRulesButton, 1);
    EXPECT_EQ(script->GetState(), State::SHELL_MENU_NEWS);
}

TEST_F(ShellFixture, TheExtraControlsOfMenuCfgBecomeButtonsAndTextsOfTheMenu)
{
    GameScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(State::SHELL_MENU_NEWS));
    Cast* menu = script->GetCast();
    ASSERT_NE(menu, nullptr);
    // Extra buttons take their priority from the rules button, so the expected value is read from
    // there.
    const int rulesPriority = script->GetMenuConfig()->_rulesButton->_priority;

    // The shipped menu: the game's credits button and the version line.
    ASSERT_EQ(script->GetExtraButtons().size(), 1u);
    CastMemberButton* credits = script->GetExtraButtons()[0];
    EXPECT_EQ(credits->GetID(), 21);
    EXPECT_EQ(credits->GetPriority(), rulesPriority);
    EXPECT_EQ(credits->GetName(), "menu extra button");
    EXPECT_TRUE(menu->Contains(credits));
    ASSERT_EQ(script->GetExtraLabels().size(), 1u);
    CastMemberText* version = script->GetExtraLabels()[0];
    EXPECT_EQ(version->GetText(), "Zelmora 1.0");
    EXPECT_TRUE(menu->Contains(version) && version->IsVisible()) << "a label is drawn in the menu";
    // The list of controls holds both kinds, one button and one label, while the lists of buttons
    // and labels are kept apart.
    EXPECT_EQ(script->GetMenuControls().size(), 2u);

    // Keys in byte order, whatever the file's order; a label makes a text,
    // not a button; an unknown kind is passed over.
    testsupport::WriteFile(_data.File("extras.cfg"),
                           "[rulesbutton]\npri=7\n"
                           "[extras]\nb=lab\nc=two\na=one\nd=odd\n"
                           "[one]\ntype=button\nimg=images/menu_button_credits.png\n"
                           "id=31\npos=10,20\n"
                           "[two]\ntype=button\nimg=images/menu_button_credits.png\n"
                           "id=32\npos=10,80\n"
                           "[lab]\ntype=label\nstr=Hello\npos=300,40\n"
                           "font=fonts/DejaVuSans.ttf\nfontsize=14\n"
                           "[odd]\ntype=sparkle\n");
    // A second configuration, read from the file just written; the script keeps the shipped one as
    // its own.
    ConfigFileMenu other(_data.File("extras.cfg"), _app->GetThemeConfig(), false);
    script->BuildExtrasFrom(&other);
    const std::vector<Control*>& controls = script->GetMenuControls();
    // The new controls are added behind the two that exist: 2 + 3 = 5. The section with the
    // unknown type adds none.
    ASSERT_EQ(controls.size(), 5u);
    // In key order, a is the button 31, b the label and c the button 32, so they take the places
    // 2, 3 and 4.
    EXPECT_EQ(controls[2]->GetID(), 31);
    EXPECT_EQ(controls[3]->GetKind(), CONTROL_LABEL);
    EXPECT_EQ(controls[4]->GetID(), 32);
    ASSERT_EQ(script->GetExtraButtons().size(), 3u);
    EXPECT_EQ(script->GetExtraButtons()[1]->GetID(), 31);
    // 7 is written in the rulesbutton section of the second file, so the priority follows the
    // configuration being built from.
    EXPECT_EQ(script->GetExtraButtons()[1]->GetPriority(), 7) << "the rules button's priority";
    EXPECT_EQ(script->GetExtraButtons()[1]->GetY(), 20);
    EXPECT_EQ(script->GetExtraButtons()[2]->GetID(), 32);
    ASSERT_EQ(script->GetExtraLabels().size(), 2u);
    EXPECT_EQ(script->GetExtraLabels()[1]->GetText(), "Hello");
    EXPECT_EQ(script->GetExtraLabels()[1]->GetX(), 300);
    // The label must also be put into the menu's cast, not just into the list.
    EXPECT_TRUE(menu->Contains(script->GetExtraLabels()[1]));
}

// ---- hooks and services -------------------------------------------------------------------------

// Read once the splash shows, not before its first picture.
TEST_F(ShellFixture, TheRelaxedModeReaderComesFromTheGamesHookOnceTheSplashIsUp)
{
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("relaxed.cfg"), "[highscores]\nclearpos=1,2\n");
    GameScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    // Names the file that the double's hook opens, and must be set before the script reaches the
    // state that calls it.
    script->relaxedFile = dir.File("relaxed.cfg");
    ASSERT_TRUE(RunUntilEntered(AppScript::SHELL_SPLASH_SHOW));
    EXPECT_EQ(script->GetRelaxedConfig(), nullptr);
    EXPECT_EQ(script->relaxedMade, 0);
    ASSERT_TRUE(RunUntilEntered(AppScript::SHELL_LOAD_MENU));
    // The reader is made shortly after this state is entered, so the clock moves on a little
    // before the check.
    Run(20);
    EXPECT_EQ(script->relaxedMade, 1);
    ASSERT_NE(script->GetRelaxedConfig(), nullptr);
    // The fallback point is 0,0, so a y of 2 can only have come from the file the hook opened.
    EXPECT_EQ(script->GetRelaxedConfig()->ValueAsPoint("highscores", "clearpos", FrPoint(0, 0)).y, 2);
}

struct TrackerCase {
    const char* settings; // the [game] section of game.cfg, or null for no file
    // Whether GetTracker is expected to return an object for these settings.
    bool tracked;
};

// GoogleTest finds this function by the parameter's type and uses it to print the case. A null
// setting gets its own text, since a std::string must not be built from a null pointer.
inline void PrintTo(const TrackerCase& c, std::ostream* os)
{
    *os << (c.settings ? ::testing::PrintToString(std::string(c.settings)) : std::string("no settings file"));
}

// Built on the plain test class, because the test makes the framework itself once the settings
// file is in place.
class AppScriptTrackerTest : public ::testing::TestWithParam<TrackerCase> {};

TEST_P(AppScriptTrackerTest, TheTrackerFollowsTheBetaTrackerSetting)
{
    testsupport::UseDummyDrivers();
    testsupport::TempUserFolder user;
    testsupport::TempDir resources;
    // Declared after the folder, so it is destroyed first: the working directory is restored
    // before the folder goes away.
    testsupport::ScopedChdir cwd(resources.Path());
    // Written before the framework is built, so the settings are there when it starts; the case
    // without settings leaves the file out altogether.
    if (GetParam().settings)
        testsupport::WriteFile(platform::GetApplicationSupportFolder() + "game.cfg", GetParam().settings);
    {
        // The inner block destroys the script first, then the clock and the framework, so the
        // script does not outlive what it points to. The exit checks run after all three are gone.
        Framework framework;
        GameTime clock;
        AppScript script(&framework, &clock);
        Tracker* tracker = script.GetTracker();
        EXPECT_EQ(tracker != nullptr, GetParam().tracked);
        // For the untracked cases this compares null with null, so a later call must not create a
        // tracker either.
        EXPECT_EQ(script.GetTracker(), tracker) << "made once and kept";
    }
    Framework::ExitChecks();
}

// One case switches the tracker on, one switches it off, and one has no file at all, which must
// count as off.
INSTANTIATE_TEST_SUITE_P(Settings, AppScriptTrackerTest,
                         ::testing::Values(TrackerCase{"[game]\r\nbetatracker=1\r\n", true},
                                           TrackerCase{"[game]\r\nbetatracker=0\r\n", false},
                                           TrackerCase{nullptr, false}));

// A dialog the shell was handed (relaxed mode, delete confirmation) that
// sits in no scene is deleted with the script; none is deleted twice.
class DialogProbe : public CastMemberDialog {
public:
    // The counter belongs to the caller and must live longer than the dialog, as the destructor
    // still writes to it.
    DialogProbe(int id, int* deleted) : CastMemberDialog(nullptr, id), _deleted(deleted) {}
    ~DialogProbe() override { ++*_deleted; }

private:
    int* _deleted;
};

// Derived from the script to reach its dialog members; with a null framework it needs nothing but
// a clock.
class HandedDialogsScript : public AppScript {
public:
    explicit HandedDialogsScript(GameTime* clock) : AppScript(nullptr, clock) {}
    // From here on the script deletes both dialogs, so they must come from new and the caller must
    // not delete them.
    void Hand(CastMemberDialog* relaxed, CastMemberDialog* confirm)
    {
        _relaxedModeDialog = relaxed;
        _deleteConfirmDialog = confirm;
    }
};

TEST(AppScriptWithoutFramework, DialogsHandedToTheShellGoWithIt)
{
    // Declared outside the inner block, because the dialogs count their deletion when the script
    // is destroyed at its end.
    int deleted = 0;
    {
        GameTime clock;
        HandedDialogsScript script(&clock);
        script.Hand(new DialogProbe(15, &deleted), new DialogProbe(3, &deleted));
    }
    EXPECT_EQ(deleted, 2);
}

TEST(AppScriptWithoutFramework, ALoadingFileThatCannotBeReadSwitchesTheLoadingTextOff)
{
    testsupport::UseDummyDrivers();
    testsupport::TempDir dir;
    // The loading file is looked up relative to the working directory, and this new folder does
    // not contain it.
    testsupport::ScopedChdir cwd(dir.Path());
    GameTime clock;
    AppScript script(nullptr, &clock);
    // Asking repeatedly, as the waiting menu does, must keep giving the same answer after the
    // first failure.
    for (int visit = 0; visit < 3; ++visit) {
        script.ShowLoadingText();
        EXPECT_FALSE(script.LoadingTextShown());
    }
    // The file appearing later changes nothing for this run.
    testsupport::WriteFile(dir.File("cfg/loading.cfg"), "[Init]\nText=Loading\n");
    // The file can be read by now, but the first failure was remembered and the text stays off.
    script.ShowLoadingText();
    EXPECT_FALSE(script.LoadingTextShown());
    // Ending a text that was never shown must do no harm.
    script.EndLoadingText();
    EXPECT_FALSE(script.LoadingTextShown());
}

TEST(AppScriptWithoutFramework, HasNoTrackerAndNoMenu)
{
    GameTime clock;
    AppScript script(nullptr, &clock);
    EXPECT_EQ(script.GetTracker(), nullptr);
    EXPECT_EQ(script.GetMenuConfig(), nullptr);
    // A new script starts without a variant, which is the same -1 that unsetting restores below.
    EXPECT_EQ(script.GetGameVariant(), -1);
    script.SetGameVariant(2);
    script.UnsetGameVariant();
    EXPECT_EQ(script.GetGameVariant(), -1);
}

} // namespace
