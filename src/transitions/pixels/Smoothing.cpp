/*
 * Blends two 32-bit pictures through an 8-bit grey mask and moves that mask's greys towards 0.
 * SmoothMix only reads the mask; the ageing and darkening routines change it, so the order of
 * calls decides which greys a mix sees. A grey of 255 does not age, so a pixel leaves the old
 * picture only after DarkenGreyMask or other code has lowered it. A bitmap of the wrong depth
 * makes a routine return without changes.
 */
#include "transitions/pixels/Smoothing.h"

#include <algorithm>

#include "transitions/pixels/MaskedCopy.h"

namespace transitions {

using namespace platform;

namespace {

constexpr int kUnit = 8;

void MixRowPortable(uint32_t* dest, const uint32_t* newRow, const uint32_t* oldRow, const uint8_t* grey, int count) {
  for (int x = 0; x < count; ++x) {
    const int g = grey[x];
    // Adding 1 makes grey 255 weigh 256, so the shift by 8 returns the old byte exactly; grey 0
    // stays 0 to return the new one exactly.
    const int w = g ? g + 1 : 0;
    const uint32_t n = newRow[x];
    const uint32_t o = oldRow[x];
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int nb = static_cast<int>((n >> shift) & 0xFF);
      const int ob = static_cast<int>((o >> shift) & 0xFF);
      // The difference may be negative and the shift rounds down: new 200, old 100 and grey 127
      // give w = 128, -12800 >> 8 = -50 and a result of 150.
      out |= static_cast<uint32_t>((nb + (((ob - nb) * w) >> 8)) & 0xFF) << shift;
    }
    dest[x] = out;
  }
}

uint8_t Aged(uint8_t grey, int age, bool toZero) {
  // Testing first keeps the result from wrapping round in a byte: at age 16, grey 10 becomes 0 and
  // grey 40 becomes 24.
  if (toZero || grey <= age) return 0;
  return static_cast<uint8_t>(grey - age);
}

}  // namespace

std::vector<RGBQUAD> CreateGreyPalette() {
  std::vector<RGBQUAD> table(256);
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<uint8_t>(i);
    table[static_cast<size_t>(i)] = {v, v, v, 0};
  }
  return table;
}

std::unique_ptr<TSmoothingRoutine> CreateSmoothingRoutine() {
  return std::make_unique<TSmoothingRoutine>(TSmoothingRoutine{&MixRowPortable});
}

void SmoothMix(const TSmoothingRoutine& routine, TBitmap* dest, TBitmap* newImage, TBitmap* oldImage,
               TBitmap* greyMask, const TRect& inner, const TRect& outer) {
  if (!HasBits(dest, 32) || !HasBits(newImage, 32) || !HasBits(oldImage, 32) || !HasBits(greyMask, 8)) return;
  TDib& to = *dest->Dib();
  const TDib& neu = *newImage->Dib();
  const TDib& old = *oldImage->Dib();
  const TDib& grey = *greyMask->Dib();
  const int width = std::min({to.Width(), neu.Width(), old.Width(), grey.Width()});
  const int height = std::min({to.Height(), neu.Height(), old.Height(), grey.Height()});
  ForEachAreaBand(inner, outer, kUnit, width, height, [&](const TRect& band) {
    for (int y = band.Top; y < band.Bottom; ++y) {
      const size_t x = static_cast<size_t>(band.Left);
      // The pointers are moved on by band.Left in pixels, four bytes each for the pictures and one
      // for the mask, since MixRow counts from 0.
      routine.MixRow(reinterpret_cast<uint32_t*>(to.ScanLine(y)) + x,
                     reinterpret_cast<const uint32_t*>(neu.ScanLine(y)) + x,
                     reinterpret_cast<const uint32_t*>(old.ScanLine(y)) + x, grey.ScanLine(y) + x, band.Width());
    }
  });
}

void AgeGreyMask(TBitmap* greyMask, const TRect& inner, const TRect& outer, int age, bool toZero) {
  if (!HasBits(greyMask, 8)) return;
  TDib& grey = *greyMask->Dib();
  ForEachAreaBand(inner, outer, kUnit, grey.Width(), grey.Height(), [&](const TRect& band) {
    for (int y = band.Top; y < band.Bottom; ++y) {
      uint8_t* row = grey.ScanLine(y);
      for (int x = band.Left; x < band.Right; ++x)
        if (row[x] != 255) row[x] = Aged(row[x], age, toZero);
    }
  });
}

void AgeGreyMaskInto(TBitmap* target, TBitmap* source, const TRect& inner, const TRect& outer, int age,
                     bool toZero) {
  if (!HasBits(target, 8) || !HasBits(source, 8)) return;
  TDib& to = *target->Dib();
  const TDib& from = *source->Dib();
  const int width = std::min(to.Width(), from.Width());
  const int height = std::min(to.Height(), from.Height());
  ForEachAreaBand(inner, outer, kUnit, width, height, [&](const TRect& band) {
    for (int y = band.Top; y < band.Bottom; ++y) {
      uint8_t* out = to.ScanLine(y);
      const uint8_t* in = from.ScanLine(y);
      for (int x = band.Left; x < band.Right; ++x)
        if (in[x] != 255) out[x] = Aged(in[x], age, toZero);
    }
  });
}

void DarkenGreyMask(TBitmap* target, TBitmap* source, const TRect& r) {
  if (!HasBits(target, 8) || !HasBits(source, 8)) return;
  TDib& to = *target->Dib();
  const TDib& from = *source->Dib();
  // The exact rectangle is used here, not one widened to units of 8, so greys beside it keep their
  // values.
  const TRect area = r.Intersect(to.Bounds()).Intersect(from.Bounds());
  for (int y = area.Top; y < area.Bottom; ++y) {
    uint8_t* out = to.ScanLine(y);
    const uint8_t* in = from.ScanLine(y);
    for (int x = area.Left; x < area.Right; ++x) out[x] = std::min(out[x], in[x]);
  }
}

}  // namespace transitions
