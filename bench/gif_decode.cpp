// GIF decoding side by side with giflib on the same data: a large photo-like still, a 100-frame
// animation and an interlaced picture, all encoded by giflib in the set-up. Prints the time ratio
// (ours / giflib in CPU time, lower is better) and the peak heap each decoder needs for one picture.
// For the animation also decoding plus composing every frame, as the viewer shows it once round:
// ours through TGIFImage, giflib's slurped frames composed into one canvas the plain way; the
// ratios are printed against our decoding alone (target <= 1.5) and against giflib's (target
// <= 0.5). Run with --benchmark_repetitions=5: the fastest run of each counts.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "htmlview/images/Gif.h"
#include "htmlview/images/GifImage.h"

// Heap accounting for both decoders: every allocation of the process goes through here.
extern "C" {
// glibc's own entry points. The replacements below must call these, because calling malloc from
// inside malloc would recurse.
void* __libc_malloc(size_t);
void __libc_free(void*);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {
// Live bytes and their high-water mark, shared by all threads and therefore atomic. Both are
// constant-initialised, so allocations made before main are counted correctly too.
std::atomic<int64_t> gHeapNow{0};
std::atomic<int64_t> gHeapPeak{0};
// Adds delta, then raises the peak if the new total exceeds it. A failed exchange reloads peak, so
// the loop ends as soon as another thread has stored a value at least as high. With a total of 120
// and a peak of 100 the peak becomes 120. Nothing here may allocate, since it runs inside malloc.
void Count(int64_t delta) {
  const int64_t now = gHeapNow += delta;
  int64_t peak = gHeapPeak.load();
  while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now)) {
  }
}
}  // namespace

extern "C" {
void* malloc(size_t n) {
  void* p = __libc_malloc(n);
  // Counts the usable size, not n, because free gets only the pointer and must subtract exactly
  // what was added.
  if (p) Count(static_cast<int64_t>(malloc_usable_size(p)));
  return p;
}
void free(void* p) {
  // The size has to be read while the block is still allocated.
  if (p) Count(-static_cast<int64_t>(malloc_usable_size(p)));
  __libc_free(p);
}
void* calloc(size_t n, size_t size) {
  void* p = __libc_calloc(n, size);
  if (p) Count(static_cast<int64_t>(malloc_usable_size(p)));
  return p;
}
void* realloc(void* old, size_t n) {
  // Taken before the call, which may release the old block. Growing a block from 100 usable bytes
  // to 300 adds 200.
  const int64_t before = old ? static_cast<int64_t>(malloc_usable_size(old)) : 0;
  void* p = __libc_realloc(old, n);
  if (p) Count(static_cast<int64_t>(malloc_usable_size(p)) - before);
  else if (n == 0) Count(-before);
  return p;
}
void* memalign(size_t align, size_t n) {
  void* p = __libc_memalign(align, n);
  if (p) Count(static_cast<int64_t>(malloc_usable_size(p)));
  return p;
}
void* aligned_alloc(size_t align, size_t n) { return memalign(align, n); }
int posix_memalign(void** out, size_t align, size_t n) {
  *out = memalign(align, n);
  // This function reports failure through its return value; 12 is ENOMEM on Linux.
  return *out ? 0 : 12;
}
}

namespace {

// Input for the encoder. Frames[i] holds palette indices, one byte per pixel, row by row, and
// Rects[i] places it, so both vectors need the same length.
struct TPicture {
  TPicture(int width, int height) : Width(width), Height(height) {}
  int Width = 0, Height = 0;
  bool Interlaced = false;
  std::vector<std::vector<uint8_t>> Frames;  // full-size first frame, then rectangles
  // Left, top, width and height; the frame at the same index must hold width * height bytes.
  std::vector<std::array<int, 4>> Rects;
};

// giflib's output callback: appends to the vector that was given to EGifOpen as user data.
// Returning len tells giflib that everything was written.
int Write(GifFileType* gif, const GifByteType* data, int len) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + len);
  return len;
}

