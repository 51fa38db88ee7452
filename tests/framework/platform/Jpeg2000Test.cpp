// JPEG 2000 decoding from memory: colour and grey pictures, component
// precision other than 8 bits, subsampled components, an alpha component,
// refused sizes, junk, decodes from several threads at once and a large
// picture decoded by several threads of OpenJPEG's own. Fixtures
// are made at test time with OpenJPEG's own encoder tool (lossless, so the
// decoded samples are exact).

#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "framework/media/CanvasTestSupport.h"
#include "media/Canvas.h"

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

::testing::Environment* const sdl = ::testing::AddGlobalTestEnvironment(
    new testsupport::HeadlessEnvironment(testsupport::HeadlessOptions::Video()));

using canvastest::SurfacePtr;

SurfacePtr Decode(const std::string& bytes, std::string& error)
{
    return SurfacePtr(
        platform::DecodeJpeg2000(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error));
}

SurfacePtr Decode(const std::string& bytes)
{
    std::string error;
    return Decode(bytes, error);
}

class Jpeg2000Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("command -v opj_compress >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "opj_compress is not installed";
    }

    // Encodes a planar raw picture ("-F" describes it) and returns the codestream
    // or JP2 file bytes; empty when the encoder fails.
    std::string Encode(const std::string& raw, const std::string& description, const char* ext = "j2k")
    {
        const std::string in = dir.File("in.raw");
        const std::string out = dir.File(std::string("out.") + ext);
        WriteFile(in, raw);
        const std::string cmd =
            "opj_compress -n 2 -i '" + in + "' -o '" + out + "' -F " + description + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0)
            return std::string();
        return ReadFile(out);
    }

    // One 8-bit plane of w by h samples from a function of (x, y).
    static std::string Plane(int w, int h, const std::function<int(int, int)>& value)
    {
        std::string p;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.push_back(char(value(x, y)));
        return p;
    }

    TempDir dir;
};

TEST_F(Jpeg2000Test, ColourPictureDecodesExactlyInBothContainers)
{
    auto r = [](int x, int) { return x * 30; };
    auto g = [](int, int y) { return y * 30; };
    auto b = [](int x, int y) { return 255 - x - y; };
    const std::string raw = Plane(8, 8, r) + Plane(8, 8, g) + Plane(8, 8, b);
    for (const char* ext : {"j2k", "jp2"}) {
        const std::string bytes = Encode(raw, "8,8,3,8,u", ext);
        ASSERT_FALSE(bytes.empty()) << ext;
        SurfacePtr s = Decode(bytes);
        ASSERT_NE(s, nullptr) << ext;
        EXPECT_EQ(s->w, 8);
        EXPECT_EQ(s->h, 8);
        EXPECT_EQ(s->format->BitsPerPixel, 32);
        EXPECT_EQ(s->format->Amask, 0xFF000000u);
        for (int y = 0; y < 8; y += 3)
            for (int x = 0; x < 8; x += 3)
                EXPECT_EQ(Canvas::GetPixel(s.get(), x, y),
                          Color(Uint8(r(x, y)), Uint8(g(x, y)), Uint8(b(x, y)), 255))
                    << ext << " " << x << "," << y;
    }
}

TEST_F(Jpeg2000Test, TwelveBitGreyIsScaledToEightBits)
{
    // Big-endian 16-bit samples holding 12-bit values.
    const int values[4] = {0, 4095, 2048, 1024};
    std::string raw;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int v = values[x];
            raw.push_back(char(v >> 8));
            raw.push_back(char(v & 0xFF));
        }
    const std::string bytes = Encode(raw, "4,4,1,12,u");
    ASSERT_FALSE(bytes.empty());
    SurfacePtr s = Decode(bytes);
    ASSERT_NE(s, nullptr);
    const int expected[4] = {0, 255, 128, 64};
    for (int x = 0; x < 4; ++x) {
        const Color c = Canvas::GetPixel(s.get(), x, 2);
        EXPECT_NEAR(c.GetR(), expected[x], 1) << x;
        EXPECT_EQ(c.GetR(), c.GetG());
        EXPECT_EQ(c.GetG(), c.GetB());
        EXPECT_EQ(c.GetA(), 255);
    }
}

