// The walk over a GIF's extensions that comes before decoding, row by row
// against what SDL_image's reader does with the same bytes: it takes a
// graphic control extension's first block whatever its length and then
// blocks up to an empty one, every other extension blocks up to an empty
// one, and it never returns from a chain that does not end inside the file.
// Each row is loaded from a file in a child process, so that a walk that
// lets a hanging input through fails that row by name.

#include "media/Canvas.h"

#include <gtest/gtest.h>

#include "framework/media/LoadInChild.h"

using canvastest::Outcome;

namespace {

::testing::Environment* const sdl = ::testing::AddGlobalTestEnvironment(
    new testsupport::HeadlessEnvironment(testsupport::HeadlessOptions::Video()));

// A 2 by 2 GIF89a with a two-colour table; "extensions" stand between the
// header and its one picture.
std::string Gif(const std::string& extensions)
{
    const std::string header("GIF89a\x02\x00\x02\x00\x80\x00\x00"
                             "\x00\x00\x00\xff\xff\xff",
                             19);
    const std::string picture(",\x00\x00\x00\x00\x02\x00\x02\x00\x00"
                              "\x02\x02\x44\x01\x00;",
                              16);
    return header + extensions + picture;
}

// One extension: its introducer, its label and the bytes that follow.
std::string Extension(unsigned char label, const std::string& blocks)
{
    return std::string("\x21", 1) + char(label) + blocks;
}

std::string Block(size_t length)
{
    return char(length) + std::string(length, '\x07');
}

const std::string kEnd(1, '\0');

struct Kind {
    const char* name;
    unsigned char label;
};

const Kind kKinds[] = {{"graphic control", 0xF9},
                       {"comment", 0xFE},
                       {"application", 0xFF},
                       {"plain text", 0x01},
                       {"unknown", 0x42}};

struct Row {
    const char* name;
    std::string blocks; // what follows the label
    bool decodesAfterGraphicControl;
    bool decodesAfterOthers;
};

TEST(GifWalk, ExtensionsAreWalkedAsTheDecoderReadsThem)
{
    const Row rows[] = {
        // An empty first block ends any extension but a graphic control one,
        // whose chain then goes on into the picture: 0x2C read as a length
        // runs past the end of the file.
        {"empty first block", kEnd, false, true},
        // ... and with a second empty block both end there.
        {"empty first block, then an empty one", kEnd + kEnd, true, true},
        {"short first block", Block(2) + kEnd, true, true},
        {"the usual four bytes", Block(4) + kEnd, true, true},
        {"long first block", Block(255) + kEnd, true, true},
        {"two blocks", Block(4) + Block(9) + kEnd, true, true},
        // The empty first block of a graphic control extension is its first
        // block, not its end: what follows is a second block. After any other
        // extension it is loose bytes, and 0x3B among them the trailer.
        {"empty first block, then a block", kEnd + "\x03;;;" + kEnd, true, false},
        {"first block past the end", std::string(1, char(200)) + "\x01\x02", false, false},
        {"unterminated: the picture read as blocks", Block(4), false, false},
    };
    testsupport::TempDir dir;
    int row = 0;
    for (const Kind& kind : kKinds) {
        for (const Row& r : rows) {
            const bool decodes = kind.label == 0xF9 ? r.decodesAfterGraphicControl : r.decodesAfterOthers;
            const std::string file = "walk" + std::to_string(row++) + ".gif";
            const std::string path = dir.File(file);
            testsupport::WriteFile(path, Gif(Extension(kind.label, r.blocks)));
            const Outcome outcome =
                canvastest::LoadInChild([&path] { return Canvas::LoadImgToSurface(path); }, file);
            EXPECT_EQ(outcome, decodes ? Outcome::Decoded : Outcome::RefusedWithLogLine)
                << kind.name << ", " << r.name << ": " << canvastest::Describe(outcome);
        }
    }
}

TEST(GifWalk, AChainCutOffByTheEndOfTheFileIsRefused)
{
    const std::string header = Gif("").substr(0, 19);
    const struct {
        const char* name;
        std::string bytes;
        const char* words;
    } cases[] = {
        {"graphic control cut inside its first block", header + "\x21\xF9\x04\x01\x02",
         "a GIF extension's blocks run past the end of the file"},
        {"graphic control cut after its first block", header + "\x21\xF9\x04\x01\x02\x03\x04",
         "a GIF extension's blocks run past the end of the file"},
        {"comment without its end",
         header + "\x21\xFE\x03"
                  "abc",
         "a GIF extension's blocks run past the end of the file"},
        {"introducer without a label", header + "\x21", "the GIF holds no picture"},
        {"trailer before any picture", header + ";" + Gif("").substr(19), "the GIF holds no picture"},
    };
    testsupport::TempDir dir;
    int row = 0;
    for (const auto& c : cases) {
        const std::string file = "cut" + std::to_string(row++) + ".gif";
        const std::string path = dir.File(file);
        testsupport::WriteFile(path, c.bytes);
        const std::string words = file + ": " + c.words;
        const Outcome outcome =
            canvastest::LoadInChild([&path] { return Canvas::LoadImgToSurface(path); }, words);
        EXPECT_EQ(outcome, Outcome::RefusedWithLogLine) << c.name << ": " << canvastest::Describe(outcome);
    }
}

TEST(GifWalk, BytesBetweenExtensionsAreSteppedOverAsTheDecoderDoes)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("stray.gif");
    testsupport::WriteFile(path, Gif(Extension(0xFE, Block(3) + kEnd) + std::string("\x00\x13", 2) +
                                     Extension(0xF9, Block(4) + kEnd)));
    EXPECT_EQ(canvastest::LoadInChild([&path] { return Canvas::LoadImgToSurface(path); }), Outcome::Decoded);
}

} // namespace
