#pragma once
// Shared by the sprite-sheet and image-registry tests: headless SDL with an
// 800x600x32 software screen whose format is the default pixel format (as
// the framework sets it), a temporary user folder for the debug log, fixture
// sheets written as PNG files whose every pixel is known, and pictures left
// in the build's output folder for a person to look at.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "media/Canvas.h"
#include "framework/media/CanvasTestSupport.h"
#include "foundation/Debug.h"
#include "media/ImageResource.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"

namespace sheettest {

class SheetEnvironment : public testsupport::HeadlessEnvironment {
public:
    SheetEnvironment() : HeadlessEnvironment(Options()) {}
    void TearDown() override
    {
        ImageResource::SetUseNewSetFrame(false);
        Canvas::SetDefaultPixelFormat(nullptr);
        HeadlessEnvironment::TearDown();
    }

private:
    static testsupport::HeadlessOptions Options()
    {
        testsupport::HeadlessOptions o;
        o.screenW = 800;
        o.screenH = 600;
        return o;
    }
};

inline ::testing::Environment* const kSheetEnvironment =
    ::testing::AddGlobalTestEnvironment(new SheetEnvironment());

// The colour of pixel (x, y) of frame (column, row) in a fixture sheet: the
// column and the row show in red and green, and blue changes along both axes
// (differently), so a frame, its horizontal and its vertical mirror all differ.
inline SDL_Color FixtureColour(int column, int row, int x, int y)
{
    SDL_Color c;
    c.r = Uint8(30 + 50 * column);
    c.g = Uint8(30 + 100 * row);
    c.b = Uint8(20 + (x * 3 + y * 11) % 200);
    c.unused = (x % 2 == 0) ? 255 : 128;
    return c;
}

// Writes a sheet of columns x rows frames of fw x fh pixels as a PNG file;
// without alpha every pixel is opaque (a sheet converted to the display
// format blends half-transparent pixels onto black).
inline void WriteFixtureSheet(const std::string& path, int columns, int rows, int fw, int fh,
                              bool alpha = false)
{
    const auto rgba = canvastest::Pixels(columns * fw, rows * fh, [&](int x, int y) {
        SDL_Color c = FixtureColour(x / fw, y / fh, x % fw, y % fh);
        if (!alpha)
            c.unused = 255;
        return c;
    });
    testsupport::WriteFile(path, canvastest::EncodePng(columns * fw, rows * fh, rgba));
}

// Writes a one-colour picture with a differently coloured block, so that the
// key colour (taken from pixel (0, 0)) and the shape are known.
inline void WriteKeyedPicture(const std::string& path, int w, int h, SDL_Color key, SDL_Color shape)
{
    const auto rgba = canvastest::Pixels(w, h, [&](int x, int y) {
        return (x >= w / 4 && x < w / 2 && y >= h / 4 && y < h / 2) ? shape : key;
    });
    testsupport::WriteFile(path, canvastest::EncodePng(w, h, rgba));
}

inline bool SameRgb(const Color& a, const SDL_Color& b)
{
    return a.GetR() == b.r && a.GetG() == b.g && a.GetB() == b.b;
}

// The first pixel of the canvas that differs from frame (column, row) of the
// fixture as mirrored; "" when the whole canvas matches. withAlpha compares
// the alpha channel too (per-pixel canvases).
inline std::string CompareWithFixture(Canvas* canvas, int column, int row, bool mirrorH, bool mirrorV,
                                      bool withAlpha, int alphaScale = 255)
{
    if (!canvas || !canvas->GetSurface())
        return "no canvas";
    const int w = canvas->GetW();
    const int h = canvas->GetH();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const SDL_Color want =
                FixtureColour(column, row, mirrorH ? w - 1 - x : x, mirrorV ? h - 1 - y : y);
            const Color got = canvas->GetPixel(x, y);
            const int wantAlpha = want.unused * alphaScale / 255;
            if (!SameRgb(got, want) || (withAlpha && got.GetA() != wantAlpha)) {
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                       std::to_string(got.GetR()) + "," + std::to_string(got.GetG()) + "," +
                       std::to_string(got.GetB()) + "," + std::to_string(got.GetA()) + " want " +
                       std::to_string(want.r) + "," + std::to_string(want.g) + "," + std::to_string(want.b) +
                       "," + std::to_string(wantAlpha);
            }
        }
    return "";
}

// Saves a canvas into the build's picture folder under the name.
inline void SaveForPeople(Canvas* canvas, const std::string& name)
{
    if (canvas && canvas->GetSurface())
        canvastest::SavePng(canvas->GetSurface(), testsupport::OutputDir() + "/" + name);
}

} // namespace sheettest
