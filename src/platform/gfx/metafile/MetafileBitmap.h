#pragma once
// Metafiles that only wrap one bitmap: a picture that is a bitmap in truth, which a reader may
// take as that bitmap.
#include <cstdint>
#include <span>

namespace platform {

// The bitmap's header with its colour table, and its bits (empty when they follow the colour
// table in Info, as old-style records pack them); both views into the metafile's bytes.
struct TMetafileBitmapPart {
  std::span<const uint8_t> Info;
  std::span<const uint8_t> Bits;
  bool Found() const { return !Info.empty(); }
};

// The one bitmap of an enhanced or old-style metafile whose records are only its header, window
// and viewport extents and origins, the end, map mode, stretch mode, text and background colour,
// saving and restoring the state, selecting objects and palettes, comments and clip regions, plus
// exactly one bitmap record (set DIB bits to the device or stretch DIB bits); nothing found
// otherwise.
TMetafileBitmapPart FindMetafileOnlyBitmap(std::span<const uint8_t> bytes);

}  // namespace platform
