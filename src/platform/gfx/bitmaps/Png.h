#pragma once
// PNG export of any bitmap (24-bit RGB, or 32-bit RGBA with alpha when asked), for tests, tools and
// other programs' clipboards; PNG import for pictures other programs hand over.
#include <memory>

#include "platform/base/AnsiString.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/bitmaps/Graphic.h"

namespace platform {

class TBitmap;

// Raises EInOutError when the file cannot be written. Paths are native here, not mapped.
void SaveBitmapToPng(const TDib& bitmap, const AnsiString& path);
void SaveBitmapToPng(TBitmap& bitmap, const AnsiString& path);
std::vector<uint8_t> EncodePng(const TDib& bitmap);

PLATFORM_EXCEPTION(EPNG, EInvalidGraphic);
// Decodes a whole PNG file image to 24 bits, transparency laid over white; EPNG for bad data and
// for a picture of more than maxPixels pixels (refused before anything is decoded).
std::shared_ptr<TDib> DecodePng(const uint8_t* data, size_t size, int64_t maxPixels = kMaxDecodedPixels);

}  // namespace platform
