/*
 * Exercises TDib, a bottom-up pixel store, from its memory layout up to handles and memory
 * budgets. Pixels are mostly written as raw values from ColorToValue and read back through
 * PixelColor, so a depth is judged by its own rounding. That per-pixel path then serves as the
 * reference for whole-row conversion and masking. The last tests copy pixels through GetDIBits and
 * SetDIBits and charge allocations to nested budgets, where scope decides which budgets are in
 * force.
 */
#include "platform/gfx/bitmaps/Dib.h"

#include <gtest/gtest.h>

#include "PixelArt.h"
#include "platform/base/Exception.h"
#include "platform/gfx/bitmaps/PictureBudget.h"

namespace platform {
namespace {

TEST(DibTest, RowsArePaddedAndStoredBottomUp) {
  TDib dib(3, 2, 24);
  // Rows are padded to four bytes: 3 pixels of 24 bits take 9 bytes, stored as 12. Below, 33
  // single bits take 5 bytes and become 8.
  EXPECT_EQ(dib.Stride(), 12);
  EXPECT_EQ(dib.ScanLine(0), dib.Bits() + 12);  // the top row is the last in memory
  EXPECT_EQ(DibStride(33, 1), 8);
  EXPECT_EQ(DibStride(3, 4), 4);
  EXPECT_EQ(DibStride(3, 15), 8);
}

TEST(DibTest, MonochromeMostSignificantBitIsLeftmost) {
  TDib dib(10, 1, 1);
  dib.SetPixelValue(0, 0, 1);
  dib.SetPixelValue(9, 0, 1);
  EXPECT_EQ(dib.ScanLine(0)[0], 0x80);
  // Pixel 9 is the second pixel of the second byte, hence bit 0x40.
  EXPECT_EQ(dib.ScanLine(0)[1], 0x40);
  EXPECT_EQ(dib.PixelColor(0, 0), clWhite);
  EXPECT_EQ(dib.PixelColor(1, 0), clBlack);
}

TEST(DibTest, EveryDepthStoresAndConvertsColours) {
  // Colours every depth holds exactly: black, white, pure red/green/blue and their mixes.
  const TColor colours[] = {clBlack, clWhite, clRed, clLime, clBlue, clYellow, clAqua, clFuchsia};
  for (int bits : {4, 8, 15, 16, 24, 32}) {
    TDib dib(8, 1, bits);
    for (int x = 0; x < 8; ++x) dib.SetPixelValue(x, 0, dib.ColorToValue(colours[x]));
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dib.PixelColor(x, 0), colours[x]) << bits << " bits, pixel " << x;
    for (int target : {4, 8, 15, 16, 24, 32}) {
      auto converted = dib.ConvertTo(target);
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(converted->PixelColor(x, 0), colours[x]) << bits << " -> " << target << ", pixel " << x;
    }
  }
}

// Whole-row conversion and masking give what the pixel-by-pixel definitions give, on rows that
// end inside a byte and in every depth.
TEST(DibTest, ConversionAndMaskMatchPixelByPixel) {
  const TColor colours[] = {clBlack, clWhite, clRed, RGB(100, 150, 200), clNavy, RGB(7, 200, 90), clGray};
  for (int bits : {1, 4, 8, 15, 16, 24, 32}) {
    TDib dib(11, 3, bits);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 11; ++x) dib.SetPixelValue(x, y, dib.ColorToValue(colours[(x * 3 + y) % 7]));
    for (int target : {1, 4, 8, 15, 16, 24, 32}) {
      auto converted = dib.ConvertTo(target);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 11; ++x)
          ASSERT_EQ(converted->PixelValue(x, y), converted->ColorToValue(dib.PixelColor(x, y)))
              << bits << " -> " << target << " at " << x << "," << y;
    }
    // The mask compares stored values, not colours: the key is first reduced to the bitmap's
    // depth, so at low depths different source colours may match it.
    for (TColor key : {clWhite, clRed, RGB(7, 200, 90)}) {
      auto mask = dib.MaskOf(key);
      ASSERT_EQ(mask->BitsPerPixel(), 1);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 11; ++x)
          ASSERT_EQ(mask->PixelValue(x, y), dib.PixelValue(x, y) == dib.ColorToValue(key) ? 1u : 0u)
              << bits << " bits at " << x << "," << y;
    }
  }
}

TEST(DibTest, ReducedDepthsRoundToTheirGrid) {
  TDib d15(1, 1, 15), d16(1, 1, 16), d8(1, 1, 8), d1(2, 1, 1);
  d15.SetPixelValue(0, 0, d15.ColorToValue(RGB(100, 150, 200)));
  // Low bits are cut, not rounded: 200 >> 3 is 25, and 25 << 3 | 25 >> 2 gives 206.
  EXPECT_EQ(d15.PixelColor(0, 0), RGB(99, 148, 206));  // 5 bits a channel, top bits repeated below
  d16.SetPixelValue(0, 0, d16.ColorToValue(RGB(100, 150, 200)));
  // Green has 6 bits here, so 150 >> 2 is 37 and expands to 148 + 2 = 150; red and blue behave as
  // at 15 bits.
  EXPECT_EQ(d16.PixelColor(0, 0), RGB(99, 150, 206));
  d8.SetPixelValue(0, 0, d8.ColorToValue(RGB(250, 5, 5)));
  EXPECT_EQ(d8.PixelColor(0, 0), clRed);
  EXPECT_EQ(d1.ColorToValue(RGB(200, 200, 200)), 1u);
  EXPECT_EQ(d1.ColorToValue(RGB(60, 60, 60)), 0u);
}

