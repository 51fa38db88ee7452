// The tour: a frame of every screen and dialog a player can reach that the
// play-through (StorylinePlayTest) does not pass, each reached the way a
// player reaches it: the splash, the menu's dialogs (player list, name
// entry and its refusal, the delete question, options, every rules page,
// credits, high scores, play mode), and in a game the intro's stages, the
// loading picture, the pause menu with its options, relaxed-mode question,
// rules, quit and new-game questions, a search's first-time
// balloons, the jewel board's and the match-3 board's skip questions, the
// tally, the skills dialog and the final congratulation. The frames go to the
// test-output folder as tour_<part>_<nn>_<what>.bmp; tools/tour.sh gathers
// them with the play-through's into one contact sheet.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheScript.h"
#include "dialogs/CastMemberDialog.h"
#include "dialogs/CastMemberDialogResizable.h"
#include "dialogs/DialogItem.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CSearchScreen.h"
#include "shell/AppScript.h"
#include "shell/PlayAsDialog.h"

using testsupport::GameDriver;

namespace {

class Tour : public ::testing::Test {
protected:
    // A frame named after the part of the tour, numbered in order.
    void Shot(const std::string& what)
    {
        std::string number = std::to_string(++_shots);
        number.insert(0, number.size() < 2 ? 2 - number.size() : 0, '0');
        _driver.Snapshot("tour_" + _part + "_" + number + "_" + what);
    }
    TheScript* Script() { return _driver.Script(); }
    bool AtMenu() { return Script()->GetState() == AppScript::SHELL_MENU_NEWS && !_driver.OpenDialog(); }
    // A menu button pressed where the player sees it, then time for the
    // dialog to fade in.
    bool PressMenuButton(int id)
    {
        if (!_driver.ClickMember(GameDriver::FindById(Script()->GetMenuCast(), id)))
            return false;
        _driver.Run(700);
        return true;
    }
    // The dialog up answered with that button, and time for it to go.
    void Answer(int button = -1)
    {
        CastMemberDialog* dialog = _driver.OpenDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(_driver.PressDialogButton(dialog, button)) << "button " << button;
        _driver.Run(700);
    }
    // The dialog up stands its heading, the text that reads `heading`,
    // in its middle.
    void ExpectCentredHeading(const std::string& heading)
    {
        CastMemberDialog* dialog = _driver.OpenDialog();
        ASSERT_NE(dialog, nullptr);
        for (DialogItem* item : dialog->GetItems()) {
            if (item->GetText() != heading)
                continue;
            const int middle = item->GetScreenX() + item->GetOffsetX() + item->GetTextDim().w / 2;
            EXPECT_NEAR(middle, dialog->GetX() + dialog->GetW() / 2, 2) << heading;
            return;
        }
        ADD_FAILURE() << "no heading " << heading;
    }
    // The dialog up stands the row of these buttons in its middle.
    void ExpectCentredButtons(const std::vector<int>& ids)
    {
        CastMemberDialog* dialog = _driver.OpenDialog();
        ASSERT_NE(dialog, nullptr);
        int left = 100000;
        int right = -100000;
        for (int id : ids) {
            DialogItem* button = dialog->GetItemByID(id);
            ASSERT_NE(button, nullptr) << id;
            left = std::min(left, button->GetScreenX());
            right = std::max(right, button->GetScreenX() + button->GetFrameWidth());
        }
        EXPECT_NEAR((left + right) / 2, dialog->GetX() + dialog->GetW() / 2, 2);
    }
    // The question up reads in these lines, each whole.
    void ExpectQuestionLines(const std::vector<std::string>& lines)
    {
        auto* question = dynamic_cast<CastMemberDialogResizable*>(_driver.OpenDialog());
        ASSERT_NE(question, nullptr);
        std::string joined;
        for (const std::string& line : lines)
            joined += (joined.empty() ? "" : "\n") + line;
        EXPECT_EQ(question->GetText(), joined);
    }
    // Into a new normal game as a fresh player, from the menu.
    void StartGame(const std::string& player) { ASSERT_TRUE(_driver.StartNewGame(player)); }

