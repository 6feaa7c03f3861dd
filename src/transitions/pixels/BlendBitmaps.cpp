#include "transitions/pixels/BlendBitmaps.h"

#include <algorithm>
#include <cstring>

#include "transitions/engine/TransitionContext.h"
#include "transitions/pixels/DitherPattern.h"

namespace transitions {

using namespace platform;

namespace {

// The loops work on explicit vectors, so they are wide in every build whatever the optimiser's
// cost model says: 16 bytes per step. Loads and stores go through memcpy, so nothing needs to be
// aligned; dest may be one of the pictures (each unit is read before it is written).
using THalfs8 = uint16_t __attribute__((vector_size(16)));

template <class V>
inline V Load(const void* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class V>
inline void Store(void* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

// Mixing a channel: old x (scale - level) + new x level is at most scale x 255 (or 63), which a
// 16-bit lane holds, so shifting it down by the scale's bits is old + (new - old) x level / scale
// rounded down, with no lane ever carrying into the next.

// 24 and 32 bits: every byte is a channel of 8 bits, level of 256. A 16-bit lane holds two
// channels: the low one is mixed in place, the high one shifted down, and the high one's result
// needs no shifting back, as it comes out in the lane's high byte.
struct TChannelBytes {
  static constexpr int Scale = 256;
  static constexpr size_t UnitBytes = 1;

  static void Blend(uint8_t* dest, const uint8_t* neu, const uint8_t* old, size_t count, unsigned level) {
    const uint16_t wn = static_cast<uint16_t>(level), wo = static_cast<uint16_t>(Scale - level);
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
      const THalfs8 o = Load<THalfs8>(old + i), n = Load<THalfs8>(neu + i);
      const THalfs8 low = ((o & 0xFF) * wo + (n & 0xFF) * wn) >> 8;
      const THalfs8 high = ((o >> 8) * wo + (n >> 8) * wn) & 0xFF00;
      Store(dest + i, low | high);
    }
    for (; i < count; ++i) dest[i] = static_cast<uint8_t>((old[i] * wo + neu[i] * wn) >> 8);
  }
};

// 15 and 16 bits: 16-bit pixels of three fields, red at RedShift, green GreenBits wide at bit 5,
// blue at bit 0; level of 32.
template <int RedShift, int GreenBits>
struct TPackedFields {
  static constexpr int Scale = 32;
  static constexpr size_t UnitBytes = 2;
  static constexpr uint16_t GreenMask = (1u << GreenBits) - 1;

  template <class V>
  static V Mix(V o, V n, uint16_t wo, uint16_t wn) {
    return (o * wo + n * wn) >> 5;
  }
  template <class V>
  static V BlendPixels(V o, V n, uint16_t wo, uint16_t wn) {
    const V r = Mix<V>((o >> RedShift) & 31, (n >> RedShift) & 31, wo, wn);
    const V g = Mix<V>((o >> 5) & GreenMask, (n >> 5) & GreenMask, wo, wn);
    const V b = Mix<V>(o & 31, n & 31, wo, wn);
    return (r << RedShift) | (g << 5) | b;
  }

  static void Blend(uint8_t* dest, const uint8_t* neu, const uint8_t* old, size_t count, unsigned level) {
    const uint16_t wn = static_cast<uint16_t>(level), wo = static_cast<uint16_t>(Scale - level);
    size_t i = 0;
    for (; i + 8 <= count; i += 8)
      Store(dest + i * 2, BlendPixels(Load<THalfs8>(old + i * 2), Load<THalfs8>(neu + i * 2), wo, wn));
    for (; i < count; ++i) {
      uint16_t o, n;
      std::memcpy(&o, old + i * 2, 2);
      std::memcpy(&n, neu + i * 2, 2);
      const auto out = static_cast<uint16_t>(BlendPixels<unsigned>(o, n, wo, wn));
      std::memcpy(dest + i * 2, &out, 2);
    }
  }
};

using TFields555 = TPackedFields<10, 5>;
using TFields565 = TPackedFields<11, 6>;

template <class TFormat>
void BlendRun(TDib& dest, const TDib& neu, const TDib& old, int level) {
  const auto l = static_cast<unsigned>(std::clamp(level, 0, TFormat::Scale));
  TFormat::Blend(dest.Bits(), neu.Bits(), old.Bits(), dest.ImageSize() / TFormat::UnitBytes, l);
}

int StorageBits(TPixelFormat format) { return format == pf15bit ? 15 : PixelFormatBits(format); }

bool SameShape(const TDib& a, const TDib& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() && a.BitsPerPixel() == b.BitsPerPixel();
}

}  // namespace

bool HasMMX() {
  int& probed = TransitionContext().HasMMX;
  if (probed < 0) {
#if defined(__x86_64__) || defined(__i386__)
    probed = __builtin_cpu_supports("mmx") ? 1 : 0;
#else
    probed = 0;
#endif
  }
  return probed != 0;
}

void BlendBitmaps(TBitmap* dest, TBitmap* newImage, TBitmap* oldImage, int /*equalPercent*/, int level,
                  TPixelFormat pixelFormat, TBitmap* pattern) {
  if (!dest || !newImage) throw EInvalidGraphicOperation("Blend of a missing picture");
  const TDib& neu = *newImage->Dib();
  if (pattern) {
    SetDitherCells(pattern, level);
    CopyThroughPattern(*dest, dest->Dib()->Bounds(), &neu, 0, pattern);
    return;
  }
  if (!oldImage) throw EInvalidGraphicOperation("Blend of a missing picture");
  TDib& out = *dest->Dib();
  const TDib& old = *oldImage->Dib();
  if (!SameShape(out, neu) || !SameShape(out, old) || out.BitsPerPixel() != StorageBits(pixelFormat))
    throw EInvalidGraphicOperation("Blend of pictures of different sizes or formats");
  switch (pixelFormat) {
    case pf15bit: BlendRun<TFields555>(out, neu, old, level); break;
    case pf16bit: BlendRun<TFields565>(out, neu, old, level); break;
    case pf24bit:
    case pf32bit: BlendRun<TChannelBytes>(out, neu, old, level); break;
    default: throw EInvalidGraphicOperation("Blend in an unsupported pixel format");
  }
}

int EqualWordsPercent(TBitmap* oldImage, TBitmap* newImage) {
  if (!oldImage || !newImage) return 0;
  const TDib& a = *oldImage->Dib();
  const TDib& b = *newImage->Dib();
  if (a.ImageSize() != b.ImageSize()) return 0;
  const size_t words = a.ImageSize() / 4;
  if (words == 0) return 0;
  const uint8_t* pa = a.Bits();
  const uint8_t* pb = b.Bits();
  uint64_t equal = 0;
  for (size_t i = 0; i < words; ++i) {
    uint32_t wa, wb;
    std::memcpy(&wa, pa + i * 4, 4);
    std::memcpy(&wb, pb + i * 4, 4);
    equal += wa == wb;
  }
  return static_cast<int>(equal * 100 / words);
}

}  // namespace transitions
