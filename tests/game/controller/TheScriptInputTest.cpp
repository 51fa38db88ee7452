// The controller's answers to clicks: the refusals of a busy screen, the
// pause cycle opened from the left panel (the board screens store their
// boards, the save file is written, the game pauses and dims under the
// pause menu) and where each answer of the pause menu's questions leads.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "controller/CDKMessagePopup.h"
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheConfigFile.h"
#include "dialogs/DialogItem.h"
#include "dialogs/MenuDialog.h"
#include "game/controller/InputTestSupport.h"
#include "hud/CLeftPanel.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CSearchScreen.h"
#include "sprites/CastMemberImage.h"
#include "state/CDKGameStateData.h"
#include "state/EJB_GameStateData.h"
#include "state/MTF_GameStateData.h"

using inputtest::InputFixture;
using inputtest::PanelScript;
using inputtest::Sounds;

namespace {

// Calls the controller's click and menu handlers, or a popup's key handlers, on a game brought up
// by Enter, then compares what they left: sounds, pause flag, save file, current screen and
// pending state, where -1 means no request. ClickFixture plants match-3 and search screens
// straight into the controller, without a screen switch. AnswerFixture builds on it and leads from
// the panel click through the pause menu to a question on show. The sound list and the save file
// outlive a single step, so several tests clear them just before the action they measure.
const int kMenu = CLeftPanel::kMenuButtonId;
const int kJournal = CLeftPanel::kJournalButtonId;
const int kHint = CLeftPanel::kHintSlotId;

// The helpers hand the screens they create to the controller's own pointers and set CurrentScreen
// directly, so no state change is requested on the way. A screen that exists is used again, with
// whatever an earlier call left in it.
class ClickFixture : public InputFixture {
public:
    // A match-3 board that takes a move at once (a new one is busy).
    CMatch3* RestingBoard()
    {
        CMatch3* board = Match3();
        // The count must not be 0: the refusal table sets 0 on an otherwise resting board to get a
        // refusal.
        board->squaresToGold = 5;
        board->acceptsMove = true;
        return board;
    }
    CMatch3* Match3()
    {
        // One board serves repeated calls, so flags stay as last set. After the busy case leaves
        // acceptsMove false, the next case is ready only because RestingBoard sets it to true
        // again.
        if (!_script->match3Screen)
            _script->match3Screen = new CMatch3(_script);
        _script->CurrentScreen = TheScript::kMatch3Screen;
        return _script->match3Screen;
    }
    // A search screen in the cache, current, in the state asked for.
    CSearchScreen* Search(int state)
    {
        if (!_script->searchScreen) {
            _script->searchScreen = new CSearchScreen(_script);
            // The cache and searchScreen must name the same object, as the controller reads both;
            // the main-menu test later expects the cache to be emptied.
            _script->searchScreenCache[TheScript::SearchKey("Market", 1, false)] = _script->searchScreen;
        }
        // Set on each call, also for a screen used again, so a case does not inherit the state of
        // the one before.
        _script->searchScreen->SetState(state);
        _script->CurrentScreen = TheScript::kSearchScreen;
        return _script->searchScreen;
    }
};

// What a refused click leaves: the sounds heard, no pause menu, no save.
struct Refusal {
    const char* name;
    int id;
    // Gets the fixture as well as the script, so a case can call helpers such as RestingBoard and
    // Search.
    std::function<void(ClickFixture&, TheScript*)> set;
    // May be null when the next case overwrites the state anyway. It is needed for what would
    // spill over, such as a visible splash or a filled list.
    std::function<void(TheScript*)> undo;
    // Empty for a refusal that must be silent, otherwise the mismatch sound exactly once.
    Sounds heard;
};

// Runs a table of situations through one loop: set up, click, check that nothing moved, undo. A
// new refusal needs only a new row, with an undo if its state would reach later rows.
TEST_F(ClickFixture, ClicksTheScreenCannotTakeAreRefusedWithoutSideEffects)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    // Not a real item: the address only makes the collecting set non-empty. It must never be
    // dereferenced, so no frames run in the loop and the undo takes it out again.
    CSearchScreenItem* const fakeItem = reinterpret_cast<CSearchScreenItem*>(&sounds);
    const Sounds mismatch{"AU_MISMATCH"};
    const std::vector<Refusal> cases = {
        {"a switch under the splash",
         kMenu,
         [](ClickFixture&, TheScript* s) {
             s->loadingSplash->Show();
             // Half transparent still refuses the click; the journal case below goes down to alpha
             // 1, so a splash counts as covering until it is wholly gone.
             s->loadingSplash->SetAlpha(128);
         },
         [](TheScript* s) { s->loadingSplash->Hide(); },
         {}},
        {"a switch under the splash, journal button",
         kJournal,
         [](ClickFixture&, TheScript* s) {
             s->loadingSplash->Show();
             s->loadingSplash->SetAlpha(1);
         },
         [](TheScript* s) { s->loadingSplash->Hide(); },
         {}},
        {"a busy match-3 board", kMenu, [](ClickFixture& f, TheScript*) { f.Match3()->acceptsMove = false; },
         nullptr, mismatch},
        {"a match-3 board in its wait", kMenu,
         [](ClickFixture& f, TheScript*) { f.RestingBoard()->waitCountdown = 3; },
         [](TheScript* s) { s->match3Screen->waitCountdown = 0; }, mismatch},
        {"a match-3 board with no square left", kJournal,
         [](ClickFixture& f, TheScript*) { f.RestingBoard()->squaresToGold = 0; }, nullptr, mismatch},
        {"rewards flying on a search", kMenu,
         [](ClickFixture& f, TheScript*) {
             // A null entry is enough, since it is the list being non-empty that refuses the
             // click. It has to be cleared before anything walks the list.
             f.Search(CSearchScreen::kStatePlaying)->rewardsInFlight.push_back(nullptr);
         },
         [](TheScript* s) { s->searchScreen->rewardsInFlight.clear(); }, mismatch},
        {"an item mid-collection", kJournal,
         [fakeItem](ClickFixture& f, TheScript*) {
             f.Search(CSearchScreen::kStatePlaying)->collecting.insert(fakeItem);
         },
         [](TheScript* s) { s->searchScreen->collecting.clear(); }, mismatch},
        {"a hint slot on the journal", kHint,
         [](ClickFixture&, TheScript* s) {
             // The game may not have built its journal yet; an existing one is kept.
             if (!s->journalScreen)
                 s->journalScreen = new CJournalScreen(s);
             s->CurrentScreen = TheScript::kJournalScreen;
         },
         nullptr, mismatch},
        {"a hint slot on the map", kHint,
         [](ClickFixture&, TheScript* s) { s->CurrentScreen = TheScript::kMapScreen; }, nullptr, mismatch},
        {"the pause under the loading indicator",
         kMenu,
         [](ClickFixture&, TheScript* s) { s->loadingIndicator->Show(); },
         [](TheScript* s) { s->loadingIndicator->Hide(); },
         {}},
        {"the pause on a search that is not in play",
         kMenu,
         [](ClickFixture& f, TheScript*) { f.Search(CSearchScreen::kStateLoading); },
         nullptr,
         {}},
    };
    // The lambdas use these pointers unchecked, so a missing one must end the test before the loop
    // starts.
    ASSERT_NE(script->loadingSplash, nullptr);
    ASSERT_NE(script->loadingIndicator, nullptr);
    ASSERT_NE(script->mapScreen, nullptr);
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases that choose no screen, such as those under the splash, would otherwise run on the
        // screen of the case before.
        script->CurrentScreen = TheScript::kNoScreen;
        c.set(*this, script);
        // Cleared after the set-up and before the click, so a save or sound caused by the
        // preparation is not blamed on the click.
        ForgetSave();
        sounds.clear();
        // Read after the set-up, which may itself have changed the screen; only a change made by
        // the click should fail.
        const int screen = script->CurrentScreen;
        script->ButtonClicked(c.id, 1);
        EXPECT_EQ(sounds, c.heard);
        EXPECT_EQ(script->dialogs.menuPopup, nullptr);
        EXPECT_FALSE(Primary()->PauseMode());
        EXPECT_FALSE(SaveExists());
        EXPECT_EQ(script->CurrentScreen, screen);
        EXPECT_EQ(script->GetNextState(), -1) << "no switch started";
        // An empty std::function tests false, and calling one would throw.
        if (c.undo)
            c.undo(script);
    }
    // The last case leaves a loading search as the current screen; the controller is put back on
    // none before the fixture closes the game.
    script->CurrentScreen = TheScript::kNoScreen;
}

