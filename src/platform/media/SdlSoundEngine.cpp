// The SDL2 output: SDL's audio thread asks for 16-bit stereo and gets the engine's mix.
#include <SDL.h>
#include <dlfcn.h>

#include <atomic>

#include "platform/media/SoundEngine.h"

namespace platform {
namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports every device it cannot open on standard error, a dozen lines on a machine without a
// sound card, although SDL then goes on to the next back end or the program to the silent device.
// SDL loads the library at run time; loading it here first and giving it a handler that ignores
// the reports quiets them for SDL's use too. The library stays loaded with its handler.
void QuietAlsa() {
  static const bool quieted = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return false;
    using THandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using TSetHandler = int (*)(THandler);
    auto set = reinterpret_cast<TSetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    return set && set(IgnoreAlsaError) == 0;
  }();
  (void)quieted;
}

// Keeps SDL's audio subsystem up for as long as the object lives.
class TSdlAudio {
public:
  TSdlAudio() : FUp((QuietAlsa(), SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)) {}
  ~TSdlAudio() {
    if (FUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  TSdlAudio(const TSdlAudio&) = delete;
  TSdlAudio& operator=(const TSdlAudio&) = delete;
  bool Up() const { return FUp; }

private:
  bool FUp;
};

class TSdlEngine;

// The callback needs the engine, which needs the format the device opened with: the engine is made
// after opening, and the callback finds it through this holder, which the engine keeps.
struct TCallbackTarget {
  std::atomic<TSdlEngine*> Engine = nullptr;
};

class TSdlEngine : public TSoundEngine {
public:
  TSdlEngine(std::unique_ptr<TSdlAudio> audio, std::unique_ptr<TCallbackTarget> target, SDL_AudioDeviceID device,
             const SDL_AudioSpec& opened)
      : TSoundEngine("sdl2", static_cast<uint32_t>(opened.freq), opened.samples),
        FAudio(std::move(audio)),
        FTarget(std::move(target)),
        FDevice(device) {
    FTarget->Engine = this;
  }

  ~TSdlEngine() override {
    // Closing waits for a callback in progress; after it none comes.
    SDL_CloseAudioDevice(FDevice);
  }

  static void Callback(void* self, Uint8* stream, int len) {
    static_cast<TSdlEngine*>(self)->Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / 4);
  }

  void Start() { SDL_PauseAudioDevice(FDevice, 0); }

private:
  std::unique_ptr<TSdlAudio> FAudio;
  std::unique_ptr<TCallbackTarget> FTarget;
  SDL_AudioDeviceID FDevice;
};

}  // namespace

std::unique_ptr<TSoundEngine> OpenSdlEngine(const std::string& deviceName) {
  auto audio = std::make_unique<TSdlAudio>();
  if (!audio->Up()) return nullptr;
  auto target = std::make_unique<TCallbackTarget>();
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = [](void* user, Uint8* stream, int len) {
    if (TSdlEngine* engine = static_cast<TCallbackTarget*>(user)->Engine.load())
      TSdlEngine::Callback(engine, stream, len);
    else
      SDL_memset(stream, 0, static_cast<size_t>(len));
  };
  want.userdata = target.get();
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(deviceName.empty() ? nullptr : deviceName.c_str(), 0, &want, &have,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device == 0) return nullptr;
  auto engine = std::make_unique<TSdlEngine>(std::move(audio), std::move(target), device, have);
  engine->Start();
  return engine;
}

bool EnumerateSdlDevices(std::vector<std::string>* names) {
  TSdlAudio audio;
  if (!audio.Up()) return false;
  const int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i)
    if (const char* name = SDL_GetAudioDeviceName(i, 0)) names->push_back(name);
  return true;
}

}  // namespace platform
