// The list-file codec on picture data: compressing and expanding the bytes of a 780 x 570 24-bit
// bitmap (about 1.3 MB), and loading a list file of 50 pictures, plain and compressed.
#include <benchmark/benchmark.h>

#include <memory>

#include "controlkit/lists/LZRW.h"
#include "controlkit/lists/SkinBitmapList.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace {

using namespace controlkit;

// A face-like picture: a vertical gradient, flat panels and a little noise, as skins are drawn.
std::unique_ptr<platform::TBitmap> SkinPicture(int w, int h, uint32_t seed) {
  auto b = std::make_unique<platform::TBitmap>();
  b->SetPixelFormat(platform::pf24bit);
  b->SetSize(w, h);
  // The generator's state depends only on the seed and wraps modulo 2^32, so a given seed and size
  // give the same picture on every run.
  uint32_t x = seed;
  for (int y = 0; y < h; ++y) {
    uint8_t* row = b->ScanLine(y);
    for (int i = 0; i < w; ++i) {
      x = x * 1103515245u + 12345u;
      // Cells of 40 x 30 pixels, every third one flat along a row or column: at i = 85, y = 35 the
      // sum is 2 + 1 = 3, so that pixel is panel.
      bool panel = (i / 40 + y / 30) % 3 == 0;
      // About one pixel in five gets noise of 0 to 7; the rest get none, which leaves runs of
      // equal bytes for the codec to find.
      uint8_t noise = static_cast<uint8_t>((x >> 16) % 5 == 0 ? (x >> 20) & 7 : 0);
      row[3 * i] = panel ? 0xC0 : static_cast<uint8_t>(y * 255 / h + noise);
      row[3 * i + 1] = panel ? 0xC0 : static_cast<uint8_t>(128 + noise);
      row[3 * i + 2] = panel ? 0xC0 : static_cast<uint8_t>(255 - y * 255 / h);
    }
  }
  return b;
}

platform::TMemoryStream PictureBytes() {
  platform::TMemoryStream s;
  SkinPicture(780, 570, 1)->SaveToStream(s);
  return s;
}

void BM_CompressBitmap(benchmark::State& state) {
  platform::TMemoryStream src = PictureBytes();
  for (auto _ : state) {
    platform::TMemoryStream out;
    // The source is shared by all passes, so each must start again from its first byte.
    src.SetPosition(0);
    CompressChunks(src, out, src.Size());
    benchmark::DoNotOptimize(out.Memory());
    // Packed size over original size: 0.25 would mean a quarter of the bytes remain.
    state.counters["ratio"] = static_cast<double>(out.Size()) / static_cast<double>(src.Size());
  }
  state.SetBytesProcessed(state.iterations() * src.Size());
}
BENCHMARK(BM_CompressBitmap)->Unit(benchmark::kMillisecond);

void BM_ExpandBitmap(benchmark::State& state) {
  platform::TMemoryStream src = PictureBytes();
  platform::TMemoryStream packed;
  src.SetPosition(0);
  // Packed once, before the timed loop, so that only expansion is measured.
  CompressChunks(src, packed, src.Size());
  for (auto _ : state) {
    platform::TMemoryStream out;
    packed.SetPosition(0);
    DecompressChunks(packed, out);
    benchmark::DoNotOptimize(out.Memory());
  }
  // Counted in decoded bytes.
  state.SetBytesProcessed(state.iterations() * src.Size());
}
BENCHMARK(BM_ExpandBitmap)->Unit(benchmark::kMillisecond);

void BM_LoadListFile(benchmark::State& state) {
  const bool compressed = state.range(0) != 0;
  TSkinBitmapList list;
  list.SetDefaultCompressed(compressed);
  // Each temporary picture is destroyed at the end of its statement, so the list item must not
  // hold on to the pointer. The seeds change only the noise.
  for (int i = 0; i < 50; ++i)
    static_cast<TSkinBitmapListItem*>(list.Add())->SetBitmap(SkinPicture(120, 40, static_cast<uint32_t>(i)).get());
  platform::TMemoryStream file;
  list.SaveToStream(file, true);
  for (auto _ : state) {
    TSkinBitmapList loaded;
    file.SetPosition(0);
    loaded.LoadFromStream(file, true);
    benchmark::DoNotOptimize(loaded.Count());
  }
  // Counted in file bytes, so the plain and compressed runs have different bases; compare their
  // times rather than their rates.
  state.SetBytesProcessed(state.iterations() * file.Size());
  state.counters["file_kb"] = static_cast<double>(file.Size()) / 1024.0;
}
BENCHMARK(BM_LoadListFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
