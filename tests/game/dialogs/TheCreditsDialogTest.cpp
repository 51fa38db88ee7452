// The credits over the shipped cfg/dcredits.cfg: stacked over the options
// dialog, closed by its button, Enter or Esc with one report, the dialog
// below answering again, shown alone when nothing is up, and a picture of
// it for a person to look at.

#include "framework/dialogs/DialogTestSupport.h"

#include "dialogs/DialogAttributes.h"
#include "dialogs/HighScoresLayout.h"
#include "dialogs/TheCreditsConfigFile.h"
#include "dialogs/TheCreditsDialog.h"
#include "foundation/ConfigFile.h"
#include "framework/media/CanvasTestSupport.h"
#include "scene/Cast.h"

using namespace dialogtest;

namespace {

class Credits : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        _reader.reset(new TheCreditsConfigFile(nullptr));
    }
    // The credits are built on the reader and its skin, so the dialogs have to be deleted before
    // the reader is.
    void TearDown() override
    {
        DeleteDialogs();
        _reader.reset();
        DialogTest::TearDown();
    }
    // A stand-in for the options dialog: a picture with one reporting button.
    RecordingImageDialog* Options()
    {
        // Its id 5 and button 21 tell its clicks apart in the log from those of the credits, which
        // have the id 7.
        RecordingImageDialog* options = Keep(new RecordingImageDialog(Scene(), 5, &_log));
        options->InitBackground(Back(), false);
        options->SetListener(&_listener);
        options->AddButton(Ok(), 150, 200, 21, 0);
        EXPECT_TRUE(options->Show(0, 0, -1, -1, false, 0));
        Settle();
        return options;
    }
    TheCreditsDialog* Make()
    {
        return Keep(new TheCreditsDialog(_reader.get(), Scene(), 7, _reader->GetSkin(), &_listener));
    }
    // Counts whole matching lines, so a report that comes twice fails a check for one just as a
    // missing report does.
    int Reports(const std::string& line) const { return int(std::count(_log.begin(), _log.end(), line)); }

    std::unique_ptr<TheCreditsConfigFile> _reader;
    // Shared by the options dialog and the listener, so both write into one list. It has to be
    // declared before the listener, which takes its address.
    Log _log;
    RecordingListener _listener{&_log};
};

TEST_F(Credits, ButtonEnterAndEscCloseWithOneReportAndTheOptionsAnswerAgain)
{
    // Each way of closing goes through the full cycle with new dialogs, and must leave the same
    // reports behind.
    for (const char* how : {"click", "enter", "esc"}) {
        _log.clear();
        RecordingImageDialog* options = Options();
        TheCreditsDialog* credits = Make();
        ASSERT_TRUE(credits->ShowOverCurrentDialog()) << how;
        // The credits lie on top as the stacked dialog while the options stay attached beneath, so
        // nothing has to be shown again when the credits close.
        EXPECT_EQ(Scene()->GetStackedDialog(), credits) << how;
        EXPECT_EQ(Scene()->GetAttachedDialog(), options) << how;
        Settle();
        const std::string what = how;
        if (what == "click") {
            DialogItem* close = credits->GetItemByID(TheCreditsDialog::kCloseId);
            ASSERT_NE(close, nullptr);
            Click(CentreX(close), CentreY(close));
        } else {
            credits->KeyDown(what == "enter" ? SDLK_RETURN : SDLK_ESCAPE, KMOD_NONE, 0, false);
        }
        RunFor(50);
        EXPECT_EQ(Reports("detached 7"), 1) << how;
        // The keys must produce the same report as a real click on the button, with item 201, so a
        // listener need not know how the credits were closed.
        EXPECT_EQ(Reports(Clicked("", 7, 201, 1)), 1) << how;
        // The credits can still be asked after closing, because the fixture keeps them until
        // DeleteDialogs.
        EXPECT_FALSE(credits->IsVisible()) << how;
        EXPECT_EQ(Scene()->GetStackedDialog(), nullptr) << how;
        EXPECT_EQ(Scene()->GetAttachedDialog(), options) << how;
        Settle();
        // A real click at the button's position shows that input reaches the lower dialog again,
        // which its being attached does not prove by itself.
        DialogItem* button = options->GetItemByID(21);
        Click(CentreX(button), CentreY(button));
        EXPECT_EQ(Reports("clicked 5 21 1"), 1) << how << ": the options dialog takes input again";
        DeleteDialogs();
    }
}

TEST_F(Credits, WithNothingUpTheCreditsAttachAlone)
{
    TheCreditsDialog* credits = Make();
    ASSERT_TRUE(credits->ShowOverCurrentDialog());
    // With no dialog to lie on, the same call makes the credits the attached dialog and leaves the
    // stacked place empty.
    EXPECT_EQ(Scene()->GetAttachedDialog(), credits);
    EXPECT_EQ(Scene()->GetStackedDialog(), nullptr);
    EXPECT_TRUE(credits->AllowDragging());
    EXPECT_EQ(credits->GetX(), 0);
    EXPECT_EQ(credits->GetY(), 0);
}

TEST_F(Credits, TheReaderKeepsItsPictureWithAlphaAndTheCreditsKeys)
{
    HighScoresLayout& layout = _reader->GetLayout();
    ASSERT_NE(layout.GetBackImage(), nullptr);
    ASSERT_NE(layout.GetCloseImage(), nullptr);
    EXPECT_TRUE(layout.IsUsable());
    EXPECT_EQ(_reader->GetNumLines(), 14);
    EXPECT_EQ(_reader->GetPos().x, 140);
    // The skin has to share the very pictures the layout loaded, not copies: the pointers are
    // compared, with the background in slot 0 and the close button in slot 2.
    EXPECT_EQ(_reader->GetSkin()->GetImage(0), layout.GetBackImage());
    EXPECT_EQ(_reader->GetSkin()->GetImage(2), layout.GetCloseImage());
}

TEST_F(Credits, SceneShowsTheCreditsOverTheOptions)
{
    // The main menu's backdrop behind the dialogs, as in the game.
    Image menu("images/menu_bg.png");
    ASSERT_NE(menu.GetCanvas(), nullptr);
    Scene()->SetBackground(&menu);
    Options();
    TheCreditsDialog* credits = Make();
    ASSERT_TRUE(credits->ShowOverCurrentDialog());
    // Gives the scene time to draw the dialogs before the screen is saved.
    RunFor(400);
    canvastest::SavePng(SDL_GetVideoSurface(), testsupport::OutputDir() + "/credits.png");
    EXPECT_EQ(Scene()->GetStackedDialog(), credits);
    // The picture is local to this test while the scene lives until TearDown, so the scene must
    // let go of it first.
    Scene()->SetBackground(nullptr);
}

} // namespace
