#include "platform/media/SpeechEngine.h"

#include <espeak-ng/espeak_ng.h>

#include "platform/media/LazyLibrary.h"

// The synthesiser's functions, opened on the first call (the first speech, not the start).
#define espeak_ListVoices LUDRA_LAZY(SpeechSymbol, espeak_ListVoices)
#define espeak_SetSynthCallback LUDRA_LAZY(SpeechSymbol, espeak_SetSynthCallback)
#define espeak_ng_ClearErrorContext LUDRA_LAZY(SpeechSymbol, espeak_ng_ClearErrorContext)
#define espeak_ng_GetSampleRate LUDRA_LAZY(SpeechSymbol, espeak_ng_GetSampleRate)
#define espeak_ng_Initialize LUDRA_LAZY(SpeechSymbol, espeak_ng_Initialize)
#define espeak_ng_InitializeOutput LUDRA_LAZY(SpeechSymbol, espeak_ng_InitializeOutput)
#define espeak_ng_InitializePath LUDRA_LAZY(SpeechSymbol, espeak_ng_InitializePath)
#define espeak_ng_SetVoiceByName LUDRA_LAZY(SpeechSymbol, espeak_ng_SetVoiceByName)
#define espeak_ng_Synthesize LUDRA_LAZY(SpeechSymbol, espeak_ng_Synthesize)

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <tuple>

#include "platform/base/CodePage.h"
#include "platform/base/SyncObjs.h"
#include "platform/base/Thread.h"
#include "platform/media/MediaError.h"
#include "platform/media/SoundDevice.h"

namespace platform {

namespace {

TSpeechEngineFactory& Factory() {
  static TSpeechEngineFactory factory;
  return factory;
}

// How long the speaker waits between looks at the play cursor, and how much speech the ring holds.
constexpr uint32_t kPollMs = 40;
constexpr uint32_t kRingMs = 2000;
// The synthesiser hands over its sound in pieces of about this length.
constexpr int kChunkMs = 100;

// The system's synthesiser, espeak-ng, keeps one state per process: it starts once and every call
// into it holds this lock.
std::mutex& SynthLock() {
  static std::mutex lock;
  return lock;
}

struct TVoice {
  std::string Name;
  std::string Identifier;  // what the synthesiser selects it by
};

struct TSynth {
  uint32_t Rate = 0;
  std::vector<TVoice> Voices;
};

int TakeSamples(short* samples, int count, espeak_EVENT* events);

// The synthesiser, started on first use, with its voices in our order: Russian first, then its
// regional variants, then the rest by name. Null when it cannot start (no voice data).
const TSynth* Synth() {
  static TSynth synth;
  static bool ready = false;
  static std::once_flag once;
  std::call_once(once, [] {
    std::lock_guard hold(SynthLock());
    try {
      SpeechSymbol("espeak_ng_Initialize");  // opens the synthesiser's library
    } catch (const EMediaError&) {
      return;  // not installed: no synthesiser
    }
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (status != ENS_OK || espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kChunkMs, nullptr) != ENS_OK) return;
    espeak_SetSynthCallback(TakeSamples);
    const int rate = espeak_ng_GetSampleRate();
    if (rate < static_cast<int>(DSBFREQUENCY_MIN) || rate > 192000) return;
    synth.Rate = static_cast<uint32_t>(rate);
    struct TRanked {
      int Rank;
      TVoice Voice;
    };
    std::vector<TRanked> voices;
    for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v && *v; ++v) {
      if (!(*v)->name || !(*v)->identifier) continue;
      // The languages field starts with a priority byte before the first language's name.
      const std::string language = (*v)->languages && (*v)->languages[0] ? (*v)->languages + 1 : "";
      const int rank = language == "ru" ? 0 : language.starts_with("ru-") ? 1 : 2;
      voices.push_back({rank, {(*v)->name, (*v)->identifier}});
    }
    std::sort(voices.begin(), voices.end(), [](const TRanked& a, const TRanked& b) {
      return std::tie(a.Rank, a.Voice.Name, a.Voice.Identifier) < std::tie(b.Rank, b.Voice.Name, b.Voice.Identifier);
    });
    for (TRanked& v : voices) synth.Voices.push_back(std::move(v.Voice));
    ready = !synth.Voices.empty();
  });
  return ready ? &synth : nullptr;
}

