// fuzz-library: audio
// Any bytes as a sound file, through the reader over an in-memory file: open, read to the end (or
// to a cap), rewind and read a little again. The first byte picks the name's extension, which the
// media libraries take as a hint.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "audio/AudioFileReader.h"
#include "platform/base/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kNames[] = {"sound.wav", "sound.mp3", "sound.ogg", "sound.flac", "sound"};
  const char* name = kNames[size > 0 ? data[0] % 5 : 4];
  auto stream = std::make_unique<platform::TMemoryStream>();
  stream->Write(data, static_cast<int64_t>(size));
  try {
    audio::TAudioFileReader reader(std::move(stream), name);
    // One buffer for all inputs: what is read into it is not looked at.
    static std::array<uint8_t, 16384> buffer;
    // Sixty-four times the input's bytes, at least 64 KB: more than ordinary compression gets out
    // of them. A few hundred bytes of some codecs decode to sound without end, and more of it
    // would only take the same paths again.
    const int64_t cap = std::max<int64_t>(int64_t{64} << 10, 64 * static_cast<int64_t>(size));
    int64_t total = 0;
    while (total < cap && reader.Read(buffer.data(), static_cast<int32_t>(buffer.size())) > 0)
      total += static_cast<int64_t>(buffer.size());
    reader.Seek(0);
    reader.Read(buffer.data(), 1000);
  } catch (const audio::EAudioReadError&) {
  }
  return 0;
}
