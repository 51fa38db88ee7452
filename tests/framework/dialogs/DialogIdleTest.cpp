// Dialogs and the idle frame loop: a dialog at rest lets the loop wait, its
// clocked animations say when they step next (and keep their pace when the
// loop runs only then), and a step repaints only the animation's own area.

#include "framework/dialogs/DialogTestSupport.h"
#include "framework/sprites/BoxTestSupport.h"

#include <utility>
#include <vector>

#include "dialogs/CastMemberDialogResizable.h"
#include "dialogs/ControlAnimation.h"
#include "dialogs/DialogItem.h"
#include "dialogs/DialogOpacityMap.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "sprites/CastMemberImage.h"

using namespace dialogtest;
using boxtest::ColourFrames;

namespace {

// A resizable dialog with the animated centre piece on its top edge.
CastMemberDialogResizable* WithCentrePiece(Cast* scene)
{
    return new CastMemberDialogResizable(nullptr, scene, 7, nullptr, nullptr, 0, true);
}

// A dialog kind of the game's: it may do more per frame than the framework
// can see.
class GameKindDialog : public CastMemberDialogImage {
public:
    using CastMemberDialogImage::CastMemberDialogImage;
};

// A dialog drawn on a canvas with an alpha channel.
class AlphaCanvasDialog : public CastMemberDialogImage {
public:
    using CastMemberDialogImage::CastMemberDialogImage;
    Canvas* CreateCanvas(int w, int h) override { return new Canvas(w, h, Canvas::Format32Alpha()); }
};

class DialogIdle : public DialogTest {
protected:
    template <class T> T* ShowDialog(T* dialog)
    {
        Keep(dialog);
        dialog->AddButton(Ok(), 20, 60, 1, 1);
        EXPECT_TRUE(dialog->Show(0, 0, 100, 100, false));
        Settle();
        return dialog;
    }
};

} // namespace

TEST_F(DialogIdle, AFrameworkDialogAtRestLetsTheLoopWaitTheLongest)
{
    ShowDialog(new CastMemberDialogImage(Scene(), 7, nullptr, nullptr));
    RunFor(50);
    EXPECT_EQ(_manager->QuietFor(), AnimationManager::kMaxQuietWaitMs);
}

// Without a time-out the dialog's state only looks now and then whether one
// was set: after its first second that look wakes nothing, and a time-out set
// later still closes the dialog, within the look's 125 ms, when the loop
// runs only when something is due.
TEST_F(DialogIdle, WithoutATimeOutTheLookForOneWakesNothingAndOneSetLaterStillCloses)
{
    CastMemberDialogImage* dialog = ShowDialog(new CastMemberDialogImage(Scene(), 7, nullptr, nullptr));
    RunFor(1500);
    ASSERT_EQ(dialog->GetState(), 1);
    int shortWaits = 0;
    for (const Uint32 end = Now() + 1000; Now() < end;) {
        const Uint32 quiet = _manager->QuietFor();
        shortWaits += quiet < AnimationManager::kMaxQuietWaitMs;
        Frame(Now() + std::max<Uint32>(quiet, 1));
    }
    EXPECT_EQ(shortWaits, 0) << "the loop waits the longest between the looks";

    dialog->SetTimeOut(300);
    EXPECT_LE(_manager->QuietFor(), 125u) << "the next look counts again";
    const Uint32 set = Now();
    while (Scene()->GetDialog() == dialog && Now() < set + 1000)
        Frame(Now() + std::max<Uint32>(_manager->QuietFor(), 1));
    EXPECT_NE(Scene()->GetDialog(), dialog) << "the time-out closed it";
    EXPECT_LE(Now() - set, 125u + 50u);
    RunFor(100);
}

TEST_F(DialogIdle, KindsTheFrameworkCannotSeeIntoAndAFocusedFieldKeepEveryFrame)
{
    ShowDialog(new GameKindDialog(Scene(), 7, nullptr, nullptr));
    RunFor(50);
    EXPECT_EQ(_manager->QuietFor(), 0u) << "a dialog kind of the game's";
    DeleteDialogs();

    CastMemberDialogImage* input = ShowDialog(new CastMemberDialogImage(Scene(), 8, nullptr, nullptr));
    Color text(0, 0, 0);
    Color back(255, 255, 255);
    input->AddTextInput("", 10, 10, 200, 30, 20, TextFont(), text, back, 8, false, 0);
    RunFor(50);
    ASSERT_NE(input->GetFocusedInput(), nullptr);
    EXPECT_EQ(_manager->QuietFor(), 0u) << "a blinking caret";
}