// Speech on its way to the sound device: 16-bit mono in a looping buffer that the speaker keeps
// filled ahead of the play cursor. Used by the speaker's thread only; a failing device call loses
// sound, never the thread.
class TSpeechOutput {
public:
  explicit TSpeechOutput(uint32_t rate) : FFrames(rate * kRingMs / 1000), FGuard(rate / 20) {
    std::shared_ptr<TSoundDevice> device;
    const WAVEFORMATEX format = PcmFormat(rate, 1, 16);
    DSBUFFERDESC desc;
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = FFrames * 2;
    desc.lpwfxFormat = &format;
    if (DirectSoundCreate("", &device) != DS_OK || device->SetCooperativeLevel(0, DSSCL_NORMAL) != DS_OK ||
        device->CreateSoundBuffer(desc, &FBuffer) != DS_OK)
      throw EMediaError(SPEECH_E_NOOUTPUT);
    FDevice = std::move(device);
  }
  ~TSpeechOutput() { Stop(); }
  TSpeechOutput(const TSpeechOutput&) = delete;
  TSpeechOutput& operator=(const TSpeechOutput&) = delete;

  // Silence at once; the ring is empty and ready for new speech.
  void Stop() {
    FBuffer->Stop();
    FBuffer->SetCurrentPosition(0);
    Fill(0, nullptr, FFrames);
    FWritten = FPlayed = FLastCursor = 0;
    FEnd = UINT64_MAX;
    FPlaying = false;
  }

  // Frames that can be written now without reaching the part being played.
  uint32_t Room() {
    Update();
    const uint64_t ahead = FWritten - FPlayed;
    return ahead + FGuard >= FFrames ? 0 : static_cast<uint32_t>(FFrames - FGuard - ahead);
  }

  // Samples (null: silence) after those written; count is at most Room().
  void Write(const int16_t* samples, uint32_t count) {
    Fill(static_cast<uint32_t>(FWritten % FFrames), samples, count);
    FWritten += count;
    if (!FPlaying && FBuffer->Play(0, 0, DSBPLAY_LOOPING) == DS_OK) FPlaying = true;
  }

  // The speech is complete: silence follows it, and it stops once played.
  void EndOfSpeech() {
    FEnd = FWritten;
    Write(nullptr, Room());
  }

  // True once nothing of the speech is left to play. Until then the silence after it is topped up,
  // so the looping buffer never comes round to older sound.
  bool Done() {
    Update();
    if (!FPlaying) return true;
    if (FPlayed >= FEnd) {
      Stop();
      return true;
    }
    Write(nullptr, Room());
    return false;
  }

private:
  void Update() {
    DWORD cursor = 0;
    if (!FPlaying || FBuffer->GetCurrentPosition(&cursor, nullptr) != DS_OK) return;
    const uint32_t bytes = FFrames * 2;
    FPlayed += ((cursor + bytes - FLastCursor) % bytes) / 2;
    FLastCursor = cursor;
    // Played past what was written (the synthesiser fell behind): carry on from the cursor.
    FWritten = std::max(FWritten, FPlayed);
  }

  void Fill(uint32_t frame, const int16_t* samples, uint32_t count) {
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0, bytes2 = 0;
    if (count == 0 || FBuffer->Lock(frame * 2, count * 2, &part1, &bytes1, &part2, &bytes2, 0) != DS_OK) return;
    if (samples) {
      std::memcpy(part1, samples, bytes1);
      if (part2) std::memcpy(part2, reinterpret_cast<const uint8_t*>(samples) + bytes1, bytes2);
    } else {
      std::memset(part1, 0, bytes1);
      if (part2) std::memset(part2, 0, bytes2);
    }
    FBuffer->Unlock(part1, bytes1, part2, bytes2);
  }

  const uint32_t FFrames;
  const uint32_t FGuard;
  std::shared_ptr<TSoundDevice> FDevice;
  std::shared_ptr<TSoundBuffer> FBuffer;
  uint64_t FWritten = 0;  // frames, since the speech began
  uint64_t FPlayed = 0;
  uint64_t FEnd = UINT64_MAX;
  DWORD FLastCursor = 0;
  bool FPlaying = false;
};

