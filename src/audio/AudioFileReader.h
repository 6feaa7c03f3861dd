#pragma once
// Decodes a sound file into PCM bytes for a mixer channel: the file's own format, its duration,
// sequential reads into the caller's buffer and a rewind. The decoding itself is the media layer's;
// its failures come out as EAudioReadError with a text for the result code.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/AnsiString.h"
#include "platform/base/Exception.h"
#include "platform/base/Object.h"
#include "platform/base/Stream.h"
#include "platform/media/WaveFormat.h"

namespace platform {
class TAudioDecoder;
}

namespace audio {

using platform::AnsiString;
using platform::HRESULT;

class EAudioReadError : public platform::Exception {
public:
  EAudioReadError(std::string message, HRESULT code) : Exception(std::move(message)), ErrorCode(code) {}
  HRESULT ErrorCode;
};

class TAudioFileReader : public platform::TObject {
public:
  explicit TAudioFileReader(const AnsiString& fileName);
  // The same over bytes held elsewhere (read from the stream's start); the name hints at the format.
  TAudioFileReader(std::unique_ptr<platform::TStream> stream, const AnsiString& fileName);
  ~TAudioFileReader() override;
  TAudioFileReader(const TAudioFileReader&) = delete;
  TAudioFileReader& operator=(const TAudioFileReader&) = delete;

  // The bytes delivered into buffer: all of size except at the end of the stream, 0 there.
  int32_t Read(void* buffer, int32_t size);
  // Moves to a time in 100-ns units (clamped to 0 .. Duration).
  void Seek(int64_t time);
  // Raises EAudioReadError for any code but 0.
  static void CheckResult(HRESULT code);

  const platform::WAVEFORMATEX& Format() const { return FFormat; }
  // 100-ns units.
  int64_t Duration() const { return FDuration; }
  // The end time of the last sample read, or the time last sought.
  int64_t Position() const { return FPosition; }
  const AnsiString& FileName() const { return FFileName; }

private:
  void Opened(const AnsiString& fileName);

  std::unique_ptr<platform::TAudioDecoder> FDecoder;
  platform::WAVEFORMATEX FFormat;
  AnsiString FFileName;
  int64_t FDuration = 0;
  int64_t FPosition = 0;
  int64_t FSoughtTo = 0;        // the time the bytes read since count from
  uint64_t FBytesSinceSeek = 0;
};

}  // namespace audio
