#pragma once
// Device contexts: the drawing state (selected pen, brush, font, bitmap, palette; colours and
// modes; origins; clip) over a target bitmap. A memory DC draws into the bitmap selected into it;
// the window layer makes DCs over a window's backing store with a device offset (where the DC's
// device point (0, 0) lies in the store) and a system clip (the visible part, in the DC's device
// coordinates) that the application's own clip is intersected with.
//
// Coordinates: logical -> device is p - WindowOrg + ViewportOrg (one-to-one mapping); device ->
// surface adds the device offset. HDC is a plain pointer; a DC made by CreateCompatibleDC lives
// until DeleteDC.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/drawing/GdiBrush.h"
#include "platform/gfx/drawing/GdiObject.h"
#include "platform/gfx/drawing/GdiPen.h"
#include "platform/gfx/drawing/MaskTile.h"
#include "platform/gfx/bitmaps/Palette.h"
#include "platform/gfx/drawing/Region.h"

namespace platform {

enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : uint32_t { TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0,
                  TA_BOTTOM = 8, TA_BASELINE = 24, TA_RTLREADING = 256 };
enum : int { R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4, R2_MASKPENNOT = 5,
             R2_NOT = 6, R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11,
             R2_MERGENOTPEN = 12, R2_COPYPEN = 13, R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16 };
enum : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4, STRETCH_ANDSCANS = 1,
             STRETCH_ORSCANS = 2, STRETCH_DELETESCANS = 3, STRETCH_HALFTONE = 4 };
enum : int { ERROR = 0 };

class TDeviceContext {
public:
  // A memory DC holding the 1 x 1 monochrome stock bitmap.
  TDeviceContext();
  // A DC over a surface (a window's backing store); not a memory DC, so selecting a bitmap into
  // it does not change where it draws.
  explicit TDeviceContext(std::shared_ptr<TDib> surface);
  TDeviceContext(const TDeviceContext&) = delete;
  TDeviceContext& operator=(const TDeviceContext&) = delete;

  // --- target ------------------------------------------------------------------------------
  bool IsMemoryDC() const { return FMemory; }
  const std::shared_ptr<TDib>& Surface() const { return FSurface; }
  void SetSurface(std::shared_ptr<TDib> surface);
  TPoint DeviceOffset() const { return FDeviceOffset; }
  void SetDeviceOffset(TPoint offset);
  // The visible area in device coordinates; none means the whole surface.
  const std::optional<TRegion>& SystemClip() const { return FSystemClip; }
  void SetSystemClip(std::optional<TRegion> clip);
  // Bits per pixel of the device (a memory DC: its bitmap's; a surface DC: 32).
  int BitsPerPixel() const;

  // --- attributes ----------------------------------------------------------------------------
  TColor TextColor() const { return FState.TextColor; }
  TColor SetTextColor(TColor c) { return Exchange(FState.TextColor, c); }
  TColor BkColor() const { return FState.BkColor; }
  TColor SetBkColor(TColor c) { return Exchange(FState.BkColor, c); }
  int BkMode() const { return FState.BkMode; }
  int SetBkMode(int mode);
  uint32_t TextAlign() const { return FState.TextAlign; }
  uint32_t SetTextAlign(uint32_t align) { return Exchange(FState.TextAlign, align); }
  int TextCharacterExtra() const { return FState.CharExtra; }
  int SetTextCharacterExtra(int extra) { return Exchange(FState.CharExtra, extra); }
  int ROP2() const { return FState.Rop2; }
  int SetROP2(int rop2);
  int StretchBltMode() const { return FState.StretchMode; }
  int SetStretchBltMode(int mode);
  int PolyFillMode() const { return FState.PolyFillMode; }
  int SetPolyFillMode(int mode);
  // In device coordinates.
  TPoint BrushOrg() const { return FState.BrushOrg; }
  TPoint SetBrushOrg(TPoint org) { return Exchange(FState.BrushOrg, org); }
  // In logical coordinates.
  TPoint CurrentPosition() const { return FState.CurrentPosition; }
  TPoint SetCurrentPosition(TPoint p) { return Exchange(FState.CurrentPosition, p); }

