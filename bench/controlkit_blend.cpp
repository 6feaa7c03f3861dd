// The control kit's alpha blend of two 24-bit pictures against pixman's copy + OVER through a
// constant mask, which computes the same mix (dest = s2, then dest = f x s1 + (1 - f) x dest) on the
// same pixels: in pixman's 24-bit format (the very bytes we blend) and in its 32-bit one (its
// fastest path). Window-sized pictures (780 x 570 = 16N pixels) and growth from N to 16N by height.
// The blend is timed as the kit runs it, in place into the first picture. Each factor takes another
// form of the blend: 0.6 (the default strength, a float) the 16-bit fixed point, 0.5 the same with
// halves to even, 0.02 (a float) the 24-bit one, 0.1 (a double whose products land on exact
// halves) the table. Prints the time ratios ours / pixman per size for 0.6 and 0.02 at the end.
//   build/bench/bench_controlkit_blend [--benchmark_repetitions=3]
#include <benchmark/benchmark.h>

#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "controlkit/drawing/SkinEffects.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace {

constexpr int kWidth = 780, kHeight = 570;
constexpr int kSizes[] = {1, 2, 4, 8, 16};  // pixels in units of N = 780 x 570 / 16
int HeightOf(int n) { return kHeight * n / 16; }

std::unique_ptr<platform::TBitmap> Picture(int w, int h, uint32_t seed) {
  auto b = std::make_unique<platform::TBitmap>();
  b->SetPixelFormat(platform::pf24bit);
  b->SetSize(w, h);
  uint32_t x = seed;
  for (int y = 0; y < h; ++y) {
    uint8_t* row = b->ScanLine(y);
    for (int i = 0; i < w * 3; ++i) {
      x = x * 1103515245u + 12345u;
      row[i] = static_cast<uint8_t>(x >> 16);
    }
  }
  return b;
}

struct TPixmanImage {
  pixman_image_t* Image = nullptr;
  TPixmanImage(const TPixmanImage&) = delete;
  TPixmanImage& operator=(const TPixmanImage&) = delete;
  // The bitmap's pixels in pixman's 24-bit (same bytes) or 32-bit opaque format.
  TPixmanImage(platform::TBitmap& b, pixman_format_code_t format) {
    Image = pixman_image_create_bits(format, b.Width(), b.Height(), nullptr, 0);
    auto* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(Image));
    const int stride = pixman_image_get_stride(Image);
    for (int y = 0; y < b.Height(); ++y) {
      const uint8_t* s = b.ScanLine(y);
      uint8_t* d = bits + static_cast<size_t>(y) * stride;
      if (format == PIXMAN_r8g8b8) {
        std::memcpy(d, s, static_cast<size_t>(b.Width()) * 3);
      } else {
        for (int x = 0; x < b.Width(); ++x) {
          std::memcpy(d + x * 4, s + x * 3, 3);
          d[x * 4 + 3] = 0xFF;
        }
      }
    }
  }
  ~TPixmanImage() { pixman_image_unref(Image); }
};

void BM_Ours(benchmark::State& state, double factor) {
  const int h = HeightOf(static_cast<int>(state.range(0)));
  auto s1 = Picture(kWidth, h, 1), s2 = Picture(kWidth, h, 2);
  for (auto _ : state) {
    controlkit::BlendBitmaps(*s1, *s2, {0, 0, kWidth, h}, *s1, {0, 0}, factor);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * h);
}

void BM_Pixman(benchmark::State& state, pixman_format_code_t format) {
  const int h = HeightOf(static_cast<int>(state.range(0)));
  auto b1 = Picture(kWidth, h, 1), b2 = Picture(kWidth, h, 2);
  TPixmanImage s1(*b1, format), s2(*b2, format), dest(*b1, format);
  const pixman_color_t strength = {0, 0, 0, static_cast<uint16_t>(0.6 * 0xFFFF + 0.5)};
  pixman_image_t* mask = pixman_image_create_solid_fill(&strength);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, s2.Image, nullptr, dest.Image, 0, 0, 0, 0, 0, 0, kWidth, h);
    pixman_image_composite32(PIXMAN_OP_OVER, s1.Image, mask, dest.Image, 0, 0, 0, 0, 0, 0, kWidth, h);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(mask);
  state.SetItemsProcessed(state.iterations() * kWidth * h);
}

// Keeps every run's CPU time per iteration (the mean of repetitions when there are some).
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean")
        Times[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, double> factors[] = {
      {"Ours/0.6", double(0.6f)}, {"Ours/0.5", 0.5}, {"Ours/0.02", double(0.02f)}, {"Ours/0.1", 0.1}};
  const std::pair<const char*, pixman_format_code_t> formats[] = {{"Pixman/r8g8b8", PIXMAN_r8g8b8},
                                                                  {"Pixman/x8r8g8b8", PIXMAN_x8r8g8b8}};
  for (const auto& [name, factor] : factors) {
    auto* b = benchmark::RegisterBenchmark(name, BM_Ours, factor)->Unit(benchmark::kMicrosecond);
    for (int n : kSizes) b->Arg(n);
  }
  for (const auto& [name, format] : formats) {
    auto* b = benchmark::RegisterBenchmark(name, BM_Pixman, format)->Unit(benchmark::kMicrosecond);
    for (int n : kSizes) b->Arg(n);
  }
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-8s %8s %10s %10s %12s %12s\n", "size", "pixels", "factor", "ours us", "/ pix 24bit",
              "/ pix 32bit");
  for (const char* factor : {"0.6", "0.02"})
    for (int n : kSizes) {
      const std::string arg = std::to_string(n);
      const double ours = reporter.Times[std::string("Ours/") + factor + "/" + arg],
                   p24 = reporter.Times["Pixman/r8g8b8/" + arg], p32 = reporter.Times["Pixman/x8r8g8b8/" + arg];
      if (ours <= 0) continue;
      std::printf("%5dN %10d %10s %10.1f %12.3f %12.3f\n", n, kWidth * HeightOf(n), factor, ours,
                  p24 > 0 ? ours / p24 : 0.0, p32 > 0 ? ours / p32 : 0.0);
    }
  benchmark::Shutdown();
  return 0;
}
