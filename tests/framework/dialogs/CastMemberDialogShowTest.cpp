// The dialog sprite being shown: standard buttons and the automatic size,
// centring, its own script (time-outs and the flash after an outside
// press), fades and the skin's border width.

#include "framework/dialogs/DialogTestSupport.h"

#include "dialogs/DialogAttributes.h"
#include "media/Canvas.h"

#include <vector>

using namespace dialogtest;

namespace {

// Records when each of its states ran.
class TimedDialog : public RecordingDialog {
public:
    TimedDialog(Cast* scene, int id, Log* sink) : RecordingDialog(scene, id, sink) {}
    void DoState(int state) override
    {
        // The tick is taken before the base class acts, so it is the time at which the state
        // began.
        ran.push_back({state, scripttest::GameTicks()});
        RecordingDialog::DoState(state);
    }
    // Zero means that the state has not run. The time-out test relies on this for a dialog that
    // never closes.
    Uint32 FirstTime(int state) const
    {
        for (const auto& r : ran)
            if (r.first == state)
                return r.second;
        return 0;
    }
    std::vector<std::pair<int, Uint32>> ran;
};

class DialogShow : public DialogTest {
protected:
    // The pictures are set here because Show makes its standard buttons from them. Each dialog
    // writes to the fixture's log, and a test with several dialogs tells them apart by id.
    RecordingDialog* MakeDialog(int id = 7)
    {
        RecordingDialog* dialog = Keep(new RecordingDialog(Scene(), id, &_log));
        dialog->SetButtonImages(Ok(), CancelPicture());
        return dialog;
    }
    Log _log;
};

TEST_F(DialogShow, ModeTwoOnAnEmptyDialogGivesOneEscButtonAndTheSmallestSize)
{
    RecordingDialog* dialog = MakeDialog();
    ASSERT_TRUE(dialog->Show(2, 0, -1, -1, false));
    // The size of one button picture, from which the dialog's size and the button's place follow.
    const int fw = 80;
    const int fh = 36;
    ASSERT_EQ(dialog->GetItems().size(), 1u);
    DialogItem* button = dialog->GetItems().front();
    EXPECT_EQ(button->GetID(), 1);
    EXPECT_EQ(button->GetExit(), 1);
    EXPECT_EQ(dialog->GetEscKeyItem(), button);
    EXPECT_EQ(dialog->GetEnterKeyItem(), nullptr);
    // 2 * 80 + 21 = 181 wide and 36 + 17 = 53 high. The button starts at 86 and ends at 166, and
    // its lower edge meets that of the dialog.
    EXPECT_EQ(dialog->GetW(), 2 * fw + 21);
    EXPECT_EQ(dialog->GetH(), fh + 17);
    EXPECT_EQ(button->GetX(), fw + 6);
    EXPECT_EQ(button->GetY(), 17);
    // The halves are cut to whole pixels: (800 - 181) / 2 = 309 and (600 - 53) / 2 = 273.
    EXPECT_EQ(dialog->GetX(), (800 - (2 * fw + 21)) / 2) << "centred";
    EXPECT_EQ(dialog->GetY(), (600 - (fh + 17)) / 2);
    EXPECT_EQ(Scene()->GetDialog(), dialog);
    EXPECT_FALSE(dialog->IsInitializing());
}

TEST_F(DialogShow, ModeOnePutsCancelRightmostAndOkSevenPixelsToItsLeft)
{
    RecordingDialog* dialog = MakeDialog();
    ASSERT_TRUE(dialog->Show(1, 0, 10, 20, false));
    DialogItem* ok = dialog->GetOkButton();
    DialogItem* cancel = dialog->GetCancelButton();
    // Both buttons are used through their pointers from here on, so the test stops if either is
    // missing.
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(cancel->GetID(), 2);
    EXPECT_EQ(cancel->GetExit(), 2);
    EXPECT_EQ(cancel->GetX(), 80 + 6);
    EXPECT_EQ(ok->GetX(), cancel->GetX() - 80 - 7);
    // 86 - 80 - 7 = -1: in a dialog of the smallest size the OK button begins one pixel left of
    // the dialog's edge. The number is spelled out so that a change of the layout shows.
    EXPECT_EQ(ok->GetX(), -1);
    EXPECT_EQ(ok->GetY(), cancel->GetY());
    // Unlike the single button of mode 2, these two are not tied to the Enter and Esc keys. A test
    // that needs an Enter item has to set it.
    EXPECT_EQ(dialog->GetEnterKeyItem(), nullptr);
    EXPECT_EQ(dialog->GetEscKeyItem(), nullptr);
    EXPECT_EQ(dialog->GetX(), 10);
    EXPECT_EQ(dialog->GetY(), 20);
}

TEST_F(DialogShow, WithoutButtonPicturesNoStandardButtonsAreAdded)
{
    RecordingDialog* dialog = Keep(new RecordingDialog(Scene(), 7, &_log));
    // Missing pictures do not make Show fail. The dialog is shown without the buttons.
    ASSERT_TRUE(dialog->Show(2, 0, -1, -1, false));
    EXPECT_TRUE(dialog->GetItems().empty());
    EXPECT_EQ(dialog->GetEscKeyItem(), nullptr);
}

TEST_F(DialogShow, ItemsPastTheLimitsGiveTheLargestSizeAndATooLargeDialogHugsTheEdges)
{
    RecordingDialog* dialog = MakeDialog();
    // The picture's corner alone is near the far edge of the screen, so its extent goes past both
    // limits.
    dialog->AddImage(Back(), 790, 590, 1, 0, false, 5, 1, 0);
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false));
    EXPECT_EQ(dialog->GetW(), 820);
    EXPECT_EQ(dialog->GetH(), 600);
    // The right edges of dialog and screen meet, which puts the left edge at -20. The height just
    // fits, so y is 0.
    EXPECT_EQ(dialog->GetX(), 800 - 820) << "x = screen width - dialog width";
    EXPECT_EQ(dialog->GetY(), 0);
}

