#include "controlkit/drawing/SkinEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/base/Rounding.h"

namespace controlkit {

using platform::TBitmap;
using platform::TPoint;
using platform::TRect;

namespace {

void Require24(TBitmap& bmp, const char* name) {
  if (bmp.PixelFormat() != platform::pf24bit)
    throw ESkinWrongPixelFormat(std::string("Wrong PixelFormat in ") + name + " bitmap!");
}

// The part of the rectangle that lies in the source and, moved to the point, in the destination.
TRect Usable(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at) {
  TRect r = rect;
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min({r.Right, source.Width(), rect.Left + dest.Width() - at.X});
  r.Bottom = std::min({r.Bottom, source.Height(), rect.Top + dest.Height() - at.Y});
  r.Left = std::max(r.Left, rect.Left - at.X);
  r.Top = std::max(r.Top, rect.Top - at.Y);
  return r;
}

// The rows of a usable rectangle, read at r and written at (X, Y). The effects work in place: the
// rows are visited in the order that never overwrites a row still to be read when source and
// destination are one bitmap, and a source row that partly overlaps its own destination row (the
// rectangle moved sideways within one bitmap) is first copied into a scratch row held for the call.
struct TRows {
  TRect r;
  int X = 0, Y = 0;
  size_t Bytes() const { return static_cast<size_t>(r.Width()) * 3; }
  uint8_t* Dest(TBitmap& dest, int i) const { return dest.ScanLine(Y + i) + static_cast<size_t>(X) * 3; }
  uint8_t* Source(TBitmap& source, int i) const { return source.ScanLine(r.Top + i) + static_cast<size_t>(r.Left) * 3; }
  // Row i's destination is the source of the row Y - r.Top further on: visit that one first.
  template <typename Row>
  void Visit(Row row) const {
    if (Y > r.Top)
      for (int i = r.Height() - 1; i >= 0; --i) row(i);
    else
      for (int i = 0; i < r.Height(); ++i) row(i);
  }
};

TRows RowsOf(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at) {
  const TRect r = Usable(source, rect, dest, at);
  return {r, at.X + (r.Left - rect.Left), at.Y + (r.Top - rect.Top)};
}

// The source row itself, unless it overlaps the destination row without being it: then a copy in
// slot `slot` of `scratch`, which is sized once for all `slots` rows (so earlier copies stay put).
const uint8_t* Apart(const uint8_t* source, const uint8_t* dest, size_t bytes, std::vector<uint8_t>& scratch,
                     size_t slot = 0, size_t slots = 1) {
  const auto s = reinterpret_cast<uintptr_t>(source), d = reinterpret_cast<uintptr_t>(dest);
  if (s == d || s + bytes <= d || d + bytes <= s) return source;
  if (scratch.empty()) scratch.resize(slots * bytes);
  std::memcpy(scratch.data() + slot * bytes, source, bytes);
  return scratch.data() + slot * bytes;
}

// Runs `pixels(source row, destination row, width)` over the rectangle; the two rows are one row
// or do not overlap.
template <typename Pixels>
void PointWise(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at, Pixels pixels) {
  Require24(source, "Source");
  Require24(dest, "Target");
  const TRows rows = RowsOf(source, rect, dest, at);
  if (rows.r.IsEmpty()) return;
  std::vector<uint8_t> scratch;
  rows.Visit([&](int i) {
    uint8_t* d = rows.Dest(dest, i);
    pixels(Apart(rows.Source(source, i), d, rows.Bytes(), scratch), d, rows.r.Width());
  });
}

template <typename Channel>
void PerChannel(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at, Channel channel) {
  PointWise(source, rect, dest, at, [&](const uint8_t* s, uint8_t* d, int width) {
    for (int i = 0; i < width * 3; ++i) d[i] = channel(s[i]);
  });
}

std::array<uint8_t, 256> Weights(double factor) {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(platform::Round(factor * i));
  return t;
}

// Blending. The defining table holds round(factor x d) for every difference d = s1 - s2
// (-255 .. 255); a channel becomes s2 + table[d], kept within 0 .. 255 (a factor outside 0 .. 1
// would otherwise wrap round). Where a fixed-point form of the factor gives every entry of the
// table (checked per call), the rows are blended with it sixteen channels at a time; otherwise
// through the table.
using TBlendTable = std::array<int, 511>;

struct TTableBlend {
  const TBlendTable& Table;
  void operator()(const uint8_t* s1, const uint8_t* s2, uint8_t* t, size_t n) const {
    for (size_t i = 0; i < n; ++i) t[i] = static_cast<uint8_t>(std::clamp(s2[i] + Table[s1[i] - s2[i] + 255], 0, 255));
  }
};

// The fixed-point forms: each turns the magnitude a (0 .. 255) of a difference into its step, in
// plain arithmetic (for the check against the table and the last channels of a row) and, the same
// arithmetic, on eight 16-bit lanes.
//
// factor ~ M / 2^16: the step is the high half of a x M, rounded up by the top bit of the low half;
// with Ties a low half of exactly one half rounds to even (factors that are multiples of 2^-16).
template <bool Ties>
struct TScale16 {
  uint16_t M;
  int operator()(unsigned a) const {
    const unsigned p = a * M, hi = p >> 16, lo = p & 0xFFFF;
    return static_cast<int>(hi + (lo >> 15) - (Ties && lo == 0x8000 && (hi & 1) == 0 ? 1 : 0));
  }
#if defined(__SSE2__)
  auto Lanes() const {
    return [m = _mm_set1_epi16(static_cast<int16_t>(M)), half = _mm_set1_epi16(static_cast<int16_t>(0x8000)),
            one = _mm_set1_epi16(1)](__m128i a) {
      const __m128i lo = _mm_mullo_epi16(a, m), hi = _mm_mulhi_epu16(a, m);
      __m128i q = _mm_add_epi16(hi, _mm_srli_epi16(lo, 15));
      if constexpr (Ties) q = _mm_sub_epi16(q, _mm_and_si128(_mm_cmpeq_epi16(lo, half), _mm_andnot_si128(hi, one)));
      return q;
    };
  }
#endif
};

// factor = K / 2^Shift, K below 2^24 and Shift 24 .. 32: exact for every float strength from 1/256
// up. A product a x K that falls on a half needs a factor that is a multiple of 2^-16, which the
// form above takes, so halves round up here.
struct TScale24 {
  uint32_t K = 0;
  int Shift = 32;
  // The largest shift whose K stays below 2^24; false when even 24 gives none (factor near 1).
  bool Set(double factor) {
    while (Shift > 24 && factor * double(uint64_t{1} << Shift) >= double(1 << 24) - 0.5) --Shift;
    K = static_cast<uint32_t>(platform::Round(factor * double(uint64_t{1} << Shift)));
    return K < (1u << 24);
  }
  int operator()(unsigned a) const {
    const uint64_t p = uint64_t{a} * K;
    return static_cast<int>((p >> Shift) + ((p >> (Shift - 1)) & 1));
  }
#if defined(__SSE2__)
  // The high 16 bits of a x K (below 2^32): a x (K >> 16) plus the high half of a x (K & 0xFFFF).
  // The bits the step drops (Shift - 16 of them) all lie in that half, so the step is it plus half
  // their weight, shifted; it stays below 255 x 2^(Shift - 16), so the sum cannot overflow.
  auto Lanes() const {
    return [high = _mm_set1_epi16(static_cast<int16_t>(K >> 16)), low = _mm_set1_epi16(static_cast<int16_t>(K & 0xFFFF)),
            half = _mm_set1_epi16(static_cast<int16_t>(1u << (Shift - 17))), shift = _mm_cvtsi32_si128(Shift - 16)](__m128i a) {
      const __m128i top = _mm_add_epi16(_mm_mullo_epi16(a, high), _mm_mulhi_epu16(a, low));
      return _mm_srl_epi16(_mm_add_epi16(top, half), shift);
    };
  }
#endif
};

template <typename Scale>
bool Matches(const Scale& scale, const TBlendTable& table) {
  for (unsigned a = 0; a <= 255; ++a) {
    const int q = scale(a);
    if (table[255 + a] != q || table[255 - a] != -q) return false;
  }
  return true;
}

// s2 + step (s1 > s2) or s2 - step (s1 < s2), the step taken from |s1 - s2| by the scale.
template <typename Scale>
struct TFixedBlend {
  Scale Step;
  void operator()(const uint8_t* s1, const uint8_t* s2, uint8_t* t, size_t n) const {
    size_t i = 0;
#if defined(__SSE2__)
    const auto lanes = Step.Lanes();
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s1 + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s2 + i));
      const __m128i least = _mm_min_epu8(a, b), diff = _mm_sub_epi8(_mm_max_epu8(a, b), least);
      const __m128i down = _mm_cmpeq_epi8(least, a);  // s1 <= s2
      __m128i q = _mm_packus_epi16(lanes(_mm_unpacklo_epi8(diff, zero)), lanes(_mm_unpackhi_epi8(diff, zero)));
      q = _mm_sub_epi8(_mm_xor_si128(q, down), down);  // negated where down
      _mm_storeu_si128(reinterpret_cast<__m128i*>(t + i), _mm_add_epi8(b, q));
    }
#endif
    for (; i < n; ++i) {
      const int d = s1[i] - s2[i];
      const int q = Step(static_cast<unsigned>(d < 0 ? -d : d));
      t[i] = static_cast<uint8_t>(s2[i] + (d < 0 ? -q : q));
    }
  }
};

