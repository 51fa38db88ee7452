// The scene painted through a real animation manager on the dummy 800 by 600
// screen: background, sprites far to near, only dirty areas repainted, the
// fade layer at its depth, text drawn only into the repainted area; input
// pushed through the manager's queue reaches the nearest sprite, and a still
// pointer hovers after 999 ms. The frames are written as BMP images into the
// test output folder for a person to look at.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "scene/AnimationManager.h"
#include "framework/sprites/BoxTestSupport.h"
#include "media/Canvas.h"
#include "scene/Cast.h"
#include "sprites/CastMember.h"
#include "sprites/CastMemberImage.h"
#include "sprites/CastMemberText.h"
#include "foundation/Color.h"
#include "media/Font.h"
#include "scene/GameTime.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "framework/scene/ManagerTestSupport.h"
#include "foundation/Rectangle.h"
#include "TestSupport.h"

namespace {

using managertest::InputTicks;

// A box that counts how often it was painted and what reached it.
class Box : public boxtest::SolidBox {
public:
    using SolidBox::SolidBox;
    void Paint(Canvas* canvas, Rectangle* rect) override
    {
        SolidBox::Paint(canvas, rect);
        ++paints;
    }
    bool MouseDown(int x, int y, int button) override
    {
        ++presses;
        return CastMember::MouseDown(x, y, button);
    }
    void OnMouseHover(int, int) override { ++hovers; }
    void OnMouseHoverEnded() override { ++hoverEnds; }
    int paints = 0;
    int presses = 0;
    int hovers = 0;
    int hoverEnds = 0;
};

Color PixelAt(SDL_Surface* surface, int x, int y)
{
    Color c = Canvas::GetPixel(surface, x, y);
    return Color(c.GetR(), c.GetG(), c.GetB(), 255);
}

bool SameRgb(const Color& a, const Color& b)
{
    return a.GetR() == b.GetR() && a.GetG() == b.GetG() && a.GetB() == b.GetB();
}

// The colours an area of the screen shows, row by row.
std::vector<Uint32> ShownRgb(SDL_Surface* surface, const Rectangle& area)
{
    std::vector<Uint32> values;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const Color c = PixelAt(surface, x, y);
            values.push_back(Uint32(c.GetR()) << 16 | Uint32(c.GetG()) << 8 | c.GetB());
        }
    return values;
}

class CastPaintTest : public managertest::ManagerTest {
protected:
    CastPaintTest() : ManagerTest(800, 600, 1000) {}

    void SetUp() override
    {
        ManagerTest::SetUp();
        if (HasFatalFailure())
            return;
        // A background of vertical bands, drawn here so the picture is
        // recognisable without image files.
        _backgroundCanvas = new Canvas(800, 600, nullptr);
        for (int band = 0; band < 8; ++band) {
            const Uint8 shade = static_cast<Uint8>(40 + band * 20);
            _backgroundCanvas->FillRect(Rectangle(Sint16(band * 100), 0, 100, 600), Color(shade, shade, 90));
        }
        _background = new Image(_backgroundCanvas);
    }

    void TearDown() override
    {
        // The manager goes first: its scene may still show the background.
        delete _manager;
        _manager = nullptr;
        delete _background;
        delete _backgroundCanvas;
        ManagerTest::TearDown();
    }

    void Save(const std::string& name)
    {
        const std::string path = testsupport::OutputDir() + "/" + name;
        EXPECT_EQ(SDL_SaveBMP(_screen, path.c_str()), 0) << path;
    }

    Canvas* _backgroundCanvas = nullptr; // owned
    Image* _background = nullptr;        // owned
};

const Color kRed(220, 40, 40);
const Color kGreen(40, 200, 60);
const Color kBlue(40, 80, 230);

} // namespace