TEST_F(DialogIdle, TheCentrePieceIsDueAtItsNextStepAndKeepsItsPaceWhenStepOnlyThen)
{
    CastMemberDialogResizable* dialog = ShowDialog(WithCentrePiece(Scene()));
    const ControlAnimation& piece = dialog->GetCentrePiece();
    const Uint32 quiet = _manager->QuietFor();
    EXPECT_GT(quiet, 0u);
    EXPECT_LE(quiet, 67u) << "one step of the centre piece";

    // Framed every millisecond, and framed only at the times the manager
    // names: the frames follow each other in the same order at the same
    // spacing (the step of the centre piece).
    using Steps = std::vector<std::pair<Uint32, int>>; // time since the previous step, frame
    auto run = [&](bool onlyWhenDue) {
        Steps steps;
        Uint32 lastTime = 0;
        int last = piece.GetCurrentFrame();
        const Uint32 end = Now() + 1000;
        while (Now() < end) {
            Uint32 step = 1;
            if (onlyWhenDue) {
                step = _manager->QuietFor();
                EXPECT_GT(step, 0u) << "a still frame between the steps";
                step = std::max<Uint32>(step, 1);
            }
            Frame(Now() + step);
            if (piece.GetCurrentFrame() == last)
                continue;
            if (lastTime != 0)
                steps.emplace_back(Now() - lastTime, (last - piece.GetCurrentFrame() + 60) % 60);
            lastTime = Now();
            last = piece.GetCurrentFrame();
        }
        return steps;
    };
    const Steps whenDue = run(true);
    const Steps everyMs = run(false);
    ASSERT_GE(everyMs.size(), 10u);
    EXPECT_EQ(everyMs.front(), std::make_pair(Uint32(67), 1)) << "one frame back every 67 ms";
    EXPECT_EQ(whenDue, Steps(whenDue.size(), everyMs.front()));
    EXPECT_EQ(everyMs, Steps(everyMs.size(), everyMs.front()));
    EXPECT_GE(whenDue.size() + 1, everyMs.size());
}

TEST_F(DialogIdle, ACentrePieceStepRepaintsOnlyItsOwnArea)
{
    CastMemberDialogResizable* dialog = ShowDialog(WithCentrePiece(Scene()));
    ControlAnimation& piece = const_cast<ControlAnimation&>(dialog->GetCentrePiece());
    const long pieceArea = long(piece.GetW()) * piece.GetH();
    ASSERT_GT(pieceArea, 0);
    ASSERT_GT(long(dialog->GetW()) * dialog->GetH(), 2 * pieceArea);
    int before = piece.GetCurrentFrame();
    for (int step = 0; step < 3; ++step) {
        Frame(Now() + _manager->QuietFor());
        ASSERT_NE(piece.GetCurrentFrame(), before);
        before = piece.GetCurrentFrame();
        EXPECT_GT(_manager->GetLastPushedPixels(), 0);
        EXPECT_LE(_manager->GetLastPushedPixels(), pieceArea) << "the step's own area, not the dialog";
        // Until the next step at most that area again, and then nothing.
        long last = -1;
        while (_manager->QuietFor() > 1) {
            Frame(Now() + 1);
            last = _manager->GetLastPushedPixels();
            EXPECT_LE(last, pieceArea);
        }
        EXPECT_EQ(last, 0);
    }
}

// What the dialog shows on the screen.
std::vector<Uint32> Shown(Canvas* screen, CastMemberDialog* dialog)
{
    std::vector<Uint32> pixels;
    for (int y = dialog->GetY(); y < dialog->GetY() + dialog->GetH(); ++y)
        for (int x = dialog->GetX(); x < dialog->GetX() + dialog->GetW(); ++x) {
            const Color c = screen->GetPixel(x, y);
            pixels.push_back(Uint32(c.GetR()) << 16 | Uint32(c.GetG()) << 8 | c.GetB());
        }
    return pixels;
}

