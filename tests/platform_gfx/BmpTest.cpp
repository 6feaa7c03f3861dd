#include "platform/gfx/bitmaps/Bmp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "PixelArt.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/gfx/bitmaps/Jpeg.h"

namespace platform {
namespace {

using TBytes = std::vector<uint8_t>;
using TArt = std::vector<std::string>;

void Put16(TBytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(TBytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }

// A file with a 40-byte header; extra holds the colour table or masks, then the bits.
TBytes MakeBmp(int32_t w, int32_t h, uint16_t bits, uint32_t compression, const TBytes& extra, const TBytes& data,
               uint32_t clrUsed = 0) {
  TBytes b = {'B', 'M'};
  Put32(b, static_cast<uint32_t>(54 + extra.size() + data.size()));
  Put32(b, 0);
  Put32(b, static_cast<uint32_t>(54 + extra.size()));
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(h));
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, compression);
  Put32(b, static_cast<uint32_t>(data.size()));
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, clrUsed);
  Put32(b, 0);
  b.insert(b.end(), extra.begin(), extra.end());
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

const TBytes kRedBlueTable = {0, 0, 255, 0, 255, 0, 0, 0};  // 0 red, 1 blue

TArt Decode(const TBytes& file) { return test::Art(*ReadBmp(file.data(), file.size())); }

TEST(BmpTest, WriteAndReadBackEveryDepth) {
  for (int bits : {1, 4, 8, 15, 16, 24, 32}) {
    TDib dib(5, 3, bits);
    dib.Fill(clWhite);
    dib.SetPixelValue(0, 0, dib.ColorToValue(clBlack));
    dib.SetPixelValue(4, 2, dib.ColorToValue(bits == 1 ? clBlack : clRed));
    const TBytes file = WriteBmp(dib);
    auto back = ReadBmp(file.data(), file.size());
    EXPECT_EQ(back->BitsPerPixel(), bits);
    EXPECT_EQ(test::Art(*back), test::Art(dib)) << bits;
  }
}

TEST(BmpTest, TopDownBottomUpAndCoreHeaders) {
  // Two rows of one 24-bit pixel each: red then blue in file order.
  const TBytes rows = {0, 0, 255, 0, 255, 0, 0, 0};
  EXPECT_EQ(Decode(MakeBmp(1, 2, 24, BI_RGB, {}, rows)), (TArt{"b", "r"}));
  EXPECT_EQ(Decode(MakeBmp(1, -2, 24, BI_RGB, {}, rows)), (TArt{"r", "b"}));
  // The old 12-byte header with a 3-byte colour table, 1 bit a pixel.
  TBytes core = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0, 12, 0, 0, 0, 3, 0, 1, 0, 1, 0, 1, 0,
                 0, 0, 255, 255, 0, 0, 0xA0, 0, 0, 0};
  EXPECT_EQ(Decode(core), (TArt{"brb"}));
}

