/*
 * Builds a wave file in memory, header fields first and samples after, and saves it in one call,
 * so a size that is refused never reaches the disk.
 */
#include "platform/media/WaveFile.h"

#include <cstring>

#include "platform/base/Exception.h"
#include "platform/base/LittleEndian.h"
#include "platform/base/Stream.h"

namespace platform {
namespace {

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<uint8_t> MakeWaveFile(const WAVEFORMATEX& format, const void* data, size_t size) {
  // RIFF sizes are 32-bit, and a data chunk of odd length is padded to an even one.
  if (size > 0xFFFFFFFFu - 46) throw ERangeError("Wave data too large");
  // The limit above keeps the sum in the RIFF size, at most 37 more than this, within 32 bits.
  const uint32_t dataSize = static_cast<uint32_t>(size);
  std::vector<uint8_t> out;
  out.reserve(44 + size + 1);
  PutTag(out, "RIFF");
  // Counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data header.
  // Five data bytes give 36 + 5 + 1 = 42.
  Put32(out, 36 + dataSize + (dataSize & 1));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, format.wFormatTag);
  Put16(out, format.nChannels);
  Put32(out, format.nSamplesPerSec);
  Put32(out, format.nAvgBytesPerSec);
  Put16(out, format.nBlockAlign);
  Put16(out, format.wBitsPerSample);
  PutTag(out, "data");
  // The pad byte is not counted here.
  Put32(out, dataSize);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
  if (dataSize & 1) out.push_back(0);
  return out;
}

void SaveWaveFile(const AnsiString& fileName, const WAVEFORMATEX& format, const void* data, size_t size) {
  const std::vector<uint8_t> file = MakeWaveFile(format, data, size);
  WriteFileAtomically(fileName, file.data(), file.size());
}

}  // namespace platform
