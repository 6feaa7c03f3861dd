// fuzz-library: htmlview
// Page pictures as the application hands them over: recognised, sniffed for a GIF or PNG
// transparent colour and loaded at 8-bit colour (the palette path). Nothing may raise or read
// outside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "htmlview/images/ImageCache.h"
#include "htmlview/images/PictureLoader.h"
#include "htmlview/viewer/ViewerContext.h"

namespace {

uint32_t Little(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// The pixels a BMP or JPEG header claims, as far as the first bytes tell; -1 when they do not.
int64_t ClaimedPixels(const uint8_t* data, size_t size) {
  if (size >= 26 && data[0] == 'B' && data[1] == 'M') {
    if (Little(data + 14, 4) == 12) return int64_t{Little(data + 18, 2)} * Little(data + 20, 2);
    return std::llabs(int64_t{static_cast<int32_t>(Little(data + 18, 4))}) *
           std::llabs(int64_t{static_cast<int32_t>(Little(data + 22, 4))});
  }
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return -1;
  // The markers up to the first frame header: its height and width.
  for (size_t at = 2; at + 9 <= size && data[at] == 0xFF;) {
    const uint8_t marker = data[at + 1];
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return int64_t{data[at + 5] << 8 | data[at + 6]} * (data[at + 7] << 8 | data[at + 8]);
    at += 2 + (size_t{data[at + 2]} << 8 | data[at + 3]);
  }
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace htmlview;
  static TViewerContext context(8);
  // A picture claiming more than 65,536 pixels, up to the page's limit of 8 million, is left
  // out: it takes the same paths as a smaller one, only for longer (masking and colour reduction
  // cost the same for every pixel, and a few bytes of run-length data claim millions of them).
  // Claims above the page's limit still go in: they must be refused before anything is decoded.
  const int64_t claimed = ClaimedPixels(data, size);
  if (claimed > (int64_t{1} << 16) && claimed <= (int64_t{8} << 20)) return 0;
  platform::TMemoryStream stream;
  if (size) stream.WriteBuffer(data, static_cast<int64_t>(size));
  stream.SetPosition(0);
  ImageTypeOfStream(stream);
  GifTransparentColor(stream);
  PngTransparentColor(stream);
  int transp = trLowerLeft;
  TLoadedPicture loaded = LoadPictureFromStream(context, &stream, transp);
  if (loaded.Picture && loaded.Picture->Width() <= 0) __builtin_trap();
  return 0;
}
