#include "platform/gfx/drawing/DeviceContext.h"

#include "platform/gfx/bitmaps/Raster.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// DCs made by CreateCompatibleDC, owned here until DeleteDC.
struct TDcTable {
  std::mutex Lock;
  std::unordered_map<TDeviceContext*, std::unique_ptr<TDeviceContext>> Dcs;
};

// Never destroyed, like the platform's other process tables: objects destroyed at exit after an
// error (the application's forms) may still give their DCs back.
TDcTable& DcTable() {
  static auto* table = new TDcTable;
  return *table;
}

TSize& ScreenSize() {
  static TSize size{1024, 768};
  return size;
}

}  // namespace

TDeviceContext::TDeviceContext() {
  InitState();
  FState.BitmapHandle = StockBitmap();
  FState.Bitmap = GetDib(FState.BitmapHandle);
  FSurface = FState.Bitmap;
}

TDeviceContext::TDeviceContext(std::shared_ptr<TDib> surface) : FMemory(false), FSurface(std::move(surface)) {
  InitState();
}

void TDeviceContext::InitState() {
  FState.PenHandle = GetStockObject(BLACK_PEN);
  FState.Pen = GetGdiObjectAs<TGdiPen>(FState.PenHandle);
  FState.BrushHandle = GetStockObject(WHITE_BRUSH);
  FState.Brush = GetGdiObjectAs<TGdiBrush>(FState.BrushHandle);
  FState.PaletteHandle = GetStockObject(DEFAULT_PALETTE);
  FState.Palette = GetPaletteObject(FState.PaletteHandle);
  FState.FontHandle = GetStockObject(SYSTEM_FONT);
  FState.Font = GetGdiObject(FState.FontHandle);
}

void TDeviceContext::SetSurface(std::shared_ptr<TDib> surface) {
  FSurface = std::move(surface);
  ClipChanged();
}

void TDeviceContext::SetDeviceOffset(TPoint offset) {
  FDeviceOffset = offset;
  ClipChanged();
}

void TDeviceContext::SetSystemClip(std::optional<TRegion> clip) {
  FSystemClip = std::move(clip);
  ClipChanged();
}

int TDeviceContext::BitsPerPixel() const { return FMemory && FSurface ? FSurface->BitsPerPixel() : 32; }

int TDeviceContext::SetBkMode(int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Exchange(FState.BkMode, mode);
}

int TDeviceContext::SetROP2(int rop2) {
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  return Exchange(FState.Rop2, rop2);
}

int TDeviceContext::SetStretchBltMode(int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return Exchange(FState.StretchMode, mode);
}

int TDeviceContext::SetPolyFillMode(int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return Exchange(FState.PolyFillMode, mode);
}

HGDIOBJ TDeviceContext::SelectObject(HGDIOBJ handle) {
  auto object = GetGdiObject(handle);
  if (!object) return 0;
  switch (object->Kind()) {
    case TGdiObjectKind::Pen:
      FState.Pen = std::static_pointer_cast<TGdiPen>(object);
      return Exchange(FState.PenHandle, handle);
    case TGdiObjectKind::Brush:
      FState.Brush = std::static_pointer_cast<TGdiBrush>(object);
      return Exchange(FState.BrushHandle, handle);
    case TGdiObjectKind::Font:
      FState.Font = object;
      return Exchange(FState.FontHandle, handle);
    case TGdiObjectKind::Bitmap: {
      if (!FMemory) return 0;
      FState.Bitmap = std::static_pointer_cast<TDib>(object);
      FSurface = FState.Bitmap;
      ClipChanged();
      return Exchange(FState.BitmapHandle, handle);
    }
    case TGdiObjectKind::Region: {
      const TRegion& r = std::static_pointer_cast<TRegionObject>(object)->Region;
      return static_cast<HGDIOBJ>(ExtSelectClip(&r, RGN_COPY));
    }
    case TGdiObjectKind::Palette: return 0;  // palettes go through SelectPalette
  }
  return 0;
}

