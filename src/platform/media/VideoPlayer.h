#pragma once
// Plays a video clip: frames decoded from the file as the application clock reaches their times.
// The caller polls CurrentFrame (from a timer, say) and presents it; sound tracks are ignored.
#include <cstdint>
#include <memory>

#include "platform/base/AnsiString.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace platform {

class TVideoPlayer {
public:
  TVideoPlayer();
  ~TVideoPlayer();
  TVideoPlayer(const TVideoPlayer&) = delete;
  TVideoPlayer& operator=(const TVideoPlayer&) = delete;

  // Opens a clip; false when the file is missing or holds no video stream we can decode.
  bool Open(const AnsiString& fileName);
  void Close();
  bool IsOpen() const;
  int Width() const;
  int Height() const;
  uint32_t DurationMilliseconds() const;

  // Starts playing from the first frame at the clock's present time.
  void Play();
  // The frame due at the clock's present time (a 32-bit bitmap of Width x Height), null before
  // the first frame or when nothing is open. Decoding stops at the end of the clip or at the first
  // frame that fails; Ended then turns true.
  const TBitmap* CurrentFrame();
  bool Ended() const;

private:
  struct TState;
  std::unique_ptr<TState> FState;
};

}  // namespace platform
