/*
 * Packs a bitmap into a block that holds a complete BMP file, and unpacks it again. Writing lets
 * the bitmap save itself for spfDefault and otherwise builds the file by hand in BuildStoredDib,
 * at the depth StoredPixelFormatBits gives. Either way the bytes gather in memory first, because
 * WriteStoredBlock is handed the whole payload with its size. Reading runs the other way, through
 * ReadStoredBlock into memory and from there into the bitmap.
 */
#include "controlkit/lists/StoredBitmap.h"

#include <algorithm>
#include <cstring>

#include "controlkit/lists/SkinListFile.h"
#include "platform/gfx/bitmaps/Bmp.h"
#include "platform/gfx/bitmaps/Dib.h"

namespace controlkit {

namespace {

// The pixels in the wanted depth: the bitmap's own colour table when it already has that depth,
// otherwise the default table of the depth.
std::shared_ptr<platform::TDib> ConvertedDib(const platform::TDib& dib, int bits) {
  if (dib.BitsPerPixel() == bits) return dib.Clone();
  return dib.ConvertTo(bits);
}

}  // namespace

int StoredPixelFormatBits(TSkinSavePixelFormat format) {
  switch (format) {
    case spfMono: return 1;
    case spf4bit: return 4;
    case spf8bit: return 8;
    // 0 means no fixed depth; WriteStoredBitmap deals with spfDefault itself before it asks.
    default: return 0;
  }
}

std::vector<uint8_t> BuildStoredDib(platform::TBitmap& bitmap, int bitsPerPixel) {
  std::shared_ptr<platform::TDib> source = bitmap.Empty() ? nullptr : bitmap.Dib();
  if (!source) throw platform::EInvalidGraphic(platform::SInvalidBitmap);
  const int bits = bitsPerPixel == 16 || bitsPerPixel == 32 ? 24 : bitsPerPixel;
  std::shared_ptr<platform::TDib> dib = ConvertedDib(*source, bits);
  const int width = dib->Width(), height = dib->Height();
  const uint32_t colours = bits <= 8 ? 1u << bits : 0;
  // Rows are padded to whole 32-bit words: 5 pixels at 4 bits are 20 bits, and (20 + 31) / 32 * 4
  // gives 4 bytes.
  const uint32_t rowBytes = static_cast<uint32_t>(((width * bits + 31) / 32) * 4);
  const uint32_t imageSize = static_cast<uint32_t>(height) * rowBytes;

  std::vector<uint8_t> out;
  out.reserve(14 + 40 + 4 * colours + imageSize);
  platform::PutBmpFileHeader(out, {.Width = width,
                                   .Height = height,
                                   .BitCount = static_cast<uint32_t>(bits),
                                   .ImageSize = imageSize,
                                   .TableBytes = 4 * colours});
  const std::vector<platform::RGBQUAD>& table = dib->ColorTable();
  for (uint32_t i = 0; i < colours; ++i) {
    // A colour table shorter than the depth allows is filled up with black, so the bytes written
    // match the TableBytes given to the header.
    platform::RGBQUAD q = i < table.size() ? table[i] : platform::RGBQUAD{};
    out.insert(out.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
  }
  // Rows bottom-up, as the pixel store already keeps them.
  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* row = dib->ScanLine(y);
    out.insert(out.end(), row, row + rowBytes);
  }
  return out;
}

int64_t StoredBitmapLimit(int64_t width, int64_t height) {
  constexpr int64_t headers = 14 + 124 + 256 * 4 + 3 * 4;
  constexpr int64_t side = LZRWOutputLimit / 4;  // keeps the product in range
  // A 16 x 16 bitmap gives 1174 + 4 * 256 = 2198 bytes before the block limit is applied.
  return std::min(LZRWOutputLimit, headers + 4 * std::min(width, side) * std::min(height, side));
}

void ReadStoredBitmap(platform::TStream& stream, bool compressed, platform::TBitmap& bitmap, int64_t limit) {
  platform::TMemoryStream payload;
  // The block is read in full first, so a failure here leaves the bitmap untouched.
  ReadStoredBlock(stream, compressed, payload, limit);
  bitmap.LoadFromStream(payload);
}

void WriteStoredBitmap(platform::TStream& stream, bool compressed, TSkinSavePixelFormat format,
                       platform::TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  // This comes before the spfDefault test, so it overrides that format too.
  if (compressed && bitmap.Monochrome()) format = spfMono;
  platform::TMemoryStream payload;
  if (format == spfDefault) {
    bitmap.SaveToStream(payload);
  } else {
    std::vector<uint8_t> dib = BuildStoredDib(bitmap, StoredPixelFormatBits(format));
    payload.WriteBuffer(dib.data(), static_cast<int64_t>(dib.size()));
  }
  WriteStoredBlock(stream, compressed, payload.Memory(), payload.Size());
}

}  // namespace controlkit
