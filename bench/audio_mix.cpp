// The sound device's software mix: 1 to 32 playing buffers, each with its own volume and pan, mixed
// into one 1024-frame callback of 16-bit stereo at 44100 Hz, as the SDL2 output's audio callback
// does. Sources: 16-bit stereo at 44100 Hz (straight), or 8-bit mono at 22050 Hz (resampled
// linearly). Beside it, SDL_MixAudioFormat on the same source bytes: SDL clips after every channel,
// has one volume and no pan, and does not resample, so for the 8-bit sources it mixes 1024 bytes of
// 8-bit mono into 8-bit mono, far less work than ours. Prints time per callback, the real-time
// factor (callback length / time to mix it) and ours / SDL's time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/media/SoundDevice.h"

namespace {

using namespace platform;

constexpr uint32_t kFrames = 1024;
constexpr double kCallbackSeconds = kFrames / 44100.0;

struct TSource {
  WAVEFORMATEX Format;
  std::vector<uint8_t> Bytes;  // four seconds, as a channel's buffer holds
};

TSource MakeSource(bool eightBit, int seed) {
  TSource s;
  s.Format = eightBit ? PcmFormat(22050, 1, 8) : PcmFormat(44100, 2, 16);
  s.Bytes.resize(size_t{s.Format.nAvgBytesPerSec} * 4);
  std::mt19937 random(static_cast<unsigned>(seed));
  if (eightBit) {
    for (auto& b : s.Bytes) b = static_cast<uint8_t>(128 + static_cast<int>(random() % 97) - 48);
  } else {
    auto* samples = reinterpret_cast<int16_t*>(s.Bytes.data());
    for (size_t i = 0; i < s.Bytes.size() / 2; ++i) samples[i] = static_cast<int16_t>(int(random() % 12001) - 6000);
  }
  return s;
}

// Channels play from different places, not all a multiple of 4 KB apart (which would make them
// compete for the same cache sets).
DWORD StartOffset(int channel, const TSource& source) {
  return static_cast<DWORD>(uint64_t(channel) * 1000 * source.Format.nBlockAlign % (source.Bytes.size() / 2));
}

void SetCounters(benchmark::State& state) {
  state.counters["rt_factor"] = benchmark::Counter(
      kCallbackSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_OurMix(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const bool eightBit = state.range(1) != 0;
  TVirtualClockScope clock;  // the null output then moves its cursors only by what is mixed
  std::shared_ptr<TSoundDevice> device;
  if (DirectSoundCreate("", &device) != DS_OK || device->SetCooperativeLevel(0, DSSCL_PRIORITY) != DS_OK) {
    state.SkipWithError("no device");
    return;
  }
  std::vector<std::shared_ptr<TSoundBuffer>> buffers;
  for (int i = 0; i < channels; ++i) {
    const TSource source = MakeSource(eightBit, i);
    DSBUFFERDESC desc;
    desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;
    desc.dwBufferBytes = static_cast<DWORD>(source.Bytes.size());
    desc.lpwfxFormat = &source.Format;
    std::shared_ptr<TSoundBuffer> buffer;
    device->CreateSoundBuffer(desc, &buffer);
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    buffer->Lock(0, desc.dwBufferBytes, &p1, &n1, &p2, &n2, 0);
    std::copy(source.Bytes.begin(), source.Bytes.end(), static_cast<uint8_t*>(p1));
    buffer->Unlock(p1, n1, p2, n2);
    buffer->SetVolume(-300 * (i % 4));
    buffer->SetPan(i % 2 ? 1500 : -1500);
    buffer->SetCurrentPosition(StartOffset(i, source));
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    buffers.push_back(buffer);
  }
  std::vector<int16_t> out(2 * kFrames);
  for (auto _ : state) {
    device->Render(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  SetCounters(state);
}

void BM_SdlMixAudioFormat(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const bool eightBit = state.range(1) != 0;
  std::vector<TSource> sources;
  for (int i = 0; i < channels; ++i) sources.push_back(MakeSource(eightBit, i));
  // Without resampling an 8-bit mono source gives 1024 bytes a callback; 16-bit stereo 4096.
  const uint32_t bytes = eightBit ? kFrames : kFrames * 4;
  const SDL_AudioFormat format = eightBit ? AUDIO_U8 : AUDIO_S16SYS;
  const uint8_t silence = eightBit ? 128 : 0;
  std::vector<uint8_t> out(bytes);
  std::vector<size_t> positions(sources.size());
  for (size_t i = 0; i < positions.size(); ++i) positions[i] = StartOffset(static_cast<int>(i), sources[i]);
  for (auto _ : state) {
    SDL_memset(out.data(), silence, out.size());
    for (size_t i = 0; i < sources.size(); ++i) {
      SDL_MixAudioFormat(out.data(), sources[i].Bytes.data() + positions[i], format, bytes,
                         SDL_MIX_MAXVOLUME - 16 * static_cast<int>(i % 4));
      positions[i] = (positions[i] + bytes) % (sources[i].Bytes.size() - bytes);
    }
    benchmark::DoNotOptimize(out.data());
  }
  SetCounters(state);
}

void Args(benchmark::internal::Benchmark* b) {
  for (int eightBit : {0, 1})
    for (int channels : {1, 2, 4, 8, 16, 32}) b->Args({channels, eightBit});
  b->ArgNames({"channels", "8bit"})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_OurMix)->Apply(Args);
BENCHMARK(BM_SdlMixAudioFormat)->Apply(Args);

// Prints as usual and keeps each run's time for the ratios.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) FTime[run.benchmark_name()] = run.GetAdjustedCPUTime();
  }
  void PrintRatios() const {
    std::printf("\nOurs / SDL_MixAudioFormat, CPU time per 1024-frame callback (lower is better; SDL clips\n"
                "after every channel and neither resamples nor pans; with 8-bit sources it mixes 8-bit mono):\n");
    for (const char* kind : {"0", "1"})
      for (int channels : {1, 2, 4, 8, 16, 32}) {
        const std::string args = "/channels:" + std::to_string(channels) + "/8bit:" + kind;
        const auto a = FTime.find("BM_OurMix" + args), b = FTime.find("BM_SdlMixAudioFormat" + args);
        if (a == FTime.end() || b == FTime.end() || b->second <= 0) continue;
        std::printf("  %2d x %-22s ours %8.2f us  SDL %8.2f us  ratio %5.2fx\n", channels,
                    *kind == '0' ? "16-bit stereo 44100 Hz" : "8-bit mono 22050 Hz", a->second, b->second,
                    a->second / b->second);
      }
  }

private:
  std::map<std::string, double> FTime;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("LUDRA_SOUND", "null", 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
