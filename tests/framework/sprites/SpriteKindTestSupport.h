#pragma once
// Shared by the tests of the sprite kinds (image, button, cursor, text,
// tooltip): SDL's dummy screen at 800 by 600 in 32 bits, the TrueType
// library and the image registry of the build's resources folder (the
// working directory, as in the game), a scene without a manager, a
// controllable input clock, small sheets made in memory, pixel probes, and
// a writer of pictures into the build's output folder.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../media/CanvasTestSupport.h"
#include "sprites/ButtonListener.h"
#include "media/Canvas.h"
#include "scene/Cast.h"
#include "sprites/CastMember.h"
#include "foundation/Color.h"
#include "foundation/ConfigFile.h"
#include "media/CueListener.h"
#include "foundation/Debug.h"
#include "media/Font.h"
#include "media/ImageResource.h"
#include "media/ImageResources.h"
#include "foundation/Rectangle.h"
#include "FakeClock.h"
#include "HeadlessEnvironment.h"
#include "RecordingListeners.h"
#include "TestSupport.h"

namespace kindtest {

using testsupport::InputTicks;
using testsupport::ReadInputTicks;
using testsupport::RecordingButtonListener;
using testsupport::RecordingCueListener;

// The headless environment with an 800 by 600 screen, fonts and the
// build's resources, plus the image registry over cfg/images.cfg.
class KindEnvironment : public testsupport::HeadlessEnvironment {
public:
    KindEnvironment() : HeadlessEnvironment(Options()) {}
    void SetUp() override
    {
        HeadlessEnvironment::SetUp();
        _registry.reset(new ImageResources("cfg/images.cfg", "images", true));
    }
    void TearDown() override
    {
        _registry.reset();
        HeadlessEnvironment::TearDown();
    }

private:
    static testsupport::HeadlessOptions Options()
    {
        testsupport::HeadlessOptions o;
        o.screenW = 800;
        o.screenH = 600;
        o.resourcesFolder = true;
        o.fonts = true;
        return o;
    }
    std::unique_ptr<ImageResources> _registry; // owned
};

inline ::testing::Environment* const kKindEnvironment =
    ::testing::AddGlobalTestEnvironment(new KindEnvironment());

// A sheet of columns x rows frames of w x h in the screen's format, frame i
// (i = column + row * columns) filled with FrameColour(i) except a one-pixel
// border of magenta (255, 0, 255), which keyed sheets take as their key. The
// caller owns it.
inline Color FrameColour(int i)
{
    return Color(Uint8(10 + 20 * i), Uint8(200 - 10 * i), 40);
}

inline ImageResource* MakeSheet(int columns, int rows, int w, int h, bool keyed)
{
    ImageResource* sheet = new ImageResource(columns, rows, w, h, nullptr, false);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Rectangle frame(Sint16(c * w), Sint16(r * h), Sint16(w), Sint16(h));
            sheet->FillRect(frame, Color(255, 0, 255));
            const Rectangle inner(Sint16(c * w + 1), Sint16(r * h + 1), Sint16(w - 2), Sint16(h - 2));
            sheet->FillRect(inner, FrameColour(c + r * columns));
        }
    }
    if (keyed)
        sheet->SetAllTransparency(Color(255, 0, 255), false);
    return sheet;
}

// A 32-bit canvas with an alpha channel, cleared to the colour.
inline Canvas* MakeTarget(int w, int h, const Color& colour = Color(0, 0, 0, 255))
{
    Canvas* canvas = new Canvas(w, h, Canvas::Format32Alpha());
    canvas->FillRect(Rectangle(0, 0, Sint16(w), Sint16(h)), colour);
    return canvas;
}

inline Color PixelAt(Canvas* canvas, int x, int y)
{
    return Canvas::GetPixel(canvas->GetSurface(), x, y);
}

inline bool SameRgb(const Color& a, const Color& b)
{
    return a.GetR() == b.GetR() && a.GetG() == b.GetG() && a.GetB() == b.GetB();
}

inline void Save(Canvas* canvas, const std::string& name)
{
    canvastest::SavePng(canvas->GetSurface(), testsupport::OutputDir() + "/" + name);
}

// A fixture with a scene (no manager), an 800 by 600 stage and the input
// clock under the test's control.
class KindTest : public ::testing::Test {
protected:
    void SetUp() override { Rectangle::SetScreenWH(800, 600); }

    // Leaves the scene without the deferred removal of a running manager.
    static void Drop(CastMember* sprite)
    {
        sprite->SetCast(nullptr);
        delete sprite;
    }

    testsupport::ScopedFakeClock _clock{0, 50000};
    Cast _scene{nullptr, nullptr};
};

} // namespace kindtest
