#pragma once
// BMP files: read 1/4/8/16/24/32 bits (RLE4, RLE8, bit fields, the old core header, top-down and
// bottom-up), write 1/4/8/16/24/32 bits. Malformed data raises EInvalidGraphic and is never read
// beyond its end.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Dib.h"

namespace platform {

// A whole file image ("BM" header first). A picture of more than maxPixels pixels is refused as
// invalid before its pixels are allocated.
std::shared_ptr<TDib> ReadBmp(const uint8_t* data, size_t size, int64_t maxPixels = kMaxDecodedPixels);
std::vector<uint8_t> WriteBmp(const TDib& dib);

}  // namespace platform
