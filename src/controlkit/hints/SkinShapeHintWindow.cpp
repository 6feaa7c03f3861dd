/*
 * Turns a hint text into a finished picture and shows it in a topmost window. ActivateHint
 * measures the text, grows the rectangle for the chosen shape, picks a place on the screen, copies
 * the pixels found there and paints shadow, body and text over them. The place must be known
 * before the screen is copied, and PaintShape moves the text rectangle that DrawHintText then
 * uses. Painting the window just copies the stored picture, while WndProc hides a captured hint on
 * input and reports the hiding of non-explicit ones. FExplicit decides who chooses the component:
 * the caller or the active shaped hint.
 */
#include "controlkit/hints/SkinShapeHintWindow.h"

#include <cmath>
#include <numbers>

#include "controlkit/base/SkinApplication.h"
#include "controlkit/drawing/SkinCaptionText.h"
#include "platform/gfx/bitmaps/Blit.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/windows/WinApi.h"

namespace controlkit {

using platform::TCanvas;
using platform::TPoint;
using platform::TRect;

namespace {

// Width of the nose where it joins a rectangular body. The base starts in NoseRectLayout are set
// so that 10 pixels of body remain between the base and the body's side nearest the tip.
constexpr int kNoseBase = 30;

// Keeps the window clear of the anchor pixel. The last position leaves the switch by break and
// shares the final return, so a value outside the enum is also placed below right.
TPoint TopLeftFor(TSkinHintPosition p, TPoint a, platform::TSize s) {
  switch (p) {
    case hpAboveLeft: return {a.X - s.cx - 1, a.Y - s.cy - 1};
    case hpAboveRight: return {a.X + 1, a.Y - s.cy - 1};
    case hpBelowLeft: return {a.X - s.cx - 3, a.Y + 1};
    case hpBelowRight: break;
  }
  return {a.X + 6, a.Y + 1};
}

// The point at angle a (degrees, clockwise from the top) of the ellipse in r.
TPoint EllipsePoint(const TRect& r, int a) {
  const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  const int rx = cx - r.Left, ry = cy - r.Top;
  const double rad = std::numbers::pi / 180.0;
  // Angle 0 gives the top and 90 the right side. In a 100 by 60 rectangle at the origin, angle 125
  // gives (90, 47), on the lower right.
  return {cx - static_cast<int>(std::trunc(rx * std::sin(-a * rad))),
          cy - static_cast<int>(std::trunc(ry * std::sin((a + 90) * rad)))};
}

}  // namespace

TSkinHintPlacement PlaceShapeHint(TPoint anchor, platform::TSize size, TSkinHintPosition wanted,
                                  platform::TSize screen) {
  TSkinHintPlacement place{};
  for (int i = 0; i < 4; ++i) {
    // Wraps round in enum order: starting from hpBelowLeft the tries are below left, below right,
    // above left, above right.
    place.Position = static_cast<TSkinHintPosition>((wanted + i) % 4);
    place.TopLeft = TopLeftFor(place.Position, anchor, size);
    const TPoint br{place.TopLeft.X + size.cx, place.TopLeft.Y + size.cy};
    // The far corner may equal the screen size because it is one past the last pixel. With anchor
    // (10, 10), size 100 by 40 and hpAboveRight wanted, the top -31 fails, then the left -93
    // fails, and below right fits at (16, 11).
    auto inside = [&](TPoint p) { return p.X >= 0 && p.Y >= 0 && p.X <= screen.cx && p.Y <= screen.cy; };
    if (inside(place.TopLeft) && inside(br)) break;
  }
  return place;
}

TSkinShapeHintWindow::TSkinShapeHintWindow(platform::TComponent* owner) : platform::THintWindow(owner) {}

TSkinShapeHintWindow::~TSkinShapeHintWindow() {
  // An explicit window reports its closing here, not when it is hidden, so the component has to
  // outlive the window.
  if (FExplicit && FHintComponent && FHintComponent->OnCloseHintWindow)
    FHintComponent->OnCloseHintWindow(FHintComponent, 0);
}

void TSkinShapeHintWindow::CreateParams(platform::TCreateParams& params) {
  platform::THintWindow::CreateParams(params);
  // Replaces the style the base class set instead of adding to it, so no frame takes room from the
  // picture. A disabled window also takes no keyboard focus or clicks.
  params.Style = platform::WS_POPUP | platform::WS_DISABLED;
}

TSkinShapeHint* TSkinShapeHintWindow::ActiveShapeHint() { return ActiveSkinShapeHint(); }

void TSkinShapeHintWindow::ActivateHint(TRect rect, const platform::AnsiString& hint) {
  TSkinShapeHint* active = ActiveShapeHint();
  const bool shaped = active != nullptr || FExplicit;
  TPoint anchor;
  // An anchored call needs a shaped hint to draw; without one nothing is shown, not even the plain
  // window.
  if (rect.Right == -1 && rect.Bottom == -1) {
    if (!shaped) return;
    anchor = {rect.Left, rect.Top};
  } else {
    platform::GetCursorPos(&anchor);
  }
  // An explicit window keeps the component given through SetHintComponent. Otherwise the active
  // one is taken anew for each hint, and becomes null when there is none.
  if (!FExplicit) FHintComponent = active;
  FShaped = shaped && FHintComponent != nullptr;
  if (!FShaped) {
    platform::THintWindow::ActivateHint(rect, hint);
    return;
  }
  TSkinCustomShapeHint& h = *FHintComponent;
  SetCaption(hint);
  const int screenW = platform::Screen->Width(), screenH = platform::Screen->Height();
  // With -4 on a screen 1920 wide the limit is 480. A width of 0, or a fraction that divides down
  // to 0, is raised to 1 below.
  int limit = h.MaxWidth() < 0 ? screenW / -h.MaxWidth() : h.MaxWidth();
  if (limit <= 0) limit = 1;
  TRect text{0, 0, limit, 0};
  MeasureText(hint, h.Font3D(), 0, *h.Font(), text);
  // The padding goes on a copy: text keeps its measured size, from which PaintShape works out the
  // inner offsets.
  TRect outer = text;
  AddPadding(outer);
  const platform::TSize size{outer.Right, outer.Bottom};
  const TSkinHintPlacement place = PlaceShapeHint(anchor, size, h.Position(), {screenW, screenH});
  FPainted = place.Position;

  // What lies beneath, without an earlier hint of this window in it.
  if (HandleAllocated() && platform::IsWindowVisible(Handle())) {
    // Hiding sends WM_SHOWWINDOW, which WndProc would otherwise report as the hint closing
    // although it is about to be shown again.
    FReshowing = true;
    platform::ShowWindow(Handle(), platform::SW_HIDE);
    FReshowing = false;
  }
  // A fresh picture each time: nothing of the last hint's shape survives into this one.
  FPicture = std::make_unique<platform::TBitmap>();
  FPicture->SetPixelFormat(platform::pf32bit);
  FPicture->SetSize(size.cx, size.cy);
  platform::HDC screen = platform::GetDC(0);
  // Copies from the exact spot the window will cover, so the parts outside the shape blend with
  // the screen around it.
  platform::BitBlt(FPicture->Canvas().Handle(), 0, 0, size.cx, size.cy, screen, place.TopLeft.X, place.TopLeft.Y,
                   platform::SRCCOPY);
  platform::ReleaseDC(0, screen);

  PaintShape(*FPicture, FPainted, text);
  TCanvas& canvas = FPicture->Canvas();
  canvas.Brush()->SetColor(h.Color());
  canvas.Font()->Assign(*h.Font());
  DrawHintText(canvas, hint, text, h.Font3D());

  SetBounds(place.TopLeft.X, place.TopLeft.Y, size.cx, size.cy);
  // Shows the window above the others without activating it, so the focus stays where the user is
  // working.
  platform::SetWindowPos(Handle(), platform::HWND_TOPMOST, place.TopLeft.X, place.TopLeft.Y, size.cx, size.cy,
                         platform::SWP_SHOWWINDOW | platform::SWP_NOACTIVATE);
  Invalidate();
  if (FExplicit && h.CaptureMode()) platform::SetCapture(Handle());
}

// The depth is added for each style, even when no shadow is drawn. For text 90 by 30 and depth 4,
// hsNoseEllipse adds 64 and 34, giving a window of 154 by 64.
void TSkinShapeHintWindow::AddPadding(TRect& rect) {
  if (!FHintComponent) return;
  const int d = FHintComponent->Shadow()->Depth();
  int dx = d, dy = d;
  switch (FHintComponent->Style()) {
    case hsRect: break;
    case hsRoundRect: dx = d + 8, dy = d + 4; break;
    case hsEllipse: dx = rect.Right / 3 + d, dy = rect.Bottom / 3 + d; break;
    case hsNoseRect:
    case hsNoseRoundRect:
      // Room for the nose base: at 46 the body is 54 wide, for example from 15 to 69, and the base
      // from 25 to 55 fits within it.
      rect.Right = std::max(rect.Right, 46);
      dx = d + 23, dy = d + 18;
      break;
    case hsNoseEllipse: dx = rect.Right / 2 + d + 15, dy = rect.Bottom / 2 + d + 15; break;
  }
  rect.Right += dx;
  rect.Bottom += dy;
}

void TSkinShapeHintWindow::ShadowBrush(TCanvas& canvas) {
  const TSkinShadow& s = *FHintComponent->Shadow();
  canvas.Pen()->SetStyle(platform::psClear);
  if (s.Style() == hssTracing) {
    canvas.Brush()->SetBitmap(SkinApplication().PatternBitmap(s.Color()));
    // Mask mode combines the pattern with the pixels already in the picture, so the copied screen
    // shows through the shadow. BodyBrush has to restore copy mode before the body is painted.
    canvas.Pen()->SetMode(platform::pmMask);
  } else {
    canvas.Brush()->SetColor(s.Color());
  }
}

// Undoes everything ShadowBrush may have set: pattern bitmap, mask mode and invisible pen. Without
// this the body would be filled like the shadow.
void TSkinShapeHintWindow::BodyBrush(TCanvas& canvas) {
  canvas.Brush()->SetBitmap(nullptr);
  canvas.Brush()->SetStyle(platform::bsSolid);
  canvas.Brush()->SetColor(FHintComponent->Color());
  canvas.Pen()->SetMode(platform::pmCopy);
  canvas.Pen()->SetStyle(platform::psSolid);
  canvas.Pen()->SetWidth(1);
  canvas.Pen()->SetColor(FHintComponent->BorderColor());
}

void TSkinShapeHintWindow::PaintShape(platform::TBitmap& bitmap, TSkinHintPosition position, TRect& textRect) {
  if (!FHintComponent) return;
  TCanvas& c = bitmap.Canvas();
  const int W = bitmap.Width(), H = bitmap.Height(), d = FHintComponent->Shadow()->Depth();
  const bool shadow = FHintComponent->Shadow()->Style() != hssNone;
  const int R = textRect.Right, B = textRect.Bottom;
  switch (FHintComponent->Style()) {
    case hsRect:
      // The shadow is painted first, shifted by the depth; the body then covers all but a strip
      // along its right and bottom edges.
      if (shadow) ShadowBrush(c), c.Rectangle(d, d, W, H);
      BodyBrush(c);
      c.Rectangle(0, 0, W - d, H - d);
      textRect = textRect.Offset(3, 3);
      break;
    case hsRoundRect:
      if (shadow) ShadowBrush(c), c.RoundRect(d, d, W, H, 16, 16);
      BodyBrush(c);
      c.RoundRect(0, 0, W - d, H - d, 16, 16);
      textRect = textRect.Offset(5, 5);
      break;
    case hsEllipse:
      if (shadow) ShadowBrush(c), c.Ellipse(d, d, W, H);
      BodyBrush(c);
      c.Ellipse(0, 0, W - d, H - d);
      // For text 90 wide and depth 4 the body is 120 wide and the text runs from 20 to 110, away
      // from the curved ends.
      textRect = textRect.Offset((R - d) / 5 + 3, (B - d) / 5 + 3);
      break;
    case hsNoseRect:
    case hsNoseRoundRect: PaintNoseRect(c, position, textRect, FHintComponent->Style() == hsNoseRoundRect); break;
    case hsNoseEllipse: PaintNoseEllipse(c, position, textRect); break;
  }
  // The nosed shapes can leave the pen in the body colour, so the canvas is put back to a known
  // state before the text is drawn.
  BodyBrush(c);
}

namespace {

// One painted position of a nosed shape: the shadow's and the body's rectangle, nose base start
// and tip.
struct TNoseLayout {
  TRect ShadowRect;
  TPoint ShadowS, ShadowT;
  bool ShadowNose;
  TRect Body;
  TPoint S, T;
};

// Each layout sets aside 15 pixels on the two sides facing the anchor for the nose. With W 120, H
// 60, d 4 and hpAboveLeft, the body ends at (101, 41), the base starts at (61, 40) on its bottom
// row and the tip is (116, 56).
TNoseLayout NoseRectLayout(TSkinHintPosition p, int W, int H, int d) {
  switch (p) {
    case hpAboveLeft:
      return {{d, d, W - 15, H - 15}, {W - 55, H - 16}, {W, H}, true,
              {0, 0, W - d - 15, H - d - 15}, {W - d - 55, H - d - 16}, {W - d, H - d}};
    case hpAboveRight:
      return {{d + 15, d, W, H - 15}, {d + 25, H - 16}, {0, H}, true,
              {15, 0, W - d, H - d - 15}, {25, H - d - 16}, {0, H - d}};
    case hpBelowLeft:
      return {{d, d + 15, W - 15, H}, {W - 55, d + 16}, {W, d}, true,
              {0, 15, W - d - 15, H - d}, {W - d - 55, 16}, {W, 0}};
    case hpBelowRight: break;
  }
  return {{d + 15, d + 15, W, H}, {}, {}, false, {15, 15, W - d, H - d}, {25, 16}, {0, 0}};
}

// The base points stay empty here because PaintNoseEllipse derives them from an angle on the
// ellipse.
TNoseLayout NoseEllipseLayout(TSkinHintPosition p, int W, int H, int d) {
  switch (p) {
    case hpAboveLeft:
      return {{d, d, W - 15, H - 15}, {}, {W, H}, true, {0, 0, W - d - 15, H - d - 15}, {}, {W - d, H - d}};
    case hpAboveRight:
      return {{d + 15, d, W, H - 15}, {}, {0, H}, true, {15, 0, W - d, H - d - 15}, {}, {0, H - d}};
    case hpBelowLeft:
      return {{d, d + 15, W - 15, H}, {}, {W, d}, true, {0, 15, W - d - 15, H - d}, {}, {W, 0}};
    case hpBelowRight: break;
  }
  return {{d + 15, d + 15, W, H}, {}, {}, false, {15, 15, W - d, H - d}, {}, {0, 0}};
}

}  // namespace

void TSkinShapeHintWindow::PaintNoseRect(TCanvas& c, TSkinHintPosition position, TRect& textRect, bool round) {
  const int W = FPicture->Width(), H = FPicture->Height(), d = FHintComponent->Shadow()->Depth();
  const TNoseLayout n = NoseRectLayout(position, W, H, d);
  auto body = [&](const TRect& r) {
    if (round) c.RoundRect(r.Left, r.Top, r.Right, r.Bottom, 16, 16);
    else c.Rectangle(r);
  };
  auto nose = [&](TPoint s, TPoint t) { c.Polygon({s, t, {s.X + kNoseBase, s.Y}}); };
  if (FHintComponent->Shadow()->Style() != hssNone) {
    ShadowBrush(c);
    body(n.ShadowRect);
    if (n.ShadowNose) nose(n.ShadowS, n.ShadowT);
  }
  BodyBrush(c);
  body(n.Body);
  nose(n.S, n.T);
  // The body's border under the nose goes, so nose and body read as one shape.
  c.Pen()->SetColor(FHintComponent->Color());
  c.MoveTo(n.S.X, n.S.Y);
  c.LineTo(n.S.X + kNoseBase, n.S.Y);
  const bool above = position == hpAboveLeft || position == hpAboveRight;
  const bool left = position == hpAboveLeft || position == hpBelowLeft;
  // Places the text 4 pixels inside the body; 19 is that margin plus the 15 pixels the nose takes
  // on that side.
  textRect = textRect.Offset(left ? 4 : 19, above ? 4 : 19);
}

void TSkinShapeHintWindow::PaintNoseEllipse(TCanvas& c, TSkinHintPosition position, TRect& textRect) {
  const int W = FPicture->Width(), H = FPicture->Height(), d = FHintComponent->Shadow()->Depth();
  const TNoseLayout n = NoseEllipseLayout(position, W, H, d);
  // Indexed by TSkinHintPosition, so the entries must follow the enum's order. Each is where the
  // nose starts; it spans 25 degrees clockwise, so 125 to 150 points to the lower right for
  // hpAboveLeft.
  static constexpr int kAngle[] = {125, 205, 25, 295};
  const int a = kAngle[position];
  auto fill = [&](const TRect& r, TPoint t, bool withNose) {
    c.Ellipse(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
    if (withNose) c.Polygon({EllipsePoint(r, a), t, EllipsePoint(r, a + 25)});
  };
  if (FHintComponent->Shadow()->Style() != hssNone) {
    ShadowBrush(c);
    fill(n.ShadowRect, n.ShadowT, n.ShadowNose);
  }
  BodyBrush(c);
  // With no outline, the nose's base leaves no line across the ellipse.
  c.Pen()->SetStyle(platform::psClear);
  fill(n.Body, n.T, true);
  // The outline runs round the ellipse outside the nose, then along the nose's two sides.
  BodyBrush(c);
  const TPoint p1 = EllipsePoint(n.Body, a), p2 = EllipsePoint(n.Body, a + 25);
  // Arc runs counterclockwise from p1 to p2. As p2 lies 25 degrees clockwise of p1, this draws the
  // long way round and leaves the gap open for the nose.
  c.Arc(n.Body.Left, n.Body.Top, n.Body.Right + 1, n.Body.Bottom + 1, p1.X, p1.Y, p2.X, p2.Y);
  c.MoveTo(p1.X, p1.Y);
  c.LineTo(n.T.X, n.T.Y);
  c.LineTo(p2.X, p2.Y);

  const int R = textRect.Right, B = textRect.Bottom;
  switch (position) {
    case hpAboveLeft: textRect = textRect.Offset((R - d) / 3 + 3, (B - d) / 3 + 3); break;
    case hpAboveRight: {
      // Centres the text in the picture, allowing for the 15 pixel nose strip on the left and at
      // the bottom.
      const int left = (W - R + 15) / 2, top = (H - B - 15) / 2;
      textRect = TRect{left, top, left + textRect.Width(), top + textRect.Height()};
      break;
    }
    case hpBelowLeft: textRect = textRect.Offset((R - d) / 3 + 3, (B - d) / 3 + 18); break;
    case hpBelowRight: textRect = textRect.Offset((R - d) / 3 + 3, (B - d) / 3 + 15); break;
  }
}

void TSkinShapeHintWindow::MeasureText(const platform::AnsiString& text, TSkin3DCaption* font3D, uint32_t flags,
                                       platform::TFont& font, TRect& rect) {
  (void)flags;  // reading order: this platform reads left to right only
  MeasureCaption(text, font3D, rect, 0, false, true, font);
}

void TSkinShapeHintWindow::DrawHintText(TCanvas& canvas, const platform::AnsiString& text, const TRect& rect,
                                        TSkin3DCaption* font3D) {
  // Text wraps within the measured rectangle, and an ampersand is drawn as itself instead of
  // underlining the next letter.
  DrawCaptionText(canvas, text, font3D, TRect{}, cfEnabled | cf3DAllowed, platform::DT_WORDBREAK | platform::DT_NOPREFIX,
                  rect);
}

void TSkinShapeHintWindow::Paint() {
  if (FShaped) Canvas()->Draw(0, 0, FPicture.get());
  else platform::THintWindow::Paint();
}

bool TSkinShapeHintWindow::ReleasesCapture(uint32_t msg) const {
  using namespace platform;
  if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) return true;
  // The strict comparison leaves out WM_MOUSEMOVE, so moving the mouse does not end the hint but
  // buttons and the wheel do.
  if (msg > WM_MOUSEMOVE && msg <= WM_MOUSELAST) return true;
  switch (msg) {
    case CM_ACTIVATE:
    case CM_DEACTIVATE:
    case CM_APPKEYDOWN:
    case CM_APPSYSCOMMAND:
    case WM_ACTIVATE:
    case WM_COMMAND:
    case WM_ACTIVATEAPP:
    case WM_NCMOUSEMOVE: return true;
  }
  return false;
}

void TSkinShapeHintWindow::CloseHint() {
  if (FHintComponent && FHintComponent->OnCloseHintWindow) FHintComponent->OnCloseHintWindow(FHintComponent, 0);
}

void TSkinShapeHintWindow::WndProc(platform::TMessage& message) {
  using namespace platform;
  if (message.Msg == WM_ERASEBKGND) {
    message.Result = 1;  // the picture covers every pixel
    return;
  }
  if (FExplicit && FHintComponent && FHintComponent->CaptureMode() && ReleasesCapture(message.Msg) &&
      HandleAllocated()) {
    // Another window may have taken the capture meanwhile; that one must not lose it.
    if (GetCapture() == Handle()) platform::ReleaseCapture();
    ShowWindow(Handle(), SW_HIDE);
  }
  platform::THintWindow::WndProc(message);
  // Runs after the base class has handled the message. A zero WParam means the window is being
  // hidden; explicit windows report from the destructor instead.
  if (message.Msg == WM_SHOWWINDOW && message.WParam == 0 && !FExplicit && !FReshowing) CloseHint();
}

}  // namespace controlkit
