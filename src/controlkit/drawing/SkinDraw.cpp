/*
 * Copies a bitmap rectangle into a canvas rectangle in two independent steps: placement flags
 * settle where the copies go, then transparency flags settle how the pixels are transferred.
 * DrawBitmapExt takes both decisions and records the placement in a TPieces, which ForEachPiece
 * walks, so each transfer method serves a single target and a tiled area alike. The clipped
 * wrapper sets a clip around the whole-bitmap wrapper, which realises the palette before handing
 * over to DrawBitmapExt. Filling a bitmap and aligning one rectangle in another stand apart from
 * that path.
 */
#include "controlkit/drawing/SkinDraw.h"

#include <algorithm>

#include "controlkit/base/SkinApplication.h"
#include "controlkit/base/SkinSystem.h"
#include "platform/base/Rounding.h"
#include "platform/base/ScopeGuard.h"
#include "platform/gfx/drawing/Region.h"

namespace controlkit {

using namespace platform;

namespace {

// Where the copies go: one target, or tiles of the source's size from the destination's corner,
// the last row and column cut at the destination's edge. Tiles outside the visible part are skipped,
// and none are stored, so a tiny picture over a large area costs no memory.
struct TPieces {
  bool Tiled = false;
  TRect Dest;  // the target, or the tiled destination
  TRect Source;
  // Read only when Tiled is set; a single target is left to the device context's own clipping.
  TRect Visible;
};

// Calls fn with a destination and a source rectangle of equal size for each tile, or once with the
// possibly scaled pair. Tiling divides by the source's width and height, so neither may be zero;
// DrawBitmapExt returns early in that case.
template <class F>
void ForEachPiece(const TPieces& p, F&& fn) {
  if (!p.Tiled) {
    if (!p.Dest.IsEmpty()) fn(p.Dest, p.Source);
    return;
  }
  const int w = p.Source.Width(), h = p.Source.Height();
  const TRect area = p.Dest.Intersect(p.Visible);
  if (area.IsEmpty()) return;
  // Both loops start at the last tile edge at or before the visible part, which keeps the pattern
  // anchored to the destination's corner. With Dest.Left 10, tiles 16 wide and a visible left of
  // 50, x starts at 10 + 40 / 16 * 16 = 42.
  for (int y = p.Dest.Top + (area.Top - p.Dest.Top) / h * h; y < area.Bottom; y += h)
    for (int x = p.Dest.Left + (area.Left - p.Dest.Left) / w * w; x < area.Right; x += w) {
      const TRect cut = Bounds(x, y, w, h).Intersect(p.Dest);
      fn(cut, Bounds(p.Source.Left + cut.Left - x, p.Source.Top + cut.Top - y, cut.Width(), cut.Height()));
    }
}

// A scaled length, rounded halves to even; held to a size a rectangle can take.
int ScaledLength(double length) { return static_cast<int>(std::clamp<double>(Round(length), 0, 1 << 30)); }

// The aspect-keeping results stay at the destination's top-left corner and are not centred.
// dfStretchFit is the width and height bits together, so it has to be compared as a whole.
TRect StretchTarget(const TRect& d, int w, int h, uint16_t flags) {
  const double dw = d.Width(), dh = d.Height();
  switch (flags & dfStretchFit) {
    case dfStretchFit: {
      // The smaller ratio wins: 100 x 50 into 60 x 60 gives min(0.6, 1.2) = 0.6, hence 60 x 30.
      const double scale = std::min(dw / w, dh / h);
      return Bounds(d.Left, d.Top, ScaledLength(w * scale), ScaledLength(h * scale));
    }
    case dfStretchWidth:
      // Only the width is bound, so the height may pass the destination's bottom: 100 x 50 into 60
      // x 20 becomes 60 x 30.
      return Bounds(d.Left, d.Top, d.Width(), ScaledLength(dw / w * h));
    case dfStretchHeight:
      return Bounds(d.Left, d.Top, ScaledLength(dh / h * w), d.Height());
    default:
      return d;
  }
}

bool Blit(HDC dest, const TRect& d, HDC source, const TRect& s, uint32_t rop) {
  if (d.Width() == s.Width() && d.Height() == s.Height())
    return BitBlt(dest, d.Left, d.Top, d.Width(), d.Height(), source, s.Left, s.Top, rop);
  return StretchBlt(dest, d.Left, d.Top, d.Width(), d.Height(), source, s.Left, s.Top, s.Width(), s.Height(), rop);
}

// The image drawn through a mask: AND the mask (1 keeps the destination), then OR-paint the image,
// which is black wherever the mask is 1.
void DrawThroughMask(HDC dest, const TPieces& pieces, HDC image, HDC mask, TPoint maskOrigin) {
  // A monochrome source is translated through the destination's colours, 0 bits to the text colour
  // and 1 bits to the background. Black and white make the AND clear or keep whole pixels; other
  // colours would tint the result.
  const TColor oldBk = SetBkColor(dest, clWhite), oldText = SetTextColor(dest, clBlack);
  ForEachPiece(pieces, [&](const TRect& d, const TRect& s) {
    Blit(dest, d, mask, s.Offset(maskOrigin.X, maskOrigin.Y), SRCAND);
    Blit(dest, d, image, s.Offset(maskOrigin.X, maskOrigin.Y), SRCPAINT);
  });
  SetBkColor(dest, oldBk);
  SetTextColor(dest, oldText);
}

// Builds the mask of the pixels of colour in the source rectangle and an image copy with them
// blackened, then draws through the pair.
void DrawColourKeyed(HDC dest, const TPieces& pieces, HDC source, const TRect& s, HPALETTE palette,
                     TColor color) {
  const int w = s.Width(), h = s.Height();
  TDeviceContext maskDC(TDib::Create(w, h, 1));
  TDeviceContext imageDC(TDib::Create(w, h, 32));
  if (palette) SelectPalette(&imageDC, palette, false);
  // Copying colour to monochrome sets a bit to 1 where the pixel equals the source's background
  // colour, so the key colour must be set there before the mask is taken.
  const TColor oldBk = SetBkColor(source, ColorToRGB(color));
  BitBlt(&maskDC, 0, 0, w, h, source, s.Left, s.Top, SRCCOPY);
  SetBkColor(source, oldBk);
  BitBlt(&imageDC, 0, 0, w, h, source, s.Left, s.Top, SRCCOPY);
  // Now the mask's 1 bits turn black and its 0 bits white, so the AND blackens just the keyed
  // pixels, as the later OR requires.
  SetTextColor(&imageDC, clWhite);
  SetBkColor(&imageDC, clBlack);
  BitBlt(&imageDC, 0, 0, w, h, &maskDC, 0, 0, SRCAND);
  // The copies start at 0, 0 while the pieces carry source coordinates; the negative origin shifts
  // them, so a piece at s.Left reads column 0.
  DrawThroughMask(dest, pieces, &imageDC, &maskDC, {-s.Left, -s.Top});
}

}  // namespace

void DrawBitmapExt(TCanvas& dest, const TRect& destRect, TCanvas* source, TRect& drawn, TBitmap* bitmap,
                   HPALETTE palette, TColor color, uint16_t flags, const TRect& sourceRect) {
  drawn = TRect();
  const int w = sourceRect.Width(), h = sourceRect.Height();
  // A source without area has nothing to place, tile or scale by.
  if (destRect.IsEmpty() || w <= 0 || h <= 0) return;

  HDC dc = dest.Handle();
  TPieces pieces;
  pieces.Source = sourceRect;
  // Tiling takes precedence over stretching, and stretching over centring, when several flags are
  // set.
  if (flags & dfTile) {
    pieces.Tiled = true;
    pieces.Dest = destRect;
    // Without a usable clip box the whole destination counts as visible, so no tile is skipped.
    if (GetClipBox(dc, &pieces.Visible) == ERROR) pieces.Visible = destRect;
    drawn = destRect;
  } else {
    TRect target;
    if (flags & dfStretch) target = StretchTarget(destRect, w, h, flags);
    else if (flags & dfCenter)
      target = Bounds(destRect.Left + (destRect.Width() - w) / 2, destRect.Top + (destRect.Height() - h) / 2, w, h);
    else target = Bounds(destRect.Left, destRect.Top, w, h);
    drawn = target.IsEmpty() ? destRect : target;
    pieces.Dest = target;
  }

  // COLORONCOLOR drops surplus pixels instead of combining them, so shrinking mixes neither mask
  // bits nor image colours.
  const int oldStretchMode = (flags & dfStretch) ? SetStretchBltMode(dc, COLORONCOLOR) : 0;
  if ((flags & dfBitmapTransparent) && bitmap) {
    dest.Brush()->SetColor(color);
    ForEachPiece(pieces, [&](const TRect& d, const TRect& s) { dest.BrushCopy(d, bitmap, s, bitmap->TransparentColor()); });
  } else if ((flags & dfMasked) && bitmap && source) {
    // The image must already be black wherever the mask is 1, since it is ORed in unchanged. Both
    // are read at the same source coordinates.
    DrawThroughMask(dc, pieces, source->Handle(), bitmap->Canvas().Handle(), {0, 0});
  } else if ((flags & dfTransparent) && source) {
    DrawColourKeyed(dc, pieces, source->Handle(), sourceRect, palette, color);
  } else if (source) {
    ForEachPiece(pieces, [&](const TRect& d, const TRect& s) { Blit(dc, d, source->Handle(), s, SRCCOPY); });
  }
  if (flags & dfStretch) SetStretchBltMode(dc, oldStretchMode);
}

HPALETTE RealizeDrawingPalette(TCanvas& canvas, HPALETTE palette, uint16_t flags) {
  if (!(flags & dfPalette) || !palette) return 0;
  // The option bit matters only at 8 bits per pixel or fewer; at higher depths the palette is
  // still realised.
  if ((SkinApplication().Options() & 1) && ColorDepth() <= 8) return 0;
  SelectPalette(canvas.Handle(), palette, false);
  RealizePalette(canvas.Handle());
  return palette;
}

void DrawBitmapInRect(TCanvas& canvas, const TRect& rect, TBitmap* bitmap, TRect& drawn, TColor color,
                      uint16_t flags) {
  drawn = TRect();
  if (!bitmap || bitmap->Empty() || bitmap->Canvas().PenPos().X == -1) return;
  const HPALETTE palette = RealizeDrawingPalette(canvas, bitmap->Palette(), flags);
  // Either the bitmap or its canvas is passed, not both. dfMasked therefore finds no mask here and
  // falls through to the colour key or the plain copy.
  const bool own = flags & dfBitmapTransparent;
  DrawBitmapExt(canvas, rect, own ? nullptr : &bitmap->Canvas(), drawn, own ? bitmap : nullptr, palette, color, flags,
                Bounds(0, 0, bitmap->Width(), bitmap->Height()));
}

void DrawClipped(TCanvas& canvas, const TRect& rect, int32_t offset, uint16_t flags,
                 const std::function<void()>& draw) {
  if (!(flags & dfClip)) {
    draw();
    return;
  }
  // Each half is cut to 16 bits to regain its sign: 0xFFFE0003 gives dx = 3 and dy = -2.
  const auto dx = static_cast<int16_t>(static_cast<uint32_t>(offset) & 0xFFFF);
  const auto dy = static_cast<int16_t>(static_cast<uint32_t>(offset) >> 16);
  HDC dc = canvas.Handle();
  // Clip regions are in device units; the canvas may draw with an origin.
  HRGN region = CreateRectRgnIndirect(dc->LPtoDP(rect.Offset(dx, dy)));
  SelectClipRgn(dc, region);
  // The guard also runs when draw throws. It leaves the context with no clip region at all, not
  // with one selected earlier.
  TScopeGuard unclip([dc, region] {
    SelectClipRgn(dc, 0);
    DeleteObject(region);
  });
  draw();
}

void DrawBitmapClipped(TCanvas& canvas, const TRect& rect, TBitmap* bitmap, int32_t offset, TColor color,
                       uint16_t flags) {
  TRect drawn;
  // The offset moves only the clip; the bitmap is still placed by rect.
  DrawClipped(canvas, rect, offset, flags, [&] { DrawBitmapInRect(canvas, rect, bitmap, drawn, color, flags); });
}

// Only the rectangle's size counts: 10, 10 to 30, 20 yields a 20 x 10 bitmap filled from its
// origin. An empty rectangle leaves the bitmap untouched.
void FillBitmap(TBitmap* bitmap, const TRect& rect, TColor color) {
  if (!bitmap || rect.IsEmpty()) return;
  bitmap->SetSize(rect.Width(), rect.Height());
  TCanvas& canvas = bitmap->Canvas();
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(color);
  canvas.FillRect(Bounds(0, 0, rect.Width(), rect.Height()));
}

void PlaceAligned(TSkinAlignment alignment, const TRect& inner, const TRect& outer, TRect& placed) {
  const int w = inner.Width(), h = inner.Height();
  // Relies on the enum listing three columns per row: agCenterRight is 5, giving column 2 and row
  // 1. A 10 x 10 box in a 30 x 21 area at the origin then lands at 20, 5.
  const int column = alignment % 3, row = alignment / 3;
  const int x = outer.Left + (column == 0 ? 0 : column == 1 ? (outer.Width() - w) / 2 : outer.Width() - w);
  const int y = outer.Top + (row == 0 ? 0 : row == 1 ? (outer.Height() - h) / 2 : outer.Height() - h);
  placed = Bounds(x, y, w, h);
}

}  // namespace controlkit
