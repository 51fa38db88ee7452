/*
 * Checks the colour type channel by channel: its arithmetic, bit operators, two kinds of
 * comparison, named factories and its views as an SDL colour. Make builds a colour from plain
 * numbers and ExpectColor compares all four channels, so each case also pins down what happens to
 * alpha. That is where the operators differ: sums and differences change alpha, while products,
 * quotients and bit operators keep the left operand's, except that a factor of zero or below, or a
 * divisor of 0, clears it.
 */
#include "foundation/Color.h"

#include <gtest/gtest.h>

namespace {

struct Rgba {
    int r, g, b, a;
};

void ExpectColor(const Color& c, Rgba want)
{
    EXPECT_EQ(c.GetR(), want.r);
    EXPECT_EQ(c.GetG(), want.g);
    EXPECT_EQ(c.GetB(), want.b);
    EXPECT_EQ(c.GetA(), want.a);
}

// Each number is cast to Uint8, so a value above 255 would wrap here before the colour sees it;
// keep the inputs within 0 to 255.
Color Make(Rgba v)
{
    return Color(Uint8(v.r), Uint8(v.g), Uint8(v.b), Uint8(v.a));
}

} // namespace

TEST(ColorArithmetic, AdditionAndSubtractionSaturateEveryChannelIncludingAlpha)
{
    Color c = Make({200, 100, 50, 250});
    c += Make({100, 100, 100, 10});
    // Red would be 300 and alpha 260; both stop at 255.
    ExpectColor(c, {255, 200, 150, 255});

    Color d = Make({200, 100, 50, 250});
    d -= Make({100, 100, 100, 10});
    // Blue would be -50 and stops at 0 instead of wrapping to 206.
    ExpectColor(d, {100, 0, 0, 240});

    // The binary forms leave the operands alone.
    Color left = Make({250, 5, 0, 0});
    ExpectColor(left + Make({10, 10, 10, 10}), {255, 15, 10, 10});
    ExpectColor(left - Make({10, 10, 10, 10}), {240, 0, 0, 0});
    ExpectColor(left, {250, 5, 0, 0});
}

TEST(ColorArithmetic, ProductsAndQuotientsLeaveAlphaAlone)
{
    // Worked numbers: 128 * 128 / 255 is 64.25, cut to 64; 100 * 3 is 300, which leaves 44 after
    // taking off 256; 3 * 257 is 771, which leaves 3. Integer products wrap, unlike the sums
    // above, which saturate.
    const struct {
        const char* what;
        Rgba start;
        Color result;
        Rgba want;
    } cases[] = {
        {"colour product divides by 255",
         {255, 128, 0, 7},
         Make({255, 128, 0, 7}) * Make({128, 128, 128, 0}),
         {128, 64, 0, 7}},
        {"integer product keeps the low eight bits",
         {100, 10, 1, 200},
         Make({100, 10, 1, 200}) * 3,
         {44, 30, 3, 200}},
        {"product by 0 clears all four", {100, 10, 1, 200}, Make({100, 10, 1, 200}) * 0, {0, 0, 0, 0}},
        {"product by a negative clears all four",
         {100, 10, 1, 200},
         Make({100, 10, 1, 200}) * -2,
         {0, 0, 0, 0}},
        {"quotient truncates", {100, 10, 1, 200}, Make({100, 10, 1, 200}) / 3, {33, 3, 0, 200}},
        {"quotient by 0 clears all four", {100, 10, 1, 200}, Make({100, 10, 1, 200}) / 0, {0, 0, 0, 0}},
        {"huge factor wraps per channel", {1, 2, 3, 9}, Make({1, 2, 3, 9}) * 257, {1, 2, 3, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectColor(c.result, c.want);
    }
}

TEST(ColorArithmetic, BitwiseOperatorsTouchRedGreenBlueOnly)
{
    // Each channel is turned into 255 minus itself, so 16 gives 239, while alpha stays 40.
    ExpectColor(~Make({0, 255, 16, 40}), {255, 0, 239, 40});
    // The right operands carry a different alpha, so a result of 1 shows that the left one is
    // kept: combining 1 and 2 would give 3 here.
    ExpectColor(Make({0x0F, 0xF0, 0x33, 1}) | Make({0xF0, 0x0F, 0x0C, 2}), {0xFF, 0xFF, 0x3F, 1});
    ExpectColor(Make({0x0F, 0xF0, 0x33, 1}) & Make({0xFF, 0x0F, 0x0F, 2}), {0x0F, 0x00, 0x03, 1});
    ExpectColor(Make({0x0F, 0xF0, 0x33, 1}) ^ Make({0xFF, 0xFF, 0xFF, 0xFF}), {0xF0, 0x0F, 0xCC, 1});
}

TEST(ColorCompare, EqualsIgnoresAlphaWhileEqualityOperatorDoesNot)
{
    Color a(1, 2, 3, 4);
    Color b(1, 2, 3, 5);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a.Equals(Color(1, 2, 4, 4)));
}

TEST(ColorFactories, NamedAndLightColours)
{
    // The two-argument factories put the first number in every channel and add the second to the
    // channels the colour is named after: LightRed(0x10, 0x21) has red 0x31 and the others 0x10.
    const struct {
        const char* what;
        Color c;
        Rgba want;
    } cases[] = {
        {"Red", Color::Red(200), {200, 0, 0, 255}},
        {"DarkGreen", Color::DarkGreen(90), {0, 90, 0, 255}},
        {"Blue", Color::Blue(7), {0, 0, 7, 255}},
        {"LightGray", Color::LightGray(180), {180, 180, 180, 255}},
        {"DarkMagenta", Color::DarkMagenta(100), {100, 0, 100, 255}},
        {"Cyan", Color::Cyan(30), {0, 30, 30, 255}},
        {"DarkYellow", Color::DarkYellow(50), {50, 50, 0, 255}},
        {"LightBlue", Color::LightBlue(128, 64), {128, 128, 192, 255}},
        {"LightRed", Color::LightRed(0x10, 0x21), {0x31, 0x10, 0x10, 255}},
        {"LightMagenta", Color::LightMagenta(0x10, 0x21), {0x31, 0x10, 0x31, 255}},
        {"LightCyan", Color::LightCyan(0x10, 0x21), {0x10, 0x31, 0x31, 255}},
        {"LightYellow", Color::LightYellow(0x10, 0x21), {0x31, 0x31, 0x10, 255}},
        {"LightGreen", Color::LightGreen(0x10, 0x21), {0x10, 0x31, 0x10, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectColor(c.c, c.want);
    }
}

TEST(ColorSdl, HandsItsFourBytesToSdlWithAlphaInTheFourthByte)
{
    Color c(10, 20, 30, 40);
    // This conversion copies the bytes; the pointer conversion further down refers to the colour
    // itself.
    SDL_Color v = c;
    EXPECT_EQ(v.r, 10);
    EXPECT_EQ(v.g, 20);
    EXPECT_EQ(v.b, 30);
    EXPECT_EQ(v.unused, 40);

    // Writing through the pointer view changes the colour itself.
    SDL_Color* p = c;
    p->g = 99;
    EXPECT_EQ(c.GetG(), 99);
    // A() hands out a reference, so the write must show through a pointer taken afterwards.
    c.A() = 7;
    EXPECT_EQ(static_cast<SDL_Color*>(c)->unused, 7);
}
