// Sprite sheets cut into frames, and the images that show them: which pixels
// a frame holds, stepping, mirroring, fading, sharing of one-frame sheets, in
// both ways of keeping frames (classic copies and precut frames).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "media/Canvas.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "framework/media/SheetTestSupport.h"
#include "TestSupport.h"

using sheettest::CompareWithFixture;
using sheettest::SaveForPeople;

namespace {

const int kFw = 40; // fixture frame size
const int kFh = 24;

// Both ways of keeping frames; the parameter is usenewsetframe.
class SheetTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { ImageResource::SetUseNewSetFrame(GetParam()); }
    void TearDown() override { ImageResource::SetUseNewSetFrame(false); }

    std::string Mode() const { return GetParam() ? "precut" : "classic"; }

    // A 4 x 2 fixture sheet, keyed (default format) or per-pixel.
    std::unique_ptr<ImageResource> Sheet(bool perPixel, int columns = 4, int rows = 2)
    {
        const std::string path = _dir.File((perPixel ? "alpha" : "sheet") + std::to_string(columns) + "x" +
                                           std::to_string(rows) + ".png");
        if (!testsupport::Exists(path))
            sheettest::WriteFixtureSheet(path, columns, rows, kFw, kFh, perPixel);
        return std::unique_ptr<ImageResource>(new ImageResource(
            path, columns, rows, perPixel ? Canvas::Format32Alpha() : nullptr, !perPixel, false));
    }

    testsupport::TempDir _dir;
};

std::string ModeName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "Precut" : "Classic";
}

} // namespace

// ---- dividing a sheet ----------------------------------------------------------

TEST(ImageResourceGeometry, FramesAreTheSheetDividedAndLeftoverPixelsBelongToNone)
{
    struct Case {
        int w, h, columns, rows;
        int frameW, frameH;
        bool valid;
    } cases[] = {
        {400, 100, 4, 2, 100, 50, true},  {100, 30, 3, 1, 33, 30, true}, // the last pixel column is never shown
        {64, 64, 1, 1, 64, 64, true},     {64, 64, 0, 1, 0, 0, false},   {64, 64, 2, -1, 0, 0, false},
        {64, 64, 65, 1, 0, 0, false}, // frames narrower than a pixel
        {64, 64, 1, 100000, 0, 0, false},
    };
    for (const Case& c : cases) {
        ImageResource sheet(1, 1, c.w, c.h, nullptr, false);
        sheet.InitResource(c.columns, c.rows);
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        EXPECT_EQ(c.valid, sheet.IsValid());
        if (!c.valid)
            continue;
        EXPECT_EQ(c.frameW, sheet.GetMyW());
        EXPECT_EQ(c.frameH, sheet.GetMyH());
        EXPECT_EQ(c.columns, sheet.GetNumFrames());
        EXPECT_EQ(c.rows, sheet.GetNumRows());
    }
    ImageResource sheet(4, 2, 100, 50, nullptr, false);
    const SDL_Rect r = sheet.FrameRect(3, 1);
    EXPECT_EQ(300, r.x);
    EXPECT_EQ(50, r.y);
    EXPECT_EQ(100, r.w);
    EXPECT_EQ(50, r.h);
}

TEST(ImageResourceGeometry, AGridOfMoreFramesThanPixelsIsRefusedEvenWithPrecutFrames)
{
    // Columns times rows beyond the int range once overflowed into the size of
    // the precut grid and wrote past it.
    ImageResource::SetUseNewSetFrame(true);
    ImageResource sheet(1, 1, 64, 64, nullptr, true);
    sheet.InitResource(100000, 100000);
    EXPECT_FALSE(sheet.IsValid());
    Image image(&sheet, 1, 1);
    EXPECT_FALSE(image.NextFrame());
    ImageResource::SetUseNewSetFrame(false);
}

