/*
 * Draws shapes, graphics and bitmap copies on a DC, selecting the canvas's pen, brush and font
 * into it only when an operation needs them. FState records what is currently valid: a change to a
 * drawing object clears its bit, and RequiredState selects whatever is missing before the GDI
 * call. Drawing methods wrap their work in Changing and Changed, so listeners hear both sides of a
 * modification. DeselectHandles reverses the selection, and runs before the DC is replaced or the
 * canvas destroyed.
 */
#include "platform/gfx/drawing/Canvas.h"

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/bitmaps/Graphic.h"

namespace platform {

TCanvas::TCanvas()
    : FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()), FFont(std::make_unique<TFont>()) {
  // A change only marks the object stale; the next RequiredState that asks for it selects the new
  // one.
  FPen->OnChange = [this](TObject*) { FState &= ~csPenValid; };
  FBrush->OnChange = [this](TObject*) { FState &= ~csBrushValid; };
  FFont->OnChange = [this](TObject*) { FState &= ~csFontValid; };
}

// This runs before the members are destroyed, because the pen, brush and font should be out of the
// DC by the time their objects are deleted.
TCanvas::~TCanvas() { DeselectHandles(); }

HDC TCanvas::Handle() {
  RequiredState(csHandleValid);
  return FHandle;
}

void TCanvas::SetHandle(HDC value) {
  if (value == FHandle) return;
  DeselectHandles();
  FHandle = value;
  // A new DC starts with nothing of ours selected. With null the state is 0, so the next drawing
  // call goes through CreateHandle.
  FState = value ? csHandleValid : 0;
}

void TCanvas::CreateHandle() { throw EInvalidOperation("Canvas does not allow drawing"); }

void TCanvas::DeselectHandles() {
  if (!FHandle) return;
  // Put the DC's original objects back so ours can be deleted or changed.
  if (FState & csPenValid) SelectObject(FHandle, FOldPen);
  if (FState & csBrushValid) SelectObject(FHandle, FOldBrush);
  if ((FState & csFontValid) && FOldFont) SelectObject(FHandle, FOldFont);
  // Only the handle bit survives: the DC stays attached and the next drawing call selects the
  // objects again.
  FState &= csHandleValid;
}

void TCanvas::Refresh() { DeselectHandles(); }

