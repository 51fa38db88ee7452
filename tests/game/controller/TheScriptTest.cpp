// The game controller's states on a driven clock: the way into a game (the
// wait for the game's resources, the fade-in, the story), a state entered in
// pause mode, the developer switches that open nothing, the hand-back to the
// shell; the forced search screen; the developer keys; the focus picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "foundation/Debug.h"
#include "game/controller/ControllerTestSupport.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/map/CMapScreen.h"
#include "screens/search/CMClueText.h"
#include "screens/search/CSearchScreenItem.h"
#include "sprites/CastMemberImage.h"
#include "state/CDKGameStateData.h"

using controllertest::ControllerFixture;
using controllertest::GameDouble;
using controllertest::ScriptDouble;
using controllertest::Ticks;

namespace {

using GameState = TheScript::GameState;

// Runs the controller on a driven clock and judges it by its log of entered states and their
// ticks, so exact delays can be tested. Most tests go through the menu into a game, then change
// one thing, such as a pause, a request or a lost focus, and run the clock on. Others only start
// the controller and look at how settings or keys were taken. The order matters: settings are
// given at the start, and game screens are examined only after the story state has been reached.
TEST_F(ControllerFixture, AGameWaitsForItsResourcesInFiftyMillisecondStepsThenFadesInAndStartsTheStory)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=1\n");
    // Held before the menu is reached, so that the loading cannot finish early; otherwise the
    // waiting state might pass without the repeats counted below.
    script->gameLoadHold.Hold();
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    ChoosePlayer("Ann");
    ASSERT_TRUE(PressPlay());
    ASSERT_TRUE(RunUntilEntered(GameState::APPSTATE_GAME_FIRST));
    Run(400);
    // 400 ms in steps of 50 make about 8 entries; asking for 7 leaves room for where the run
    // starts and ends. The exact step is checked by the difference between two neighbouring
    // entries.
    EXPECT_GE(script->Count(GameState::APPSTATE_GAME_FIRST), 7);
    EXPECT_EQ(script->TickOf(GameState::APPSTATE_GAME_FIRST, 3) -
                  script->TickOf(GameState::APPSTATE_GAME_FIRST, 2),
              50u);
    EXPECT_TRUE(script->LoadingTextShown());
    EXPECT_EQ(script->Count(GameState::APPSTATE_GAME_HIDE), 0);
    EXPECT_EQ(script->gameState, nullptr);

    script->gameLoadHold.Release();
    ASSERT_TRUE(RunUntil(GameState::APPSTATE_GAME_STORY));
    EXPECT_FALSE(script->LoadingTextShown());
    // The last four entries must be the whole way in, in order and without repeats, so the waiting
    // state was left once and nothing was entered twice.
    EXPECT_EQ(script->StatesFrom(script->states.size() - 4), (std::vector<int>{101, 102, 103, 104}));
    // The fade-in lasts 400 ms;
    // its end cue leads on.
    const Uint32 fadeTime =
        script->TickOf(GameState::APPSTATE_GAME_FADED_IN) - script->TickOf(GameState::APPSTATE_GAME_FADEIN);
    // The end is noticed on a clock step after the 400 ms are over, hence a lower bound that is
    // exact and an upper one with 40 ms to spare.
    EXPECT_GE(fadeTime, 400u);
    EXPECT_LT(fadeTime, 440u);

    ASSERT_NE(script->gameState, nullptr);
    ASSERT_NE(script->mapScreen, nullptr);
    Run(50);
    // A new player's story opens with the intro cut-scene.
    EXPECT_EQ(script->CurrentScreen, TheScript::kCutsceneScreen);
    ASSERT_NE(script->cutsceneScreen, nullptr);
    EXPECT_TRUE(script->cutsceneScreen->IsScreenActive());
    EXPECT_EQ(script->cutsceneScreen->GetCast(), script->GetCast());
    EXPECT_FALSE(script->mapScreen->IsScreenActive());
    EXPECT_EQ(script->mapScreen->buttons.size(), 4u);
}

