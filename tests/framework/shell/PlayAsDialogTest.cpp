// The player-profile dialog in the running menu: choosing, adding and
// deleting players, the greeting and the start request, in a temporary user
// folder.
#include "framework/shell/ShellTestSupport.h"

#include "dialogs/DialogItem.h"
#include "dialogs/EnterNameDialog.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigFilePlayers.h"
#include "foundation/Debug.h"
#include "shell/PlayAsDialog.h"
#include "sprites/CastMemberText.h"

using shelltest::GameScriptDouble;
using shelltest::ShellFixture;
using State = AppScript::ShellState;
using testsupport::WriteFile;

namespace {

// Clicks read the shell fixture's frame clock, so that a double click is
// timed by the frames' time and by what a test lets pass between two clicks.
Uint32 ClickTicks()
{
    // This is the clock that the frames advance and that a test can move by hand, so the click
    // timing does not depend on the speed of the machine.
    return shelltest::Ticks();
}

// The tests write players.cfg, run the shell to the menu and drive the profile dialog through its
// handlers. Row 0 of its list is the click-here row, so the first player is in row 1.
class PlayAsFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The tick source is shared by all cast members. It is set once the shell is up and taken
        // away after the shell has gone, so later tests do not keep reading this clock.
        CastMember::SetTickSource(ClickTicks);
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        CastMember::SetTickSource(nullptr);
    }
    // Call this before ToMenu: the players are read on the way to the menu, and the greeting is
    // made from them there.
    void WritePlayers(const std::string& contents)
    {
        WriteFile(platform::GetApplicationSupportFolder() + "players.cfg", contents);
    }
    GameScriptDouble* ToMenu()
    {
        GameScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
        EXPECT_TRUE(RunUntil(State::SHELL_MENU_NEWS));
        return script;
    }
    std::string Greeting()
    {
        return _script->GetPlayerNameText() ? _script->GetPlayerNameText()->GetText() : "<none>";
    }
    PlayAsDialog* OpenProfiles()
    {
        _script->ButtonClicked(AppScript::kPlayerButton, 1);
        Run(800); // past the dialog's fade-in
        return dynamic_cast<PlayAsDialog*>(_script->GetPlayAsDialog());
    }
    // A click on a row of the list, as the list box reports it.
    void ClickRow(PlayAsDialog* dialog, int row)
    {
        // The report below passes 0 and not the row, so the dialog has to find the row in the list
        // box. The index must be set first.
        dialog->GetListboxItem()->SetListBoxIndex(row);
        dialog->DialogItemSet(1, PlayAsDialog::kListId, 0, false);
    }
};

TEST_F(PlayAsFixture, TheMenuGreetsTheCurrentPlayerOrShowsTheWordAlone)
{
    // Bob is second in the list, so a greeting that simply took the first player would fail.
    WritePlayers("[players]\nAnn=1\nBob=2\n[info]\ncurplayer=Bob\n");
    ToMenu();
    EXPECT_EQ(Greeting(), "Welcome Bob");
    EXPECT_TRUE(_script->PlayerIsSelected(-1));
    _script->SetPlayAsNames();
    EXPECT_EQ(_app->GetPlayerName(), " Bob") << "the shown name keeps the blank after the word";
    EXPECT_EQ(_app->GetPlayerNameOnly(), "Bob");
}

TEST_F(PlayAsFixture, ACurrentPlayerMissingFromTheListIsForgottenAtMenuBuild)
{
    // Zed is not among the players, so the menu must not greet him, and both curplayer keys have
    // to go from the file as well, or the next start would meet the same stale name.
    WritePlayers("[players]\nAnn=1\n[info]\ncurplayer=Zed\ncurplayerid=4\n");
    ToMenu();
    EXPECT_EQ(Greeting(), "Welcome");
    EXPECT_FALSE(_script->PlayerIsSelected(-1));
    // The file is read anew, because the players object in memory would not show whether the
    // removal was written.
    ConfigFile onDisk(platform::GetApplicationSupportFolder() + "players.cfg", false, false, false, true,
                      false, true);
    EXPECT_FALSE(onDisk.ValueExists("info", "curplayer"));
    EXPECT_FALSE(onDisk.ValueExists("info", "curplayerid"));
}

