// Image files: loading through scrambled twins, the formats the game ships,
// conversion at load, the application hook for names with "://", and a table
// of broken inputs that must each give null and a log line.

#include "media/Canvas.h"

#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "framework/media/CanvasTestSupport.h"
#include "foundation/File.h"
#include "app/Framework.h"
#include "foundation/ScrambleKeys.h"

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

::testing::Environment* const sdl = ::testing::AddGlobalTestEnvironment(
    new testsupport::HeadlessEnvironment(testsupport::HeadlessOptions::Video()));

using canvastest::SurfacePtr;

// A 3 by 2 picture: red, green, blue on top; white, half-transparent black,
// fully transparent grey below.
std::vector<uint8_t> Sample()
{
    return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 128, 90, 90, 90, 0};
}

std::string Scramble(std::string bytes)
{
    for (char& c : bytes)
        c = char(static_cast<unsigned char>(c) ^ ScrambleKeys::TwinByteKey);
    return bytes;
}

// Holds a 1 by 1 red GIF with a two-colour table.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                       ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                       35);

void ExpectSample(SDL_Surface* s)
{
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 3);
    ASSERT_EQ(s->h, 2);
    EXPECT_EQ(Canvas::GetPixel(s, 0, 0), Color(255, 0, 0, 255));
    EXPECT_EQ(Canvas::GetPixel(s, 2, 0), Color(0, 0, 255, 255));
    EXPECT_EQ(Canvas::GetPixel(s, 1, 1), Color(0, 0, 0, 128));
    EXPECT_EQ(Canvas::GetPixel(s, 2, 1).GetA(), 0);
}

class CanvasLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::HeadlessEnvironment::EnsureVideo();
        Canvas::SetDefaultPixelFormat(nullptr);
        png = dir.File("sample.png");
        WriteFile(png, canvastest::EncodePng(3, 2, Sample()));
    }
    void TearDown() override { Canvas::SetDefaultPixelFormat(nullptr); }
    TempDir dir;
    std::string png;
};

// ---- twins ------------------------------------------------------------------------

TEST_F(CanvasLoadTest, FirstLoadWritesTheTwinAndLaterLoadsNeedOnlyTheTwin)
{
    const std::string plain = ReadFile(png);
    SurfacePtr first(Canvas::LoadImgToSurface(png));
    ExpectSample(first.get());
    ASSERT_TRUE(Exists(png + "e"));
    EXPECT_EQ(ReadFile(png + "e"), Scramble(plain));
    EXPECT_TRUE(Exists(png)); // the plain file is left in place

    std::remove(png.c_str());
    SurfacePtr second(Canvas::LoadImgToSurface(png));
    ExpectSample(second.get());
    // Blanks and tabs around the name are not part of the path.
    SurfacePtr padded(Canvas::LoadImgToSurface("  " + png + "\t"));
    ExpectSample(padded.get());
}

TEST_F(CanvasLoadTest, TwinIsPreferredToThePlainFile)
{
    // The twin holds a different picture: it, not the plain file, is shown.
    WriteFile(png + "e", Scramble(canvastest::EncodePng(1, 1, {1, 2, 3, 255})));
    SurfacePtr s(Canvas::LoadImgToSurface(png));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1);
}

TEST_F(CanvasLoadTest, NameWithoutExtensionIsDecodedByContent)
{
    const std::string bare = dir.File("picture");
    WriteFile(bare + "e", Scramble(canvastest::EncodePng(3, 2, Sample())));
    SurfacePtr s(Canvas::LoadImgToSurface(bare));
    ExpectSample(s.get());
}