TEST_F(ClickFixture, ThePanelMenuButtonSavesPausesAndDimsTheGameUnderOneMenu)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    ForgetSave();
    script->ButtonClicked(kMenu, 1);
    EXPECT_EQ(sounds, Sounds{"AU_DIALOG_SELECT"});
    EXPECT_TRUE(SaveExists()) << "the save file is written as the menu opens";
    EXPECT_TRUE(Primary()->PauseMode());
    MenuDialog* menu = script->dialogs.menuPopup;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetID(), ControllerDialogs::kPauseMenuDialog);
    EXPECT_EQ(Scene()->GetDialog(), menu);
    // There is no 4 here: pressing 4 does nothing beyond the sound, as a later test shows.
    for (int id : {1, 2, 3, 5, 6, 7})
        EXPECT_NE(menu->GetItemByID(id), nullptr) << "pause menu button " << id;
    // The end of this test relies on it: pressing Esc on the menu has to act as Resume.
    EXPECT_EQ(menu->GetEscKeyItem(), menu->GetItemByID(TheScript::kPauseResume));

    const int fadeMs = script->gameConfig->screenFadeTime;
    // The wait is taken from the config and padded by 100 ms, so the check follows a changed fade
    // time.
    Run(static_cast<Uint32>(fadeMs) + 100);
    EXPECT_EQ(Primary()->GetMasterAlpha(), 0) << "the game is faded out under the menu";

    // A second press replaces the menu: one pause menu stands.
    script->ButtonClicked(kMenu, 1);
    // Gives the replaced menu time to leave the scene. From here on the old pointer is only
    // compared, never followed, as its object may be gone.
    Run(50);
    EXPECT_NE(script->dialogs.menuPopup, menu);
    EXPECT_EQ(Scene()->GetDialog(), script->dialogs.menuPopup);
    EXPECT_FALSE(Scene()->Contains(menu));
    // Counted over the whole cast, because GetDialog shows only the current dialog and would miss
    // a second menu left beneath it.
    int menus = 0;
    for (CastMember* member : Scene()->GetCastMembers())
        menus += dynamic_cast<MenuDialog*>(member) ? 1 : 0;
    EXPECT_EQ(menus, 1);

    // Resume (the Esc key of the menu) brightens the game again.
    Settle();
    sounds.clear();
    ASSERT_TRUE(script->dialogs.menuPopup->EscKeyPressed());
    EXPECT_EQ(sounds, Sounds{"AU_DIALOG_SELECT"});
    EXPECT_FALSE(Primary()->PauseMode());
    Run(static_cast<Uint32>(fadeMs) + 200);
    EXPECT_EQ(Primary()->GetMasterAlpha(), 255);
    EXPECT_EQ(Scene()->GetDialog(), nullptr);
}

