// ThtmlView: layout in the window, the two scroll bars, scrolling by bar, key and wheel, and
// painting the background and the document.
#include <algorithm>

#include "htmlview/layout/FormControls.h"
#include "htmlview/viewer/HtmlView.h"
#include "htmlview/viewer/PaintPanel.h"
#include "htmlview/layout/Section.h"
#include "htmlview/viewer/T32ScrollBar.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/base/ScopeGuard.h"
#include "platform/gfx/bitmaps/Blit.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/drawing/GdiBrush.h"
#include "platform/ui/controls/StdCtrls.h"
#include "platform/ui/windows/WinApi.h"

namespace htmlview {

namespace {
// Lays the document out to the window's width, places the paint panel and scroll bars, and scrolls
// and paints the result. Layout may stop part way: PaintDocument then posts WM_LAYOUTREST, and
// FinishLayout completes the rest there or earlier, when a method needs the full height.
// TakeLayout turns each result into FDocHeight and FMaxHorzExtent, from which ArrangeScrollBars
// works. The vertical bar's position is the scroll position, so the scrolling methods set it and
// the section list's offset together.
constexpr int32_t MaxLayoutWidth = 6000;
}

int32_t ThtmlView::PanelHeight() const { return FPaintPanel->Height(); }
int32_t ThtmlView::PanelWidth() const { return FPaintPanel->Width(); }

void ThtmlView::DoLayout(int32_t until) {
  const int allowance = FBorderStyle == htNone ? 1 : 3;
  const bool vertical = FScrollBars == platform::ssVertical || FScrollBars == platform::ssBoth;
  // Room for the vertical bar is taken off whenever the style allows one, shown or not, so its
  // coming and going does not change the text width. A borderless view 800 wide with margins of 10
  // and a bar of 16 gets 800 - 1 - 20 - 16 = 763.
  int32_t width = Width() - allowance - 2 * FMarginWidthX - (vertical ? FScrollWidth : 0);
  width = std::clamp(width, 0, MaxLayoutWidth);
  FSectionList->OnImageRequest = OnImageRequest;
  int32_t curs = 0, maxWidth = 0;
  int32_t height = 0;
  {
    FLayingOut = true;
    // Lowers the flag even if the layout throws; left up, it would block FinishLayout and painting
    // from then on.
    platform::TScopeGuard layingOut([this] { FLayingOut = false; });
    height = FSectionList->DoLayout(&FPaintPanel->BackBuffer().Canvas(), FMarginHeightX, curs, maxWidth, width,
                                    until);
  }
  TakeLayout(height, maxWidth);
  if (Cursor() == platform::crIBeam) SetCursor(2);
}

// Returns at once when there is nothing left to do, so handlers can call it freely. The FLayingOut
// test stops a call made from inside a layout from starting another.
void ThtmlView::FinishLayout() {
  if (FLayingOut || FSectionList->LaidOut()) return;
  int32_t curs = 0, maxWidth = 0;
  int32_t height = 0;
  {
    FLayingOut = true;
    platform::TScopeGuard layingOut([this] { FLayingOut = false; });
    height = FSectionList->LayOutRest(&FPaintPanel->BackBuffer().Canvas(), curs, maxWidth);
  }
  TakeLayout(height, maxWidth);
}

// Does not lay out step by step: if the wanted line lies below what is done, the whole rest is
// laid out.
void ThtmlView::LayOutDownTo(int32_t bottom) {
  if (bottom > FSectionList->LaidOutTo()) FinishLayout();
}

void ThtmlView::TakeLayout(int32_t height, int32_t maxWidth) {
  const bool vertical = FScrollBars == platform::ssVertical || FScrollBars == platform::ssBoth;
  // The scroll range depends on this sum: a height of 1000 with margins of 5 gives 1010 where a
  // vertical bar is allowed, 1005 otherwise.
  FDocHeight = height + (vertical ? 2 : 1) * FMarginHeightX;
  FMaxHorzExtent = std::min(maxWidth + 2 * FMarginWidthX, MaxLayoutWidth);
  ArrangeScrollBars();
}

void ThtmlView::ReLayout() {
  if (FCreating) return;
  // The earlier state is put back rather than false, so a call made during other processing does
  // not end that early.
  const bool wasProcessing = FProcessing;
  {
    SetProcessing(true);
    platform::TScopeGuard processing([this, wasProcessing] { SetProcessing(wasProcessing); });
    // Taken before the layout, while the old section heights still hold; a pixel position would
    // point at other text once lines break differently.
    const int32_t position = GetPosition();
    DoLayout();
    SetPosition(position);
  }
  FPaintPanel->Invalidate();
}

void ThtmlView::ArrangeScrollBars() {
  const int b = FBorderStyle == htNone ? 0 : 1;
  const int w = Width(), h = Height(), s = FScrollWidth;
  const int32_t m = std::min(FMaxHorzExtent, MaxLayoutWidth), d = FDocHeight;
  const bool showAlways = (FOptions & htShowVScroll) != 0;
  const bool vertical = FScrollBars == platform::ssVertical || FScrollBars == platform::ssBoth;

  FPaintPanel->SetLeft(b);
  FPaintPanel->SetTop(b);
  FBorderPanel->SetVisible(FBorderStyle != htNone);

  bool needV = false, showV = false, showH = false;
  // Covers a document that fits both ways without bars, unless the vertical bar is to show
  // regardless.
  if (FScrollBars == platform::ssNone || (!showAlways && d < h - 2 * b && w - 2 * b >= m)) {
    // neither bar
  } else if (FScrollBars == platform::ssHorizontal) {
    showH = w - 2 * b < m;
  } else {
    const bool both = FScrollBars == platform::ssBoth;
    // Each bar takes space from the other direction. With no border, bars of 16, a view of 580 by
    // 400 and a document of 590 by 390, the height fits until the horizontal bar leaves only 384,
    // so both bars are needed.
    needV = d >= h - 2 * b || (both && d >= h - 2 * b - s && w - s - 2 * b < m);
    // The reverse case: a document 590 wide fits a view of 600, but not the 584 left beside a
    // vertical bar of 16.
    showH = both && !(w - 2 * b >= m && ((!needV && !showAlways) || w - s - 2 * b >= m));
    showV = needV || showAlways;
  }

  // The lower bound of 0 keeps a window smaller than its bars and border from giving a negative
  // size.
  const int panelWidth = std::max(0, w - ((showV || (showAlways && vertical)) ? s : 0) - 2 * b);
  const int panelHeight = std::max(0, h - 2 * b - (showH ? s : 0));
  FPaintPanel->SetBounds(b, b, panelWidth, panelHeight);

  FHScrollBar->SetVisible(showH);
  if (showH) {
    FHScrollBar->SetBounds(b, h - b - s, panelWidth, s);
    // A page is 20 pixels short of the panel, so a strip of the old view stays in sight.
    FHScrollBar->SetLargeChange(std::max(1, panelWidth - 20));
    const int max = std::max(0, std::max(m, panelWidth));
    FHScrollBar->SetParams(std::min(FHScrollBar->Position(), max), 0, max);
    FHScrollBar->SetPageSize(panelWidth);
  } else if (FHScrollBar->Position() != 0) {
    // GetScrollLeft reads the bar even when hidden, so an old position would leave the page
    // shifted with no bar to move it back.
    FHScrollBar->SetPosition(0);
  }

  FVScrollBar->SetBounds(w - b - s, b, s, panelHeight);
  FVScrollBar->SetLargeChange(panelHeight - 16);
  FVScrollBar->SetVisible(showV);
  // A bar shown only because of htShowVScroll is disabled while the document fits.
  FVScrollBar->SetEnabled(!showAlways || needV);
  // The range runs to the full document height; ScrollTo and the other scrolling methods take the
  // panel height off themselves.
  FVScrollBar->SetParams32(FVScrollBar->Position32(), panelHeight + 1, 0, d);
}

void ThtmlView::Resize() {
  platform::TWinControl::Resize();
  // A resize can come during construction, before the panel exists.
  if (FCreating || !FPaintPanel) return;
  // While processing, only the bars and panel are fitted to the new size, without starting another
  // layout.
  if (FProcessing) ArrangeScrollBars();
  else ReLayout();
  // Scrolling to the present position is not idle, as ScrollTo clamps it again: with a document of
  // 1000 at 600, growing the panel from 400 to 500 moves the view to 500.
  if (FDocHeight <= PanelHeight()) ScrollTo(0);
  else ScrollTo(GetScrollTop());
  const int hmax = FHScrollBar->Max() - PanelWidth();
  // The limit is negative when the panel is wider than the range, hence the floor of 0.
  if (FHScrollBar->Position() > hmax) FHScrollBar->SetPosition(std::max(0, hmax));
}

// --- Scrolling -----------------------------------------------------------------------------------

int32_t ThtmlView::GetScrollTop() const { return FVScrollBar->Position32(); }

int32_t ThtmlView::GetScrollLeft() const { return FHScrollBar->Position(); }

void ThtmlView::SetScrollTop(int32_t y) {
  // Comes before the clamp, because finishing the layout can raise the bar's maximum. The sum is
  // made in 64 bits so that a y near the 32-bit limit does not overflow.
  LayOutDownTo(Clamp32(int64_t{y} + PanelHeight()));
  y = std::min(std::max(y, 0), FVScrollBar->Max32());
  if (y != GetScrollTop()) ScrollTo(y);
}

// Negative when the document is shorter than the panel, so callers have to allow for that.
int32_t ThtmlView::GetMaxScrollTop() {
  FinishLayout();
  return FDocHeight - PanelHeight();
}

void ThtmlView::ScrollTo(int32_t y) {
  LayOutDownTo(Clamp32(int64_t{y} + PanelHeight()));
  // The outer bound is 0, so a document of 300 in a panel of 500 gives 0 and not -200.
  y = std::max(std::min(y, FDocHeight - PanelHeight()), 0);
  FVScrollBar->SetPosition32(y);
  FSectionList->SetScrollOffset(y);
  FPaintPanel->Invalidate();
}

// Moves to an already clamped position; the uncovered strip alone repaints.
void ThtmlView::ScrollBy(int32_t newPos) {
  const int32_t old = GetScrollTop();
  if (newPos == old) return;
  FVScrollBar->SetPosition32(newPos);
  // Has to be set before Update below, which paints the uncovered strip at the new offset.
  FSectionList->SetScrollOffset(newPos);
  if (FPaintPanel->HandleAllocated()) {
    // Going from 100 to 130 gives -30, which moves the pixels up.
    platform::ScrollWindow(FPaintPanel->Handle(), 0, old - newPos, nullptr, nullptr);
    // The form controls moved with the pixels: those still in view stay shown, though only the
    // uncovered strip paints (it places the ones coming into view; the rest are hidden after it).
    const platform::TRect view = FPaintPanel->ClientRect();
    for (TFormControlObj* control : FSectionList->FormControlList())
      if (platform::TWinControl* c = control->Control(); c && c->Visible() && !c->BoundsRect().Intersect(view).IsEmpty())
        control->ShowIt = true;
    // Paints the strip now, so the next scroll moves finished pixels.
    FPaintPanel->Update();
  }
}

// Packs the section index into the high 16 bits and the offset inside that section into the low
// 16: section 3 at offset 40 gives 196648. Tied to a section, the value still finds its text after
// a new layout. It is 0 when no section lies at the top of the view.
int32_t ThtmlView::GetPosition() const {
  // Tops counted from the start of the layout, so the view at 0 is section 0 at offset 0.
  int32_t top = 0;
  const int index = FSectionList->FindSectionAtY(GetScrollTop() + FMarginHeightX, top);
  if (index < 0) return 0;
  const int32_t offset = GetScrollTop() + FMarginHeightX - top;
  return static_cast<int32_t>((static_cast<uint32_t>(index) << 16) | (static_cast<uint32_t>(offset) & 0xFFFF));
}

void ThtmlView::SetPosition(int32_t value) {
  // The target section may not have its height yet.
  FinishLayout();
  // Shifted as unsigned, so an index of 32768 or more does not turn negative.
  const int index = static_cast<int>(static_cast<uint32_t>(value) >> 16);
  // A value taken from a longer document can name a section that is not there; the view then stays
  // where it is.
  if (index >= FSectionList->Count()) return;
  ScrollTo(Clamp32(int64_t{FSectionList->GetHeightOf(index)} + (value & 0xFFFF)));
}

// Brings a control into view when it is entered, and leaves the view alone if its place cannot be
// found.
void ThtmlView::FormControlEnter(TFormControlObj* control) {
  if (!control) return;
  FinishLayout();
  // The control's top in the document: its section's top and its place there; a control the
  // top level does not hold (one in a table) has it from its window, when painted.
  int32_t top = -1;
  for (int i = 0; i < FSectionList->Count() && top < 0; ++i)
    if (auto* section = dynamic_cast<TSection*>(&FSectionList->Items(i))) {
      const auto& controls = section->FormControls();
      if (std::find(controls.begin(), controls.end(), control) != controls.end())
        top = section->YValue + control->DrawY;
    }
  platform::TWinControl* window = control->PlatformControl();
  // The window's top is relative to the panel, so the scroll position is added. ShowIt is required
  // because a control that was not painted has no current place.
  if (top < 0 && window && control->ShowIt) top = window->Top() + GetScrollTop();
  if (top < 0) return;
  const int32_t height = FPaintPanel->ClientHeight();
  // A control with at least 20 pixels of panel below its top counts as visible.
  if (top >= GetScrollTop() && top <= GetScrollTop() + height - 20) return;
  // Puts the control's top mid-panel: in a panel of 400 at position 0, a control at 390 moves the
  // view to 190.
  ScrollTo(top - height / 2);
}

void ThtmlView::VScroll(platform::TScrollCode code, int32_t trackPos) {
  FinishLayout();
  if (CanFocus()) SetFocus();
  int32_t pos = GetScrollTop();
  switch (code) {
    case platform::scLineUp: pos -= FVScrollBar->SmallChange(); break;
    case platform::scLineDown: pos += FVScrollBar->SmallChange(); break;
    case platform::scPageUp: pos -= FVScrollBar->LargeChange(); break;
    case platform::scPageDown: pos += FVScrollBar->LargeChange(); break;
    case platform::scTrack: pos = trackPos; break;
    case platform::scTop: pos = 0; break;
    case platform::scBottom: pos = FDocHeight - PanelHeight(); break;
    // Other codes leave the position as it was, and ScrollBy then does nothing.
    default: break;
  }
  // ScrollBy does not clamp, so it has to happen here.
  ScrollBy(std::max(std::min(pos, FDocHeight - PanelHeight()), 0));
}

// The clamped value goes back through the reference, so the caller sees the position really taken.
void ThtmlView::HScroll(int& pos) {
  pos = std::max(0, std::min(pos, FHScrollBar->Max() - PanelWidth()));
  if (pos != FHScrollBar->Position()) FHScrollBar->SetPosition(pos);
  FPaintPanel->Invalidate();
}

void ThtmlView::KeyDown(platform::WORD& key, platform::TShiftState shift) {
  platform::TWinControl::KeyDown(key, shift);
  FinishLayout();
  // A key press during panning ends it and does not scroll as well.
  if (FPanning) {
    EndPanning();
    return;
  }
  if (key == platform::VK_TAB && !(shift & (platform::ssCtrl | platform::ssAlt))) {
    // Tab goes on to the page's form controls, as from any control of a dialog.
    platform::SelectNextControl(this, !(shift & platform::ssShift));
    // Zero marks the key as used.
    key = 0;
    return;
  }
  const int32_t old = GetScrollTop();
  int32_t pos = old;
  switch (key) {
    case platform::VK_PRIOR: pos -= FVScrollBar->LargeChange(); break;
    case platform::VK_NEXT: pos += FVScrollBar->LargeChange(); break;
    // Deliberately past the end; the clamp below brings it back to the last full view.
    case platform::VK_END: pos = FDocHeight; break;
    case platform::VK_HOME: pos = 0; break;
    case platform::VK_UP: pos -= FVScrollBar->SmallChange(); break;
    case platform::VK_DOWN: pos += FVScrollBar->SmallChange(); break;
    case platform::VK_LEFT:
    case platform::VK_RIGHT: {
      int h = FHScrollBar->Position() + (key == platform::VK_LEFT ? -15 : 15);
      HScroll(h);
      // Horizontal keys are finished here and must not reach the vertical move below.
      return;
    }
    default: return;
  }
  pos = std::max(pos, 0);
  pos = std::max(std::min(pos, FDocHeight - PanelHeight()), 0);
  // A single line step shifts the existing pixels through ScrollBy; a longer jump, or one cut
  // short by an end of the document, repaints the whole panel.
  if (std::abs(pos - old) == FVScrollBar->SmallChange()) {
    ScrollBy(pos);
  } else if (pos != old) {
    FVScrollBar->SetPosition32(pos);
    FSectionList->SetScrollOffset(pos);
    FPaintPanel->Invalidate();
  }
}

// --- Window messages -----------------------------------------------------------------------------

void ThtmlView::WndProc(platform::TMessage& message) {
  switch (message.Msg) {
    case WM_FORMSUBMIT: DeliverFormSubmit(message.WParam); return;
    case WM_MOUSESCROLL: StartAutoScroll(); return;
    case WM_LAYOUTREST:
      // Cleared so that a later layout that stops part way can post the message again.
      FLayoutRestPosted = false;
      FinishLayout();
      return;
    // Asks a dialog to pass the arrow keys to this control, where KeyDown scrolls with them,
    // instead of moving the focus.
    case platform::WM_GETDLGCODE: message.Result = platform::DLGC_WANTARROWS; return;
    case platform::WM_ERASEBKGND:
      // The border panel, or the paint panel and the bars, cover the client area; only the corner
      // between two bars is left to fill.
      if (!FBorderPanel->Visible() && FVScrollBar->Visible() && FHScrollBar->Visible()) {
        const platform::TRect corner{FVScrollBar->Left(), FHScrollBar->Top(), FVScrollBar->Left() + FVScrollBar->Width(),
                                     FHScrollBar->Top() + FHScrollBar->Height()};
        platform::FillRect(reinterpret_cast<platform::HDC>(message.WParam), &corner,
                           platform::GetSysColorBrush(platform::COLOR_BTNFACE));
      }
      // Tells Windows that the background is done, so it is not erased before each paint.
      message.Result = 1;
      return;
    case platform::WM_QUERYNEWPALETTE:
      if (platform::HPALETTE palette = ViewerContext().ThePalette()) {
        platform::HDC dc = platform::GetDC(Handle());
        const platform::HPALETTE old = platform::SelectPalette(dc, palette, false);
        message.Result = platform::RealizePalette(dc);
        // The old palette goes back before the device context is released.
        platform::SelectPalette(dc, old, false);
        platform::ReleaseDC(Handle(), dc);
        Invalidate();
        return;
      }
      break;
    case platform::WM_MOUSEWHEEL: {
      FinishLayout();
      // Three lines a notch, as the system's wheel setting has it.
      platform::UINT lines = 3;
      // If the call fails, the 3 set above stands.
      platform::SystemParametersInfo(platform::SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
      // Turning the wheel forward is positive, hence the subtraction below: a delta of 240 is 2
      // notches, which at 3 lines and a small change of 16 moves the view up 96 pixels.
      const int notches = platform::GET_WHEEL_DELTA_WPARAM(message.WParam) / platform::WHEEL_DELTA;
      const int32_t pos = GetScrollTop() - notches * static_cast<int32_t>(lines) * FVScrollBar->SmallChange();
      ScrollBy(std::max(std::min(pos, FDocHeight - PanelHeight()), 0));
      message.Result = 0;
      return;
    }
    default: break;
  }
  platform::TWinControl::WndProc(message);
}

// In the htFocused style the frame follows the focus, which is why DoEnter and DoExit both call
// this.
void ThtmlView::UpdateBorder() {
  const bool single = (FBorderStyle == htFocused && Focused()) || FBorderStyle == htSingle ||
                      (ComponentState() & platform::csDesigning);
  SetBorderFrame(single);
}

void ThtmlView::SetBorderFrame(bool single) {
  FBorderPanel->SetSingle(single);
}

void ThtmlView::DoEnter() {
  platform::TWinControl::DoEnter();
  UpdateBorder();
  if ((FOptions & htShowDummyCaret) && FPaintPanel->HandleAllocated()) {
    // The caret belongs to the paint panel's window, so it can be made only once that handle
    // exists.
    platform::CreateCaret(FPaintPanel->Handle(), 0, 1, 1);
    platform::SetCaretPos(0, 0);
    platform::ShowCaret(FPaintPanel->Handle());
  }
}

void ThtmlView::DoExit() {
  platform::TWinControl::DoExit();
  UpdateBorder();
  if (FOptions & htShowDummyCaret) platform::DestroyCaret();
}

void ThtmlView::Repaint() {
  // Form controls show again when the document draws them at their place.
  for (TFormControlObj* control : FSectionList->FormControlList()) control->Hide();
  SetBorderFrame(false);
  platform::TWinControl::Repaint();
}

// --- Painting ------------------------------------------------------------------------------------

void ThtmlView::PaintBackground(platform::TCanvas& canvas, const platform::TRect& clip) {
  platform::TBitmap* picture = FViewImages ? FSectionList->GetBackgroundBitmap() : nullptr;
  const int w = picture ? picture->Width() : 0, h = picture ? picture->Height() : 0;
  // No picture, pictures turned off or an empty one give the plain colour; this also keeps the
  // remainders below from dividing by zero.
  if (w <= 0 || h <= 0) {
    canvas.Brush()->SetColor(FSectionList->Background() | 0x02000000);
    canvas.FillRect(clip);
    return;
  }
  try {
    // Tiles line up with the document, wherever the view is.
    int x0 = -(GetScrollLeft() % w), y0 = -(GetScrollTop() % h);
    // Skips to the first tile that reaches the clip. With tiles 100 wide and a scroll of 250, x0
    // starts at -50; a clip from 130 moves it by 100 to 50, and that tile covers 50 to 150.
    x0 += (clip.Left - x0) / w * w;
    y0 += (clip.Top - y0) / h * h;
    platform::HDC dc = canvas.Handle();
    platform::HDC source = picture->Canvas().Handle();
    platform::TBitmap* mask = FSectionList->GetBackgroundMask();
    if (!mask) {
      for (int y = y0; y < clip.Bottom; y += h)
        for (int x = x0; x < clip.Right; x += w) platform::BitBlt(dc, x, y, w, h, source, 0, 0, platform::SRCCOPY);
      return;
    }
    // Transparent tiles over the background colour: the picture in, the mask keeps the page where
    // it is white, the picture in again. (The second pass inverts rather than ORs, so a picture
    // whose see-through pixels are not black still leaves the colour underneath.)
    canvas.Brush()->SetColor(FSectionList->Background() | 0x02000000);
    canvas.FillRect(clip);
    platform::HDC maskDc = mask->Canvas().Handle();
    // A one-bit mask takes these two colours for its bits.
    const platform::TColor oldText = platform::SetTextColor(dc, platform::clBlack);
    const platform::TColor oldBack = platform::SetBkColor(dc, platform::clWhite);
    for (int y = y0; y < clip.Bottom; y += h)
      for (int x = x0; x < clip.Right; x += w) {
        // For a page byte 0x50 and picture byte 0x0F, the first pass gives 0x5F. A white mask
        // keeps it and the last pass returns 0x50; a black mask makes it 0, and the last pass
        // leaves 0x0F.
        platform::BitBlt(dc, x, y, w, h, source, 0, 0, platform::SRCINVERT);
        platform::BitBlt(dc, x, y, w, h, maskDc, 0, 0, platform::SRCAND);
        platform::BitBlt(dc, x, y, w, h, source, 0, 0, platform::SRCINVERT);
      }
    // Later drawing on this canvas must not inherit the two mask colours.
    platform::SetTextColor(dc, oldText);
    platform::SetBkColor(dc, oldBack);
  } catch (const platform::EOutOfResources&) {
    // Tiles that cannot be drawn leave the plain background.
    canvas.Brush()->SetColor(FSectionList->Background() | 0x02000000);
    // Covers the whole clip, including tiles drawn before the failure.
    canvas.FillRect(clip);
  }
}

void ThtmlView::PaintDocument(platform::TCanvas& canvas, const platform::TRect& clip) {
  // A paint arriving in the middle of a layout would meet sections that are only partly placed.
  if (FLayingOut) return;
  FSectionList->DoPaint(&canvas, clip, FMarginWidthX - GetScrollLeft());
  // The page's top is on the screen: the rest is laid out once the paint is done.
  if (!FSectionList->LaidOut() && !FLayoutRestPosted && HandleAllocated()) {
    // Keeps repeated paints from queuing more than one request; WndProc lowers it when the message
    // arrives.
    FLayoutRestPosted = true;
    platform::PostMessage(Handle(), WM_LAYOUTREST, 0, 0);
  }
}

}  // namespace htmlview
