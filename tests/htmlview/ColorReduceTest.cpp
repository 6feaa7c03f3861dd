/*
 * Checks the reduction of bitmaps to 8-bit palettes and the reader and writer that give access to
 * DIB rows. Small pictures built pixel by pixel go through ReduceColors with a palette kind and a
 * dither kind, and the palette indices that come out are compared with values worked out
 * beforehand. The DIB test writes through a row pointer and reads the bitmap back. The last test
 * compares GDI object counts around two reductions.
 */
#include <gtest/gtest.h>

#include "htmlview/images/ColorReduce.h"
#include "htmlview/images/DibAccess.h"
#include "platform/gfx/drawing/GdiObject.h"

using namespace htmlview;
using namespace platform;

namespace {

// The colours run row by row from the top, pixel (x, y) at y * w + x, so the vector must hold at
// least w * h of them.
std::unique_ptr<TBitmap> Picture24(int w, int h, const std::vector<TColor>& pixels) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf24bit);
  bmp->SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bmp->Dib()->SetPixelValue(x, y, bmp->Dib()->ColorToValue(pixels[size_t(y * w + x)]));
  return bmp;
}

// Raw pixel values from the top row down; for a pf8bit bitmap these are palette indices, not
// colours.
std::vector<uint32_t> Indices(TBitmap& bmp) {
  std::vector<uint32_t> out;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) out.push_back(bmp.Dib()->PixelValue(x, y));
  return out;
}

}  // namespace

TEST(ColorReduce, CubeIndicesOfTheNetscapePalette) {
  auto bmp = Picture24(3, 1, {RGB(255, 255, 255), RGB(49, 0, 0), RGB(0, 0, 0)});
  auto reduced = ReduceColors(*bmp, rmNetscape, dmNearest);
  EXPECT_EQ(reduced->PixelFormat(), pf8bit);
  // An index is 36 * red + 6 * green + blue in steps of 51: white is 180 + 30 + 5 = 215, and red
  // 49 goes to step 1, so 36.
  EXPECT_EQ(Indices(*reduced), (std::vector<uint32_t>{215, 36, 0}));
  EXPECT_EQ(reduced->Dib()->PixelColor(1, 0), RGB(51, 0, 0));
  const auto cube = NetscapePalette();
  ASSERT_EQ(cube.size(), 216u);
  EXPECT_EQ(cube[36 * 2 + 6 * 3 + 4], (PALETTEENTRY{102, 153, 204, 0}));
}

TEST(ColorReduce, EightBitPictureOnTheProgramPaletteKeepsItsIndices) {
  // A colour cube like the program palette's; its entries lie in different 15-bit cells.
  const uint8_t levels[6] = {55, 115, 165, 205, 235, 255};
  std::vector<PALETTEENTRY> entries;
  for (int i = 0; i < 256; ++i) entries.push_back({levels[i % 6], levels[i / 6 % 6], levels[i / 36 % 6], 0});
  // From 216 on the formula repeats the first entries; cutting them leaves each colour with one
  // index, so the index that comes back is unambiguous.
  entries.resize(216);
  const HPALETTE program = CreatePalette(entries);
  TBitmap bmp;
  bmp.SetPixelFormat(pf8bit);
  bmp.SetSize(16, 4);
  bmp.SetPalette(program);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x) bmp.Dib()->SetPixelValue(x, y, uint32_t(y * 61 + x * 13) % 216);
  const auto before = Indices(bmp);
  // Every pixel is exactly a palette colour, so even error diffusion has no error to pass on and
  // the indices survive.
  auto reduced = ReduceColors(bmp, rmMyPalette, dmFloydSteinberg, program);
  EXPECT_EQ(Indices(*reduced), before);
  DeleteObject(program);
}

TEST(ColorReduce, OneColourOnAPaletteHoldingItHasNoDitherNoise) {
  const TColor teal = RGB(0, 128, 128);
  auto bmp = Picture24(7, 5, std::vector<TColor>(35, teal));
  auto reduced = ReduceColors(*bmp, rmWindows20, dmFloydSteinberg);
  const auto indices = Indices(*reduced);
  EXPECT_EQ(reduced->Dib()->ValueToColor(indices[0]), teal);
  // The first pixel's index serves as the expected one, so the test doesn't depend on where teal
  // stands in the palette.
  EXPECT_EQ(indices, std::vector<uint32_t>(35, indices[0]));
}

