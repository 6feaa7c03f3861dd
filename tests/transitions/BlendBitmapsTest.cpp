/*
 * Checks pixel mixing and dithering against hand-worked tables and against the plain arithmetic of
 * Reference. The tests build small pictures, run BlendBitmaps into a destination and compare raw
 * pixel values; the picture to mix towards is passed before the one to mix from. Without a
 * pattern, a level counts in 256ths for 24 and 32 bits and in 32nds for 15 and 16 bits. With a
 * pattern the old picture is already in the destination, and new pixels are let in cell by cell.
 * The remaining tests cover refused input, the cell order and the share of equal words.
 */
#include "PixelsTest.h"
#include "transitions/pixels/BlendBitmaps.h"
#include "transitions/pixels/DitherPattern.h"

namespace transitions {
namespace {

using BlendBitmapsTest = PixelsTest;

// old + (new - old) x level / scale, the division rounding towards minus infinity.
int Reference(int old, int neu, int level, int scale) {
  const int product = (neu - old) * level;
  // C++ division truncates towards zero, so a negative product is negated, divided rounding up,
  // and negated back. For 255 to 0 at level 1 of 256 the product is -255, the quotient -(510 /
  // 256) = -1 and the result 254; plain division would leave 255.
  const int quotient = product >= 0 ? product / scale : -((-product + scale - 1) / scale);
  return old + quotient;
}

// One worked case: a channel going from Old to New must come out as Out at Level. The scale is not
// stored; it is 256 in the eight-bit test and 32 in the test of five and six-bit fields.
struct TLevelRow {
  int Old, New, Level, Out;
};

TEST_F(BlendBitmapsTest, EightBitChannelsFollowTheTableOfLevels) {
  // Rounding down treats the two directions differently: a rise of 1 is still hidden at level 254
  // (10 to 11 stays 10), while a fall of 1 shows at level 1 already (11 to 10 gives 10).
  const TLevelRow rows[] = {
      {0, 255, 1, 0},     {0, 255, 128, 127}, {0, 255, 254, 253},  {255, 0, 1, 254},
      {255, 0, 128, 127}, {255, 0, 254, 1},   {100, 200, 64, 125}, {200, 100, 64, 175},
      {10, 11, 254, 10},  {11, 10, 1, 10},    {7, 7, 200, 7},      {1, 0, 128, 0},
  };
  // 37 pixels a row: the wide loop's steps and the remainder both; 24 bits also pad the rows.
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    for (const TLevelRow& r : rows) {
      auto old = Make(37, 3, format, [&](int, int) { return Bytes(static_cast<uint32_t>(r.Old)); });
      auto neu = Make(37, 3, format, [&](int, int) { return Bytes(static_cast<uint32_t>(r.New)); });
      auto dest = Make(37, 3, format, [](int, int) { return 0u; });
      BlendBitmaps(dest.get(), neu.get(), old.get(), 0, r.Level, format, nullptr);
      const uint32_t mask = format == pf24bit ? 0xFFFFFF : 0xFFFFFFFF;
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 37; ++x)
          ASSERT_EQ(Value(*dest, x, y), Bytes(static_cast<uint32_t>(r.Out)) & mask)
              << format << ": " << r.Old << " -> " << r.New << " at " << r.Level << ", pixel " << x << "," << y;
    }
  }
}

TEST_F(BlendBitmapsTest, EveryPairOfByteValuesIsExactAcrossTheLevels) {
  // Pixel (x, y) mixes x into y in its first byte and the reverse in its second.
  auto old = Make(256, 256, pf32bit, [](int x, int y) { return static_cast<uint32_t>(x | y << 8 | 0xA5u << 24); });
  // The 65536 pixels cover every ordered pair of byte values. The third byte is zero in both
  // pictures and must stay zero; the top byte goes from 0xA5 to 0x5A and has to be mixed like the
  // others.
  auto neu = Make(256, 256, pf32bit, [](int x, int y) { return static_cast<uint32_t>(y | x << 8 | 0x5Au << 24); });
  auto dest = Make(256, 256, pf32bit, [](int, int) { return 0u; });
  for (int level : {1, 2, 3, 64, 127, 128, 129, 200, 253, 254}) {
    BlendBitmaps(dest.get(), neu.get(), old.get(), 0, level, pf32bit, nullptr);
    const uint32_t top = static_cast<uint32_t>(Reference(0xA5, 0x5A, level, 256)) << 24;
    // Mismatches are counted and reported once a level, as a failing routine could otherwise print
    // thousands of messages.
    int wrong = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        // A mix lies between its two ends, so each Reference result fits its byte and the parts
        // can be joined with OR.
        const auto expected =
            static_cast<uint32_t>(Reference(x, y, level, 256) | Reference(y, x, level, 256) << 8) | top;
        wrong += Value(*dest, x, y) != expected;
      }
    EXPECT_EQ(wrong, 0) << "level " << level;
  }
}