// A step paints only the centre piece over its background, and the dialog
// then shows what a repaint of all of it shows.
TEST_F(DialogIdle, ACentrePieceStepShowsWhatAWholeRepaintShows)
{
    CastMemberDialogResizable* dialog = ShowDialog(WithCentrePiece(Scene()));
    const ControlAnimation& piece = dialog->GetCentrePiece();
    const auto shown = [&] { return Shown(_manager, dialog); };
    for (int step = 0; step < 6; ++step) {
        const int before = piece.GetCurrentFrame();
        Frame(Now() + _manager->QuietFor());
        ASSERT_NE(piece.GetCurrentFrame(), before);
        const std::vector<Uint32> stepped = shown();
        dialog->RepaintAll(nullptr);
        Frame(Now() + 1);
        ASSERT_EQ(piece.GetCurrentFrame(), before - 1 < 0 ? piece.GetFrames() - 1 : before - 1);
        EXPECT_TRUE(shown() == stepped) << "step " << step;
    }
}

// A frame that lets the background through where the one before covered it:
// the background is painted again under the image, as a whole repaint
// paints it, and an image that shares its area with another item repaints
// the dialog.
TEST_F(DialogIdle, AnImageItemsFrameIsPaintedOverItsBackground)
{
    ImageResource sheet(1, 1, 40, 20, Canvas::Format32Alpha());
    sheet.FillRect(Rectangle(0, 0, 20, 20), Color(220, 30, 30, 255));
    sheet.FillRect(Rectangle(20, 0, 20, 20), Color(30, 30, 220, 90));
    Image picture(&sheet);
    CastMemberDialogImage* dialog = new CastMemberDialogImage(Scene(), 7, nullptr, nullptr);
    DialogItem* alone = dialog->AddImage(&picture, 10, 10, 2, 0, true, 5, 1, 0);
    DialogItem* shared = dialog->AddImage(&picture, 50, 10, 2, 0, true, 6, 1, 0);
    dialog->AddLine(55, 15, 4, 4);
    ShowDialog(dialog);
    ASSERT_TRUE(alone && shared);
    for (DialogItem* item : {alone, shared}) {
        for (int frame : {1, 0, 1}) {
            item->SetFrame(frame, 0);
            Frame(Now() + 1);
            const std::vector<Uint32> stepped = Shown(_manager, dialog);
            dialog->RepaintAll(nullptr);
            Frame(Now() + 1);
            EXPECT_TRUE(Shown(_manager, dialog) == stepped) << item->GetX() << " frame " << frame;
        }
    }
    DeleteDialogs();
    RunFor(50);
}

// A step marks only where the two frames differ (a sparkle moving over a
// still ornament), and a step to a frame like the one shown marks nothing;
// the dialog still shows what a whole repaint shows.
TEST_F(DialogIdle, AnImageItemsStepMarksOnlyWhereItsFramesDiffer)
{
    ImageResource sheet(1, 1, 60, 20, Canvas::Format32Alpha());
    sheet.FillRect(Rectangle(0, 0, 60, 20), Color(220, 30, 30, 255));
    for (int frame : {1, 2})
        sheet.FillRect(Rectangle(Sint16(20 * frame + 5), 6, 4, 3), Color(30, 30, 220, 160));
    Image picture(&sheet);
    CastMemberDialogImage* dialog = new CastMemberDialogImage(Scene(), 7, nullptr, nullptr);
    DialogItem* item = dialog->AddImage(&picture, 10, 10, 3, 0, true, 5, 1, 0);
    ShowDialog(dialog);
    ASSERT_TRUE(item);
    const Sint16 x = Sint16(dialog->GetX() + 10);
    const Sint16 y = Sint16(dialog->GetY() + 10);
    const Rectangle patch(Sint16(x + 5), Sint16(y + 6), 4, 3);
    const Rectangle none(0, 0, 0, 0);
    struct Step {
        int frame;
        Rectangle marked;
    };
    // The last is the frame shown asked for again: the whole item, as ever.
    for (const Step& step :
         {Step{1, patch}, Step{2, none}, Step{0, patch}, Step{0, Rectangle(x, y, 20, 20)}}) {
        ASSERT_TRUE(Scene()->GetDirtyRects().empty());
        item->SetFrame(step.frame, 0);
        const std::vector<Rectangle>& marked = Scene()->GetDirtyRects();
        if (step.marked.w == 0) {
            EXPECT_TRUE(marked.empty()) << "frame " << step.frame;
            EXPECT_FALSE(item->IsDirty());
        } else {
            ASSERT_EQ(marked.size(), 1u) << "frame " << step.frame;
            EXPECT_EQ(marked[0].x, step.marked.x);
            EXPECT_EQ(marked[0].y, step.marked.y);
            EXPECT_EQ(marked[0].w, step.marked.w);
            EXPECT_EQ(marked[0].h, step.marked.h);
        }
        Frame(Now() + 1);
        const std::vector<Uint32> stepped = Shown(_manager, dialog);
        dialog->RepaintAll(nullptr);
        Frame(Now() + 1);
        EXPECT_TRUE(Shown(_manager, dialog) == stepped) << "frame " << step.frame;
    }
    DeleteDialogs();
    RunFor(50);
}