// The calls follow the order of the blocks in a GIF stream: screen descriptor with the global
// palette, loop extension, then for each frame its control block, descriptor and rows.
std::vector<uint8_t> EncodeWithGiflib(const TPicture& pic) {
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, Write, &error);
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  for (int i = 0; i < 256; ++i) {
    map->Colors[i].Red = static_cast<GifByteType>(i);
    map->Colors[i].Green = static_cast<GifByteType>((i * 7) & 255);
    map->Colors[i].Blue = static_cast<GifByteType>(255 - i);
  }
  // Selects GIF89a, which defines the extensions used below. It has to come before the screen
  // descriptor, as the header is written with that.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, pic.Width, pic.Height, 8, 0, map);
  if (pic.Frames.size() > 1) {
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    // Sub-block id 1 followed by a 16-bit loop count, low byte first; 0 repeats for ever.
    const uint8_t loop[3] = {1, 0, 0};
    EGifPutExtensionBlock(gif, 3, loop);
    EGifPutExtensionTrailer(gif);
  }
  // First row and row distance of the four interlace passes. For a height of 10 the rows go out as
  // 0 8, then 4, then 2 6, then 1 3 5 7 9.
  static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  for (size_t f = 0; f < pic.Frames.size(); ++f) {
    const auto& r = pic.Rects[f];
    if (pic.Frames.size() > 1) {
      // A control block applies to the image after it, so it precedes the descriptor. Disposal 1
      // sits in bits 2 to 4, giving 0x04; the transparency bit is clear, and the delay is 4
      // hundredths of a second, low byte first.
      const uint8_t control[4] = {0x04, 4, 0, 0};  // keep the frame, 40 ms
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    }
    // With no local colour map the frame uses the global one.
    EGifPutImageDesc(gif, r[0], r[1], r[2], r[3], pic.Interlaced, nullptr);
    std::vector<uint8_t> row(static_cast<size_t>(r[2]));
    auto put = [&](int y) {
      // EGifPutLine takes a non-const row, so each row passes through a scratch copy and pic stays
      // untouched.
      std::memcpy(row.data(), pic.Frames[f].data() + static_cast<size_t>(y) * r[2], row.size());
      EGifPutLine(gif, row.data(), r[2]);
    };
    if (pic.Interlaced) {
      for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < r[3]; y += kStep[pass]) put(y);
    } else {
      for (int y = 0; y < r[3]; ++y) put(y);
    }
  }
  EGifCloseFile(gif, &error);
  // giflib keeps its own copy of the palette, so this one is still ours to free after closing.
  GifFreeMapObject(map);
  return out;
}

// Smooth shading with grain, as a photo reduced to 256 colours looks to a compressor.
std::vector<uint8_t> Photo(int w, int h, unsigned seed, double phase) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The waves stay within 128 +- 100, and the grain adds -4 to 4, so values run from about 24
      // to 232 and the clamp is only a guard.
      const double v = 128 + 60 * std::sin(x * 0.013 + phase) * std::cos(y * 0.017) + 40 * std::sin((x + y) * 0.004);
      px[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(std::clamp<int>(int(v) + int(rng() % 9) - 4, 0, 255));
    }
  return px;
}

// Encodes the three pictures on the first call and returns the same map afterwards. Main calls it
// before the benchmarks run, which keeps encoding out of the timings. Look up only the names in
// kNames: operator[] would add an empty entry for another.
std::map<std::string, std::vector<uint8_t>>& Files() {
  static std::map<std::string, std::vector<uint8_t>> files = [] {
    std::map<std::string, std::vector<uint8_t>> m;
    TPicture still(1600, 1200);
    still.Frames.push_back(Photo(still.Width, still.Height, 1, 0));
    still.Rects.push_back({0, 0, still.Width, still.Height});
    m["still"] = EncodeWithGiflib(still);

    TPicture anim(320, 240);
    anim.Frames.push_back(Photo(anim.Width, anim.Height, 2, 0));
    anim.Rects.push_back({0, 0, anim.Width, anim.Height});
    for (int i = 1; i < 100; ++i) {
      anim.Frames.push_back(Photo(160, 120, 2 + i, i * 0.1));
      // The offsets wrap at 160 and 120, so a 160 x 120 frame always fits the 320 x 240 screen.
      // For i = 23 they are 161 % 160 = 1 and 115.
      anim.Rects.push_back({(i * 7) % 160, (i * 5) % 120, 160, 120});
    }
    m["animation"] = EncodeWithGiflib(anim);

    TPicture interlaced(1024, 768);
    interlaced.Interlaced = true;
    interlaced.Frames.push_back(Photo(interlaced.Width, interlaced.Height, 3, 1));
    interlaced.Rects.push_back({0, 0, interlaced.Width, interlaced.Height});
    m["interlaced"] = EncodeWithGiflib(interlaced);
    return m;
  }();
  return files;
}

