#include "platform/media/SoundEngine.h"

#include <algorithm>
#include <bit>
#include <thread>

#include "platform/base/Clock.h"

namespace platform {

static_assert(std::endian::native == std::endian::little, "PCM samples are read in the machine's order");

namespace {

constexpr uint64_t kOne = uint64_t{1} << 32;  // one frame in 32.32 fixed point
constexpr uint32_t kChunkFrames = 1024;

// One sample of a frame, scaled to 16 bits.
template <int Bits>
inline int32_t Sample(const TSoundVoice& v, uint32_t frame, int channel) {
  const uint32_t i = frame * v.Format.nChannels + static_cast<uint32_t>(channel);
  if constexpr (Bits == 8)
    return (int32_t{reinterpret_cast<const uint8_t*>(v.Storage.get())[i]} - 128) * 256;
  else
    return v.Storage[i];
}

// Straight copy at the output rate: sums samples times gains into the accumulator. The inner loop
// has a fixed trip count, which the compiler turns into vector code.
template <int Bits, int Channels>
void MixStraight(const TSoundVoice& v, uint32_t frame, int32_t* acc, uint32_t n, int32_t gl, int32_t gr) {
  constexpr uint32_t kBlock = 16;
  uint32_t i = 0;
  if constexpr (Bits == 16) {
    const int16_t* s = v.Storage.get() + size_t{frame} * Channels;
    for (; i + kBlock <= n; i += kBlock) {
      int32_t* a = acc + 2 * i;
      const int16_t* p = s + Channels * i;
      for (uint32_t j = 0; j < kBlock; ++j) {
        const int32_t l = p[Channels * j], r = p[Channels * j + Channels - 1];
        a[2 * j] += (l * gl) >> 16;
        a[2 * j + 1] += (r * gr) >> 16;
      }
    }
  } else {
    const uint8_t* s = reinterpret_cast<const uint8_t*>(v.Storage.get()) + size_t{frame} * Channels;
    for (; i + kBlock <= n; i += kBlock) {
      int32_t* a = acc + 2 * i;
      const uint8_t* p = s + Channels * i;
      for (uint32_t j = 0; j < kBlock; ++j) {
        const int32_t l = (p[Channels * j] - 128) * 256, r = (p[Channels * j + Channels - 1] - 128) * 256;
        a[2 * j] += (l * gl) >> 16;
        a[2 * j + 1] += (r * gr) >> 16;
      }
    }
  }
  for (; i < n; ++i) {
    acc[2 * i] += (Sample<Bits>(v, frame + i, 0) * gl) >> 16;
    acc[2 * i + 1] += (Sample<Bits>(v, frame + i, Channels - 1) * gr) >> 16;
  }
}

// Linear interpolation between a frame and the next one; every frame read lies inside the buffer.
template <int Bits, int Channels>
void MixLinear(const TSoundVoice& v, uint64_t pos, uint64_t step, int32_t* acc, uint32_t n, int32_t gl,
               int32_t gr) {
  for (uint32_t i = 0; i < n; ++i, pos += step) {
    const uint32_t frame = static_cast<uint32_t>(pos >> 32);
    const int32_t f = static_cast<int32_t>((pos >> 17) & 0x7FFF);  // 15-bit fraction
    const int32_t l0 = Sample<Bits>(v, frame, 0), l1 = Sample<Bits>(v, frame + 1, 0);
    const int32_t l = l0 + (((l1 - l0) * f) >> 15);
    int32_t r = l;
    if constexpr (Channels == 2) {
      const int32_t r0 = Sample<Bits>(v, frame, 1), r1 = Sample<Bits>(v, frame + 1, 1);
      r = r0 + (((r1 - r0) * f) >> 15);
    }
    acc[2 * i] += (l * gl) >> 16;
    acc[2 * i + 1] += (r * gr) >> 16;
  }
}

// The last frame of the buffer: its neighbour is the first frame when looping, silence otherwise.
template <int Bits, int Channels>
void MixLastFrame(const TSoundVoice& v, uint64_t pos, bool looping, int32_t* acc, int32_t gl, int32_t gr) {
  const uint32_t frame = v.Frames - 1;
  const int32_t f = static_cast<int32_t>((pos >> 17) & 0x7FFF);
  int32_t side[2];
  for (int c = 0; c < 2; ++c) {
    const int channel = Channels == 2 ? c : 0;
    const int32_t s0 = Sample<Bits>(v, frame, channel);
    const int32_t s1 = looping ? Sample<Bits>(v, 0, channel) : 0;
    side[c] = s0 + (((s1 - s0) * f) >> 15);
  }
  acc[0] += (side[0] * gl) >> 16;
  acc[1] += (side[1] * gr) >> 16;
}

// Mixes frames of one voice into the accumulator and returns its new cursor.
template <int Bits, int Channels>
uint64_t MixVoice(TSoundVoice& v, uint64_t pos, uint64_t step, int32_t* acc, uint32_t frames) {
  const uint64_t end = uint64_t{v.Frames} << 32;
  const bool looping = v.Looping.load(std::memory_order_relaxed);
  const int32_t gl = v.GainLeft.load(std::memory_order_relaxed);
  const int32_t gr = v.GainRight.load(std::memory_order_relaxed);
  uint32_t done = 0;
  while (done < frames) {
    if (pos >= end) {
      if (!looping) {
        v.Playing = false;
        return 0;
      }
      pos %= end;
    }
    const uint32_t frame = static_cast<uint32_t>(pos >> 32);
    uint32_t n;
    if (step == kOne && (pos & (kOne - 1)) == 0) {
      n = std::min(frames - done, v.Frames - frame);
      MixStraight<Bits, Channels>(v, frame, acc + 2 * done, n, gl, gr);
      pos += uint64_t{n} << 32;
    } else if (frame + 1 < v.Frames) {
      const uint64_t room = ((uint64_t{v.Frames} - 1) << 32) - pos;  // up to the last frame
      n = static_cast<uint32_t>(std::min<uint64_t>(frames - done, (room + step - 1) / step));
      MixLinear<Bits, Channels>(v, pos, step, acc + 2 * done, n, gl, gr);
      pos += uint64_t{n} * step;
    } else {
      n = 1;
      MixLastFrame<Bits, Channels>(v, pos, looping, acc + 2 * done, gl, gr);
      pos += step;
    }
    done += n;
  }
  return pos;
}

using TMixVoice = uint64_t (*)(TSoundVoice&, uint64_t, uint64_t, int32_t*, uint32_t);

TMixVoice MixerFor(const WAVEFORMATEX& f) {
  if (f.wBitsPerSample == 8) return f.nChannels == 1 ? MixVoice<8, 1> : MixVoice<8, 2>;
  return f.nChannels == 1 ? MixVoice<16, 1> : MixVoice<16, 2>;
}

// Moves a voice's cursor on by a 32.32 number of its frames without reading its samples.
uint64_t SkipVoice(TSoundVoice& v, uint64_t pos, unsigned __int128 advance) {
  const uint64_t end = uint64_t{v.Frames} << 32;
  const unsigned __int128 next = pos + advance;
  if (next < end) return static_cast<uint64_t>(next);
  if (!v.Looping.load(std::memory_order_relaxed)) {
    v.Playing = false;
    return 0;
  }
  return static_cast<uint64_t>(next % end);
}

// The cursor a voice starts a mix or a skip from: a pending rewind, else where it stands.
uint64_t StartPosition(TSoundVoice& v) {
  const int64_t seek = v.PendingSeek.exchange(-1);
  return seek >= 0 ? static_cast<uint64_t>(seek) << 32 : v.Cursor.load(std::memory_order_relaxed);
}

}  // namespace

TSoundVoice::TSoundVoice(const WAVEFORMATEX& format, uint32_t bytes, const void* owner)
    : Owner(owner),
      Format(format),
      Size(bytes / format.nBlockAlign * format.nBlockAlign),
      Frames(bytes / format.nBlockAlign),
      Storage(std::make_unique<int16_t[]>((Size + 1) / 2)),
      Frequency(format.nSamplesPerSec) {
  // Silence to start with.
  if (format.wBitsPerSample == 8) std::fill_n(Bytes(), Size, uint8_t{128});
}

uint64_t TSoundVoice::PlayFrame() const {
  const int64_t seek = PendingSeek.load();
  return seek >= 0 ? static_cast<uint64_t>(seek) : Cursor.load(std::memory_order_acquire) >> 32;
}

TSoundEngine::TSoundEngine(const char* name, uint32_t rate, uint32_t periodFrames)
    : FName(name), FRate(rate), FPeriodFrames(periodFrames), FAccumulator(2 * kChunkFrames) {}

bool TSoundEngine::Attach(TSoundVoice* voice) {
  std::lock_guard lock(FVoicesLock);
  for (auto& slot : FVoices)
    if (!slot.load()) {
      slot.store(voice);
      return true;
    }
  return false;
}

void TSoundEngine::Detach(TSoundVoice* voice) {
  {
    std::lock_guard lock(FVoicesLock);
    for (auto& slot : FVoices)
      if (slot.load() == voice) slot.store(nullptr);
  }
  // A mix that started before the slot was cleared may still read the voice: let it finish.
  const uint32_t mixing = FMixing.load();
  if (mixing & 1)
    while (FMixing.load() == mixing) std::this_thread::yield();
}

void TSoundEngine::ForEachVoice(const std::function<void(TSoundVoice&)>& action) {
  std::lock_guard lock(FVoicesLock);
  for (auto& slot : FVoices)
    if (TSoundVoice* voice = slot.load()) action(*voice);
}

void TSoundEngine::Mix(int16_t* out, uint32_t frames) {
  FMixing.fetch_add(1);
  while (frames > 0) {
    const uint32_t n = std::min(frames, kChunkFrames);
    int32_t* acc = FAccumulator.data();
    std::fill_n(acc, 2 * n, 0);
    for (auto& slot : FVoices) {
      TSoundVoice* v = slot.load();
      if (!v || !v->Playing.load(std::memory_order_relaxed)) continue;
      uint64_t pos = StartPosition(*v);
      const uint64_t step = (uint64_t{v->Frequency.load(std::memory_order_relaxed)} << 32) / FRate;
      v->Writes.load(std::memory_order_acquire);  // see the samples the last Unlock published
      pos = MixerFor(v->Format)(*v, pos, step, acc, n);
      v->Cursor.store(pos, std::memory_order_release);
    }
    for (uint32_t i = 0; i < 2 * n; ++i) out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
    out += 2 * n;
    frames -= n;
  }
  FMixing.fetch_add(1);
}

void TSoundEngine::Skip(uint64_t microseconds) {
  FMixing.fetch_add(1);
  for (auto& slot : FVoices) {
    TSoundVoice* v = slot.load();
    if (!v || !v->Playing.load(std::memory_order_relaxed)) continue;
    const uint64_t pos = StartPosition(*v);
    // Rounded up, so that a whole number of frames of time gives exactly that many frames.
    const unsigned __int128 scaled = (static_cast<unsigned __int128>(microseconds) *
                                      v->Frequency.load(std::memory_order_relaxed)) << 32;
    const unsigned __int128 advance = (scaled + 999'999) / 1'000'000;
    v->Cursor.store(SkipVoice(*v, pos, advance), std::memory_order_release);
  }
  FMixing.fetch_add(1);
}

namespace {

// The null output: nothing is heard; the cursors move by the application clock, brought up to
// date whenever a caller looks at or changes a buffer.
class TNullEngine : public TSoundEngine {
public:
  TNullEngine() : TSoundEngine("null", 44100, 1024), FLast(AppClock().NowMicroseconds()) {}

  void Sync() override {
    std::lock_guard lock(FLock);
    CatchUp();
  }

  // What would be heard now.
  void Render(int16_t* out, uint32_t frames) override {
    std::lock_guard lock(FLock);
    CatchUp();
    Mix(out, frames);
  }

private:
  void CatchUp() {
    const uint64_t now = AppClock().NowMicroseconds();
    if (now > FLast) Skip(now - FLast);
    FLast = now;
  }

  std::mutex FLock;  // one mix at a time; nothing real-time waits on it
  uint64_t FLast;  // the clock time the cursors stand at
};

}  // namespace

std::unique_ptr<TSoundEngine> CreateNullEngine() { return std::make_unique<TNullEngine>(); }

}  // namespace platform
