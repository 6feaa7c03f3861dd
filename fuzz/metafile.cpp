// fuzz-library: platform_gfx
// Metafiles (enhanced and old-style) played into a small bitmap at two sizes, and searched for
// the one bitmap they may wrap: damaged records must end the playing quietly, never crash, read
// outside the input or run unbounded.
#include <cstddef>
#include <cstdint>

#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/metafile/Metafile.h"
#include "platform/gfx/metafile/MetafileBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform;
  const std::span<const uint8_t> bytes(data, size);
  TDeviceContext target(TDib::Create(64, 48, 32));
  TMetafileBitmaps bitmaps;
  PlayMetafile(&target, bytes, TRect(0, 0, 64, 48), &bitmaps);
  PlayMetafile(&target, bytes, TRect(-5, 3, 11, 9), &bitmaps);
  const TMetafileBitmapPart part = FindMetafileOnlyBitmap(bytes);
  if (part.Found() && (part.Info.data() < data || part.Info.data() + part.Info.size() > data + size)) __builtin_trap();
  return 0;
}