TEST_F(CanvasLoadTest, UnwritableTwinFallsBackToThePlainFileWithAWarning)
{
    // /proc/self/fd/N reopens the picture, but nothing can be created beside
    // it, not even by root: a read-only resources folder.
    const int fd = open(png.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const std::string viaProc = "/proc/self/fd/" + std::to_string(fd);
    const std::string before = canvastest::LogText();
    SurfacePtr s(Canvas::LoadImgToSurface(viaProc));
    close(fd);
    ExpectSample(s.get());
    const std::string log = canvastest::LogSince(before);
    EXPECT_NE(log.find("WARNING: Can't open encrypted image file " + viaProc), std::string::npos) << log;
}

// ---- formats --------------------------------------------------------------------------

TEST_F(CanvasLoadTest, BmpGifAndJpegDecode)
{
    SDL_Surface* bmpSource = SDL_CreateRGBSurface(0, 5, 4, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(bmpSource, nullptr, SDL_MapRGB(bmpSource->format, 10, 200, 30));
    ASSERT_EQ(SDL_SaveBMP(bmpSource, dir.File("b.bmp").c_str()), 0);
    SDL_FreeSurface(bmpSource);
    SurfacePtr bmp(Canvas::LoadImgToSurface(dir.File("b.bmp")));
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->w, 5);
    EXPECT_TRUE(Canvas::GetPixel(bmp.get(), 4, 3).Equals(Color(10, 200, 30)));

    WriteFile(dir.File("g.gif"), kGif);
    SurfacePtr gif(Canvas::LoadImgToSurface(dir.File("g.gif")));
    ASSERT_NE(gif, nullptr);
    EXPECT_TRUE(Canvas::GetPixel(gif.get(), 0, 0).Equals(Color(255, 0, 0)));

    const std::string jpg = dir.File("j.jpg");
    const std::string make =
        "/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB', (16, 8), (200, 40, "
        "40)).save('" +
        jpg + "', quality=95)\" 2>/dev/null";
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "Pillow is not available to make a JPEG";
    SurfacePtr jpeg(Canvas::LoadImgToSurface(jpg));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->w, 16);
    const Color c = Canvas::GetPixel(jpeg.get(), 8, 4);
    EXPECT_NEAR(c.GetR(), 200, 6);
    EXPECT_NEAR(c.GetG(), 40, 6);
}

TEST_F(CanvasLoadTest, Jpeg2000FilesDecodeThroughThePlatformLayer)
{
    const std::string ppm = dir.File("src.ppm");
    std::string bytes = "P6\n4 4\n255\n";
    for (int i = 0; i < 16; ++i)
        bytes += std::string("\x20\x90\xE0", 3);
    WriteFile(ppm, bytes);
    const std::string jp2 = dir.File("pic.jp2");
    const std::string cmd = "opj_compress -n 2 -i '" + ppm + "' -o '" + jp2 + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0)
        GTEST_SKIP() << "opj_compress is not available";
    SurfacePtr s(Canvas::LoadImgToSurface(jp2));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->format->BitsPerPixel, 32);
    EXPECT_TRUE(Exists(jp2 + "e"));
    EXPECT_TRUE(Canvas::GetPixel(s.get(), 3, 3).Equals(Color(0x20, 0x90, 0xE0)));
}

