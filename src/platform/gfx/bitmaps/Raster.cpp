/*
 * Moves rows of pixels between bitmaps and combines them by raster operation. Pixels travel as one
 * uint32_t each, in the value format of their bitmap: LoadSpan and GatherSpan unpack them,
 * TValueConverter changes them to the target's format, and StoreSpan packs them again.
 * TSpanPainter ties this together for a device context, taking pattern rows from TPatternSource
 * and a row function from the table of 256 operations, with shortcuts for plain copies and solid
 * 32-bit fills. Span and Column do not clip; FillRegion and Pixel do so before they paint.
 */
#include "platform/gfx/bitmaps/Raster.h"

// The row loops here are the hot path of every blit and fill; let GCC vectorise them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("tree-vectorize")
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/gfx/bitmaps/RasterOp.h"

namespace platform::raster {

namespace {

// A function of two inputs given by its 4-bit truth table (bit source * 2 + dest), written out so
// each one compiles to its shortest form.
template <unsigned T>
inline uint32_t TwoInput(uint32_t s, uint32_t d) {
  // Bit n of T is the result for source * 2 + dest = n. So 0x8 has only bit 3 set, both inputs 1,
  // which is s & d; 0x6 has bits 1 and 2, the inputs differing, which is s ^ d.
  if constexpr (T == 0x0) return 0;
  else if constexpr (T == 0x1) return ~(s | d);
  else if constexpr (T == 0x2) return ~s & d;
  else if constexpr (T == 0x3) return ~s;
  else if constexpr (T == 0x4) return s & ~d;
  else if constexpr (T == 0x5) return ~d;
  else if constexpr (T == 0x6) return s ^ d;
  else if constexpr (T == 0x7) return ~(s & d);
  else if constexpr (T == 0x8) return s & d;
  else if constexpr (T == 0x9) return ~(s ^ d);
  else if constexpr (T == 0xA) return d;
  else if constexpr (T == 0xB) return ~s | d;
  else if constexpr (T == 0xC) return s;
  else if constexpr (T == 0xD) return s | ~d;
  else if constexpr (T == 0xE) return s | d;
  else return 0xFFFFFFFF;
}

// The result of a truth table over whole words: bit i of the table (i = pattern * 4 + source * 2
// + dest) says whether that combination yields 1. Split on the pattern: its upper half applies
// where the pattern bit is 1, its lower half where it is 0.
template <uint8_t R>
inline uint32_t RopWord(uint32_t p, uint32_t s, uint32_t d) {
  // Equal halves mean the pattern does not matter: 0xCC has C in both and becomes s. 0xF0 is the
  // pattern alone. 0x5A splits into ~d where p is 1 and d where p is 0, which is p ^ d.
  constexpr unsigned hi = R >> 4, lo = R & 0x0F;
  if constexpr (hi == lo) return TwoInput<lo>(s, d);
  else if constexpr (hi == 0xF && lo == 0x0) return p;
  else return (p & TwoInput<hi>(s, d)) | (~p & TwoInput<lo>(s, d));
}

// __restrict promises that s and p do not overlap d, which is written. The same row may serve as
// both s and p, since neither is.
template <uint8_t R>
void RopRowImpl(uint32_t* d, const uint32_t* __restrict s, const uint32_t* __restrict p, int n) {
  for (int i = 0; i < n; ++i) d[i] = RopWord<R>(p[i], s[i], d[i]);
}

// Instantiates RopRowImpl once for each index in the sequence, in order, so an entry's position is
// its raster operation.
template <size_t... I>
constexpr std::array<TRopRowFn, 256> MakeRopTable(std::index_sequence<I...>) {
  return {&RopRowImpl<static_cast<uint8_t>(I)>...};
}

constexpr std::array<TRopRowFn, 256> kRopTable = MakeRopTable(std::make_index_sequence<256>{});

}  // namespace

// A uint8_t cannot exceed the table's 256 entries, so no range check is needed.
TRopRowFn RopRow(uint8_t ropIndex) { return kRopTable[ropIndex]; }

uint8_t Rop2ToRop3(int rop2) {
  // Codes run from 1 to 16, and the code less one is the truth table itself; the mask wraps
  // anything outside that range.
  const unsigned table = static_cast<unsigned>(rop2 - 1) & 0x0F;  // bit (pen * 2 + dest)
  uint8_t rop = 0;
  // Spreads the 4-bit table over 8 bits with the pen as pattern and the source ignored. Code 13
  // gives table 1100, set where the pen is 1, so bits 4 to 7 are set and the result is 0xF0. Code
  // 7 gives 0110 and ends as 0x5A.
  for (unsigned i = 0; i < 8; ++i) {
    const unsigned p = (i >> 2) & 1, d = i & 1;
    if ((table >> (p * 2 + d)) & 1) rop = static_cast<uint8_t>(rop | (1u << i));
  }
  return rop;
}

}  // namespace platform::raster

