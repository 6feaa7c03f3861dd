/*
 * Pins down the exact pixel results of TranslucentFill, which mixes a colour into a rectangle of a
 * bitmap. The tests make a small bitmap with known pixel values, fill part or all of it, and read
 * back either the raw pixel value or its colour. Without a pattern the translucency runs from 0
 * (the colour replaces the pixel) to 255 (the pixel stays). With a dither pattern it counts 64ths,
 * and a pixel either takes the colour or keeps its own value.
 */
#include "PixelsTest.h"
#include "transitions/pixels/DitherPattern.h"
#include "transitions/pixels/TranslucentFill.h"

namespace transitions {
namespace {

using TranslucentFillTest = PixelsTest;

// Translucency, input value, colour value, result.
struct TFillRow {
  int Translucency, In, Color, Out;
};

// The results are exact, rounding included, and the two inputs do not round alike: at 128, 0 under
// 255 gives 126 but 255 under 0 gives 128. A rewrite of the arithmetic that is merely close will
// fail here.
TEST_F(TranslucentFillTest, EightBitChannelsFollowTheTable) {
  const TFillRow rows[] = {
      {255, 0, 200, 0}, {255, 123, 0, 123}, {128, 0, 255, 126}, {128, 255, 0, 128}, {1, 255, 0, 1},
      {1, 0, 255, 253}, {64, 100, 50, 62},  {200, 30, 240, 75}, {0, 17, 200, 200},  {0, 255, 3, 3},
  };
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    for (const TFillRow& r : rows) {
      // The fourth byte of a 32-bit pixel is left alone.
      auto bitmap = Make(5, 2, format, [&](int, int) { return Bytes(static_cast<uint32_t>(r.In)) & 0xEEFFFFFF; });
      const TColor color = RGB(r.Color, r.Color, r.Color);
      TranslucentFill(bitmap.get(), nullptr, format, r.Translucency, {0, 0, 5, 2}, color);
      // The low three bytes must hold Out. The top byte exists only in pf32bit and must still be
      // what Make put there, so the same 0xEE mask is applied to In; for pf24bit it is expected to
      // be 0.
      const uint32_t expected = (Bytes(static_cast<uint32_t>(r.Out)) & 0xFFFFFF) |
                                (format == pf32bit ? 0xEE000000 & Bytes(static_cast<uint32_t>(r.In)) : 0);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
          ASSERT_EQ(Value(*bitmap, x, y), expected)
              << format << ": " << r.In << " under " << r.Color << " at " << r.Translucency;
    }
  }
}

TEST_F(TranslucentFillTest, FiveAndSixBitFieldsFollowTheTable) {
  // Rows 7 and 8 mark the point where a full 5-bit field first leaves a trace: 31 under 0 gives 0
  // at translucency 7 and 1 at 8. In the 6-bit table that point lies between 3 and 4.
  const TFillRow fiveBits[] = {{255, 0, 31, 0}, {255, 17, 3, 17}, {128, 0, 31, 14},  {128, 31, 0, 16},
                               {7, 31, 0, 0},   {8, 31, 0, 1},    {100, 10, 20, 15}, {0, 9, 22, 22}};
  const TFillRow sixBits[] = {{255, 0, 63, 0}, {128, 0, 63, 30},  {128, 63, 0, 32}, {3, 63, 0, 0},
                              {4, 63, 0, 1},   {100, 40, 10, 22}, {0, 9, 41, 41}};
  // A field value c of the colour: red and blue of 5 bits are the byte's top 5 bits, green of 6
  // bits its top 6.
  for (const TFillRow& r : fiveBits) {
    // Green stays 0 in bitmap and colour because pf16bit gives it 6 bits, which the second table
    // covers. For the row {128, 0, 31, 14} the colour is RGB(248, 0, 248), and the pixel must
    // become 14 << 11 | 14.
    auto b565 = Make(3, 1, pf16bit, [&](int, int) { return static_cast<uint32_t>(r.In << 11 | r.In); });
    TranslucentFill(b565.get(), nullptr, pf16bit, r.Translucency, {0, 0, 3, 1}, RGB(r.Color << 3, 0, r.Color << 3));
    EXPECT_EQ(Value(*b565, 1, 0), static_cast<uint32_t>(r.Out << 11 | r.Out)) << r.In << " under " << r.Color;
    // In pf15bit all three fields have 5 bits, so one row checks red, green and blue together.
    auto b555 = Make(3, 1, pf15bit, [&](int, int) { return static_cast<uint32_t>(r.In << 10 | r.In << 5 | r.In); });
    const int c = r.Color << 3;
    TranslucentFill(b555.get(), nullptr, pf15bit, r.Translucency, {0, 0, 3, 1}, RGB(c, c, c));
    EXPECT_EQ(Value(*b555, 2, 0), static_cast<uint32_t>(r.Out << 10 | r.Out << 5 | r.Out))
        << r.In << " under " << r.Color;
  }
  for (const TFillRow& r : sixBits) {
    auto bitmap = Make(3, 1, pf16bit, [&](int, int) { return static_cast<uint32_t>(r.In << 5); });
    TranslucentFill(bitmap.get(), nullptr, pf16bit, r.Translucency, {0, 0, 3, 1}, RGB(0, r.Color << 2, 0));
    EXPECT_EQ(Value(*bitmap, 0, 0), static_cast<uint32_t>(r.Out << 5)) << r.In << " under " << r.Color;
  }
}

TEST_F(TranslucentFillTest, ChannelsKeepTheirOwnColourComponentAndTablesFollowTheColour) {
  auto bitmap = Make(2, 1, pf24bit, [](int, int) { return 0x808080u; });
  // Three different components make a swap of red and blue visible, and translucency 0 lets the
  // colour be read back unchanged. The rectangle's right edge is exclusive: {0, 0, 1, 1} covers
  // pixel 0 and leaves pixel 1 for the next fill.
  TranslucentFill(bitmap.get(), nullptr, pf24bit, 0, {0, 0, 1, 1}, RGB(255, 0, 10));
  EXPECT_EQ(bitmap->Dib()->PixelColor(0, 0), RGB(255, 0, 10));
  // Same format and translucency, another colour: the tables are made again.
  TranslucentFill(bitmap.get(), nullptr, pf24bit, 0, {1, 0, 2, 1}, RGB(1, 2, 3));
  EXPECT_EQ(bitmap->Dib()->PixelColor(1, 0), RGB(1, 2, 3));
  // A system colour is resolved first.
  TranslucentFill(bitmap.get(), nullptr, pf24bit, 0, {0, 0, 1, 1}, clWindow);
  EXPECT_EQ(bitmap->Dib()->PixelColor(0, 0), ColorToRGB(clWindow));
}

TEST_F(TranslucentFillTest, OnlyTheRectangleInsideTheBitmapChanges) {
  const TRect r{3, 2, 7, 9};
  // Translucency 0 means the plain colour on both scales, so one expectation serves for the runs
  // with and without a pattern.
  for (bool withPattern : {false, true}) {
    auto bitmap = Make(12, 10, pf32bit, [](int, int) { return 0x404040u; });
    auto pattern = withPattern ? CreateDitherPattern() : nullptr;
    // 0 of 64 with a pattern: every cell takes the colour.
    TranslucentFill(bitmap.get(), pattern.get(), pf32bit, 0, r, RGB(250, 0, 0));
    // Partly outside: clipped.
    TranslucentFill(bitmap.get(), pattern.get(), pf32bit, 0, {10, 8, 40, 40}, RGB(250, 0, 0));
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x) {
        // Clipped to the 12 x 10 bitmap, {10, 8, 40, 40} leaves columns 10 and 11 of rows 8 and 9,
        // so the second condition needs no upper limits.
        const bool inside = r.Contains({x, y}) || (x >= 10 && y >= 8);
        ASSERT_EQ(bitmap->Dib()->PixelColor(x, y), inside ? RGB(250, 0, 0) : RGB(64, 64, 64))
            << withPattern << " at " << x << "," << y;
      }
  }
}