    // A press skips the intro to level 1's journal.
    void SkipTheIntro()
    {
        _driver.Click(400, 300);
        ASSERT_TRUE(_driver.RunUntil([&] { return Script()->CurrentScreen == TheScript::kJournalScreen; }));
    }
    // A moment on the journal, then its close button, which leads to the map.
    void CloseTheJournal()
    {
        _driver.Run(1500);
        ASSERT_TRUE(_driver.ClickMember(
            GameDriver::FindById(Script()->journalScreen->GetScreenCast(), CJournalScreen::kCloseButtonId)));
    }

    GameDriver _driver;
    std::string _part;
    int _shots = 0;
};

} // namespace

TEST_F(Tour, TheSplashAndTheMenuWithItsDialogs)
{
    _part = "menu";
    ASSERT_TRUE(_driver.Launch());
    _driver.Run(1500);
    Shot("splash");
    _driver.Run(1500);
    Shot("splash_later");
    ASSERT_TRUE(_driver.RunUntil([&] { return AtMenu(); }));
    _driver.Run(1000);
    Shot("menu");

    // Without players the profile dialog asks for a name at once; an empty
    // name is refused.
    ASSERT_TRUE(PressMenuButton(AppScript::kPlayerButton));
    Shot("name_entry");
    _driver.Key(SDLK_RETURN, '\r');
    _driver.Run(300);
    Shot("name_refused");
    _driver.Type("Tess");
    _driver.Key(SDLK_RETURN, '\r');
    _driver.Run(800);
    Shot("players_one");
    // The first row asks for another name over the list.
    CastMemberDialog* list = _driver.OpenDialog();
    ASSERT_NE(list, nullptr);
    DialogItem* rows = list->GetItemByID(5);
    ASSERT_NE(rows, nullptr);
    int x = rows->GetScreenX() + 60;
    int y = rows->GetScreenY() + 12;
    GameDriver::ToWindow(list, x, y);
    _driver.Click(x, y);
    _driver.Run(700);
    Shot("name_entry_over_list");
    _driver.Type("Ann");
    _driver.Key(SDLK_RETURN, '\r');
    _driver.Run(800);
    Shot("players");
    // With two players the Delete button asks before it deletes; No.
    ASSERT_TRUE(_driver.PressDialogButton(list, PlayAsDialog::kDeleteId));
    _driver.Run(700);
    Shot("delete_question");
    ASSERT_NE(_driver.OpenDialog(), list);
    // Presses wait a moment after the question has faded out.
    _driver.Key(SDLK_ESCAPE, 27);
    _driver.Run(1200);
    ASSERT_EQ(_driver.OpenDialog(), list);
    ASSERT_TRUE(_driver.PressDialogButton(list, 1)); // OK: play as Ann
    ASSERT_TRUE(_driver.RunUntil([&] { return AtMenu(); }, 3000));

    ASSERT_TRUE(PressMenuButton(AppScript::kOptionsButton));
    Shot("options");
    ExpectCentredHeading("Options");
    // Its Credits button closes it and shows the credits.
    Answer(9);
    ASSERT_NE(_driver.OpenDialog(), nullptr);
    Shot("credits");
    // Closing the credits goes back to the options; OK leaves them.
    Answer();
    Answer(1);
    ASSERT_TRUE(_driver.RunUntil([&] { return AtMenu(); }, 3000));

    ASSERT_TRUE(PressMenuButton(AppScript::kRulesButton));
    ExpectCentredHeading("Find the Clues");
    for (int page = 1; page <= 8; ++page) {
        Shot("rules_page" + std::to_string(page));
        CastMemberDialog* rules = _driver.OpenDialog();
        ASSERT_NE(rules, nullptr);
        DialogItem* next = rules->GetItemByID(3);
        if (!next || next->GetInactive())
            break;
        ASSERT_TRUE(_driver.PressDialogButton(rules, 3));
        _driver.Run(200);
    }
    Answer(1);
    ASSERT_TRUE(_driver.RunUntil([&] { return AtMenu(); }, 3000));

    ASSERT_TRUE(PressMenuButton(AppScript::kHighscoreButton));
    Shot("high_scores");
    Answer(201);
    ASSERT_TRUE(_driver.RunUntil([&] { return AtMenu(); }, 3000));

    ASSERT_TRUE(PressMenuButton(AppScript::kCreditsButton));
    Shot("play_mode");
    _driver.Key(SDLK_ESCAPE, 27);
    ASSERT_TRUE(_driver.RunUntil([&] { return AtMenu(); }, 3000));

    // The quit question reads on one line.
    ASSERT_TRUE(PressMenuButton(AppScript::kQuitButton));
    Shot("quit_question");
    ExpectQuestionLines({"Do you really want to leave Zelmora?"});
    _driver.Key(SDLK_ESCAPE, 27);
    ASSERT_TRUE(_driver.RunUntil([&] { return AtMenu(); }, 3000));
}

