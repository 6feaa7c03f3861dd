// fuzz-library: htmlview
// BMP data loaded into a bitmap, then read and written through the device-independent scan-line
// access and reduced to 8 bits (octree palette, Floyd-Steinberg and the colour cube).
#include <cstddef>
#include <cstdint>

#include "htmlview/images/ColorReduce.h"
#include "htmlview/images/DibAccess.h"
#include "platform/base/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::TBitmap bitmap;
  try {
    platform::TMemoryStream stream;
    stream.Write(data, static_cast<int64_t>(size));
    stream.SetPosition(0);
    bitmap.LoadFromStream(stream);
  } catch (const platform::EDataError&) {
    return 0;
  }
  // Pictures the loader accepts may still be huge; the reduction work is what is fuzzed here, and
  // every path of it shows on a picture of 16,384 pixels (128 x 128, or as wide as 16,384 x 1) as
  // well as on a larger one: a colourful picture of that size already takes tens of milliseconds
  // here, as every new colour is searched for in the palette.
  if (int64_t(bitmap.Width()) * bitmap.Height() > (1 << 14)) return 0;
  try {
    auto quantized = htmlview::ReduceColors(bitmap, htmlview::rmQuantize, htmlview::dmFloydSteinberg);
    auto cube = htmlview::ReduceColors(bitmap, htmlview::rmNetscape, htmlview::dmNearest);
    htmlview::TDIBWriter writer(*cube, platform::pf4bit);
    for (int y = 0; y < cube->Height(); ++y) writer.ScanLine(y)[0] ^= 0x11;
    writer.UpdateBitmap();
  } catch (const platform::Exception&) {
  }
  return 0;
}
