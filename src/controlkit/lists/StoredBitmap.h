#pragma once
// Bitmap blocks of list files: a whole BMP file, plain (int32 Size first) or chunk-compressed, written
// either by the bitmap itself or as a 1-, 4- or 8-bit device-independent bitmap.
#include <vector>

#include "controlkit/lists/SkinListItem.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace controlkit {

// The BMP file of a stored pixel format: 1, 4 or 8 bits with a full colour table (2, 16 or 256
// entries); 16- and 32-bit requests come out as 24 bits. EInvalidGraphic for a bitmap without pixels.
std::vector<uint8_t> BuildStoredDib(platform::TBitmap& bitmap, int bitsPerPixel);
int StoredPixelFormatBits(TSkinSavePixelFormat format);

void ReadStoredBitmap(platform::TStream& stream, bool compressed, platform::TBitmap& bitmap);
// Nothing is written for an empty bitmap. Compressed, a monochrome bitmap is always stored with 1 bit.
void WriteStoredBitmap(platform::TStream& stream, bool compressed, TSkinSavePixelFormat format,
                       platform::TBitmap& bitmap);

}  // namespace controlkit