HGDIOBJ TDeviceContext::CurrentObject(TGdiObjectKind kind) const {
  switch (kind) {
    case TGdiObjectKind::Pen: return FState.PenHandle;
    case TGdiObjectKind::Brush: return FState.BrushHandle;
    case TGdiObjectKind::Font: return FState.FontHandle;
    case TGdiObjectKind::Bitmap: return FState.BitmapHandle;
    case TGdiObjectKind::Palette: return FState.PaletteHandle;
    case TGdiObjectKind::Region: return 0;
  }
  return 0;
}

HPALETTE TDeviceContext::SelectPalette(HPALETTE palette) {
  auto p = GetPaletteObject(palette);
  if (!p) return 0;
  FState.Palette = p;
  return Exchange(FState.PaletteHandle, palette);
}

int TDeviceContext::ExtSelectClip(const TRegion* region, int mode) {
  if (!region) {
    if (mode != RGN_COPY) return RGN_ERROR;
    FState.Clip.reset();
  } else if (mode == RGN_COPY) {
    FState.Clip = *region;
  } else {
    // Without a clip of its own the DC's whole device area stands in.
    const TRegion current = FState.Clip ? *FState.Clip : EffectiveClip();
    FState.Clip = current.Combine(*region, mode);
  }
  ClipChanged();
  return EffectiveClip().Kind();
}

int TDeviceContext::IntersectClipRect(const TRect& r) {
  const TRegion rect(LPtoDP(r));
  if (!FState.Clip) FState.Clip = rect;
  else FState.Clip = FState.Clip->Intersect(rect);
  ClipChanged();
  return EffectiveClip().Kind();
}

int TDeviceContext::ExcludeClipRect(const TRect& r) {
  const TRegion rect(LPtoDP(r));
  const TRegion current = FState.Clip ? *FState.Clip : EffectiveClip();
  FState.Clip = current.Subtract(rect);
  ClipChanged();
  return EffectiveClip().Kind();
}

int TDeviceContext::OffsetClip(int dx, int dy) {
  if (FState.Clip) FState.Clip->Offset(dx, dy);
  ClipChanged();
  return EffectiveClip().Kind();
}

const TRegion& TDeviceContext::EffectiveClip() const {
  if (FClipValid) return FEffectiveClip;
  TRect bounds;
  if (FSurface) bounds = FSurface->Bounds().Offset(-FDeviceOffset.X, -FDeviceOffset.Y);
  TRegion clip(bounds);
  if (FSystemClip) clip = FSystemClip->Intersect(bounds);
  if (FState.Clip) clip = clip.Intersect(*FState.Clip);
  FEffectiveClip = std::move(clip);
  FClipValid = true;
  return FEffectiveClip;
}

int TDeviceContext::ClipBox(TRect* box) const {
  const TRegion& clip = EffectiveClip();
  if (box) *box = DPtoLP(clip.Bounds());
  return clip.Kind();
}

int TDeviceContext::Save() {
  FSaved.push_back(FState);
  return static_cast<int>(FSaved.size());
}

bool TDeviceContext::Restore(int level) {
  const int count = static_cast<int>(FSaved.size());
  const int target = level < 0 ? count + level + 1 : level;
  if (target < 1 || target > count) return false;
  FState = FSaved[static_cast<size_t>(target - 1)];
  FSaved.resize(static_cast<size_t>(target - 1));
  if (FMemory && FState.Bitmap) FSurface = FState.Bitmap;
  ClipChanged();
  return true;
}

namespace {

// BlendMask on 32-bit pixels in one solid value. Red and blue are mixed together in two 16-bit
// lanes of one word; (t + (t >> 8)) >> 8 with t = v + 128 is exactly (v + 127) / 255 for every v
// a mix can give, so no division per pixel. Coverage 0 and 255 come out of the mix as the pixel
// under and the solid colour, so the SSE2 path mixes four pixels at once without a branch per
// pixel; only the top byte, which a mix clears, is taken from the pixel under (coverage 0) or the
// solid (coverage 255) as the per-pixel form does.
class TXrgbBlender {
public:
  explicit TXrgbBlender(uint32_t solid) : FSolid(solid), FSolidRb(solid & 0x00FF00FFu), FSolidG((solid >> 8) & 0xFFu) {}