namespace platform {

uint32_t ApplyRop(uint8_t ropIndex, uint32_t pattern, uint32_t source, uint32_t dest) {
  // The parameters are local copies, so they can serve as rows of length one, with dest
  // overwritten by the result.
  raster::RopRow(ropIndex)(&dest, &source, &pattern, 1);
  return dest;
}

}  // namespace platform

namespace platform::raster {

// The bits of a word that belong to a pixel. StoreSpan needs it because raster operations work on
// all 32 bits.
uint32_t ValueMask(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: return 0x1;
    case 4: return 0xF;
    case 8: return 0xFF;
    case 15: return 0x7FFF;
    case 16: return 0xFFFF;
    case 24: return 0xFFFFFF;
    default: return 0xFFFFFFFF;
  }
}

namespace {

// Per-format row access, chosen once per span.
struct TFmt1 {
  static uint32_t Get(const uint8_t* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }
  static void Set(uint8_t* row, int x, uint32_t v) {
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    row[x >> 3] = static_cast<uint8_t>((v & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
  }
};
// Two pixels to a byte, the even x in the high half: x = 5 is the low half of byte 2. Set keeps
// the neighbour's half.
struct TFmt4 {
  static uint32_t Get(const uint8_t* row, int x) { return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4); }
  static void Set(uint8_t* row, int x, uint32_t v) {
    uint8_t& b = row[x >> 1];
    b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | (v & 0x0F)) : static_cast<uint8_t>((b & 0x0F) | ((v & 0x0F) << 4));
  }
};
struct TFmt8 {
  static uint32_t Get(const uint8_t* row, int x) { return row[x]; }
  static void Set(uint8_t* row, int x, uint32_t v) { row[x] = static_cast<uint8_t>(v); }
};
// Built from single bytes, low byte first, so it depends neither on alignment nor on the
// processor's byte order. It serves 15-bit pixels too.
struct TFmt16 {
  static uint32_t Get(const uint8_t* row, int x) { return static_cast<uint32_t>(row[2 * x] | (row[2 * x + 1] << 8)); }
  static void Set(uint8_t* row, int x, uint32_t v) {
    row[2 * x] = static_cast<uint8_t>(v);
    row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
  }
};
struct TFmt24 {
  static uint32_t Get(const uint8_t* row, int x) {
    return static_cast<uint32_t>(row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16));
  }
  static void Set(uint8_t* row, int x, uint32_t v) {
    row[3 * x] = static_cast<uint8_t>(v);
    row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
    row[3 * x + 2] = static_cast<uint8_t>(v >> 16);
  }
};
// memcpy avoids reading a byte row through a uint32_t pointer; the compiler turns it into a plain
// load or store.
struct TFmt32 {
  static uint32_t Get(const uint8_t* row, int x) {
    uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    return v;
  }
  static void Set(uint8_t* row, int x, uint32_t v) { std::memcpy(row + 4 * x, &v, 4); }
};

// Calls f with an empty object whose type names the format. A generic lambda is compiled once per
// format, so its loop runs without a test of the depth for each pixel. Depths not listed are
// treated as 32 bits.
template <class F>
auto WithFormat(int bitsPerPixel, F&& f) {
  switch (bitsPerPixel) {
    case 1: return f(TFmt1{});
    case 4: return f(TFmt4{});
    case 8: return f(TFmt8{});
    case 15:
    case 16: return f(TFmt16{});
    case 24: return f(TFmt24{});
    default: return f(TFmt32{});
  }
}