// Uses a marker: status is set to 3 by hand, and storing a board writes 0 over it. A 3 that
// survives the click means that board was not stored.
TEST_F(ClickFixture, PausingABoardScreenStoresItsBoardFirst)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    ASSERT_NE(script->gameState, nullptr);

    RestingBoard();
    script->gameState->match3State->status = 3;
    script->ButtonClicked(kMenu, 1);
    EXPECT_EQ(script->gameState->match3State->status, 0) << "the match-3 board stored its (empty) board";
    // Ends the fade of the first pause, so the second click starts from a game that is not dimmed.
    script->UnFade(true);

    script->zovorBoardScreen = new CEarlyZovorBoardScreen(script, 0);
    script->CurrentScreen = TheScript::kZovorBoardScreen;
    script->gameState->zovorBoardState->status = 3;
    // Marked again, since the first click turned it into 0; without the marker the last check
    // could not tell a stored board from an untouched one.
    script->gameState->match3State->status = 3;
    script->ButtonClicked(kMenu, 1);
    EXPECT_EQ(script->gameState->zovorBoardState->status, 0) << "the jewel board stored its board";
    EXPECT_EQ(script->gameState->match3State->status, 3) << "only the current board stores";
    script->UnFade(true);
    script->CurrentScreen = TheScript::kNoScreen;
}