TEST_F(ControllerFixture, AStateEnteredInPauseModeIsTriedAgainEveryTenMilliseconds)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(PlayFromMenu());
    Cast* scene = script->GetCast();
    ASSERT_NE(scene, nullptr);
    AnimationManager* manager = scene->GetAnimationManager();
    manager->PauseMode(true, false);
    // The log already holds the way into the game; the mark limits the later check to the states
    // entered while paused.
    const size_t mark = script->states.size();
    script->ChangeState(GameState::APPSTATE_GAME_FADED_IN);
    Run(100);
    const int tries = script->Count(GameState::APPSTATE_GAME_FADED_IN);
    // At 10 ms a try, 100 ms give about 10 entries; 8 allows for the edges of the run.
    EXPECT_GE(tries, 8);
    EXPECT_EQ(script->TickOf(GameState::APPSTATE_GAME_FADED_IN, 3) -
                  script->TickOf(GameState::APPSTATE_GAME_FADED_IN, 2),
              10u);
    for (int state : script->StatesFrom(mark))
        EXPECT_EQ(state, GameState::APPSTATE_GAME_FADED_IN) << "no work is done while paused";
    // Ending the pause is all it takes: the next try goes through and leads on to the story
    // without a new request.
    manager->PauseMode(false, false);
    EXPECT_TRUE(RunUntil(GameState::APPSTATE_GAME_STORY, 500));
}

class VornHackTest : public ControllerFixture, public ::testing::WithParamInterface<int> {};

// The way in is the normal one up to the story, but where a new player would get the cut-scene no
// screen is opened. The map must exist and be inactive, so it is the opening that is skipped and
// not the building.
TEST_P(VornHackTest, TheDeveloperSwitchesLeaveTheGameWithNoScreenOpen)
{
    ScriptDouble* script =
        Start("fullscreen=0\nallowloadingthread=0\nvorn_hack=" + std::to_string(GetParam()) + "\n");
    ASSERT_TRUE(PlayFromMenu());
    Run(200);
    EXPECT_EQ(script->CurrentScreen, TheScript::kNoScreen);
    ASSERT_NE(script->mapScreen, nullptr) << "the map is built on entry all the same";
    EXPECT_FALSE(script->mapScreen->IsScreenActive());
}

INSTANTIATE_TEST_SUITE_P(Values, VornHackTest, ::testing::Values(777, 888),
                         [](const auto& entry) { return std::to_string(entry.index); });

struct HandBack {
    int request;
    int shellState;
    // 0 means that the variant is not checked, so a case that expects the variant 0 could not be
    // written this way.
    int variantAfter;
};

class HandBackTest : public ControllerFixture, public ::testing::WithParamInterface<HandBack> {};