TEST(ImageResourceGeometry, AnInvalidSheetPutsNothing)
{
    ImageResource missing("no/such/sheet.png", 4, 2);
    EXPECT_FALSE(missing.IsValid());
    Canvas target(10, 10);
    int column = 2;
    int row = 1;
    EXPECT_FALSE(missing.SetFrame(&target, column, row));
    EXPECT_EQ(0, column);
    EXPECT_EQ(0, row);
    EXPECT_EQ(nullptr, missing.GetNewFrame(0, 0, 0));
    Image image(&missing, 1, 1);
    EXPECT_EQ(nullptr, image.GetCanvas());
    EXPECT_FALSE(image.SetFrame(1, 0));
    EXPECT_FALSE(image.NextFrame());
}

// ---- selecting frames -----------------------------------------------------------

TEST_P(SheetTest, EveryFrameShowsItsOwnPixels)
{
    for (bool perPixel : {false, true}) {
        auto sheet = Sheet(perPixel);
        ASSERT_TRUE(sheet->IsValid());
        Image stepper(sheet.get(), 0, 0);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 4; ++column) {
                SCOPED_TRACE((perPixel ? "per-pixel " : "keyed ") + std::to_string(column) + "," +
                             std::to_string(row));
                Image made(sheet.get(), column, row);
                EXPECT_EQ("", CompareWithFixture(made.GetCanvas(), column, row, false, false, perPixel));
                EXPECT_TRUE(stepper.SetFrame(column, row));
                EXPECT_TRUE(stepper.IsCurrentFrame(column, row));
                EXPECT_EQ("", CompareWithFixture(stepper.GetCanvas(), column, row, false, false, perPixel));
                EXPECT_EQ(kFw, stepper.GetW());
                EXPECT_EQ(kFh, stepper.GetH());
                if (GetParam()) {
                    // Precut frames are shared, not copied.
                    int c = column;
                    int r = row;
                    EXPECT_EQ(sheet->GetThisFrame(c, r), made.GetCanvas());
                    EXPECT_EQ(sheet->GetThisFrame(c, r), stepper.GetCanvas());
                }
            }
    }
}

TEST_P(SheetTest, OutOfRangeFramesBecomeTheFirstColumnOrRow)
{
    auto sheet = Sheet(false);
    Image image(sheet.get(), 2, 1);
    EXPECT_TRUE(image.SetFrame(5, 0));
    EXPECT_EQ(0, image.GetFrame());
    EXPECT_EQ("", CompareWithFixture(image.GetCanvas(), 0, 0, false, false, false));
    EXPECT_TRUE(image.SetFrame(3, 7));
    EXPECT_EQ(3, image.GetFrame());
    EXPECT_EQ(0, image.GetRow());
    EXPECT_EQ("", CompareWithFixture(image.GetCanvas(), 3, 0, false, false, false));
    Image madeOutside(sheet.get(), -1, 9);
    EXPECT_TRUE(madeOutside.IsCurrentFrame(0, 0));
}

TEST_P(SheetTest, SteppingWrapsThroughRowsBothWays)
{
    struct Case {
        int column, row;
        bool next;
        int wantColumn, wantRow;
    } cases[] = {
        {3, 1, true, 0, 0},  {3, 0, true, 0, 1},  {1, 0, true, 2, 0},
        {0, 0, false, 3, 1}, {1, 0, false, 0, 0}, {0, 1, false, 3, 0},
    };
    auto sheet = Sheet(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row) + (c.next ? " next" : " prev"));
        Image image(sheet.get(), c.column, c.row);
        EXPECT_TRUE(c.next ? image.NextFrame() : image.PrevFrame());
        EXPECT_TRUE(image.IsCurrentFrame(c.wantColumn, c.wantRow));
        EXPECT_EQ("", CompareWithFixture(image.GetCanvas(), c.wantColumn, c.wantRow, false, false, false));
    }
}

TEST_P(SheetTest, AOneFrameSheetDoesNotStep)
{
    auto sheet = Sheet(false, 1, 1);
    Image image(sheet.get(), 0, 0);
    Canvas* before = image.GetCanvas();
    EXPECT_FALSE(image.NextFrame());
    EXPECT_FALSE(image.PrevFrame());
    EXPECT_TRUE(image.IsCurrentFrame(0, 0));
    EXPECT_EQ(before, image.GetCanvas());
    int column = 0;
    int row = 0;
    EXPECT_FALSE(sheet->NextFrame(before, column, row));
}

