// The controller's dialogs in the main menu: the game's player-profile
// dialog and what choosing a player does, the start buttons without a
// player, the quit dialog, and the high-score table with its clear question.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Framework.h"
#include "controller/CDKMessagePopup.h"
#include "controller/CDKPlayAsDialog.h"
#include "dialogs/DialogItem.h"
#include "dialogs/QuitDialog.h"
#include "dialogs/TheHighScoresConfigFile.h"
#include "dialogs/TheHighScoresDialog.h"
#include "foundation/ConfigFilePlayers.h"
#include "game/controller/InputTestSupport.h"
#include "game/controller/PlayerHands.h"
#include "sprites/CastMemberText.h"

using inputtest::InputFixture;
using inputtest::PanelScript;
using inputtest::Sounds;

namespace {

// Drives the main menu's dialogs through the real controller and checks what the user would see or
// hear. Menu() starts a game with a fresh player list and PlayAs() opens the player dialog on top
// of it, so a test calls Menu() first. Some tests then send button, key or close events straight
// to the dialog or script, while one plays them through simulated hands. The results are read from
// the scene's current dialog, the player list, the files on disk and the recorded sounds, which
// Menu() empties before handing over.
class MenuFixture : public InputFixture {
protected:
    // Returns null when the menu is never reached, since a fatal gtest assertion cannot stand in a
    // function that returns a value; callers must assert on the result. The names are listed but
    // none becomes the current player.
    PanelScript* Menu(const std::vector<std::string>& players = {})
    {
        // Both forms of the list go before the game starts, or names left by an earlier test would
        // be counted with this one's. A file that is not there is no error here.
        for (const char* file : {"players.cfg", "players.cfge"})
            std::remove(UserFile(file).c_str());
        PanelScript* script = StartGame("");
        if (!RunUntil(AppScript::SHELL_MENU_NEWS))
            return nullptr;
        for (const std::string& name : players)
            script->GetPlayers()->AddPlayer(name);
        // Starting up and reaching the menu may have recorded sounds; emptying the record lets a
        // test expect exactly those its own actions cause.
        sounds.clear();
        return script;
    }
    // The cast gives null if the dialog that opened is of another class, so callers assert on the
    // result before using it. Needs a script that Menu() has already brought to the menu.
    CDKPlayAsDialog* PlayAs()
    {
        _script->ShowPlayAsDialog(0);
        return dynamic_cast<CDKPlayAsDialog*>(_script->GetPlayAsDialog());
    }
};

TEST_F(MenuFixture, AStartButtonWithoutAPlayerOpensTheGamesPlayerDialog)
{
    PanelScript* script = Menu();
    ASSERT_NE(script, nullptr);
    ASSERT_TRUE(script->GetPlayers()->GetCurrentPlayer().empty());
    // Both button ids must lead to the same dialog. The dialog from the first round is not closed
    // by the test, so the second press also shows that pressing again over it still leaves a
    // player dialog on the scene.
    for (int id : {1, 10}) {
        script->ButtonClicked(id, 1);
        CDKPlayAsDialog* dialog = dynamic_cast<CDKPlayAsDialog*>(script->GetPlayAsDialog());
        ASSERT_NE(dialog, nullptr) << id;
        EXPECT_EQ(dialog->GetID(), AppScript::kPlayAsDialog);
        EXPECT_EQ(Scene()->GetDialog(), dialog);
        EXPECT_EQ(script->GetNextState(), -1) << "no start: the shell never saw the id";
        EXPECT_TRUE(sounds.empty()) << "neither the shell's nor the controller's sound";
        Run(100);
    }
}

// Both keys answer true, as if handled, so the return value alone proves nothing. The test
// therefore waits 700 ms, long enough for a closing dialog to leave in this file's other tests,
// and then looks for side effects: dialog, question, list and current player.
TEST_F(MenuFixture, InTheGamesPlayerDialogEnterAndDeleteDoNothing)
{
    PanelScript* script = Menu({"Ann", "Bob"});
    ASSERT_NE(script, nullptr);
    CDKPlayAsDialog* dialog = PlayAs();
    ASSERT_NE(dialog, nullptr);
    Settle();
    EXPECT_TRUE(dialog->EnterKeyPressed());
    EXPECT_TRUE(dialog->DelKeyPressed());
    Run(700);
    EXPECT_EQ(Scene()->GetDialog(), dialog) << "still up";
    EXPECT_EQ(script->GetDeleteConfirmDialog(), nullptr) << "no delete question";
    EXPECT_EQ(script->GetPlayers()->GetSortedPlayers().size(), 2u);
    EXPECT_TRUE(script->GetPlayers()->GetCurrentPlayer().empty());

    // Emptied again so that front() is the sound of this selection and not one left by the keys
    // above.
    sounds.clear();
    dialog->DialogItemSet(AppScript::kPlayAsDialog, PlayAsDialog::kListId, 0, false);
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), "AU_DIALOG_SELECT") << "picking a line of the list";
}

