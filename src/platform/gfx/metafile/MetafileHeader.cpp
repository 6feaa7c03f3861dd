#include "platform/gfx/metafile/MetafileHeader.h"

#include <algorithm>

namespace platform {

namespace {

constexpr uint32_t EmfRecordHeader = 1;
constexpr uint32_t EmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr int ScreenPixelsPerInch = 96;
constexpr int HundredthsOfMmPerInch = 2540;

uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
  return b[at] | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24);
}
int32_t ReadI32(std::span<const uint8_t> b, size_t at) { return static_cast<int32_t>(ReadU32(b, at)); }
int ReadI16(std::span<const uint8_t> b, size_t at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); }

int ClampSide(int64_t pixels) { return pixels <= 0 ? 0 : static_cast<int>(std::min<int64_t>(pixels, MetafileMaxSide)); }

}  // namespace

TMetafileHeader ReadMetafileHeader(std::span<const uint8_t> bytes) {
  TMetafileHeader header;
  if (bytes.size() >= 44 && ReadU32(bytes, 0) == EmfRecordHeader && ReadU32(bytes, 40) == EmfSignature) {
    header.Enhanced = true;
    // The picture frame in hundredths of a millimetre, else the bounds in device pixels.
    const int64_t frameW = int64_t{ReadI32(bytes, 32)} - ReadI32(bytes, 24);
    const int64_t frameH = int64_t{ReadI32(bytes, 36)} - ReadI32(bytes, 28);
    if (frameW > 0 && frameH > 0) {
      header.Width = ClampSide(frameW * ScreenPixelsPerInch / HundredthsOfMmPerInch);
      header.Height = ClampSide(frameH * ScreenPixelsPerInch / HundredthsOfMmPerInch);
    } else {
      header.Width = ClampSide(int64_t{ReadI32(bytes, 16)} - ReadI32(bytes, 8) + 1);
      header.Height = ClampSide(int64_t{ReadI32(bytes, 20)} - ReadI32(bytes, 12) + 1);
    }
    return header;
  }
  if (bytes.size() >= MetafilePlaceableHeaderSize && ReadU32(bytes, 0) == PlaceableKey) {
    header.Placeable = true;
    // Units per inch; a header without them counts in twips.
    int inch = bytes[14] | (bytes[15] << 8);
    if (inch == 0) inch = 1440;
    header.Width = ClampSide(int64_t{ReadI16(bytes, 10) - ReadI16(bytes, 6)} * ScreenPixelsPerInch / inch);
    header.Height = ClampSide(int64_t{ReadI16(bytes, 12) - ReadI16(bytes, 8)} * ScreenPixelsPerInch / inch);
  }
  return header;
}

}  // namespace platform
