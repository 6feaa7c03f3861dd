/*
 * Copies, fills and stretches pixel rectangles between device contexts, combining source, brush
 * pattern and destination through a raster operation. Plan turns the logical rectangles into
 * visible device pixels plus two coordinate maps, which StretchBlt and TransparentBlt then walk
 * one clip rectangle and one row at a time. A row is loaded as source values, converted in place
 * to the destination's format, then painted or stored. Clip rectangles and row numbers stay in
 * device coordinates; DeviceOffset is added where the destination surface itself is addressed. A
 * transfer of which nothing is visible counts as success.
 */
#include "platform/gfx/bitmaps/Blit.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/gfx/bitmaps/Raster.h"

namespace platform {

namespace {

using raster::TPatternSource;
using raster::TSpanPainter;
using raster::TValueConverter;

// Logical (x, y, w, h) with negative sizes turned around; mirrored tells whether it was. Held in
// 64 bits: a size of INT_MIN turns around, and a far start plus a huge size still adds up.
struct TSpanMap {
  int64_t Start = 0;  // device / surface coordinate of the first pixel
  int64_t Size = 0;
  bool Mirrored = false;
};

// A negative size counts pixels back from start, and start itself belongs to the span: start 10
// with size -3 gives Start 8 and Size 3, the pixels 8, 9 and 10.
TSpanMap Normalize(int64_t start, int64_t size) {
  TSpanMap m;
  if (size < 0) {
    m.Start = start + size + 1;
    m.Size = -size;
    m.Mirrored = true;
  } else {
    m.Start = start;
    m.Size = size;
  }
  return m;
}

// The span's device pixels [first, last) that lie inside [low, high); empty when none.
std::pair<int, int> VisiblePart(const TSpanMap& span, int low, int high) {
  // Both ends are cut to [low, high) while still in 64 bits, which is why the casts to int below
  // lose nothing.
  const int64_t first = std::max<int64_t>(span.Start, low), last = std::min<int64_t>(span.Start + span.Size, high);
  if (first >= last) return {low, low};
  return {static_cast<int>(first), static_cast<int>(last)};
}

// The source coordinate of each destination pixel of [First, First + size) (device coordinates),
// nearest pixel, mirrored when asked. Only the pixels a blit can show are mapped: a stretch to a
// size far beyond the surface costs no more than one that fits it.
class TAxisMap {
public:
  // Needs dest.Size above 0 and [first, last) inside the destination span, so that the division
  // gives an index from 0 to source.Size - 1. Plan ensures both.
  void Build(const TSpanMap& dest, const TSpanMap& source, bool mirror, int first, int last, int limit) {
    First = first;
    Map.resize(static_cast<size_t>(last - first));
    for (int x = first; x < last; ++x) {
      // Four destination pixels over two source pixels give k = 0, 0, 1, 1; the mirror step turns
      // that into 1, 1, 0, 0.
      int64_t k = (x - dest.Start) * source.Size / dest.Size;  // both below 2^32: no overflow
      if (mirror) k = source.Size - 1 - k;
      // Coordinates outside the source only need to stay outside it.
      Map[static_cast<size_t>(x - first)] = static_cast<int32_t>(std::clamp<int64_t>(source.Start + k, -1, limit));
    }
  }
  // Drops the pixels at either end whose source lies outside [0, limit); returns what is left.
  std::pair<int, int> Trim(int limit) const {
    // The mapped coordinates only ever rise or only ever fall, so the valid ones form a single
    // block. Cutting both ends therefore leaves no invalid entry in between.
    size_t a = 0, b = Map.size();
    while (a < b && (Map[a] < 0 || Map[a] >= limit)) ++a;
    while (b > a && (Map[b - 1] < 0 || Map[b - 1] >= limit)) --b;
    return {First + static_cast<int>(a), First + static_cast<int>(b)};
  }
  // Takes a device coordinate from the range given to Build; there is no bounds check.
  int32_t At(int x) const { return Map[static_cast<size_t>(x - First)]; }
  // The pointer reaches to the end of the map and holds until Build runs again.
  const int32_t* From(int x) const { return Map.data() + (x - First); }

private:
  int First = 0;
  std::vector<int32_t> Map;
};

// A device rectangle for a span pair, held to the int range (a clip then takes what shows).
TRect DeviceRect(const TSpanMap& x, const TSpanMap& y) {
  // A plain cast would wrap a right edge beyond INT_MAX to a negative number, and the rectangle
  // would come out empty.
  const auto hold = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); };
  return {hold(x.Start), hold(y.Start), hold(x.Start + x.Size), hold(y.Start + y.Size)};
}

