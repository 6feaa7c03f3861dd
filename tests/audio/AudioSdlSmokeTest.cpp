// The demo's sounds through SDL2: under an X server, with SDL's dummy audio driver and the SDL2
// display, the click and the music open on two mixers and play, and the output's cursors move.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "XSmoke.h"
#include "audio/DSMixer.h"
#include "audio/DSMixerChannel.h"
#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/display/Display.h"
#include "platform/ui/forms/Application.h"

namespace audio {
namespace {

std::string PlayDemoSounds() {
  using namespace platform;
  const AnsiString dir = FromNativePath(std::string(LUDRA_BINARY_DIR) + "/ludra/");
  if (!FileExists(dir + "music.wav") || !FileExists(dir + "effect.WAV")) return "fail: the demo sounds are not built";
  TDSMixer clickMixer(nullptr), musicMixer(nullptr);
  auto* click = new TDSMixerChannel(&clickMixer);
  auto* music = new TDSMixerChannel(&musicMixer);
  click->OpenFile(dir + "effect.WAV");
  music->OpenFile(dir + "music.wav");
  music->SetVolume(-1000);
  click->Play();
  music->Play();
  const std::string output = musicMixer.GetDirectSound()->OutputName();
  if (output != "sdl2") return "fail: the output is " + output;
  // A buffer of our own on the same device shows the output taking sound.
  const WAVEFORMATEX format = PcmFormat(22050, 1, 8);
  DSBUFFERDESC desc;
  desc.dwFlags = DSBCAPS_CTRLVOLUME;
  desc.dwBufferBytes = 22050;
  desc.lpwfxFormat = &format;
  std::shared_ptr<TSoundBuffer> probe;
  TDSMixer::CheckDirectSound(musicMixer.GetDirectSound()->CreateSoundBuffer(desc, &probe));
  TDSMixer::CheckDirectSound(probe->Play(0, 0, DSBPLAY_LOOPING));
  Sleep(700);  // real time: the refill thread runs once, the output takes 0.7 s of sound
  DWORD cursor = 0;
  probe->GetCurrentPosition(&cursor, nullptr);
  if (cursor == 0) return "fail: the output does not move";
  if (music->State() != 1) return "fail: the music stopped";
  return "pass: cursor at " + std::to_string(cursor) + " of 22050";
}

// Runs inside the X server the test below starts; writes its verdict to a file.
TEST(AudioSdlSmoke, DemoSoundsInsideX) {
  const char* verdictPath = std::getenv("LUDRA_SMOKE_VERDICT");
  if (!verdictPath) GTEST_SKIP() << "runs only under the smoke test's X server";
  std::ofstream verdict(verdictPath);
  platform::SetAppClock(nullptr);
  platform::ResetUi();
  setenv("LUDRA_DISPLAY", "sdl", 1);
  setenv("LUDRA_SOUND", "sdl", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (std::string(platform::InstallDisplay()) != "sdl2") {
    verdict << "skip: SDL cannot open the X display";
    return;
  }
  try {
    verdict << PlayDemoSounds();
  } catch (const platform::Exception& e) {
    verdict << "fail: " << e.Message();
  }
  platform::ResetUi();
}

TEST(AudioSdlSmoke, DemoSoundsPlayThroughSdl) {
  platform::ExpectPassUnderX("AudioSdlSmoke.DemoSoundsInsideX",
                             std::string(LUDRA_BINARY_DIR) + "/audio_sdl_smoke_verdict.txt");
}

}  // namespace
}  // namespace audio
