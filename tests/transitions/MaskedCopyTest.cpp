/*
 * Checks the pixel routines behind masked and smoothed drawing on small bitmaps in memory. Each
 * test fills its bitmaps with known bytes, runs a routine and compares the result byte by byte or
 * pixel by pixel. In a 1-bit mask a black bit (0) lets the source through and a white bit (1)
 * keeps the destination, with the highest bit of a byte as the leftmost pixel. Where a routine
 * takes two rectangles, the first is a hole to leave out, empty for none, and the second is the
 * area to work on.
 */
#include <gtest/gtest.h>

#include "transitions/pixels/MaskedCopy.h"
#include "transitions/pixels/Smoothing.h"
#include "transitions/render/DisplayBitmaps.h"

namespace transitions {
namespace {

using namespace platform;

// The fill covers the whole stride and counts in bytes, not pixels: 0x11 makes a 32-bit pixel
// 0x11111111, but two 4-bit pixels of value 1.
std::unique_ptr<TBitmap> MakeBitmap(int width, int height, TPixelFormat format, uint8_t fill) {
  auto bitmap = std::make_unique<TBitmap>();
  SetupBitmap(bitmap.get(), 0, width, format, height);
  TDib& dib = *bitmap->Dib();
  for (int y = 0; y < height; ++y) std::fill_n(dib.ScanLine(y), dib.Stride(), fill);
  return bitmap;
}

std::unique_ptr<TBitmap> MakeMask(int width, int height) { return MakeBitmap(width, height, pf1bit, 0xFF); }

TEST(MaskedCopyTest, ABlackMaskByteCopiesEightPixelsAndAWhiteOneNoneInEveryFormat) {
  for (TPixelFormat format : {pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
    auto dest = MakeBitmap(32, 2, format, 0x11);
    auto source = MakeBitmap(32, 2, format, 0xEE);
    auto mask = MakeMask(32, 2);
    mask->Dib()->ScanLine(0)[1] = 0x00;  // pixels 8..15 of the top row
    MaskedCopy(dest.get(), source.get(), mask.get(), TRect(), {0, 0, 32, 2}, format);
    const int bytes = ScanlineBytes(dest.get(), format, 8);
    // At 4 bits a row has 16 bytes and 16 / 32 gives 0, so the range below treats that format
    // apart: pixels 8 to 15 are bytes 4 to 7 there, and bytes 24 to 47 at 24 bits.
    const int perPixel = bytes / 32 ? bytes / 32 : 0;
    const uint8_t* top = dest->Dib()->ScanLine(0);
    const int from = format == pf4bit ? 4 : 8 * perPixel;
    const int to = format == pf4bit ? 8 : 16 * perPixel;
    for (int i = 0; i < bytes; ++i) EXPECT_EQ(top[i], i >= from && i < to ? 0xEE : 0x11) << format << " byte " << i;
    const uint8_t* bottom = dest->Dib()->ScanLine(1);
    for (int i = 0; i < bytes; ++i) EXPECT_EQ(bottom[i], 0x11) << format << " byte " << i;
  }
}

TEST(MaskedCopyTest, AFourBitPairWithOnlyTheRightBitBlackChangesOnlyTheRightHalfByte) {
  auto dest = MakeBitmap(8, 1, pf4bit, 0x12);
  auto source = MakeBitmap(8, 1, pf4bit, 0xAB);
  auto mask = MakeMask(8, 1);
  mask->Dib()->ScanLine(0)[0] = 0b1011'1110;  // pixel 1 and pixel 7 black
  MaskedCopy(dest.get(), source.get(), mask.get(), TRect(), {0, 0, 8, 1}, pf4bit);
  const uint8_t* row = dest->Dib()->ScanLine(0);
  // The left pixel of a pair is the high half of its byte. Pixel 1 is the low half of byte 0, so
  // 0x12 keeps its 1 and takes the B of 0xAB.
  EXPECT_EQ(row[0], 0x1B);
  EXPECT_EQ(row[1], 0x12);
  EXPECT_EQ(row[2], 0x12);
  EXPECT_EQ(row[3], 0x1B);
}

TEST(MaskedCopyTest, UnsupportedFormatsCopyNothing) {
  for (TPixelFormat format : {pf1bit, pfDevice, pfCustom}) {
    // The mask is all black and the two pictures differ, so only the format argument can keep the
    // destination unchanged.
    auto dest = MakeBitmap(32, 1, pf1bit, 0x00);
    auto source = MakeBitmap(32, 1, pf1bit, 0xFF);
    auto mask = MakeBitmap(32, 1, pf1bit, 0x00);
    MaskedCopy(dest.get(), source.get(), mask.get(), TRect(), {0, 0, 32, 1}, format);
    EXPECT_EQ(dest->Dib()->ScanLine(0)[0], 0x00) << format;
  }
}

TEST(MaskedCopyTest, PixelsInsideTheInnerRectangleAreNeverTouched) {
  auto dest = MakeBitmap(64, 40, pf32bit, 0x11);
  auto source = MakeBitmap(64, 40, pf32bit, 0xEE);
  auto mask = MakeBitmap(64, 40, pf1bit, 0x00);
  // The inner rectangle is narrowed to whole mask bytes: 16..40 stays untouched.
  const TRect inner{13, 10, 43, 30};
  MaskedCopy(dest.get(), source.get(), mask.get(), inner, {0, 0, 64, 40}, pf32bit);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x) {
      // Columns 13 to 15 and 40 to 42 are copied although they lie inside inner, because they
      // share a mask byte with pixels outside it. The rows are not rounded.
      const bool untouched = y >= 10 && y < 30 && x >= 16 && x < 40;
      EXPECT_EQ(dest->Dib()->PixelValue(x, y), untouched ? 0x11111111u : 0xEEEEEEEEu) << x << "," << y;
    }
}

TEST(MaskedCopyTest, AreaBandsAlignToTheUnitAndStayInTheBitmap) {
  std::vector<TRect> bands;
  const auto collect = [&bands](const TRect& r) { bands.push_back(r); };
  ForEachAreaBand(TRect(), {3, 1, 20, 5}, 8, 100, 100, collect);
  EXPECT_EQ(bands, std::vector<TRect>{TRect(0, 1, 24, 5)});
  bands.clear();
  // Rounded outward to 32, the columns would run from -32 to 160; the bitmap then cuts them to 0
  // and 100, although 100 is no multiple of 32.
  ForEachAreaBand(TRect(), {-9, -4, 130, 5}, 32, 100, 100, collect);
  EXPECT_EQ(bands, std::vector<TRect>{TRect(0, 0, 100, 5)});
  bands.clear();
  // The area rounds outward but the hole rounds inward, here from 10..30 to 16..24, so no pixel
  // that needs work is skipped. The bands come in the order top, bottom, left, right.
  ForEachAreaBand({10, 2, 30, 4}, {0, 0, 40, 6}, 8, 100, 100, collect);
  EXPECT_EQ(bands, (std::vector<TRect>{{0, 0, 40, 2}, {0, 4, 40, 6}, {0, 2, 16, 4}, {24, 2, 40, 4}}));
}

TEST(MaskedCopyTest, AccumulatingLeavesBlackOnlyWhereThisFrameRevealsSomethingNew) {
  auto mask = MakeMask(32, 1);
  auto accumulated = MakeMask(32, 1);
  accumulated->Dib()->ScanLine(0)[0] = 0x0F;  // pixels 0..3 revealed before
  mask->Dib()->ScanLine(0)[0] = 0x00;         // this frame covers pixels 0..7
  // The mask becomes 0x00 | ~0x0F = 0xF0 and the accumulated mask 0x0F & 0x00 = 0x00. The first
  // result needs the accumulated value from before this frame.
  AccumulateMask(mask.get(), accumulated.get(), TRect(), {0, 0, 32, 1});
  EXPECT_EQ(mask->Dib()->ScanLine(0)[0], 0xF0);
  EXPECT_EQ(accumulated->Dib()->ScanLine(0)[0], 0x00);
  EXPECT_EQ(mask->Dib()->ScanLine(0)[1], 0xFF);
  EXPECT_EQ(accumulated->Dib()->ScanLine(0)[1], 0xFF);
  InvertMask(mask.get());
  EXPECT_EQ(mask->Dib()->ScanLine(0)[0], 0x0F);
  EXPECT_EQ(mask->Dib()->ScanLine(0)[3], 0x00);
}

TEST(MaskedCopyTest, MaskRectanglesAreFilledToTheBitAndCutToTheMask) {
  auto mask = MakeMask(40, 3);
  FillMaskRect(mask.get(), {3, 1, 21, 2}, false);
  const uint8_t* row = mask->Dib()->ScanLine(1);
  // The right edge is exclusive: pixels 3 to 7 are cleared in byte 0 and 16 to 20 in byte 2, which
  // leaves 0x07 for pixels 21 to 23.
  EXPECT_EQ(row[0], 0xE0);
  EXPECT_EQ(row[1], 0x00);
  EXPECT_EQ(row[2], 0x07);
  EXPECT_EQ(row[3], 0xFF);
  EXPECT_EQ(mask->Dib()->ScanLine(0)[1], 0xFF);
  FillMaskRect(mask.get(), {5, 1, 6, 2}, true);
  EXPECT_EQ(row[0], 0xE4);
  FillMaskRect(mask.get(), {-8, -5, 100, 100}, false);
  for (int y = 0; y < 3; ++y)
    for (int i = 0; i < 5; ++i) EXPECT_EQ(mask->Dib()->ScanLine(y)[i], 0x00) << y << " " << i;
}

TEST(SmoothingTest, AgeingStopsAtZeroAndNeverTouchesWhite) {
  auto grey = MakeBitmap(8, 1, pf8bit, 0);
  uint8_t* row = grey->Dib()->ScanLine(0);
  const uint8_t before[8] = {255, 254, 100, 31, 30, 0, 200, 255};
  std::copy(before, before + 8, row);
  AgeGreyMask(grey.get(), TRect(), {0, 0, 8, 1}, 31, false);
  // The subtraction stops at 0 because 30 - 31 would wrap to 255 in a byte, which is white.
  const uint8_t aged[8] = {255, 223, 69, 0, 0, 0, 169, 255};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(row[i], aged[i]) << i;
  // With the last argument set, greys below 255 drop to 0 at once: 223 becomes 0 although the step
  // is 1.
  AgeGreyMask(grey.get(), TRect(), {0, 0, 8, 1}, 1, true);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(row[i], aged[i] == 255 ? 255 : 0) << i;
}

TEST(SmoothingTest, AgeingIntoAnotherMaskKeepsItWhereTheSourceIsWhite) {
  auto source = MakeBitmap(8, 1, pf8bit, 255);
  auto target = MakeBitmap(8, 1, pf8bit, 77);
  source->Dib()->ScanLine(0)[2] = 40;
  AgeGreyMaskInto(target.get(), source.get(), TRect(), {0, 0, 8, 1}, 16, false);
  const uint8_t* row = target->Dib()->ScanLine(0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(row[i], i == 2 ? 24 : 77) << i;
}

TEST(SmoothingTest, DarkeningKeepsTheDarkerGreyInsideTheRectangleOnly) {
  auto target = MakeBitmap(8, 2, pf8bit, 100);
  auto source = MakeBitmap(8, 2, pf8bit, 255);
  source->Dib()->ScanLine(0)[1] = 40;
  source->Dib()->ScanLine(0)[6] = 10;
  // Pixel 6 has the darker source value 10 but lies beyond the rectangle's right edge at 5, so it
  // stays 100.
  DarkenGreyMask(target.get(), source.get(), {0, 0, 5, 1});
  const uint8_t* row = target->Dib()->ScanLine(0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(row[i], i == 1 ? 40 : 100) << i;
}

TEST(SmoothingTest, TheMixGivesTheOldPictureAtWhiteTheNewAtBlackAndFloorsBetween) {
  const auto routine = CreateSmoothingRoutine();
  auto dest = MakeBitmap(8, 1, pf32bit, 0);
  auto neu = MakeBitmap(8, 1, pf32bit, 0);
  auto old = MakeBitmap(8, 1, pf32bit, 0);
  auto grey = MakeBitmap(8, 1, pf8bit, 0);
  struct TRow {
    uint32_t New, Old;
    uint8_t Grey;
    uint32_t Out;
  };
  // The rows for greys 1, 127 and 255 fit new + floor((old - new) x w / 256) with w = grey + 1. At
  // 255, w is 256 and the old value comes out exactly: 0x10 + 0xE0 = 0xF0.
  const TRow rows[] = {
      {0x00102030, 0x00F0E0D0, 255, 0x00F0E0D0},
      {0x00102030, 0x00F0E0D0, 0, 0x00102030},
      // w = 128: each byte new + floor((old - new) / 2); 0x10 -> 0xF0 gives 0x80, 0xD0 -> 0x30 0x80.
      {0x000010D0, 0x0000F030, 127, 0x00008080},
      // Downwards the floor goes towards minus infinity: 0x01 + floor(-1 x 2 / 256) = 0x00.
      {0x00000001, 0x00000000, 1, 0x00000000},
  };
  for (int i = 0; i < 4; ++i) {
    neu->Dib()->SetPixelValue(i, 0, rows[i].New);
    old->Dib()->SetPixelValue(i, 0, rows[i].Old);
    grey->Dib()->ScanLine(0)[i] = rows[i].Grey;
  }
  SmoothMix(*routine, dest.get(), neu.get(), old.get(), grey.get(), TRect(), {0, 0, 8, 1});
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dest->Dib()->PixelValue(i, 0), rows[i].Out) << i;
}

TEST(SmoothingTest, TheGreyPaletteHoldsTheGreys) {
  const auto table = CreateGreyPalette();
  // Asserted, not just expected, because the loop indexes up to 255 and a shorter table would be
  // read past its end.
  ASSERT_EQ(table.size(), 256u);
  for (int i : {0, 1, 128, 255}) EXPECT_EQ(table[static_cast<size_t>(i)], RgbQuad(RGB(i, i, i))) << i;
}

}  // namespace
}  // namespace transitions