TEST_F(TranslucentFillTest, WithAPatternTheTranslucencyCountsSixtyFourths) {
  // 48 of 64: the first 16 cells take the colour, lined up with the bitmap's own origin.
  auto bitmap = Make(24, 24, pf24bit, [](int, int) { return 0u; });
  auto pattern = CreateDitherPattern();
  TranslucentFill(bitmap.get(), pattern.get(), pf24bit, 48, {8, 8, 16, 16}, clWhite);
  int coloured = 0;
  for (int y = 8; y < 16; ++y)
    for (int x = 8; x < 16; ++x) {
      bool early = false;
      // DitherOrder lists the cells of the 8 x 8 pattern in the order they take the colour. A
      // pixel is coloured if its own cell, found by the remainders of x and y, is among the first
      // 16.
      for (size_t n = 0; n < 16; ++n) early |= DitherOrder[n].X == x % 8 && DitherOrder[n].Y == y % 8;
      ASSERT_EQ(bitmap->Dib()->PixelColor(x, y), early ? clWhite : clBlack) << x << "," << y;
      coloured += early;
    }
  // The 8 x 8 rectangle meets each cell once, so 64 - 48 = 16 pixels change. The count would fall
  // short if a cell came twice among those 16 entries.
  EXPECT_EQ(coloured, 16);
}

TEST_F(TranslucentFillTest, AFormatTheBitmapDoesNotHaveIsRefused) {
  auto bitmap = Make(2, 2, pf24bit, [](int, int) { return 0u; });
  EXPECT_THROW(TranslucentFill(bitmap.get(), nullptr, pf32bit, 9, {0, 0, 2, 2}, clRed), EInvalidGraphicOperation);
  auto deep = Make(2, 2, pf32bit, [](int, int) { return 0u; });
  // pfDevice is accepted for a 32-bit bitmap, whereas naming pf32bit for a 24-bit one throws.
  TranslucentFill(deep.get(), nullptr, pfDevice, 0, {0, 0, 2, 2}, clRed);
  EXPECT_EQ(deep->Dib()->PixelColor(1, 1), ColorToRGB(clRed));
}

}  // namespace
}  // namespace transitions