void TCanvas::RequiredState(int state) {
  // With the handle and pen valid (3) and handle, pen and brush requested (7), needed is 4, so
  // only the brush is selected.
  const int needed = state & ~FState;
  if (!needed) return;
  if (needed & csHandleValid) {
    CreateHandle();
    // An override of CreateHandle has to leave FHandle set, which it does through SetHandle as the
    // field is private.
    if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
    FState |= csHandleValid;
  }
  if (needed & csPenValid) {
    const HGDIOBJ old = SelectObject(FHandle, FPen->Handle());
    if (!(FState & csPenValid) && !FOldPen) FOldPen = old;
    SetROP2(FHandle, PenModeToRop2(FPen->Mode()));
    FState |= csPenValid;
  }
  if (needed & csBrushValid) {
    const HGDIOBJ old = SelectObject(FHandle, FBrush->Handle());
    // After a brush change SelectObject can return an earlier brush of this canvas, so only the
    // first value is kept for restoring.
    if (!FOldBrush) FOldBrush = old;
    // Hatches and text are drawn over the brush colour only with a solid brush.
    SetBkColor(FHandle, ColorToRGB(FBrush->Color()));
    SetBkMode(FHandle, FBrush->Style() == bsSolid ? OPAQUE : TRANSPARENT);
    FState |= csBrushValid;
  }
  if (needed & csFontValid) {
    const HGDIOBJ old = SelectObject(FHandle, FFont->Handle());
    if (!FOldFont) FOldFont = old;
    SetTextColor(FHandle, ColorToRGB(FFont->Color()));
    FState |= csFontValid;
  }
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

TPoint TCanvas::PenPos() {
  TPoint p;
  GetCurrentPositionEx(Handle(), &p);
  return p;
}

TRect TCanvas::ClipRect() {
  TRect r;
  GetClipBox(Handle(), &r);
  return r;
}

TColor TCanvas::Pixels(int x, int y) { return GetPixel(Handle(), x, y); }

void TCanvas::SetPixels(int x, int y, TColor color) {
  Changing();
  RequiredState(csHandleValid | csPenValid);
  SetPixel(FHandle, x, y, color);
  Changed();
}

void TCanvas::MoveTo(int x, int y) {
  // Moving the pen position draws nothing, so no change events are fired.
  RequiredState(csHandleValid);
  MoveToEx(FHandle, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  // The qualifier is needed: inside the class the plain name finds this method, not the GDI
  // function.
  platform::LineTo(FHandle, x, y);
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  platform::Polyline(FHandle, points.data(), static_cast<int>(points.size()));
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  platform::Polygon(FHandle, points.data(), static_cast<int>(points.size()));
  Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  platform::Rectangle(FHandle, x1, y1, x2, y2);
  Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  platform::RoundRect(FHandle, x1, y1, x2, y2, x3, y3);
  Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  platform::Ellipse(FHandle, x1, y1, x2, y2);
  Changed();
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  platform::Arc(FHandle, x1, y1, x2, y2, x3, y3, x4, y4);
  Changed();
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  platform::Pie(FHandle, x1, y1, x2, y2, x3, y3, x4, y4);
  Changed();
}

void TCanvas::FillRect(const TRect& r) {
  Changing();
  // The brush is passed to the call explicitly, but requiring its state also sets the background
  // colour and mode. No pen is needed.
  RequiredState(csHandleValid | csBrushValid);
  platform::FillRect(FHandle, &r, FBrush->Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& r) {
  Changing();
  RequiredState(csHandleValid | csBrushValid);
  platform::FrameRect(FHandle, &r, FBrush->Handle());
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& r) {
  Changing();
  RequiredState(csHandleValid | csBrushValid);
  platform::DrawFocusRect(FHandle, &r);
  Changed();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  // Returning before Changing means an empty graphic causes no events.
  if (!graphic || graphic->Empty()) return;
  Changing();
  // Only the DC is prepared here; the graphic receives the canvas and can ask it for more.
  RequiredState(csHandleValid);
  graphic->Draw(*this, Bounds(x, y, graphic->Width(), graphic->Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  Changing();
  RequiredState(csHandleValid);
  graphic->Draw(*this, rect);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  if (!canvas) return;
  Changing();
  RequiredState(csHandleValid | csBrushValid);
  // This makes the source canvas create its DC if it has none, so its FHandle can be read directly
  // below. It also sets the source background colour, which decides the 1 bits when colour is
  // copied to monochrome.
  canvas->RequiredState(csHandleValid | csBrushValid);
  StretchBlt(FHandle, dest.Left, dest.Top, dest.Width(), dest.Height(), canvas->FHandle, source.Left, source.Top,
             source.Width(), source.Height(), FCopyMode);
  Changed();
}

void TCanvas::BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color) {
  if (!bitmap || bitmap->Empty() || dest.IsEmpty() || source.IsEmpty()) return;
  Changing();
  RequiredState(csHandleValid | csBrushValid);
  // Bring the source part to the destination size, then copy it and paint the brush where the
  // colour was.
  const auto part = TDib::Create(dest.Width(), dest.Height(), 32);
  TDeviceContext scaled(part);
  TDeviceContext from(bitmap->Dib());
  StretchBlt(&scaled, 0, 0, dest.Width(), dest.Height(), &from, source.Left, source.Top, source.Width(),
             source.Height(), SRCCOPY);
  // Every pixel is copied, those of the key colour included; the fill below then covers them.
  BitBlt(FHandle, dest.Left, dest.Top, dest.Width(), dest.Height(), &scaled, 0, 0, SRCCOPY);
  const TRegion keep = CreateRegionFromBitmap(*part, color);
  // Taking the kept pixels from the whole rectangle leaves the keyed ones. The region starts at
  // 0,0 like part, so it is moved to the destination: with dest.Left 10, column 3 becomes 13.
  const TRegion keyed = TRegion(TRect(0, 0, dest.Width(), dest.Height())).Subtract(keep).Offsetted(dest.Left, dest.Top);
  HRGN rgn = CreateRegionHandle(keyed);
  FillRgn(FHandle, rgn, FBrush->Handle());
  // FillRgn does not take ownership of the region, so it is deleted here.
  DeleteObject(rgn);
  Changed();
}

void TCanvas::Lock() {
  // The mutex is recursive, so a thread may lock again, but each Lock needs its own Unlock on that
  // thread. The drawing methods here do not lock by themselves.
  FLock.lock();
  ++FLockCount;
}

void TCanvas::Unlock() {
  // The count drops before the mutex is released, so it is only modified by the thread holding the
  // lock.
  --FLockCount;
  FLock.unlock();
}

bool TCanvas::TryLock() {
  if (!FLock.try_lock()) return false;
  ++FLockCount;
  return true;
}

}  // namespace platform
