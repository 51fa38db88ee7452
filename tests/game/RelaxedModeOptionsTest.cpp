// The options dialog's relaxed-mode box in a game, played through the game's
// own input path: the box shows the mode the game was started in, a click on
// it while a level is played brings the relaxed-mode notice and leaves the
// mode as it was, and the same holds in a game resumed from its save.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "GameDriver.h"
#include "controller/TheScript.h"
#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "dialogs/RelaxedModeDialog.h"
#include "dialogs/PlayDialog.h"
#include "foundation/ConfigFilePlayers.h"
#include "hud/CLeftPanel.h"
#include "screens/journal/CJournalScreen.h"
#include "shell/AppScript.h"
#include "shell/OptionsDialog.h"
#include "sprites/CastMember.h"
#include "sprites/CastMemberButton.h"

using testsupport::GameDriver;

namespace {

class RelaxedModeOptions : public ::testing::TestWithParam<bool> {
protected:
    TheScript* Script() { return _driver.Script(); }
    bool Relaxed() const { return GetParam(); }

    // From the menu into a new game of the mode under test, through the
    // intro and the journal to level 1's map.
    void StartGameToMap()
    {
        ASSERT_TRUE(_driver.RunUntil(
            [&] { return Script()->GetState() == AppScript::SHELL_MENU_NEWS && !_driver.OpenDialog(); }));
        ConfigFilePlayers* players = Script()->GetPlayers();
        ASSERT_TRUE(players && players->AddPlayer("Vera"));
        Script()->PlayAsDialogClosed(true, "Vera");
        ASSERT_TRUE(
            _driver.ClickMember(GameDriver::FindById(Script()->GetMenuCast(), AppScript::kCreditsButton)));
        _driver.Run(700);
        ASSERT_NE(Script()->GetPlayDialog(), nullptr);
        ASSERT_TRUE(_driver.PressDialogButton(
            Script()->GetPlayDialog(), Relaxed() ? PlayDialog::kRelaxedButton : PlayDialog::kNormalButton));
        ASSERT_TRUE(_driver.RunUntil([&] { return Script()->CurrentScreen == TheScript::kCutsceneScreen; }));
        _driver.Run(1500);
        _driver.Click(400, 300);
        ASSERT_TRUE(_driver.RunUntil([&] { return Script()->CurrentScreen == TheScript::kJournalScreen; }));
        _driver.Run(1500);
        ASSERT_TRUE(_driver.ClickMember(
            GameDriver::FindById(Script()->journalScreen->GetScreenCast(), CJournalScreen::kCloseButtonId)));
        ASSERT_TRUE(_driver.RunUntil([&] { return Script()->CurrentScreen == TheScript::kMapScreen; }));
        _driver.Settle();
    }
    // The panel's menu button, then the pause menu's Options.
    OptionsDialog* OpenOptions()
    {
        EXPECT_TRUE(_driver.ClickMember(Script()->leftPanel->menuButton));
        _driver.Run(800);
        EXPECT_TRUE(_driver.PressDialogButton(_driver.OpenDialog(), TheScript::kPauseOptions));
        _driver.Run(800);
        return dynamic_cast<OptionsDialog*>(_driver.OpenDialog());
    }
    // A click on the box where the player sees it.
    void ClickBox(OptionsDialog* options)
    {
        DialogItem* box = options->GetItemByID(OptionsDialog::kRelaxedItem);
        ASSERT_NE(box, nullptr);
        int x = box->GetScreenX() + 8;
        int y = box->GetScreenY() + 8;
        GameDriver::ToWindow(options, x, y);
        _driver.Click(x, y);
        _driver.Run(800);
    }
    static bool BoxTicked(OptionsDialog* options)
    {
        DialogItem* box = options ? options->GetItemByID(OptionsDialog::kRelaxedItem) : nullptr;
        return box && box->GetState();
    }
    RelaxedModeDialog* Notice()
    {
        auto* notice = dynamic_cast<RelaxedModeDialog*>(Script()->GetRelaxedModeDialog());
        return notice && notice->GetCast() && notice->GetCast()->Contains(notice) && notice->IsVisible() &&
                       !notice->IsDetaching()
                   ? notice
                   : nullptr;
    }
    // Options opened, the box clicked, the notice answered with the given
    // button: the box and the game keep the game's mode throughout.
    void ClickTheBoxAndAnswer(int button, const std::string& when)
    {
        SCOPED_TRACE(when);
        OptionsDialog* options = OpenOptions();
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(BoxTicked(options), Relaxed()) << "the box shows the game's mode";
        ClickBox(options);
        ASSERT_FALSE(HasFatalFailure());
        RelaxedModeDialog* notice = Notice();
        ASSERT_NE(notice, nullptr) << "a click in a level brings the notice";
        _driver.Snapshot(std::string("relaxed_notice_") + (Relaxed() ? "relaxed" : "normal"));
        ASSERT_TRUE(_driver.PressDialogButton(notice, button));
        _driver.Run(800);
        EXPECT_EQ(Notice(), nullptr);
        EXPECT_EQ(_driver.OpenDialog(), options) << "the options stay up under the notice";
        EXPECT_EQ(BoxTicked(options), Relaxed()) << "the click changed no mode";
        ASSERT_TRUE(_driver.PressDialogButton(options, OptionsDialog::kOkItem));
        _driver.Run(1200);
        EXPECT_EQ(Script()->GetGameVariant(), Relaxed() ? 2 : 1);
        options = OpenOptions();
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(BoxTicked(options), Relaxed()) << "reopened, the box still shows the game's mode";
        ASSERT_TRUE(_driver.PressDialogButton(options, OptionsDialog::kOkItem));
        _driver.Run(1200);
    }

    GameDriver _driver;
};

} // namespace

TEST_P(RelaxedModeOptions, TheBoxShowsTheGamesModeAndItsNoticeChangesNothing)
{
    ASSERT_TRUE(_driver.Launch());
    StartGameToMap();
    ASSERT_FALSE(HasFatalFailure());
    ClickTheBoxAndAnswer(RelaxedModeDialog::kClearButton, "a new game");
    ASSERT_FALSE(HasFatalFailure());

    // The window closed and the game played on from its save.
    GameDriver::PushQuit();
    EXPECT_FALSE(_driver.Frame());
    _driver.Shutdown();
    ASSERT_TRUE(_driver.Launch());
    ASSERT_TRUE(_driver.RunUntil(
        [&] { return Script()->GetState() == AppScript::SHELL_MENU_NEWS && !_driver.OpenDialog(); }, 60000));
    _driver.Run(500);
    ASSERT_TRUE(
        _driver.ClickMember(GameDriver::FindById(Script()->GetMenuCast(), AppScript::kCreditsButton)));
    ASSERT_TRUE(_driver.RunUntil([&] { return Script()->CurrentScreen == TheScript::kMapScreen; }, 60000));
    ASSERT_TRUE(_driver.RunUntil(
        [&] { return !(Script()->loadingIndicator && Script()->loadingIndicator->IsVisible()); }, 60000));
    _driver.Settle();
    _driver.Run(1000);
    ClickTheBoxAndAnswer(RelaxedModeDialog::kCloseButton, "a resumed game");
}

INSTANTIATE_TEST_SUITE_P(BothModes, RelaxedModeOptions, ::testing::Bool());