template <typename Kernel>
void BlendRows(TBitmap& source1, TBitmap& source2, const TRows& rows, TBitmap& target, Kernel kernel) {
  std::vector<uint8_t> scratch;
  const size_t bytes = rows.Bytes();
  rows.Visit([&](int i) {
    uint8_t* t = rows.Dest(target, i);
    kernel(Apart(rows.Source(source1, i), t, bytes, scratch, 0, 2), Apart(rows.Source(source2, i), t, bytes, scratch, 1, 2),
           t, bytes);
  });
}

}  // namespace

void MirrorLeftRight(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at) {
  PointWise(source, rect, dest, at, [](const uint8_t* s, uint8_t* d, int width) {
    if (s == d) {
      for (int i = 0; i < width / 2; ++i) std::swap_ranges(d + i * 3, d + i * 3 + 3, d + (width - 1 - i) * 3);
      return;
    }
    for (int i = 0; i < width; ++i) std::memcpy(d + i * 3, s + (width - 1 - i) * 3, 3);
  });
}

void MirrorTopBottom(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at) {
  Require24(source, "Source");
  Require24(dest, "Target");
  const TRows rows = RowsOf(source, rect, dest, at);
  if (rows.r.IsEmpty()) return;
  const int h = rows.r.Height();
  const size_t bytes = rows.Bytes();
  const bool shared = source.Dib() == dest.Dib();
  if (shared && rows.X == rows.r.Left && rows.Y == rows.r.Top) {
    for (int i = 0; i < h / 2; ++i)
      std::swap_ranges(rows.Dest(dest, i), rows.Dest(dest, i) + bytes, rows.Dest(dest, h - 1 - i));
    return;
  }
  // Turned over and moved within one bitmap, rows would overwrite rows still to be read in any
  // order: take the rectangle aside first.
  std::vector<uint8_t> aside;
  if (shared) {
    aside.resize(bytes * static_cast<size_t>(h));
    for (int i = 0; i < h; ++i) std::memcpy(aside.data() + bytes * static_cast<size_t>(i), rows.Source(source, i), bytes);
  }
  for (int i = 0; i < h; ++i) {
    const int from = h - 1 - i;
    const uint8_t* s = shared ? aside.data() + bytes * static_cast<size_t>(from) : rows.Source(source, from);
    std::memcpy(rows.Dest(dest, i), s, bytes);
  }
}