// The names listed, the dialog that hands the button back and the button,
// and whether Delete shows after it; one case each.
struct DeleteCase {
    std::vector<std::string> players;
    int dialogId;
    // Its meaning depends on dialogId: for the player dialog itself it is one of its own item ids,
    // such as kDownId, while for the name entry and the confirm dialog it is 1 or 2.
    int button;
    bool shown;
};

class DeleteButtonFixture : public MenuFixture, public ::testing::WithParamInterface<DeleteCase> {};

// The visibility is checked twice, on opening and after the button. With Ann and Bob listed and
// Cancel pressed, Delete starts visible and ends hidden; with no names and button 2 of the name
// entry, it is hidden both times.
TEST_P(DeleteButtonFixture, TheDeleteButtonShowsAfterTheArrowsAnAddOrADeleteWhileANameIsListed)
{
    const DeleteCase& c = GetParam();
    SCOPED_TRACE(std::to_string(c.players.size()) + " names, dialog " + std::to_string(c.dialogId) +
                 ", button " + std::to_string(c.button));
    PanelScript* script = Menu(c.players);
    ASSERT_NE(script, nullptr);
    CDKPlayAsDialog* dialog = PlayAs();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetDeleteButton(), nullptr);
    EXPECT_EQ(dialog->GetDeleteButton()->GetVisible(), !c.players.empty()) << "as the dialog opens";
    EXPECT_EQ(dialog->NameCount(), static_cast<int>(c.players.size()));
    // The click is reported directly under the given dialog's id, so the name entry or the confirm
    // dialog need not be open for its answer to be handled.
    dialog->DialogButtonClicked(c.dialogId, c.button, 1);
    EXPECT_EQ(dialog->GetDeleteButton()->GetVisible(), c.shown);
}

// Cancel is the one case that hides Delete although names are listed; in the others the result
// follows from whether the list is empty.
INSTANTIATE_TEST_SUITE_P(
    EveryWay, DeleteButtonFixture,
    ::testing::Values(DeleteCase{{"Ann"}, PlayAsDialog::kNameEntryDialog, 1, true},
                      DeleteCase{{"Ann", "Bob"}, PlayAsDialog::kNameEntryDialog, 2, true},
                      DeleteCase{{}, PlayAsDialog::kNameEntryDialog, 2, false},
                      DeleteCase{{}, PlayAsDialog::kConfirmDialog, 1, false},
                      DeleteCase{{"Ann"}, PlayAsDialog::kConfirmDialog, 2, true},
                      DeleteCase{{"Ann"}, AppScript::kPlayAsDialog, PlayAsDialog::kDownId, true},
                      DeleteCase{{"Ann"}, AppScript::kPlayAsDialog, PlayAsDialog::kUpId, true},
                      DeleteCase{{}, AppScript::kPlayAsDialog, PlayAsDialog::kDownId, false},
                      DeleteCase{{"Ann", "Bob"}, AppScript::kPlayAsDialog, PlayAsDialog::kCancelId, false}));