TEST_F(DialogShow, TheCentreOffsetMovesEveryCentredDialog)
{
    CastMemberDialog::SetCenterOffset(30, -40);
    RecordingDialog* dialog = MakeDialog();
    dialog->AddImage(Back(), 0, 0, 1, 0, false, 5, 1, 0);
    dialog->Show(0, 0, -1, -1, false);
    // The offset is shared by all dialogs, so it is set back right after Show, before any check,
    // and cannot shift the dialogs of other tests.
    CastMemberDialog::SetCenterOffset(0, 0);
    EXPECT_EQ(dialog->GetW(), 420);
    EXPECT_EQ(dialog->GetH(), 300);
    // 190 + 30 = 220 across and 150 - 40 = 110 down.
    EXPECT_EQ(dialog->GetX(), (800 - 420) / 2 + 30);
    EXPECT_EQ(dialog->GetY(), (600 - 300) / 2 - 40);
}

TEST_F(DialogShow, ASecondShowOnlyPreparesAndAStackedOneNeedsAnAttachedOne)
{
    RecordingDialog* dialog = MakeDialog();
    // The last argument asks for stacking over a dialog already shown. With none in the scene,
    // Show returns false.
    EXPECT_FALSE(dialog->Show(0, 0, 0, 0, true)) << "nothing to stack over";
    RecordingDialog* base = MakeDialog(8);
    base->AddLine(0, 0, 10, 10);
    ASSERT_TRUE(base->Show(0, 0, 0, 0, false));
    RecordingDialog* over = MakeDialog(9);
    over->AddLine(0, 0, 10, 10);
    ASSERT_TRUE(over->Show(0, 0, 0, 0, true));
    // The stacked dialog gets priority -1 and takes the place of the scene's current dialog.
    EXPECT_EQ(over->GetPriority(), -1);
    EXPECT_EQ(Scene()->GetDialog(), over);
}