// A read position in borrowed data; Pos never passes the end of Data.
struct TReader {
  const std::vector<uint8_t>* Data;
  size_t Pos = 0;
};
int Read(GifFileType* gif, GifByteType* buf, int len) {
  auto* r = static_cast<TReader*>(gif->UserData);
  // Near the end fewer bytes than asked for are returned, and 0 once the data is used up.
  const size_t n = std::min(static_cast<size_t>(len), r->Data->size() - r->Pos);
  std::memcpy(buf, r->Data->data() + r->Pos, n);
  r->Pos += n;
  return static_cast<int>(n);
}

GifFileType* GiflibDecode(const std::vector<uint8_t>& data) {
  // The reader lives only during this call while gif keeps its address, so everything must be read
  // here by DGifSlurp; afterwards the handle is good for its saved images and for closing.
  TReader reader{&data};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, Read, &error);
  if (!gif || DGifSlurp(gif) != GIF_OK) std::fprintf(stderr, "giflib failed\n");
  return gif;
}

void GiflibFree(GifFileType* gif) {
  int error = 0;
  DGifCloseFile(gif, &error);
}

void BM_Ours(benchmark::State& state, const char* name) {
  const auto& data = Files()[name];
  for (auto _ : state) {
    // A new decoder each round, so allocating and freeing are timed as they are for giflib.
    htmlview::TGif gif;
    gif.Decode(data.data(), data.size());
    benchmark::DoNotOptimize(gif.Image(0).Pixels.data());
  }
  // Throughput counts compressed bytes, not pixels.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

void BM_Giflib(benchmark::State& state, const char* name) {
  const auto& data = Files()[name];
  for (auto _ : state) {
    GifFileType* gif = GiflibDecode(data);
    benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
    GiflibFree(gif);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

// Decoding plus composing every frame in turn, as the viewer loads a GIF and shows it once round.
void BM_OursWithFrames(benchmark::State& state, const char* name) {
  const auto& data = Files()[name];
  for (auto _ : state) {
    htmlview::TGif gif;
    gif.Decode(data.data(), data.size());
    htmlview::TGIFImage image(std::move(gif));
    // Frame numbers start at 1 here, unlike the image indices of TGif.
    for (int frame = 1; frame <= image.NumFrames(); ++frame)
      benchmark::DoNotOptimize(image.FrameBitmap(frame).Dib()->Bits());
  }
}

// giflib's frames composed one over the other into one 24-bit canvas, each frame's pixels through
// its colour map, transparent ones left alone; restoring the background clears the rectangle.
void GiflibCompose(GifFileType* gif, std::vector<uint8_t>& canvas) {
  const int w = gif->SWidth, h = gif->SHeight;
  // Starts from black; after the first round assign reuses the canvas memory.
  canvas.assign(size_t(w) * h * 3, 0);
  for (int f = 0; f < gif->ImageCount; ++f) {
    const SavedImage& image = gif->SavedImages[f];
    GraphicsControlBlock control{};
    // A frame without a control block leaves this value in place. It is -1, which equals no pixel
    // byte, so nothing is skipped as transparent.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, f, &control);
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& d = image.ImageDesc;
    // Clips the frame to the screen. A frame 160 wide at left 200 on a 320 wide screen gets right
    // = 320 and draws 120 columns, while source rows still advance by 160.
    const int right = std::min(d.Left + d.Width, w), bottom = std::min(d.Top + d.Height, h);
    for (int y = d.Top; y < bottom; ++y) {
      const GifByteType* src = image.RasterBits + size_t(y - d.Top) * d.Width;
      uint8_t* dst = canvas.data() + (size_t(y) * w + d.Left) * 3;
      for (int x = 0; x < right - d.Left; ++x) {
        // Also skips indices beyond the palette, which would read past its end.
        if (src[x] == control.TransparentColor || src[x] >= map->ColorCount) continue;
        const GifColorType& c = map->Colors[src[x]];
        dst[3 * x] = c.Blue;
        dst[3 * x + 1] = c.Green;
        dst[3 * x + 2] = c.Red;
      }
    }
    benchmark::DoNotOptimize(canvas.data());
    // Clearing waits until the finished frame has been handed over, so only the next frame sees
    // the emptied rectangle.
    if (control.DisposalMode == DISPOSE_BACKGROUND)
      for (int y = d.Top; y < bottom; ++y)
        std::memset(canvas.data() + (size_t(y) * w + d.Left) * 3, 0, size_t(right - d.Left) * 3);
  }
}

void BM_GiflibWithFrames(benchmark::State& state, const char* name) {
  const auto& data = Files()[name];
  std::vector<uint8_t> canvas;
  for (auto _ : state) {
    GifFileType* gif = GiflibDecode(data);
    GiflibCompose(gif, canvas);
    GiflibFree(gif);
  }
}

const char* const kNames[] = {"still", "animation", "interlaced"};

// Both decoders must see the same pixels, or the timing compares different work.
bool SamePixels(const char* name) {
  const auto& data = Files()[name];
  htmlview::TGif ours;
  ours.Decode(data.data(), data.size());
  GifFileType* peer = GiflibDecode(data);
  bool same = peer->ImageCount == ours.ImageCount();
  for (int i = 0; same && i < peer->ImageCount; ++i) {
    const SavedImage& s = peer->SavedImages[i];
    const auto& p = ours.Image(i).Pixels;
    // The size is checked first, which keeps memcmp within both buffers; the first difference ends
    // the loop.
    same = p.size() == size_t(s.ImageDesc.Width) * s.ImageDesc.Height &&
           std::memcmp(p.data(), s.RasterBits, p.size()) == 0;
  }
  GiflibFree(peer);
  return same;
}

// Returns how far the heap rose above its level at the start, including memory that decode frees
// again. Allocations of other threads count too, so nothing else should be running.
template <class F>
int64_t PeakHeap(F decode) {
  const int64_t base = gHeapNow.load();
  gHeapPeak = base;
  decode();
  return gHeapPeak.load() - base;
}

// The fastest run of each, in CPU time (steadier than wall time on a busy machine).
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // Skips the mean, median and other aggregates that repetitions add.
      if (r.run_type != Run::RT_Iteration) continue;
      double& best = Times[r.run_name.function_name];
      // A new map entry is 0, which stands for no run yet.
      if (best == 0 || r.GetAdjustedCPUTime() < best) best = r.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char** argv) {
  for (const char* name : kNames) {
    benchmark::RegisterBenchmark((std::string("Ours/") + name).c_str(), BM_Ours, name)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Giflib/") + name).c_str(), BM_Giflib, name)->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("OursWithFrames/animation", BM_OursWithFrames, "animation")->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("GiflibWithFrames/animation", BM_GiflibWithFrames, "animation")
      ->Unit(benchmark::kMillisecond);
  // Takes the library's own flags out of argv, and must run before the benchmarks do.
  benchmark::Initialize(&argc, argv);
  for (const char* name : kNames)
    std::printf("%-10s %8zu bytes, same pixels as giflib: %s\n", name, Files()[name].size(),
                SamePixels(name) ? "yes" : "NO");
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-10s %12s %14s %14s\n", "picture", "time ratio", "peak heap ours", "peak giflib");
  for (const char* name : kNames) {
    const auto& data = Files()[name];
    // Measured after the timed runs, on one decode including its release.
    const int64_t ours = PeakHeap([&] {
      htmlview::TGif gif;
      gif.Decode(data.data(), data.size());
    });
    const int64_t peer = PeakHeap([&] { GiflibFree(GiflibDecode(data)); });
    const double a = reporter.Times[std::string("Ours/") + name], b = reporter.Times[std::string("Giflib/") + name];
    // A picture left out by a benchmark filter has time 0, so the ratio prints as 0 instead of
    // dividing by it.
    std::printf("%-10s %12.3f %12.2f MB %12.2f MB\n", name, b > 0 ? a / b : 0.0, ours / 1048576.0, peer / 1048576.0);
  }
  const double decode = reporter.Times["Ours/animation"], withFrames = reporter.Times["OursWithFrames/animation"],
               peerWithFrames = reporter.Times["GiflibWithFrames/animation"];
  // The summary needs both divisors, so it is left out when a filter skipped either benchmark.
  if (decode > 0 && peerWithFrames > 0) {
    std::printf("\nanimation, decoding + composing all 100 frames: ours %.2f ms, giflib %.2f ms;\n"
                "ours decoding alone %.2f ms\n",
                withFrames, peerWithFrames, decode);
    std::printf("  ours with frames / ours decoding:   %6.3f (target <= 1.5)\n", withFrames / decode);
    std::printf("  ours with frames / giflib + frames: %6.3f (target <= 0.5)\n", withFrames / peerWithFrames);
  }
  benchmark::Shutdown();
  return 0;
}
