// The delete-player confirmation from the shipped cfg/dGHKDelYN.cfg: its
// fixed texts and places, its buttons, the single-OK kind, and the answer
// that silences every sound before the select sound; and the reader of
// cfg/ddelname.cfg.

#include "framework/dialogs/DialogTestSupport.h"

#include "dialogs/ConfigFileDeleteNameDialog.h"
#include "dialogs/GHKDialogFramework.h"
#include "foundation/ConfigFile.h"
#include "framework/media/CanvasTestSupport.h"
#include "media/Channel.h"
#include "media/Sound.h"

using namespace dialogtest;

namespace {

// Checks the yes/no confirmation built from a layout file, and the reader of a second, similar
// dialog. Make constructs a dialog of a given kind for a given name, attaches the fixture's
// listener and shows it at a place the dialog is expected to ignore. The tests look at the texts,
// places and buttons it built, or click a button through the manager's mouse queue and compare the
// sounds and the listener's log. The layout is read with the skin, so the skin is made first and
// released last, after the dialogs.
class DeleteConfirmation : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        _skin.reset(new ConfigFile("cfg/skin.cfg"));
        _layout.reset(new ConfigFile("cfg/dGHKDelYN.cfg", _skin.get()));
    }
    void TearDown() override
    {
        DeleteDialogs();
        _layout.reset();
        _skin.reset();
        DialogTest::TearDown();
    }
    GHKDialogFramework* Make(int kind, const std::string& name)
    {
        GHKDialogFramework* dialog =
            Keep(new GHKDialogFramework(kind, _layout.get(), Scene(), 3, nullptr, name, nullptr, 0));
        dialog->SetListener(&_listener);
        // The answer test looks at its results right after the click and runs no further frame, so
        // no time may be needed for fading out.
        dialog->SetFadeOutTime(0);
        dialog->Init(_layout.get(), "dialog");
        EXPECT_TRUE(dialog->Show(0, 0, 10, 10, false));
        return dialog;
    }
    static int PlayingChannels()
    {
        int n = 0;
        // A channel slot may be null, so it is tested before it is asked whether it plays.
        for (int i = 0; i < Channel::ChannelCount(); ++i)
            n += Channel::GetChannel(i) && Channel::GetChannel(i)->IsPlaying() ? 1 : 0;
        return n;
    }
    std::unique_ptr<ConfigFile> _skin;
    std::unique_ptr<ConfigFile> _layout;
    RecordingListener _listener;
};

TEST_F(DeleteConfirmation, ItNamesThePlayerAndStandsCentredOnItsFixedPoint)
{
    GHKDialogFramework* dialog = Make(GHKDialogFramework::kDeletePlayer, "Bob");
    ASSERT_NE(dialog->GetQuestion(), nullptr);
    EXPECT_EQ(dialog->GetQuestion()->GetText(), "Delete Player Bob?");
    EXPECT_EQ(dialog->GetQuestion()->GetX(), 100);
    EXPECT_EQ(dialog->GetQuestion()->GetY(), 90);
    EXPECT_EQ(dialog->GetWarningLine1()->GetX(), 20);
    EXPECT_EQ(dialog->GetWarningLine1()->GetY(), 130);
    EXPECT_EQ(dialog->GetWarningLine2()->GetY(), 155);
    EXPECT_EQ(dialog->GetWarningLine2()->GetText(), "be lost if player is deleted.")
        << "flush with the first";
    // On the 800 by 600 screen this point is 75 right of the middle and at half the height, while
    // Make asked for 10, 10.
    EXPECT_EQ(dialog->GetX() + dialog->GetW() / 2, 475) << "whatever place Show was given";
    EXPECT_EQ(dialog->GetY() + dialog->GetH() / 2, 300);
    EXPECT_EQ(dialog->GetEnterKeyItem()->GetID(), 1);
    EXPECT_EQ(dialog->GetEscKeyItem()->GetID(), 2);
    EXPECT_EQ(dialog->GetItemByID(2)->GetExit(), 2);

    // The first dialog leaves before the second is made, since both carry id 3 and share one
    // listener. With an empty name the blank before it stays, hence "Player ?".
    DeleteDialogs();
    GHKDialogFramework* empty = Make(GHKDialogFramework::kDeletePlayer, "");
    EXPECT_EQ(empty->GetQuestion()->GetText(), "Delete Player ?");
}

TEST_F(DeleteConfirmation, AnyOtherKindHasOnlyAnOkButton)
{
    GHKDialogFramework* dialog = Make(1, "Bob");
    EXPECT_EQ(dialog->GetQuestion(), nullptr);
    ASSERT_EQ(dialog->GetButtons().size(), 1u);
    EXPECT_EQ(dialog->GetButtons().front()->GetID(), 1);
    EXPECT_EQ(dialog->GetButtons().front()->GetExit(), 1);
}

TEST_F(DeleteConfirmation, AnAnswerSilencesEverySoundBeforeTheSelectSound)
{
    GHKDialogFramework* dialog = Make(GHKDialogFramework::kDeletePlayer, "Bob");
    Image backdrop(std::string("images/background.png"));
    Scene()->SetBackground(&backdrop);
    // Past the fade-in: a fading dialog takes no presses. The fade counts
    // time, not frames.
    RunFor(700, 10);
    canvastest::SavePng(_manager->GetSurface(), testsupport::OutputDir() + "/dialog_delete_player.png");
    Scene()->SetBackground(nullptr);
    // Two endless sounds.
    ASSERT_GE(Sound::Play("AU_POPUP", -1, nullptr, -1, 1), 0);
    ASSERT_GE(Sound::Play("AU_CLICK", -1, nullptr, -1, 1), 0);
    // The exact count is the starting point for the check after the click: both sounds hold a
    // channel of their own and nothing else plays.
    ASSERT_EQ(PlayingChannels(), 2);
    DialogItem* yes = dialog->GetItemByID(1);
    Click(CentreX(yes), CentreY(yes));
    // One channel is allowed because the select sound itself may be playing by now. Two or more
    // would mean that an endless sound went on.
    EXPECT_LE(PlayingChannels(), 1) << "the endless sounds are stopped";
    // The two sounds started above are missing here because they were played through Sound
    // directly, and _played gets only what DialogSound reports to its observer.
    EXPECT_EQ(_played, Log{"AU_DIALOG_SELECT"});
    ASSERT_FALSE(_listener.log.empty());
    // Dialog 3, item 1 (yes), how 1. Only the last line is compared, so earlier reports from the
    // press do no harm.
    EXPECT_EQ(_listener.log.back(), "clicked 3 1 1");
}

TEST_F(DeleteConfirmation, TheDeleteNameReaderCombinesItsDeleteText)
{
    ConfigFileDeleteNameDialog reader("cfg/ddelname.cfg", _skin.get(), false);
    EXPECT_TRUE(reader.deleteText.GetCombine());
    // Around a name these give, for example, "Delete Bob?"; the blank belongs to the first part.
    EXPECT_EQ(reader.beforeName, "Delete ");
    EXPECT_EQ(reader.afterName, "?");
    EXPECT_EQ(reader.yesButton.GetExitCode(), 1);
    EXPECT_TRUE(reader.noButton.IsEsc());
    EXPECT_EQ(reader.bodyText.GetText(), "All of this player's progress will be lost.");
}

} // namespace
