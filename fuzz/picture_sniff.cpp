// fuzz-library: htmlview
// Page pictures as the application hands them over: recognised, sniffed for a GIF or PNG
// transparent colour and loaded at 8-bit colour (the palette path). Nothing may raise or read
// outside the input.
#include <cstddef>
#include <cstdint>

#include "htmlview/images/ImageCache.h"
#include "htmlview/images/PictureLoader.h"
#include "htmlview/images/ViewerContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace htmlview;
  static TViewerContext context(8);
  platform::TMemoryStream stream;
  if (size) stream.WriteBuffer(data, static_cast<int64_t>(size));
  stream.SetPosition(0);
  ImageTypeOfStream(stream);
  GifTransparentColor(stream);
  PngTransparentColor(stream);
  int transp = trLowerLeft;
  // A budget of 65,536 pixels: a larger picture takes the same paths as a smaller one, only for
  // longer (masking and colour reduction cost the same for every pixel, and a few bytes of
  // run-length data claim millions of them); a claim over the budget is refused before anything
  // is decoded, as the page's limit is.
  TLoadedPicture loaded = LoadPictureFromStream(context, &stream, transp, int64_t{1} << 16);
  if (loaded.Picture && loaded.Picture->Width() <= 0) __builtin_trap();
  return 0;
}
