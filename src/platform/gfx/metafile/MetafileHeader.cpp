/*
 * Reads the kind and pixel size of a metafile from its first bytes alone. The enhanced signature
 * is tried first, then the placeable key; bytes matching neither give the default header, with no
 * size.
 */
#include "platform/gfx/metafile/MetafileHeader.h"

#include "platform/base/LittleEndian.h"

#include <algorithm>

namespace platform {

namespace {

constexpr uint32_t EmfRecordHeader = 1;
constexpr uint32_t EmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr int ScreenPixelsPerInch = 96;
constexpr int HundredthsOfMmPerInch = 2540;

// The limit is applied in 64 bits, before the narrowing to int, so a huge frame can't wrap.
int ClampSide(int64_t pixels) { return pixels <= 0 ? 0 : static_cast<int>(std::min<int64_t>(pixels, MetafileMaxSide)); }

}  // namespace

TMetafileHeader ReadMetafileHeader(std::span<const uint8_t> bytes) {
  TMetafileHeader header;
  if (bytes.size() >= 44 && Get32(bytes.data()) == EmfRecordHeader && Get32(bytes.data() + 40) == EmfSignature) {
    header.Enhanced = true;
    // The picture frame in hundredths of a millimetre, else the bounds in device pixels.
    const int64_t frameW = int64_t{GetI32(bytes.data() + 32)} - GetI32(bytes.data() + 24);
    const int64_t frameH = int64_t{GetI32(bytes.data() + 36)} - GetI32(bytes.data() + 28);
    if (frameW > 0 && frameH > 0) {
      // A frame 2540 units wide is one inch, so it gives 2540 * 96 / 2540 = 96 pixels.
      header.Width = ClampSide(frameW * ScreenPixelsPerInch / HundredthsOfMmPerInch);
      header.Height = ClampSide(frameH * ScreenPixelsPerInch / HundredthsOfMmPerInch);
    } else {
      // The bounds include their last pixel: 0 to 99 is 100 pixels wide, hence the + 1.
      header.Width = ClampSide(int64_t{GetI32(bytes.data() + 16)} - GetI32(bytes.data() + 8) + 1);
      header.Height = ClampSide(int64_t{GetI32(bytes.data() + 20)} - GetI32(bytes.data() + 12) + 1);
    }
    return header;
  }
  if (bytes.size() >= MetafilePlaceableHeaderSize && Get32(bytes.data()) == PlaceableKey) {
    header.Placeable = true;
    // Units per inch; a header without them counts in twips.
    int inch = Get16(bytes.data() + 14);
    if (inch == 0) inch = 1440;
    const uint8_t* b = bytes.data();
    // With 1440 units per inch, a box 2880 wide gives 2880 * 96 / 1440 = 192 pixels.
    header.Width = ClampSide(int64_t{GetI16(b + 10) - GetI16(b + 6)} * ScreenPixelsPerInch / inch);
    header.Height = ClampSide(int64_t{GetI16(b + 12) - GetI16(b + 8)} * ScreenPixelsPerInch / inch);
  }
  return header;
}

}  // namespace platform