// Tries 0 and 4, and also 8 and -1 from outside the menu's ids 1 to 7. The game is paused once
// before the loop, so a number that resumed it would fail its own check and the later ones.
TEST_F(ClickFixture, PauseMenuButtonsZeroAndFourOnlyPlayTheSound)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    script->ButtonClicked(kMenu, 1);
    for (int button : {0, 4, 8, -1}) {
        sounds.clear();
        script->HandleMenuDialog(button);
        EXPECT_EQ(sounds, Sounds{"AU_DIALOG_SELECT"}) << button;
        EXPECT_TRUE(Primary()->PauseMode()) << button;
        EXPECT_EQ(script->dialogs.messagePopup, nullptr) << button;
    }
}

// Carries the steps common to the question tests. Ask leaves a popup on show and an empty sound
// list, so the test's own key press is the first thing recorded.
class AnswerFixture : public ClickFixture {
protected:
    // The pause menu's button pressed: the question it asks, shown.
    CDKMessagePopup* Ask(int button, int questionId)
    {
        _script->ButtonClicked(kMenu, 1);
        Settle();
        _script->HandleMenuDialog(button);
        CDKMessagePopup* popup = _script->dialogs.messagePopup;
        // ASSERT macros work only in functions returning void. The failure is therefore recorded
        // here, and the null goes back to the caller, whose own ASSERT_NE ends the test.
        EXPECT_NE(popup, nullptr);
        if (!popup)
            return nullptr;
        EXPECT_EQ(popup->GetID(), questionId);
        EXPECT_EQ(Scene()->GetDialog(), popup) << "asked alone, every other dialog gone";
        EXPECT_EQ(Scene()->GetStackedDialog(), nullptr);
        // A missing button yields 0 and fails the comparison instead of crashing on a null item.
        EXPECT_EQ(popup->GetItemByID(1) ? popup->GetItemByID(1)->GetExit() : 0, 1);
        Settle();
        sounds.clear();
        return popup;
    }
};

TEST_F(AnswerFixture, YesToTheMainMenuSavesAndLeavesWithTheMenuMusic)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    // Stands for a level under way; asking the question must leave it true, and only Yes may clear
    // it.
    script->newLevelLoaded = true;
    CDKMessagePopup* popup = Ask(TheScript::kPauseMainMenu, ControllerDialogs::kMainMenuQuestion);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(script->newLevelLoaded) << "the level stays under way until the player confirms";
    // Planted after the question is up, so that Yes finds a current search and a filled cache to
    // clear away.
    Search(CSearchScreen::kStatePlaying);
    // Opening the pause menu has already written a save. That one is dropped, so the file found
    // below can only come from the answer.
    ForgetSave();

    ASSERT_TRUE(popup->EnterKeyPressed());
    EXPECT_FALSE(script->newLevelLoaded);
    EXPECT_EQ(sounds, (Sounds{"AU_DIALOG_SELECT", "AU_DIALOG_SELECT"})) << "the popup's and the controller's";
    EXPECT_TRUE(script->searchScreenCache.empty());
    EXPECT_TRUE(SaveExists());
    EXPECT_EQ(script->CurrentScreen, TheScript::kNoScreen);
    // Checked before any frame runs: the key press only files the request, and RunUntil at the end
    // shows that it is carried out.
    EXPECT_EQ(script->GetNextState(), TheScript::APPSTATE_GAME_MENU_REQUEST);
    EXPECT_TRUE(script->leavingGame);
    EXPECT_FALSE(Primary()->PauseMode());
    EXPECT_EQ(script->music.currentMusicName, "music/main_menu.ogg");
    EXPECT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
}