TEST_F(PlayAsFixture, WithNoPlayersTheNameEntryOpensOnceByItselfAndANewPlayerIsGreeted)
{
    ToMenu();
    PlayAsDialog* dialog = OpenProfiles();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetNameList().size(), 1u) << "the click-here row alone";
    // The name entry lies on top of the profile dialog and is the one the cast now treats as its
    // dialog.
    EXPECT_EQ(Primary()->GetCast()->GetDialog(), _script->GetEnterNameDialog());
    auto* entry = dynamic_cast<EnterNameDialog*>(_script->GetEnterNameDialog());
    ASSERT_NE(entry, nullptr) << "the name entry opened by itself";

    // Cancelled, it does not come back by itself.
    dialog->DialogButtonClicked(PlayAsDialog::kNameEntryDialog, 2, 1);
    // Button 2 was the cancel. If the entry opened again during the next 300 ms the script would
    // hold another dialog, so the same pointer means that nothing new came up.
    CastMemberDialog* first = _script->GetEnterNameDialog();
    Run(300);
    EXPECT_EQ(_script->GetEnterNameDialog(), first);

    // A name typed and accepted joins the list, selected; the dialog stays
    // up (no game variant) until OK.
    entry->SetTextInputString("Ann");
    // Button 1 accepts the name. The cancel above was only reported and did not remove the entry,
    // so the same object can be used again.
    dialog->DialogButtonClicked(PlayAsDialog::kNameEntryDialog, 1, 1);
    EXPECT_EQ(dialog->GetNameList().back(), "Ann");
    // Ann is the only player and comes right after the click-here row, hence index 1.
    EXPECT_EQ(dialog->GetListboxItem()->GetListBoxIndex(), 1);
    EXPECT_EQ(_script->GetPlayers()->GetSortedPlayers(), std::vector<std::string>{"Ann"});
    // The dialog is asked whether it may close before its OK is handled, the order a real click
    // follows.
    ASSERT_TRUE(dialog->ValidateCloseDialog(1));
    dialog->DialogButtonClicked(1, PlayAsDialog::kOkId, 1);
    EXPECT_EQ(Greeting(), "Welcome Ann");
    EXPECT_EQ(_script->GetPlayers()->GetCurrentPlayer(), "Ann");
}

TEST_F(PlayAsFixture, ASecondClickOnTheSameRowWithinHalfASecondActsAsEnter)
{
    struct Case {
        Uint32 gap;
        int secondRow;
        bool chosen;
    };
    // The limit is below 500 ms: 499 counts as a double click, 500 no longer does. The third case
    // is quick enough but hits another row, so it only moves the choice.
    const Case cases[] = {{499, 1, true}, {500, 1, false}, {100, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gap) + " ms, row " + std::to_string(c.secondRow));
        WritePlayers("[players]\nAnn=1\nBob=2\n");
        ToMenu();
        PlayAsDialog* dialog = OpenProfiles();
        ASSERT_NE(dialog, nullptr);
        ClickRow(dialog, 1);
        // The clock is moved by hand, since running frames would add their own time and blur the
        // step between 499 and 500.
        shelltest::Ticks() += c.gap; // no frame between the clicks
        ClickRow(dialog, c.secondRow);
        // The double click acts as the Enter key: the dialog closes.
        EXPECT_EQ(dialog->IsFadingToDetach(), c.chosen);
        // Each case gets a fresh shell, so no open dialog or earlier click carries over. The SetUp
        // after it leaves the fixture ready for the TearDown that the framework calls at the end.
        TearDown();
        SetUp();
    }
}