// A clip of one rectangle is intersected directly instead of through the region code. Either way
// the result lies inside r, so callers may look up each of its pixels in maps built for r.
TRegion ClipTo(const TDeviceContext& dc, const TRect& r) {
  const TRegion& clip = dc.EffectiveClip();
  if (clip.Rects().size() == 1) return TRegion(clip.Rects().front().Intersect(r));
  return clip.Intersect(r);
}

// Paints with operations that read no source, which is why each span is passed a null source row.
// The pattern is built just for operations that read it, and the painter gets a null pattern
// otherwise.
bool FillWithPattern(HDC dest, const TRect& deviceRect, uint8_t rop) {
  TDib* surface = dest->Surface().get();
  if (!surface) return false;
  std::unique_ptr<TPatternSource> pattern;
  // RopUsesPattern looks for the operation index in bits 16 to 23 of a full code, so the 8-bit
  // index is shifted back up.
  if (RopUsesPattern(static_cast<uint32_t>(rop) << 16))
    pattern = std::make_unique<TPatternSource>(*dest, dest->Brush(), *surface);
  TSpanPainter painter(*dest, rop, pattern.get());
  const TRegion clipped = ClipTo(*dest, deviceRect);
  for (const TRect& r : clipped.Rects())
    for (int y = r.Top; y < r.Bottom; ++y) painter.Span(y, r.Left, r.Right, nullptr);
  return true;
}

// The averaged colour of the source pixels under one destination pixel.
TColor BoxColor(const TDib& src, int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  // The far edge is pushed to at least one pixel past the near one before it is cut to the bitmap,
  // so a box that is empty because of enlarging still samples a pixel.
  x1 = std::min<int64_t>(std::max(x1, x0 + 1), src.Width());
  y1 = std::min<int64_t>(std::max(y1, y0 + 1), src.Height());
  if (x0 >= x1 || y0 >= y1) return 0;
  uint32_t r = 0, g = 0, b = 0, n = 0;
  for (int y = static_cast<int>(y0); y < y1; ++y)
    for (int x = static_cast<int>(x0); x < x1; ++x) {
      const TColor c = src.PixelColor(x, y);
      r += GetRValue(c);
      g += GetGValue(c);
      b += GetBValue(c);
      ++n;
    }
  if (n == 0) return 0;
  // Adding n / 2 rounds to the nearest value: two pixels with red 0 and 255 give (255 + 1) / 2 =
  // 128.
  return RGB(static_cast<uint8_t>((r + n / 2) / n), static_cast<uint8_t>((g + n / 2) / n), static_cast<uint8_t>((b + n / 2) / n));
}

// Filled in by Plan and usable only when Plan returned true. Each pixel of Dest then has a valid
// source coordinate in both maps.
struct TBlitPlan {
  TSpanMap DestX, DestY, SrcX, SrcY;
  bool MirrorX = false, MirrorY = false;
  TAxisMap XMap, YMap;  // over Dest only
  TRect Dest;  // device coordinates, restricted to what the clip shows and where the source is valid
  bool Contiguous = false;
};

