// fuzz-library: htmlview
// GIF data through the stream reader: decoding, composing the frames and a few animation steps.
#include <cstddef>
#include <cstdint>

#include "htmlview/images/GifImage.h"
#include "platform/base/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::TMemoryStream stream;
  stream.Write(data, static_cast<int64_t>(size));
  bool single = false;
  auto image = htmlview::CreateAGifFromStream(single, stream);
  if (!image) return 0;
  image->MaskedBitmap();
  // Every frame in turn, then back to the second: the canvas composes on, and starts over.
  for (int i = 0; i <= image->NumFrames() + 1; ++i) {
    image->SetCurrentFrame(i);
    image->FrameBitmap(image->CurrentFrame());
  }
  image->FrameBitmap(2);
  return 0;
}