// The request state sets the lock at once and the shell state follows exactly 50 ms later. A
// restart leads to state 17, and a return to the menu leads to 18 and leaves the variant at -1.
TEST_P(HandBackTest, LeavingAsksTheShellAfterFiftyMillisecondsAndLocksOutOtherRequests)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(PlayFromMenu());
    script->ChangeState(GetParam().request);
    ASSERT_TRUE(RunUntilEntered(GetParam().request, 200));
    EXPECT_TRUE(script->leavingGame);
    EXPECT_TRUE(script->IsChangeLocked());
    // Another request during the 50 ms does not replace the hand-back.
    script->ChangeState(AppScript::SHELL_QUIT_REQUEST);
    ASSERT_TRUE(RunUntilEntered(GetParam().shellState, 500));
    EXPECT_EQ(script->TickOf(GetParam().shellState) - script->TickOf(GetParam().request), 50u);
    // The run went on past the 50 ms, so a quit request that was merely put off until the
    // hand-back would not be noticed here unless it had been entered by then.
    EXPECT_EQ(script->Count(AppScript::SHELL_QUIT_REQUEST), 0);
    if (GetParam().variantAfter != 0) {
        EXPECT_EQ(script->gameVariant, GetParam().variantAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(States, HandBackTest,
                         ::testing::Values(HandBack{TheScript::APPSTATE_GAME_RESTART_REQUEST, 17, 0},
                                           HandBack{TheScript::APPSTATE_GAME_MENU_REQUEST, 18, -1}),
                         [](const auto& entry) { return std::to_string(entry.index); });

TEST_F(ControllerFixture, BackAtTheMenuTheGameKeepsItsScreensAndStateForTheNextGame)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(PlayFromMenu());
    Run(50);
    CDKGameStateData* state = script->gameState;
    CMapScreen* map = script->mapScreen;
    script->ChangeState(TheScript::APPSTATE_GAME_MENU_REQUEST);
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    // The flag marks that the game was left, not that its objects are gone: state and map keep
    // their addresses, and entering the next game sets the flag back to false.
    EXPECT_TRUE(script->gameDestroyed);
    EXPECT_EQ(script->gameState, state);
    EXPECT_EQ(script->mapScreen, map);
    EXPECT_EQ(Primary()->GetCast(), script->GetMenuCast());

    ASSERT_TRUE(PressPlay());
    ASSERT_TRUE(RunUntil(TheScript::APPSTATE_GAME_STORY));
    EXPECT_FALSE(script->gameDestroyed);
    EXPECT_EQ(script->gameState, state) << "one game state serves the whole run";
    Run(50);
    EXPECT_EQ(script->CurrentScreen, TheScript::kCutsceneScreen);
}

struct ForcedSearch {
    const char* value;
    const char* location;
    int set;
};

class ForcedSearchTest : public ControllerFixture, public ::testing::WithParamInterface<ForcedSearch> {};

// The text is split at the colon into a location and a set, with 1 where no usable set is given:
// "Loc:3" gives Loc and 3, "Loc" gives Loc and 1. A refused location drops its set too, so
// "../etc:2" ends as an empty name and 1.
TEST_P(ForcedSearchTest, TheForcedSearchScreenIsReadFromTheSettings)
{
    ScriptDouble* script = Start(std::string("fullscreen=0\nforce_search_screen=") + GetParam().value + "\n");
    EXPECT_EQ(script->forcedSearchLocation, GetParam().location);
    EXPECT_EQ(script->forcedSearchSet, GetParam().set);
}

INSTANTIATE_TEST_SUITE_P(Values, ForcedSearchTest,
                         ::testing::Values(ForcedSearch{"Loc:3", "Loc", 3}, ForcedSearch{"Loc", "Loc", 1},
                                           ForcedSearch{"A:B:C", "A", 1}, ForcedSearch{"", "", 1},
                                           ForcedSearch{"Old_Mill-2:2", "Old_Mill-2", 2},
                                           // A location name ends up in paths: nothing else is forced.
                                           ForcedSearch{"../etc:2", "", 1}, ForcedSearch{"a b", "", 1}),
                         [](const auto& entry) { return std::to_string(entry.index); });

// The collected items' and the clue lines' scripts serve every search of
// the run; the run's end lets them go, so the exit finds nothing left over.
TEST_F(ControllerFixture, TheSearchesSharedScriptsGoWithTheController)
{
    Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    // The ids are kept instead of the objects, because they can still be looked up after the
    // objects are gone; an empty name then means that nothing is tracked under the id.
    const int collected = CSearchScreenItem::GetSharedCollectedCfg()->GetTrackingId();
    const int clueLines = CMClueText::GetSharedAnimationCfg()->GetTrackingId();
    EXPECT_NE(Debug::GetTrackedName(collected), "");
    EXPECT_NE(Debug::GetTrackedName(clueLines), "");
    delete _game;
    // Cleared after the delete so that the fixture is not left holding a pointer to a dead game.
    _game = nullptr;
    EXPECT_EQ(Debug::GetTrackedName(collected), "");
    EXPECT_EQ(Debug::GetTrackedName(clueLines), "");
}

TEST_F(ControllerFixture, TheDeveloperSwitchesAreReadOnce)
{
    ScriptDouble* script = Start("fullscreen=0\nclue_debugging=1\nmap_debugging=0\n");
    EXPECT_TRUE(script->clueDebugging);
    EXPECT_FALSE(script->mapDebugging);
    EXPECT_TRUE(script->toolTips.marketingDone) << "cfg/contest.cfg has the contest switched off";
}

struct KeyPress {
    SDLKey key;
    // An int, since combining SDL's modifier constants with | gives an int in C++; it is cast back
    // to SDLMod at the call.
    int mod;
};

TEST_F(ControllerFixture, TheDeveloperKeysArmOnceAndThenOnlyAcknowledgeControlOneToFour)
{
    Start("fullscreen=0\n");
    GameDouble* game = _game;
    // Before the combination, Control+1 does nothing; the right-hand keys
    // do not count.
    game->OnKeyDown(SDLK_1, KMOD_LCTRL, 0);
    game->OnKeyDown(SDLK_z, SDLMod(KMOD_RCTRL | KMOD_LSHIFT | KMOD_LALT), 0);
    game->OnKeyDown(SDLK_z, SDLMod(KMOD_LCTRL | KMOD_LSHIFT), 0);
    EXPECT_FALSE(game->DeveloperKeys());
    EXPECT_EQ(game->cheatSounds, 0);

    game->OnKeyDown(SDLK_z, SDLMod(KMOD_LCTRL | KMOD_LSHIFT | KMOD_LALT), 0);
    EXPECT_TRUE(game->DeveloperKeys());
    EXPECT_EQ(game->cheatSounds, 1);
    game->OnKeyDown(SDLK_z, SDLMod(KMOD_LCTRL | KMOD_LSHIFT | KMOD_LALT), 0);
    EXPECT_EQ(game->cheatSounds, 1) << "the combination plays once";

    const KeyPress presses[] = {
        {SDLK_1, KMOD_LCTRL}, {SDLK_4, KMOD_RCTRL}, {SDLK_5, KMOD_LCTRL}, {SDLK_2, 0}};
    // The arming sound already counts 1. Control+1 makes it 2 and right Control+4 makes it 3, so
    // either Control key will do here, unlike in the combination; 5 is out of range and 2 comes
    // without Control, so both leave it at 3.
    const int expected[] = {2, 3, 3, 3};
    for (size_t i = 0; i < 4; ++i) {
        game->OnKeyDown(presses[i].key, SDLMod(presses[i].mod), 0);
        EXPECT_EQ(game->cheatSounds, expected[i]) << "press " << i;
    }
}

TEST_F(ControllerFixture, LosingTheKeyboardOverABoardShowsThePictureOnlyThere)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(PlayFromMenu());
    Run(50);
    // The screen number is set by hand, so no board has to be opened; losing the focus is judged
    // by this number.
    script->CurrentScreen = TheScript::kMapScreen;
    script->OnInputBlur();
    EXPECT_EQ(script->focusSplash, nullptr) << "the map shows through";

    for (int screen : {TheScript::kZovorBoardScreen, TheScript::kMatch3Screen}) {
        script->CurrentScreen = screen;
        script->OnInputBlur();
        ASSERT_NE(script->focusSplash, nullptr);
        EXPECT_TRUE(script->focusSplash->IsVisible());
        EXPECT_EQ(script->focusSplash->GetAlpha(), 255);
        script->OnInputFocus();
        // Getting the focus back hides the picture but does not delete it, so the pointer may
        // still be used here.
        EXPECT_FALSE(script->focusSplash->IsVisible());
    }
}

} // namespace
