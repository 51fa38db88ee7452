// The dialog's input: who is told what, in which order, when a dialog closes
// by mouse, Enter or Esc; presses, drags and releases on items; keys and
// typing; the list-box arrows; hover frames.

#include "framework/dialogs/DialogTestSupport.h"

#include "media/Canvas.h"

using namespace dialogtest;

namespace {

// Drives a dialog with simulated mouse, key and frame steps and checks both its state and the
// order of the calls it makes. Handlers of the dialog and of its listener append to one log, with
// "self" marking the dialog's own lines. MakeDialog prepares OK and Cancel but leaves showing to
// the test, while MakeInputs shows its dialog at once and sets no listener. The tests that use OK
// or Cancel pass 1 as the first argument of Show and fetch the buttons afterwards. Loops over
// cases call DeleteDialogs before building the next dialog.
class DialogInput : public DialogTest {
protected:
    // A plain dialog with Cancel and OK at a fixed place, heard by _listener.
    RecordingDialog* MakeDialog(int fadeOut)
    {
        RecordingDialog* dialog = Keep(new RecordingDialog(Scene(), 7, &_log));
        dialog->SetButtonImages(Ok(), CancelPicture());
        dialog->InitTextFont(TextFont(), Color(255, 255, 255), 1, Color(0, 0, 0));
        dialog->SetListener(&_listener);
        dialog->SetFadeOutTime(fadeOut);
        // The line is 300 wide and 2 high at the dialog's top left. Tests that need a spot without
        // an item click at (150, 1) from the dialog's corner, which is on it.
        dialog->AddLine(0, 0, 300, 2);
        return dialog;
    }
    // A dialog with text inputs (limit 8 each) and nothing else.
    RecordingDialog* MakeInputs(int count, bool lettersOnly, int limit = 8)
    {
        RecordingDialog* dialog = Keep(new RecordingDialog(Scene(), 7, &_log));
        Color text(0, 0, 0);
        Color back(255, 255, 255);
        // Inputs get ids 20, 21 and so on, and stand 40 apart with a height of 30, so they do not
        // overlap. The first one has the focus after Show.
        for (int i = 0; i < count; ++i)
            dialog->AddTextInput("", 10, 10 + 40 * i, 200, 30, 20 + i, TextFont(), text, back, limit,
                                 lettersOnly, 0);
        dialog->Show(0, 0, 100, 100, false);
        return dialog;
    }
    // Passes the key, modifiers, character and letter-or-digit flag separately, so a test can
    // combine them freely. The result tells whether the dialog took the key, which is not the same
    // as having typed something.
    bool Key(CastMemberDialog* dialog, int key, unsigned short unicode, bool alnum, int mod = 0)
    {
        return dialog->KeyDown(static_cast<SDLKey>(key), static_cast<SDLMod>(mod), unicode, alnum);
    }