TEST_F(BlendBitmapsTest, FiveAndSixBitFieldsFollowTheTableOfLevels) {
  const TLevelRow fiveBits[] = {{0, 31, 16, 15}, {31, 0, 16, 15},  {31, 0, 1, 30}, {0, 31, 31, 30},
                                {1, 0, 1, 0},    {20, 21, 31, 20}, {9, 9, 5, 9}};
  // Six-bit fields use the same 32 levels, so one level can move them by two: 63 to 0 at level 1
  // is -63 / 32, rounded down to -2, which gives 61.
  const TLevelRow sixBits[] = {{0, 63, 16, 31}, {63, 0, 1, 61}, {63, 0, 31, 1}, {1, 0, 1, 0}, {40, 41, 31, 40}};
  auto pack565 = [](int r, int g, int b) { return static_cast<uint32_t>(r << 11 | g << 5 | b); };
  auto pack555 = [](int r, int g, int b) { return static_cast<uint32_t>(r << 10 | g << 5 | b); };
  auto blendOne = [&](TPixelFormat format, uint32_t old, uint32_t neu, int level) {
    auto o = Make(3, 1, format, [&](int, int) { return old; });
    auto n = Make(3, 1, format, [&](int, int) { return neu; });
    auto d = Make(3, 1, format, [](int, int) { return 0u; });
    BlendBitmaps(d.get(), n.get(), o.get(), 0, level, format, nullptr);
    // The last pixel of an odd row is read back, the one that a loop taking pixels in pairs would
    // leave as its remainder.
    return Value(*d, 2, 0);
  };
  for (const TLevelRow& r : fiveBits) {
    EXPECT_EQ(blendOne(pf16bit, pack565(r.Old, 0, r.Old), pack565(r.New, 0, r.New), r.Level), pack565(r.Out, 0, r.Out))
        << r.Old << " -> " << r.New << " at " << r.Level;
    EXPECT_EQ(blendOne(pf15bit, pack555(r.Old, r.Old, r.Old), pack555(r.New, r.New, r.New), r.Level),
              pack555(r.Out, r.Out, r.Out))
        << r.Old << " -> " << r.New << " at " << r.Level;
  }
  for (const TLevelRow& r : sixBits)
    EXPECT_EQ(blendOne(pf16bit, pack565(0, r.Old, 0), pack565(0, r.New, 0), r.Level), pack565(0, r.Out, 0))
        << r.Old << " -> " << r.New << " at " << r.Level;
}

TEST_F(BlendBitmapsTest, EveryPairOfFieldValuesAtEveryLevelIsExact) {
  // Pixel (x, y): green x into y, red and blue (x mod 32) into (y mod 32) and back.
  struct TFormat {
    TPixelFormat Format;
    int RedShift, GreenBits;
  };
  for (const TFormat f : {TFormat{pf16bit, 11, 6}, TFormat{pf15bit, 10, 5}}) {
    // The side is the number of green values, 64 or 32. With 64, each pair of red or blue values
    // turns up four times, because x and y are taken modulo 32.
    const int size = 1 << f.GreenBits;
    auto pack = [&](int r, int g, int b) { return static_cast<uint32_t>(r << f.RedShift | g << 5 | b); };
    auto old = Make(size, size, f.Format, [&](int x, int y) { return pack(x % 32, x, y % 32); });
    auto neu = Make(size, size, f.Format, [&](int x, int y) { return pack(y % 32, y, x % 32); });
    auto dest = Make(size, size, f.Format, [](int, int) { return 0u; });
    for (int level = 1; level <= 31; ++level) {
      BlendBitmaps(dest.get(), neu.get(), old.get(), 0, level, f.Format, nullptr);
      int wrong = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
          wrong += Value(*dest, x, y) != pack(Reference(x % 32, y % 32, level, 32), Reference(x, y, level, 32),
                                              Reference(y % 32, x % 32, level, 32));
      EXPECT_EQ(wrong, 0) << f.Format << " level " << level;
    }
  }
}