  void Row(uint32_t* row, const uint8_t* cov, int width) const {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= width; i += 4) Four(row + i, cov + i);
#endif
    for (; i < width; ++i) One(row[i], cov[i]);
  }

  // The same row where the pixels that hold under take the tile's (that mask blended over under).
  void TiledRow(uint32_t* row, const uint8_t* cov, const uint32_t* tile, int width, uint32_t under) const {
    int i = 0;
#if defined(__SSE2__)
    if (width >= 4) {
      // The last four pixels as they were: a row whose width is no multiple of four ends with them,
      // overlapping the group before, in one step when they all hold under.
      const __m128i plain = _mm_set1_epi32(static_cast<int>(under));
      auto isPlain = [&](int at) {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at)), plain)) ==
               0xFFFF;
      };
      auto copy = [&](int at) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + at), _mm_loadu_si128(reinterpret_cast<const __m128i*>(tile + at)));
      };
      const bool lastPlain = width % 4 != 0 && isPlain(width - 4);
      for (; i + 4 <= width; i += 4) {
        if (isPlain(i)) copy(i);
        else Four(row + i, cov + i);
      }
      if (lastPlain) {
        copy(width - 4);  // the pixels it shares with the group before get the same values again
        return;
      }
    }
#endif
    for (; i < width; ++i) {
      if (row[i] == under) row[i] = tile[i];
      else One(row[i], cov[i]);
    }
  }

private:
  void One(uint32_t& pixel, uint32_t a) const {
    if (a == 0) return;
    if (a == 255) {
      pixel = FSolid;
      return;
    }
    const uint32_t under = pixel, b = 255 - a;
    uint32_t rb = FSolidRb * a + (under & 0x00FF00FFu) * b + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t g = FSolidG * a + ((under >> 8) & 0xFFu) * b + 128;
    g = (g + (g >> 8)) >> 8;
    pixel = rb | g << 8;
  }

#if defined(__SSE2__)
  // Two pixels' channels in 16-bit lanes, mixed: (solid x a + under x (255 - a) + 127) / 255.
  __m128i Mix(__m128i under, __m128i a) const {
    const __m128i solidLanes = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(FSolid)), _mm_setzero_si128());
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(solidLanes, a), _mm_mullo_epi16(under, _mm_sub_epi16(_mm_set1_epi16(255), a)));
    t = _mm_add_epi16(t, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  }

  void Four(uint32_t* pixels, const uint8_t* cov) const {
    int32_t four;
    std::memcpy(&four, cov, sizeof four);
    if (four == 0) return;
    const __m128i zero = _mm_setzero_si128();
    __m128i a = _mm_cvtsi32_si128(four);
    a = _mm_unpacklo_epi8(a, a);
    a = _mm_unpacklo_epi16(a, a);  // each coverage in the four bytes of its pixel
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i mixed = _mm_packus_epi16(Mix(_mm_unpacklo_epi8(under, zero), _mm_unpacklo_epi8(a, zero)),
                                           Mix(_mm_unpackhi_epi8(under, zero), _mm_unpackhi_epi8(a, zero)));
    const __m128i top = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi32(a, zero), under),
                                     _mm_and_si128(_mm_cmpeq_epi32(a, _mm_set1_epi32(-1)),
                                                   _mm_set1_epi32(static_cast<int>(FSolid))));
    const __m128i topByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels),
                     _mm_or_si128(_mm_andnot_si128(topByte, mixed), _mm_and_si128(topByte, top)));
  }
#endif

  uint32_t FSolid, FSolidRb, FSolidG;
};

}  // namespace