    Log _log;
    RecordingListener _listener{&_log};
};

TEST_F(DialogInput, AMouseCloseReportsTheDetachBeforeTheClickUnlessItFadesOut)
{
    struct Case {
        int fadeOut;
        Log beforeFade;
        Log afterFade;
    };
    // With no fade-out the detach is reported before the click. With 300 ms the click is reported
    // on release and the detach follows when the fade has ended.
    const Case cases[] = {
        {0, {"self detached 7", "detached 7", "self clicked 7 1 0", "clicked 7 1 0"}, {}},
        {300, {"self clicked 7 1 0", "clicked 7 1 0"}, {"self detached 7", "detached 7"}},
    };
    for (const Case& c : cases) {
        _log.clear();
        RecordingDialog* dialog = MakeDialog(c.fadeOut);
        ASSERT_TRUE(dialog->Show(1, 0, 100, 100, false));
        Settle();
        DialogItem* ok = dialog->GetOkButton();
        Press(CentreX(ok), CentreY(ok));
        EXPECT_TRUE(ok->GetState()) << "drawn pressed";
        Release(CentreX(ok), CentreY(ok));
        EXPECT_EQ(_log, c.beforeFade) << c.fadeOut;
        // Emptied so that the second comparison sees just what the later frames add: the detach
        // after a fade, or nothing when the dialog had already gone.
        _log.clear();
        RunFor(400, 10); // past the fade-out, which counts time
        EXPECT_EQ(_log, c.afterFade) << c.fadeOut;
        EXPECT_EQ(Scene()->GetDialog(), nullptr);
        DeleteDialogs();
    }
}

TEST_F(DialogInput, EnterAndEscTellTheDialogZeroAndTheListenerOne)
{
    struct Case {
        int key;
        bool enterItemIsOk;
        Log log;
    };
    // For a closing key the dialog's handler gets 0 as the last number and the listener gets 1. A
    // mouse click on the same button gives 0 to both.
    const Case cases[] = {
        {SDLK_RETURN, true, {"self detached 7", "detached 7", "self clicked 7 1 0", "clicked 7 1 1"}},
        {SDLK_KP_ENTER, true, {"self detached 7", "detached 7", "self clicked 7 1 0", "clicked 7 1 1"}},
        {SDLK_ESCAPE, false, {"self detached 7", "detached 7", "self clicked 7 2 0", "clicked 7 2 1"}},
    };
    for (const Case& c : cases) {
        _log.clear();
        RecordingDialog* dialog = MakeDialog(0);
        ASSERT_TRUE(dialog->Show(1, 0, 100, 100, false));
        // The key items can be set only now, because Show creates the two buttons.
        dialog->SetEnterKeyItem(dialog->GetOkButton());
        dialog->SetEscKeyItem(dialog->GetCancelButton());
        EXPECT_TRUE(Key(dialog, c.key, 0, false));
        EXPECT_EQ(_log, c.log) << c.key;
        DeleteDialogs();
    }
}

TEST_F(DialogInput, AnEnterButtonThatDoesNotCloseReportsAndStays)
{
    RecordingDialog* dialog = MakeDialog(0);
    dialog->Show(0, 0, 100, 100, false);
    // Id 5 with exit code 0: pressing it reports but does not close.
    DialogItem* apply = dialog->AddButton(Ok(), 10, 10, 5, 0);
    dialog->SetEnterKeyItem(apply);
    // False here means that the dialog did not close, not that the key was ignored, as the two log
    // lines show.
    EXPECT_FALSE(dialog->EnterKeyPressed());
    EXPECT_EQ(_log, (Log{"self clicked 7 5 0", "clicked 7 5 1"}));
    EXPECT_EQ(Scene()->GetDialog(), dialog);
}

TEST_F(DialogInput, AnOkThatFailsValidationKeepsTheDialogOpenAndCommitsNothing)
{
    RecordingDialog* dialog = MakeDialog(0);
    ASSERT_NE(dialog->AddCheckBox("Music", 10, 10, 30, false, 8, false, CheckBox()), nullptr);
    dialog->Show(1, 0, 100, 100, false);
    dialog->SetEnterKeyItem(dialog->GetOkButton());
    // While this is set, OK changes nothing and reports nothing. Clearing it lets the same dialog
    // close on the next Enter, so a refusal leaves no state behind that blocks a retry.
    dialog->refuseClose = true;
    EXPECT_FALSE(dialog->EnterKeyPressed());
    EXPECT_TRUE(_log.empty());
    EXPECT_EQ(Scene()->GetDialog(), dialog);
    dialog->refuseClose = false;
    EXPECT_TRUE(dialog->EnterKeyPressed());
    // The box was not clicked, yet its state 0 is reported: a commit does not limit itself to
    // boxes that changed.
    EXPECT_EQ(_log.front(), "self set 7 30 0 0") << "the box is committed on OK";
}

// The box starts on, and that starting value counts as its committed state. The click turns it off
// without committing, so Esc brings it back to on.
TEST_F(DialogInput, CancelRevertsBoxesToTheirCommittedState)
{
    RecordingDialog* dialog = MakeDialog(0);
    DialogItem* box = dialog->AddCheckBox("Music", 10, 10, 30, true, 8, false, CheckBox());
    ASSERT_NE(box, nullptr);
    dialog->Show(1, 0, 100, 100, false);
    Settle();
    Click(box->GetScreenX() + 5, box->GetScreenY() + 5);
    EXPECT_FALSE(box->GetState());
    dialog->SetEscKeyItem(dialog->GetCancelButton());
    dialog->EscKeyPressed();
    EXPECT_TRUE(box->GetState());
}

// The press stays tied to the button while the pointer wanders, and the button is drawn down or up
// as the pointer is over it or not. Where the release happens decides: at (5, 5) it logs nothing,
// back on the button it clicks.
TEST_F(DialogInput, APressDraggedOffAButtonReportsNothingAndBackOverItClicks)
{
    RecordingDialog* dialog = MakeDialog(0);
    dialog->Show(1, 0, 100, 100, false);
    Settle();
    DialogItem* ok = dialog->GetOkButton();
    Press(CentreX(ok), CentreY(ok));
    Drag(5, 5);
    EXPECT_FALSE(ok->GetState()) << "drawn up while the pointer is away";
    Release(5, 5);
    EXPECT_TRUE(_log.empty());
    Press(CentreX(ok), CentreY(ok));
    Drag(5, 5);
    Drag(CentreX(ok), CentreY(ok));
    EXPECT_TRUE(ok->GetState());
    Release(CentreX(ok), CentreY(ok));
    EXPECT_EQ(_log.back(), "clicked 7 1 0");
}

// A release gives a dialog back only the depth its own press took for a
// drag: clicks leave it where it stands.
TEST_F(DialogInput, AClickLeavesAStackedDialogInFrontOfTheOneBeneath)
{
    RecordingDialog* beneath = MakeDialog(0);
    beneath->Show(1, 0, 100, 100, false);
    RecordingDialog* above = MakeDialog(0);
    // As the name entry over the player list: it cannot be dragged.
    above->AllowDragging(false);
    above->Show(1, 0, 100, 100, true);
    Settle();
    // An earlier place in the walk order means nearer to the viewer, so this is true while the
    // second dialog is in front of the first.
    auto nearer = [&] {
        const std::vector<CastMember*>& order = Scene()->WalkOrder();
        return std::find(order.begin(), order.end(), above) < std::find(order.begin(), order.end(), beneath);
    };
    ASSERT_TRUE(nearer());
    // Read before the click, because press and release together must leave the depth unchanged. A
    // release that gave back depth which this undraggable dialog's press had not taken would push
    // it behind the other.
    const int depth = above->GetPriority();
    Click(above->GetX() + 150, above->GetY() + 1); // its line, where no item takes the press
    EXPECT_EQ(above->GetPriority(), depth);
    EXPECT_TRUE(nearer()) << "the dialog that takes the presses is painted over the one beneath";
}

TEST_F(DialogInput, OfTwoOverlappingButtonsTheLaterTakesThePress)
{
    RecordingDialog* dialog = MakeDialog(0);
    dialog->AddButton(Ok(), 10, 10, 5, 1);
    DialogItem* later = dialog->AddButton(CancelPicture(), 30, 10, 6, 1);
    dialog->Show(0, 0, 100, 100, false);
    Settle();
    // The second button starts 20 to the right of the first, so this point is 25 from the first
    // one's left edge and inside both while the first picture is wider than that. No release
    // follows, so the pressed item can still be read.
    Press(later->GetScreenX() + 5, later->GetScreenY() + 5);
    EXPECT_EQ(dialog->GetPressedItem(), later);
}

TEST_F(DialogInput, ExitOnAnyClickClosesAsEscOnEmptySpace)
{
    RecordingDialog* dialog = MakeDialog(0);
    dialog->Show(1, 0, 100, 100, false);
    dialog->SetEscKeyItem(dialog->GetCancelButton());
    dialog->SetExitOnAnyClick(true);
    Settle();
    // The click lands on the line, where there is no item. The listener gets 1 as the last number,
    // as for the Esc key, although a mouse click caused the close.
    Click(dialog->GetX() + 150, dialog->GetY() + 1);
    EXPECT_EQ(_log, (Log{"self detached 7", "detached 7", "self clicked 7 2 0", "clicked 7 2 1"}));
}

TEST_F(DialogInput, KeysTheDialogAlwaysTakesAndTheKeypadDigits)
{
    struct Case {
        int key;
        int mod;
        unsigned short unicode;
        bool alnum;
        bool taken;
        std::string text;
    };
    // Taken and typed are separate results. The keypad period is taken but leaves the text empty,
    // while '-' is neither taken nor typed in an input for letters and digits. With Num Lock on, a
    // keypad digit types although its character is 0, so it must come from the key itself.
    const Case cases[] = {
        {SDLK_KP7, 0x1000, 0, false, true, "7"}, // Num Lock: keypad digits type
        {SDLK_KP0, 0x1000, 0, false, true, "0"},   {SDLK_KP9, 0x1000, 0, false, true, "9"},
        {SDLK_KP7, 0, 0, false, false, ""}, // without it: not a character
        {SDLK_RETURN, 0, 13, false, true, ""},     {SDLK_KP_ENTER, 0, 13, false, true, ""},
        {SDLK_ESCAPE, 0, 27, false, true, ""},     {SDLK_DELETE, 0, 127, false, true, ""},
        {SDLK_KP_PERIOD, 0, '.', false, true, ""}, {SDLK_UP, 0, 0, false, true, ""},
        {SDLK_DOWN, 0, 0, false, true, ""},        {SDLK_RIGHT, 0, 0, false, true, ""},
        {SDLK_LEFT, 0, 0, false, true, ""},        {'a', 0, 'a', true, true, "a"},
        {'-', 0, '-', false, false, ""},    // letters and digits only
        {0x1f4, 0, 0x20ac, true, true, ""}, // outside 1..127: taken, dropped
    };
    for (const Case& c : cases) {
        RecordingDialog* dialog = MakeInputs(1, true);
        DialogItem* input = dialog->GetFocusedInput();
        EXPECT_EQ(Key(dialog, c.key, c.unicode, c.alnum, c.mod), c.taken) << c.key;
        EXPECT_EQ(input->GetText(), c.text) << c.key;
        DeleteDialogs();
    }
}

// The dialog still exists and has a focused input after these steps, but it is no longer the
// scene's current dialog. The same 'a' that types into a current dialog is therefore neither taken
// nor entered.
TEST_F(DialogInput, KeysReachOnlyTheScenesCurrentDialog)
{
    RecordingDialog* dialog = MakeInputs(1, false);
    dialog->SetCast(nullptr);
    dialog->SetCast(Scene());
    Scene()->ForceDialogsDispose(false);
    EXPECT_FALSE(Key(dialog, 'a', 'a', true));
    EXPECT_EQ(dialog->GetFocusedInput()->GetText(), "");
}

TEST_F(DialogInput, TypingRespectsLimitCaseAndFilterAndClicksPerCharacter)
{
    // Limit 3 and no letters-only filter, so '-' is accepted here. "ab-" becomes "AB-" and fills
    // the input exactly.
    RecordingDialog* free = MakeInputs(1, false, 3);
    DialogItem* input = free->GetFocusedInput();
    input->SetUppercaseOnly(true);
    for (char c : std::string("ab-"))
        EXPECT_TRUE(Key(free, c, static_cast<unsigned short>(c), c != '-'));
    EXPECT_EQ(input->GetText(), "AB-");
    EXPECT_EQ(_played, (Log{"AU_TYPECLICK", "AU_TYPECLICK", "AU_TYPECLICK"})) << "a click per character";
    // At the limit the key still counts as taken, but the text and the number of sounds stay at
    // three.
    EXPECT_TRUE(Key(free, 'c', 'c', true)) << "taken at the limit";
    EXPECT_EQ(input->GetText(), "AB-") << "and dropped";
    EXPECT_EQ(_played.size(), 3u) << "silently";
    EXPECT_TRUE(Key(free, SDLK_BACKSPACE, 8, false));
    EXPECT_EQ(input->GetText(), "AB");
}

TEST_F(DialogInput, TabCyclesTwoOrMoreInputsAndTypesATabIntoASingleOne)
{
    RecordingDialog* three = MakeInputs(3, true);
    std::vector<DialogItem*> inputs(three->GetTextInputs().begin(), three->GetTextInputs().end());
    EXPECT_EQ(three->GetFocusedInput(), inputs[0]);
    // Starting from input 0, four tabs visit 1, 2, 0 and 1, which includes the wrap from the last
    // input to the first.
    for (int i : {1, 2, 0, 1}) {
        EXPECT_TRUE(Key(three, SDLK_TAB, 9, false));
        EXPECT_EQ(three->GetFocusedInput(), inputs[size_t(i)]);
        EXPECT_TRUE(inputs[size_t(i)]->GetCaret());
    }
    // The caret moves with the focus, which ended on input 1.
    EXPECT_FALSE(inputs[0]->GetCaret());
    DeleteDialogs();

    // With a single input there is nowhere to move to, so Tab is treated as a character: it is
    // typed when the filter allows it, and not taken when the input accepts letters and digits
    // only.
    RecordingDialog* one = MakeInputs(1, false);
    EXPECT_TRUE(Key(one, SDLK_TAB, 9, false));
    EXPECT_EQ(one->GetFocusedInput()->GetText(), "\t");
    DeleteDialogs();
    RecordingDialog* lettersOnly = MakeInputs(1, true);
    EXPECT_FALSE(Key(lettersOnly, SDLK_TAB, 9, false));
}

TEST_F(DialogInput, ClickingAnInputFocusesIt)
{
    RecordingDialog* dialog = MakeInputs(2, true);
    Settle();
    DialogItem* second = dialog->GetTextInputs().back();
    // The first input has the focus until now. The point (20, 10) lies well inside the 200 x 30
    // input.
    Click(second->GetScreenX() + 20, second->GetScreenY() + 10);
    EXPECT_EQ(dialog->GetFocusedInput(), second);
}

TEST_F(DialogInput, ListBoxArrowsAndSliderFollowTheScrollPosition)
{
    RecordingDialog* dialog = Keep(new RecordingDialog(Scene(), 7, &_log));
    std::vector<std::string> lines;
    for (int i = 0; i < 10; ++i)
        lines.push_back("Line " + std::to_string(i));
    Color text(0, 0, 0);
    Color back(255, 255, 255);
    Color hilight(250, 220, 120);
    DialogItem* up = dialog->AddCustomButton(ArrowUp(), 200, 0, 40, 4, 0);
    DialogItem* down = dialog->AddCustomButton(ArrowDown(), 200, 100, 41, 4, 0);
    DialogItem* slider = dialog->AddSlider(TrackLeft(), TrackRight(), Knob(), 100, false, 0, 220, 0, 42);
    // The arrows and the slider are registered before the list is added, so they are already known
    // when the list turns out to be scrollable.
    dialog->SetUpArrowItem(up);
    dialog->SetDownArrowItem(down);
    dialog->SetSliderItem(slider);
    // Four lines of the font's row height fit the box.
    const int row = TextFont()->TextDim("L").h;
    // Ten lines with four visible leave scroll positions 0 to 6.
    DialogItem* list =
        dialog->AddListBox(lines, 0, 10, 10, 200, row * 4 + 2, 43, TextFont(), text, back, hilight, 16);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetListBoxNumLines(), 4);
    EXPECT_TRUE(dialog->UpArrowShown()) << "all three shown together as soon as the list can scroll";
    EXPECT_TRUE(dialog->DownArrowShown());
    EXPECT_TRUE(dialog->SliderShown());