TEST_F(DialogIdle, ChangesWhollyUnderAnOpaqueModalDialogAreNotPushed)
{
    // A loop far behind the dialog, inside its area, and one beside it.
    ImageResource sheet(4, 1, 10, 10);
    ColourFrames(sheet, 4, 10, 10);
    CastMemberImage under(Scene(), 140, 120, 10000, &sheet, 0, 0);
    CastMemberImage beside(Scene(), 400, 300, 10000, &sheet, 0, 0);
    CastMemberDialogImage* dialog = ShowDialog(new CastMemberDialogImage(Scene(), 7, nullptr, nullptr));
    RunFor(50);
    ASSERT_TRUE(dialog->HidesArea(*under.GetRect())) << "the fixture's dialog is opaque there";
    EXPECT_FALSE(dialog->HidesArea(*beside.GetRect()));
    under.Loop(50, -1, 0, 0);
    RunFor(200);
    EXPECT_EQ(_manager->GetLastPushedPixels(), 0);
    long pushed = 0;
    const int before = under.GetFrame();
    for (int i = 0; i < 30; ++i) {
        Frame(Now() + 10);
        pushed += _manager->GetLastPushedPixels();
    }
    EXPECT_NE(under.GetFrame(), before) << "the sprite beneath still steps";
    EXPECT_EQ(pushed, 0) << "but nothing of it is pushed";

    beside.Loop(50, -1, 0, 0);
    pushed = 0;
    for (int i = 0; i < 30; ++i) {
        Frame(Now() + 10);
        pushed += _manager->GetLastPushedPixels();
    }
    EXPECT_GT(pushed, 0) << "a change beside the dialog is pushed";

    DeleteDialogs();
    RunFor(100);
    under.SetCast(nullptr);
    beside.SetCast(nullptr);
    Scene()->EndAnimationCycle();
}

// What is not seen does not wake the loop: an endless loop wholly under an
// opaque modal dialog, or of a hidden sprite, waits; a loop beside the
// dialog, or a counted one that ends beneath it, still wakes it. When the
// dialog goes, the screen shows what a whole repaint shows.
TEST_F(DialogIdle, LoopsThatCannotBeSeenLetTheLoopWait)
{
    ImageResource sheet(4, 1, 10, 10);
    ColourFrames(sheet, 4, 10, 10);
    CastMemberImage under(Scene(), 140, 120, 10000, &sheet, 0, 0);
    CastMemberImage beside(Scene(), 400, 300, 10000, &sheet, 0, 0);
    CastMemberDialogImage* dialog = ShowDialog(new CastMemberDialogImage(Scene(), 7, nullptr, nullptr));
    RunFor(50);
    ASSERT_TRUE(dialog->HidesArea(*under.GetRect()));
    ASSERT_EQ(_manager->QuietFor(), AnimationManager::kMaxQuietWaitMs);

    under.Loop(50, -1, 0, 0);
    Frame(Now() + 1);
    EXPECT_EQ(_manager->QuietFor(), AnimationManager::kMaxQuietWaitMs) << "under the dialog";
    beside.Hide();
    beside.Loop(50, -1, 0, 0);
    Frame(Now() + 1);
    EXPECT_EQ(_manager->QuietFor(), AnimationManager::kMaxQuietWaitMs) << "hidden";
    beside.Show();
    Frame(Now() + 1);
    EXPECT_LE(_manager->QuietFor(), 50u) << "seen beside the dialog";
    beside.StopLooping(0);
    under.Loop(50, 3, 0, 0);
    Frame(Now() + 1);
    EXPECT_LE(_manager->QuietFor(), 50u) << "a counted loop ends beneath it";
    under.Loop(50, -1, 0, 0);

    // Framed only when due, the loop beneath falls behind; whatever frame it
    // stands on is painted when the dialog leaves.
    for (int i = 0; i < 20; ++i)
        Frame(Now() + std::max<Uint32>(_manager->QuietFor(), 1));
    const Rectangle area(dialog->GetX(), dialog->GetY(), dialog->GetW(), dialog->GetH());
    DeleteDialogs();
    Frame(Now() + 1);
    EXPECT_LE(_manager->QuietFor(), 50u) << "seen again";
    auto shown = [&] {
        std::vector<Uint32> pixels;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x) {
                const Color c = _manager->GetPixel(x, y);
                pixels.push_back(Uint32(c.GetR()) << 16 | Uint32(c.GetG()) << 8 | c.GetB());
            }
        return pixels;
    };
    under.StopLooping(under.GetFrame());
    Frame(Now() + 1);
    const std::vector<Uint32> afterDialog = shown();
    _manager->RepaintAll();
    Frame(Now() + 1);
    EXPECT_TRUE(shown() == afterDialog);
    under.SetCast(nullptr);
    beside.SetCast(nullptr);
    Scene()->EndAnimationCycle();
}