TEST_F(DialogShow, StateOneComesAfterOneSecondAndTheTimeOutCountsFromIt)
{
    struct Case {
        int timeOut;
        int closesAfterStateOne; // -1: never
    };
    // The first second counts towards the time-out. Of 3000 ms, 2000 are left when state 1 runs.
    // 500 ms are already over by then, so the dialog closes at the next millisecond, and 0 means
    // no time-out.
    for (const Case& c : {Case{500, 1}, Case{3000, 2000}, Case{0, -1}}) {
        Log log;
        TimedDialog* dialog = Keep(new TimedDialog(Scene(), 7, &log));
        dialog->AddLine(0, 0, 10, 10);
        RecordingListener listener(&log);
        dialog->SetListener(&listener);
        // Without a fade-out the dialog is detached as soon as it closes, so no fade delays the
        // last log entries.
        dialog->SetFadeOutTime(0);
        const Uint32 start = Now();
        ASSERT_TRUE(dialog->Show(0, c.timeOut, 0, 0, false));
        // Millisecond frames where a state is due, so that its tick is
        // exact; 10 ms frames between, where nothing is.
        StepTo(start + 1, 1);
        StepTo(start + 1000 - 10, 10);
        StepTo(start + 1 + 1000 + 10, 1);
        const Uint32 stateOne = dialog->FirstTime(1);
        // The extra millisecond is the first frame after Show, from which the dialog's second is
        // counted.
        EXPECT_EQ(stateOne, start + 1 + 1000) << c.timeOut;
        if (c.closesAfterStateOne >= 0) {
            const Uint32 due = stateOne + Uint32(c.closesAfterStateOne);
            // For the 500 ms case the due time has already passed in the fine steps above, so the
            // current time is taken instead and the clock is not sent backwards.
            StepTo(std::max(Now(), due - 10), 10);
            StepTo(due + 10, 1);
        }
        // Nothing is due after that: a late close would still show.
        StepTo(start + 6000, 100);
        if (c.closesAfterStateOne < 0) {
            EXPECT_EQ(dialog->FirstTime(2), 0u);
            EXPECT_EQ(Scene()->GetDialog(), dialog);
        } else {
            EXPECT_EQ(dialog->FirstTime(2), stateOne + Uint32(c.closesAfterStateOne)) << c.timeOut;
            // The dialog's own handler comes before the listener's in both pairs, and the time-out
            // is reported before the detaching.
            EXPECT_EQ(log, (Log{"self timesup 7", "timesup 7", "self detached 7", "detached 7"}));
            EXPECT_EQ(Scene()->GetDialog(), nullptr);
        }
        // The dialog goes at the end of each turn, while the listener and the log it points to
        // still exist.
        DeleteDialogs();
    }
}

TEST_F(DialogShow, AnOutsidePressFlashesTheEnterButtonThreeTimes)
{
    RecordingDialog* dialog = MakeDialog();
    ASSERT_TRUE(dialog->Show(1, 0, 100, 100, false));
    DialogItem* ok = dialog->GetOkButton();
    // Mode 1 sets no Enter item, and without one the outside press would dim the dialog instead of
    // flashing the button.
    dialog->SetEnterKeyItem(ok);
    Settle();
    Press(5, 5);
    Release(5, 5);
    // The times at which the hover frame switched on and off.
    std::vector<std::pair<bool, Uint32>> changes;
    bool hover = false;
    const Uint32 start = Now();
    // Frames of one millisecond make each recorded time exact. The six changes span 5 * 130 = 650
    // ms, which leaves room for a seventh to show up if there were one.
    while (Now() < start + 1000) {
        Frame(Now() + 1);
        if (ok->GetHover() != hover) {
            hover = ok->GetHover();
            changes.push_back({hover, Now()});
        }
    }
    ASSERT_EQ(changes.size(), 6u);
    for (size_t i = 0; i < changes.size(); ++i) {
        // Even entries switch the hover frame on and odd ones off, so the flash ends with the
        // button in its normal look.
        EXPECT_EQ(changes[i].first, i % 2 == 0) << i;
        if (i > 0) {
            EXPECT_EQ(changes[i].second - changes[i - 1].second, 130u) << i;
        }
    }
    EXPECT_EQ(dialog->GetState(), 1) << "back to the time-out count";
    // Hover changes from the pointer count again once the flash is over.
    ok->SwapImages(true, false);
    EXPECT_TRUE(ok->GetHover());
}