TEST_F(Jpeg2000Test, SubsampledChromaIsSpreadOverItsBlock)
{
    // Luma 100 everywhere; chroma at half resolution: neutral, except a red
    // shift (Cr 200) in the bottom-right 2 by 2 block.
    const std::string luma = Plane(4, 4, [](int, int) { return 100; });
    const std::string cb = Plane(2, 2, [](int, int) { return 128; });
    const std::string cr = Plane(2, 2, [](int x, int y) { return x == 1 && y == 1 ? 200 : 128; });
    const std::string bytes = Encode(luma + cb + cr, "4,4,3,8,u@1x1:2x2:2x2");
    ASSERT_FALSE(bytes.empty());
    SurfacePtr s = Decode(bytes);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 4);
    EXPECT_TRUE(Canvas::GetPixel(s.get(), 0, 0).Equals(Color(100, 100, 100)));
    EXPECT_TRUE(Canvas::GetPixel(s.get(), 1, 3).Equals(Color(100, 100, 100)));
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x) {
            const Color c = Canvas::GetPixel(s.get(), x, y);
            EXPECT_NEAR(c.GetR(), 201, 1) << x << "," << y;
            EXPECT_NEAR(c.GetG(), 49, 1);
            EXPECT_NEAR(c.GetB(), 100, 1);
        }
}

TEST_F(Jpeg2000Test, FourthComponentIsAlpha)
{
    auto full = [](int, int) { return 255; };
    auto alpha = [](int x, int) { return x * 80; };
    const std::string bytes =
        Encode(Plane(4, 4, full) + Plane(4, 4, full) + Plane(4, 4, full) + Plane(4, 4, alpha), "4,4,4,8,u");
    ASSERT_FALSE(bytes.empty());
    SurfacePtr s = Decode(bytes);
    ASSERT_NE(s, nullptr);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Canvas::GetPixel(s.get(), x, 1).GetA(), x * 80);
}

TEST_F(Jpeg2000Test, EnormousHeaderIsRefusedBeforeDecoding)
{
    std::string bytes = Encode(Plane(8, 8, [](int, int) { return 7; }), "8,8,1,8,u");
    ASSERT_GE(bytes.size(), 32u);
    // SIZ: image width and height at bytes 8 and 12, tile size at 24 and 28.
    for (int at : {8, 12, 24, 28}) {
        const uint32_t v = 100000;
        bytes[at] = char(v >> 24);
        bytes[at + 1] = char(v >> 16);
        bytes[at + 2] = char(v >> 8);
        bytes[at + 3] = char(v);
    }
    std::string error;
    EXPECT_EQ(Decode(bytes, error), nullptr);
    EXPECT_NE(error.find("size refused"), std::string::npos) << error;
}

// ---- JP2 boxes: colour spaces and channel definitions ------------------------------

uint32_t Be32At(const std::string& b, size_t at)
{
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint8_t(b[at + 3]);
}

std::string Be32Text(uint32_t v)
{
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string Box(const char* type, const std::string& body)
{
    return Be32Text(uint32_t(body.size() + 8)) + type + body;
}

// Rebuilds a JP2 file's header box: its colour box replaced by "colr" (kept
// when empty) and "extra" boxes appended.
std::string EditJp2Header(const std::string& jp2, const std::string& colr, const std::string& extra = "")
{
    size_t at = 0;
    while (at + 8 <= jp2.size() && jp2.compare(at + 4, 4, "jp2h") != 0)
        at += Be32At(jp2, at);
    if (at + 8 > jp2.size())
        return std::string();
    const size_t end = at + Be32At(jp2, at);
    std::string children;
    for (size_t c = at + 8; c + 8 <= end; c += Be32At(jp2, c)) {
        const std::string child = jp2.substr(c, Be32At(jp2, c));
        children += child.compare(4, 4, "colr") == 0 && !colr.empty() ? colr : child;
    }
    return jp2.substr(0, at) + Box("jp2h", children + extra) + jp2.substr(end);
}

std::string EnumeratedColour(uint32_t space)
{
    return Box("colr", std::string("\x01\x00\x00", 3) + Be32Text(space));
}

TEST_F(Jpeg2000Test, CmykBecomesRgbAndKeepsItsPixelsOpaque)
{
    // C, M, Y, K: cyan at x 0, black (K full) at x 1, white at x 2, 50 % magenta at x 3.
    auto c = [](int x, int) { return x == 0 ? 255 : 0; };
    auto m = [](int x, int) { return x == 3 ? 128 : 0; };
    auto y = [](int, int) { return 0; };
    auto k = [](int x, int) { return x == 1 ? 255 : 0; };
    const std::string jp2 =
        Encode(Plane(4, 2, c) + Plane(4, 2, m) + Plane(4, 2, y) + Plane(4, 2, k), "4,2,4,8,u", "jp2");
    ASSERT_FALSE(jp2.empty());
    SurfacePtr s = Decode(EditJp2Header(jp2, EnumeratedColour(12)));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Canvas::GetPixel(s.get(), 0, 0), Color(0, 255, 255, 255));
    EXPECT_EQ(Canvas::GetPixel(s.get(), 1, 0), Color(0, 0, 0, 255));
    EXPECT_EQ(Canvas::GetPixel(s.get(), 2, 1), Color(255, 255, 255, 255));
    EXPECT_EQ(Canvas::GetPixel(s.get(), 3, 1), Color(255, 127, 255, 255));
}

