/*
 * Implements a scrolling window for a document, with or without visible scroll bars. The vertical
 * position counts steps of FVSmallStep pixels, while the horizontal one counts pixels. Keys are
 * turned into scroll messages, WndProc hands these to VScroll and HScroll, and a change of
 * position shifts the picture, moves the child controls and raises the scrolled event.
 * SetScrollRange stores the document size that limits the positions, and needs the window handle
 * to exist. The chosen sub-document and its item, with that item's inplace editor, are tracked
 * here too.
 */
#include "richdoc/view/DVScroller.h"

#include <algorithm>
#include <utility>

#include "platform/base/Rounding.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/WinApi.h"
#include "richdoc/format/CustomDVFormattedData.h"

namespace richdoc {

using namespace platform;

TDVScroller::TDVScroller(TComponent* owner) : TCustomControl(owner) {
  SetTabStop(true);
  FControlStyle |= csReplicatable;
}

void TDVScroller::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (FBorderStyle == bsSingle) {
    if (Ctl3D())
      params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      params.Style |= WS_BORDER;
  }
  if (FBiDiMode == dvbdRightToLeft) params.ExStyle |= WS_EX_LEFTSCROLLBAR;
  // Both bars are asked for at creation, and SetScrollRange later hides one that is switched off.
  // WS_CLIPCHILDREN keeps the view's painting off its child controls.
  params.Style |= WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL;
}

void TDVScroller::CreateWnd() {
  TCustomControl::CreateWnd();
  // SetScrollRange needs the handle made by the base call. A recreated window also starts at
  // position 0 with a 0 by 0 document, so its range has to be set again.
  FVSmallStep = DefaultVScrollUnit();
  ResetPositions();
  AfterCreateWindowRange();
}

void TDVScroller::ResetPositions() {
  FVPos = 0;
  FHPos = 0;
}

void TDVScroller::AfterCreateWindowRange() { SetScrollRange(0, 0, false, true); }

void TDVScroller::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  // The border is a window style chosen in CreateParams, so a live window is rebuilt. Without a
  // handle the new value waits for the window's creation.
  if (HandleAllocated()) RecreateWnd();
}

void TDVScroller::SetBiDiMode(TDVBiDiMode value) {
  if (value == FBiDiMode) return;
  FBiDiMode = value;
  if (HandleAllocated()) RecreateWnd();
}

void TDVScroller::SetVScrollVisible(bool value) {
  if (value == FVScrollVisible) return;
  FVScrollVisible = value;
  SetScrollRange(FDocumentWidth, FDocumentHeight, true, true);
}

void TDVScroller::SetHScrollVisible(bool value) {
  if (value == FHScrollVisible) return;
  FHScrollVisible = value;
  SetScrollRange(FDocumentWidth, FDocumentHeight, true, true);
}

void TDVScroller::SetVScrollUnit(int value) {
  if (value > 0) FVSmallStep = value;
}

int TDVScroller::GetVScrollMax() {
  const int page = ClientHeight() / std::max(1, FVSmallStep);
  if (FVScrollVisible && HandleAllocated()) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(Handle(), SB_VERT, &si);
    // Equals height - page: for height 100 and page 30, nMax is 99 and 99 - 30 + 1 = 70, the last
    // position that still fills the window.
    return si.nMax - static_cast<int>(si.nPage) + 1;
  }
  return FDocumentHeight - page;
}

void TDVScroller::SetScrollRange(int width, int height, bool redraw, bool setHorizontal) {
  // Changing a bar can alter the client size and lead back here through a resize; the flag drops
  // that nested call. Before the handle exists nothing is stored.
  if (FInSetRange || !HandleAllocated()) return;
  FInSetRange = true;
  if (setHorizontal) {
    FDocumentWidth = width;
    const int clientWidth = ClientWidth();
    FHPos = std::clamp(FHPos, 0, std::max(0, width - clientWidth));
    if (FHScrollVisible) {
      SCROLLINFO si;
      si.fMask = SIF_ALL;
      si.nMax = width - 1;
      si.nPage = static_cast<UINT>(std::max(0, clientWidth));
      si.nPos = si.nTrackPos = FHPos;
      SetScrollInfo(Handle(), SB_HORZ, &si, redraw);
    } else {
      ShowScrollBar(Handle(), SB_HORZ, false);
    }
  }
  FDocumentHeight = height;
  // Read after the horizontal bar is set, since that bar appearing or going changes the client
  // height. A client height of 300 with 10-pixel steps gives a page of 30.
  const int page = ClientHeight() / std::max(1, FVSmallStep);
  FVPos = std::clamp(FVPos, 0, std::max(0, height - page));
  if (FVScrollVisible) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMax = height - 1;
    si.nPage = static_cast<UINT>(std::max(0, page));
    si.nPos = si.nTrackPos = FVPos;
    SetScrollInfo(Handle(), SB_VERT, &si, redraw);
  } else {
    ShowScrollBar(Handle(), SB_VERT, false);
  }
  FInSetRange = false;
  if (OnResize) OnResize(this);
}

