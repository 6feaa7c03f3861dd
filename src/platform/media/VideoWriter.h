#pragma once
// Writes a video clip: frames of one size at a steady rate into an AVI file, compressed as MPEG-4
// video, and optionally a sound track of PCM beside them. The demo's start-up clip is made with it
// at build time, and the tests make their clips with it.
#include <memory>

#include "platform/base/AnsiString.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/media/WaveFormat.h"

namespace platform {

class TVideoWriter {
public:
  // Creates the file; raises EMediaError when it or the encoder cannot be made. Width and height
  // are even, 2 .. 8190. With a sound format (8- or 16-bit PCM, 1 or 2 channels) the clip gets a
  // sound track in it.
  TVideoWriter(const AnsiString& fileName, int width, int height, int framesPerSecond,
               const WAVEFORMATEX* sound = nullptr);
  // A clip not finished is closed as it stands.
  ~TVideoWriter();
  TVideoWriter(const TVideoWriter&) = delete;
  TVideoWriter& operator=(const TVideoWriter&) = delete;

  // The next frame: a 24- or 32-bit picture of the clip's size; EMediaError otherwise.
  void AddFrame(const TDib& frame);
  // The next stretch of the sound track: whole frames of PCM in the clip's sound format.
  void AddSound(const void* pcm, size_t bytes);
  // Writes what the encoder still holds and the file's index; later frames are refused.
  void Finish();

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace platform