TEST_F(CastPaintTest, PaintsBackgroundAndSpritesFarToNearThroughSeveralFrames)
{
    Frame(1000); // the manager switches to its scene
    Scene()->SetBackground(_background);
    Box far(Scene(), 100, 100, 300, 200, 30, kRed);
    Box middle(Scene(), 250, 200, 300, 200, 20, kGreen);
    Box near(Scene(), 500, 350, 120, 120, 10, kBlue);
    Box corner(Scene(), 700, 20, 50, 50, 40, kGreen);

    Frame(1016);
    Save("scene_frame1.bmp");
    struct Probe {
        int x, y;
        Color expected;
        const char* what;
    };
    const Probe probes[] = {
        {150, 150, kRed, "far alone"},
        {300, 250, kGreen, "middle over far"},
        {530, 380, kBlue, "near over middle"},
        {10, 10, Color(40, 40, 90), "background, first band"},
        {750, 590, Color(180, 180, 90), "background, last band"},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(SameRgb(PixelAt(_screen, p.x, p.y), p.expected)) << p.what;

    // A move repaints the old and the new place, and the sprites it
    // overlapped, in depth order; the far corner is not touched again.
    Frame(1024); // a frame without changes
    const int farPaints = far.paints;
    const int cornerPaints = corner.paints;
    near.Move(200, 120, false);
    Frame(1032);
    Save("scene_frame2.bmp");
    EXPECT_TRUE(SameRgb(PixelAt(_screen, 210, 130), kBlue)) << "near over far";
    EXPECT_TRUE(SameRgb(PixelAt(_screen, 530, 380), kGreen)) << "uncovered middle";
    EXPECT_TRUE(SameRgb(PixelAt(_screen, 610, 460), Color(160, 160, 90))) << "uncovered background";
    EXPECT_GT(far.paints, farPaints) << "far lies under the moved sprite";
    EXPECT_EQ(corner.paints, cornerPaints) << "nothing changed near the corner";

    // Removal repaints the area at once; the sprite itself goes at the end
    // of the cycle.
    Scene()->Remove(&middle, false);
    Frame(1048);
    Save("scene_frame3.bmp");
    EXPECT_TRUE(SameRgb(PixelAt(_screen, 450, 300), Color(120, 120, 90)));
    EXPECT_TRUE(SameRgb(PixelAt(_screen, 300, 250), kRed)) << "far shows where middle was";

    // Dirty areas are painted in the frame that follows the change, then
    // frames without changes paint nothing.
    Frame(1064);
    const int quietPaints = far.paints + near.paints;
    Frame(1080);
    Frame(1096);
    EXPECT_EQ(far.paints + near.paints, quietPaints);

    far.SetCast(nullptr);
    near.SetCast(nullptr);
    corner.SetCast(nullptr);
    Frame(1112);
    Scene()->SetBackground(static_cast<Image*>(nullptr));
}

namespace {

// A box whose painting moves another sprite, as a paint hook of a game's
// sprite might.
class MovingHookBox : public Box {
public:
    using Box::Box;
    void Paint(Canvas* canvas, Rectangle* rect) override
    {
        Box::Paint(canvas, rect);
        if (moves && moves-- > 0)
            other->Move(other->GetX() + 100, other->GetY(), false);
    }
    CastMember* other = nullptr; // not owned
    int moves = 0;
};

} // namespace

TEST_F(CastPaintTest, ASpriteMovedByAnotherOnesPaintingShowsInItsNewPlace)
{
    Frame(1000);
    Scene()->SetBackground(_background);
    Box near(Scene(), 300, 300, 40, 40, 5, kBlue);
    Box nearest(Scene(), 100, 100, 20, 20, 1, kGreen);
    MovingHookBox far(Scene(), 100, 100, 60, 60, 30, kRed);
    Frame(1016);
    Frame(1032);
    const int nearPaints = near.paints;
    // The far box is repainted and, while it paints, moves the near one;
    // the nearest box over it is painted on top in the same frame.
    far.other = &near;
    far.moves = 1;
    far.Repaint();
    Frame(1048);
    EXPECT_TRUE(SameRgb(PixelAt(_screen, 110, 110), kGreen)) << "the nearest box stays on top";
    EXPECT_TRUE(SameRgb(PixelAt(_screen, 150, 150), kRed));
    Frame(1064);
    EXPECT_GT(near.paints, nearPaints);
    EXPECT_TRUE(SameRgb(PixelAt(_screen, 420, 320), kBlue)) << "the new place";
    EXPECT_TRUE(SameRgb(PixelAt(_screen, 310, 310), Color(100, 100, 90)))
        << "the old place shows the background";
    Frame(1080);
    const int quiet = near.paints + far.paints + nearest.paints;
    Frame(1096);
    EXPECT_EQ(near.paints + far.paints + nearest.paints, quiet);
    far.other = nullptr;
    far.SetCast(nullptr);
    near.SetCast(nullptr);
    nearest.SetCast(nullptr);
    Frame(1112);
    Scene()->SetBackground(static_cast<Image*>(nullptr));
}

namespace {

// A box that the scene takes for its cursor.
class CursorBox : public Box {
public:
    CursorBox(Cast* scene, int x, int y) : Box(nullptr, x, y, 32, 32, -99, kBlue) { SetCast(scene); }
    int GetClassMemberType() override { return 5; }
};

} // namespace

TEST_F(CastPaintTest, ACursorRestingOverAStillPictureIsNeitherRepaintedNorPushed)
{
    // A change reaches the window in the next frame (a flipped display
    // would take two); after that a still picture pushes nothing.
    Uint32 t = 1000;
    Frame(t);
    Scene()->SetBackground(_background);
    auto settleThenExpectQuiet = [&](const char* when) {
        Frame(t += 17);
        Frame(t += 17);
        for (int i = 0; i < 10; ++i) {
            Frame(t += 17);
            EXPECT_EQ(_manager->GetLastPushedPixels(), 0) << when << " " << t;
            EXPECT_EQ(_manager->GetLastPushedRects(), 0) << when << " " << t;
        }
    };
    CursorBox cursor(Scene(), 300, 300);
    Frame(t += 16);
    EXPECT_GT(_manager->GetLastPushedPixels(), 0);
    EXPECT_TRUE(SameRgb(PixelAt(_screen, 305, 305), kBlue));
    settleThenExpectQuiet("resting");
    const int paintsAtRest = cursor.paints;
    EXPECT_LE(paintsAtRest, 3);

    // A move clears the old place and draws the new one.
    cursor.Move(340, 300, false);
    Frame(t += 17);
    EXPECT_EQ(cursor.paints, paintsAtRest + 1);
    EXPECT_LE(_manager->GetLastPushedPixels(), 2 * 32 * 32);
    EXPECT_FALSE(SameRgb(PixelAt(_screen, 305, 305), kBlue)) << "the old place is cleared";
    EXPECT_TRUE(SameRgb(PixelAt(_screen, 345, 305), kBlue));
    settleThenExpectQuiet("after the move");

    // A sprite repainted beneath it brings the cursor back on top.
    Box under(Scene(), 330, 290, 20, 20, 10, kRed);
    Frame(t += 17);
    EXPECT_TRUE(SameRgb(PixelAt(_screen, 345, 305), kBlue));
    EXPECT_TRUE(SameRgb(PixelAt(_screen, 335, 295), kRed));
    settleThenExpectQuiet("over a new sprite");
    under.SetCast(nullptr);
    Frame(t += 17);
    cursor.SetCast(nullptr);
    Frame(t += 17);
    Scene()->SetBackground(static_cast<Image*>(nullptr));
}

TEST_F(CastPaintTest, FadeLayerDarkensOnlySpritesBeyondTheFadePriority)
{
    Frame(1000);
    Scene()->SetBackground(_background);
    Box behind(Scene(), 100, 100, 200, 200, 10, kRed);
    Box overLayer(Scene(), 400, 100, 200, 200, -5, kGreen);
    overLayer.AllowNegativePriority(true);
    overLayer.SetPriority(-5, true);
    _manager->FadeTo(128, 100, nullptr, false);
    Frame(1050);
    Frame(1100);
    Frame(1116);
    Save("scene_faded.bmp");
    const Color dim = PixelAt(_screen, 150, 150);
    EXPECT_LT(dim.GetR(), 140) << "the red sprite lies under the layer";
    EXPECT_GT(dim.GetR(), 60);
    EXPECT_TRUE(SameRgb(PixelAt(_screen, 450, 150), kGreen)) << "priority -5 stays over it";
    behind.SetCast(nullptr);
    overLayer.SetCast(nullptr);
    Frame(1132);
    Scene()->SetBackground(static_cast<Image*>(nullptr));
}

TEST_F(CastPaintTest, QueuedInputReachesTheNearestSpriteAndAStillPointerHovers)
{
    Frame(1000);
    Box far(Scene(), 100, 100, 300, 300, 30, kRed);
    Box near(Scene(), 200, 200, 100, 100, 10, kBlue);
    _manager->MouseMove(250, 250);
    _manager->MouseDown(250, 250, 1);
    _manager->MouseUp(250, 250, 1);
    Frame(1016);
    EXPECT_EQ(near.presses, 1);
    EXPECT_EQ(far.presses, 0);

    struct Step {
        Uint32 quietMs;
        int hovers;
    };
    // Hover time counts from the last event; it needs more than 999 ms.
    for (const Step& s : {Step{500, 0}, Step{999, 0}, Step{1000, 1}, Step{3000, 1}}) {
        InputTicks() = 50000 + s.quietMs;
        Frame(1032 + s.quietMs);
        EXPECT_EQ(near.hovers, s.hovers) << s.quietMs << " ms";
    }
    // The next motion off the sprite ends the hover.
    InputTicks() += 10;
    _manager->MouseMove(120, 120);
    Frame(5000);
    EXPECT_EQ(near.hoverEnds, 1);
    far.SetCast(nullptr);
    near.SetCast(nullptr);
    Frame(5016);
}

TEST_F(CastPaintTest, FrameRateTextShowsTheRateOfEachClosedWindow)
{
    ASSERT_EQ(TTF_Init(), 0);
    {
        testsupport::ScopedChdir inResources(testsupport::ResourcesDir());
        Font font("fonts/LiberationSans-Regular.ttf", 12);
        Cast* scene = Scene();
        scene->ShowFPS(true, nullptr); // no font: nothing happens
        EXPECT_EQ(scene->Size(), 0);
        scene->ShowFPS(true, &font);
        ASSERT_EQ(scene->Size(), 1);
        auto* text = static_cast<CastMemberText*>(scene->GetCastMembers().front());
        EXPECT_EQ(text->GetName(), "fps");

        int rate = 0;
        for (unsigned i = 0; rate == 0 && i < 100; ++i) {
            InputTicks() += 25;
            rate = scene->Animate(2000 + i * 25, false, 33);
        }
        // The window opens at the first frame; the 22nd frame, 525 ms later,
        // closes it: 22 frames per half second.
        EXPECT_EQ(rate, 44);
        EXPECT_EQ(text->GetText(), "FPS: 44, Ave: 33");
        scene->ShowFPS(false, &font);
        EXPECT_FALSE(text->IsVisible());
        scene->RemoveAll(); // the text is the scene's own: it goes with the cycle
        Frame(3000);
        EXPECT_EQ(scene->Size(), 0);
    }
    TTF_Quit();
}

TEST_F(CastPaintTest, TextReachingUnderARepaintedSpriteIsDrawnOnceBesideIt)
{
    ASSERT_EQ(TTF_Init(), 0);
    {
        testsupport::ScopedChdir inResources(testsupport::ResourcesDir());
        Font font("fonts/DejaVuSans-Bold.ttf", 14);
        ASSERT_TRUE(font.IsValid());
        Frame(1000);
        Scene()->SetBackground(_background);
        // The box of the text runs on under a sprite that changes every
        // frame: each frame repaints the text where the two overlap.
        const Color brown(74, 47, 27);
        CastMemberText text(Scene(), "Squares left:", &font, brown, brown, Color(0, 0, 0), 150, 17, 296, 10);
        text.SetNoShadow(true);
        Box board(Scene(), 150, 280, 100, 60, 5, kBlue);
        Frame(1016);
        const int right = 150; // the text's box left of the board
        const int bottom = 296 + text.GetH();
        std::vector<Color> once;
        for (int y = 296; y < bottom; ++y)
            for (int x = 17; x < right; ++x)
                once.push_back(PixelAt(_screen, x, y));
        for (Uint32 t = 1032; t < 1032 + 20 * 16; t += 16) {
            board.Repaint();
            Frame(t);
        }
        Save("scene_text_beside_repainted_sprite.bmp");
        int changed = 0;
        size_t i = 0;
        for (int y = 296; y < bottom; ++y)
            for (int x = 17; x < right; ++x)
                changed += SameRgb(PixelAt(_screen, x, y), once[i++]) ? 0 : 1;
        EXPECT_EQ(changed, 0) << "pixels of the text drawn over its own earlier copy";
        EXPECT_GT(board.paints, 20);
        text.SetCast(nullptr);
        board.SetCast(nullptr);
        Frame(2000);
        Scene()->SetBackground(static_cast<Image*>(nullptr));
    }
    TTF_Quit();
}

// A sprite whose picture is wholly transparent over a repainted part (a
// frame's open middle over a changing sprite) is left out of the paint
// there, but not where its tiles hold a visible pixel, nor with a shadow;
// the screen shows what a whole repaint shows.
TEST_F(CastPaintTest, ASpriteClearOverARepaintedPartIsLeftOutThere)
{
    Uint32 t = 1000;
    Frame(t);
    Scene()->SetBackground(_background);
    ImageResource sheet(1, 1, 96, 96, Canvas::Format32Alpha(), false);
    SDL_Surface* pixels = sheet.GetSurface();
    SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 0, 0, 0, 0));
    const Uint32 border = SDL_MapRGBA(pixels->format, 200, 60, 40, 200);
    for (SDL_Rect r :
         {SDL_Rect{0, 0, 96, 8}, SDL_Rect{0, 88, 96, 8}, SDL_Rect{0, 0, 8, 96}, SDL_Rect{88, 0, 8, 96}})
        SDL_FillRect(pixels, &r, border);
    CastMemberImage frame(Scene(), 100, 100, 30, &sheet, 0, 0);
    Box inside(Scene(), 140, 140, 10, 10, 10, kBlue); // under the open middle
    Box edge(Scene(), 96, 140, 10, 10, 10, kGreen);   // under the border
    Frame(t += 17);
    Frame(t += 17);
    EXPECT_TRUE(frame.PaintsNothingIn(*inside.GetRect()));
    EXPECT_FALSE(frame.PaintsNothingIn(*edge.GetRect()));
    const Rectangle area(90, 90, 110, 110);
    auto shown = [&] { return ShownRgb(_screen, area); };
    for (int step = 0; step < 3; ++step) {
        inside.Repaint();
        edge.Repaint();
        Frame(t += 17);
        const std::vector<Uint32> stepped = shown();
        _manager->RepaintAll();
        Frame(t += 17);
        EXPECT_TRUE(shown() == stepped) << "step " << step;
    }
    frame.SetDropShadow(3, 3, Color(0, 0, 0), 128);
    EXPECT_FALSE(frame.PaintsNothingIn(*inside.GetRect())) << "its shadow may reach there";
    frame.SetCast(nullptr);
    inside.SetCast(nullptr);
    edge.SetCast(nullptr);
    Frame(t += 17);
    Scene()->SetBackground(static_cast<Image*>(nullptr));
}