TEST_F(Jpeg2000Test, ExtendedYccIsConvertedLikeYcc)
{
    const std::string raw = Plane(2, 2, [](int, int) { return 100; }) +
                            Plane(2, 2, [](int, int) { return 128; }) +
                            Plane(2, 2, [](int, int) { return 200; });
    const std::string jp2 = Encode(raw, "2,2,3,8,u", "jp2");
    ASSERT_FALSE(jp2.empty());
    SurfacePtr s = Decode(EditJp2Header(jp2, EnumeratedColour(24)));
    ASSERT_NE(s, nullptr);
    const Color px = Canvas::GetPixel(s.get(), 1, 1);
    EXPECT_NEAR(px.GetR(), 201, 1);
    EXPECT_NEAR(px.GetG(), 49, 1);
    EXPECT_NEAR(px.GetB(), 100, 1);
}

TEST_F(Jpeg2000Test, ChannelDefinitionsSayWhichComponentIsAlpha)
{
    // Two components stored alpha first: the definition box says component 0
    // is opacity and component 1 the grey.
    const std::string raw =
        Plane(4, 4, [](int x, int) { return x * 80; }) + Plane(4, 4, [](int, int) { return 200; });
    const std::string jp2 = Encode(raw, "4,4,2,8,u", "jp2");
    ASSERT_FALSE(jp2.empty());
    const std::string cdef = Box("cdef", std::string("\0\x02"
                                                     "\0\0\0\x01\0\0"
                                                     "\0\x01\0\0\0\x01",
                                                     14));
    SurfacePtr s = Decode(EditJp2Header(jp2, "", cdef));
    ASSERT_NE(s, nullptr);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Canvas::GetPixel(s.get(), x, 0), Color(200, 200, 200, Uint8(x * 80))) << x;
}