TEST_F(BlendBitmapsTest, WithAPatternEachLevelShowsOneMoreCellOfTheNewPicture) {
  const std::pair<TPixelFormat, uint32_t> formats[] = {
      {pf8bit, 0xFF}, {pf16bit, 0xFFFF}, {pf24bit, 0xFFFFFF}, {pf32bit, 0xFFFFFFFF}};
  for (auto [format, mask] : formats) {
    const uint32_t oldValue = 0x55102030 & mask, newValue = 0xAAC0B0A0 & mask;
    // Two pattern widths across: the pattern repeats.
    auto neu = Make(16, 8, format, [&](int, int) { return newValue; });
    auto dest = Make(16, 8, format, [&](int, int) { return oldValue; });
    auto pattern = CreateDitherPattern();
    // The destination is carried over from level to level and pixels already new stay new, so the
    // levels have to rise. Level 63 is the last, with cell 64 still showing the old picture.
    for (int level = 1; level <= 63; ++level) {
      BlendBitmaps(dest.get(), neu.get(), nullptr, 0, level, format, pattern.get());
      for (int n = 0; n < 64; ++n) {
        const TDitherCell cell = DitherOrder[static_cast<size_t>(n)];
        const uint32_t expected = n < level ? newValue : oldValue;
        ASSERT_EQ(Value(*dest, cell.X, cell.Y), expected) << format << " level " << level << ", cell " << n + 1;
        ASSERT_EQ(Value(*dest, cell.X + 8, cell.Y), expected) << format << " level " << level << ", cell " << n + 1;
      }
    }
  }
}

TEST_F(BlendBitmapsTest, PicturesThatDoNotMatchAreRefused) {
  auto a = Make(4, 4, pf32bit, [](int, int) { return 0u; });
  auto b = Make(4, 4, pf32bit, [](int, int) { return 0u; });
  auto narrow = Make(3, 4, pf32bit, [](int, int) { return 0u; });
  auto deep24 = Make(4, 4, pf24bit, [](int, int) { return 0u; });
  auto paletted = Make(4, 4, pf8bit, [](int, int) { return 0u; });
  EXPECT_THROW(BlendBitmaps(a.get(), narrow.get(), b.get(), 0, 9, pf32bit, nullptr), EInvalidGraphicOperation);
  EXPECT_THROW(BlendBitmaps(a.get(), deep24.get(), b.get(), 0, 9, pf32bit, nullptr), EInvalidGraphicOperation);
  // Here the three pictures agree with one another but not with the format passed.
  EXPECT_THROW(BlendBitmaps(a.get(), b.get(), b.get(), 0, 9, pf24bit, nullptr), EInvalidGraphicOperation);
  EXPECT_THROW(BlendBitmaps(paletted.get(), paletted.get(), paletted.get(), 0, 9, pf8bit, nullptr),
               EInvalidGraphicOperation);
  // The old picture may be null when a pattern is given, but not without one.
  EXPECT_THROW(BlendBitmaps(a.get(), b.get(), nullptr, 0, 9, pf32bit, nullptr), EInvalidGraphicOperation);
  auto pattern = CreateDitherPattern();
  EXPECT_THROW(BlendBitmaps(a.get(), narrow.get(), nullptr, 0, 9, pf32bit, pattern.get()), EInvalidGraphicOperation);
  auto fourBits = Make(4, 4, pf4bit, [](int, int) { return 0u; });
  EXPECT_THROW(BlendBitmaps(fourBits.get(), fourBits.get(), nullptr, 0, 9, pf4bit, pattern.get()),
               EInvalidGraphicOperation);
}

