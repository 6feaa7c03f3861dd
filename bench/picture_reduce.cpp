// Page pictures at 8-bit colour: a BMP handed over by the application is loaded, masked by its
// lower-left colour and reduced to the program palette with Floyd-Steinberg, as the viewer does on
// a screen of 256 colours. Pictures of 512 x 64 .. 512 x 1024 pixels (N .. 16N) show how the time
// grows; items/s counts pixels. Also the reduction alone and a run-length BMP that claims its
// pixels with a few bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "htmlview/images/ColorReduce.h"
#include "htmlview/images/ImageCache.h"
#include "htmlview/images/PictureLoader.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/gfx/bitmaps/Bmp.h"

using namespace htmlview;

namespace {

constexpr int kWidth = 512;

// A photo-like 24-bit picture: smooth gradients with a little noise, many distinct colours.
std::shared_ptr<platform::TDib> Photo(int width, int height) {
  auto dib = platform::TDib::Create(width, height, 24);
  uint32_t seed = 12345;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = dib->ScanLine(y);
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245 + 12345;
      const int noise = static_cast<int>(seed >> 28);
      row[3 * x] = static_cast<uint8_t>((x + noise) & 255);
      row[3 * x + 1] = static_cast<uint8_t>((y * 3 + noise) & 255);
      row[3 * x + 2] = static_cast<uint8_t>((x + y + noise) & 255);
    }
  }
  return dib;
}

// An 8-bit run-length file of width x height pixels holding a single run; the rest is the
// first colour.
std::vector<uint8_t> BlankRunLengthBmp(int width, int height) {
  std::vector<uint8_t> bytes = {'B', 'M'};
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const uint32_t bitsAt = 14 + 40 + 8;
  const std::vector<uint8_t> bits = {4, 1, 0, 1};
  put(bitsAt + static_cast<uint32_t>(bits.size()), 4);
  put(0, 4);
  put(bitsAt, 4);
  put(40, 4);
  put(static_cast<uint32_t>(width), 4);
  put(static_cast<uint32_t>(height), 4);
  put(1, 2);
  put(8, 2);
  put(1, 4);  // run lengths of 8 bits
  put(static_cast<uint32_t>(bits.size()), 4);
  put(0, 4);
  put(0, 4);
  put(2, 4);
  put(0, 4);
  put(0x00C08040, 4);
  put(0x00FFFFFF, 4);
  bytes.insert(bytes.end(), bits.begin(), bits.end());
  return bytes;
}

void Load(benchmark::State& state, const std::vector<uint8_t>& file) {
  TViewerContext context(8);
  platform::TMemoryStream stream;
  stream.WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
  for (auto _ : state) {
    int transp = trLowerLeft;
    TLoadedPicture loaded = LoadPictureFromStream(context, &stream, transp);
    if (!loaded.Picture) state.SkipWithError("picture not loaded");
    benchmark::DoNotOptimize(loaded.Picture.get());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * state.range(0));
}

void BM_LoadPhotoAt8Bits(benchmark::State& state) {
  Load(state, platform::WriteBmp(*Photo(kWidth, static_cast<int>(state.range(0)))));
}
BENCHMARK(BM_LoadPhotoAt8Bits)->RangeMultiplier(2)->Range(64, 1024)->Unit(benchmark::kMillisecond);

void BM_LoadBlankRunLengthAt8Bits(benchmark::State& state) {
  Load(state, BlankRunLengthBmp(kWidth, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LoadBlankRunLengthAt8Bits)->RangeMultiplier(2)->Range(64, 1024)->Unit(benchmark::kMillisecond);

void BM_ReduceToProgramPalette(benchmark::State& state) {
  TViewerContext context(8);
  platform::TBitmap picture;
  picture.SetHandle(platform::RegisterGdiObject(Photo(kWidth, static_cast<int>(state.range(0)))));
  for (auto _ : state) {
    auto reduced = ReduceColors(picture, rmMyPalette, dmFloydSteinberg, context.ThePalette());
    benchmark::DoNotOptimize(reduced.get());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * state.range(0));
}
BENCHMARK(BM_ReduceToProgramPalette)->RangeMultiplier(2)->Range(64, 1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
