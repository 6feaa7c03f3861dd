#pragma once
// PNG export of any bitmap (24-bit RGB, or 32-bit RGBA with alpha when asked), for tests and tools.
#include "platform/base/AnsiString.h"
#include "platform/gfx/bitmaps/Dib.h"

namespace platform {

class TBitmap;

// Raises EInOutError when the file cannot be written. Paths are native here, not mapped.
void SaveBitmapToPng(const TDib& bitmap, const AnsiString& path);
void SaveBitmapToPng(TBitmap& bitmap, const AnsiString& path);
std::vector<uint8_t> EncodePng(const TDib& bitmap);

}  // namespace platform
