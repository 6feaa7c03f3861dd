// Painting of the background options: the picture's place, the composition and its layers.
#include <optional>

#include "platform/base/Rounding.h"
#include "platform/gfx/bitmaps/Blit.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/WinApi.h"
#include "transitions/background/BackgroundOptions.h"
#include "transitions/engine/TransitionContext.h"
#include "transitions/pixels/DitherPattern.h"
#include "transitions/pixels/TranslucentFill.h"
#include "transitions/render/DisplayBitmaps.h"
#include "transitions/render/OffscreenRender.h"
#include "transitions/render/SavedDC.h"

namespace transitions {

using namespace platform;

namespace {

HWND WindowOf(TControl* control) {
  auto* windowed = control && control->IsWindowed() ? static_cast<TWinControl*>(control) : nullptr;
  return windowed && windowed->HandleAllocated() ? windowed->Handle() : 0;
}

// A control's scroll bar in one direction: shown when its window has the style and a range.
struct TScrollBar {
  bool Shown = false;
  int Position = 0;
  int Extent = 0;  // the scrolled content's size
};

TScrollBar ScrollBarOf(TControl* control, int bar) {
  TScrollBar result;
  const HWND window = WindowOf(control);
  if (!window) return result;
  const auto style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_POS;
  if (!(style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) || !GetScrollInfo(window, bar, &info) ||
      info.nMax <= info.nMin)
    return result;
  result.Shown = true;
  result.Position = info.nPos;
  result.Extent = info.nMax - info.nMin + 1;
  return result;
}

// How far the control's content is scrolled.
TPoint ScrollOffset(TControl* control) {
  const TScrollBar h = ScrollBarOf(control, SB_HORZ), v = ScrollBarOf(control, SB_VERT);
  return {h.Shown ? h.Position : 0, v.Shown ? v.Position : 0};
}

// The size the picture is placed in: the client area, or the scrolled content's size along a
// direction with a scroll bar.
TSize PlacementSize(TControl* control) {
  const TRect client = control->ClientRect();
  const TScrollBar h = ScrollBarOf(control, SB_HORZ), v = ScrollBarOf(control, SB_VERT);
  return {h.Shown ? h.Extent : client.Width(), v.Shown ? v.Extent : client.Height()};
}

// x mod m taken towards minus infinity, so tiles line up left of their origin as well.
int FloorMod(int x, int m) {
  const int r = x % m;
  return r < 0 ? r + m : r;
}

void FillLogical(HDC dc, const TRect& r, TColor color) {
  const HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// The bitmap behind a graphic that has one (bitmaps and JPEG images), or null.
TBitmap* BitmapOf(TGraphic* graphic) {
  if (auto* bitmap = dynamic_cast<TBitmap*>(graphic)) return bitmap;
  if (auto* jpeg = dynamic_cast<TJPEGImage*>(graphic)) return &jpeg->Bitmap();
  return nullptr;
}

// Draws a graphic into rectangles of a DC: opaque, or leaving out the pixels of the transparent
// colour. Bitmaps are copied directly, whatever transparency they carry themselves.
class TGraphicDrawer {
public:
  TGraphicDrawer(HDC dc, TGraphic* graphic, TColor transparent)
      : FDC(dc), FGraphic(graphic), FBitmap(BitmapOf(graphic)), FTransparent(transparent) {
    if (FBitmap)
      FSource.emplace(FBitmap->Dib());
    else
      FCanvas.SetHandle(dc);
  }
  ~TGraphicDrawer() {
    if (!FBitmap) FCanvas.SetHandle(nullptr);
  }
  TGraphicDrawer(const TGraphicDrawer&) = delete;
  TGraphicDrawer& operator=(const TGraphicDrawer&) = delete;

  void Draw(const TRect& r) {
    if (!FBitmap) {
      FGraphic->Draw(FCanvas, r);
      return;
    }
    const int w = FBitmap->Width(), h = FBitmap->Height();
    if (FTransparent != clNone) {
      TransparentBlt(FDC, r.Left, r.Top, r.Width(), r.Height(), &*FSource, 0, 0, w, h, ColorToRGB(FTransparent));
      return;
    }
    // A monochrome picture draws black and white whatever the target's colours.
    const TColor text = FDC->SetTextColor(clBlack), back = FDC->SetBkColor(clWhite);
    StretchBlt(FDC, r.Left, r.Top, r.Width(), r.Height(), &*FSource, 0, 0, w, h, SRCCOPY);
    FDC->SetTextColor(text);
    FDC->SetBkColor(back);
  }

private:
  HDC FDC;
  TGraphic* FGraphic;
  TBitmap* FBitmap;
  TColor FTransparent;
  std::optional<TDeviceContext> FSource;
  TCanvas FCanvas;
};

// While a composition runs, the process knows its bitmap, so that backgrounds painted into it by
// renders of enclosing controls draw straight into it.
class TCompositionScope {
public:
  explicit TCompositionScope(TBitmap* bitmap) : FOuter(TransitionContext().CompositionBitmap) {
    TransitionContext().CompositionBitmap = bitmap;
  }
  ~TCompositionScope() { TransitionContext().CompositionBitmap = FOuter; }
  TCompositionScope(const TCompositionScope&) = delete;
  TCompositionScope& operator=(const TCompositionScope&) = delete;

private:
  TBitmap* FOuter;
};

bool HasWindowRegion(HWND window) {
  if (!window) return false;
  const HRGN region = CreateRectRgn(0, 0, 0, 0);
  const bool has = GetWindowRgn(window, region) != ERROR;
  DeleteObject(region);
  return has;
}

}  // namespace

TRect TFCBackgroundOptions::PictureRect() const {
  if (!FControl) return {};
  const TFCBackgroundOptions* source = PictureSource();
  const TGraphic* graphic = source->FPicture->Graphic();
  TControl* owner = source->FControl;
  // A picture without pixels has no place: nothing to centre, nothing to scale by.
  if (!owner || !graphic || graphic->Empty() || graphic->Width() <= 0 || graphic->Height() <= 0) return {};
  const int64_t w = graphic->Width(), h = graphic->Height();
  const TSize area = PlacementSize(owner);
  const int64_t W = area.cx, H = area.cy;
  TRect r;
  switch (source->FPictureMode) {
    case fcpmCenter:
      r = Bounds(static_cast<int>((W - w) / 2), static_cast<int>((H - h) / 2), static_cast<int>(w),
                 static_cast<int>(h));
      break;
    case fcpmCenterStretch: {
      // The wider of the two proportions decides which side fills the area.
      const int64_t width = W * h > w * H ? w * H / h : W;
      const int64_t height = W * h > w * H ? H : h * W / w;
      r = Bounds(static_cast<int>((W - width) / 2), static_cast<int>((H - height) / 2), static_cast<int>(width),
                 static_cast<int>(height));
      break;
    }
    default: r = {0, 0, area.cx, area.cy}; break;
  }
  if (owner != FControl) {
    // Carried over through the screen, from the owner's scrolled content to this control's.
    const TPoint shift =
        owner->ClientOrigin() - ScrollOffset(owner) - FControl->ClientOrigin() + ScrollOffset(FControl);
    r = r.Offset(shift.X, shift.Y);
  }
  return r;
}

void TFCBackgroundOptions::PaintTo(HDC dc, const TRect& rect) {
  if (!FControl) return;
  const TRect r = rect.IsEmpty() ? FControl->ClientRect() : rect;
  if (r.IsEmpty()) return;
  if (!NeedsPainting()) {
    FillLogical(dc, r, FControl->Color());
    return;
  }
  const TPoint scroll = ScrollOffset(FControl);
  const TRect s = r.Offset(scroll.X, scroll.Y);
  TBitmap* shared = TransitionContext().CompositionBitmap;
  // Inside a composition already running (this background is painted by a render for an enclosing
  // control's), the layers go straight into its bitmap, through the DC the render handed in.
  const bool direct = shared && !HasWindowRegion(WindowOf(FControl));
  std::unique_ptr<TBitmap> own;
  HDC target = dc;
  std::optional<TSavedDC> saved;
  if (direct) {
    saved.emplace(dc);
    OffsetWindowOrgEx(dc, scroll.X, scroll.Y, nullptr);
    IntersectClipRect(dc, s.Left, s.Top, s.Right, s.Bottom);
  } else {
    own = std::make_unique<TBitmap>();
    SetupBitmap(own.get(), 0, r.Width(), DevicePixelFormat(), r.Height());
    target = own->Canvas().Handle();
    SetWindowOrgEx(target, s.Left, s.Top, nullptr);
  }
  TBitmap& bitmap = direct ? *shared : *own;
  {
    TCompositionScope composing(&bitmap);
    const bool solidGlass = FHasGlass && GlassTranslucency() == 0;
    if (!solidGlass) {
      PaintBase(target, s);
      if (FHasPicture) PaintPicture(target, s);
      if (FHasGlass) PaintGlass(bitmap, target, s);
    } else {
      FillLogical(target, s, GlassColor());
    }
  }
  if (own) BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), target, s.Left, s.Top, SRCCOPY);
}