// Returns false when there is nothing to draw, which callers report as success. Both contexts must
// have a surface, so callers check that first.
bool Plan(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
          int sourceHeight, TBlitPlan& plan) {
  const TPoint dp = dest->LPtoDP(TPoint(x, y));
  // The source origin goes on to surface coordinates because source pixels are read straight from
  // the bitmap. The destination origin stays in device coordinates, where it is compared with the
  // clip.
  const TPoint sp = source->LPtoDP(TPoint(sx, sy)) + source->DeviceOffset();
  plan.DestX = Normalize(dp.X, width);
  plan.DestY = Normalize(dp.Y, height);
  plan.SrcX = Normalize(sp.X, sourceWidth);
  plan.SrcY = Normalize(sp.Y, sourceHeight);
  // Empty rectangles leave here, before Build would divide by a destination size of 0.
  if (plan.DestX.Size == 0 || plan.DestY.Size == 0 || plan.SrcX.Size == 0 || plan.SrcY.Size == 0) return false;
  // Two reversals cancel out: a width that is negative on both sides copies without mirroring.
  plan.MirrorX = plan.DestX.Mirrored != plan.SrcX.Mirrored;
  plan.MirrorY = plan.DestY.Mirrored != plan.SrcY.Mirrored;
  // The bounding box is enough to limit the maps; ClipTo later cuts to the exact clip rectangles.
  const TRect shown = dest->EffectiveClip().Bounds();
  const auto [vx0, vx1] = VisiblePart(plan.DestX, shown.Left, shown.Right);
  const auto [vy0, vy1] = VisiblePart(plan.DestY, shown.Top, shown.Bottom);
  if (vx0 == vx1 || vy0 == vy1) return false;
  const TDib& src = *source->Surface();
  plan.XMap.Build(plan.DestX, plan.SrcX, plan.MirrorX, vx0, vx1, src.Width());
  plan.YMap.Build(plan.DestY, plan.SrcY, plan.MirrorY, vy0, vy1, src.Height());
  // Destination pixels whose source would fall outside the source bitmap drop out here and keep
  // their old content.
  const auto [x0, x1] = plan.XMap.Trim(src.Width());
  const auto [y0, y1] = plan.YMap.Trim(src.Height());
  plan.Dest = {x0, y0, x1, y1};
  // Contiguous speaks of columns only: neighbouring destination pixels read neighbouring source
  // pixels, so one start coordinate serves a whole run. Rows still go through YMap, which may
  // repeat, skip or reverse them.
  plan.Contiguous = !plan.MirrorX && plan.DestX.Size == plan.SrcX.Size;
  return !plan.Dest.IsEmpty();
}

}  // namespace