// Monochrome rows unpacked a byte at a time: the eight values of every byte.
struct TBitExpansion {
  uint32_t Values[256][8];
  TBitExpansion() {
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i) Values[b][i] = (static_cast<unsigned>(b) >> (7 - i)) & 1;
  }
};

// Single pixels up to a byte boundary, then whole bytes from the table, then the rest. For x0 = 5
// and count = 20 that is pixels 5 to 7, bytes 1 and 2, and pixel 24. The table is built on the
// first call.
void LoadMonoSpan(const uint8_t* row, int x0, int count, uint32_t* out) {
  static const TBitExpansion expansion;
  int i = 0;
  for (; i < count && ((x0 + i) & 7) != 0; ++i) out[i] = TFmt1::Get(row, x0 + i);
  for (; i + 8 <= count; i += 8) std::memcpy(out + i, expansion.Values[row[(x0 + i) >> 3]], sizeof(uint32_t) * 8);
  for (; i < count; ++i) out[i] = TFmt1::Get(row, x0 + i);
}

}  // namespace

// Expects y and the columns to lie inside the bitmap; nothing is clipped here.
void LoadSpan(const TDib& dib, int y, int x0, int count, uint32_t* out) {
  const uint8_t* row = dib.ScanLine(y);
  if (dib.BitsPerPixel() == 32) {
    std::memcpy(out, row + 4 * x0, static_cast<size_t>(count) * 4);
    return;
  }
  if (dib.BitsPerPixel() == 1) {
    LoadMonoSpan(row, x0, count, out);
    return;
  }
  WithFormat(dib.BitsPerPixel(), [&](auto fmt) {
    for (int i = 0; i < count; ++i) out[i] = fmt.Get(row, x0 + i);
  });
}

// Like LoadSpan, but each pixel comes from its own column, so columns may repeat, skip or run
// backwards. Each must lie inside the row.
void GatherSpan(const TDib& dib, int y, const int32_t* xs, int count, uint32_t* out) {
  const uint8_t* row = dib.ScanLine(y);
  WithFormat(dib.BitsPerPixel(), [&](auto fmt) {
    for (int i = 0; i < count; ++i) out[i] = fmt.Get(row, xs[i]);
  });
}

void StoreSpan(TDib& dib, int y, int x0, int count, const uint32_t* in, const uint8_t* mask) {
  uint8_t* row = dib.ScanLine(y);
  if (!mask && dib.BitsPerPixel() == 32) {
    std::memcpy(row + 4 * x0, in, static_cast<size_t>(count) * 4);
    return;
  }
  // An inverting operation on the 8-bit value 0x0F leaves 0xFFFFFFF0, of which 0xF0 may be stored.
  // The 32-bit shortcut above needs no such mask. Pixels whose mask byte is 0 stay untouched.
  const uint32_t m = ValueMask(dib.BitsPerPixel());
  WithFormat(dib.BitsPerPixel(), [&](auto fmt) {
    for (int i = 0; i < count; ++i)
      if (!mask || mask[i]) fmt.Set(row, x0 + i, in[i] & m);
  });
}

// --- conversion ------------------------------------------------------------------------------

TValueConverter::TValueConverter(const TDib& source, TColor sourceBk, const TDib& target, TColor targetText,
                                 TColor targetBk)
    : FSource(source), FTarget(target) {
  const int sb = source.BitsPerPixel(), tb = target.BitsPerPixel();
  // Between two monochrome bitmaps the bits are copied as they are, and the colours passed in are
  // not used.
  if (sb == 1 && tb == 1) {
    FIdentity = true;
    return;
  }
  if (sb == 1) {
    // A 0 bit takes the text colour and a 1 bit the background, already as target values.
    FTable = {target.ColorToValue(ColorToRGB(targetText)), target.ColorToValue(ColorToRGB(targetBk))};
    return;
  }
  if (tb == 1) {
    FToMono = true;
    // Going to monochrome, pixels equal to the source background become 1 and all others 0.
    FSourceBkValue = source.ColorToValue(ColorToRGB(sourceBk));
    return;
  }
  const bool direct = sb > 8 && tb > 8;
  // Indices of the same depth can be copied only when both colour tables agree. Between 24 and 32
  // bits the three low bytes are alike, so the values pass unchanged and StoreSpan drops the
  // fourth byte for a 24-bit target.
  if (sb == tb && (sb > 8 || source.ColorTable() == target.ColorTable())) {
    FIdentity = true;
  } else if ((sb == 24 || sb == 32) && (tb == 24 || tb == 32)) {
    FIdentity = true;
  } else if (source.IsPaletted()) {
    // One entry for each possible index, 16 for 4 bits and 256 for 8. Other pairs leave FTable
    // empty, and Convert works from the colours pixel by pixel.
    FTable.resize(size_t{1} << sb);
    for (size_t i = 0; i < FTable.size(); ++i) FTable[i] = target.ColorToValue(source.ValueToColor(static_cast<uint32_t>(i)));
  }
  (void)direct;
}