// Grey PNGs with transparency (SDL_image hands them over as two bytes labelled
// red and green) and a 32-bit BMP whose fourth byte is unused, read from the
// image corpus, on the path that keeps alpha and on the opaque one.
TEST_F(CanvasLoadTest, GreyWithTransparencyAndBgrxBmpComeOutRight)
{
    const std::string corpus = testsupport::TestsSourceDir() + "/fuzz/corpus/image/";
    SDL_Surface* display = SDL_CreateRGBSurface(0, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    struct Case {
        const char* file;
        int x, y;
        Color alpha;  // as kept with its alpha
        Color opaque; // blended over black
    } cases[] = {
        {"ok-grey-trns.png", 0, 0, Color(255, 255, 255, 0), Color(0, 0, 0)},
        {"ok-grey-trns.png", 1, 0, Color(0, 0, 0, 255), Color(0, 0, 0)},
        {"ok-grey-trns.png", 2, 0, Color(255, 255, 255, 0), Color(0, 0, 0)},
        {"ok-grey-trns-1bit-interlaced.png", 1, 0, Color(255, 255, 255, 0), Color(0, 0, 0)},
        {"ok-grey-trns-1bit-interlaced.png", 0, 0, Color(0, 0, 0, 255), Color(0, 0, 0)},
        {"ok-grey-trns-1bit-interlaced.png", 3, 1, Color(0, 0, 0, 255), Color(0, 0, 0)},
        {"ok-bgrx.bmp", 0, 0, Color(10, 20, 30, 255), Color(10, 20, 30)},
        {"ok-bgrx.bmp", 1, 0, Color(200, 100, 50, 255), Color(200, 100, 50)},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(c.file);
        WriteFile(path, ReadFile(corpus + c.file));
        Canvas::SetDefaultPixelFormat(nullptr);
        Canvas alpha(path, Canvas::Format32Alpha());
        ASSERT_TRUE(alpha.IsValid()) << c.file;
        EXPECT_EQ(alpha.GetPixel(c.x, c.y), c.alpha) << c.file << " " << c.x << "," << c.y;
        Canvas::SetDefaultPixelFormat(display->format);
        Canvas opaque(path);
        ASSERT_TRUE(opaque.IsValid()) << c.file;
        EXPECT_TRUE(opaque.GetPixel(c.x, c.y).Equals(c.opaque)) << c.file << " " << c.x << "," << c.y;
    }
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(display);
}

// ---- conversion at load -------------------------------------------------------------------

// Pictures of whole-byte channels are converted by moving bytes; the result
// must be SDL's conversion, pixel for pixel and flag for flag.
TEST_F(CanvasLoadTest, ByteShuffledConversionEqualsSdlsOwn)
{
    const std::string corpus = testsupport::TestsSourceDir() + "/fuzz/corpus/image/";
    SDL_Surface* probe = SDL_CreateRGBSurface(0, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u);
    for (const char* file : {"ok-rgba.png", "ok-rgba-wide.png", "ok-rgb-wide.png", "ok-24bit.bmp",
                             "ok-colour.jpg", "ok-bgrx.bmp"}) {
        SCOPED_TRACE(file);
        const std::string path = dir.File(file);
        WriteFile(path, ReadFile(corpus + file));
        SurfacePtr decoded(Canvas::LoadImgToSurface(path));
        ASSERT_NE(decoded, nullptr);
        SurfacePtr bySdl(SDL_ConvertSurface(decoded.get(), probe->format, SDL_SWSURFACE | SDL_SRCALPHA));
        Canvas ours(path, Canvas::Format32Alpha());
        ASSERT_TRUE(ours.IsValid());
        SDL_Surface* mine = ours.GetSurface();
        ASSERT_EQ(mine->w, bySdl->w);
        EXPECT_EQ(mine->flags & SDL_SRCALPHA, bySdl->flags & SDL_SRCALPHA);
        EXPECT_EQ(mine->format->Amask, bySdl->format->Amask);
        // Converted in the decoder's own pixels or not, the surface owns them.
        EXPECT_EQ(mine->flags & SDL_PREALLOC, 0u);
        for (int y = 0; y < bySdl->h; ++y)
            for (int x = 0; x < bySdl->w; ++x)
                ASSERT_EQ(Canvas::GetPixel(mine, x, y), Canvas::GetPixel(bySdl.get(), x, y)) << x << "," << y;
    }
    SDL_FreeSurface(probe);
}

// Opaque pictures converted to a 32-bit format without a second picture must
// come out as SDL's blit onto a new surface of that format makes them, down
// to the spare byte; what the conversion does not take stays as decoded.
TEST_F(CanvasLoadTest, OpaqueConversionEqualsSdlsBlitOrLeavesThePictureAlone)
{
    const std::string corpus = testsupport::TestsSourceDir() + "/fuzz/corpus/image/";
    struct Target {
        Uint32 r, g, b, a;
    } targets[] = {
        {0xFF0000, 0xFF00, 0xFF, 0},           // the display's X R G B
        {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}, // A R G B
        {0xFF, 0xFF00, 0xFF0000, 0},           // X B G R
        {0xFF000000u, 0xFF0000, 0xFF00, 0},    // R G B X
    };
    for (const char* file : {"ok-rgb-wide.png", "ok-24bit.bmp", "ok-colour.jpg", "ok-bgrx.bmp", "ok-rgba.png",
                             "ok-palette.gif"}) {
        const std::string path = dir.File(file);
        WriteFile(path, ReadFile(corpus + file));
        for (const Target& t : targets) {
            SCOPED_TRACE(std::string(file) + " to masks " + std::to_string(t.r) + "/" + std::to_string(t.a));
            SurfacePtr reference(Canvas::LoadImgToSurface(path));
            ASSERT_NE(reference, nullptr);
            SurfacePtr bySdl(
                SDL_CreateRGBSurface(SDL_SWSURFACE, reference->w, reference->h, 32, t.r, t.g, t.b, t.a));
            ASSERT_EQ(SDL_BlitSurface(reference.get(), nullptr, bySdl.get(), nullptr), 0);

            SDL_Surface* decoded = Canvas::LoadImgToSurface(path);
            ASSERT_NE(decoded, nullptr);
            const SDL_PixelFormat* f = decoded->format;
            const bool opaque = !f->Amask && !f->palette && f->BytesPerPixel >= 3;
            SDL_Surface* mine = Canvas::OpaqueTo32(decoded, t.r, t.g, t.b, t.a);
            if (!mine) {
                // Refused only where it has to be, and then untouched.
                EXPECT_FALSE(opaque && f->BytesPerPixel == 3);
                SurfacePtr kept(decoded);
                for (int y = 0; y < kept->h; ++y)
                    for (int x = 0; x < kept->w; ++x)
                        ASSERT_EQ(Canvas::GetPixel(kept.get(), x, y),
                                  Canvas::GetPixel(reference.get(), x, y));
                continue;
            }
            EXPECT_TRUE(opaque);
            SurfacePtr converted(mine);
            EXPECT_EQ(converted->format->BytesPerPixel, 4);
            EXPECT_EQ(converted->format->Rmask, t.r);
            EXPECT_EQ(converted->format->Bmask, t.b);
            EXPECT_EQ(converted->format->Amask, t.a);
            EXPECT_EQ(converted->flags & (SDL_PREALLOC | SDL_SRCCOLORKEY), 0u);
            EXPECT_EQ(converted->flags & SDL_SRCALPHA, bySdl->flags & SDL_SRCALPHA);
            ASSERT_EQ(converted->w, bySdl->w);
            ASSERT_EQ(converted->h, bySdl->h);
            for (int y = 0; y < bySdl->h; ++y)
                for (int x = 0; x < bySdl->w; ++x) {
                    Uint32 ours = 0;
                    Uint32 sdls = 0;
                    std::memcpy(&ours, static_cast<Uint8*>(converted->pixels) + y * converted->pitch + 4 * x,
                                4);
                    std::memcpy(&sdls, static_cast<Uint8*>(bySdl->pixels) + y * bySdl->pitch + 4 * x, 4);
                    ASSERT_EQ(ours, sdls) << x << "," << y;
                }
        }
    }

    // A picture already of the format is handed back as it is.
    SDL_Surface* ready = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 3, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(Canvas::OpaqueTo32(ready, 0xFF0000, 0xFF00, 0xFF, 0), ready);
    SDL_FreeSurface(ready);
}

TEST_F(CanvasLoadTest, DefaultFormatBlendsAlphaOverBlackAndSpecialFormatKeepsIt)
{
    SDL_Surface* display = SDL_CreateRGBSurface(0, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    Canvas::SetDefaultPixelFormat(display->format);

    Canvas converted(png);
    ASSERT_TRUE(converted.IsValid());
    EXPECT_EQ(converted.GetSurface()->format->Amask, 0u);
    EXPECT_EQ(converted.GetSurface()->format->Rmask, 0xFF0000u);
    EXPECT_TRUE(converted.GetPixel(0, 0).Equals(Color(255, 0, 0)));
    EXPECT_TRUE(converted.GetPixel(0, 1).Equals(Color(255, 255, 255)));
    EXPECT_TRUE(converted.GetPixel(2, 1).Equals(Color(0, 0, 0))); // transparent grey over black

    // Kept with its alpha, and in the display's channel order so that its
    // blits need no conversion.
    Canvas alpha(png, Canvas::Format32Alpha());
    ASSERT_TRUE(alpha.IsValid());
    const SDL_PixelFormat* f = alpha.GetSurface()->format;
    EXPECT_EQ(f->Amask, 0xFF000000u);
    EXPECT_EQ(f->Rmask, 0x00FF0000u);
    EXPECT_EQ(alpha.GetPixel(1, 1), Color(0, 0, 0, 128));
    EXPECT_EQ(alpha.GetPixel(2, 0), Color(0, 0, 255, 255));

    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(display);
}

TEST_F(CanvasLoadTest, FactoriesNameTheirCanvasesAndEmptyNamesAreSilent)
{
    std::unique_ptr<Canvas> plain(Canvas::LoadImg(png));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetName(), "Canvas::LoadImg");
    EXPECT_FALSE(Exists(png + "e")); // no twin on this path
    std::unique_ptr<Canvas> compatible(Canvas::LoadImgCompatible(png, Canvas::Format32Alpha()));
    ASSERT_NE(compatible, nullptr);
    EXPECT_EQ(compatible->GetName(), "Canvas::LoadImgCompatible");

    const std::string before = canvastest::LogText();
    Canvas empty("", Canvas::Format32Alpha());
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(canvastest::LogSince(before), "");
}

// ---- the application hook -------------------------------------------------------------------

class ServingApp : public Framework {
public:
    SDL_Surface* LoadURIAsSDLSurface(const std::string& name) override
    {
        asked = name;
        if (name != "test://red")
            return nullptr;
        SDL_Surface* s = SDL_CreateRGBSurface(0, 2, 2, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        return s;
    }
    std::string asked;
};

TEST_F(CanvasLoadTest, NamesWithSchemeGoToTheApplicationFirst)
{
    {
        ServingApp app;
        SurfacePtr served(Canvas::LoadImgToSurface("test://red"));
        ASSERT_NE(served, nullptr);
        EXPECT_EQ(served->w, 2);
        // The hook sees the name untrimmed; unserved names become file paths.
        const std::string before = canvastest::LogText();
        SurfacePtr unserved(Canvas::LoadImgToSurface(" other://x"));
        EXPECT_EQ(unserved, nullptr);
        EXPECT_EQ(app.asked, " other://x");
        EXPECT_NE(canvastest::LogSince(before).find("Can't open real image file other://x"),
                  std::string::npos);
    }
    testsupport::HeadlessEnvironment::EnsureVideo(); // the application's end quit SDL
    EXPECT_EQ(AlternateProvidersTo32bppSDLSurface("test://red"), nullptr);
}

// ---- broken inputs --------------------------------------------------------------------------

struct BrokenCase {
    const char* name;
    const char* file; // written into the test folder unless bytes is null
    std::string bytes;
    const char* logWords; // what the log line says
};

inline void PrintTo(const BrokenCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string TruncatedPng()
{
    const std::string whole = canvastest::EncodePng(40, 40, canvastest::Pixels(40, 40, [](int x, int y) {
                                                        return SDL_Color{Uint8(x), Uint8(y), 0, 255};
                                                    }));
    return whole.substr(0, whole.size() / 2);
}

std::string BigBmpHeader()
{
    // A BMP header that claims 100000 by 100000 pixels and holds none.
    std::string b = "BM";
    b.resize(54, '\0');
    b[14] = 40;
    const uint32_t side = 100000;
    for (int i = 0; i < 4; ++i) {
        b[18 + i] = char((side >> (8 * i)) & 0xFF);
        b[22 + i] = char((side >> (8 * i)) & 0xFF);
    }
    b[26] = 1;
    b[28] = 24;
    return b;
}

// A valid grey PNG whose text chunk, before the pixels, claims about 2 GB:
// libpng would wait for those bytes for minutes.
std::string HugeChunkPng()
{
    const std::string png = canvastest::EncodePng(1, 1, {0, 0, 0, 255});
    std::string text;
    canvastest::PngChunk(text, "tEXt", std::string("Comment\0x", 9));
    text.replace(0, 4, "\x7f\xff\xff\x00");
    return png.substr(0, 33) + text + png.substr(33);
}

// A BMP whose header says 0 bits a pixel: SDL_image returns a surface whose
// conversion would read through a missing palette.
std::string ZeroBitBmp()
{
    std::string b = "BM";
    b.resize(62, '\0');
    b[10] = 54;
    b[14] = 40;
    b[18] = 2;
    b[22] = 2;
    b[26] = 1;
    return b;
}

// A 24-bit BMP of 100 by 100 pixels whose pixel array is not in the file.
std::string ShortPixelsBmp()
{
    std::string b = ZeroBitBmp();
    b[18] = 100;
    b[22] = 100;
    b[28] = 24;
    return b;
}

class CanvasBrokenInputTest : public CanvasLoadTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(CanvasBrokenInputTest, GivesNullAndALogLine)
{
    const BrokenCase& c = GetParam();
    const std::string path = dir.File(c.file);
    if (c.name != std::string("missing file"))
        WriteFile(path, c.bytes);
    const std::string before = canvastest::LogText();
    SurfacePtr s(Canvas::LoadImgToSurface(path));
    EXPECT_EQ(s, nullptr) << c.name;
    const std::string log = canvastest::LogSince(before);
    EXPECT_NE(log.find("***ERROR***"), std::string::npos) << c.name << "\n" << log;
    EXPECT_NE(log.find(c.logWords), std::string::npos) << c.name << "\n" << log;

    // The canvas built on the same input is simply invalid.
    Canvas canvas(path, Canvas::Format32Alpha());
    EXPECT_FALSE(canvas.IsValid()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CanvasBrokenInputTest,
    ::testing::Values(
        BrokenCase{"junk bytes", "junk.png", "this is not a picture at all, only words", "not a PNG"},
        BrokenCase{"empty file", "empty.png", "", "not a PNG"},
        BrokenCase{"truncated png", "cut.png", TruncatedPng(), "Load Failed on File"},
        BrokenCase{"png header cut short", "short.png",
                   canvastest::EncodePng(2, 2, std::vector<uint8_t>(16)).substr(0, 20),
                   "header is cut short"},
        BrokenCase{"zero-sized png", "zero.png", canvastest::EncodePng(1, 1, {0, 0, 0, 0}, 0, 0), "refused"},
        BrokenCase{"enormous png", "huge.png", canvastest::EncodePng(1, 1, {0, 0, 0, 0}, 100000, 100000),
                   "refused"},
        BrokenCase{"just above the limit", "edge.png", canvastest::EncodePng(1, 1, {0, 0, 0, 0}, 8193, 1),
                   "refused"},
        BrokenCase{"enormous bmp", "huge.bmp", BigBmpHeader(), "refused"},
        BrokenCase{"zero-sized gif", "zero.gif", std::string("GIF89a\0\0\0\0\0\0\0", 13), "refused"},
        BrokenCase{"format the game does not use", "pic.tga",
                   std::string("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x20\0", 18), "not a PNG"},
        BrokenCase{"broken jpeg 2000", "bad.jp2", std::string("\xFF\x4F\xFF\x51\0\x10garbage", 14),
                   "DecodeJpeg2000"},
        BrokenCase{"missing file", "nothing.png", "", "Can't open real image file"},
        BrokenCase{"png chunk longer than the file", "long.png", HugeChunkPng(), "runs past the end"},
        BrokenCase{"bmp of zero bits a pixel", "zero.bmp", ZeroBitBmp(),
                   "bits per pixel are none BMP allows"},
        BrokenCase{"bmp whose pixels are not in the file", "short.bmp", ShortPixelsBmp(),
                   "run past the end"}),
    [](const ::testing::TestParamInfo<BrokenCase>& param) {
        std::string n = param.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST_F(CanvasLoadTest, CompatibleLoadOfAMissingFileSaysSurfaceIsNull)
{
    const std::string before = canvastest::LogText();
    EXPECT_EQ(Canvas::LoadImgCompatibleToSurface(dir.File("gone.png"), Canvas::Format32Alpha()), nullptr);
    EXPECT_NE(canvastest::LogSince(before).find("Surface is null!!"), std::string::npos);
}

} // namespace