TEST(ColorReduce, KindsWithoutAPaletteOrDither) {
  auto bmp = Picture24(2, 1, {RGB(200, 10, 10), RGB(10, 200, 10)});
  auto copy = ReduceColors(*bmp, rmNone, dmFloydSteinberg);
  EXPECT_EQ(copy->PixelFormat(), pf24bit);
  EXPECT_EQ(copy->Dib()->PixelColor(1, 0), RGB(10, 200, 10));
  auto none = ReduceColors(*bmp, 2, dmNearest);  // no palette: nothing is converted
  EXPECT_EQ(none->PixelFormat(), pf8bit);
  EXPECT_EQ(Indices(*none), (std::vector<uint32_t>{0, 0}));
  // An unknown dither kind converts no pixels either: the result stays at index 0 throughout.
  auto undithered = ReduceColors(*bmp, rmNetscape, 7);
  EXPECT_EQ(Indices(*undithered), (std::vector<uint32_t>{0, 0}));
  auto nearest = ReduceColors(*bmp, rmWindows20, dmNearest);
  // Summing the channel differences, (200, 10, 10) is 75 from pure red but 92 from the dark red
  // (128, 0, 0).
  EXPECT_EQ(nearest->Dib()->PixelColor(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(nearest->Dib()->PixelColor(1, 0), RGB(0, 255, 0));
}

TEST(ColorReduce, QuantizedPaletteFramesItsColoursWithTheStaticOnes) {
  auto bmp = Picture24(4, 1, {RGB(40, 80, 120), RGB(250, 0, 0), RGB(250, 0, 0), RGB(40, 80, 120)});
  const auto palette = QuantizedPalette(*bmp, 256, 8, true);
  ASSERT_EQ(palette.size(), 256u);
  const auto& statics = StaticColors();
  // Ten static colours go in front and ten at the end, from 246 on, which leaves entries 10 to 245
  // for the picture's own colours.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(palette[size_t(i)], statics[size_t(i)]);
    EXPECT_EQ(palette[size_t(246 + i)], statics[size_t(10 + i)]);
  }
  EXPECT_EQ(palette[10], (PALETTEENTRY{40, 80, 120, 0}));
  EXPECT_EQ(palette[11], (PALETTEENTRY{250, 0, 0, 0}));
  EXPECT_EQ(palette[12], PALETTEENTRY());  // not filled: black
  // The palette has the size asked for, although the picture has only two colours.
  EXPECT_EQ(QuantizedPalette(*bmp, 5, 8, false).size(), 5u);

  auto reduced = ReduceColors(*bmp, rmQuantize, dmNearest);
  EXPECT_EQ(Indices(*reduced), (std::vector<uint32_t>{10, 11, 11, 10}));
}

TEST(DibAccess, WriterRowsAndErrors) {
  auto bmp = Picture24(3, 2, std::vector<TColor>(6, 0));
  {
    // The writer lives in its own block, so it is gone before the bitmap is read back below.
    TDIBWriter writer(*bmp, pf24bit);
    writer.ScanLine(1)[0] = 0xFF;  // blue of the bottom-left pixel
    EXPECT_EQ(writer.InfoSize(), 40u);
    try {
      writer.ScanLine(2);
      FAIL() << "row = height";
    } catch (const EInvalidGraphicOperation& e) {
      EXPECT_STREQ(e.what(), "Scan line index out of range");
    }
    EXPECT_THROW(writer.ScanLine(-1), EInvalidGraphicOperation);
  }
  EXPECT_EQ(bmp->Dib()->PixelColor(0, 1), RGB(0, 0, 255));
  EXPECT_EQ(bmp->Dib()->PixelColor(0, 0), 0u);

  TDIBWriter paletted(*bmp, pf8bit);
  paletted.ScanLine(0);
  EXPECT_EQ(paletted.InfoSize(), 40u + 1024u);
  // Two rows of 4 bytes. The 1024 bytes above are a colour table of 256 entries of 4 bytes.
  EXPECT_EQ(paletted.BitsSize(), 8u);  // rows of 3 bytes padded to 4

  TBitmap empty;
  // Constructing a writer on a bitmap without pixels succeeds; the error comes with the first
  // ScanLine. The reader below refuses its pixel format in the constructor.
  TDIBWriter none(empty, pf8bit);
  try {
    none.ScanLine(0);
    FAIL();
  } catch (const GIFException& e) {
    EXPECT_STREQ(e.what(), "Bitmap image is not valid");
  }
  try {
    TDIBReader reader(*bmp, pf16bit);
    FAIL();
  } catch (const GIFException& e) {
    EXPECT_STREQ(e.what(), "Invalid pixel format");
  }
}

TEST(ColorReduce, NoHandlesAreLeft) {
  const int before = GdiObjectCount();
  {
    auto bmp = Picture24(5, 3, std::vector<TColor>(15, RGB(10, 20, 30)));
    auto a = ReduceColors(*bmp, rmQuantize, dmFloydSteinberg);
    auto b = ReduceColors(*bmp, rmWindows20, dmNearest);
  }
  EXPECT_EQ(GdiObjectCount(), before);
}