// The 32-bit case of BlendMask, straight on the rows (text is drawn through it glyph by glyph).
void TDeviceContext::BlendMaskXrgb(TDib& surface, const TRect& area, int x, int y, const uint8_t* coverage,
                                   int stride, uint32_t solid) const {
  const TRect d = area.Offset(FDeviceOffset.X, FDeviceOffset.Y).Intersect(surface.Bounds());
  const int cx = d.Left - FDeviceOffset.X - x;
  const TXrgbBlender blender(solid);
  for (int py = d.Top; py < d.Bottom; ++py)
    blender.Row(reinterpret_cast<uint32_t*>(surface.ScanLine(py)) + d.Left,
                coverage + static_cast<ptrdiff_t>(py - FDeviceOffset.Y - y) * stride + cx, d.Width());
}

// A mask blends to the same pixels wherever it lands on one value, so over a plain background
// it is mixed once into the tile and copied from then on; pixels that differ (another glyph's
// edge, a rule) are mixed as ever. The tile is made again for another colour, or for another
// value when the mask's first row lies on one.
bool TDeviceContext::BlendMaskTile(TDib& surface, int x, int y, const uint8_t* coverage, int width, int height,
                                   int stride, uint32_t solid, TMaskTile& tile) const {
  const TRect d = TRect(x, y, x + width, y + height).Offset(FDeviceOffset.X, FDeviceOffset.Y);
  const uint32_t* first = reinterpret_cast<const uint32_t*>(surface.ScanLine(d.Top)) + d.Left;
  const size_t w = static_cast<size_t>(width);
  const TXrgbBlender blender(solid);
  if (tile.Pixels.size() != w * static_cast<size_t>(height) || tile.Solid != solid || tile.Under != first[0]) {
    if (!std::all_of(first, first + width, [v = first[0]](uint32_t p) { return p == v; })) return false;
    tile.Pixels.assign(w * static_cast<size_t>(height), first[0]);
    for (int r = 0; r < height; ++r)
      blender.Row(tile.Pixels.data() + static_cast<size_t>(r) * w, coverage + static_cast<ptrdiff_t>(r) * stride, width);
    tile.Solid = solid;
    tile.Under = first[0];
  }
  // The rows lie on the surface (the mask is inside the clip): one step from row to row.
  uint8_t* row = surface.ScanLine(d.Top);
  const ptrdiff_t next = height > 1 ? surface.ScanLine(d.Top + 1) - row : 0;
  for (int r = 0; r < height; ++r, row += next)
    blender.TiledRow(reinterpret_cast<uint32_t*>(row) + d.Left, coverage + static_cast<ptrdiff_t>(r) * stride,
                     tile.Pixels.data() + static_cast<size_t>(r) * w, width, tile.Under);
  return true;
}

namespace {

// Copies tile over row while row holds the plain value; returns where it stopped (width: the
// whole row copied). What it copied is final: a plain pixel's result is the tile's.
int CopyWhilePlain(uint32_t* row, const uint32_t* tile, int width, uint32_t plain) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(plain));
  for (; i + 4 <= width; i += 4) {
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(under, v)) != 0xFFFF) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(tile + i)));
  }
#endif
  for (; i < width && row[i] == plain; ++i) row[i] = tile[i];
  return i;
}

}  // namespace

