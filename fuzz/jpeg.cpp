// fuzz-library: platform_gfx
// JPEG data through the libjpeg wrapper: every libjpeg error must come back as a data error.
#include <cstddef>
#include <cstdint>

#include "platform/gfx/bitmaps/Jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform;
  try {
    auto dib = DecodeJpeg(data, size);
    if (dib->BitsPerPixel() != 24) __builtin_trap();
  } catch (const EDataError&) {
  }
  return 0;
}