// Takes one of three routes: a fill when the operation reads no source, a byte copy when the
// formats match and no operation is needed, or the general loop that loads, converts and paints
// each row.
bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                int sourceHeight, uint32_t rop) {
  if (!dest || !dest->Surface()) return false;
  const uint8_t index = RopIndex(rop);
  // Tested before the source is looked at, because PatBlt arrives here with a null source.
  if (!RopUsesSource(rop)) {
    const TPoint dp = dest->LPtoDP(TPoint(x, y));
    return FillWithPattern(dest, DeviceRect(Normalize(dp.X, width), Normalize(dp.Y, height)), index);
  }
  if (!source || !source->Surface()) return false;
  TBlitPlan plan;
  if (!Plan(dest, x, y, width, height, source, sx, sy, sourceWidth, sourceHeight, plan)) return true;

  TDib& target = *dest->Surface();
  // Copying within one bitmap (scrolling) reads from a snapshot so no pixel is read after it moved.
  std::shared_ptr<TDib> snapshot;
  const TDib* srcPtr = source->Surface().get();
  if (srcPtr == &target) {
    snapshot = target.Clone();
    srcPtr = snapshot.get();
  }
  const TDib& src = *srcPtr;
  const TRegion clip = ClipTo(*dest, plan.Dest);
  if (clip.IsEmpty()) return true;
  const int64_t dx0 = plan.DestX.Start, dy0 = plan.DestY.Start;
  const bool halftone = dest->StretchBltMode() == HALFTONE && !plan.Contiguous;

  // Straight copy between equal formats: whole rows of bytes.
  if (index == 0xCC && plan.Contiguous && !plan.MirrorY && src.BitsPerPixel() == target.BitsPerPixel() &&
      src.BitsPerPixel() >= 8 && (!src.IsPaletted() || src.ColorTable() == target.ColorTable())) {
    // A 15-bit pixel is stored in two bytes, while 15 / 8 would give 1.
    const int bytes = src.BitsPerPixel() == 15 ? 2 : src.BitsPerPixel() / 8;
    // Clip rectangles are in device coordinates and ScanLine wants surface rows, so the offset is
    // added on the destination side. The source coordinates from the maps already contain theirs.
    const TPoint off = dest->DeviceOffset();
    for (const TRect& r : clip.Rects()) {
      const size_t n = static_cast<size_t>(r.Width()) * static_cast<size_t>(bytes);
      // One lookup per rectangle is enough, since the columns after it follow without gaps.
      const int srcX = plan.XMap.At(r.Left);
      for (int row = r.Top; row < r.Bottom; ++row) {
        const int srcY = plan.YMap.At(row);
        std::memcpy(target.ScanLine(row + off.Y) + static_cast<size_t>(r.Left + off.X) * static_cast<size_t>(bytes),
                    src.ScanLine(srcY) + static_cast<size_t>(srcX) * static_cast<size_t>(bytes), n);
      }
    }
    return true;
  }

  std::unique_ptr<TPatternSource> pattern;
  if (RopUsesPattern(rop)) pattern = std::make_unique<TPatternSource>(*dest, dest->Brush(), target);
  TSpanPainter painter(*dest, index, pattern.get());
  TValueConverter convert(src, source->BkColor(), target, dest->TextColor(), dest->BkColor());
  std::vector<uint32_t> values;
  for (const TRect& r : clip.Rects()) {
    const int n = r.Width();
    values.resize(static_cast<size_t>(n));
    // Counted from the start of the whole destination span and not from the clipped part, so the
    // source box of a pixel doesn't shift when the clip changes.
    const size_t first = static_cast<size_t>(r.Left - dx0);
    for (int row = r.Top; row < r.Bottom; ++row) {
      const size_t j = static_cast<size_t>(row - dy0);
      const int srcY = plan.YMap.At(row);
      if (halftone) {
        // Box filter over the source pixels each destination pixel covers.
        const int64_t sh = plan.SrcY.Size, dh = plan.DestY.Size, sw = plan.SrcX.Size, dw = plan.DestX.Size;
        // Destination row j covers the source rows [ry0, ry1): four source rows over two
        // destination rows give 0 to 2, then 2 to 4.
        const int ry0 = static_cast<int>(static_cast<int64_t>(j) * sh / dh), ry1 = static_cast<int>(static_cast<int64_t>(j + 1) * sh / dh);
        for (int i = 0; i < n; ++i) {
          const int64_t k = static_cast<int64_t>(first) + i;
          int rx0 = static_cast<int>(k * sw / dw), rx1 = static_cast<int>((k + 1) * sw / dw);
          // Enlarging can make both edges equal: with two source columns over four, column 0 gets
          // 0 to 0, which is widened to 0 to 1.
          if (rx1 <= rx0) rx1 = rx0 + 1;
          // Mirroring flips the range within the source, so with four columns 0 to 2 becomes 2 to
          // 4.
          int a0 = plan.MirrorX ? static_cast<int>(sw) - rx1 : rx0, a1 = plan.MirrorX ? static_cast<int>(sw) - rx0 : rx1;
          int b0 = plan.MirrorY ? static_cast<int>(sh) - std::max(ry1, ry0 + 1) : ry0;
          int b1 = plan.MirrorY ? static_cast<int>(sh) - ry0 : std::max(ry1, ry0 + 1);
          // The averaged colour is turned directly into a value of the target's format, so this
          // branch must not run convert afterwards.
          values[static_cast<size_t>(i)] = target.ColorToValue(
              BoxColor(src, plan.SrcX.Start + a0, plan.SrcX.Start + a1, plan.SrcY.Start + b0, plan.SrcY.Start + b1));
        }
      } else {
        // A contiguous row loads from one start column; otherwise each pixel is fetched through
        // the map. Both leave values in the source's format, which convert then replaces in place.
        if (plan.Contiguous) raster::LoadSpan(src, srcY, plan.XMap.At(r.Left), n, values.data());
        else raster::GatherSpan(src, srcY, plan.XMap.From(r.Left), n, values.data());
        convert.Convert(values.data(), n);
      }
      painter.Span(row, r.Left, r.Right, values.data());
    }
  }
  return true;
}