  TPoint WindowOrg() const { return FState.WindowOrg; }
  TPoint SetWindowOrg(TPoint org) { return Exchange(FState.WindowOrg, org); }
  TPoint ViewportOrg() const { return FState.ViewportOrg; }
  TPoint SetViewportOrg(TPoint org) { return Exchange(FState.ViewportOrg, org); }
  TPoint LPtoDP(TPoint p) const { return p - FState.WindowOrg + FState.ViewportOrg; }
  TRect LPtoDP(const TRect& r) const { return {LPtoDP(r.TopLeft()), LPtoDP(r.BottomRight())}; }
  TPoint DPtoLP(TPoint p) const { return p - FState.ViewportOrg + FState.WindowOrg; }
  TRect DPtoLP(const TRect& r) const { return {DPtoLP(r.TopLeft()), DPtoLP(r.BottomRight())}; }

  // --- selected objects ------------------------------------------------------------------------
  // Pens, brushes, bitmaps (memory DCs only), fonts and regions (the region becomes the clip
  // region; the kind is returned). Returns the previous object's handle, 0 on failure.
  HGDIOBJ SelectObject(HGDIOBJ object);
  HGDIOBJ CurrentObject(TGdiObjectKind kind) const;
  const TGdiPen& Pen() const { return *FState.Pen; }
  const TGdiBrush& Brush() const { return *FState.Brush; }
  const std::shared_ptr<TGdiObject>& SelectedFont() const { return FState.Font; }
  HFONT SelectedFontHandle() const { return FState.FontHandle; }
  const std::shared_ptr<TPaletteObject>& Palette() const { return FState.Palette; }
  HPALETTE SelectPalette(HPALETTE palette);

  // --- clip ----------------------------------------------------------------------------------
  // The application's clip region in device coordinates; none means no clipping of its own.
  const std::optional<TRegion>& ClipRegion() const { return FState.Clip; }
  // Combines a device-coordinate region with the clip (RGN_COPY with null removes the clip).
  int ExtSelectClip(const TRegion* region, int mode);
  // Logical rectangles.
  int IntersectClipRect(const TRect& r);
  int ExcludeClipRect(const TRect& r);
  int OffsetClip(int dx, int dy);
  // Where drawing can land, in device coordinates: surface bounds (less the offset), system
  // clip and application clip intersected.
  const TRegion& EffectiveClip() const;
  // The effective clip's bounding box in logical coordinates, and its kind.
  int ClipBox(TRect* box) const;

  // --- save / restore --------------------------------------------------------------------------
  // Saves every piece of the state above (not the surface, device offset or system clip).
  int Save();
  // A positive level restores that saved state; a negative one counts back from the last.
  bool Restore(int level);
  int SaveLevel() const { return static_cast<int>(FSaved.size()); }

  // --- primitives for the drawing and text code -------------------------------------------------
  // Blends color over a device-coordinate rectangle by coverage (0 keeps the pixel, 255 replaces
  // it), clipped to the effective clip; works on every surface depth. tile (optional, for a mask
  // that does not change) serves a whole mask over a 32-bit area of one pixel value.
  void BlendMask(int x, int y, const uint8_t* coverage, int width, int height, int stride, TColor color,
                 TMaskTile* tile = nullptr);
  // The parts blended one after the other in one colour, as BlendMask would draw them, through a
  // tile of their box (a device rectangle that holds them all; the parts are placed in it, its
  // top left at (0, 0)): pixels that hold the tile's plain
  // value take the tile's, a row from its first other pixel on is mixed part by part. false, with nothing
  // drawn, where the box is not inside one clip rectangle of a 32-bit surface or a new tile cannot
  // be made (the box's first row is not plain).
  bool BlendMasksTiled(const TRect& box, const TMaskPart* parts, size_t count, TColor color, TMaskTile& tile);
  // Fills a device-coordinate rectangle with a solid colour, clipped.
  void FillDeviceRect(const TRect& r, TColor color);

