// Text rendered into a picture: wrapping at the box with per-byte spacing,
// "@" line breaks, justification, sizing, words wider than the box, and the
// script's text and spacing commands.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sprites/CastMemberTextImage.h"
#include "media/Image.h"
#include "framework/sprites/SpriteKindTestSupport.h"

using namespace kindtest;

namespace {

using Lines = std::vector<std::string>;
// The path is absolute and belongs to the system, so the font may be absent. Mono() then returns
// 0, and the test that needs equal glyph widths skips itself.
const char* const kMonoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Each sprite from Make() is kept in _sprites until TearDown, so tests hold plain pointers and
// delete nothing themselves.
class TextImageTest : public KindTest {
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        _font.reset(new Font("fonts/DejaVuSans.ttf", 18));
        // A fatal failure here keeps the test body from running, so no test measures text with a
        // font that did not load.
        ASSERT_TRUE(_font->IsValid());
    }
    void TearDown() override
    {
        // The sprites go first, while the scene and the fonts they were given still exist.
        // Resetting the fonts earlier would leave live sprites with pointers to deleted fonts.
        for (CastMember* sprite : _sprites)
            Drop(sprite);
        _sprites.clear();
        _font.reset();
        _mono.reset();
        KindTest::TearDown();
    }
    // The box and the spacing are in pixels. Without a font argument the sprite gets the
    // proportional _font, so tests that count glyphs must pass _mono.
    CastMemberTextImage* Make(const std::string& text, int box, int spacing = 0, Font* font = nullptr)
    {
        auto* sprite = new CastMemberTextImage(&_scene, text, font ? font : _font.get(), Color(255, 255, 255),
                                               20, 20, 5, box, spacing);
        _sprites.push_back(sprite);
        return sprite;
    }
    // A font whose glyphs all have the same width; width of one glyph.
    int Mono()
    {
        if (!testsupport::Exists(kMonoFont))
            return 0;
        // Each call replaces the font, so a pointer taken from _mono.get() before a second call is
        // dead afterwards.
        _mono.reset(new Font(kMonoFont, 16));
        // A font that exists but does not load also gives 0, so callers have one value to test
        // before they divide a box into glyphs.
        return _mono->IsValid() ? _mono->TextDim("a").w : 0;
    }
    // The first column with a visible pixel of the sprite's picture.
    static int FirstInkColumn(CastMemberTextImage* sprite)
    {
        SDL_Surface* s = sprite->GetImage()->GetCanvas()->GetSurface();
        // Columns are the outer loop, so the first hit is the leftmost one whatever its row. Any
        // alpha above 0 counts, faint glyph edges included.
        for (int x = 0; x < s->w; ++x)
            for (int y = 0; y < s->h; ++y)
                if (Canvas::GetPixel(s, x, y).GetA() > 0)
                    return x;
        // The picture is fully transparent. The result is below any real column, so a lower bound
        // check on it fails.
        return -1;
    }

    std::unique_ptr<Font> _font;
    // Null until Mono() is called.
    std::unique_ptr<Font> _mono;
    std::vector<CastMember*> _sprites;
};

} // namespace

TEST_F(TextImageTest, WrappingBreaksAtBlanksToFitTheBoxCountingSpacingPerByte)
{
    const int g = Mono();
    if (g == 0)
        GTEST_SKIP() << "no monospaced font";
    // Ten glyphs wide: "aaaa bbbb" takes 9 and fits, while adding " cccc" would take 14.
    const int box = 10 * g;
    CastMemberTextImage* plain = Make("aaaa bbbb cccc", box, 0, _mono.get());
    plain->SetWrap(true);
    // The text is set again once wrapping is on, so that the lines checked below come from a
    // wrapped layout.
    plain->SetText("aaaa bbbb cccc", false);
    EXPECT_EQ(plain->GetWrappedLines(), (Lines{"aaaa bbbb", "cccc"}));
    EXPECT_EQ(plain->GetTextSize().w, box); // two lines: the block is the box

    // With 2 extra pixels per byte the second word no longer fits.
    CastMemberTextImage* spaced = Make("aaaa bbbb cccc", box, 2, _mono.get());
    spaced->SetWrap(true);
    spaced->SetText("aaaa bbbb cccc", false);
    // Nine bytes have eight gaps, so "aaaa bbbb" needs 9g + 16 pixels against a box of 10g. That
    // is too wide as long as a glyph is narrower than 16 pixels. A single word needs 4g + 6 and
    // still fits.
    EXPECT_EQ(spaced->GetWrappedLines(), (Lines{"aaaa", "bbbb", "cccc"}));
    // The height is the plain sum of the line heights. The spacing widens lines but adds nothing
    // between them.
    EXPECT_EQ(spaced->GetTextSize().h, 3 * _mono->TextDim("a").h);
}

TEST_F(TextImageTest, AtSignsBreakLinesOnlyWhileWrapping)
{
    CastMemberTextImage* sprite = Make("a@@b", 200);
    sprite->SetWrap(true);
    sprite->SetUseAtAsLineBreak(true);
    sprite->SetText("a@@b", false);
    // Two signs in a row enclose an empty line. It is kept as a single blank, so the gap still
    // takes up a line.
    EXPECT_EQ(sprite->GetWrappedLines(), (Lines{"a", " ", "b"}));

    sprite->SetWrap(false);
    sprite->SetText("a@@b", true);
    // Without wrapping the line list is emptied, and the signs are measured as ordinary characters
    // of one line.
    EXPECT_TRUE(sprite->GetWrappedLines().empty());
    EXPECT_EQ(sprite->GetTextW(), _font->TextDim("a@@b").w);
}

