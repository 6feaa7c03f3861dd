// Block-transfer speed on a window-sized 32-bit bitmap, against a plain memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gfx/bitmaps/Blit.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/drawing/Region.h"

using namespace platform;

namespace {

constexpr int kWidth = 780, kHeight = 570;

// Fills the whole pixel buffer from a fixed seed, so two bitmaps of equal size and depth hold the
// same bytes and runs stay comparable. Bits 16 to 23 of the state are used because the low bits of
// such a generator repeat after a short period.
std::shared_ptr<TDib> Noise(int w, int h, int bits) {
  auto dib = TDib::Create(w, h, bits);
  uint32_t seed = 12345;
  for (size_t i = 0; i < dib->ImageSize(); ++i) {
    seed = seed * 1103515245 + 12345;
    dib->Bits()[i] = static_cast<uint8_t>(seed >> 16);
  }
  return dib;
}

void BM_Memcpy(benchmark::State& state) {
  auto src = Noise(kWidth, kHeight, 32), dst = Noise(kWidth, kHeight, 32);
  for (auto _ : state) {
    std::memcpy(dst->Bits(), src->Bits(), src->ImageSize());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(src->ImageSize()));
}
BENCHMARK(BM_Memcpy);

void BM_BitBltSrcCopy(benchmark::State& state) {
  TDeviceContext src(Noise(kWidth, kHeight, 32)), dst(Noise(kWidth, kHeight, 32));
  for (auto _ : state) {
    BitBlt(&dst, 0, 0, kWidth, kHeight, &src, 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
  // Four bytes per pixel, so one iteration counts as 780 * 570 * 4 = 1,778,400 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_BitBltSrcCopy);

// A sprite drawn through a monochrome mask: SRCAND with the mask, then SRCPAINT with the sprite.
void BM_MaskedBlit(benchmark::State& state) {
  TDeviceContext mask(Noise(kWidth, kHeight, 1)), sprite(Noise(kWidth, kHeight, 32)), dst(Noise(kWidth, kHeight, 32));
  // By the GDI convention a monochrome source takes the text colour for its 0 bits and the
  // background colour for its 1 bits. Under SRCAND, black then clears the destination and white
  // keeps it.
  dst.SetTextColor(clBlack);
  dst.SetBkColor(clWhite);
  for (auto _ : state) {
    BitBlt(&dst, 0, 0, kWidth, kHeight, &mask, 0, 0, SRCAND);
    // Repeating the pair gives the same pixels again, since (((d & m) | s) & m) | s equals (d & m)
    // | s; only the first round changes the picture.
    BitBlt(&dst, 0, 0, kWidth, kHeight, &sprite, 0, 0, SRCPAINT);
    benchmark::ClobberMemory();
  }
  // Destination bytes count once, although two transfers touch them.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_MaskedBlit);

void BM_StretchBltColorOnColor(benchmark::State& state) {
  TDeviceContext src(Noise(kWidth / 2, kHeight / 2, 32)), dst(Noise(kWidth, kHeight, 32));
  dst.SetStretchBltMode(COLORONCOLOR);
  for (auto _ : state) {
    // Doubles 390 x 285 to 780 x 570, so each source pixel covers a 2 x 2 block.
    StretchBlt(&dst, 0, 0, kWidth, kHeight, &src, 0, 0, kWidth / 2, kHeight / 2, SRCCOPY);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_StretchBltColorOnColor);

// A window outline: an ellipse of colour on a key-coloured background.
void BM_RegionFromBitmap(benchmark::State& state) {
  auto dib = TDib::Create(kWidth, kHeight, 32);
  // The key colour must differ from the brush and pen colours, or parts of the ellipse would count
  // as background.
  dib->Fill(clFuchsia);
  TDeviceContext dc(dib);
  HBRUSH brush = CreateSolidBrush(clNavy);
  HPEN pen = CreatePen(PS_SOLID, 3, clYellow);
  dc.SelectObject(brush);
  dc.SelectObject(pen);
  Ellipse(&dc, 10, 10, kWidth - 10, kHeight - 10);
  size_t rects = 0;
  for (auto _ : state) {
    TRegion region = CreateRegionFromBitmap(*dib, clFuchsia);
    rects = region.Rects().size();
    benchmark::DoNotOptimize(region);
  }
  state.counters["rects"] = static_cast<double>(rects);
  DeleteObject(brush);
  DeleteObject(pen);
}
BENCHMARK(BM_RegionFromBitmap);

}  // namespace

BENCHMARK_MAIN();