// With the same sizes on both sides the plan is contiguous and unmirrored, even for negative
// sizes, because both rectangles are turned around alike.
bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, uint32_t rop) {
  return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

// Operations that need a source are refused here, as there is none to hand on.
bool PatBlt(HDC dest, int x, int y, int width, int height, uint32_t rop) {
  if (!dest || RopUsesSource(rop)) return false;
  return StretchBlt(dest, x, y, width, height, nullptr, 0, 0, width, height, rop);
}

// Computes the foreground and the background operation for whole rows and lets the mask choose
// between the two results pixel by pixel. Sizes must be positive; unlike StretchBlt it doesn't
// mirror.
bool MaskBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, HBITMAP mask, int mx,
             int my, uint32_t rop) {
  auto maskDib = GetDib(mask);
  // Without a mask the foreground operation applies everywhere, so the background byte is stripped
  // from the code.
  if (!maskDib) return BitBlt(dest, x, y, width, height, source, sx, sy, rop & 0x00FFFFFF);
  if (!dest || !dest->Surface() || maskDib->BitsPerPixel() != 1 || width <= 0 || height <= 0) return false;
  const uint8_t fore = RopIndex(rop), back = static_cast<uint8_t>(rop >> 24);
  // Either operation may need the source, so both are asked, each index moved to the bits where
  // RopUsesSource looks.
  const bool usesSource = RopUsesSource(static_cast<uint32_t>(fore) << 16) || RopUsesSource(static_cast<uint32_t>(back) << 16);
  if (usesSource && (!source || !source->Surface())) return false;
  TDib& target = *dest->Surface();
  const TPoint dp = dest->LPtoDP(TPoint(x, y));
  const TPoint sp = usesSource ? source->LPtoDP(TPoint(sx, sy)) + source->DeviceOffset() : TPoint();
  TRect area(dp.X, dp.Y, dp.X + width, dp.Y + height);
  if (usesSource) {
    const TRect srcArea = source->Surface()->Bounds().Offset(dp.X - sp.X, dp.Y - sp.Y);
    area = area.Intersect(srcArea);
  }
  // Mask pixel (mx, my) lies on the destination origin. Pixels the mask doesn't cover stay as they
  // are.
  area = area.Intersect(maskDib->Bounds().Offset(dp.X - mx, dp.Y - my));
  TPatternSource pattern(*dest, dest->Brush(), target);
  std::unique_ptr<TValueConverter> convert;
  if (usesSource) convert = std::make_unique<TValueConverter>(*source->Surface(), source->BkColor(), target, dest->TextColor(), dest->BkColor());
  std::vector<uint32_t> src, pat, d, fg, bg;
  const TPoint off = dest->DeviceOffset();
  const TRegion clipped = ClipTo(*dest, area);
  for (const TRect& r : clipped.Rects()) {
    const int n = r.Width();
    // Zeros stand in as the source operand when neither operation reads one; RopRow is handed the
    // row regardless.
    src.assign(static_cast<size_t>(n), 0);
    pat.resize(static_cast<size_t>(n));
    d.resize(static_cast<size_t>(n));
    for (int row = r.Top; row < r.Bottom; ++row) {
      if (usesSource) {
        raster::LoadSpan(*source->Surface(), row - dp.Y + sp.Y, r.Left - dp.X + sp.X, n, src.data());
        convert->Convert(src.data(), n);
      }
      pattern.Row(row, r.Left, n, pat.data(), nullptr);
      raster::LoadSpan(target, row + off.Y, r.Left + off.X, n, d.data());
      // RopRow writes over its first argument, so each operation gets its own copy of the
      // untouched destination row.
      fg = d;
      bg = d;
      raster::RopRow(fore)(fg.data(), src.data(), pat.data(), n);
      raster::RopRow(back)(bg.data(), src.data(), pat.data(), n);
      for (int i = 0; i < n; ++i)
        d[static_cast<size_t>(i)] = maskDib->PixelValue(r.Left + i - dp.X + mx, row - dp.Y + my) ? fg[static_cast<size_t>(i)] : bg[static_cast<size_t>(i)];
      raster::StoreSpan(target, row + off.Y, r.Left + off.X, n, d.data());
    }
  }
  return true;
}