    struct Case {
        int pos;
        bool up;
        bool down;
        int sliderValue;
    };
    // The slider runs against the scroll position: 0 gives 100, 3 of 6 gives 50 and 6 gives 0.
    // Both arrows stay shown even at the two ends.
    for (const Case& c : {Case{3, true, true, 50}, Case{6, true, true, 0}, Case{0, true, true, 100}}) {
        list->SetListBoxScrollPos(c.pos);
        dialog->CheckArrows();
        EXPECT_EQ(dialog->UpArrowShown(), c.up) << c.pos;
        EXPECT_EQ(dialog->DownArrowShown(), c.down) << c.pos;
        EXPECT_EQ(slider->GetSliderValue(), c.sliderValue) << c.pos;
    }
    // Positions outside the range are clamped, not refused: -3 becomes 0 and 99 becomes 10 - 4 =
    // 6.
    list->SetListBoxScrollPos(-3);
    EXPECT_EQ(list->GetListBoxScrollPos(), 0);
    list->SetListBoxScrollPos(99);
    EXPECT_EQ(list->GetListBoxScrollPos(), 6);
}

TEST_F(DialogInput, HoverFramesFollowThePointerWithoutAPress)
{
    RecordingDialog* dialog = MakeDialog(0);
    dialog->Show(1, 0, 100, 100, false);
    Settle();
    DialogItem* ok = dialog->GetOkButton();
    MoveMouse(CentreX(ok), CentreY(ok));
    // Moving the pointer alone is not enough for the test; hover is checked after a frame has run
    // with the new position.
    Frame(Now() + 1);
    EXPECT_TRUE(ok->GetHover());
    EXPECT_EQ(ok->GetPaintColumn(true), 2);
    MoveMouse(5, 5);
    Frame(Now() + 1);
    EXPECT_FALSE(ok->GetHover());
}