// Works in place, and the tests follow the constructor's choices: identity, monochrome, table, and
// last the conversion through colours.
void TValueConverter::Convert(uint32_t* values, int count) {
  if (FIdentity) return;
  if (FToMono) {
    for (int i = 0; i < count; ++i) values[i] = values[i] == FSourceBkValue ? 1u : 0u;
    return;
  }
  if (!FTable.empty()) {
    const uint32_t mask = static_cast<uint32_t>(FTable.size() - 1);  // tables hold 2^bits entries
    const uint32_t* table = FTable.data();
    if (mask == 1) {  // monochrome: a select the compiler can vectorise
      const uint32_t zero = table[0], one = table[1];
      for (int i = 0; i < count; ++i) values[i] = (values[i] & 1) ? one : zero;
      return;
    }
    for (int i = 0; i < count; ++i) values[i] = table[values[i] & mask];
    return;
  }
  if (FTarget.IsPaletted()) {
    // Each distinct value is looked up in the target's palette once per call, which pays off where
    // a row repeats its colours.
    std::unordered_map<uint32_t, uint32_t> cache;
    for (int i = 0; i < count; ++i) {
      auto it = cache.find(values[i]);
      if (it == cache.end()) it = cache.emplace(values[i], FTarget.ColorToValue(FSource.ValueToColor(values[i]))).first;
      values[i] = it->second;
    }
    return;
  }
  for (int i = 0; i < count; ++i) values[i] = FTarget.ColorToValue(FSource.ValueToColor(values[i]));
}

// --- patterns --------------------------------------------------------------------------------

namespace {
// In C++ the remainder takes the sign of a, so -3 % 8 is -3; adding m gives 5, a valid tile
// position.
int Mod(int a, int m) {
  const int r = a % m;
  return r < 0 ? r + m : r;
}
}  // namespace

// Reduces the brush to one of three forms: null, one solid value, or a tile of target values.
// Colours are converted here once, so Row merely copies.
TPatternSource::TPatternSource(const TDeviceContext& dc, const TGdiBrush& brush, const TDib& target)
    : FOrigin(dc.BrushOrg()) {
  switch (brush.Style()) {
    case BS_NULL: FNull = true; return;
    case BS_SOLID: FSolid = target.ColorToValue(ColorToRGB(brush.Color())); return;
    case BS_HATCHED: {
      FWidth = FHeight = 8;
      FTile.resize(64);
      const uint8_t* bits = TGdiBrush::HatchBits(brush.Hatch());
      const uint32_t line = target.ColorToValue(ColorToRGB(brush.Color()));
      const uint32_t back = target.ColorToValue(ColorToRGB(dc.BkColor()));
      const bool transparent = dc.BkMode() == TRANSPARENT;
      // Only a transparent background gets a mask; otherwise the gaps between hatch lines are
      // painted in the background colour.
      if (transparent) FMask.resize(64);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          const bool on = (bits[y] >> (7 - x)) & 1;
          FTile[static_cast<size_t>(y * 8 + x)] = on ? line : back;
          if (transparent) FMask[static_cast<size_t>(y * 8 + x)] = on ? 1 : 0;
        }
      return;
    }
    default: {
      const auto& pattern = brush.Pattern();
      // A brush without its pattern bitmap is handled as a null brush.
      if (!pattern) {
        FNull = true;
        return;
      }
      FWidth = pattern->Width();
      FHeight = pattern->Height();
      FTile.resize(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight));
      // A monochrome pattern takes its two colours from the device context; for other depths these
      // arguments have no effect unless the target is monochrome.
      TValueConverter convert(*pattern, dc.BkColor(), target, dc.TextColor(), dc.BkColor());
      for (int y = 0; y < FHeight; ++y) {
        uint32_t* row = FTile.data() + static_cast<size_t>(y) * static_cast<size_t>(FWidth);
        LoadSpan(*pattern, y, 0, FWidth, row);
        convert.Convert(row, FWidth);
      }
    }
  }
}

