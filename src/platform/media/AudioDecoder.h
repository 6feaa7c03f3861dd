#pragma once
// A sound file decoded to PCM: the file's main audio stream in its own channel count and rate,
// 8-bit unsigned when the source is 8-bit PCM and 16-bit signed otherwise. Any container and codec
// the media libraries read (WAV, MP3, Ogg Vorbis, FLAC, ...). Failures raise EMediaError. Wave files
// of 8- or 16-bit PCM and the PCM sound of an AVI are read as they are, without the media libraries.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/AnsiString.h"
#include "platform/base/Stream.h"
#include "platform/media/WaveFormat.h"

namespace platform {

class TAudioDecoder {
public:
  // A file by its program path.
  static std::unique_ptr<TAudioDecoder> Open(const AnsiString& fileName);
  // The bytes of a stream (read from its start); the name only hints at the format.
  static std::unique_ptr<TAudioDecoder> Open(std::unique_ptr<TStream> stream, const std::string& nameHint);
  ~TAudioDecoder();
  TAudioDecoder(const TAudioDecoder&) = delete;
  TAudioDecoder& operator=(const TAudioDecoder&) = delete;

  const WAVEFORMATEX& Format() const;
  // In 100-ns units; 0 when the file does not say.
  int64_t Duration() const;
  // Fills the buffer completely unless the sound ends first; answers the bytes delivered, 0 at the
  // end. A damaged packet is skipped.
  size_t Read(void* buffer, size_t size);
  // Moves to a time in 100-ns units (clamped to 0 .. Duration); the next Read goes on from there.
  void Seek(int64_t time);

  // The most a decoder delivers in all; the sound ends there.
  static constexpr uint64_t kMaxOutputBytes = uint64_t{1} << 32;

private:
  struct TImpl;  // through the media libraries
  struct TPcm;   // PCM read as it lies in a RIFF file
  explicit TAudioDecoder(std::unique_ptr<TImpl> impl);
  explicit TAudioDecoder(std::unique_ptr<TPcm> pcm);
  std::unique_ptr<TImpl> FImpl;
  std::unique_ptr<TPcm> FPcm;
};

}  // namespace platform