// The intro's stages, from the menu's Play.
TEST_F(Tour, TheIntrosStages)
{
    _part = "intro";
    ASSERT_TRUE(_driver.Launch());
    StartGame("Tess");
    // The curtain, the projector warming up, the first slide, a later one,
    // and a change of slides.
    Uint32 shown = 0;
    for (Uint32 at : {600u, 2400u, 5000u, 9000u, 16000u, 22400u}) {
        _driver.Run(at - shown);
        shown = at;
        Shot("at_" + std::to_string(at / 100));
    }
    _driver.Click(400, 300);
    ASSERT_TRUE(_driver.RunUntil([&] { return Script()->CurrentScreen == TheScript::kJournalScreen; }));
}

// From level 1's journal: the loading picture between it and the map, then
// the pause menu and what it opens.
TEST_F(Tour, TheLoadingPictureAndThePauseMenu)
{
    _part = "game";
    ASSERT_TRUE(_driver.Launch());
    StartGame("Tess");
    SkipTheIntro();
    // The loading picture at its fullest, between the journal and the map.
    CloseTheJournal();
    ASSERT_TRUE(_driver.RunUntil([&] {
        return Script()->loadingSplash && Script()->loadingSplash->IsVisible() &&
               Script()->loadingSplash->GetAlpha() == 255;
    }));
    Shot("loading");
    ASSERT_TRUE(_driver.RunUntil([&] { return Script()->CurrentScreen == TheScript::kMapScreen; }));
    _driver.Run(2000);

    // The pause menu and what it opens.
    const auto pause = [&] {
        ASSERT_TRUE(_driver.ClickMember(Script()->leftPanel->menuButton));
        _driver.Run(800);
        ASSERT_NE(_driver.OpenDialog(), nullptr);
    };
    pause();
    Shot("pause_menu");
    Answer(2);
    Shot("options_in_game");
    ExpectCentredHeading("Options");
    ExpectCentredButtons({9, 1});
    CastMemberDialog* options = _driver.OpenDialog();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(_driver.PressDialogButton(options, 58) || [&] {
        DialogItem* box = options->GetItemByID(58);
        if (!box)
            return false;
        int x = box->GetScreenX() + 8;
        int y = box->GetScreenY() + 8;
        GameDriver::ToWindow(options, x, y);
        _driver.Click(x, y);
        return true;
    }());
    _driver.Run(800);
    Shot("relaxed_question");
    _driver.Key(SDLK_ESCAPE, 27);
    _driver.Run(1200);
    _driver.Key(SDLK_ESCAPE, 27);
    _driver.Run(1200);
    pause();
    Answer(3);
    Shot("rules_in_game");
    ExpectCentredHeading("Find the Clues");
    _driver.Key(SDLK_ESCAPE, 27);
    _driver.Run(1200);
    pause();
    Answer(7);
    Shot("quit_question");
    ExpectQuestionLines({"Do you really want to quit Zelmora?", "Your progress is saved."});
    _driver.Key(SDLK_ESCAPE, 27);
    _driver.Run(1200);
    pause();
    Answer(5);
    Shot("new_game_question");
    ExpectQuestionLines({"Leave this game and start a new one?"});
    _driver.Key(SDLK_ESCAPE, 27);
    _driver.Run(1200);
}

