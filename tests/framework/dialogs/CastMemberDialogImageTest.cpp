// The image dialog: its size from the back picture, standard buttons from
// their records, and closing keyed on the buttons' exit codes.

#include "framework/dialogs/DialogTestSupport.h"

#include <memory>

#include "media/Canvas.h"
#include "media/Image.h"

using namespace dialogtest;

namespace {

// Checks a dialog laid over a back picture by building it, showing it, clicking its items and
// comparing the log that results. The dialog and its listener write into the same log, the
// dialog's lines starting with "self", so the order between the two can be compared as well.
// MakeDialog has to run before _box, _radioA, _radioB or _input is used, since it sets them, and
// DeleteDialogs leaves them dangling until the next MakeDialog. Two derived dialogs replace one
// virtual method each: the paint format in one, the click handler in the other.
class ImageDialog : public DialogTest {
protected:
    // A dialog over the 400 x 300 panel with a check box (id 30, immediate
    // action as asked), a radio pair (id 31) and a text input (id 32), and
    // buttons of exit codes 0, 1, 2 and 5 (ids 10, 11, 12, 15).
    RecordingImageDialog* MakeDialog(bool immediateBox)
    {
        // The id 7 comes back as the first number of the log lines, as in "clicked 7 10 3".
        RecordingImageDialog* dialog = Keep(new RecordingImageDialog(Scene(), 7, &_log));
        dialog->InitTextFont(TextFont(), Color(255, 255, 255), 1, Color(0, 0, 0));
        dialog->InitBackground(Back(), false);
        dialog->SetListener(&_listener);
        dialog->SetFadeOutTime(0);
        dialog->InitButton(Ok(), FrPoint(10, 250), 10, 0);
        dialog->InitButton(Ok(), FrPoint(100, 250), 11, 1);
        dialog->InitButton(CancelPicture(), FrPoint(190, 250), 12, 2);
        dialog->InitButton(CancelPicture(), FrPoint(280, 250), 15, 5);
        // This record has exit code 1 like button 11 but no picture, so Show must skip it: four
        // buttons, not five, and Enter stays with 11.
        dialog->InitButton(nullptr, FrPoint(0, 0), 16, 1);
        _box = dialog->AddCheckBox("Music", 20, 60, 30, false, 8, immediateBox, CheckBox());
        Color white(255, 255, 255);
        // Both radio buttons share id 31 and are told apart by their values 1 and 2, which is the
        // second number after the dialog's id in "set 7 31 2 1"; the last number is the state.
        _radioA = dialog->AddRadioButton("Slow", 20, 100, 31, 1, true, white, TextFont(), false, Radio());
        _radioB = dialog->AddRadioButton("Fast", 20, 130, 31, 2, false, white, TextFont(), false, Radio());
        Color black(0, 0, 0);
        // The spaces around the name are there on purpose: the commit reports the text as "Bob".
        _input = dialog->AddTextInput("  Bob ", 20, 170, 200, 30, 32, TextFont(), black, white, 12, true, 0);
        return dialog;
    }
    // The 3 is handed through as the way of clicking and returns as the last number of the
    // "clicked" lines.
    void ClickItem(DialogItem* item) { Click(CentreX(item), CentreY(item), 3); }

    Log _log;
    RecordingListener _listener{&_log};
    DialogItem* _box = nullptr;           // owned by the dialog
    DialogItem* _radioA = nullptr;        // owned by the dialog
    DialogItem* _radioB = nullptr;        // owned by the dialog
    DialogItem* _input = nullptr;         // owned by the dialog
    std::unique_ptr<Image> _alphaPicture; // outlives the dialogs, deleted at tear-down
};

// A dialog whose scene paints in a format with an alpha channel, as the
// screen's own format is under X11.
class AlphaFormatDialog : public CastMemberDialogImage {
public:
    // The 1 x 1 surface is made for its pixel format alone: 32 bits with the top byte as alpha.
    AlphaFormatDialog(Cast* scene, int id)
        : CastMemberDialogImage(scene, id, nullptr, nullptr),
          _formatOf(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xff0000, 0xff00, 0xff, 0xff000000))
    {}
    ~AlphaFormatDialog() override { SDL_FreeSurface(_formatOf); }
    SDL_PixelFormat* GetSWPixelFormat() override { return _formatOf ? _formatOf->format : nullptr; }

private:
    SDL_Surface* _formatOf; // owned; its format is the scene's paint format here
};