// ---- mirroring ---------------------------------------------------------------------

TEST_P(SheetTest, MirroredImagesStayMirroredWhileSteppingAndLeaveTheSheetAlone)
{
    for (bool perPixel : {false, true}) {
        const std::string kind = perPixel ? "perpixel" : "keyed";
        auto sheet = Sheet(perPixel);
        // A contact sheet for people: a row per frame, with the frame plain,
        // mirrored horizontally, vertically, and both ways.
        Canvas contact(4 * (kFw + 4), 8 * (kFh + 4), Canvas::Format32Alpha());
        contact.Clear(Color(200, 200, 200));

        Image image(sheet.get(), 0, 0);
        Image plain(sheet.get(), 0, 0);
        const bool mirrors[4][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
        for (int frame = 0; frame < 8; ++frame) {
            for (int m = 0; m < 4; ++m) {
                const bool h = mirrors[m][0];
                const bool v = mirrors[m][1];
                image.MirrorHorizontal(h);
                image.MirrorVertical(v);
                SCOPED_TRACE(kind + " frame " + std::to_string(frame) + " mirror " + std::to_string(m));
                EXPECT_EQ("", CompareWithFixture(image.GetCanvas(), image.GetFrame(), image.GetRow(), h, v,
                                                 perPixel));
                image.RawBlit(&contact, m * (kFw + 4) + 2, frame * (kFh + 4) + 2);
            }
            // Stepping keeps both mirrors on.
            EXPECT_TRUE(image.NextFrame());
            EXPECT_EQ("", CompareWithFixture(image.GetCanvas(), image.GetFrame(), image.GetRow(), true, true,
                                             perPixel));
            image.MirrorHorizontal(false);
            image.MirrorVertical(false);
            // Another image of the same sheet never sees the mirrors.
            plain.SetFrame(image.GetFrame(), image.GetRow());
            EXPECT_EQ("", CompareWithFixture(plain.GetCanvas(), plain.GetFrame(), plain.GetRow(), false,
                                             false, perPixel));
        }
        SaveForPeople(&contact, "sheet_mirrors_" + Mode() + "_" + kind + ".png");
    }
}

TEST_P(SheetTest, ImagesOfAOneFrameKeyedSheetShareItUntilOneIsMirrored)
{
    const std::string path = _dir.File("block.png");
    const SDL_Color magenta = {255, 0, 255, 255};
    const SDL_Color red = {220, 30, 30, 255};
    sheettest::WriteKeyedPicture(path, 32, 32, magenta, red);
    ImageResource sheet(path, 1, 1);
    Image a(&sheet, 0, 0);
    Image b(&sheet, 0, 0);
    EXPECT_EQ(&sheet, a.GetCanvas());
    EXPECT_EQ(&sheet, b.GetCanvas());

    a.UseTransparency(true);
    EXPECT_TRUE(b.GetCanvas()->HasColorKey()) << "keying one keys both";

    EXPECT_TRUE(a.MirrorHorizontal(true));
    ASSERT_NE(&sheet, a.GetCanvas());
    // The block sits in columns 8..15; mirrored it sits in 16..23.
    EXPECT_TRUE(sheettest::SameRgb(a.GetCanvas()->GetPixel(20, 10), red));
    EXPECT_TRUE(sheettest::SameRgb(a.GetCanvas()->GetPixel(10, 10), magenta));
    EXPECT_TRUE(a.GetCanvas()->HasColorKey()) << "the own copy carries the sheet's key";
    EXPECT_TRUE(sheettest::SameRgb(sheet.GetPixel(10, 10), red)) << "the sheet itself never mirrors";
    EXPECT_EQ(&sheet, b.GetCanvas());

    EXPECT_TRUE(a.MirrorHorizontal(false));
    EXPECT_TRUE(sheettest::SameRgb(a.GetCanvas()->GetPixel(10, 10), red));
    EXPECT_TRUE(sheettest::SameRgb(a.GetCanvas()->GetPixel(20, 10), magenta));
}

// ---- alpha -----------------------------------------------------------------------

TEST_P(SheetTest, FadingAPerPixelImageScalesTheAlphaOfItsFrameOnly)
{
    auto sheet = Sheet(true);
    Image image(sheet.get(), 2, 1);
    Image other(sheet.get(), 2, 1);
    image.SetAlpha(128);
    EXPECT_EQ(128, image.GetAlpha());
    EXPECT_EQ("", CompareWithFixture(image.GetCanvas(), 2, 1, false, false, true, 128));
    EXPECT_EQ("", CompareWithFixture(other.GetCanvas(), 2, 1, false, false, true))
        << "other images keep full alpha";
    image.NextFrame();
    EXPECT_EQ("", CompareWithFixture(image.GetCanvas(), 3, 1, false, false, true, 128))
        << "the fade stays on";
    if (GetParam()) {
        int c = 3;
        int r = 1;
        EXPECT_TRUE(image.HasPrivateFrame());
        EXPECT_NE(sheet->GetThisFrame(c, r), image.GetCanvas());
        image.SetAlpha(255);
        EXPECT_FALSE(image.HasPrivateFrame());
        EXPECT_EQ(sheet->GetThisFrame(c, r), image.GetCanvas()) << "full alpha returns to the shared frame";
    }
    image.SetAlpha(255);
    EXPECT_EQ("", CompareWithFixture(image.GetCanvas(), 3, 1, false, false, true));
}

TEST_P(SheetTest, ACopiedImageStartsUnmirroredAndOpaque)
{
    auto sheet = Sheet(true);
    Image original(sheet.get(), 2, 1);
    original.MirrorHorizontal(true);
    original.SetAlpha(100);
    Image copy(&original);
    EXPECT_TRUE(copy.IsCurrentFrame(2, 1));
    EXPECT_FALSE(copy.IsMirroredHorizontal());
    EXPECT_EQ(255, copy.GetAlpha());
    EXPECT_EQ(sheet.get(), copy.GetImageResource());
    EXPECT_EQ("", CompareWithFixture(copy.GetCanvas(), 2, 1, false, false, true));
}

// ---- drawing into a sheet ------------------------------------------------------------

TEST_P(SheetTest, CopyIntoGridDrawsIntoOneFrameWhenItFits)
{
    ImageResource sheet(2, 1, 10, 10, nullptr, true);
    sheet.Clear(Color(0, 0, 0));
    if (GetParam()) {
        for (int c = 0; c < 2; ++c) {
            int cc = c;
            int r = 0;
            sheet.GetThisFrame(cc, r)->Clear(Color(0, 0, 0));
        }
    }
    Canvas stamp(4, 4);
    stamp.Clear(Color(10, 200, 30));
    Image image(&stamp);
    sheet.CopyIntoGrid(1, 0, &image, 2, 3);
    sheet.CopyIntoGrid(0, 0, &image, 8, 0); // does not fit: nothing
    sheet.CopyIntoGrid(2, 0, &image, 0, 0); // no such column: nothing
    auto at = [&](int column, int x, int y) {
        if (!GetParam())
            return sheet.GetPixel(x + 10 * column, y);
        int c = column;
        int r = 0;
        return sheet.GetThisFrame(c, r)->GetPixel(x, y);
    };
    EXPECT_EQ(Color(10, 200, 30), at(1, 2, 3));
    EXPECT_EQ(Color(10, 200, 30), at(1, 5, 6));
    EXPECT_EQ(Color(0, 0, 0), at(1, 6, 7));
    EXPECT_EQ(Color(0, 0, 0), at(0, 8, 0));
}

INSTANTIATE_TEST_SUITE_P(FrameModes, SheetTest, ::testing::Values(false, true), ModeName);

// ---- comparing frames ----------------------------------------------------------

// Two frames differ within the smallest rectangle that holds every pixel in
// which they differ; a sheet whose pixels cannot be read without decoding
// answers its whole frame.
TEST(ImageResourceFrames, TwoFramesDifferWithinTheBoxOfTheirDifferentPixels)
{
    for (SDL_PixelFormat* format : {static_cast<SDL_PixelFormat*>(nullptr), Canvas::Format32Alpha()}) {
        ImageResource sheet(3, 1, 12, 8, format, false);
        const Color plain(90, 120, 60, 255);
        const Color mark(230, 40, 40, 255);
        sheet.FillRect(Rectangle(0, 0, 36, 8), plain);
        sheet.FillRect(Rectangle(12, 0, 1, 1), mark);      // frame 1: its first pixel
        sheet.FillRect(Rectangle(24 + 11, 7, 1, 1), mark); // frame 2: its last pixel
        sheet.FillRect(Rectangle(24 + 5, 3, 1, 1), mark);  // and one inside
        struct Case {
            int from, to;
            Rectangle box;
        };
        const Case cases[] = {
            {0, 0, Rectangle(0, 0, 0, 0)}, {0, 1, Rectangle(0, 0, 1, 1)},  {1, 0, Rectangle(0, 0, 1, 1)},
            {0, 2, Rectangle(5, 3, 7, 5)}, {1, 2, Rectangle(0, 0, 12, 8)},
        };
        for (const Case& c : cases) {
            const Rectangle box = sheet.FrameDifference(c.from, 0, c.to, 0);
            EXPECT_TRUE(box.x == c.box.x && box.y == c.box.y && box.w == c.box.w && box.h == c.box.h)
                << c.from << " to " << c.to << (format ? ", per pixel" : "") << ": " << box.x << "," << box.y
                << " " << box.w << "x" << box.h;
        }
    }
    ImageResource sheet(2, 1, 12, 8);
    sheet.FillRect(Rectangle(0, 0, 24, 8), Color(90, 120, 60, 255));
    SDL_Surface* surface = sheet.GetSurface();
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(surface->format, 255, 0, 255));
    SDL_Rect whole = {0, 0, 1, 1};
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_BlitSurface(surface, &whole, target, nullptr); // encodes the RLE
    SDL_FreeSurface(target);
    ASSERT_TRUE(SDL_MUSTLOCK(surface));
    const Rectangle box = sheet.FrameDifference(0, 0, 1, 0);
    EXPECT_TRUE(box.w == 12 && box.h == 8) << "an RLE sheet answers the whole frame";
}

