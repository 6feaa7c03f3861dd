/*
 * Lays one colour over a rectangle, either by mixing it into each pixel or by replacing a share of
 * the pixels. TranslucentFill clips the rectangle and then takes one of two paths: with a pattern
 * it goes through the dither copy, without one to FillRun for the bitmap's own format. FillRun
 * runs the rows through three lookup tables held in the transition context. Those tables are
 * shared between fills, so they carry the format, stored colour and translucency they were built
 * for.
 */
#include "transitions/pixels/TranslucentFill.h"

#include <algorithm>

#include "transitions/engine/TransitionContext.h"
#include "transitions/pixels/DitherPattern.h"

namespace transitions {

using namespace platform;

namespace {

// Entry i of a channel of bits bits for the colour's channel value c: a mix of i and c in which
// i weighs as much as the translucency allows. 8-bit channels weigh by translucency + 1 of 256;
// 5-bit fields by translucency / 8 + 1 of 32, 6-bit ones by translucency / 4 + 1 of 64.
// Translucency 0 is the colour itself.
void BuildChannel(std::array<uint8_t, 256>& table, int bits, int c, int translucency) {
  const int size = 1 << bits;
  for (int i = 0; i < size; ++i) {
    int value;
    if (translucency == 0) {
      // Handled apart because the 8-bit formula would miss the colour slightly: c = 200 and i = 0
      // would give 51256 / 256 - 1 = 199.
      value = c;
    } else if (bits == 8) {
      // Counting both values from 1 lets the ends come out exactly: at translucency 255 the result
      // is i. At 127, i = 100 and c = 200 give 128 * 302 / 256 - 1 = 150.
      value = ((translucency + 1) * (i + 1) + (c + 1) * (255 - translucency)) / 256 - 1;
    } else {
      const int weight = translucency / (bits == 5 ? 8 : 4) + 1;
      value = ((c + 1) * (size - weight) + weight * (i + 1)) / size - 1;
    }
    table[static_cast<size_t>(i)] = static_cast<uint8_t>(value);
  }
}

// The pixel loops, one per format: Row runs the pixels x0..x1 - 1 of one row through the tables.
struct TBgr24 {
  static constexpr int RedBits = 8, GreenBits = 8, BlueBits = 8;
  static void Split(uint32_t v, int& r, int& g, int& b) {
    r = (v >> 16) & 255;
    g = (v >> 8) & 255;
    b = v & 255;
  }
  static void Row(uint8_t* row, int x0, int x1, const TTranslucencyTables& t) {
    for (uint8_t* p = row + x0 * 3; p < row + x1 * 3; p += 3) {
      p[0] = t.Blue[p[0]];
      p[1] = t.Green[p[1]];
      p[2] = t.Red[p[2]];
    }
  }
};

struct TXrgb32 : TBgr24 {
  static void Row(uint8_t* row, int x0, int x1, const TTranslucencyTables& t) {
    for (uint8_t* p = row + x0 * 4; p < row + x1 * 4; p += 4) {
      p[0] = t.Blue[p[0]];
      p[1] = t.Green[p[1]];
      p[2] = t.Red[p[2]];
    }
  }
};

template <int RedShift, int GreenBitsOf>
struct TPacked16 {
  static constexpr int RedBits = 5, GreenBits = GreenBitsOf, BlueBits = 5;
  static constexpr uint32_t GreenMask = (1u << GreenBits) - 1;
  static void Split(uint32_t v, int& r, int& g, int& b) {
    r = (v >> RedShift) & 31;
    g = (v >> 5) & GreenMask;
    b = v & 31;
  }
  static void Row(uint8_t* row, int x0, int x1, const TTranslucencyTables& t) {
    for (uint8_t* p = row + x0 * 2; p < row + x1 * 2; p += 2) {
      const unsigned v = p[0] | (p[1] << 8);
      // Table entries never exceed their field, so the shifted parts cannot overlap. In the 5-5-5
      // form bit 15 is not carried over and comes out 0.
      const unsigned out =
          (t.Red[(v >> RedShift) & 31] << RedShift) | (t.Green[(v >> 5) & GreenMask] << 5) | t.Blue[v & 31];
      p[0] = static_cast<uint8_t>(out);
      p[1] = static_cast<uint8_t>(out >> 8);
    }
  }
};

using TPacked555 = TPacked16<10, 5>;
using TPacked565 = TPacked16<11, 6>;

template <class TFormat>
void FillRun(TDib& dib, TPixelFormat format, int translucency, const TRect& r, TColor rgb) {
  TTranslucencyTables& t = TransitionContext().TranslucencyTables();
  const uint32_t value = dib.ColorToValue(rgb);
  // The initial pfDevice matches none of the formats passed in, so the first fill builds the
  // tables.
  if (t.PixelFormat != format || t.Color != value || t.Translucency != translucency) {
    int red, green, blue;
    TFormat::Split(value, red, green, blue);
    BuildChannel(t.Red, TFormat::RedBits, red, translucency);
    BuildChannel(t.Green, TFormat::GreenBits, green, translucency);
    BuildChannel(t.Blue, TFormat::BlueBits, blue, translucency);
    t.PixelFormat = format;
    t.Color = value;
    t.Translucency = translucency;
  }
  for (int y = r.Top; y < r.Bottom; ++y) TFormat::Row(dib.ScanLine(y), r.Left, r.Right, t);
}

void FillThroughPattern(TBitmap& bitmap, TBitmap* pattern, int translucency, const TRect& r, TColor rgb) {
  // Cells are only ever turned black here, so the pattern must arrive white or with no cells set
  // beyond those this fill needs. Translucency 48 blackens 16 of 64 cells, a quarter of the
  // pixels.
  SetDitherCells(pattern, 64 - std::clamp(translucency, 0, 64));
  CopyThroughPattern(bitmap, r, nullptr, bitmap.Dib()->ColorToValue(rgb), pattern);
}

}  // namespace

void TranslucentFill(TBitmap* bitmap, TBitmap* pattern, TPixelFormat pixelFormat, int translucency, const TRect& rect,
                     TColor color) {
  if (!bitmap) return;
  const TRect r = rect.Intersect({0, 0, bitmap->Width(), bitmap->Height()});
  if (r.IsEmpty()) return;
  const TColor rgb = ColorToRGB(color);
  if (pattern) {
    FillThroughPattern(*bitmap, pattern, translucency, r, rgb);
    return;
  }
  TDib& dib = *bitmap->Dib();
  const TPixelFormat own = BitsToPixelFormat(dib.BitsPerPixel());
  if (pixelFormat != own && !(pixelFormat == pfDevice && own == pf32bit))
    throw EInvalidGraphicOperation("Translucent fill in a pixel format the bitmap does not have");
  // The tables need 0 to 255, as a larger value would give the colour a negative weight.
  translucency = std::clamp(translucency, 0, 255);
  switch (own) {
    case pf15bit: FillRun<TPacked555>(dib, own, translucency, r, rgb); break;
    case pf16bit: FillRun<TPacked565>(dib, own, translucency, r, rgb); break;
    case pf24bit: FillRun<TBgr24>(dib, own, translucency, r, rgb); break;
    case pf32bit: FillRun<TXrgb32>(dib, own, translucency, r, rgb); break;
    default: break;
  }
}

}  // namespace transitions