TEST(DibTest, ResizeKeepsTheOverlap) {
  auto dib = test::Filled(3, 2, clRed, 4);
  // The overlap is anchored at the top-left although rows lie bottom-up in memory, so the added
  // row appears below the picture.
  dib->Resize(4, 3, true);
  EXPECT_EQ(test::Art(*dib), (std::vector<std::string>{"rrr.", "rrr.", "...."}));
  dib->Resize(2, 1, false);
  EXPECT_EQ(test::Art(*dib), (std::vector<std::string>{".."}));
  dib->Resize(0, 2, false);
  dib->Fill(clBlue);  // a picture without columns has nothing to fill
  dib->Resize(2, 2, true);  // growing from no columns keeps nothing and copies nothing
  EXPECT_EQ(test::Art(*dib), (std::vector<std::string>{"..", ".."}));
}

TEST(DibTest, BadSizesAndDepthsAreRefused) {
  EXPECT_THROW(TDib(-1, 1, 32), EOutOfResources);
  EXPECT_THROW(TDib(1, 1, 7), EOutOfResources);
  // Each side is acceptable as a number, but the pixels would need 32767 * 32767 * 4 bytes, just
  // under 4 GB.
  EXPECT_THROW(TDib(32767, 32767, 32), EOutOfResources);
  // Two planes are refused with a null handle, not an exception as from the constructor.
  EXPECT_EQ(CreateBitmap(2, 2, 2, 8, nullptr), 0u);
  TDib dib(2, 2, 8);
  EXPECT_THROW(dib.ScanLine(2), ERangeError);  // checked in release builds too
  EXPECT_THROW(dib.ScanLine(-1), ERangeError);
}

TEST(DibTest, DibBitsRoundTripThroughHandles) {
  auto source = test::Filled(3, 2, clBlue, 24);
  source->SetPixelValue(0, 0, source->ColorToValue(clRed));
  HBITMAP h = RegisterGdiObject(source);
  BITMAPINFO info;
  info.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> bits(6);
  EXPECT_EQ(GetDIBits(nullptr, h, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
  // Red sits in the third byte here, whereas a TColor keeps it in the lowest one.
  EXPECT_EQ(bits[3], 0x00FF0000u);  // bottom-up: the top-left pixel starts the second row
  EXPECT_EQ(bits[0], 0x000000FFu);

  HBITMAP target = CreateBitmap(3, 2, 1, 8, nullptr);
  EXPECT_EQ(SetDIBits(nullptr, target, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(GetDib(target)->PixelColor(0, 0), clRed);
  EXPECT_EQ(GetDib(target)->PixelColor(2, 1), clBlue);
  BITMAP bm;
  EXPECT_EQ(GetObject(target, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmBitsPixel, 8);
  DeleteObject(h);
  DeleteObject(target);
}

TEST(DibTest, PixelStoresAreChargedToEveryInstalledBudget) {
  const int64_t row = DibStride(10, 8);  // 12 bytes
  TPictureBudget outer(row * 25);
  {
    TPictureBudget inner(row * 15);
    TDib first(10, 10, 8);
    EXPECT_EQ(inner.Remaining(), row * 5);
    EXPECT_EQ(outer.Remaining(), row * 15);
    // Past the inner budget: refused as bad data before anything is charged.
    try {
      TDib second(10, 10, 8);
      ADD_FAILURE() << "no refusal";
    } catch (const EDataError& e) {
      // The refusal can be caught as EDataError, and the pointer cast yields null if the error it
      // carries is of another kind.
      EXPECT_NE(dynamic_cast<const EPictureBudgetError*>(&e.Error()), nullptr);
    }
    EXPECT_EQ(inner.Remaining(), row * 5);
    {
      const TPictureBudgetExemption placeholder;
      TDib free(10, 10, 8);
    }
    // Charges outlive their bitmap, so an unchanged balance after the exempt one is destroyed
    // shows that it was never charged.
    EXPECT_EQ(outer.Remaining(), row * 15);
  }
  TDib third(10, 10, 8);  // the inner budget is gone; the outer one has room
  // Destroying the first bitmap returned nothing: 25 rows less 10 for it and 10 for this one leave
  // 5, too few for the next.
  EXPECT_EQ(outer.Remaining(), row * 5);
  EXPECT_THROW(TDib(10, 10, 8), EPictureBudgetError);
}

}  // namespace
}  // namespace platform