// A word drawn glyph by glyph over a plain background comes out the same wherever it lands, and
// a pixel's result depends on that pixel alone: a row takes the tile's pixels as far as it was
// plain, and from the first pixel that was not (a rule, another word's edge) it is mixed part by
// part in order.
bool TDeviceContext::BlendMasksTiled(const TRect& box, const TMaskPart* parts, size_t count, TColor color,
                                     TMaskTile& tile) {
  if (!FSurface || FSurface->BitsPerPixel() != 32 || box.IsEmpty()) return false;
  TDib& surface = *FSurface;
  const auto& rects = EffectiveClip().Rects();
  if (std::none_of(rects.begin(), rects.end(), [&box](const TRect& r) { return r.Intersect(box) == box; })) return false;
  const TRect d = box.Offset(FDeviceOffset.X, FDeviceOffset.Y);
  if (d.Intersect(surface.Bounds()) != d) return false;
  const uint32_t solid = surface.ColorToValue(Resolve(color));
  const int w = d.Width(), h = d.Height();
  const size_t rowPixels = static_cast<size_t>(w);
  const TXrgbBlender blender(solid);
  uint8_t* row = surface.ScanLine(d.Top);
  const ptrdiff_t next = h > 1 ? surface.ScanLine(d.Top + 1) - row : 0;
  const uint32_t* first = reinterpret_cast<const uint32_t*>(row) + d.Left;
  if (tile.Pixels.size() != rowPixels * static_cast<size_t>(h) || tile.Solid != solid || tile.Under != first[0]) {
    if (!std::all_of(first, first + w, [v = first[0]](uint32_t p) { return p == v; })) return false;
    tile.Pixels.assign(rowPixels * static_cast<size_t>(h), first[0]);
    for (const TMaskPart* p = parts; p != parts + count; ++p)
      for (int r = 0; r < p->Height; ++r)
        blender.Row(tile.Pixels.data() + static_cast<size_t>(p->Y + r) * rowPixels + p->X,
                    p->Coverage + static_cast<ptrdiff_t>(r) * p->Width, p->Width);
    tile.Solid = solid;
    tile.Under = first[0];
  }
  for (int r = 0; r < h; ++r, row += next) {
    uint32_t* pixels = reinterpret_cast<uint32_t*>(row) + d.Left;
    const int from = CopyWhilePlain(pixels, tile.Pixels.data() + static_cast<size_t>(r) * rowPixels, w, tile.Under);
    if (from == w) continue;
    // The rest of the row from the first pixel that was not plain, part by part.
    for (const TMaskPart* p = parts; p != parts + count; ++p) {
      const int left = std::max(from, p->X), right = p->X + p->Width;
      if (r >= p->Y && r < p->Y + p->Height && left < right)
        blender.Row(pixels + left, p->Coverage + static_cast<ptrdiff_t>(r - p->Y) * p->Width + (left - p->X), right - left);
    }
  }
  return true;
}

void TDeviceContext::BlendMask(int x, int y, const uint8_t* coverage, int width, int height, int stride,
                               TColor color, TMaskTile* tile) {
  if (!FSurface || !coverage || width <= 0 || height <= 0) return;
  TDib& surface = *FSurface;
  const TColor rgb = Resolve(color);
  const uint32_t solid = surface.ColorToValue(rgb);
  const int cr = GetRValue(rgb), cg = GetGValue(rgb), cb = GetBValue(rgb);
  const TRect area(x, y, x + width, y + height);
  for (const TRect& clip : EffectiveClip().Rects()) {
    const TRect r = clip.Intersect(area);
    if (r.IsEmpty()) continue;
    if (surface.BitsPerPixel() == 32) {
      // A whole mask inside one clip rectangle (which lies on the surface) may come from its tile.
      if (tile && r == area && BlendMaskTile(surface, x, y, coverage, width, height, stride, solid, *tile)) return;
      BlendMaskXrgb(surface, r, x, y, coverage, stride, solid);
      continue;
    }
    for (int py = r.Top; py < r.Bottom; ++py) {
      const uint8_t* cov = coverage + static_cast<ptrdiff_t>(py - y) * stride;
      const int sy = py + FDeviceOffset.Y;
      for (int px = r.Left; px < r.Right; ++px) {
        const unsigned a = cov[px - x];
        if (a == 0) continue;
        const int sx = px + FDeviceOffset.X;
        if (a == 255) {
          surface.SetPixelValue(sx, sy, solid);
          continue;
        }
        const TColor under = surface.PixelColor(sx, sy);
        auto mix = [a](int fg, int bg) { return static_cast<uint8_t>((fg * static_cast<int>(a) + bg * (255 - static_cast<int>(a)) + 127) / 255); };
        const TColor blended = RGB(mix(cr, GetRValue(under)), mix(cg, GetGValue(under)), mix(cb, GetBValue(under)));
        surface.SetPixelValue(sx, sy, surface.ColorToValue(blended));
      }
    }
  }
}