// Compares the alpha of one pixel in the picture and in the dialog's canvas after Show, at column
// 200 of row 150, the middle of a 400 x 300 panel. The index w * 150 + 200 counts in whole pixels,
// which holds while a 32-bit row has no padding.
TEST_F(ImageDialog, TheBackPictureStaysOpaqueOnACanvasWithAnAlphaChannel)
{
    // A picture with alpha of its own: the credits, opaque in their panel.
    _alphaPicture.reset(new Image("images/dialog/credits.png", Canvas::Format32Alpha()));
    Image& picture = *_alphaPicture;
    ASSERT_NE(picture.GetCanvas(), nullptr);
    auto* dialog = Keep(new AlphaFormatDialog(Scene(), 9));
    dialog->InitBackground(&picture, false);
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false, 200));
    SDL_Surface* canvas = dialog->GetCanvas()->GetSurface();
    ASSERT_NE(canvas->format->Amask, 0u) << "the case under test: a canvas with alpha";
    SDL_Surface* back = picture.GetCanvas()->GetSurface();
    ASSERT_NE(back->format->Amask, 0u);
    Uint8 r, g, b, a, backA;
    SDL_LockSurface(back);
    const Uint32 backPixel = static_cast<Uint32*>(back->pixels)[back->w * 150 + 200];
    SDL_UnlockSurface(back);
    SDL_GetRGBA(backPixel, back->format, &r, &g, &b, &backA);
    SDL_LockSurface(canvas);
    const Uint32 pixel = static_cast<Uint32*>(canvas->pixels)[canvas->w * 150 + 200];
    SDL_UnlockSurface(canvas);
    // This overwrites r, g and b from the first call; alpha is kept apart in backA and a because
    // it is what the test compares.
    SDL_GetRGBA(pixel, canvas->format, &r, &g, &b, &a);
    EXPECT_EQ(a, back->format->Amask ? backA : 255)
        << "a blend onto the see-through canvas left it see-through";
}

// Exit codes give the key roles: code 1 makes button 11 the Enter item and code 2 makes button 12
// the Esc item. Places of -1 centre the dialog, so 400 x 300 lands at (800 - 400) / 2 = 200 and
// (600 - 300) / 2 = 150.
TEST_F(ImageDialog, ShowAddsTheRecordedButtonsWithTheirKeyRoles)
{
    RecordingImageDialog* dialog = MakeDialog(false);
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false, 200));
    EXPECT_EQ(dialog->GetClassMemberType(), 7);
    EXPECT_EQ(dialog->GetButtons().size(), 4u) << "a record without a picture adds nothing";
    EXPECT_EQ(dialog->GetEnterKeyItem()->GetID(), 11);
    EXPECT_EQ(dialog->GetEscKeyItem()->GetID(), 12);
    EXPECT_EQ(dialog->GetItemByID(15)->GetX(), 280) << "recorded places are kept";
    EXPECT_EQ(dialog->GetW(), 400);
    EXPECT_EQ(dialog->GetH(), 300);
    EXPECT_EQ(dialog->GetX(), 200);
    EXPECT_EQ(dialog->GetY(), 150);
}

// The sprite's size stops at 800 x 600 while the canvas keeps the picture's 1024 x 768, so code
// must not take one size for the other.
TEST_F(ImageDialog, ALargeBackPictureGivesAnEightHundredBySixHundredSpriteAndAFullCanvas)
{
    Canvas big(1024, 768);
    Image picture(&big);
    RecordingImageDialog* dialog = Keep(new RecordingImageDialog(Scene(), 7, &_log));
    dialog->InitBackground(&picture, false);
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false, 0));
    EXPECT_EQ(dialog->GetW(), 800);
    EXPECT_EQ(dialog->GetH(), 600);
    EXPECT_EQ(dialog->GetCanvas()->GetW(), 1024);
    EXPECT_EQ(dialog->GetCanvas()->GetH(), 768);
}

TEST_F(ImageDialog, WithoutABackPictureShowIsRefused)
{
    RecordingImageDialog* dialog = Keep(new RecordingImageDialog(Scene(), 7, &_log));
    EXPECT_FALSE(dialog->Show(0, 0, -1, -1, false, 0));
    EXPECT_EQ(Scene()->GetDialog(), nullptr);
}

