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
// A device-independent bitmap inside other data (a metafile record): its header and colour table
// at headerAt, its bits at bitsAt, or right after the colour table when bitsAt is SIZE_MAX.
std::shared_ptr<TDib> ReadDib(const uint8_t* data, size_t size, size_t headerAt, size_t bitsAt,
                              int64_t maxPixels = kMaxDecodedPixels);

// What the two headers of a BMP file say; the colour table (or masks) of TableBytes and the
// ImageSize bytes of pixels follow them.
struct TBmpFileHeader {
  int Width = 0;
  int Height = 0;
  uint32_t BitCount = 0;
  uint32_t Compression = 0;  // BI_RGB
  uint32_t ImageSize = 0;
  uint32_t PixelsPerMeter = 0;
  uint32_t ColorsUsed = 0;
  uint32_t TableBytes = 0;
};
// Appends the file header ("BM") and the 40-byte info header.
void PutBmpFileHeader(std::vector<uint8_t>& out, const TBmpFileHeader& header);
// Appends the 40-byte info header alone (TableBytes is not written).
void PutBmpInfoHeader(std::vector<uint8_t>& out, const TBmpFileHeader& header);

}  // namespace platform