  // A colour made ready for this DC: system colours resolved, palette bits dropped.
  static TColor Resolve(TColor color) { return ColorToRGB(color); }

private:
  void BlendMaskXrgb(TDib& surface, const TRect& area, int x, int y, const uint8_t* coverage, int stride,
                     uint32_t solid) const;
  // The whole mask at device (x, y) through its tile; false when the tile does not fit the
  // background there.
  bool BlendMaskTile(TDib& surface, int x, int y, const uint8_t* coverage, int width, int height, int stride,
                     uint32_t solid, TMaskTile& tile) const;
  struct TState {
    std::shared_ptr<TGdiPen> Pen;
    HPEN PenHandle = 0;
    std::shared_ptr<TGdiBrush> Brush;
    HBRUSH BrushHandle = 0;
    std::shared_ptr<TGdiObject> Font;
    HFONT FontHandle = 0;
    std::shared_ptr<TDib> Bitmap;
    HBITMAP BitmapHandle = 0;
    std::shared_ptr<TPaletteObject> Palette;
    HPALETTE PaletteHandle = 0;
    TColor TextColor = clBlack;
    TColor BkColor = clWhite;
    int BkMode = OPAQUE;
    uint32_t TextAlign = 0;
    int CharExtra = 0;
    int Rop2 = R2_COPYPEN;
    int StretchMode = BLACKONWHITE;
    int PolyFillMode = ALTERNATE;
    TPoint BrushOrg;
    TPoint CurrentPosition;
    TPoint WindowOrg;
    TPoint ViewportOrg;
    std::optional<TRegion> Clip;
  };
  template <class T>
  static T Exchange(T& field, T value) {
    T old = field;
    field = value;
    return old;
  }
  void InitState();
  void ClipChanged() { FClipValid = false; }

  bool FMemory = true;
  std::shared_ptr<TDib> FSurface;
  TPoint FDeviceOffset;
  std::optional<TRegion> FSystemClip;
  TState FState;
  std::vector<TState> FSaved;
  mutable TRegion FEffectiveClip;
  mutable bool FClipValid = false;
};

using HDC = TDeviceContext*;

// A memory DC (the argument only names a device: they are all 32 bits here). Live until DeleteDC.
HDC CreateCompatibleDC(HDC dc);
bool DeleteDC(HDC dc);  // false for a DC not made by CreateCompatibleDC

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, uint32_t objectType);
int SaveDC(HDC dc);
bool RestoreDC(HDC dc, int savedDC);

TColor SetTextColor(HDC dc, TColor color);
TColor GetTextColor(HDC dc);
TColor SetBkColor(HDC dc, TColor color);
TColor GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
uint32_t SetTextAlign(HDC dc, uint32_t align);
uint32_t GetTextAlign(HDC dc);
int SetROP2(HDC dc, int rop2);
int GetROP2(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
bool SetBrushOrgEx(HDC dc, int x, int y, TPoint* old);
bool GetBrushOrgEx(HDC dc, TPoint* org);

bool SetWindowOrgEx(HDC dc, int x, int y, TPoint* old);
bool GetWindowOrgEx(HDC dc, TPoint* org);
bool OffsetWindowOrgEx(HDC dc, int dx, int dy, TPoint* old);
bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* old);
bool GetViewportOrgEx(HDC dc, TPoint* org);
bool OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* old);
bool LPtoDP(HDC dc, TPoint* points, int count);
bool DPtoLP(HDC dc, TPoint* points, int count);
bool MoveToEx(HDC dc, int x, int y, TPoint* old);
bool GetCurrentPositionEx(HDC dc, TPoint* p);

// Region arguments are in device coordinates and are copied; the DC keeps no handle.
int SelectClipRgn(HDC dc, HRGN region);
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
int GetClipBox(HDC dc, TRect* box);
// 1 and the clip copied into region when there is an application clip, 0 when none, -1 on error.
int GetClipRgn(HDC dc, HRGN region);
bool PtVisible(HDC dc, int x, int y);
bool RectVisible(HDC dc, const TRect* r);

HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool forceBackground);
unsigned RealizePalette(HDC dc);  // a no-op on the 32-bit display: 0 entries changed
TColor GetNearestColor(HDC dc, TColor color);

enum : int { HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, NUMCOLORS = 24, RASTERCAPS = 38,
             LOGPIXELSX = 88, LOGPIXELSY = 90, SIZEPALETTE = 104 };
enum : int { RC_PALETTE = 0x0100 };
int GetDeviceCaps(HDC dc, int index);
// The screen size GetDeviceCaps reports (the window layer keeps it in step with its virtual screen).
void SetScreenSize(TSize size);

}  // namespace platform
