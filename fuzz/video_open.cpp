// fuzz-library: platform_media
// Any bytes as a video clip, through the player over an in-memory file (the media libraries read it
// through our I/O callbacks): open, then play to the end on a virtual clock, a look every quarter
// of a second, as the start-up window does.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/base/Clock.h"
#include "platform/base/Stream.h"
#include "platform/media/VideoPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::TVirtualClockScope clock;
  auto stream = std::make_unique<platform::TMemoryStream>();
  stream->Write(data, static_cast<int64_t>(size));
  platform::TVideoPlayer player;
  if (!player.Open(std::move(stream), "clip.avi")) return 0;
  player.Play();
  // Each frame is due at most a second after the one before: this covers a few hundred of them.
  for (int i = 0; i < 400 && !player.Ended(); ++i) {
    player.CurrentFrame();
    clock.Clock().Advance(250);
  }
  return 0;
}