TEST_F(BlendBitmapsTest, DitherCellsAreSwitchedInTheirOrder) {
  // The pairs are x, y. The first 16 cells have both coordinates even and the next 16 both odd, so
  // after 32 cells the block is a checkerboard. Then come odd x with even y, and last even x with
  // odd y.
  const std::pair<int, int> order[64] = {
      {4, 4}, {0, 0}, {4, 0}, {0, 4}, {6, 6}, {2, 2}, {6, 2}, {2, 6}, {6, 4}, {2, 0}, {6, 0}, {2, 4}, {4, 6},
      {0, 2}, {4, 2}, {0, 6}, {5, 7}, {1, 3}, {5, 3}, {1, 7}, {7, 5}, {3, 1}, {7, 1}, {3, 5}, {7, 7}, {3, 3},
      {7, 3}, {3, 7}, {5, 5}, {1, 1}, {5, 1}, {1, 5}, {5, 4}, {1, 0}, {5, 0}, {1, 4}, {7, 6}, {3, 2}, {7, 2},
      {3, 6}, {7, 4}, {3, 0}, {7, 0}, {3, 4}, {5, 6}, {1, 2}, {5, 2}, {1, 6}, {6, 7}, {2, 3}, {6, 3}, {2, 7},
      {4, 5}, {0, 1}, {4, 1}, {0, 5}, {4, 7}, {0, 3}, {4, 3}, {0, 7}, {6, 5}, {2, 1}, {6, 1}, {2, 5}};
  for (int n = 1; n <= 64; ++n) {
    // A new pattern for each cell shows that one call blackens that cell and no other.
    auto pattern = CreateDitherPattern();
    ASSERT_TRUE(pattern->Monochrome());
    SetDitherCell(pattern.get(), n);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool black = std::pair{x, y} == order[n - 1];
        ASSERT_EQ(pattern->Dib()->PixelColor(x, y), black ? clBlack : clWhite)
            << "cell " << n << " at " << x << "," << y;
      }
  }
  auto pattern = CreateDitherPattern();
  // Cells are numbered 1 to 64; the numbers just outside leave the pattern white.
  SetDitherCell(pattern.get(), 0);
  SetDitherCell(pattern.get(), 65);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pattern->Dib()->PixelColor(x, y), clWhite);
}

TEST_F(BlendBitmapsTest, EqualWordsAreCountedAsAShareOfTheRun) {
  auto a = Make(10, 4, pf32bit, [](int x, int y) { return static_cast<uint32_t>(x + y * 10); });
  auto same = Make(10, 4, pf32bit, [](int x, int y) { return static_cast<uint32_t>(x + y * 10); });
  auto other = Make(10, 4, pf32bit, [](int x, int y) { return static_cast<uint32_t>(x + y * 10 + 1000); });
  // 13 of the 40 words equal: 32.5 rounds down.
  auto some =
      Make(10, 4, pf32bit, [](int x, int y) { return static_cast<uint32_t>(x + y * 10 + (x + y * 10 < 13 ? 0 : 1)); });
  EXPECT_EQ(EqualWordsPercent(a.get(), same.get()), 100);
  EXPECT_EQ(EqualWordsPercent(a.get(), other.get()), 0);
  EXPECT_EQ(EqualWordsPercent(a.get(), some.get()), 32);
  // Row padding counts with the pixels: a 1 x 1 16-bit picture is one word.
  auto tiny = Make(1, 1, pf16bit, [](int, int) { return 7u; });
  auto tinySame = Make(1, 1, pf16bit, [](int, int) { return 7u; });
  EXPECT_EQ(EqualWordsPercent(tiny.get(), tinySame.get()), 100);
  // Pictures without pixels give 0 rather than 100, with no division by a word count of zero.
  // Pictures of different sizes also give 0, where BlendBitmaps throws.
  TBitmap empty1, empty2;
  EXPECT_EQ(EqualWordsPercent(&empty1, &empty2), 0);
  EXPECT_EQ(EqualWordsPercent(a.get(), tiny.get()), 0);
}

}  // namespace
}  // namespace transitions
