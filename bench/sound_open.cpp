// Opening and rewinding a wave file whose sound follows N empty chunks (8 bytes each, as a hostile
// file may carry hundreds of thousands): the reader walks them at every open and every rewind, so
// both should grow linearly with N and stay small. Prints the time per open and per rewind and the
// time per chunk.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "audio/AudioFileReader.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"
#include "platform/media/WaveFile.h"

namespace {

using namespace platform;

// The file, written once per N into the temporary folder: the header and format chunk of a second
// of 8 kHz 8-bit mono, N empty "junk" chunks, then the data chunk.
AnsiString ChunkyWave(int chunks) {
  static std::map<int, AnsiString> files;
  AnsiString& name = files[chunks];
  if (!name.empty()) return name;
  const std::vector<uint8_t> pcm(8000, 128);
  std::vector<uint8_t> plain = MakeWaveFile(PcmFormat(8000, 1, 8), pcm.data(), pcm.size());
  // 12 bytes of RIFF header and 24 of format chunk come first; the empty chunks go between.
  std::vector<uint8_t> file(plain.begin(), plain.begin() + 36);
  for (int i = 0; i < chunks; ++i) file.insert(file.end(), {'j', 'u', 'n', 'k', 0, 0, 0, 0});
  file.insert(file.end(), plain.begin() + 36, plain.end());
  const uint32_t riff = static_cast<uint32_t>(file.size() - 8);
  std::memcpy(file.data() + 4, &riff, 4);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("ludra-bench-chunks-" + std::to_string(chunks) + ".wav")).string();
  name = FromNativePath(path);
  TFileStream out(name, fmCreate);
  out.WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
  return name;
}

void Counters(benchmark::State& state) {
  state.counters["per_chunk"] = benchmark::Counter(double(state.range(0)) * state.iterations(),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(state.range(0));
}

void OpenChunkyWave(benchmark::State& state) {
  const AnsiString file = ChunkyWave(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    audio::TAudioFileReader reader(file);
    benchmark::DoNotOptimize(reader.Duration());
  }
  Counters(state);
}
BENCHMARK(OpenChunkyWave)->RangeMultiplier(4)->Range(3125, 200000)->Unit(benchmark::kMillisecond)->Complexity();

// A read of the sound, then the rewind a mixer channel makes at its end.
void RewindChunkyWave(benchmark::State& state) {
  audio::TAudioFileReader reader(ChunkyWave(static_cast<int>(state.range(0))));
  std::vector<uint8_t> buffer(1000);
  for (auto _ : state) {
    if (reader.Read(buffer.data(), 1000) != 1000) state.SkipWithError("the sound does not read");
    reader.Seek(0);
  }
  Counters(state);
}
BENCHMARK(RewindChunkyWave)->RangeMultiplier(4)->Range(3125, 200000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