// A loop that stands partly out of an opaque modal dialog, where only its
// unchanging part shows, does not wake the loop either; one whose changing
// part shows does.
TEST_F(DialogIdle, ALoopWhoseChangingPartIsCoveredLetsTheLoopWait)
{
    // Four frames alike in their left eight columns.
    ImageResource sheet(4, 1, 20, 20);
    for (int i = 0; i < 4; ++i) {
        sheet.FillRect(Rectangle(Sint16(i * 20), 0, 20, 20), Color(200, 200, 90, 255));
        sheet.FillRect(Rectangle(Sint16(i * 20 + 8 + 3 * i), 4, 3, 12), Color(40, 40, 200, 255));
    }
    CastMemberDialogImage* dialog = ShowDialog(new CastMemberDialogImage(Scene(), 7, nullptr, nullptr));
    RunFor(50);
    ASSERT_GE(dialog->GetW(), 40);
    const Sint16 top = Sint16(dialog->GetY() + 10);
    CastMemberImage left(Scene(), dialog->GetX() - 5, top, 10000, &sheet, 0, 0);
    ASSERT_TRUE(dialog->HidesArea(Rectangle(Sint16(dialog->GetX()), top, 15, 20)));
    ASSERT_FALSE(dialog->HidesArea(*left.GetRect()));
    left.Loop(50, -1, 0, 0);
    Frame(Now() + 1);
    EXPECT_EQ(_manager->QuietFor(), AnimationManager::kMaxQuietWaitMs) << "only the still columns show";

    left.Move(dialog->GetX() - 12, top, false);
    Frame(Now() + 1);
    EXPECT_LE(_manager->QuietFor(), 50u) << "the changing columns show";

    left.SetCast(nullptr);
    DeleteDialogs();
    RunFor(50);
}

// Whether a dialog hides an area is read from its own pixels: one pixel not
// wholly opaque, or of the colour key, anywhere in the area (its last one
// too) shows what lies under it; one just beside the area does not count.
// The pixels are written here behind the dialog's back, so the test tells
// it where, as any drawing into its canvas must.
TEST_F(DialogIdle, ADialogHidesAnAreaOnlyWhereEveryPixelOfItIsOpaque)
{
    struct Case {
        const char* what;
        bool keyed; // else per-pixel alpha
        int x, y;   // the changed pixel, in the area's coordinates
        bool hidden;
    };
    const Case cases[] = {
        {"a translucent pixel, the area's last", false, 19, 9, false},
        {"a translucent pixel in the middle", false, 7, 4, false},
        {"a translucent pixel beside the area", false, 20, 9, true},
        {"the key's colour, the area's last", true, 19, 9, false},
        {"the key's colour in the middle", true, 3, 5, false},
        {"the key's colour below the area", true, 19, 10, true},
    };
    for (bool perPixel : {false, true}) {
        CastMemberDialogImage* dialog =
            ShowDialog(perPixel ? new AlphaCanvasDialog(Scene(), 7, nullptr, nullptr)
                                : new CastMemberDialogImage(Scene(), 7, nullptr, nullptr));
        RunFor(50);
        SDL_Surface* surface = dialog->GetCanvas()->GetSurface();
        ASSERT_EQ(surface->format->BytesPerPixel, 4);
        const Uint32 amask = surface->format->Amask;
        ASSERT_EQ(amask != 0, perPixel);
        const Rectangle area(Sint16(dialog->GetX() + 30), Sint16(dialog->GetY() + 30), 20, 10);
        auto pixel = [&](int x, int y) -> Uint32& {
            return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                             (30 + y) * surface->pitch)[30 + x];
        };
        if (perPixel) {
            // Opaque over whole blocks of the canvas around the area.
            ASSERT_GE(surface->w, 64);
            ASSERT_GE(surface->h, 48);
            SDL_SetAlpha(surface, SDL_SRCALPHA, 255);
            for (int y = -14; y < 18; ++y)
                for (int x = -14; x < 34; ++x)
                    pixel(x, y) |= amask;
            dialog->CanvasChanged(nullptr);
        } else {
            // A key no pixel of the area has.
            SDL_SetColorKey(surface, SDL_SRCCOLORKEY, (pixel(0, 0) ^ 0x00010101u) & 0x00FFFFFFu);
        }
        ASSERT_TRUE(dialog->HidesArea(area));
        for (const Case& c : cases) {
            if (c.keyed == perPixel)
                continue;
            Uint32& changed = pixel(c.x, c.y);
            const Uint32 before = changed;
            const Rectangle spot(Sint16(30 + c.x), Sint16(30 + c.y), 1, 1);
            changed = c.keyed ? surface->format->colorkey : (before & ~amask) | (amask & (amask >> 1));
            dialog->CanvasChanged(&spot);
            EXPECT_EQ(dialog->HidesArea(area), c.hidden) << c.what;
            EXPECT_EQ(dialog->HidesArea(area), c.hidden) << c.what << ", asked again";
            changed = before;
            dialog->CanvasChanged(&spot);
            EXPECT_TRUE(dialog->HidesArea(area)) << c.what << ", put back";
        }
        DeleteDialogs();
        RunFor(50);
    }
}

