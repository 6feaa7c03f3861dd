#pragma once
// The audio suites run on a fresh window system, the virtual clock and the null sound output, with
// a scratch folder for the sound files they make.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "TempDir.h"
#include "platform/base/Clock.h"
#include "platform/media/WaveFile.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/UiDriver.h"

namespace audio {

class AudioTest : public ::testing::Test {
protected:
  AudioTest() { setenv("LUDRA_SOUND", "null", 1); }
  void SetUp() override { platform::ResetUi(); }
  void TearDown() override { platform::ResetUi(); }

  // Writes a wave file of the PCM into the scratch folder; answers its program path.
  platform::AnsiString Wave(const std::string& name, const platform::WAVEFORMATEX& format,
                            const std::vector<uint8_t>& pcm) {
    const platform::AnsiString path = FDir.Program(name);
    platform::SaveWaveFile(path, format, pcm.data(), pcm.size());
    return path;
  }
  // A sound of so many milliseconds in the format, every byte `value`.
  platform::AnsiString Sound(const std::string& name, const platform::WAVEFORMATEX& format, uint32_t ms,
                             uint8_t value) {
    return Wave(name, format, std::vector<uint8_t>(size_t{format.nAvgBytesPerSec} * ms / 1000, value));
  }

  platform::TVirtualClockScope FClock;
  platform::TUiDriver FDriver;
  TempDir FDir;
};

}  // namespace audio
