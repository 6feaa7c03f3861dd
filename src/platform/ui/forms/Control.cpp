/*
 * Stores a control's properties and turns mouse messages into events. A setter typically returns
 * early on an equal value, stores the new one and announces it through Perform, which runs the
 * replaceable window procedure and by default ends in WndProc; there most changes simply
 * invalidate the control. Mouse messages go from WndProc to HandleMouse, which keeps the pressed
 * state and calls the virtual methods that fire the events. One capture holder is shared by all
 * controls and is cleared when that control dies or its window loses the pointer.
 */
#include "platform/ui/forms/Control.h"

#include <algorithm>

#include "platform/base/Exception.h"

#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/forms/WinControl.h"
#include "platform/ui/forms/MouseMessages.h"

namespace platform {
namespace {

TControl*& CaptureControlRef() {
  static TControl* control = nullptr;
  return control;
}

}  // namespace

TControl* GetCaptureControl() { return CaptureControlRef(); }

void SetCaptureControl(TControl* control) {
  // Released while the old holder is still recorded, so that the WM_CAPTURECHANGED this sends lets
  // WndProc clear the holder's pressed state.
  ReleaseCapture();
  CaptureControlRef() = nullptr;
  if (!control) return;
  // A control without a window of its own captures through its parent's window; with no parent
  // there is nothing to capture with.
  TWinControl* window = control->IsWindowed() ? static_cast<TWinControl*>(control) : control->Parent();
  if (!window) return;
  CaptureControlRef() = control;
  SetCapture(window->Handle());
  // SetCapture's WM_CAPTURECHANGED to the previous holder may have cleared it; set it again.
  CaptureControlRef() = control;
}

TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState s = 0;
  if (keys & MK_SHIFT) s |= ssShift;
  if (keys & MK_CONTROL) s |= ssCtrl;
  if (keys & MK_LBUTTON) s |= ssLeft;
  if (keys & MK_RBUTTON) s |= ssRight;
  if (keys & MK_MBUTTON) s |= ssMiddle;
  // The message's key flags have no bit for Alt, so it is read from the keyboard; a negative
  // result means the key is down.
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

TShiftState KeyboardStateToShiftState() {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  if (GetKeyState(VK_LBUTTON) < 0) s |= ssLeft;
  if (GetKeyState(VK_RBUTTON) < 0) s |= ssRight;
  if (GetKeyState(VK_MBUTTON) < 0) s |= ssMiddle;
  return s;
}

TControl::TControl(TComponent* owner) : TComponent(owner), FFont(std::make_unique<TFont>()) {
  // The lambda calls the virtual WndProc, so overrides in derived classes get the messages too.
  FWindowProc = [this](TMessage& m) { WndProc(m); };
  FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl() {
  if (CaptureControlRef() == this) CaptureControlRef() = nullptr;
  // Repeated here because a plain delete does not reach this class's BeforeDestruction: by the
  // time the base destructor calls it, the TControl part is gone.
  if (Application) Application->ControlDestroyed(this);
  if (FParent) FParent->RemoveControl(this);
}

void TControl::BeforeDestruction() {
  TComponent::BeforeDestruction();
  if (Application) Application->ControlDestroyed(this);
}

void TControl::SetParent(TWinControl* value) {
  if (value == FParent) return;
  if (value == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // FParent is not written here; leaving the old parent and joining the new one are both left to
  // the parents' own methods.
  if (FParent) FParent->RemoveControl(this);
  if (value) value->InsertControl(this);
}

void TControl::StoreBounds(int left, int top, int width, int height) {
  FLeft = left;
  FTop = top;
  // Negative sizes become zero, so a width of -5 is stored as 0.
  FWidth = std::max(0, width);
  FHeight = std::max(0, height);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  const bool showing = IsShowing() && FParent && FParent->HandleAllocated();
  // Taken before the new bounds are stored: the parent must repaint the area the control leaves,
  // while Invalidate below covers the area it moves to.
  const TRect old = BoundsRect();
  StoreBounds(left, top, width, height);
  if (showing) {
    InvalidateRect(FParent->Handle(), &old, true);
    Invalidate();
  }
  RequestAlign();
  Resize();
}

TPoint TControl::ClientOrigin() const {
  // A window knows where its client area lies on the screen, its frame and caption included.
  if (const auto* win = dynamic_cast<const TWinControl*>(this); win && win->HandleAllocated()) {
    TPoint origin{0, 0};
    ::platform::ClientToScreen(const_cast<TWinControl*>(win)->Handle(), &origin);
    return origin;
  }
  // Without a window handle the origin is the sum of the offsets up the parents: a control at (10,
  // 20) in a parent at (5, 5) that has neither handle nor parent gives (15, 25).
  if (!FParent) return {FLeft, FTop};
  return FParent->ClientOrigin() + TPoint{FLeft, FTop};
}

void TControl::SetVisible(bool value) {
  if (value == FVisible) return;
  // Called while FVisible still holds the old value, so an override that throws leaves the
  // visibility unchanged.
  VisibleChanging();
  FVisible = value;
  Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
  RequestAlign();
}

void TControl::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetAlign(TAlign value) {
  if (value == FAlign) return;
  // Keeps the parent's count of aligned children in step: alNone to alTop adds 1 - 0 = 1, alTop to
  // alLeft adds 0, and alClient to alNone adds -1. It must run before FAlign is overwritten.
  if (FParent) FParent->FAlignedCount += (value != alNone) - (FAlign != alNone);
  FAlign = value;
  RequestAlign();
}

void TControl::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  // A colour set explicitly ends the following of the parent's colour.
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool value) {
  FParentColor = value;
  if (value && FParent) {
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED, 0, 0);
  }
}

void TControl::SetParentFont(bool value) {
  FParentFont = value;
  if (value && FParent) {
    FFont->Assign(*FParent->Font());
    // FontChanged, which the font's OnChange runs, clears this flag, so it is set again after the
    // Assign.
    FParentFont = true;
  }
}

void TControl::FontChanged() {
  // A change made to the font directly makes it the control's own, no longer the parent's.
  FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetText(const AnsiString& value) {
  if (value == FText) return;
  FText = value;
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetShowHint(bool value) {
  FShowHint = value;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool value) {
  FParentShowHint = value;
  if (value && FParent) FShowHint = FParent->ShowHint();
}

void TControl::SetCursor(TCursor value) {
  if (value == FCursor) return;
  FCursor = value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool value) {
  if (value == MouseCapture()) return;
  SetCaptureControl(value ? this : nullptr);
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage m{msg, wParam, lParam, 0};
  // Calls a copy, because the handler may replace FWindowProc while it is running and would
  // otherwise destroy the function being executed.
  if (TWndMethod method = FWindowProc) method(m);
  else WndProc(m);
  return m.Result;
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::ParentPropertyChanged(TMessage& message) {
  switch (message.Msg) {
    case CM_PARENTCOLORCHANGED:
      if (FParentColor && FParent) {
        FColor = FParent->Color();
        Invalidate();
      }
      break;
    case CM_PARENTFONTCHANGED:
      if (FParentFont && FParent) {
        // The handler is set aside during the Assign, so the change is announced once, by the
        // Perform below, and not by FontChanged as well.
        auto handler = std::move(FFont->OnChange);
        FFont->Assign(*FParent->Font());
        FFont->OnChange = std::move(handler);
        Perform(CM_FONTCHANGED, 0, 0);
        FParentFont = true;
      }
      break;
    case CM_PARENTSHOWHINTCHANGED:
      if (FParentShowHint && FParent) FShowHint = FParent->ShowHint();
      break;
    default:
      break;
  }
}

void TControl::WndProc(TMessage& message) {
  if (IsMouseMoveOrButton(message.Msg)) {
    HandleMouse(message);
    return;
  }
  switch (message.Msg) {
    case CM_PARENTCOLORCHANGED:
    case CM_PARENTFONTCHANGED:
    case CM_PARENTSHOWHINTCHANGED:
      ParentPropertyChanged(message);
      return;
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
      Invalidate();
      return;
    case CM_HITTEST:
      message.Result = HTCLIENT;
      return;
    case WM_CAPTURECHANGED:
      // The window lost the pointer (let go, taken over by a system move or by another window): the
      // control that held it through this window holds it no more and waits for no release, or
      // the next press anywhere on the window would go to it.
      if (TControl* held = CaptureControlRef(); held && (held == this || (!held->IsWindowed() && held->Parent() == this))) {
        CaptureControlRef() = nullptr;
        // With csClicked gone, a button release that still arrives does not count as a click.
        held->FControlState &= ~(csClicked | csLButtonDown);
      }
      DefaultHandler(message);
      return;
    default:
      DefaultHandler(message);
  }
}

void TControl::HandleMouse(TMessage& message) {
  // The coordinates are signed: while the mouse is captured the pointer may be left of or above
  // the control, giving negative values.
  const int x = GET_X_LPARAM(message.LParam), y = GET_Y_LPARAM(message.LParam);
  const TShiftState shift = KeysToShiftState(message.WParam);
  if (message.Msg == WM_MOUSEMOVE) {
    if (Application) Application->HintMouseMessage(this, message);
    MouseMove(shift, x, y);
    return;
  }
  const bool isDouble = message.Msg == WM_LBUTTONDBLCLK || message.Msg == WM_RBUTTONDBLCLK || message.Msg == WM_MBUTTONDBLCLK;
  // Windows sends the double-click message in place of the second press, so it has to count as a
  // press as well.
  const bool isDown = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_RBUTTONDOWN || message.Msg == WM_MBUTTONDOWN || isDouble;
  // The messages are numbered in blocks, left, then right, then middle, so comparing with the
  // first of each block is enough: WM_RBUTTONUP lies at or above WM_RBUTTONDOWN but below
  // WM_MBUTTONDOWN and gives mbRight.
  const TMouseButton button = (message.Msg >= WM_MBUTTONDOWN) ? mbMiddle : (message.Msg >= WM_RBUTTONDOWN) ? mbRight : mbLeft;
  if (isDown) {
    if (Application) Application->CancelHint();
    if (button == mbLeft) {
      // Capture brings the release to this control even when the pointer has left it by then.
      if (FControlStyle & csCaptureMouse) SetMouseCapture(true);
      if (FControlStyle & csClickEvents) FControlState |= csClicked;
      FControlState |= csLButtonDown;
    }
    if (isDouble && button == mbLeft && (FControlStyle & csDoubleClicks)) DblClick();
    MouseDown(button, shift | (isDouble ? ssDouble : 0), x, y);
    return;
  }
  if (button == mbLeft) {
    // The pointer is let go before the click: a click that waits for another window (an about box
    // shown until clicked) must not keep it from that window.
    const bool clicked = (FControlState & csClicked) != 0;
    FControlState &= ~(csLButtonDown | csClicked);
    SetMouseCapture(false);
    // Releasing outside cancels the click: on a control 80 wide, a release at x = 90 only reaches
    // MouseUp.
    if (clicked && ClientRect().Contains({x, y})) Click();
  }
  // Runs after Click on the same object, so an OnClick handler must not free this control.
  MouseUp(button, shift, x, y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::RequestAlign() {
  if (FParent && (FAlign != alNone || FParent->ControlCount() > 0)) FParent->Realign();
}

void TControl::Invalidate() {
  if (!FParent || !IsShowing() || !FParent->HandleAllocated()) return;
  const TRect r = BoundsRect();
  // The area belongs to the parent's window and is given in its coordinates. An opaque control
  // covers its whole area itself, so the background is not erased first.
  InvalidateRect(FParent->Handle(), &r, !(FControlStyle & csOpaque));
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::SetZOrder(bool topMost) {
  if (FParent) {
    // The list runs from bottom to top: with A, B, C, bringing A to the front gives B, C, A, and
    // sending C to the back gives C, A, B.
    auto& list = FParent->FControls;
    std::erase(list, this);
    if (topMost) list.push_back(this);
    else list.insert(list.begin(), this);
  }
  // A control with its own window must also move in the system's stacking order, which the list
  // does not affect.
  if (IsWindowed() && static_cast<TWinControl*>(this)->HandleAllocated())
    SetWindowPos(static_cast<TWinControl*>(this)->Handle(), topMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Invalidate();
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

bool TControl::IsShowing() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return true;
}

TForm* TControl::GetParentForm() const {
  const TControl* c = this;
  while (c->FParent) c = c->FParent;
  // Gives the topmost parent, or the control itself if it has none, and null when that is not a
  // form. A form placed inside another form therefore yields the outer one.
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

}  // namespace platform