TEST(BmpTest, RunLengthAndBitFields) {
  // RLE8: a run of three 1s, then absolute 0 1 0, end of line; end of bitmap.
  const TBytes rle8 = {3, 1, 0, 0, 0, 3, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(Decode(MakeBmp(3, 2, 8, BI_RLE8, kRedBlueTable, rle8, 2)), (TArt{"rbr", "bbb"}));
  // RLE4: four pixels alternating 1 and 0, then a delta to the next row skipping nothing.
  const TBytes rle4 = {4, 0x10, 0, 0, 0, 1};
  EXPECT_EQ(Decode(MakeBmp(4, 2, 4, BI_RLE4, kRedBlueTable, rle4, 2)), (TArt{"rrrr", "brbr"}));
  // 16-bit 5-6-5 bit fields: pure red, pure green.
  TBytes masks;
  for (uint32_t m : {0xF800u, 0x07E0u, 0x001Fu}) Put32(masks, m);
  EXPECT_EQ(Decode(MakeBmp(2, 1, 16, BI_BITFIELDS, masks, {0x00, 0xF8, 0xE0, 0x07})), (TArt{"rg"}));
  // 32-bit with the channels in unusual places: red in the low byte.
  TBytes swapped;
  for (uint32_t m : {0x0000FFu, 0x00FF00u, 0xFF0000u}) Put32(swapped, m);
  EXPECT_EQ(Decode(MakeBmp(1, 1, 32, BI_BITFIELDS, swapped, {255, 0, 0, 0})), (TArt{"r"}));
}

// Deltas move right by at most 255 each; strung together they must not carry the position past
// the end of the row and round to the start of it again. The pixel after them is dropped.
TEST(BmpTest, RunLengthDeltasStayInTheirRow) {
  const size_t deltas = ((size_t{1} << 32) + 254) / 255;  // enough to wrap a 32-bit position to 254
  TBytes rle(deltas * 4);
  const uint8_t delta[4] = {0, 2, 255, 0};
  std::memcpy(rle.data(), delta, 4);
  for (size_t done = 4; done < rle.size(); done *= 2)
    std::memcpy(rle.data() + done, rle.data(), std::min(done, rle.size() - done));
  rle.insert(rle.end(), {1, 1, 0, 1});
  EXPECT_EQ(Decode(MakeBmp(300, 1, 8, BI_RLE8, kRedBlueTable, rle, 2)), (TArt{std::string(300, 'r')}));
  // A run past the end of the row keeps the pixels that fit.
  EXPECT_EQ(Decode(MakeBmp(3, 1, 8, BI_RLE8, kRedBlueTable, {2, 0, 0, 2, 0, 0, 255, 1, 0, 1}, 2)), (TArt{"rrb"}));
}

// A caller's pixel budget refuses a larger claim as invalid data; at the budget the file decodes.
TEST(BmpTest, PixelLimitOfTheCaller) {
  const TBytes rle = MakeBmp(64, 32, 8, BI_RLE8, kRedBlueTable, {2, 1, 0, 1}, 2);
  EXPECT_THROW(ReadBmp(rle.data(), rle.size(), 64 * 32 - 1), EInvalidGraphic);
  EXPECT_EQ(ReadBmp(rle.data(), rle.size(), 64 * 32)->Width(), 64);
  // A budget above the decoder's own does not raise it.
  const TBytes huge = MakeBmp(32767, 32767, 8, BI_RLE8, kRedBlueTable, {0, 1}, 2);
  EXPECT_THROW(ReadBmp(huge.data(), huge.size(), INT64_MAX), EInvalidGraphic);
}

TEST(BmpTest, MalformedFilesRaiseInvalidGraphic) {
  const TBytes good = MakeBmp(2, 2, 24, BI_RGB, {}, TBytes(16, 0));
  const TBytes bad[] = {
      {},
      {'B', 'M'},
      {'X', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0},
      MakeBmp(0, 2, 24, BI_RGB, {}, TBytes(16, 0)),                  // no width
      MakeBmp(2, 2, 7, BI_RGB, {}, TBytes(16, 0)),                   // no such depth
      MakeBmp(2, 2, 24, BI_RGB, {}, TBytes(10, 0)),                  // bits cut short
      MakeBmp(30000, 30000, 24, BI_RGB, {}, TBytes(16, 0)),          // a size the data cannot hold
      MakeBmp(2, 2, 24, BI_RLE8, {}, TBytes(16, 0)),                 // compression for another depth
      MakeBmp(2, -2, 8, BI_RLE8, kRedBlueTable, {2, 1, 0, 1}, 2),    // top-down run lengths
      MakeBmp(4, 1, 8, BI_RLE8, kRedBlueTable, {0, 9, 1, 1}, 2),     // absolute run past the end
  };
  for (const TBytes& file : bad) EXPECT_THROW(ReadBmp(file.data(), file.size()), EInvalidGraphic) << file.size();
  // Every cut of a good file is refused (none reads past its end), except that the last row may
  // lack its padding.
  const size_t padding = 2;
  for (size_t n = 0; n < good.size() - padding; ++n) EXPECT_THROW(ReadBmp(good.data(), n), EInvalidGraphic) << n;
  EXPECT_NO_THROW(ReadBmp(good.data(), good.size() - padding));
  try {
    ReadBmp(nullptr, 0);
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Bitmap image is not valid");
  }
}

// Loaders degrade on the decoders' errors only; a row outside a bitmap is a fault of the caller's.
TEST(BmpTest, DecodeErrorsAreBadDataBoundsErrorsAreNot) {
  const TBytes junk = {'B', 'M', 1, 2, 3};
  EXPECT_THROW(ReadBmp(junk.data(), junk.size()), EDataError);
  EXPECT_THROW(DecodeJpeg(junk.data(), junk.size()), EDataError);
  const TBytes cutJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
  EXPECT_THROW(DecodeJpeg(cutJpeg.data(), cutJpeg.size()), EDataError);
  TMemoryStream empty;
  TBitmap bitmap;
  EXPECT_THROW(bitmap.LoadFromStream(empty), EDataError);

  bitmap.SetSize(2, 2);
  auto raised = [](auto raise) -> std::string {
    try {
      raise();
    } catch (const EDataError&) {
      return "bad data";
    } catch (const Exception&) {
      return "fault";
    }
    return "nothing";
  };
  EXPECT_EQ(raised([&] { bitmap.ScanLine(2); }), "fault");
  EXPECT_EQ(raised([&] { bitmap.Dib()->ScanLine(-1); }), "fault");
}

// A bitmap file is decoded from its mapping: the same pixels as through a stream; a file that is
// empty, not there or not a bitmap raises what it raised through a stream.
TEST(BmpTest, LoadFromFileDecodesTheMappedFile) {
  const std::string dir = LUDRA_BINARY_DIR;
  TBitmap written;
  written.SetPixelFormat(pf24bit);
  written.SetSize(3, 2);
  written.Canvas().SetPixels(2, 1, clRed);
  written.SaveToFile(dir + "/bmp_test_mapped.bmp");
  TBitmap read;
  read.LoadFromFile(dir + "/bmp_test_mapped.bmp");
  EXPECT_EQ(read.Width(), 3);
  EXPECT_EQ(read.PixelFormat(), pf24bit);
  EXPECT_EQ(read.Canvas().Pixels(2, 1), clRed);
  EXPECT_EQ(read.Canvas().Pixels(0, 0), clBlack);

  TMemoryStream().SaveToFile(dir + "/bmp_test_empty.bmp");
  EXPECT_THROW(read.LoadFromFile(dir + "/bmp_test_empty.bmp"), EInvalidGraphic);
  EXPECT_THROW(read.LoadFromFile(dir + "/bmp_test_absent.bmp"), EFOpenError);
  TMemoryStream junk;
  junk.Write("BM junk", 7);
  junk.SaveToFile(dir + "/bmp_test_junk.bmp");
  EXPECT_THROW(read.LoadFromFile(dir + "/bmp_test_junk.bmp"), EInvalidGraphic);
  EXPECT_EQ(read.Canvas().Pixels(2, 1), clRed);  // a failed load keeps the picture
}

}  // namespace
}  // namespace platform
