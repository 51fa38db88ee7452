// The controller's answers to the shell's dialog hooks in the running menu:
// the play-mode dialog of a new game, the relaxed-mode reader, and the
// relaxed-mode dialog over the options dialog.

#include <gtest/gtest.h>

#include "controller/TheScript.h"
#include "dialogs/CRMConfigFile.h"
#include "dialogs/DialogItem.h"
#include "dialogs/PlayDialog.h"
#include "dialogs/RelaxedModeDialog.h"
#include "dialogs/TheCreditsDialog.h"
#include "game/controller/ControllerTestSupport.h"
#include "platform/Platform.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "shell/OptionsDialog.h"

using controllertest::ControllerFixture;
using controllertest::ScriptDouble;

namespace {

// Starts a script double from a short config text, runs frames until the menu state
// SHELL_MENU_NEWS, then calls the controller's hooks and the dialogs' handlers directly instead of
// sending mouse or key events. What a call made is read back through the controller's getters or
// its dialogs member, and dynamic_cast checks the concrete class behind the base pointer. The
// primary screen's cast is the second witness: a dialog should stand there, not just exist.
// Dialogs opened from the options need the options dialog first, so those tests press its button
// and run 800 ms before going on.
TEST_F(ControllerFixture, TheRelaxedModeReaderIsTheGamesLayoutReader)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    auto* reader = dynamic_cast<CRMConfigFile*>(script->GetRelaxedConfig());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->closePos, FrPoint(270, 190));
    EXPECT_EQ(reader->clearPos, FrPoint(90, 190));
}

TEST_F(ControllerFixture, ThePlayModeHookShowsThePlayDialogInTheMenu)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    CastMemberDialog* shown = script->CreatePlayDialog();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(dynamic_cast<PlayDialog*>(shown), nullptr);
    EXPECT_EQ(shown->GetID(), AppScript::kPlayModeDialog);
    // Being created is not enough: the hook must also have made the dialog the current one of the
    // cast.
    EXPECT_EQ(Primary()->GetCast()->GetDialog(), shown);
    for (int id : {PlayDialog::kNormalButton, PlayDialog::kRelaxedButton, PlayDialog::kCloseButton})
        EXPECT_NE(shown->GetItemByID(id), nullptr) << id;
    // The cast holds the dialog, so it is removed through the cast and not with a plain delete.
    Primary()->GetCast()->SafeDelete(shown);
}

TEST_F(ControllerFixture, TheRelaxedDialogStandsOverTheOptionsAndEnterOrEscClosesIt)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    script->ButtonClicked(AppScript::kOptionsButton, 1);
    Run(800);
    auto* options = dynamic_cast<OptionsDialog*>(script->GetOptionsDialog());
    ASSERT_NE(options, nullptr);

    // Set by hand, since this test stays in the menu and never starts a level.
    script->newLevelLoaded = true;
    options->DialogItemSet(AppScript::kOptionsDialog, OptionsDialog::kRelaxedItem, 1, true);
    auto* relaxed = dynamic_cast<RelaxedModeDialog*>(script->GetRelaxedModeDialog());
    ASSERT_NE(relaxed, nullptr);
    EXPECT_EQ(relaxed->GetID(), OptionsDialog::kRelaxedDialog);
    EXPECT_EQ(relaxed->GetX(), 200);
    EXPECT_EQ(relaxed->GetY(), 200);
    EXPECT_EQ(relaxed->GetEnterKeyItem(), relaxed->GetCloseButton());
    EXPECT_EQ(relaxed->GetEscKeyItem(), relaxed->GetCloseButton());
    ASSERT_NE(relaxed->GetCloseButton(), nullptr);
    EXPECT_EQ(relaxed->GetCloseButton()->GetID(), RelaxedModeDialog::kCloseButton);
    EXPECT_EQ(relaxed->GetClearButton()->GetID(), RelaxedModeDialog::kClearButton);

    // Operating the item again replaces the dialog.
    options->DialogItemSet(AppScript::kOptionsDialog, OptionsDialog::kRelaxedItem, 0, true);
    // The item's value went from 1 to 0, yet a dialog must still be there: the value does not
    // switch the dialog off.
    EXPECT_NE(script->GetRelaxedModeDialog(), nullptr);
    EXPECT_NE(script->GetRelaxedModeDialog(), relaxed);
    // Fetched again because the first pointer belongs to the replaced dialog; the Esc below has to
    // reach the new one.
    relaxed = dynamic_cast<RelaxedModeDialog*>(script->GetRelaxedModeDialog());
    Run(500);
    relaxed->EscKeyPressed();
    Run(600);
    // Gone from the cast or merely hidden both count as closed. Contains is asked first, so
    // IsVisible is not called on a dialog that has left the cast and may be deleted.
    EXPECT_FALSE(Primary()->GetCast()->Contains(relaxed) && relaxed->IsVisible()) << "Esc closes it";
    EXPECT_TRUE(Primary()->GetCast()->Contains(options)) << "the options dialog stays";
}

TEST_F(ControllerFixture, TheOptionsCreditsButtonShowsTheGamesCreditsOverTheOptions)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    script->ButtonClicked(AppScript::kOptionsButton, 1);
    Run(800);
    auto* options = dynamic_cast<OptionsDialog*>(script->GetOptionsDialog());
    ASSERT_NE(options, nullptr);
    // The press goes to the options dialog and the result is read from the controller, so the
    // whole way between the two is covered.
    options->DialogButtonClicked(AppScript::kOptionsDialog, OptionsDialog::kCreditsItem, 1);
    auto* credits = dynamic_cast<TheCreditsDialog*>(script->dialogs.creditsDialog);
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->GetID(), 21);
    EXPECT_TRUE(Primary()->GetCast()->Contains(credits));

    // Esc closes them; shown again, the first credits give way to new ones.
    Run(100);
    credits->EscKeyPressed();
    Run(200);
    EXPECT_TRUE(Primary()->GetCast()->Contains(options)) << "the options dialog is still up";
    // Called without the options button this time; a new credits object must replace the pointer
    // kept from the first showing.
    script->ShowGameCredits();
    EXPECT_NE(script->dialogs.creditsDialog, nullptr);
    EXPECT_NE(script->dialogs.creditsDialog, credits);
}

// A game closed while its credits are up takes them out of their scene
// before deleting them: the log gets no complaint of a sprite deleted in
// its scene.
TEST_F(ControllerFixture, AGameClosedWithItsCreditsUpDeletesThemOutOfTheirScene)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    script->ShowGameCredits();
    ASSERT_NE(script->dialogs.creditsDialog, nullptr);
    Run(100);
    // The path is worked out while the game is still up; the file itself is read only after the
    // closing, when a complaint would have been written.
    const std::string logPath = platform::GetApplicationSupportFolder() + "debug.txt";
    // Called by hand so that the game closes inside the test, where its log can still be checked.
    // googletest calls TearDown again after the body, so the fixture's version has to stand a
    // second call.
    TearDown();
    const std::string log = testsupport::ReadFile(logPath);
    EXPECT_EQ(log.find("deleted while still in its scene"), std::string::npos) << log;
}

} // namespace