TEST_F(DialogShow, AnOutsidePressWithoutEnterItemDimsTheDialogAndBringsItBack)
{
    struct Case {
        int alpha;
        int dimmed;
    };
    // The dip takes 64 off the alpha, 255 - 64 = 191, and stops at 1 where that would go below: 40
    // - 64 is negative.
    for (const Case& c : {Case{255, 191}, Case{40, 1}}) {
        RecordingDialog* dialog = MakeDialog();
        dialog->AddLine(0, 0, 100, 100);
        ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false));
        Settle();
        dialog->SetAlpha(c.alpha);
        ASSERT_EQ(dialog->GetAlpha(), c.alpha);
        Press(5, 5);
        Release(5, 5);
        EXPECT_EQ(dialog->GetDimmedAlpha(), c.dimmed);
        // State 11 runs in the next frame and starts the dip.
        Frame(Now() + 1);
        const Uint32 start = Now();
        int lowest = 255;
        Uint32 lowestAt = 0;
        // The dip takes 100 ms down and 100 ms up, so 300 ms also show that the alpha stays where
        // it was afterwards.
        while (Now() < start + 300) {
            Frame(Now() + 1);
            // Only a lower value counts, so the time kept is that of the first frame at the lowest
            // alpha.
            if (dialog->GetAlpha() < lowest) {
                lowest = dialog->GetAlpha();
                lowestAt = Now();
            }
        }
        EXPECT_EQ(lowest, c.dimmed) << c.alpha;
        EXPECT_EQ(lowestAt - start, 100u) << c.alpha;
        EXPECT_EQ(dialog->GetAlpha(), c.alpha) << "back after another 100 ms";
        DeleteDialogs();
    }
}

// A dialog's shadow carries the dialog's alpha in its pixels and is made
// again at every step of a fade, into the surface of the step before: each
// step must paint the very frame a dialog painting its first shadow at that
// alpha paints. (Per-pixel alpha dialog canvases, whose shadows follow the
// canvas's alpha; the shadow of a keyed canvas is compared in the canvas's
// own tests.)
TEST_F(DialogShow, EveryStepOfAFadePaintsTheFrameOfAFirstShadow)
{
    // The setting is shared by all dialogs. The old value is kept before the change and put back
    // by the destructor, also when a failed ASSERT leaves the test early.
    struct AlphaBlended {
        AlphaBlended() : was(CastMemberDialog::AlphaBlendedDialogBackgroundsEnabled())
        {
            CastMemberDialog::EnableAlphaBlendedDialogBackgrounds(true);
        }
        ~AlphaBlended() { CastMemberDialog::EnableAlphaBlendedDialogBackgrounds(was); }
        const bool was;
    } alphaBlended;
    const Color ground(200, 220, 180);
    // Paints the dialog on a fresh ground of one colour and returns the pixels as bytes, so that
    // two frames can be compared whole.
    auto frame = [&](CastMemberDialog* dialog) {
        Canvas target(300, 300);
        target.Clear(ground);
        dialog->Paint(&target, nullptr);
        // The shadow shows below the dialog.
        EXPECT_FALSE(target.GetPixel(dialog->GetX() + 8, dialog->GetY() + dialog->GetH() + 7).Equals(ground));
        SDL_Surface* s = target.GetSurface();
        std::vector<Uint8> bytes;
        for (int y = 0; y < s->h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            // Only the bytes of the pixels are copied. A row of the surface may be longer than
            // that, and the padding at its end is not part of the picture.
            bytes.insert(bytes.end(), row, row + s->w * s->format->BytesPerPixel);
        }
        return bytes;
    };
    auto make = [&] {
        RecordingDialog* dialog = MakeDialog();
        dialog->AddLine(0, 0, 100, 100);
        dialog->SetBackImage(Back());
        EXPECT_TRUE(dialog->Show(0, 0, 10, 10, false));
        dialog->SetDropShadow(6, 5, Color(30, 10, 60), 150);
        return dialog;
    };
    // The values fall and then rise from 7 to 180, so remains of a stronger or a weaker earlier
    // shadow would both show.
    const int alphas[] = {255, 230, 131, 64, 7, 180};
    std::vector<std::vector<Uint8>> firsts;
    for (int alpha : alphas) {
        // A new dialog for each alpha, so that its shadow is the first one it paints and owes
        // nothing to an earlier step.
        RecordingDialog* first = make();
        first->SetAlpha(alpha);
        firsts.push_back(frame(first));
        DeleteDialogs();
    }
    RecordingDialog* fading = make();
    Settle();
    SDL_Surface* shadow = fading->GetCanvas()->GetDropShadow();
    ASSERT_NE(shadow, nullptr);
    for (size_t i = 0; i < firsts.size(); ++i) {
        fading->SetAlpha(alphas[i]);
        // Compared inside EXPECT_TRUE so that a failure names the alpha and does not print the
        // bytes of both frames.
        EXPECT_TRUE(frame(fading) == firsts[i]) << "alpha " << alphas[i];
        EXPECT_EQ(fading->GetCanvas()->GetDropShadow(), shadow) << "painted into the same surface";
    }
}