void TFCBackgroundOptions::PaintBase(HDC dc, const TRect& s) {
  const TFCBackgroundOptions* pictures = PictureSource();
  const bool coveredByPicture =
      FHasPicture && pictures->FPictureTranspColor == clNone && PictureRect().Intersect(s) == s;
  TWinControl* parent = FControl->Parent();
  const TPoint scroll = ScrollOffset(FControl);
  if (parent && parent->HandleAllocated() && !FIsOpaque && !FHasBkgrndForm && !coveredByPicture) {
    // The parent's look, this control's window left out so that the render never comes back here.
    TSavedDC saved(dc);
    const TPoint at = FControl->ClientOrigin() - parent->ClientOrigin() - scroll;
    OffsetWindowOrgEx(dc, at.X, at.Y, nullptr);
    RenderWindowTree(parent->Handle(), WindowOf(FControl), parent, dc, parent->ClientRect(), true, false);
  } else if (FHasBkgrndForm) {
    TForm* form = BkgrndForm();
    const TRect client = FControl->ClientRect();
    const TRect place = Bounds(FControl->ClientOrigin().X, FControl->ClientOrigin().Y, client.Width(), client.Height());
    if (form->BoundsRect() != place) form->SetBoundsRect(place);
    TSavedDC saved(dc);
    OffsetWindowOrgEx(dc, -scroll.X, -scroll.Y, nullptr);
    RenderWindowTree(form->Handle(), 0, form, dc, form->ClientRect(), true, false);
  } else {
    FillLogical(dc, s, FHasPicture && pictures->FControl ? pictures->FControl->Color() : FControl->Color());
  }
}