// Each pair of frames is compared once; a frame drawn into with
// CopyIntoGrid is compared anew, whether the sheet is cut into frames of
// their own or not.
TEST(ImageResourceFrames, AFrameDrawnIntoIsComparedAnew)
{
    const bool precut = ImageResource::UseNewSetFrame();
    for (bool cut : {false, true}) {
        ImageResource::SetUseNewSetFrame(cut);
        ImageResource sheet(2, 1, 12, 8);
        sheet.FillRect(Rectangle(0, 0, 24, 8), Color(90, 120, 60, 255));
        sheet.InitResource(2, 1);
        ASSERT_EQ(sheet.HasPrecutFrames(), cut);
        Rectangle box = sheet.FrameDifference(0, 0, 1, 0);
        EXPECT_TRUE(box.w == 0 && box.h == 0) << cut;
        box = sheet.FrameDifference(0, 0, 1, 0);
        EXPECT_TRUE(box.w == 0 && box.h == 0) << cut;

        Canvas stamp(2, 3);
        stamp.Clear(Color(10, 200, 30));
        Image image(&stamp);
        sheet.CopyIntoGrid(1, 0, &image, 4, 2);
        box = sheet.FrameDifference(0, 0, 1, 0);
        EXPECT_TRUE(box.x == 4 && box.y == 2 && box.w == 2 && box.h == 3)
            << cut << ": " << box.x << "," << box.y << " " << box.w << "x" << box.h;
    }
    ImageResource::SetUseNewSetFrame(precut);
}