void TDeviceContext::FillDeviceRect(const TRect& area, TColor color) {
  if (!FSurface) return;
  TDib& surface = *FSurface;
  const uint32_t v = surface.ColorToValue(Resolve(color));
  for (const TRect& clip : EffectiveClip().Rects()) {
    const TRect r = clip.Intersect(area);
    if (surface.BitsPerPixel() == 32) {
      // Whole rows at once: page backgrounds fill most of every paint.
      raster::FillRect32(surface, r.Offset(FDeviceOffset.X, FDeviceOffset.Y), v);
      continue;
    }
    for (int py = r.Top; py < r.Bottom; ++py)
      for (int px = r.Left; px < r.Right; ++px) surface.SetPixelValue(px + FDeviceOffset.X, py + FDeviceOffset.Y, v);
  }
}

// --- handle-level calls ----------------------------------------------------------------------

HDC CreateCompatibleDC(HDC) {
  auto dc = std::make_unique<TDeviceContext>();
  HDC h = dc.get();
  TDcTable& t = DcTable();
  std::lock_guard lock(t.Lock);
  t.Dcs.emplace(h, std::move(dc));
  return h;
}

bool DeleteDC(HDC dc) {
  std::unique_ptr<TDeviceContext> doomed;
  TDcTable& t = DcTable();
  std::lock_guard lock(t.Lock);
  auto it = t.Dcs.find(dc);
  if (it == t.Dcs.end()) return false;
  doomed = std::move(it->second);
  t.Dcs.erase(it);
  return true;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) { return dc ? dc->SelectObject(object) : 0; }

HGDIOBJ GetCurrentObject(HDC dc, uint32_t objectType) {
  if (!dc) return 0;
  switch (objectType) {
    case OBJ_PEN: return dc->CurrentObject(TGdiObjectKind::Pen);
    case OBJ_BRUSH: return dc->CurrentObject(TGdiObjectKind::Brush);
    case OBJ_FONT: return dc->CurrentObject(TGdiObjectKind::Font);
    case OBJ_BITMAP: return dc->CurrentObject(TGdiObjectKind::Bitmap);
    case OBJ_PAL: return dc->CurrentObject(TGdiObjectKind::Palette);
    default: return 0;
  }
}

int SaveDC(HDC dc) { return dc ? dc->Save() : 0; }
bool RestoreDC(HDC dc, int savedDC) { return dc && dc->Restore(savedDC); }

TColor SetTextColor(HDC dc, TColor color) { return dc ? dc->SetTextColor(color) : CLR_INVALID; }
TColor GetTextColor(HDC dc) { return dc ? dc->TextColor() : CLR_INVALID; }
TColor SetBkColor(HDC dc, TColor color) { return dc ? dc->SetBkColor(color) : CLR_INVALID; }
TColor GetBkColor(HDC dc) { return dc ? dc->BkColor() : CLR_INVALID; }
int SetBkMode(HDC dc, int mode) { return dc ? dc->SetBkMode(mode) : 0; }
int GetBkMode(HDC dc) { return dc ? dc->BkMode() : 0; }
uint32_t SetTextAlign(HDC dc, uint32_t align) { return dc ? dc->SetTextAlign(align) : CLR_INVALID; }
uint32_t GetTextAlign(HDC dc) { return dc ? dc->TextAlign() : CLR_INVALID; }
int SetROP2(HDC dc, int rop2) { return dc ? dc->SetROP2(rop2) : 0; }
int GetROP2(HDC dc) { return dc ? dc->ROP2() : 0; }
int SetStretchBltMode(HDC dc, int mode) { return dc ? dc->SetStretchBltMode(mode) : 0; }
int GetStretchBltMode(HDC dc) { return dc ? dc->StretchBltMode() : 0; }
int SetPolyFillMode(HDC dc, int mode) { return dc ? dc->SetPolyFillMode(mode) : 0; }

bool SetBrushOrgEx(HDC dc, int x, int y, TPoint* old) {
  if (!dc) return false;
  const TPoint prev = dc->SetBrushOrg({x, y});
  if (old) *old = prev;
  return true;
}
bool GetBrushOrgEx(HDC dc, TPoint* org) {
  if (!dc || !org) return false;
  *org = dc->BrushOrg();
  return true;
}