void TFCBackgroundOptions::PaintPicture(HDC dc, const TRect& s) {
  const TFCBackgroundOptions* source = PictureSource();
  const TRect r = PictureRect();
  if (r.Intersect(s).IsEmpty()) return;
  TGraphic* graphic = source->FPicture->Graphic();
  TGraphicDrawer drawer(dc, graphic, source->FPictureTranspColor);
  switch (source->FPictureMode) {
    case fcpmCenter: drawer.Draw(Bounds(r.Left, r.Top, graphic->Width(), graphic->Height())); break;
    case fcpmTile: {
      const int w = graphic->Width(), h = graphic->Height();
      const int firstX = s.Left - FloorMod(s.Left - r.Left, w);
      const int firstY = s.Top - FloorMod(s.Top - r.Top, h);
      for (int y = firstY; y < s.Bottom; y += h)
        for (int x = firstX; x < s.Right; x += w) drawer.Draw(Bounds(x, y, w, h));
      break;
    }
    default: drawer.Draw(r); break;
  }
}

void TFCBackgroundOptions::PaintGlass(TBitmap& bitmap, HDC dc, const TRect& s) {
  const int translucency = GlassTranslucency();
  const TPoint corner = dc->LPtoDP(s.TopLeft());
  const TRect device = Bounds(corner.X, corner.Y, s.Width(), s.Height());
  if (!IsPaletteDevice()) {
    TranslucentFill(&bitmap, nullptr, BitsToPixelFormat(bitmap.Dib()->BitsPerPixel()), translucency, device,
                    GlassColor());
    return;
  }
  // A dither, lined up with the form so that the patterns of neighbouring controls meet.
  TSavedDC saved(bitmap.Canvas().Handle());
  TControl* form = FControl->GetParentForm();
  const TPoint formOrigin = form ? form->ClientOrigin() : TPoint{};
  const TPoint screenOfCorner = FControl->ClientOrigin() + s.TopLeft() - ScrollOffset(FControl);
  const TPoint origin = formOrigin - (screenOfCorner - corner);
  SetBrushOrgEx(bitmap.Canvas().Handle(), FloorMod(origin.X, 8), FloorMod(origin.Y, 8), nullptr);
  auto pattern = CreateDitherPattern();
  TranslucentFill(&bitmap, pattern.get(), BitsToPixelFormat(bitmap.Dib()->BitsPerPixel()),
                  static_cast<int>(Round(translucency * 63.0 / 255.0)), device, GlassColor());
}

}  // namespace transitions