// A frame is clear over a part where every pixel of it is wholly
// transparent, read by tiles: a tile holding one visible pixel counts as
// seen, what lies outside the frame as clear. A frame drawn into is read
// anew, and a sheet without alpha is never clear.
TEST(ImageResourceFrames, AFrameIsClearWhereItsTilesAreWhollyTransparent)
{
    const bool precut = ImageResource::UseNewSetFrame();
    for (bool cut : {false, true}) {
        ImageResource::SetUseNewSetFrame(cut);
        ImageResource sheet(2, 1, 40, 40, Canvas::Format32Alpha(), false);
        SDL_Surface* pixels = sheet.GetSurface();
        auto fill = [pixels](Sint16 x, Sint16 y, Uint16 w, Uint16 h, Uint8 alpha) {
            SDL_Rect r = {x, y, w, h};
            SDL_FillRect(pixels, &r, SDL_MapRGBA(pixels->format, 200, 200, 200, alpha));
        };
        fill(0, 0, 80, 40, 0);
        fill(20, 20, 1, 1, 1);    // frame 0: one faint pixel
        fill(40, 0, 40, 40, 128); // frame 1: all half seen
        sheet.InitResource(2, 1);
        struct Case {
            int frame;
            Rectangle part;
            bool clear;
        };
        const Case cases[] = {
            {0, Rectangle(0, 0, 16, 16), true},   {0, Rectangle(0, 0, 40, 16), true},
            {0, Rectangle(0, 0, 21, 21), false},  {0, Rectangle(17, 17, 2, 2), false},  // the pixel's tile
            {0, Rectangle(32, 32, 30, 30), true}, {0, Rectangle(-10, -10, 5, 5), true}, // outside the frame
            {1, Rectangle(0, 0, 4, 4), false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(sheet.ClearWithin(c.frame, 0, c.part), c.clear)
                << (cut ? "precut, " : "") << "frame " << c.frame << " at " << c.part.x << "," << c.part.y
                << " " << c.part.w << "x" << c.part.h;
        Canvas stamp(2, 2);
        stamp.Clear(Color(10, 200, 30));
        Image image(&stamp);
        sheet.CopyIntoGrid(0, 0, &image, 2, 2);
        EXPECT_FALSE(sheet.ClearWithin(0, 0, Rectangle(0, 0, 16, 16))) << cut;
    }
    ImageResource::SetUseNewSetFrame(precut);
    ImageResource opaque(1, 1, 20, 20);
    SDL_FillRect(opaque.GetSurface(), nullptr, 0);
    EXPECT_FALSE(opaque.ClearWithin(0, 0, Rectangle(0, 0, 4, 4)));
}

// Frames wider than 64 tiles, cut by the frame's edge in both directions, on
// a sheet of three columns and two rows: each frame of the first two
// columns holds one visible pixel, in a tile of its own, next to the
// 64-tile boundaries; the third column is clear. A part is clear up
// to the tile of its frame's pixel and no further, whichever frame of the
// grid is asked; a sheet cut anew is read anew, and so is one drawn over.
TEST(ImageResourceFrames, WideFramesAreClearUpToTheTileOfTheirOwnPixel)
{
    const bool precut = ImageResource::UseNewSetFrame();
    const int fw = 2090; // 131 tiles across, the last 10 pixels wide
    const int fh = 40;   // 3 tiles down, the last 8 pixels high
    for (bool cut : {false, true}) {
        ImageResource::SetUseNewSetFrame(cut);
        ImageResource sheet(3, 2, fw, fh, Canvas::Format32Alpha(), true);
        SDL_Surface* pixels = sheet.GetSurface();
        ASSERT_NE(pixels, nullptr);
        auto fill = [pixels](int x, int y, int w, int h, Uint8 alpha) {
            SDL_Rect r = {Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
            SDL_FillRect(pixels, &r, SDL_MapRGBA(pixels->format, 90, 90, 90, alpha));
        };
        fill(0, 0, 3 * fw, 2 * fh, 0);
        fill(1500, 5, 1, 1, 255);           // frame 0,0: tile 93 of the first tile row
        fill(fw + 2085, 35, 1, 1, 1);       // frame 1,0: the last tile, cut both ways
        fill(1023, fh + 20, 1, 1, 255);     // frame 0,1: tile 63, the last of the first word
        fill(fw + 1024, fh + 20, 1, 1, 40); // frame 1,1: tile 64, the first of the second
        sheet.InitResource(3, 2);
        struct Case {
            int column;
            int row;
            Rectangle part;
            bool clear;
        };
        const Case cases[] = {
            {0, 0, Rectangle(0, 0, fw, fh), false},
            {0, 0, Rectangle(0, 0, 1488, fh), true},     // up to the pixel's tile
            {0, 0, Rectangle(0, 0, 1489, fh), false},    // one pixel into it
            {0, 0, Rectangle(1504, 0, 600, fh), true},   // from the tile after it on
            {0, 0, Rectangle(1000, 0, 1090, 16), false}, // three words, the pixel in the middle one
            {0, 0, Rectangle(1000, 16, 1090, 24), true}, // the tile rows below it
            {1, 0, Rectangle(2080, 32, 100, 100), false},
            {1, 0, Rectangle(2048, 0, 32, fh), true},
            {1, 0, Rectangle(0, 0, fw, 32), true},
            {0, 1, Rectangle(1008, 16, 16, 16), false},
            {0, 1, Rectangle(1024, 0, fw - 1024, fh), true},
            {1, 1, Rectangle(1024, 16, 1, 1), false},
            {1, 1, Rectangle(0, 0, 1024, fh), true},
            {1, 1, Rectangle(0, 0, 1040, 17), false},
            {2, 0, Rectangle(0, 0, fw, fh), true},
            {2, 1, Rectangle(0, 0, fw, fh), true},
            {3, 0, Rectangle(0, 0, 4, 4), false}, // no such frame
            {0, -1, Rectangle(0, 0, 4, 4), false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(sheet.ClearWithin(c.column, c.row, c.part), c.clear)
                << (cut ? "precut, " : "") << "frame " << c.column << "," << c.row << " at " << c.part.x
                << "," << c.part.y << " " << c.part.w << "x" << c.part.h;

        // One column of two rows: frames three times as wide, each holding
        // two of the pixels.
        sheet.InitResource(1, 2);
        EXPECT_FALSE(sheet.ClearWithin(0, 0, Rectangle(fw + 2080, 32, 10, 8))) << cut;
        EXPECT_TRUE(sheet.ClearWithin(0, 0, Rectangle(1504, 0, fw + 566, fh))) << cut; // up to tile 260
        EXPECT_FALSE(sheet.ClearWithin(0, 1, Rectangle(fw + 1024, 16, 1, 1))) << cut;
        EXPECT_TRUE(sheet.ClearWithin(0, 1, Rectangle(3200, 0, 200, fh))) << cut;
        EXPECT_TRUE(sheet.ClearWithin(0, 1, Rectangle(fw + 1040, 0, 2 * fw, fh))) << cut;
        EXPECT_FALSE(sheet.ClearWithin(1, 0, Rectangle(0, 0, 4, 4))) << cut;
        if (!cut) {
            // Drawn over where the frame was clear (precut frames keep what
            // was cut, so only the sheet's own frames change).
            Canvas stamp(2, 2);
            stamp.Clear(Color(10, 200, 30));
            Image image(&stamp);
            sheet.BlitInto(&image, 3300, fh + 10);
            EXPECT_FALSE(sheet.ClearWithin(0, 1, Rectangle(3200, 0, 200, fh)));
        }
    }
    ImageResource::SetUseNewSetFrame(precut);
}

// ---- images without a sheet, and lifetimes ------------------------------------------------

TEST(ImageOfACanvas, DrawsOnlyItsRectangleAndLeavesTheCanvasToItsOwner)
{
    Canvas* picture = new Canvas(40, 40);
    picture->Clear(Color(0, 0, 255));
    picture->FillRect(Rectangle(10, 10, 5, 5), Color(255, 255, 0));
    Canvas target(20, 20);
    target.Clear(Color(0, 0, 0));
    {
        Image part(picture, Rectangle(10, 10, 5, 5));
        EXPECT_EQ(5, part.GetW());
        EXPECT_EQ(0, part.GetNumFrames());
        EXPECT_EQ(0, part.GetFrameW());
        EXPECT_FALSE(part.SetFrame(1, 0));
        EXPECT_TRUE(part.Blit(&target, 3, 3));
    }
    EXPECT_EQ(Color(255, 255, 0), target.GetPixel(3, 3));
    EXPECT_EQ(Color(255, 255, 0), target.GetPixel(7, 7));
    EXPECT_EQ(Color(0, 0, 0), target.GetPixel(8, 8)) << "only the rectangle is drawn";
    EXPECT_EQ(Color(0, 0, 0), target.GetPixel(2, 2));
    // The image is gone; the canvas it wrapped is still its owner's.
    EXPECT_EQ(Color(0, 0, 255), picture->GetPixel(0, 0));
    const int id = picture->GetTrackingId();
    {
        Image owner(picture);
        owner.ForceCanvasDelete();
    }
    EXPECT_EQ("", Debug::GetTrackedName(id)) << "ForceCanvasDelete hands the canvas to the image";
}

TEST(ImageFromFile, ABrokenFileGivesAnEmptyImageAndALogLine)
{
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("junk.png"), "this is not a picture at all");
    const std::string good = dir.File("good.png");
    sheettest::WriteFixtureSheet(good, 1, 1, 8, 8);
    const std::string png = testsupport::ReadFile(good);
    testsupport::WriteFile(dir.File("cut.png"), png.substr(0, png.size() / 2));
    for (const char* name : {"missing.png", "junk.png", "cut.png"}) {
        SCOPED_TRACE(name);
        const std::string before = canvastest::LogText();
        Image image(dir.File(name));
        EXPECT_EQ(nullptr, image.GetCanvas());
        EXPECT_EQ(nullptr, image.GetImageResource());
        EXPECT_EQ(0, image.GetNumFrames());
        EXPECT_FALSE(image.SetFrame(0, 0));
        Canvas target(8, 8);
        EXPECT_FALSE(image.Blit(&target, 0, 0));
        EXPECT_NE(std::string::npos, canvastest::LogSince(before).find("Image Init Failed - "));
    }
    Image image(good);
    ASSERT_NE(nullptr, image.GetCanvas());
    EXPECT_EQ("", CompareWithFixture(image.GetCanvas(), 0, 0, false, false, false));
}

TEST(ImageLifetime, AnImageOwnedSheetLivesUntilItsLastImageIsGone)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("one.png");
    sheettest::WriteFixtureSheet(path, 1, 1, 16, 16);
    Image* original = new Image(path);
    ImageResource* sheet = original->GetImageResource();
    ASSERT_NE(nullptr, sheet);
    const int sheetId = sheet->GetTrackingId();
    Image* copy = new Image(original);
    EXPECT_EQ(2, sheet->ImagesShowing());

    delete original; // the image that loaded the sheet goes first
    EXPECT_NE("", Debug::GetTrackedName(sheetId)) << "the copy still shows the sheet";
    EXPECT_EQ("", CompareWithFixture(copy->GetCanvas(), 0, 0, false, false, false));

    delete copy;
    EXPECT_EQ("", Debug::GetTrackedName(sheetId)) << "the last image deletes the sheet";
}

TEST(ImageResourceCopy, HoldsTheOtherSheetsPixelsCutTheSameWay)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("s.png");
    sheettest::WriteFixtureSheet(path, 4, 2, kFw, kFh);
    ImageResource original(path, 4, 2);
    ImageResource copy(original);
    EXPECT_EQ(4, copy.GetNumFrames());
    EXPECT_EQ(2, copy.GetNumRows());
    EXPECT_EQ(kFw, copy.GetMyW());
    Image image(&copy, 3, 1);
    EXPECT_EQ("", CompareWithFixture(image.GetCanvas(), 3, 1, false, false, false));
}
