// Playing a clip of 25 frames through the video player: decoding and converting each frame to the
// 32-bit output bitmap, as the start-up window asks for it every 40 ms of the (virtual) clock. The
// frame sizes run from 160 x 120 to 640 x 480, doubling the pixels at each step; the time a frame
// should grow with its pixels. Prints time per frame and megapixels a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/media/VideoPlayer.h"
#include "platform/media/VideoWriter.h"

namespace {

using namespace platform;

constexpr int kFrames = 25;
constexpr int kSizes[][2] = {{160, 120}, {226, 170}, {320, 240}, {452, 340}, {640, 480}};

// One clip per size, written once into the temporary folder: moving shades, so every frame differs.
AnsiString Clip(int width, int height) {
  static std::map<int, AnsiString> clips;
  AnsiString& name = clips[width];
  if (!name.empty()) return name;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("ludra-bench-" + std::to_string(width) + ".avi")).string();
  name = FromNativePath(path);
  TVideoWriter writer(name, width, height, 25);
  TDib picture(width, height, 32);
  for (int i = 0; i < kFrames; ++i) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        picture.SetPixelValue(x, y, RGB(uint8_t(x + 4 * i), uint8_t(y * 2 + i), uint8_t((x ^ y) + 8 * i)));
    writer.AddFrame(picture);
  }
  writer.Finish();
  return name;
}

void PlayClip(benchmark::State& state) {
  const int width = kSizes[state.range(0)][0], height = kSizes[state.range(0)][1];
  const AnsiString clip = Clip(width, height);
  TVirtualClockScope clock;
  for (auto _ : state) {
    TVideoPlayer player;
    if (!player.Open(clip)) {
      state.SkipWithError("the clip does not open");
      return;
    }
    player.Play();
    while (!player.Ended()) {
      benchmark::DoNotOptimize(player.CurrentFrame());
      clock.Clock().Advance(40);
    }
  }
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
  state.counters["per_frame"] = benchmark::Counter(double(kFrames) * state.iterations(),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                  benchmark::Counter::OneK::kIs1000);
  state.counters["Mpixel/s"] = benchmark::Counter(double(width) * height * kFrames * state.iterations() / 1e6,
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(PlayClip)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