TEST_F(AnswerFixture, NoToTheMainMenuResumesTheGame)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    script->newLevelLoaded = true;
    CDKMessagePopup* popup = Ask(TheScript::kPauseMainMenu, ControllerDialogs::kMainMenuQuestion);
    ASSERT_NE(popup, nullptr);
    // Noted while the question is still up, so a change of music made by the answer would show.
    const std::string music = script->music.currentMusicName;
    ASSERT_TRUE(popup->EscKeyPressed());
    EXPECT_TRUE(script->newLevelLoaded) << "the level goes on";
    EXPECT_FALSE(Primary()->PauseMode());
    EXPECT_EQ(script->GetNextState(), -1);
    EXPECT_EQ(script->music.currentMusicName, music) << "the game's own music, not the menu's";
    Run(static_cast<Uint32>(script->gameConfig->screenFadeTime) + 200);
    EXPECT_EQ(Primary()->GetMasterAlpha(), 255);
}

TEST_F(AnswerFixture, YesToANewGameFadesBackAndLeavesThroughTheRestart)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    CDKMessagePopup* popup = Ask(TheScript::kPauseNewGame, ControllerDialogs::kNewGameQuestion);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->EnterKeyPressed());
    EXPECT_FALSE(Primary()->PauseMode());
    EXPECT_EQ(script->GetNextState(), TheScript::APPSTATE_GAME_RESTART_REQUEST);
    EXPECT_TRUE(script->leavingGame);
    // The lock keeps another request from taking its place.
    script->ChangeState(TheScript::APPSTATE_GAME_STORY);
    EXPECT_EQ(script->GetNextState(), TheScript::APPSTATE_GAME_RESTART_REQUEST);
    EXPECT_TRUE(RunUntilEntered(AppScript::SHELL_GAME_RESTART));
}

// Both questions are asked in the same running game, so the second round also shows that a No
// leaves the pause menu usable.
TEST_F(AnswerFixture, NoToANewGameOrToQuittingResumes)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    for (int button : {TheScript::kPauseNewGame, TheScript::kPauseQuit}) {
        const int question = button == TheScript::kPauseNewGame ? ControllerDialogs::kNewGameQuestion
                                                                : ControllerDialogs::kQuitQuestion;
        CDKMessagePopup* popup = Ask(button, question);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->EscKeyPressed());
        EXPECT_FALSE(Primary()->PauseMode()) << button;
        EXPECT_EQ(script->GetNextState(), -1) << button;
        EXPECT_FALSE(script->leavingGame) << button;
        // Time for the popup and the fade to finish before the next round presses the menu button
        // again.
        Run(700);
    }
}

TEST_F(AnswerFixture, YesToQuittingUnpausesAndEndsTheProgramWithZero)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    CDKMessagePopup* popup = Ask(TheScript::kPauseQuit, ControllerDialogs::kQuitQuestion);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->EnterKeyPressed());
    EXPECT_FALSE(Primary()->PauseMode());
    EXPECT_EQ(script->GetNextState(), AppScript::SHELL_QUIT_REQUEST);
    // The quit flag and code are read only after the quit state has been entered, as the key press
    // alone just files the request.
    EXPECT_TRUE(RunUntilEntered(AppScript::SHELL_QUIT, 10000));
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_EQ(Application::GetQuitCode(), 0);
}

} // namespace