TEST_F(TextImageTest, AWordWiderThanTheBoxStandsAloneOnItsLine)
{
    CastMemberTextImage* sprite = Make("go", 40);
    sprite->SetWrap(true);
    sprite->SetText("Incomprehensibilities are long", false);
    const Lines& lines = sprite->GetWrappedLines();
    // Fatal, because the next two checks index the first two lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Incomprehensibilities");
    // The long word overflows the 40 pixels uncut, and wrapping goes on normally after it: "are
    // long" is too wide as well, so "are" ends up alone.
    EXPECT_EQ(lines[1], "are");
    // Also as the first word of every line.
    sprite->SetText("Supercalifragilistic Expialidocious", false);
    // A first word that does not fit must not push an empty line in front of itself.
    EXPECT_EQ(sprite->GetWrappedLines(), (Lines{"Supercalifragilistic", "Expialidocious"}));
}

TEST_F(TextImageTest, EmptyTextShowsABlank)
{
    CastMemberTextImage* sprite = Make("x", 0);
    sprite->SetText("", true);
    // The empty string is replaced by one blank, which gives the sprite a picture and a width
    // above 0.
    EXPECT_EQ(sprite->GetText(), " ");
    ASSERT_NE(sprite->GetImage(), nullptr);
    EXPECT_GT(sprite->GetW(), 0);
}

TEST_F(TextImageTest, CentredAndRightTextStartInsideAWiderSprite)
{
    CastMemberTextImage* sprite = Make("Hi", 200);
    // With automatic sizing off the sprite stays as wide as its 200 pixel box, which leaves room
    // for the text to move in.
    sprite->SetAutoSize(false);
    const int w = sprite->GetTextW();
    // Mode 2 centres, 3 aligns right and 1 aligns left. For a text 20 pixels wide the expected
    // starts are 90, 180 and 0.
    const struct {
        int mode, x;
    } cases[] = {{2, (200 - w) / 2}, {3, 200 - w}, {1, 0}};
    for (const auto& c : cases) {
        sprite->Justify(c.mode, true);
        EXPECT_EQ(sprite->GetW(), 200);
        const int ink = FirstInkColumn(sprite);
        EXPECT_GE(ink, c.x) << c.mode;
        EXPECT_LE(ink, c.x + 3) << c.mode; // the glyph's own left bearing
    }
}

TEST_F(TextImageTest, AutoSizeShrinksOnlyWhenAskedTo)
{
    CastMemberTextImage* sprite = Make("A rather long line of text", 0);
    const int wide = sprite->GetW();
    sprite->SetText("Short", false);
    EXPECT_EQ(sprite->GetW(), wide); // never narrower than the sprite
    sprite->SetText("Short", true);
    EXPECT_LT(sprite->GetW(), wide);
    // The sprite and its picture must agree on the width after shrinking.
    EXPECT_EQ(sprite->GetW(), sprite->GetImage()->GetW());
}

TEST_F(TextImageTest, WrappedLinesShareOneLeftEdgeAndArePainted)
{
    CastMemberTextImage* sprite = Make("first", 160);
    sprite->SetWrap(true);
    sprite->SetUseAtAsLineBreak(true);
    sprite->SetAutoSize(false);
    sprite->SetText("Find the key@behind the old clock in the hall", false);
    std::unique_ptr<Canvas> target(MakeTarget(220, 140, Color(60, 30, 30)));
    sprite->Paint(target.get(), nullptr);
    Save(target.get(), "text_image_wrapped.png");
    // The "@" gives two parts, and the second is too wide for 160 pixels, so it wraps into at
    // least two lines of its own.
    EXPECT_GE(sprite->GetWrappedLines().size(), 3u);
    EXPECT_GT(sprite->GetH(), 2 * _font->TextDim("A").h);
}

TEST_F(TextImageTest, ScriptTextAndSpacingCommands)
{
    testsupport::TempDir dir;
    // State1 has no "Spacing" and State2 has no "Text", so each shows that a missing key leaves
    // the old value alone.
    testsupport::WriteFile(dir.File("anim.cfg"),
                           "[Init]\nText=start\n[State1]\nText=changed\nFontCol=10,20,30\n"
                           "[State2]\nFontCol=200,100,50\nSpacing=4\n[State3]\n");
    ConfigFile script(dir.File("anim.cfg"));
    script.AllowFlushes(false);
    // Declared after the script it points to, so it is destroyed first. It is a local object and
    // is not entered in _sprites, which TearDown would drop a second time.
    CastMemberTextImage sprite("", &script, nullptr, nullptr);
    sprite.Init("start", _font.get(), Color(255, 255, 255), 0, 1);

    sprite.SetCurrentStateStr(1);
    // One call applies both "Text" and "FontCol" of the current state.
    sprite.TrySetText();
    sprite.TrySetSpacing(); // no "Spacing": unchanged
    EXPECT_EQ(sprite.GetText(), "changed");
    EXPECT_TRUE(SameRgb(sprite.GetColor(), Color(10, 20, 30)));
    EXPECT_EQ(sprite.GetSpacing(), 1);

    sprite.SetCurrentStateStr(2);
    sprite.TrySetText(); // no "Text": the text stays, the colour changes
    sprite.TrySetSpacing();
    EXPECT_EQ(sprite.GetText(), "changed");
    EXPECT_TRUE(SameRgb(sprite.GetColor(), Color(200, 100, 50)));
    EXPECT_EQ(sprite.GetSpacing(), 4);
    // "changed" has 7 bytes and so 6 gaps of 4 pixels, 24 in all.
    EXPECT_EQ(sprite.GetTextW(), _font->TextDim("changed").w + 6 * 4); // per byte after the first
}