TEST_F(DialogShow, FadeTimesAreCappedAndAFadeInStartsFromTransparent)
{
    RecordingDialog* dialog = MakeDialog();
    dialog->SetFadeInTime(7000);
    EXPECT_EQ(dialog->GetFadeInTime(), 5000);
    dialog->SetFadeOutTime(6000);
    EXPECT_EQ(dialog->GetFadeOutTime(), 5000);
    // This replaces the capped times set above: a fade-in of 5000 ms would be far from done after
    // the 250 ms run below.
    dialog->InitFade(200, 0, 200);
    dialog->AddLine(0, 0, 10, 10);
    ASSERT_TRUE(dialog->Show(0, 0, 0, 0, false));
    EXPECT_EQ(dialog->GetAlpha(), 0);
    RunFor(250);
    EXPECT_EQ(dialog->GetAlpha(), 200) << "to the fade-in alpha";
}

TEST_F(DialogShow, TheSkinBorderWidthIsKeptBetweenZeroAndTen)
{
    DialogAttributes skin(TextFont(), TextFont(), nullptr);
    // Each pair holds the width given and the width expected: one above the range, one below it
    // and one inside, which passes unchanged.
    for (auto c : {std::make_pair(15, 10), std::make_pair(-3, 0), std::make_pair(4, 4)}) {
        skin.InitOtherAttributes(c.first, 1);
        RecordingDialog dialog(Scene(), 3, &_log);
        dialog.SetAttributes(&skin);
        EXPECT_EQ(dialog.GetBorderWidth(), c.second) << c.first;
        EXPECT_EQ(dialog.GetShadowDepth(), 1);
        // This dialog is a local and not kept by the fixture, so it is taken out of the scene
        // before it is destroyed at the end of the turn.
        dialog.SetCast(nullptr);
        Scene()->EndAnimationCycle();
    }
}

TEST_F(DialogShow, ADialogIsNeverItsOwnListener)
{
    RecordingDialog* dialog = MakeDialog();
    RecordingListener listener;
    dialog->SetListener(&listener);
    // Naming the dialog itself is not ignored: it also clears the listener set before, so the
    // result is null and not the earlier listener.
    dialog->SetListener(dialog);
    EXPECT_EQ(dialog->GetListener(), nullptr);
}

} // namespace