void TDVScroller::SetVPos(int pos, bool redraw) {
  if (!HandleAllocated()) return;
  const int old = FVPos;
  if (FVScrollVisible) {
    SetScrollPos(Handle(), SB_VERT, pos, true);
    // Read back because the bar limits the value it was given; without a visible bar the clamp
    // below does that.
    FVPos = GetScrollPos(Handle(), SB_VERT);
  } else {
    const int page = ClientHeight() / std::max(1, FVSmallStep);
    FVPos = std::clamp(pos, 0, std::max(0, FDocumentHeight - page));
  }
  if (FVPos == old) return;
  // From position 5 to 8 with 10-pixel steps dy is -30, so the content moves up.
  const int dy = (old - FVPos) * FVSmallStep;
  if (redraw) {
    if (FFullRedraw) {
      ScrollChildren(0, dy);
      Refresh();
    } else {
      // Without SW_SCROLLCHILDREN this leaves the child windows where they are, so ScrollChildren
      // has to move them.
      ScrollWindowEx(Handle(), 0, dy, nullptr, nullptr, 0, nullptr, SW_INVALIDATE);
      ScrollChildren(0, dy);
      Update();
    }
  } else {
    ScrollChildren(0, dy);
  }
  DoVScrolled();
}

void TDVScroller::SetHPos(int pos) {
  if (!HandleAllocated()) return;
  const int old = FHPos;
  if (FHScrollVisible) {
    SetScrollPos(Handle(), SB_HORZ, pos, true);
    FHPos = GetScrollPos(Handle(), SB_HORZ);
  } else {
    FHPos = std::clamp(pos, 0, std::max(0, FDocumentWidth - ClientWidth()));
  }
  if (FHPos == old) return;
  const int dx = old - FHPos;
  if (FFullRedraw) {
    ScrollChildren(dx, 0);
    Refresh();
  } else {
    ScrollWindowEx(Handle(), dx, 0, nullptr, nullptr, 0, nullptr, SW_INVALIDATE);
    ScrollChildren(dx, 0);
    Update();
  }
  DoHScrolled();
}

void TDVScroller::DoVScrolled() {
  if (OnVScrolled) OnVScrolled(this);
}

void TDVScroller::DoHScrolled() {
  if (OnHScrolled) OnHScrolled(this);
}

void TDVScroller::ScrollChildren(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    // Tag holds the child's true top, which may lie beyond the limit used for the window. A child
    // at 9950 moved by 100 has Tag 10050 and top 10000, and moving it back by 100 returns it to
    // 9950. A child whose Tag differs from its top would jump at the first vertical scroll.
    child->SetTag(child->Tag() + dy);
    const int top = static_cast<int>(std::clamp<intptr_t>(child->Tag(), -10000, 10000));
    child->SetBounds(child->Left() + dx, top, child->Width(), child->Height());
  }
}

void TDVScroller::SetChosenData(TCustomDVData* data, TCustomDVItemInfo* item) {
  if (data == FChosenData) return;
  // Must run while FChosenItem is still the former item, whose editor is the one to destroy.
  DestroyInplaceEditor();
  if (FChosenData) ReleaseChosenData(FChosenData);
  FChosenData = data;
  FChosenItem = item;
  // ScrollChildren positions by Tag, so Tag has to start at the editor's top.
  if (TWinControl* editor = GetInplaceEditor()) editor->SetTag(editor->Top());
}

void TDVScroller::ReleaseChosenData(TCustomDVData* data) {
  if (!data || data != FChosenData) return;
  // Cleared before Deselect, so a call that comes back here during it finds nothing to release.
  TCustomDVData* former = std::exchange(FChosenData, nullptr);
  FChosenItem = nullptr;
  // The former sub-document keeps no selection of its own.
  if (auto* formatted = dynamic_cast<TCustomDVFormattedData*>(former)) formatted->Deselect(nullptr, false);
}

TWinControl* TDVScroller::GetInplaceEditor() const { return FChosenItem ? FChosenItem->GetInplaceEditor() : nullptr; }

void TDVScroller::DestroyInplaceEditor() {
  if (FChosenItem) FChosenItem->DestroyInplaceEditor();
}

// A thumb message carries 16 bits of the position; the bar's track position gives the rest when
// it agrees with them.
static int TrackPosition(HWND hwnd, int bar, int messagePos) {
  SCROLLINFO si;
  si.fMask = SIF_TRACKPOS;
  // Position 70000 arrives as 4464 (70000 - 65536). A track position of 70000 has the same low 16
  // bits, so 70000 is returned.
  if (GetScrollInfo(hwnd, bar, &si) && (si.nTrackPos & 0xFFFF) == messagePos) return si.nTrackPos;
  return messagePos;
}