TEST_F(ImageDialog, ExitCodesReportCommitRevertOrJustClose)
{
    struct Case {
        int button;
        bool closes;
        Log log;
    };
    // Exit code 0 reports the click and stays open. Code 1 first reports the boxes, radio buttons
    // and text, each to the dialog and then to the listener, before the detach and the click.
    // Codes 2 and 5 close without any "set" or "text" line.
    const Case cases[] = {
        {10, false, {"self clicked 7 10 3", "clicked 7 10 3"}},
        {11,
         true,
         {"self set 7 30 0 1", "set 7 30 0 1", "self set 7 31 1 0", "set 7 31 1 0", "self set 7 31 2 1",
          "set 7 31 2 1", "self text 7 32 0 Bob", "text 7 32 0 Bob", "self detached 7", "detached 7",
          "self clicked 7 11 3", "clicked 7 11 3"}},
        {12, true, {"self detached 7", "detached 7", "self clicked 7 12 3", "clicked 7 12 3"}},
        {15, true, {"self detached 7", "detached 7", "self clicked 7 15 3", "clicked 7 15 3"}},
    };
    for (const Case& c : cases) {
        _log.clear();
        RecordingImageDialog* dialog = MakeDialog(false);
        ASSERT_TRUE(dialog->Show(0, 0, 0, 0, false, 0));
        Settle();
        // The box goes from off to on and the choice moves from "Slow" to "Fast", so that a
        // commit, a revert and a plain close leave different states behind.
        ClickItem(_box);
        ClickItem(_radioB);
        _log.clear();
        ClickItem(dialog->GetItemByID(c.button));
        EXPECT_EQ(_log, c.log) << c.button;
        EXPECT_EQ(Scene()->GetDialog() == nullptr, c.closes) << c.button;
        // Committed on 1, reverted on 2, left as they are otherwise.
        const bool committed = c.button == 11;
        // The closed dialog's items are still readable here, as the dialog is deleted at the end
        // of the round. After codes 0 and 5 the box shows on while its committed state is still
        // off.
        EXPECT_EQ(_box->GetCommittedState(), committed) << c.button;
        EXPECT_EQ(_box->GetState(), c.button != 12) << c.button;
        EXPECT_EQ(_radioA->GetState(), c.button == 12) << c.button;
        DeleteDialogs();
    }
}

TEST_F(ImageDialog, AnImmediateBoxIsNotReportedAgainWhenTheDialogCommits)
{
    RecordingImageDialog* dialog = MakeDialog(true);
    ASSERT_TRUE(dialog->Show(0, 0, 0, 0, false, 0));
    Settle();
    ClickItem(_box);
    EXPECT_EQ(_log, (Log{"self set 7 30 0 1", "set 7 30 0 1"}));
    _log.clear();
    ClickItem(dialog->GetItemByID(11));
    // The substring "set 7 30" also matches inside "self set 7 30", so one search rules out a
    // second report to either receiver.
    for (const std::string& line : _log)
        EXPECT_EQ(line.find("set 7 30"), std::string::npos) << line;
}

// The refusal suppresses the click report too, not just the detach, so the log stays empty.
TEST_F(ImageDialog, ARefusedValidationKeepsTheDialogOpenWithoutAReport)
{
    RecordingImageDialog* dialog = MakeDialog(false);
    dialog->refuseClose = true;
    ASSERT_TRUE(dialog->Show(0, 0, 0, 0, false, 0));
    Settle();
    ClickItem(dialog->GetItemByID(11));
    EXPECT_TRUE(_log.empty());
    EXPECT_EQ(Scene()->GetDialog(), dialog);
}

// A dialog that takes a closing click over in its own handler.
class TakingOver : public RecordingImageDialog {
public:
    using RecordingImageDialog::RecordingImageDialog;
    // The base handler runs first, so the "self clicked" line is still logged. Clearing
    // _pressedItem before returning is what marks the click as taken, and the listener's "clicked"
    // line then stays out.
    void DialogButtonClicked(int d, int i, int how) override
    {
        RecordingImageDialog::DialogButtonClicked(d, i, how);
        _pressedItem = nullptr;
    }
};

TEST_F(ImageDialog, TheListenerIsNotToldOfAClickTheDialogTookOver)
{
    TakingOver* dialog = Keep(new TakingOver(Scene(), 7, &_log));
    dialog->InitBackground(Back(), false);
    dialog->SetListener(&_listener);
    dialog->SetFadeOutTime(0);
    dialog->InitButton(Ok(), FrPoint(100, 250), 11, 1);
    ASSERT_TRUE(dialog->Show(0, 0, 0, 0, false, 0));
    Settle();
    ClickItem(dialog->GetItemByID(11));
    // The listener still hears "detached", because without a fade-out the close comes before the
    // click handler runs.
    EXPECT_EQ(_log, (Log{"self detached 7", "detached 7", "self clicked 7 11 3"}));
}

} // namespace