TEST_F(Jpeg2000Test, ColourWeCannotShowIsRefusedWithTheReason)
{
    const std::string jp2 =
        Encode(Plane(2, 2, [](int, int) { return 9; }) + Plane(2, 2, [](int, int) { return 9; }) +
                   Plane(2, 2, [](int, int) { return 9; }),
               "2,2,3,8,u", "jp2");
    ASSERT_FALSE(jp2.empty());
    const struct {
        std::string colr;
        const char* words;
    } cases[] = {{EnumeratedColour(14), "CIELab"},
                 {Box("colr", std::string("\x02\x00\x00", 3) + std::string(20, '\0')), "ICC"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(Decode(EditJp2Header(jp2, c.colr), error), nullptr) << c.words;
        EXPECT_NE(error.find(c.words), std::string::npos) << c.words << ": " << error;
    }
}

// Which sets of components are shown, and which refused, by the colour space
// the file names and the channels it defines. The conversion reads four
// colour components of a CMYK picture: any other count there is refused
// (with a single one it once read past the end of the list of channels).
TEST_F(Jpeg2000Test, ChannelSetsAreShownOnlyWhenTheConversionHasEveryChannelItReads)
{
    const std::string kAsEncoded;
    const std::string kAlphaSecond = Box("cdef", std::string("\0\x02"
                                                             "\0\0\0\0\0\x01"
                                                             "\0\x01\0\x01\0\0",
                                                             14));
    const struct {
        const char* name;
        int components;
        uint32_t space; // 0: the colour box the encoder wrote
        std::string cdef;
        bool alpha;          // the last component is opacity
        const char* refusal; // null: the picture decodes
        Color pixel;
    } cases[] = {
        {"grey", 1, 0, kAsEncoded, false, nullptr, Color(40, 40, 40, 255)},
        {"grey and alpha", 2, 0, kAsEncoded, true, nullptr, Color(40, 40, 40, 77)},
        {"rgb", 3, 0, kAsEncoded, false, nullptr, Color(40, 40, 40, 255)},
        {"rgba", 4, 0, kAsEncoded, true, nullptr, Color(40, 40, 40, 77)},
        {"five without cmyk", 5, 0, kAsEncoded, false, "unsupported number of components", Color()},
        {"cmyk of one channel", 1, 12, kAsEncoded, false, "CMYK", Color()},
        {"cmyk of two channels", 2, 12, kAsEncoded, false, "CMYK", Color()},
        {"cmyk of three channels", 3, 12, kAsEncoded, false, "CMYK", Color()},
        {"cmyk", 4, 12, kAsEncoded, false, nullptr, Color(181, 181, 181, 255)},
        {"cmyk and alpha", 5, 12, kAsEncoded, true, nullptr, Color(181, 181, 181, 77)},
        {"cmyk of one channel and a defined alpha", 2, 12, kAlphaSecond, true, "CMYK", Color()},
    };
    for (const auto& c : cases) {
        std::string raw;
        for (int i = 0; i < c.components; ++i)
            raw += Plane(2, 2, [&](int, int) { return c.alpha && i == c.components - 1 ? 77 : 40; });
        const std::string jp2 = Encode(raw, "2,2," + std::to_string(c.components) + ",8,u", "jp2");
        ASSERT_FALSE(jp2.empty()) << c.name;
        std::string error;
        SurfacePtr s = Decode(EditJp2Header(jp2, c.space ? EnumeratedColour(c.space) : "", c.cdef), error);
        if (c.refusal) {
            EXPECT_EQ(s, nullptr) << c.name;
            EXPECT_NE(error.find(c.refusal), std::string::npos) << c.name << ": " << error;
        } else {
            ASSERT_NE(s, nullptr) << c.name << ": " << error;
            EXPECT_EQ(Canvas::GetPixel(s.get(), 1, 1), c.pixel) << c.name;
        }
    }
}

TEST_F(Jpeg2000Test, TinyTilesOrAHugeImageHeaderAreRefusedBeforeOpenJpeg)
{
    // A 99999 by 6 picture in 4 by 4 tiles, then a legal size in 1 by 1 tiles:
    // both refused from the size marker, without OpenJPEG building tiles.
    std::string wide = Encode(Plane(8, 8, [](int, int) { return 7; }), "8,8,1,8,u");
    ASSERT_GE(wide.size(), 32u);
    std::string tiny = wide;
    const auto put = [](std::string& b, size_t at, uint32_t v) { b.replace(at, 4, Be32Text(v)); };
    put(wide, 8, 99999);
    put(wide, 12, 6);
    put(wide, 24, 4);
    put(wide, 28, 4);
    put(tiny, 8, 4000);
    put(tiny, 12, 4000);
    put(tiny, 24, 1);
    put(tiny, 28, 1);
    std::string error;
    EXPECT_EQ(Decode(wide, error), nullptr);
    EXPECT_NE(error.find("size refused"), std::string::npos) << error;
    EXPECT_EQ(Decode(tiny, error), nullptr);
    EXPECT_NE(error.find("too many tiles"), std::string::npos) << error;

    // The JP2 image header is checked as well.
    const std::string jp2 = Encode(Plane(8, 8, [](int, int) { return 7; }), "8,8,1,8,u", "jp2");
    const size_t ihdr = jp2.find("ihdr");
    ASSERT_NE(ihdr, std::string::npos);
    std::string huge = jp2;
    put(huge, ihdr + 4, 99999);
    EXPECT_EQ(Decode(huge, error), nullptr);
    EXPECT_NE(error.find("size refused"), std::string::npos) << error;
}

TEST_F(Jpeg2000Test, ASingleTileOfTooManySamplesIsRefusedBeforeOpenJpeg)
{
    // A few bytes declaring one large tile, within the largest side and the
    // tile count: OpenJPEG would give every sample of every component four
    // bytes and transform them all, for seconds. The bound counts the
    // components too.
    const std::string grey = Encode(Plane(8, 8, [](int, int) { return 7; }), "8,8,1,8,u");
    const std::string colour =
        Encode(Plane(8, 8, [](int x, int) { return x; }) + Plane(8, 8, [](int, int) { return 1; }) +
                   Plane(8, 8, [](int, int) { return 2; }),
               "8,8,3,8,u");
    ASSERT_GE(grey.size(), 42u);
    ASSERT_GE(colour.size(), 42u);
    const auto declare = [](std::string b, uint32_t w, uint32_t h) {
        for (const auto& field :
             {std::make_pair(8, w), std::make_pair(12, h), std::make_pair(24, w), std::make_pair(28, h)})
            b.replace(size_t(field.first), 4, Be32Text(field.second));
        return b;
    };
    struct Case {
        const std::string* bytes;
        uint32_t w, h;
        const char* detail;
    } cases[] = {
        {&grey, 8192, 8192, "8192x8192x1"},
        {&grey, 4096, 2049, "4096x2049x1"},
        {&colour, 2048, 1366, "2048x1366x3"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Decode(declare(*c.bytes, c.w, c.h), error), nullptr) << c.detail;
        EXPECT_NE(error.find("too many samples"), std::string::npos) << c.detail << ": " << error;
        EXPECT_NE(error.find(c.detail), std::string::npos) << error;
    }
}

TEST_F(Jpeg2000Test, JunkAndTruncatedDataGiveNullWithTheReasonAndNoLogLine)
{
    const std::string good = Encode(Plane(8, 8, [](int x, int) { return x; }), "8,8,1,8,u");
    ASSERT_FALSE(good.empty());
    const std::string cases[] = {"", "junk", std::string("\xFF\x4F\xFF\x51", 4),
                                 good.substr(0, good.size() / 3)};
    for (const std::string& bytes : cases) {
        const std::string before = canvastest::LogText();
        std::string error;
        EXPECT_EQ(Decode(bytes, error), nullptr) << bytes.size();
        EXPECT_EQ(error.rfind("DecodeJpeg2000: ", 0), 0u) << bytes.size() << ": " << error;
        // The platform layer hands the reason back; the caller logs it.
        EXPECT_EQ(canvastest::LogSince(before), "") << bytes.size();
    }
    std::string error;
    EXPECT_EQ(platform::DecodeJpeg2000(nullptr, 100, error), nullptr);
    EXPECT_EQ(error, "DecodeJpeg2000: no data");
    // A good picture leaves no stale reason behind.
    EXPECT_NE(Decode(good, error), nullptr);
    EXPECT_EQ(error, "");
}

TEST_F(Jpeg2000Test, ConcurrentDecodesAllSucceed)
{
    const std::string bytes = Encode(Plane(16, 16, [](int x, int y) { return x * 8 + y; }), "16,16,1,8,u");
    ASSERT_FALSE(bytes.empty());
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                SurfacePtr s = Decode(bytes);
                if (s && Canvas::GetPixel(s.get(), 15, 3).GetR() == 15 * 8 + 3)
                    ++good;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(good.load(), 40);
}

TEST_F(Jpeg2000Test, LargePictureDecodesAlikeOnOneThreadAndOnSeveral)
{
    // Above the size from which OpenJPEG's own threads share the code
    // blocks; RGB and alpha, so that every sample is checked.
    const int w = 320;
    const int h = 288;
    auto r = [](int x, int y) { return (x * 3 + y) & 0xFF; };
    auto g = [](int x, int y) { return (x ^ y) & 0xFF; };
    auto b = [](int x, int y) { return (x * y) & 0xFF; };
    auto a = [](int x, int y) { return (255 - x - y / 2) & 0xFF; };
    const std::string bytes = Encode(Plane(w, h, r) + Plane(w, h, g) + Plane(w, h, b) + Plane(w, h, a),
                                     std::to_string(w) + "," + std::to_string(h) + ",4,8,u", "jp2");
    ASSERT_FALSE(bytes.empty());
    // Pixels that differ from the encoded ones; -1 when nothing was decoded.
    auto wrongPixels = [&](int threads) {
        std::string error;
        SurfacePtr s(platform::DecodeJpeg2000(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              bytes.size(), error, threads));
        if (!s || s->w != w || s->h != h)
            return -1;
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (Canvas::GetPixel(s.get(), x, y) !=
                    Color(Uint8(r(x, y)), Uint8(g(x, y)), Uint8(b(x, y)), Uint8(a(x, y))))
                    ++wrong;
        return wrong;
    };
    EXPECT_EQ(wrongPixels(1), 0);
    EXPECT_EQ(wrongPixels(4), 0);
    // Loading threads that each decode on several threads at once.
    std::atomic<int> good{0};
    std::vector<std::thread> loaders;
    for (int t = 0; t < 3; ++t)
        loaders.emplace_back([&] {
            if (wrongPixels(3) == 0)
                ++good;
        });
    for (std::thread& t : loaders)
        t.join();
    EXPECT_EQ(good.load(), 3);
}

} // namespace