// A kind built on the plain picture may paint more than its frame (a game's
// effect, a button's label): however clear its frame, it is never left out,
// while the plain picture over the same frame is.
TEST_F(CastPaintTest, AKindThatMayPaintMoreThanItsFrameIsNeverLeftOut)
{
    struct Haloed : CastMemberImage {
        using CastMemberImage::CastMemberImage;
    };
    ImageResource sheet(1, 1, 32, 32, Canvas::Format32Alpha(), false);
    SDL_FillRect(sheet.GetSurface(), nullptr, SDL_MapRGBA(sheet.GetSurface()->format, 0, 0, 0, 0));
    CastMemberImage plain(Scene(), 0, 0, 30, &sheet, 0, 0);
    Haloed haloed(Scene(), 40, 0, 30, &sheet, 0, 0);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(plain.PaintsNothingIn(Rectangle(4, 4, 8, 8))) << pass;
        EXPECT_FALSE(haloed.PaintsNothingIn(Rectangle(44, 4, 8, 8))) << pass;
    }
    plain.SetCast(nullptr);
    haloed.SetCast(nullptr);
}

// A step of a loop repaints only where its two frames differ (and their
// shadow), at full size and at another: a sprite over the part that never
// changes is not painted again, and the screen shows what a whole repaint
// shows. A frame equal to the one before repaints nothing.
TEST_F(CastPaintTest, ALoopStepRepaintsOnlyWhereItsFramesDiffer)
{
    Uint32 t = 1000;
    Frame(t);
    Scene()->SetBackground(_background);
    // Four frames of 20 x 20 alike but for a 4 x 4 mark in the right half;
    // frames 2 and 3 are the same.
    ImageResource sheet(4, 1, 20, 20);
    for (int frame = 0; frame < 4; ++frame) {
        sheet.FillRect(Rectangle(Sint16(frame * 20), 0, 20, 20), kGreen);
        const int mark = frame == 3 ? 2 : frame;
        sheet.FillRect(Rectangle(Sint16(frame * 20 + 12 + 2 * (mark % 2)), Sint16(2 + 5 * mark), 4, 4), kRed);
    }
    struct Case {
        const char* name;
        bool shadow;
        float scale;
        long mostPushed; // the marks' box, not the sprite
    };
    for (const Case& run : {Case{"plain", false, 1.0f, 8 * 15}, Case{"shadowed", true, 1.0f, 11 * 18},
                            Case{"twice the size", false, 2.0f, 16 * 32}}) {
        const bool shadow = run.shadow;
        CastMemberImage loop(Scene(), 100, 100, 20, &sheet, 0, 0);
        if (shadow)
            loop.SetDropShadow(3, 3, Color(0, 0, 0), 128);
        if (run.scale != 1.0f)
            loop.SetScale(run.scale, run.scale);
        Box over(Scene(), 96, 96, 12, 12, 10, kBlue);
        loop.Loop(50, -1, 0, 0);
        Frame(t += 17);
        Frame(t += 17);
        const int paints = over.paints;
        const Rectangle area(96, 96, 50, 50);
        auto shown = [&] { return ShownRgb(_screen, area); };
        long pushed = 0;
        for (int step = 0; step < 8; ++step) {
            const int before = loop.GetFrame();
            while (loop.GetFrame() == before)
                Frame(t += 10);
            pushed = std::max(pushed, long(_manager->GetLastPushedPixels()));
            const bool same = (before == 2 && loop.GetFrame() == 3) || (before == 3 && loop.GetFrame() == 2);
            if (same) {
                EXPECT_EQ(_manager->GetLastPushedRects(), 0) << "frames 2 and 3 are alike";
            }
            const std::vector<Uint32> stepped = shown();
            _manager->RepaintAll();
            Frame(t += 1);
            EXPECT_TRUE(shown() == stepped) << "step " << step << ", " << run.name;
        }
        EXPECT_LE(pushed, run.mostPushed) << run.name;
        // The whole repaints above painted the sprite over it; the steps not.
        EXPECT_EQ(over.paints - paints, 8) << run.name;
        loop.SetCast(nullptr);
        over.SetCast(nullptr);
        Frame(t += 17);
    }
    Scene()->SetBackground(static_cast<Image*>(nullptr));
}

