// Decoding checked against an independent decoder: make_decode_table.py
// writes, at build time, pictures of every accepted format (every PNG colour
// type and bit depth with and without transparency, interlaced; BMP
// variants; GIF; JPEG; JPEG 2000 with 1 to 4 components, precisions 2 to 16,
// subsampling and tiles) and the RGBA pixels Pillow makes of each. Every
// picture must decode here to the same pixels, within the row's tolerance;
// fully transparent pixels compare by their alpha alone.

#include "media/Canvas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "framework/media/CanvasTestSupport.h"

namespace {

::testing::Environment* const sdl = ::testing::AddGlobalTestEnvironment(
    new testsupport::HeadlessEnvironment(testsupport::HeadlessOptions::Video()));

// A decoded pixel as RGBA, a colour-keyed one transparent.
void Rgba(SDL_Surface* s, int x, int y, Uint8 out[4])
{
    const int bpp = s->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * bpp;
    Uint32 v = 0;
    switch (bpp) {
    case 1:
        v = *p;
        break;
    case 2:
        v = *reinterpret_cast<const Uint16*>(p);
        break;
    case 3:
        v = Uint32(p[0]) | (Uint32(p[1]) << 8) | (Uint32(p[2]) << 16);
        break;
    default:
        v = *reinterpret_cast<const Uint32*>(p);
        break;
    }
    SDL_GetRGBA(v, s->format, &out[0], &out[1], &out[2], &out[3]);
    if ((s->flags & SDL_SRCCOLORKEY) && v == s->format->colorkey)
        out[3] = 0;
}

TEST(DecodeCheck, EveryGeneratedPictureMatchesPillow)
{
    const std::string folder = ZELMORA_DECODE_TABLE_DIR;
    std::ifstream table(folder + "/table.txt");
    ASSERT_TRUE(table.good()) << folder;
    std::string line;
    int rows = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name;
        int w = 0, h = 0, tolerance = 0;
        fields >> name >> w >> h >> tolerance;
        SCOPED_TRACE(name);
        ++rows;
        const std::string bytes = testsupport::ReadFile(folder + "/" + name);
        const std::string expected = testsupport::ReadFile(folder + "/" + name + ".rgba");
        ASSERT_EQ(expected.size(), size_t(w) * h * 4);
        canvastest::SurfacePtr s(Canvas::DecodeImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                         bytes.size(), name));
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->w, w);
        ASSERT_EQ(s->h, h);
        SDL_LockSurface(s.get());
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Uint8 got[4];
                Rgba(s.get(), x, y, got);
                const unsigned char* want =
                    reinterpret_cast<const unsigned char*>(expected.data()) + (y * w + x) * 4;
                bool same = std::abs(int(got[3]) - int(want[3])) <= tolerance;
                if (want[3] != 0)
                    for (int c = 0; c < 3; ++c)
                        same = same && std::abs(int(got[c]) - int(want[c])) <= tolerance;
                if (!same && ++wrong <= 3)
                    ADD_FAILURE() << name << " at " << x << "," << y << ": got " << int(got[0]) << ","
                                  << int(got[1]) << "," << int(got[2]) << "," << int(got[3]) << " want "
                                  << int(want[0]) << "," << int(want[1]) << "," << int(want[2]) << ","
                                  << int(want[3]);
            }
        SDL_UnlockSurface(s.get());
    }
    if (rows == 0)
        GTEST_SKIP() << "no decode table (Pillow missing at build time)";
}

} // namespace