// As a player meets it: the menu's player button, the first name typed into
// the name entry that opens by itself, then players deleted through Delete
// and the question's Yes, one after the other.
TEST_F(MenuFixture, DeleteStaysForTheFirstPlayerMadeAndForTheLastOneLeft)
{
    PanelScript* script = Menu();
    ASSERT_NE(script, nullptr);
    controllertest::PlayerHands hands(_game);
    ASSERT_TRUE(hands.Run(1500)); // the menu has faded in
    CastMember* playersButton = nullptr;
    // Visibility is checked as well as the id, so a hidden member with the same id is not the one
    // clicked. If nothing matches, the pointer stays null.
    for (CastMember* member : script->GetMenuCast()->GetCastMembers())
        if (member->GetID() == AppScript::kPlayerButton && member->IsVisible())
            playersButton = member;
    ASSERT_TRUE(hands.ClickMember(playersButton));
    hands.Run(1000);
    ASSERT_NE(script->GetEnterNameDialog(), nullptr) << "without players the name entry opens by itself";
    hands.Type("Ann");
    hands.Key(SDLK_RETURN, '\r');
    hands.Run(800);
    auto* dialog = dynamic_cast<CDKPlayAsDialog*>(script->GetPlayAsDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(Scene()->GetDialog(), dialog) << "the list is back with the new name";
    ASSERT_EQ(dialog->NameCount(), 1);
    DialogItem* deleteButton = dialog->GetDeleteButton();
    EXPECT_TRUE(deleteButton->GetVisible()) << "the new player is selected: Delete is there";
    EXPECT_FALSE(deleteButton->GetInactive());

    // Two more names, then the last of the three goes, then the next.
    ASSERT_TRUE(hands.ClickItem(dialog, PlayAsDialog::kCancelId));
    // The dialog has to be gone before the names are added behind its back; opening it anew then
    // makes it list Ann and the two new ones, which is the count of 3 below. The dialog pointer is
    // fetched again for the same reason.
    hands.Run(700);
    script->GetPlayers()->AddPlayer("Bob");
    script->GetPlayers()->AddPlayer("Cid");
    ASSERT_TRUE(hands.ClickMember(playersButton));
    hands.Run(1000);
    dialog = dynamic_cast<CDKPlayAsDialog*>(script->GetPlayAsDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->NameCount(), 3);
    // Each value is the number of names expected after that round's deletion, so 3 names shrink to
    // 2, 1 and 0, and only the last round expects Delete to vanish. The same dialog stays in use
    // throughout.
    for (size_t left : {2u, 1u, 0u}) {
        SCOPED_TRACE(std::to_string(left) + " left");
        for (int row = 0; row < 3; ++row)
            hands.Key(SDLK_DOWN); // the last row: the last name
        ASSERT_TRUE(hands.ClickItem(dialog, PlayAsDialog::kDeleteId));
        hands.Run(700);
        CastMemberDialog* question = script->GetDeleteConfirmDialog();
        ASSERT_NE(question, nullptr) << "Delete asks first";
        ASSERT_TRUE(hands.ClickItem(question, 1));
        hands.Run(700);
        EXPECT_EQ(script->GetPlayers()->GetSortedPlayers().size(), left);
        EXPECT_EQ(dialog->GetDeleteButton()->GetVisible(), left > 0)
            << "Delete is there exactly while a name is listed";
    }
}

// The deletion is reported straight to the dialog, without the question. Ann's save and its twin
// must both go and Ann must leave the list, while Bob's file is the control that shows nothing
// else is touched.
TEST_F(MenuFixture, ADeletedPlayersSaveFilesGoWithThePlayer)
{
    PanelScript* script = Menu({"Ann", "Bob"});
    ASSERT_NE(script, nullptr);
    for (const char* file : {"Ann.cfg", "Ann.cfge", "Bob.cfg"})
        testsupport::WriteFile(UserFile(file), "[Main]\nLevel=1\n");
    CDKPlayAsDialog* dialog = PlayAs();
    ASSERT_NE(dialog, nullptr);
    dialog->ScriptDeletedPlayer("Ann");
    EXPECT_FALSE(testsupport::Exists(UserFile("Ann.cfg")));
    EXPECT_FALSE(testsupport::Exists(UserFile("Ann.cfge")));
    EXPECT_TRUE(testsupport::Exists(UserFile("Bob.cfg")));
    EXPECT_EQ(script->GetPlayers()->GetSortedPlayers(), std::vector<std::string>{"Bob"});
    // A name that cannot name a file removes nothing.
    dialog->ScriptDeletedPlayer("../Bob");
    EXPECT_TRUE(testsupport::Exists(UserFile("Bob.cfg")));
}

// The first argument tells a confirmed close from a cancel. False comes back only for a confirmed
// name that is refused, here the empty one and "../evil"; a cancel returns true although nothing
// is taken over.
TEST_F(MenuFixture, AChosenPlayerIsTakenOverOnlyWithAValidName)
{
    PanelScript* script = Menu({"Ann"});
    ASSERT_NE(script, nullptr);
    Framework* framework = script->GetFramework();
    CastMemberText* text = script->GetPlayerNameText();
    ASSERT_NE(text, nullptr);

    // A name is set first, so that the empty one afterwards has something to clear.
    framework->SetPlayerName("Zed");
    EXPECT_FALSE(script->PlayAsDialogClosed(true, ""));
    EXPECT_EQ(framework->GetPlayerName(), "") << "an empty name clears the player";

    const std::string before = text->GetText();
    EXPECT_TRUE(script->PlayAsDialogClosed(false, "Ann"));
    EXPECT_EQ(text->GetText(), before) << "a cancel changes nothing";
    EXPECT_TRUE(script->GetPlayers()->GetCurrentPlayer().empty());

    EXPECT_FALSE(script->PlayAsDialogClosed(true, "../evil"));
    EXPECT_TRUE(script->GetPlayers()->GetCurrentPlayer().empty());
    EXPECT_EQ(text->GetText(), before);

    EXPECT_TRUE(script->PlayAsDialogClosed(true, "Ann"));
    EXPECT_EQ(script->GetPlayers()->GetCurrentPlayer(), "Ann");
    EXPECT_EQ(framework->GetPlayerName(), "Ann");
    EXPECT_EQ(text->GetText(), script->GreetingFor("") + " Ann");
    // A second list object reads the file anew, so the check cannot be met by what the running
    // game merely holds in memory.
    ConfigFilePlayers reread(platform::GetApplicationSupportFolder() + "players.cfg");
    EXPECT_EQ(reread.GetCurrentPlayer(), "Ann") << "written to the player list at once";
}

// The greeting is cut off only at the front of the text, and the blank after it stays: greeting
// plus " Ann" gives the name " Ann" and the file " ann.plr". A greeting word at the end is kept as
// part of the name.
TEST_F(MenuFixture, ThePlayerNamesComeFromTheMenusText)
{
    PanelScript* script = Menu({"Ann"});
    ASSERT_NE(script, nullptr);
    Framework* framework = script->GetFramework();
    CastMemberText* text = script->GetPlayerNameText();
    ASSERT_NE(text, nullptr);
    const std::string word = script->GreetingFor("");
    struct Case {
        std::string shown;
        std::string name;
        std::string file;
    };
    const Case cases[] = {
        {word + " Ann", " Ann", " ann.plr"},
        {"Ann", "Ann", "ann.plr"},
        {"Ann" + word, "Ann" + word, "ann" + word + ".plr"},
    };
    for (Case c : cases) {
        // The greeting may hold capitals and the player file name is expected in lower case. The
        // cast to unsigned char is needed because tolower is undefined for negative values other
        // than EOF.
        for (char& ch : c.file)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        text->SetText(c.shown);
        script->SetPlayAsNames();
        EXPECT_EQ(framework->GetPlayerName(), c.name) << c.shown;
        EXPECT_EQ(framework->GetPlayerFileName(), c.file) << c.shown;
    }
}

TEST_F(MenuFixture, QuitOpensTheQuitDialogWithoutTheShellsQuit)
{
    PanelScript* script = Menu();
    ASSERT_NE(script, nullptr);
    script->ButtonClicked(AppScript::kQuitButton, 1);
    ASSERT_NE(script->dialogs.quitDialog, nullptr);
    EXPECT_EQ(script->dialogs.quitDialog->GetID(), ControllerDialogs::kQuitDialog);
    EXPECT_EQ(Scene()->GetDialog(), script->dialogs.quitDialog);
    EXPECT_NE(script->GetNextState(), AppScript::SHELL_QUIT_REQUEST);
    EXPECT_TRUE(sounds.empty());
    Run(100);
    // Again: the first one gives way.
    QuitDialog* first = script->dialogs.quitDialog;
    Settle();
    first->EscKeyPressed();
    Run(700);
    script->ButtonClicked(AppScript::kQuitButton, 1);
    ASSERT_NE(script->dialogs.quitDialog, nullptr);
    EXPECT_EQ(Scene()->GetDialog(), script->dialogs.quitDialog);
    Run(50);
    // Counts the quit dialogs left in the scene's cast: a closed one that stayed behind would make
    // this 2, even though the scene's current dialog is the new one.
    int shown = 0;
    for (CastMember* member : Scene()->GetCastMembers())
        shown += dynamic_cast<QuitDialog*>(member) ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

TEST_F(MenuFixture, ClearingAnEmptyTableIsRefusedAndAFullOneAsksOverTheTable)
{
    PanelScript* script = Menu();
    ASSERT_NE(script, nullptr);
    script->ButtonClicked(AppScript::kHighscoreButton, 1);
    TheHighScoresDialog* table = script->dialogs.highScoresDialog;
    ASSERT_NE(table, nullptr);
    ASSERT_NE(script->dialogs.highScores, nullptr);
    EXPECT_EQ(table->GetID(), ControllerDialogs::kHighScoresDialog);
    EXPECT_EQ(Scene()->GetDialog(), table);

    // Emptied explicitly, so the refusal does not depend on the scores the table starts with. The
    // refused click plays the select sound and then the failure sound, and opens no question.
    script->dialogs.highScores->ClearHighGameScores();
    sounds.clear();
    script->DialogButtonClicked(ControllerDialogs::kHighScoresDialog, TheHighScoresDialog::kClearId, 1);
    EXPECT_EQ(sounds, (Sounds{"AU_DIALOG_SELECT", "AU_FAIL_TO_PURCHASE_SKILL"}));
    EXPECT_EQ(script->dialogs.messagePopup, nullptr);

    // With the table empty, 1500 takes the first place, which the returned 1 and the later look at
    // the front entry agree on. One real score is enough for the question to be asked.
    ASSERT_EQ(script->dialogs.highScores->CheckGameScore(1500, "Ann"), 1);
    sounds.clear();
    script->DialogButtonClicked(ControllerDialogs::kHighScoresDialog, TheHighScoresDialog::kClearId, 1);
    EXPECT_EQ(sounds, Sounds{"AU_DIALOG_SELECT"});
    ASSERT_NE(script->dialogs.messagePopup, nullptr);
    EXPECT_EQ(script->dialogs.messagePopup->GetID(), ControllerDialogs::kClearScoresQuestion);
    EXPECT_EQ(Scene()->GetAttachedDialog(), table);
    EXPECT_EQ(Scene()->GetStackedDialog(), script->dialogs.messagePopup) << "stacked over the table";

    // No keeps the scores; yes clears them.
    script->DialogButtonClicked(ControllerDialogs::kClearScoresQuestion, 2, 1);
    EXPECT_EQ(script->dialogs.highScores->GetHighGameScores()->front()->score, 1500);
    script->DialogButtonClicked(ControllerDialogs::kClearScoresQuestion, 1, 1);
    // A cleared table still has entries, whose score is 0, so front() stays valid. No has to be
    // tried before Yes, as afterwards there is no score left to keep.
    EXPECT_EQ(script->dialogs.highScores->GetHighGameScores()->front()->score, 0);
}

} // namespace