// The answers are kept between the canvas's changes: where an item paints a
// frame that lets the scene through (the canvas's key), the dialog no longer
// hides that area, and where the next frame covers it again it does, each
// answer the one a reading of every pixel gives.
TEST_F(DialogIdle, AnItemsNewFrameChangesWhatTheDialogHides)
{
    const Color key(1, 2, 3, 255);
    ImageResource sheet(1, 1, 40, 20, Canvas::Format32Alpha());
    sheet.FillRect(Rectangle(0, 0, 40, 20), Color(220, 30, 30, 255));
    sheet.FillRect(Rectangle(20 + 6, 5, 4, 3), key);
    Image picture(&sheet);
    CastMemberDialogImage* dialog = new CastMemberDialogImage(Scene(), 7, nullptr, nullptr);
    DialogItem* item = dialog->AddImage(&picture, 30, 20, 2, 0, true, 5, 1, 0);
    ShowDialog(dialog);
    ASSERT_TRUE(item);
    SDL_Surface* surface = dialog->GetCanvas()->GetSurface();
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY,
                    SDL_MapRGB(surface->format, key.GetR(), key.GetG(), key.GetB()));
    const Sint16 x = Sint16(dialog->GetX() + 30);
    const Sint16 y = Sint16(dialog->GetY() + 20);
    const Rectangle areas[] = {
        Rectangle(x, y, 20, 20),                          // the item
        Rectangle(Sint16(x + 6), Sint16(y + 5), 4, 3),    // the patch of its second frame
        Rectangle(Sint16(x + 9), Sint16(y + 7), 1, 1),    // the patch's last pixel
        Rectangle(Sint16(x + 10), Sint16(y + 5), 10, 10), // beside the patch
    };
    const auto truth = [&](const Rectangle& area) {
        DialogOpacityMap fresh;
        return fresh.Opaque(surface, Rectangle(Sint16(area.x - dialog->GetX()),
                                               Sint16(area.y - dialog->GetY()), area.w, area.h));
    };
    for (const Rectangle& area : areas)
        ASSERT_TRUE(dialog->HidesArea(area)) << "the first frame covers all";
    int changes = 0;
    bool before = true;
    for (int frame : {1, 0, 1, 1, 0}) {
        item->SetFrame(frame, 0);
        Frame(Now() + 1);
        for (const Rectangle& area : areas)
            EXPECT_EQ(dialog->HidesArea(area), truth(area))
                << "frame " << frame << ", area at " << area.x - x << "," << area.y - y;
        changes += dialog->HidesArea(areas[0]) != before;
        before = dialog->HidesArea(areas[0]);
        EXPECT_TRUE(dialog->HidesArea(areas[3])) << "frame " << frame;
    }
    EXPECT_EQ(changes, 4) << "the fixture's frames differ in what they hide";
    DeleteDialogs();
    RunFor(50);
}
