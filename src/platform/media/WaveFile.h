#pragma once
// Writing PCM as a RIFF wave file (the demo's sounds, test fixtures).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/media/WaveFormat.h"

namespace platform {

// The whole file: the "RIFF" header, the "fmt " chunk (16 bytes, PCM) and the "data" chunk.
std::vector<uint8_t> MakeWaveFile(const WAVEFORMATEX& format, const void* data, size_t size);
// Writes it whole to the program path (through a temporary file).
void SaveWaveFile(const AnsiString& fileName, const WAVEFORMATEX& format, const void* data, size_t size);

}  // namespace platform