void TPatternSource::Row(int y, int x0, int count, uint32_t* out, uint8_t* mask) const {
  // No tile means one value throughout. The mask is left unwritten here, so callers pass one only
  // when HasMask() says so.
  if (FTile.empty()) {
    FillValues32(out, static_cast<size_t>(count), FSolid);
    return;
  }
  const int ty = Mod(y - FOrigin.Y, FHeight);
  const uint32_t* row = FTile.data() + static_cast<size_t>(ty) * static_cast<size_t>(FWidth);
  // The tile is anchored at the brush origin, not at the span: with width 8, origin 3 and x0 = 0
  // it starts at column 5 and runs 5, 6, 7, 0. Neighbouring spans therefore join without a seam.
  int tx = Mod(x0 - FOrigin.X, FWidth);
  for (int i = 0; i < count; ++i) {
    out[i] = row[tx];
    if (mask) mask[i] = FMask.empty() ? 1 : FMask[static_cast<size_t>(ty * FWidth + tx)];
    if (++tx == FWidth) tx = 0;
  }
}

void FillValues32(uint32_t* out, size_t count, uint32_t value) {
  constexpr size_t kStart = 16;
  size_t done = std::min(count, kStart);
  std::fill(out, out + done, value);
  // Doubles the filled part by copying it onto the next stretch: for 100 values 16, 32, 64, then
  // the last 36. A step is never longer than what is done, so the memcpy ranges do not overlap.
  while (done < count) {
    const size_t step = std::min(done, count - done);
    std::memcpy(out + done, out, step * sizeof(uint32_t));
    done += step;
  }
}

// For 32-bit bitmaps, with r in the bitmap's own coordinates. The first row is filled and then
// copied to the others.
void FillRect32(TDib& dib, const TRect& r, uint32_t value) {
  const TRect d = r.Intersect(dib.Bounds());
  if (d.IsEmpty()) return;
  const size_t n = static_cast<size_t>(d.Width());
  uint32_t* first = reinterpret_cast<uint32_t*>(dib.ScanLine(d.Top)) + d.Left;
  FillValues32(first, n, value);
  for (int y = d.Top + 1; y < d.Bottom; ++y)
    std::memcpy(reinterpret_cast<uint32_t*>(dib.ScanLine(y)) + d.Left, first, n * sizeof(uint32_t));
}

// --- painter ---------------------------------------------------------------------------------

TSpanPainter::TSpanPainter(TDeviceContext& dc, uint8_t ropIndex, const TPatternSource* pattern)
    : FDc(dc), FSurface(dc.Surface().get()), FOffset(dc.DeviceOffset()), FRop(ropIndex), FRow(RopRow(ropIndex)),
      FPattern(pattern) {
  // RopUsesPattern takes a full operation code, which carries the index in bits 16 to 23.
  FNeedsPattern = RopUsesPattern(static_cast<uint32_t>(ropIndex) << 16);
  // Even bits of the table hold the results for dest 0, odd bits those for dest 1; if the two sets
  // agree, dest does not matter. 0xCC gives 0x44 both ways and needs no read, 0x5A gives 0x05
  // against 0x50 and does.
  FNeedsDest = ((ropIndex >> 1) & 0x55) != (ropIndex & 0x55);
  // Clearing FSurface turns each painting method into a no-op, and past that test FPattern can be
  // used without a null check whenever the operation needs a pattern.
  if (FNeedsPattern && (!FPattern || FPattern->IsNull())) FSurface = nullptr;  // a null brush paints nothing
}

