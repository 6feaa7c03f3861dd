/*
 * Encodes small bitmaps as JPEG and PNG and decodes them again to compare the pixels. JPEG loses
 * detail, so its results are compared within a tolerance, while the PNG must match exactly. Some
 * tests use libjpeg or libpng directly for one half of the trip, so that an error shared by the
 * project's encoder and decoder cannot hide. The others cover damaged input, the pixel limit and
 * failed writes.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <filesystem>

#include "PixelArt.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/gfx/bitmaps/Png.h"

namespace platform {
namespace {

// Red grows with x and green with y in steps of 16. Up to 16 pixels a side the top value is 15 *
// 16 = 240; from 17 on, the cast to a byte wraps back to 0.
std::shared_ptr<TDib> Gradient(int w, int h) {
  auto dib = TDib::Create(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      dib->SetPixelValue(x, y, dib->ColorToValue(RGB(static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 128)));
  return dib;
}

// Returns the largest gap in any channel of any pixel. The loops run over the size of a, so b must
// be at least as large.
int MaxDifference(const TDib& a, const TDib& b) {
  int worst = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const TColor ca = a.PixelColor(x, y), cb = b.PixelColor(x, y);
      worst = std::max({worst, std::abs(GetRValue(ca) - GetRValue(cb)), std::abs(GetGValue(ca) - GetGValue(cb)),
                        std::abs(GetBValue(ca) - GetBValue(cb))});
    }
  return worst;
}

TEST(JpegTest, RoundTripWithinTolerance) {
  auto original = Gradient(16, 16);
  const std::vector<uint8_t> data = EncodeJpeg(*original, 95);
  auto decoded = DecodeJpeg(data.data(), data.size());
  EXPECT_EQ(decoded->BitsPerPixel(), 24);
  EXPECT_EQ(decoded->Width(), 16);
  EXPECT_LE(MaxDifference(*original, *decoded), 12);
  // Grayscale data decodes to 24 bits with equal channels.
  const std::vector<uint8_t> gray = EncodeJpeg(*original, 90, true);
  auto grayDecoded = DecodeJpeg(gray.data(), gray.size());
  const TColor c = grayDecoded->PixelColor(5, 7);
  EXPECT_EQ(GetRValue(c), GetGValue(c));
  EXPECT_EQ(GetGValue(c), GetBValue(c));
}

// libjpeg's standard error handler ends the process, so the decoder has to turn its errors into
// exceptions. Empty input raises EInvalidGraphic and a damaged file EJPEG.
TEST(JpegTest, BadDataRaisesInsteadOfExiting) {
  const uint8_t garbage[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0x12, 0x34, 0x56};
  EXPECT_THROW(DecodeJpeg(garbage, sizeof garbage), EJPEG);
  EXPECT_THROW(DecodeJpeg(nullptr, 0), EInvalidGraphic);
  const std::vector<uint8_t> data = EncodeJpeg(*Gradient(16, 16), 80);
  // Cut files either decode (libjpeg pads a short scan) or raise; none crashes.
  for (size_t n = 0; n < data.size(); n += 7) {
    // Only the two expected exception types are caught, so another type would fail the test. The
    // first round passes a length of 0.
    try {
      DecodeJpeg(data.data(), n);
    } catch (const EJPEG&) {
    } catch (const EInvalidGraphic&) {
    }
  }
}

// The limit is inclusive: the image has 16 * 8 = 128 pixels, so 127 refuses it and 128 lets it
// through.
TEST(JpegTest, PixelLimitOfTheCaller) {
  const std::vector<uint8_t> data = EncodeJpeg(*Gradient(16, 8), 80);
  try {
    DecodeJpeg(data.data(), data.size(), 16 * 8 - 1);
    ADD_FAILURE() << "decoded past the limit";
  } catch (const EJPEG& e) {
    EXPECT_STREQ(e.what(), "JPEG image is too large");
  }
  EXPECT_EQ(DecodeJpeg(data.data(), data.size(), 16 * 8)->Height(), 8);
}

// Four-channel data as Adobe writes it: the stored values are 255 - ink, and the black channel
// scales the other three.
TEST(JpegTest, AdobeCmykDecodesToRgb) {
  // Each expected channel is the stored value * k / 255: 255 with a k of 128 gives 128, and a k of
  // 0 gives black whatever the rest.
  struct {
    uint8_t c, m, y, k;
    TColor expected;
  } cases[] = {{255, 0, 0, 255, RGB(255, 0, 0)}, {0, 255, 255, 255, RGB(0, 255, 255)},
               {255, 255, 255, 128, RGB(128, 128, 128)}, {200, 100, 50, 0, RGB(0, 0, 0)}};
  for (const auto& c : cases) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // A null buffer of size 0 makes jpeg_mem_dest allocate the memory itself; the caller then has
    // to free it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // The defaults depend on the input colour space, so that is set first. For CMYK they include
    // the Adobe marker.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row;
    for (int x = 0; x < 8; ++x) row.insert(row.end(), {c.c, c.m, c.y, c.k});
    while (info.next_scanline < info.image_height) {
      JSAMPROW p = row.data();
      jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied after compression has finished, when the buffer and size are final, and
    // before the buffer is freed.
    const std::vector<uint8_t> file(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    auto dib = DecodeJpeg(file.data(), file.size());
    ASSERT_EQ(dib->BitsPerPixel(), 24);
    for (TColor got : {dib->PixelColor(0, 0), dib->PixelColor(7, 7)}) {
      EXPECT_NEAR(GetRValue(got), GetRValue(c.expected), 2) << int(c.c) << " " << int(c.k);
      EXPECT_NEAR(GetGValue(got), GetGValue(c.expected), 2) << int(c.m) << " " << int(c.k);
      EXPECT_NEAR(GetBValue(got), GetBValue(c.expected), 2) << int(c.y) << " " << int(c.k);
    }
  }
}

TEST(JpegTest, ImageLoadsSavesAndAssignsFromBitmap) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(8, 4);
  bitmap.Dib()->Fill(clRed);
  TJPEGImage jpeg;
  jpeg.Assign(bitmap);
  jpeg.SetCompressionQuality(90);
  TMemoryStream stream;
  jpeg.SaveToStream(stream);
  ASSERT_GT(stream.Size(), 100);
  // Saving leaves the position at the end, so loading needs it moved back to the start.
  stream.SetPosition(0);
  TJPEGImage loaded;
  loaded.LoadFromStream(stream);
  EXPECT_EQ(loaded.Width(), 8);
  EXPECT_EQ(loaded.Height(), 4);
  EXPECT_LE(MaxDifference(*loaded.Bitmap().Dib(), *bitmap.Dib()), 8);
}

// The source is an 8-bit bitmap, so its pixels are palette values, and the export must turn them
// into the right colours.
TEST(PngTest, ExportDecodesToTheSamePixels) {
  auto dib = TDib::Create(3, 2, 8);
  dib->Fill(clBlue);
  dib->SetPixelValue(2, 1, dib->ColorToValue(clYellow));
  const std::vector<uint8_t> png = EncodePng(*dib);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  // The format is chosen before PNG_IMAGE_SIZE is used, because the size depends on it: 3 * 2
  // pixels of 3 bytes make 18.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ((std::vector<uint8_t>(pixels.begin(), pixels.begin() + 3)), (std::vector<uint8_t>{0, 0, 255}));
  // The yellow pixel at (2, 1) must come last, which shows that rows run from top to bottom.
  EXPECT_EQ((std::vector<uint8_t>(pixels.end() - 3, pixels.end())), (std::vector<uint8_t>{255, 255, 0}));

  const auto path = std::filesystem::path(LUDRA_BINARY_DIR) / "png_export_test.png";
  SaveBitmapToPng(*dib, path.string());
  EXPECT_EQ(ReadFileBytes(path.string()), png);
  std::filesystem::remove(path);
  // A file that cannot be created raises an exception, so the caller learns that nothing was
  // saved.
  EXPECT_THROW(SaveBitmapToPng(*dib, "/nonexistent-dir/x.png"), EInOutError);
}

}  // namespace
}  // namespace platform