TEST_F(DialogInput, AnItemWithATooltipShowsItWhileThePointerIsOverIt)
{
    RecordingDialog* dialog = MakeDialog(0);
    dialog->Show(1, 0, 100, 100, false);
    Settle();
    DialogItem* ok = dialog->GetOkButton();
    ok->SetTooltipCfg("cfg/tooltip.cfg");
    ASSERT_NE(ok->GetTooltipCfg(), nullptr);
    MoveMouse(CentreX(ok), CentreY(ok));
    Frame(Now() + 1);
    ASSERT_NE(ok->GetTooltip(), nullptr) << "made on the first frame over the item";
    EXPECT_TRUE(Scene()->Contains(ok->GetTooltip()));
    MoveMouse(5, 5);
    Frame(Now() + 1);
    // Leaving the button hides the tool-tip but keeps the object, which is why it can still be
    // asked here.
    EXPECT_FALSE(ok->GetTooltip()->IsVisible()) << "hidden when the pointer leaves";
}

TEST_F(DialogInput, ATurnedOrScaledDialogRefusesPressesAndShrinksAboutItsCentre)
{
    RecordingDialog* dialog = MakeDialog(0);
    dialog->Show(1, 0, 100, 100, false);
    Settle();
    DialogItem* ok = dialog->GetOkButton();
    // A turned dialog refuses both the press on OK and the Enter key.
    dialog->SetRotation(10.0f);
    EXPECT_FALSE(dialog->MouseDown(CentreX(ok), CentreY(ok), 1));
    EXPECT_FALSE(dialog->EnterKeyPressed());
    dialog->SetRotation(0.0f);
    dialog->SetScale(0.5f, 0.5f);
    EXPECT_FALSE(dialog->AtRest());
    // Half of the width lost by scaling goes to the left side. A canvas 300 wide at 0.5 becomes
    // 150, which moves the left edge by (300 - 150) / 2 = 75, a quarter of 300. The tolerance of 1
    // below allows for rounding.
    EXPECT_EQ(dialog->GetScaledX(),
              dialog->GetX() + (dialog->GetCanvas()->GetW() - dialog->GetScaledWidth()) / 2);
    EXPECT_NEAR(dialog->GetScaledX() - dialog->GetX(), dialog->GetW() / 4, 1) << "a quarter of its width";
    dialog->SetUnscaled();
    EXPECT_TRUE(dialog->AtRest());
}

} // namespace

