/*
 * Walks the records of a metafile once, without drawing, to learn whether it merely wraps a single
 * bitmap. The header decides which of two walkers runs; each passes over a fixed list of harmless
 * record types, notes the one bitmap record, and gives up on any other type. The result holds
 * views into the caller's bytes, so those must outlive it.
 */
#include "platform/gfx/metafile/MetafileBitmap.h"

#include "platform/base/LittleEndian.h"
#include "platform/gfx/metafile/MetafileHeader.h"

namespace platform {
namespace {

TMetafileBitmapPart OldStyleOnlyBitmap(std::span<const uint8_t> wmf) {
  size_t pos = 0;
  if (wmf.size() >= MetafilePlaceableHeaderSize && Get32(wmf.data()) == 0x9AC6CDD7u)
    pos = MetafilePlaceableHeaderSize;
  if (wmf.size() < pos + 18) return {};
  // The header states its own length in 16-bit words: 9 words move pos on by 18 bytes.
  pos += 2 * static_cast<size_t>(Get16(wmf.data() + pos + 2));
  TMetafileBitmapPart bitmap;
  while (pos + 6 <= wmf.size()) {
    const uint64_t size = 2ull * Get32(wmf.data() + pos);
    const uint32_t function = Get16(wmf.data() + pos + 4);
    // A record is at least its 4-byte size and 2-byte function; a smaller size, zero above all,
    // would keep the loop from advancing.
    if (size < 6 || size > wmf.size() - pos) return {};
    size_t dibAt = 0;
    switch (function) {
      case 0x0000: return bitmap;  // end of file
      case 0x020C: case 0x020B: case 0x020E: case 0x020D: case 0x0103: case 0x0107: case 0x0209:
      case 0x0201: case 0x001E: case 0x0127: case 0x012D: case 0x0234: case 0x0626: case 0x012C:
        break;
      case 0x0D33: dibAt = 24; break;  // set DIB bits to device
      case 0x0F43: dibAt = 28; break;  // stretch DIB
      default: return {};
    }
    if (dibAt != 0) {
      // A second bitmap, or a record that ends before its bitmap starts, disqualifies the whole
      // metafile.
      if (bitmap.Found() || size <= dibAt) return {};
      bitmap.Info = wmf.subspan(pos + dibAt, static_cast<size_t>(size) - dibAt);
    }
    pos += static_cast<size_t>(size);
  }
  // Running out of bytes before an end record counts as nothing found, even if a bitmap was met.
  return {};
}

TMetafileBitmapPart EnhancedOnlyBitmap(std::span<const uint8_t> emf) {
  TMetafileBitmapPart bitmap;
  size_t pos = 0;
  while (pos + 8 <= emf.size()) {
    const uint32_t type = Get32(emf.data() + pos);
    const uint32_t size = Get32(emf.data() + pos + 4);
    if (size < 8 || size > emf.size() - pos) return {};
    const uint8_t* record = emf.data() + pos;
    switch (type) {
      case 14: return bitmap;  // end of file
      case 1: case 9: case 10: case 11: case 12: case 17: case 21: case 24: case 25: case 33: case 34:
      case 37: case 48: case 70: case 30: case 67: case 75:
        break;
      case 80:    // set DIB bits to device
      case 81: {  // stretch DIB bits: both keep the bitmap's offsets and sizes at 48
        if (bitmap.Found() || size < 64) return {};
        const uint32_t infoAt = Get32(record + 48), infoSize = Get32(record + 52);
        const uint32_t bitsAt = Get32(record + 56), bitsSize = Get32(record + 60);
        // Each offset is compared with the record size before it is subtracted, so the unsigned
        // differences can't wrap.
        if (infoSize < 12 || infoAt > size || infoSize > size - infoAt || bitsSize == 0 || bitsAt > size ||
            bitsSize > size - bitsAt)
          return {};
        bitmap.Info = emf.subspan(pos + infoAt, infoSize);
        bitmap.Bits = emf.subspan(pos + bitsAt, bitsSize);
        break;
      }
      default: return {};
    }
    pos += size;
  }
  return {};
}

}  // namespace

TMetafileBitmapPart FindMetafileOnlyBitmap(std::span<const uint8_t> bytes) {
  return ReadMetafileHeader(bytes).Enhanced ? EnhancedOnlyBitmap(bytes) : OldStyleOnlyBitmap(bytes);
}

}  // namespace platform