// Compares source values with the key colour and stores just the pixels that differ. Negative
// sizes are refused, so the plan never mirrors.
bool TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                    int sourceHeight, TColor transparent) {
  if (!dest || !dest->Surface() || !source || !source->Surface()) return false;
  if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) return false;
  TBlitPlan plan;
  if (!Plan(dest, x, y, width, height, source, sx, sy, sourceWidth, sourceHeight, plan)) return true;
  TDib& target = *dest->Surface();
  // Drawing within one bitmap reads from a copy; otherwise the source bitmap is shared and nothing
  // is duplicated.
  const std::shared_ptr<TDib> snapshot = source->Surface().get() == &target ? target.Clone() : source->Surface();
  const TDib& src = *snapshot;
  // The key is expressed in the source's own format, because the comparison runs on unconverted
  // values.
  const uint32_t key = src.ColorToValue(ColorToRGB(transparent));
  TValueConverter convert(src, source->BkColor(), target, dest->TextColor(), dest->BkColor());
  std::vector<uint32_t> values;
  std::vector<uint8_t> mask;
  const TPoint off = dest->DeviceOffset();
  const TRegion clipped = ClipTo(*dest, plan.Dest);
  for (const TRect& r : clipped.Rects()) {
    const int n = r.Width();
    values.resize(static_cast<size_t>(n));
    mask.resize(static_cast<size_t>(n));
    for (int row = r.Top; row < r.Bottom; ++row) {
      raster::GatherSpan(src, plan.YMap.At(row), plan.XMap.From(r.Left), n, values.data());
      // The mask has to be made before Convert overwrites the values it is compared from.
      for (int i = 0; i < n; ++i) mask[static_cast<size_t>(i)] = values[static_cast<size_t>(i)] != key;
      convert.Convert(values.data(), n);
      raster::StoreSpan(target, row + off.Y, r.Left + off.X, n, values.data(), mask.data());
    }
  }
  return true;
}

// Wraps the bits in a temporary bitmap and context and hands them to StretchBlt. For a bottom-up
// image of 100 rows, sy 10 and sourceHeight 20 select the rows from 100 - 10 - 20 = 70 counted
// from the top.
int StretchDIBits(HDC dest, int x, int y, int width, int height, int sx, int sy, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, uint32_t, uint32_t rop) {
  if (!dest || !bits || !info) return 0;
  std::shared_ptr<TDib> dib;
  try {
    dib = DibFromBits(*info, bits, SIZE_MAX);
  } catch (const EDataError&) {
    return 0;
  }
  TDeviceContext source(dib);
  // A bottom-up DIB counts the source rectangle from its bottom row.
  const int top = info->bmiHeader.biHeight > 0 ? dib->Height() - sy - sourceHeight : sy;
  if (!StretchBlt(dest, x, y, width, height, &source, sx, top, sourceWidth, sourceHeight, rop)) return 0;
  return dib->Height();
}

}  // namespace platform