// A dialog left hidden in its scene (as the credits are after their close
// button) must cost nothing per frame: with the pointer resting over one of
// its buttons and an input focused, it takes no hover frame, shows no
// tool-tip, blinks no caret and marks nothing.
TEST_F(DialogInput, AHiddenDialogTakesNoHoverShowsNoTooltipAndMarksNothing)
{
    RecordingDialog* dialog = MakeDialog(0);
    Color text(0, 0, 0);
    Color back(255, 255, 255);
    // Added before Show so that the dialog comes up with a focused input, which gives it a caret
    // that could blink.
    dialog->AddTextInput("", 10, 10, 200, 30, 20, TextFont(), text, back, 8, false, 0);
    dialog->Show(1, 0, 100, 100, false);
    Settle();
    DialogItem* ok = dialog->GetOkButton();
    DialogItem* input = dialog->GetFocusedInput();
    ASSERT_NE(input, nullptr);
    ok->SetTooltipCfg("cfg/tooltip.cfg");
    ASSERT_NE(ok->GetTooltipCfg(), nullptr);

    dialog->Hide();
    // One frame after hiding paints away what the hiding itself marked; otherwise the first check
    // in the loop could find those marks.
    Frame(Now() + 1);
    const bool caret = input->GetCaret();
    // The pointer reaches the button only after the dialog was hidden, so no earlier hover or
    // tool-tip can blur the checks below.
    MoveMouse(CentreX(ok), CentreY(ok));
    // Steps of 16 ms over 1200 ms make about 75 frames.
    for (Uint32 end = Now() + 1200; Now() < end;) {
        // The frame's work without its painting: whatever the dialog marks
        // stays on the paint canvas until the render.
        scripttest::GameTicks() = Now() + 16;
        _manager->DoIt();
        EXPECT_TRUE(_manager->GetPaintCanvas()->GetDirtyRects().empty()) << "at " << Now();
        EXPECT_FALSE(dialog->IsDirty()) << "at " << Now();
        _manager->Render();
    }
    EXPECT_FALSE(ok->GetHover());
    // A tool-tip is created on the first frame over its item, so null shows that no hidden frame
    // got that far.
    EXPECT_EQ(ok->GetTooltip(), nullptr);
    EXPECT_EQ(input->GetCaret(), caret) << "no blink while hidden";

    // Shown again, it answers the pointer as before.
    dialog->Show();
    // The pointer has not moved since it was put over the button, so one frame after showing must
    // be enough for hover and tool-tip.
    Frame(Now() + 1);
    EXPECT_TRUE(ok->GetHover());
    ASSERT_NE(ok->GetTooltip(), nullptr);
    EXPECT_TRUE(ok->GetTooltip()->IsVisible());
}