// The thread that synthesises the latest text and feeds its sound to the output. A newer text
// stops the one being spoken at once.
class TSpeaker : public TThread {
public:
  explicit TSpeaker(uint32_t rate) : FOutput(rate) {}
  ~TSpeaker() override {
    Terminate();
    WaitFor();
  }

  void Say(std::string utf8, std::string voice) {
    {
      std::lock_guard hold(FLock);
      FText = std::move(utf8);
      FVoice = std::move(voice);
      ++FRequest;
    }
    FWake.SetEvent();
  }

  // The synthesiser's sound as it comes; false asks it to stop.
  bool Take(const int16_t* samples, uint32_t count) {
    while (count > 0) {
      if (Superseded()) return false;
      const uint32_t room = FOutput.Room();
      if (room == 0) {
        FWake.WaitFor(kPollMs);
        continue;
      }
      const uint32_t n = std::min(room, count);
      FOutput.Write(samples, n);
      samples += n;
      count -= n;
    }
    return !Superseded();
  }

protected:
  void Execute() override {
    bool speaking = false;
    while (!Terminated()) {
      if (FRequest.load() != FTaken) {
        std::string text, voice;
        {
          std::lock_guard hold(FLock);
          text = FText;
          voice = FVoice;
          FTaken = FRequest.load();
        }
        FOutput.Stop();
        Synthesise(text, voice);
        if (Superseded()) continue;
        FOutput.EndOfSpeech();
        speaking = true;
      }
      if (speaking && FOutput.Done()) speaking = false;
      FWake.WaitFor(speaking ? kPollMs : INFINITE);
    }
    FOutput.Stop();
  }
  void TerminatedSet() override { FWake.SetEvent(); }

private:
  bool Superseded() const { return Terminated() || FRequest.load() != FTaken; }

  void Synthesise(const std::string& text, const std::string& voice) {
    std::lock_guard hold(SynthLock());
    if (espeak_ng_SetVoiceByName(voice.c_str()) != ENS_OK) return;
    espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, this);
  }

  TSpeechOutput FOutput;
  TEvent FWake;  // auto-reset: a new text, the end of the thread, or time to look again
  std::mutex FLock;
  std::string FText;
  std::string FVoice;
  std::atomic<uint64_t> FRequest = 0;
  uint64_t FTaken = 0;  // the request being spoken (the thread's own)
};

int TakeSamples(short* samples, int count, espeak_EVENT* events) {
  auto* speaker = events ? static_cast<TSpeaker*>(events->user_data) : nullptr;
  if (!speaker) return 1;
  if (!samples || count <= 0) return 0;
  return speaker->Take(samples, static_cast<uint32_t>(count)) ? 0 : 1;
}

class TEspeakEngine : public TSpeechEngine {
public:
  explicit TEspeakEngine(const TSynth& synth) : FSynth(synth), FSpeaker(synth.Rate) { FSpeaker.Start(); }

  std::vector<std::string> Voices() override {
    std::vector<std::string> names;
    names.reserve(FSynth.Voices.size());
    for (const TVoice& v : FSynth.Voices) names.push_back(v.Name);
    return names;
  }

  void Select(size_t index) override {
    if (index >= FSynth.Voices.size()) throw EMediaError(SPEECH_E_NOVOICE);
    FSelected = index;
    FHasVoice = true;
  }

  void Speak(const AnsiString& text) override {
    if (!FHasVoice) throw EMediaError(SPEECH_E_NOVOICE);
    // The text ends at its first zero, as the caller's buffer would.
    FSpeaker.Say(Cp1251ToUtf8(std::string_view(text).substr(0, text.find('\0'))), FSynth.Voices[FSelected].Identifier);
  }

private:
  const TSynth& FSynth;
  TSpeaker FSpeaker;
  size_t FSelected = 0;
  bool FHasVoice = false;
};

}  // namespace

std::unique_ptr<TSpeechEngine> CreateSpeechEngine() {
  if (Factory()) return Factory()();
  const TSynth* synth = Synth();
  if (!synth) throw EMediaError(SPEECH_E_NOENGINE);
  return std::make_unique<TEspeakEngine>(*synth);
}

void SetSpeechEngineFactory(TSpeechEngineFactory factory) { Factory() = std::move(factory); }

}  // namespace platform
