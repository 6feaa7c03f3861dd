#pragma once
// Plays a video clip: frames decoded from the file as the application clock reaches their times.
// The caller polls CurrentFrame (from a timer, say) and presents it; sound tracks are ignored.
// A Motion-JPEG AVI (the start-up clip's own format) is played without the media libraries, with
// the same rules; every other clip through them.
//
// The file's numbers are not trusted: a decoded picture may take about 100 MB at most (a clip of
// larger pictures does not play), a frame is at most kMaxFrameSide pixels either way (a larger
// clip is scaled down to fit, keeping its shape), each frame is due at most a second after the one
// before, and a clip whose frames cannot be decoded ends after the last good one; so does a clip
// whose pictures change their size or pixel format part-way.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/AnsiString.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace platform {

class TVideoPlayer {
public:
  static constexpr int kMaxFrameSide = 4096;

  TVideoPlayer();
  ~TVideoPlayer();
  TVideoPlayer(const TVideoPlayer&) = delete;
  TVideoPlayer& operator=(const TVideoPlayer&) = delete;

  // Opens a clip; false when the file is missing or holds no video stream we can decode.
  bool Open(const AnsiString& fileName);
  // The same over the bytes of a stream (read from its start); the name only hints at the format.
  bool Open(std::unique_ptr<TStream> stream, const std::string& nameHint);
  void Close();
  bool IsOpen() const;
  int Width() const;
  int Height() const;
  // As the file states it (0 when it does not say): a hint, not a limit.
  uint32_t DurationMilliseconds() const;

  // Starts playing from the first frame at the clock's present time; once playing, nothing.
  void Play();
  // The frame due at the clock's present time (a 32-bit bitmap of Width x Height), null before
  // the first frame or when nothing is open. Decoding stops at the end of the clip or at the first
  // frame that fails; Ended then turns true once the last frame shown has had its time.
  const TBitmap* CurrentFrame();
  bool Ended() const;

private:
  struct TState;  // a clip the media libraries decode
  struct TMjpeg;  // a Motion-JPEG AVI
  std::unique_ptr<TState> FState;
  std::unique_ptr<TMjpeg> FMjpeg;
};

}  // namespace platform
