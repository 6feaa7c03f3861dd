// fuzz-library: platform_gfx
// BMP files decoded, written back and read again, and drawn into a 32-bit
// bitmap: corrupt data must raise a data error, never crash or read outside the input; any other
// error is a fault and ends the run.
#include <cstddef>
#include <cstdint>

#include "platform/gfx/bitmaps/Blit.h"
#include "platform/gfx/bitmaps/Bmp.h"
#include "platform/gfx/bitmaps/Graphic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform;
  try {
    auto dib = ReadBmp(data, size);
    const std::vector<uint8_t> again = WriteBmp(*dib);
    auto reread = ReadBmp(again.data(), again.size());
    if (reread->Width() != dib->Width() || reread->Height() != dib->Height()) __builtin_trap();
    if (static_cast<int64_t>(dib->Width()) * dib->Height() <= 256 * 256) {
      TDeviceContext source(dib);
      TDeviceContext target(TDib::Create(64, 64, 32));
      StretchBlt(&target, 0, 0, 64, 64, &source, 0, 0, dib->Width(), dib->Height(), SRCCOPY);
    }
  } catch (const EDataError&) {
  }
  return 0;
}
