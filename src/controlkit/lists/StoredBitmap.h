#pragma once
// Bitmap blocks of list files: a whole BMP file, plain (int32 Size first) or chunk-compressed, written
// either by the bitmap itself or as a 1-, 4- or 8-bit device-independent bitmap.
#include <cstdint>
#include <vector>

#include "controlkit/lists/LZRW.h"
#include "controlkit/lists/SkinListItem.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace controlkit {

// The BMP file of a stored pixel format: 1, 4 or 8 bits with a full colour table (2, 16 or 256
// entries); 16- and 32-bit requests come out as 24 bits. EInvalidGraphic for a bitmap without pixels.
std::vector<uint8_t> BuildStoredDib(platform::TBitmap& bitmap, int bitsPerPixel);
int StoredPixelFormatBits(TSkinSavePixelFormat format);

// The most a stored BMP file of width x height pixels may take: 32 bits a pixel, the largest
// headers and a full colour table (clamped to the block limit).
int64_t StoredBitmapLimit(int64_t width, int64_t height);
// A compressed block that decodes to more than `limit` bytes is corrupt.
void ReadStoredBitmap(platform::TStream& stream, bool compressed, platform::TBitmap& bitmap,
                      int64_t limit = LZRWOutputLimit);
// Nothing is written for an empty bitmap. Compressed, a monochrome bitmap is always stored with 1 bit.
void WriteStoredBitmap(platform::TStream& stream, bool compressed, TSkinSavePixelFormat format,
                       platform::TBitmap& bitmap);

}  // namespace controlkit