void GrayScale(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at) {
  static const auto red = Weights(0.3), green = Weights(0.59), blue = Weights(0.11);
  PointWise(source, rect, dest, at, [](const uint8_t* s, uint8_t* d, int width) {
    for (int i = 0; i < width * 3; i += 3) {
      const uint8_t g = static_cast<uint8_t>(std::min(255, red[s[i + 2]] + green[s[i + 1]] + blue[s[i]]));
      d[i] = d[i + 1] = d[i + 2] = g;
    }
  });
}

void InvertColors(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at) {
  PerChannel(source, rect, dest, at, [](uint8_t v) { return static_cast<uint8_t>(255 - v); });
}

void AdjustBrightness(TBitmap& source, const TRect& rect, TBitmap& dest, TPoint at, int amount) {
  PerChannel(source, rect, dest, at, [amount](uint8_t v) { return static_cast<uint8_t>(std::clamp(v + amount, 0, 255)); });
}

void BlendBitmaps(TBitmap& source1, TBitmap& source2, const TRect& rect, TBitmap& target, TPoint at, double factor) {
  Require24(source1, "Source 1");
  Require24(source2, "Source 2");
  Require24(target, "Target");
  TBlendTable table{};
  for (int i = 0; i < 511; ++i) {
    // Past +-511 every channel saturates anyway; the bound keeps a wild factor from overflowing.
    const double v = factor * (i - 255);
    table[i] = static_cast<int>(platform::Round(std::isnan(v) ? 0.0 : std::clamp(v, -511.0, 511.0)));
  }
  TRect cut = rect;
  cut.Right = std::min(cut.Right, source2.Width());
  cut.Bottom = std::min(cut.Bottom, source2.Height());
  const TRows rows = RowsOf(source1, cut, target, at);
  if (rows.r.IsEmpty()) return;
  // The kernel is chosen once for the call: the cheapest form that gives the table.
  if (factor >= 0 && factor < 1) {
    if (const auto m = static_cast<uint32_t>(platform::Round(factor * 65536)); m <= 0xFFFF) {
      if (const TScale16<false> step{static_cast<uint16_t>(m)}; Matches(step, table))
        return BlendRows(source1, source2, rows, target, TFixedBlend<TScale16<false>>{step});
      if (const TScale16<true> step{static_cast<uint16_t>(m)}; Matches(step, table))
        return BlendRows(source1, source2, rows, target, TFixedBlend<TScale16<true>>{step});
    }
    if (TScale24 step; step.Set(factor) && Matches(step, table))
      return BlendRows(source1, source2, rows, target, TFixedBlend<TScale24>{step});
  }
  BlendRows(source1, source2, rows, target, TTableBlend{table});
}

}  // namespace controlkit
