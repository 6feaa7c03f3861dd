// The cross-fade's cost per frame: one blend of two window-sized pictures (780 x 570) in every
// pixel format, its growth with the picture (N .. 16N pixels), the glass fill, and a side-by-side
// of one 32-bit frame with a plain memcpy of the frame and with pixman (OVER of an opaque source
// through a solid 8-bit mask at the level), printing both ratios.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "transitions/pixels/BlendBitmaps.h"
#include "transitions/pixels/TranslucentFill.h"

namespace {

using namespace platform;
using namespace transitions;

constexpr int kWidth = 780, kHeight = 570;

std::unique_ptr<TBitmap> Noise(int width, int height, TPixelFormat format, uint32_t seed) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(format);
  bitmap->SetSize(width, height);
  TDib& dib = *bitmap->Dib();
  for (size_t i = 0; i < dib.ImageSize(); ++i) {
    seed = seed * 1103515245 + 12345;
    dib.Bits()[i] = static_cast<uint8_t>(seed >> 16);
  }
  return bitmap;
}

// The levels a pass goes through, one per frame.
int NextLevel(int level, int frames) { return level + 1 < frames ? level + 1 : 1; }

void BlendFrames(benchmark::State& state, TPixelFormat format, int width, int height) {
  auto old = Noise(width, height, format, 1), neu = Noise(width, height, format, 2);
  auto dest = Noise(width, height, format, 3);
  const int frames = format == pf15bit || format == pf16bit ? 32 : 255;
  int level = 1;
  for (auto _ : state) {
    BlendBitmaps(dest.get(), neu.get(), old.get(), 0, level, format, nullptr);
    benchmark::ClobberMemory();
    level = NextLevel(level, frames);
  }
  state.SetItemsProcessed(state.iterations() * width * height);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(dest->Dib()->ImageSize()));
}

void BM_BlendFrame(benchmark::State& state) {
  BlendFrames(state, static_cast<TPixelFormat>(state.range(0)), kWidth, kHeight);
}
BENCHMARK(BM_BlendFrame)
    ->ArgName("format")
    ->Arg(pf15bit)
    ->Arg(pf16bit)
    ->Arg(pf24bit)
    ->Arg(pf32bit)
    ->Unit(benchmark::kMicrosecond);

// 32 bits, 780 pixels wide, 36 x n rows: N .. 16N pixels (16N is about the window).
void BM_BlendFrameGrowth(benchmark::State& state) {
  BlendFrames(state, pf32bit, kWidth, 36 * static_cast<int>(state.range(0)));
}
BENCHMARK(BM_BlendFrameGrowth)->ArgName("n")->RangeMultiplier(2)->Range(1, 16)->Unit(benchmark::kMicrosecond);

void BM_TranslucentFillGrowth(benchmark::State& state) {
  const int height = 36 * static_cast<int>(state.range(0));
  auto bitmap = Noise(kWidth, height, pf32bit, 4);
  int translucency = 0;
  for (auto _ : state) {
    translucency = (translucency + 1) % 255;
    TranslucentFill(bitmap.get(), nullptr, pf32bit, translucency, {0, 0, kWidth, height}, RGB(200, 40, 90));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * height);
}
BENCHMARK(BM_TranslucentFillGrowth)->ArgName("n")->RangeMultiplier(2)->Range(1, 16)->Unit(benchmark::kMicrosecond);

// Reads two pictures and writes a third and does nothing else: as fast as a blend of separate
// pictures can ever be where memory, not arithmetic, sets the pace.
void XorFrames(uint8_t* dest, const uint8_t* a, const uint8_t* b, size_t n) {
  using TBytes = uint8_t __attribute__((vector_size(16)));
  for (size_t i = 0; i + 16 <= n; i += 16) {
    TBytes x, y;
    std::memcpy(&x, a + i, 16);
    std::memcpy(&y, b + i, 16);
    x ^= y;
    std::memcpy(dest + i, &x, 16);
  }
}

// One 32-bit frame three ways on the same pictures, each timed on its own, averaged per frame;
// also the floor above.
void BM_BlendFramePeers(benchmark::State& state) {
  auto old = Noise(kWidth, kHeight, pf32bit, 1), neu = Noise(kWidth, kHeight, pf32bit, 2);
  auto dest = Noise(kWidth, kHeight, pf32bit, 3), copy = Noise(kWidth, kHeight, pf32bit, 5);
  const int stride = kWidth * 4;
  // pixman's rows run top-down; the blend does not care which way round the run goes.
  pixman_image_t* source = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight,
                                                    reinterpret_cast<uint32_t*>(neu->Dib()->Bits()), stride);
  pixman_image_t* target = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight,
                                                    reinterpret_cast<uint32_t*>(old->Dib()->Bits()), stride);
  using TClock = std::chrono::steady_clock;
  double ours = 0, memcpyTime = 0, pixman = 0, floor = 0;
  int level = 1;
  for (auto _ : state) {
    auto t0 = TClock::now();
    BlendBitmaps(dest.get(), neu.get(), old.get(), 0, level, pf32bit, nullptr);
    benchmark::ClobberMemory();
    auto t1 = TClock::now();
    std::memcpy(copy->Dib()->Bits(), neu->Dib()->Bits(), neu->Dib()->ImageSize());
    benchmark::ClobberMemory();
    auto t2 = TClock::now();
    const pixman_color_t alpha{0, 0, 0, static_cast<uint16_t>(level * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&alpha);
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, target, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    pixman_image_unref(mask);
    benchmark::ClobberMemory();
    auto t3 = TClock::now();
    XorFrames(copy->Dib()->Bits(), old->Dib()->Bits(), neu->Dib()->Bits(), neu->Dib()->ImageSize());
    benchmark::ClobberMemory();
    auto t4 = TClock::now();
    ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
    floor += std::chrono::duration<double, std::micro>(t4 - t3).count();
    memcpyTime += std::chrono::duration<double, std::micro>(t2 - t1).count();
    pixman += std::chrono::duration<double, std::micro>(t3 - t2).count();
    level = NextLevel(level, 255);
  }
  pixman_image_unref(source);
  pixman_image_unref(target);
  const auto frames = static_cast<double>(state.iterations());
  state.counters["blend_us"] = ours / frames;
  state.counters["memcpy_us"] = memcpyTime / frames;
  state.counters["pixman_us"] = pixman / frames;
  state.counters["floor_us"] = floor / frames;
  state.counters["blend/memcpy"] = ours / memcpyTime;
  state.counters["blend/pixman"] = ours / pixman;
  state.counters["pixman/memcpy"] = pixman / memcpyTime;
  state.counters["blend/floor"] = ours / floor;
}
BENCHMARK(BM_BlendFramePeers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