TEST_F(PlayAsFixture, DeletingAPlayerRemovesItsEntryFilesAndSweepsKeys)
{
    const std::string folder = platform::GetApplicationSupportFolder();
    WritePlayers("[players]\nAnn=1\n[info]\ncurplayer=Ann\n");
    WriteFile(folder + "Ann.plr", "save");
    WriteFile(folder + "Ann.plre", "save");
    // Ann has a key in both sections and Bob in one. His must survive, which shows that the
    // entries are removed by name and not by section.
    WriteFile(folder + "sweeps.cfg", "[Sweepstakes]\nAnn=1\nBob=1\n[IntroCutScene]\nAnn=Done\n");
    ToMenu();
    EXPECT_EQ(Greeting(), "Welcome Ann");
    PlayAsDialog* dialog = OpenProfiles();
    ASSERT_NE(dialog, nullptr);
    dialog->GetListboxItem()->SetListBoxIndex(1);
    // Delete only asks at first. The player goes when button 1 of the confirmation is reported,
    // two lines further down.
    dialog->DialogButtonClicked(1, PlayAsDialog::kDeleteId, 1);
    ASSERT_NE(_script->GetDeleteConfirmDialog(), nullptr);
    dialog->DialogButtonClicked(PlayAsDialog::kConfirmDialog, 1, 1);
    // The handler was called without a real click, so the test removes the confirmation itself and
    // then lets some frames pass.
    _script->GetDeleteConfirmDialog()->DetachDialog();
    Run(400);

    EXPECT_TRUE(_script->GetPlayers()->GetSortedPlayers().empty());
    EXPECT_FALSE(Debug::FileExists(folder + "Ann.plr"));
    EXPECT_FALSE(Debug::FileExists(folder + "Ann.plre"));
    ConfigFile sweeps(folder + "sweeps.cfg", false, false, false, true, false, true);
    EXPECT_FALSE(sweeps.ValueExists("Sweepstakes", "Ann"));
    EXPECT_FALSE(sweeps.ValueExists("IntroCutScene", "Ann"));
    EXPECT_TRUE(sweeps.ValueExists("Sweepstakes", "Bob"));
    EXPECT_EQ(Greeting(), "Welcome") << "the last player deleted leaves the word alone";
    // With no player left there is nothing to delete, so the button is switched off.
    EXPECT_TRUE(dialog->GetDeleteButton()->GetInactive());
    EXPECT_EQ(_app->GetPlayerName(), "");
}

TEST_F(PlayAsFixture, AStartRequestWithoutAPlayerAsksForOneAndResumesOnce)
{
    ToMenu();
    // This is the call behind the menu's Play button. Without a player it opens the profiles and
    // remembers the start instead of starting the game.
    _script->ShowCredits(1);
    Run(800);
    PlayAsDialog* dialog = dynamic_cast<PlayAsDialog*>(_script->GetPlayAsDialog());
    ASSERT_NE(dialog, nullptr);
    auto* entry = dynamic_cast<EnterNameDialog*>(_script->GetEnterNameDialog());
    ASSERT_NE(entry, nullptr);
    entry->SetTextInputString("Ann");
    // Each OK leaves the scene before its click is handled, as a click on
    // it does; the start waits until the profile dialog has gone.
    entry->DetachDialog();
    dialog->DialogButtonClicked(PlayAsDialog::kNameEntryDialog, 1, 1);
    Run(500);
    ASSERT_TRUE(dialog->ValidateCloseDialog(1));
    dialog->DetachDialog();
    dialog->DialogButtonClicked(1, PlayAsDialog::kOkId, 1);
    // The OK does not start the game at once: the request is still waiting here, and the frames
    // run by the next line carry it out.
    EXPECT_TRUE(_script->StartPending());
    ASSERT_TRUE(RunUntil(State::SHELL_GAME_FIRST)) << "no save and no play-mode dialog: the game starts";
    EXPECT_FALSE(_script->ResumingSavedGame());
}

TEST_F(PlayAsFixture, ASaveGameHandedOverSelectsItsPlayer)
{
    // The name is stored as "bob" but the save is called "Bob", so the match must ignore case, and
    // the greeting must show the stored spelling.
    WritePlayers("[players]\nbob=1\nAnn=2\n");
    ToMenu();
    struct Case {
        const char* path;
        bool found;
        const char* greeting;
    };
    // The player's name is what remains of the path without folder, extension and the part in
    // brackets: "/saves/Bob (Cairo).cfg" gives Bob. Both kinds of slash separate folders. An
    // unknown or empty name returns false, and its null greeting means that the text is not
    // checked.
    const Case cases[] = {{"/saves/Bob (Cairo).cfg", true, "Welcome bob"},
                          {"Ann.cfg", true, "Welcome Ann"},
                          {"C:\\saves\\Ann.cfg", true, "Welcome Ann"},
                          {"/saves/Zed.cfg", false, nullptr},
                          {"", false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(_script->SetPlayAsNamesFromSave(c.path), c.found);
        if (c.greeting) {
            EXPECT_EQ(Greeting(), c.greeting);
        }
    }
}

} // namespace