bool SetWindowOrgEx(HDC dc, int x, int y, TPoint* old) {
  if (!dc) return false;
  const TPoint prev = dc->SetWindowOrg({x, y});
  if (old) *old = prev;
  return true;
}
bool GetWindowOrgEx(HDC dc, TPoint* org) {
  if (!dc || !org) return false;
  *org = dc->WindowOrg();
  return true;
}
bool OffsetWindowOrgEx(HDC dc, int dx, int dy, TPoint* old) {
  if (!dc) return false;
  const TPoint prev = dc->SetWindowOrg(dc->WindowOrg() + TPoint(dx, dy));
  if (old) *old = prev;
  return true;
}
bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* old) {
  if (!dc) return false;
  const TPoint prev = dc->SetViewportOrg({x, y});
  if (old) *old = prev;
  return true;
}
bool GetViewportOrgEx(HDC dc, TPoint* org) {
  if (!dc || !org) return false;
  *org = dc->ViewportOrg();
  return true;
}
bool OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* old) {
  if (!dc) return false;
  const TPoint prev = dc->SetViewportOrg(dc->ViewportOrg() + TPoint(dx, dy));
  if (old) *old = prev;
  return true;
}
bool LPtoDP(HDC dc, TPoint* points, int count) {
  if (!dc || !points) return false;
  for (int i = 0; i < count; ++i) points[i] = dc->LPtoDP(points[i]);
  return true;
}
bool DPtoLP(HDC dc, TPoint* points, int count) {
  if (!dc || !points) return false;
  for (int i = 0; i < count; ++i) points[i] = dc->DPtoLP(points[i]);
  return true;
}
bool MoveToEx(HDC dc, int x, int y, TPoint* old) {
  if (!dc) return false;
  const TPoint prev = dc->SetCurrentPosition({x, y});
  if (old) *old = prev;
  return true;
}
bool GetCurrentPositionEx(HDC dc, TPoint* p) {
  if (!dc || !p) return false;
  *p = dc->CurrentPosition();
  return true;
}

int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }
int ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
  if (!dc) return RGN_ERROR;
  const TRegion* r = GetRegion(region);
  if (region && !r) return RGN_ERROR;
  return dc->ExtSelectClip(r, mode);
}
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return dc ? dc->IntersectClipRect({left, top, right, bottom}) : RGN_ERROR;
}
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return dc ? dc->ExcludeClipRect({left, top, right, bottom}) : RGN_ERROR;
}
int OffsetClipRgn(HDC dc, int dx, int dy) { return dc ? dc->OffsetClip(dx, dy) : RGN_ERROR; }
int GetClipBox(HDC dc, TRect* box) { return dc ? dc->ClipBox(box) : RGN_ERROR; }
int GetClipRgn(HDC dc, HRGN region) {
  TRegion* r = GetRegion(region);
  if (!dc || !r) return -1;
  if (!dc->ClipRegion()) return 0;
  *r = *dc->ClipRegion();
  return 1;
}
bool PtVisible(HDC dc, int x, int y) { return dc && dc->EffectiveClip().Contains(dc->LPtoDP(TPoint(x, y))); }
bool RectVisible(HDC dc, const TRect* r) { return dc && r && dc->EffectiveClip().Intersects(dc->LPtoDP(*r)); }

HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool) { return dc ? dc->SelectPalette(palette) : 0; }
unsigned RealizePalette(HDC) { return 0; }

TColor GetNearestColor(HDC dc, TColor color) {
  if (!dc) return CLR_INVALID;
  const TColor rgb = ColorToRGB(color);
  if (dc->Surface() && dc->BitsPerPixel() != 32) return dc->Surface()->ValueToColor(dc->Surface()->ColorToValue(rgb));
  return rgb;
}

int GetDeviceCaps(HDC dc, int index) {
  switch (index) {
    case HORZRES: return ScreenSize().cx;
    case VERTRES: return ScreenSize().cy;
    case BITSPIXEL: return dc ? dc->BitsPerPixel() : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return 0;  // no RC_PALETTE: the display is not palette-based
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    default: return 0;
  }
}

void SetScreenSize(TSize size) { ScreenSize() = size; }

}  // namespace platform
