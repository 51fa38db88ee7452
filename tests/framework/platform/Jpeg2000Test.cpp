// JPEG 2000 decoding from memory: colour and grey pictures, component
// precision other than 8 bits, subsampled components, an alpha component,
// refused sizes, junk, and decodes from several threads at once. Fixtures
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
        const std::string cmd = "opj_compress -n 2 -i '" + in + "' -o '" + out + "' -F " + description +
                                " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return std::string();
        return ReadFile(out);
    }

    // One 8-bit plane of w by h samples from a function of (x, y).
    static std::string Plane(int w, int h, const std::function<int(int, int)>& value)
    {
        std::string p;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.push_back(char(value(x, y)));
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
    const std::string bytes = Encode(Plane(4, 4, full) + Plane(4, 4, full) + Plane(4, 4, full) + Plane(4, 4, alpha),
                                     "4,4,4,8,u");
    ASSERT_FALSE(bytes.empty());
    SurfacePtr s = Decode(bytes);
    ASSERT_NE(s, nullptr);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Canvas::GetPixel(s.get(), x, 1).GetA(), x * 80);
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

TEST_F(Jpeg2000Test, JunkAndTruncatedDataGiveNullWithTheReasonAndNoLogLine)
{
    const std::string good = Encode(Plane(8, 8, [](int x, int) { return x; }), "8,8,1,8,u");
    ASSERT_FALSE(good.empty());
    const std::string cases[] = {"", "junk", std::string("\xFF\x4F\xFF\x51", 4), good.substr(0, good.size() / 3)};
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
                if (s && Canvas::GetPixel(s.get(), 15, 3).GetR() == 15 * 8 + 3) ++good;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(good.load(), 40);
}

} // namespace
