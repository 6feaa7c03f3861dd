// fuzz-library: platform_ui
// Packed DIB blocks (CF_DIB) as another program may leave them: header sizes, colour counts and
// masks are theirs, so the bitmap is read within the block or not at all.
#include <cstdint>
#include <string_view>

#include "platform/gfx/drawing/GdiObject.h"
#include "platform/ui/windows/Clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view block(reinterpret_cast<const char*>(data), size);
  if (const platform::HBITMAP bitmap = platform::BitmapFromPackedDib(block)) {
    platform::PackedDibFromBitmap(bitmap);
    platform::DeleteObject(bitmap);
  }
  return 0;
}