void TDVScroller::VScroll(int code, int pos) {
  const int page = ClientHeight() / std::max(1, FVSmallStep);
  switch (code) {
    case SB_LINEUP: ScrollTo(FVPos - FLineStep); break;
    case SB_LINEDOWN: ScrollTo(FVPos + FLineStep); break;
    case SB_PAGEUP: ScrollTo(FVPos - page); break;
    case SB_PAGEDOWN: ScrollTo(FVPos + page); break;
    case SB_THUMBPOSITION: ScrollTo(FVScrollVisible ? TrackPosition(Handle(), SB_VERT, pos) : pos); break;
    case SB_THUMBTRACK:
      if (FTracking) ScrollTo(FVScrollVisible ? TrackPosition(Handle(), SB_VERT, pos) : pos);
      break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(FDocumentHeight); break;
    default: break;
  }
}

void TDVScroller::HScroll(int code, int pos) {
  switch (code) {
    // The horizontal position is in pixels, so a line is FLineStep steps multiplied by their pixel
    // size.
    case SB_LINELEFT: SetHPos(FHPos - FVSmallStep * FLineStep); break;
    case SB_LINERIGHT: SetHPos(FHPos + FVSmallStep * FLineStep); break;
    case SB_PAGELEFT: SetHPos(FHPos - ClientWidth()); break;
    case SB_PAGERIGHT: SetHPos(FHPos + ClientWidth()); break;
    case SB_THUMBPOSITION: SetHPos(FHScrollVisible ? TrackPosition(Handle(), SB_HORZ, pos) : pos); break;
    case SB_THUMBTRACK:
      if (FTracking) SetHPos(FHScrollVisible ? TrackPosition(Handle(), SB_HORZ, pos) : pos);
      break;
    case SB_TOP: SetHPos(0); break;
    case SB_BOTTOM: SetHPos(FDocumentWidth); break;
    default: break;
  }
}

void TDVScroller::MouseWheel(int delta) {
  int lines = 3;
  UINT value = 0;
  if (SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &value, 0)) lines = static_cast<int>(value);
  const int notches = delta / WHEEL_DELTA;
  const int step = static_cast<int>(Round(FWheelStep * lines / 3.0));
  // A positive delta lowers the position. FWheelStep 2 with 6 lines gives a step of 4, and a delta
  // of -240 is -2 notches, so the target is 8 further down.
  ScrollTo(FVPos - notches * step);
}

void TDVScroller::KeyDown(WORD& key, TShiftState shift) {
  if (FKeyboardScroll) {
    // Going through the scroll messages gives keys the same path as the bars. The key is not
    // cleared, so the base class still receives it.
    auto v = [this](int code) { SendMessage(Handle(), WM_VSCROLL, static_cast<WPARAM>(code), 0); };
    auto h = [this](int code) { SendMessage(Handle(), WM_HSCROLL, static_cast<WPARAM>(code), 0); };
    switch (key) {
      case VK_PRIOR: v(SB_PAGEUP); break;
      case VK_NEXT: v(SB_PAGEDOWN); break;
      case VK_END: v(SB_BOTTOM); break;
      case VK_HOME: v(SB_TOP); break;
      case VK_UP: v(SB_LINEUP); break;
      case VK_DOWN: v(SB_LINEDOWN); break;
      case VK_LEFT: h(SB_LINELEFT); break;
      case VK_RIGHT: h(SB_LINERIGHT); break;
      default: break;
    }
  }
  TCustomControl::KeyDown(key, shift);
}

void TDVScroller::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_SETFOCUS:
      // The base class handles its own focus change first; the editor then takes the focus from
      // the view.
      TCustomControl::WndProc(message);
      // The focus goes on to the editor working inside the view.
      if (TWinControl* editor = GetInplaceEditor(); editor && editor->CanFocus()) editor->SetFocus();
      return;
    case WM_VSCROLL:
      VScroll(LOWORD(message.WParam), HIWORD(message.WParam));
      message.Result = 0;
      return;
    case WM_HSCROLL:
      HScroll(LOWORD(message.WParam), HIWORD(message.WParam));
      message.Result = 0;
      return;
    case WM_MOUSEWHEEL:
      // A wheel step of zero leaves the message to the base class.
      if (FWheelStep != 0) {
        MouseWheel(GET_WHEEL_DELTA_WPARAM(message.WParam));
        message.Result = 1;
        return;
      }
      break;
    case WM_GETDLGCODE:
      // Asks for the arrow keys, which a dialog would otherwise use to move between controls.
      message.Result = DLGC_WANTARROWS;
      return;
    default:
      break;
  }
  TCustomControl::WndProc(message);
}

void MakeActiveControl(platform::TWinControl* control) {
  if (!control || !control->CanFocus()) return;
  if (platform::TForm* form = control->GetParentForm()) form->SetActiveControl(control);
}

}  // namespace richdoc