// Paints x0 up to but not including x1, already clipped, in the device context's coordinates. A
// null source reads as zeros.
void TSpanPainter::Span(int y, int x0, int x1, const uint32_t* source) {
  const int n = x1 - x0;
  if (!FSurface || n <= 0) return;
  // The offset applies to the surface only; the pattern row below is asked for with the unshifted
  // y and x0, as the brush origin is.
  const int sy = y + FOffset.Y, sx = x0 + FOffset.X;
  if (FRop == kPatCopy && FPattern->IsSolid() && FSurface->BitsPerPixel() == 32) {  // a solid fill: no scratch rows
    FillValues32(reinterpret_cast<uint32_t*>(FSurface->ScanLine(sy)) + sx, static_cast<size_t>(n),
                 FPattern->SolidValue());
    return;
  }
  // Scratch rows grow and are then kept for later spans. They grow together, so testing one size
  // is enough, and FZero stays all zero.
  if (FDest.size() < static_cast<size_t>(n)) {
    FDest.resize(static_cast<size_t>(n));
    FPat.resize(static_cast<size_t>(n));
    FZero.assign(static_cast<size_t>(n), 0);
    FMask.resize(static_cast<size_t>(n));
  }
  const bool masked = FNeedsPattern && FPattern->HasMask();
  if (FNeedsPattern) FPattern->Row(y, x0, n, FPat.data(), masked ? FMask.data() : nullptr);
  if (FRop == 0xCC && source && !masked) {  // plain copy
    StoreSpan(*FSurface, sy, sx, n, source);
    return;
  }
  if (FRop == kPatCopy && !masked) {
    StoreSpan(*FSurface, sy, sx, n, FPat.data());
    return;
  }
  // When the operation ignores dest, FDest may hold leftovers of an earlier span; the row
  // function's result does not depend on them.
  if (FNeedsDest || masked) LoadSpan(*FSurface, sy, sx, n, FDest.data());
  // An input that is absent or not needed is replaced by the zero row, because the row function
  // reads all three.
  FRow(FDest.data(), source ? source : FZero.data(), FNeedsPattern ? FPat.data() : FZero.data(), n);
  StoreSpan(*FSurface, sy, sx, n, FDest.data(), masked ? FMask.data() : nullptr);
}

void TSpanPainter::Column(int x, int y0, int y1) {
  if (!FSurface || y1 <= y0) return;
  if (FRop == kPatCopy && FPattern->IsSolid() && FSurface->BitsPerPixel() == 32) {  // a solid rule
    uint8_t* row = FSurface->ScanLine(y0 + FOffset.Y);
    // The step between rows is measured, as it is negative where rows are stored bottom-up. With a
    // height of 1 the second row is not asked for, since it might not exist.
    const ptrdiff_t next = y1 - y0 > 1 ? FSurface->ScanLine(y0 + 1 + FOffset.Y) - row : 0;
    const uint32_t v = FPattern->SolidValue();
    for (int y = y0; y < y1; ++y, row += next) reinterpret_cast<uint32_t*>(row)[x + FOffset.X] = v;
    return;
  }
  // Other cases go through Span one pixel at a time, which handles packed formats and masks.
  for (int y = y0; y < y1; ++y) Span(y, x, x + 1, nullptr);
}

void TSpanPainter::FillRegion(const TRegion& region) {
  if (!FSurface) return;
  const TRegion& clip = FDc.EffectiveClip();
  // A clip of a single rectangle takes the overload that intersects with just that rectangle.
  const TRegion clipped = clip.Rects().size() == 1 ? region.Intersect(clip.Rects().front()) : region.Intersect(clip);
  const bool solidFill = FRop == kPatCopy && FPattern->IsSolid() && FSurface->BitsPerPixel() == 32;
  for (const TRect& r : clipped.Rects()) {
    // FillRect32 wants surface coordinates, so the offset is added here, whereas Span adds it
    // itself.
    if (solidFill) FillRect32(*FSurface, r.Offset(FOffset.X, FOffset.Y), FPattern->SolidValue());
    else
      for (int y = r.Top; y < r.Bottom; ++y) Span(y, r.Left, r.Right, nullptr);
  }
}

void TSpanPainter::Pixel(int x, int y) {
  // Span does not clip, so the point is tested against the clip region first.
  if (FSurface && FDc.EffectiveClip().Contains({x, y})) Span(y, x, x + 1, nullptr);
}

}  // namespace platform::raster
