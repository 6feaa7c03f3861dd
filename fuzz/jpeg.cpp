// fuzz-library: platform_gfx
// JPEG data through the libjpeg wrapper: every libjpeg error must come back as a data error.
#include <cstddef>
#include <cstdint>

#include "platform/gfx/bitmaps/Jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform;
  // A budget of 65,536 pixels: a few bytes claim millions of pixels that libjpeg fills in for a
  // short file, and every path of ours shows on a smaller picture as well (the budget's refusal
  // included).
  try {
    auto dib = DecodeJpeg(data, size, int64_t{1} << 16);
    if (dib->BitsPerPixel() != 24) __builtin_trap();
  } catch (const EDataError&) {
  }
  return 0;
}