namespace {

// A picture without alpha or colour key: its pixels are copied over
// whatever lies beneath. Striped, so a part painted in the wrong place
// shows.
Image* OpaquePicture(int w, int h)
{
    Canvas* canvas = new Canvas(w, h, nullptr);
    for (int y = 0; y < h; y += 4)
        canvas->FillRect(Rectangle(0, Sint16(y), Sint16(w), 2), kBlue);
    canvas->FillRect(Rectangle(0, 2, Sint16(w), 2), Color(200, 200, 40));
    Image* image = new Image(canvas);
    image->ForceCanvasDelete();
    return image;
}

// A box that keeps every area it was asked to paint.
class RecordingBox : public Box {
public:
    using Box::Box;
    void Paint(Canvas* canvas, Rectangle* rect) override
    {
        Box::Paint(canvas, rect);
        areas.push_back(*rect);
    }
    std::vector<Rectangle> areas;
};

bool Overlap(const Rectangle& a, const Rectangle& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace

// A picture copied over what lies beneath covers it: as it moves, neither
// the sprite behind it nor the background is painted where it now lies,
// only in the strip it left, and the screen shows what a whole repaint
// shows.
TEST_F(CastPaintTest, AnOpaquePictureCoversWhatLiesBehindItFromThePaint)
{
    Uint32 t = 1000;
    Frame(t);
    Scene()->SetBackground(_background);
    RecordingBox far(Scene(), 50, 50, 200, 200, 30, kRed);
    CastMemberImage cover(Scene(), OpaquePicture(60, 60), 100, 100, 10, true);
    cover.Show();
    Frame(t += 17);
    Frame(t += 17);
    ASSERT_FALSE(cover.OpaqueArea().IsEmpty());
    const Rectangle area(40, 40, 260, 220);
    for (int step = 0; step < 4; ++step) {
        far.areas.clear();
        // The last step leaves the box, over the background alone.
        cover.Move(cover.GetX() + (step < 3 ? 4 : 90), cover.GetY(), false);
        Frame(t += 17);
        EXPECT_FALSE(far.areas.empty()) << "step " << step << ": the strip left behind";
        for (const Rectangle& painted : far.areas)
            EXPECT_FALSE(Overlap(painted, *cover.GetRect()))
                << "step " << step << ": painted at " << painted.x << "," << painted.y << " " << painted.w
                << "x" << painted.h;
        const std::vector<Uint32> stepped = ShownRgb(_screen, area);
        _manager->RepaintAll();
        Frame(t += 17);
        EXPECT_TRUE(ShownRgb(_screen, area) == stepped) << "step " << step;
    }
    cover.SetCast(nullptr);
    far.SetCast(nullptr);
    Frame(t += 17);
    Scene()->SetBackground(static_cast<Image*>(nullptr));
}

// Only a plain picture that is copied as it stands covers anything: one
// that blends, is keyed, faded, scaled or turned, or a kind of its own that
// may paint otherwise, covers nothing.
TEST_F(CastPaintTest, OnlyAPictureCopiedAsItStandsCovers)
{
    struct Kind : CastMemberImage {
        using CastMemberImage::CastMemberImage;
    };
    struct Case {
        const char* what;
        bool covers;
        std::function<CastMemberImage*()> make;
    };
    auto withAlpha = [] {
        Canvas* canvas = new Canvas(40, 40, Canvas::Format32Alpha());
        canvas->FillRect(Rectangle(0, 0, 40, 40), Color(10, 20, 30, 255));
        Image* image = new Image(canvas);
        image->ForceCanvasDelete();
        return image;
    };
    const Case cases[] = {
        {"plain", true, [&] { return new CastMemberImage(Scene(), OpaquePicture(40, 40), 10, 10, 5, true); }},
        {"its pixels' own alpha, however opaque", false,
         [&] { return new CastMemberImage(Scene(), withAlpha(), 10, 10, 5, true); }},
        {"a colour key", false,
         [&] {
             Image* image = OpaquePicture(40, 40);
             image->UseTransparency(kBlue);
             return new CastMemberImage(Scene(), image, 10, 10, 5, true);
         }},
        {"faded", false,
         [&] {
             auto* sprite = new CastMemberImage(Scene(), OpaquePicture(40, 40), 10, 10, 5, true);
             sprite->SetAlpha(128);
             return sprite;
         }},
        {"scaled", false,
         [&] {
             auto* sprite = new CastMemberImage(Scene(), OpaquePicture(40, 40), 10, 10, 5, true);
             sprite->SetScale(2.0f, 2.0f);
             return sprite;
         }},
        {"turned", false,
         [&] {
             auto* sprite = new CastMemberImage(Scene(), OpaquePicture(40, 40), 10, 10, 5, true);
             sprite->SetRotation(30.0f);
             return sprite;
         }},
        {"a kind of its own", false,
         [&] { return new Kind(Scene(), OpaquePicture(40, 40), 10, 10, 5, true); }},
        {"hidden", false,
         [&] {
             auto* sprite = new CastMemberImage(Scene(), OpaquePicture(40, 40), 10, 10, 5, true);
             sprite->Hide();
             return sprite;
         }},
    };
    Frame(1000);
    for (const Case& c : cases) {
        CastMemberImage* sprite = c.make();
        if (std::string(c.what) != "hidden")
            sprite->Show();
        EXPECT_EQ(!sprite->OpaqueArea().IsEmpty(), c.covers) << c.what;
        sprite->SetCast(nullptr);
        delete sprite;
    }
}

namespace {

// A box whose painting hides another sprite, once.
class HidingHookBox : public Box {
public:
    using Box::Box;
    void Paint(Canvas* canvas, Rectangle* rect) override
    {
        Box::Paint(canvas, rect);
        if (other) {
            CastMember* hidden = other;
            other = nullptr;
            hidden->Hide();
        }
    }
    CastMember* other = nullptr; // not owned
};

} // namespace

// A cover that a paint hook farther back hides during the frame leaves no
// hole: what lies behind it is painted in the same frame.
TEST_F(CastPaintTest, ACoverHiddenWhileTheFramePaintsLeavesNoHole)
{
    Uint32 t = 1000;
    Frame(t);
    Scene()->SetBackground(_background);
    HidingHookBox far(Scene(), 50, 50, 200, 200, 30, kRed);
    CastMemberImage cover(Scene(), OpaquePicture(60, 60), 100, 100, 10, true);
    cover.Show();
    Frame(t += 17);
    Frame(t += 17);
    far.other = &cover;
    cover.Move(104, 100, false);
    Frame(t += 17);
    EXPECT_FALSE(cover.IsVisible());
    EXPECT_TRUE(SameRgb(PixelAt(_screen, 130, 130), kRed)) << "where the cover lay before and after the move";
    EXPECT_TRUE(SameRgb(PixelAt(_screen, 161, 130), kRed)) << "where it moved to";
    cover.SetCast(nullptr);
    far.SetCast(nullptr);
    Frame(t += 17);
    Scene()->SetBackground(static_cast<Image*>(nullptr));
}