// A game's screens besides the play-through's, from level 1's map: a
// search's first-time balloons, the match-3 board's skip question, the
// tally and the skills dialog, the jewel board's skip question and the
// final congratulation.
TEST_F(Tour, TheSearchsBalloonsAndTheBoardsQuestions)
{
    _part = "game";
    _shots = 50; // after the pause menu's frames
    ASSERT_TRUE(_driver.Launch());
    StartGame("Tess");
    SkipTheIntro();
    CloseTheJournal();
    ASSERT_TRUE(_driver.RunUntil([&] { return Script()->CurrentScreen == TheScript::kMapScreen; }));
    _driver.Run(2000);
    CMapScreen* map = Script()->mapScreen;

    // A search with its first-time balloons.
    CMapLocationButton* open = nullptr;
    for (CMapLocationButton* button : map->buttons)
        if (button->GetEnabled() && button->CountRemainedClues() > 0) {
            open = button;
            break;
        }
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(_driver.ClickMember(open));
    ASSERT_TRUE(_driver.RunUntil([&] {
        return Script()->searchScreen && Script()->searchScreen->GetState() == CSearchScreen::kStatePlaying;
    }));
    _driver.Run(1500);
    Shot("search_balloon");
    // Each balloon's Done, as the player answers them, then back to the map.
    CSearchScreen* search = Script()->searchScreen;
    for (int answered = 0; answered < CSearchScreen::kBalloonCount && !search->NoToolTipsActive();
         ++answered) {
        for (const CSearchScreen::Balloon& balloon : search->balloons)
            if (balloon.image && balloon.image->IsVisible() && balloon.done) {
                _driver.ClickMember(balloon.done);
                break;
            }
        _driver.Run(1000);
    }
    ASSERT_TRUE(_driver.RunUntil([&] {
        return search->NoToolTipsActive() && search->GetState() == CSearchScreen::kStatePlaying &&
               search->GetNextState() == -1;
    }));
    Script()->SwitchToMapScreen(true);
    ASSERT_TRUE(_driver.RunUntil([&] { return Script()->CurrentScreen == TheScript::kMapScreen; }));
    _driver.Run(1500);

    // The match-3 board, its skip question, then the tally and the skills.
    // Its first-time balloons are seen in the play-through's search; here
    // the board plays at once.
    Script()->toolTips.SetOn(false);
    Script()->SwitchToZelmoraScreen("Mini1", true, false);
    ASSERT_TRUE(_driver.RunUntil([&] { return Script()->CurrentScreen == TheScript::kMatch3Screen; }));
    _driver.Run(2000);
    Shot("match3_start");
    CMatch3* match3 = Script()->match3Screen;
    ASSERT_NE(match3, nullptr);
    // The board takes its buttons once it has settled.
    ASSERT_TRUE(_driver.RunUntil([&] {
        return !match3->board.isBoardLocked && !match3->board.introPending && !match3->board.isRebuilding;
    }));
    ASSERT_TRUE(_driver.ClickMember(match3->skipButton));
    _driver.Run(800);
    ASSERT_NE(_driver.OpenDialog(), nullptr) << "the Skip question";
    Shot("match3_skip_question");
    _driver.Key(SDLK_RETURN, '\r');
    ASSERT_TRUE(_driver.RunUntil([&] { return match3->levelCompleteDialog != nullptr; }, 30000));
    _driver.Run(3000);
    Shot("tally");
    _driver.Key(SDLK_RETURN, '\r');
    ASSERT_TRUE(_driver.RunUntil([&] { return match3->upgradeDialog != nullptr; }, 10000));
    _driver.Run(1000);
    Shot("skills");
    // A skill dearer than the jewels held: the balloon that says so.
    Script()->counters.numJewels = 0;
    ASSERT_TRUE(_driver.PressDialogButton(match3->upgradeDialog, 205));
    _driver.Run(600);
    Shot("skills_short_of_jewels");
    ASSERT_TRUE(_driver.PressDialogButton(match3->upgradeDialog, 208));
    _driver.Run(300);

    // The jewel board's start, and its skip question.
    Script()->SwitchToEarlyZovorBoardScreen("TempleGate", 2, true, false);
    _driver.Run(1500);
    Shot("board_start");
    _driver.Key(SDLK_RETURN, '\r');
    _driver.Run(1500);
    CEarlyZovorBoardScreen* board = Script()->zovorBoardScreen;
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(_driver.ClickMember(board->skipButton));
    _driver.Run(800);
    Shot("board_skip_question");
    _driver.Key(SDLK_ESCAPE, 27);
    _driver.Run(1200);

    // The story's last board: the congratulation over it.
    Script()->SwitchToZelmoraScreenFinal();
    _driver.Run(1500);
    Shot("congratulation");
}
