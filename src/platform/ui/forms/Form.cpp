/*
 * Runs a form from construction to release. WndProc turns messages into calls: CM_SHOWINGCHANGED
 * to ShowingChanged, WM_ACTIVATE to SetActive, WM_CLOSE to Close, CM_RELEASE to Free. Border
 * settings become style bits in CreateParams, so changing them remakes the window, while form
 * style, window state and alpha are applied to the live one. FActiveControl is the control that
 * gets the focus when the form is activated, and FFocusedControl the one last reported to have it.
 * ShowModal runs its own message loop until FModalResult stops being mrNone.
 */
#include "platform/ui/forms/Form.h"

#include <algorithm>

#include "platform/base/Exception.h"
#include "platform/base/ScopeGuard.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {

TForm::TForm(TComponent* owner) : TCustomControl(owner) {
  FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
  StoreVisible(false);
  StoreBounds(0, 0, 320, 240);
  SetColor(clBtnFace);
  // Stays set until AfterConstruction clears it, so a form made with plain new must have that
  // called too.
  FFormState |= fsCreating;
  Screen->AddForm(this);
}

// The null checks let a form outlive Screen and Application. BeforeDestruction may have called
// RemoveForm already, so that call must accept a form no longer listed.
TForm::~TForm() {
  if (Screen) Screen->RemoveForm(this);
  if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
}

void TForm::AfterConstruction() {
  FFormState &= ~fsCreating;
  if (OnCreate) OnCreate(this);
  // Comes after OnCreate, so a form already marked visible is set up by its handler before it
  // appears.
  if (Visible()) UpdateShowing();
}

void TForm::BeforeDestruction() {
  // Runs first, while the form is still whole and listed in Screen; the guard is there so that a
  // failing handler does not stop the teardown.
  if (OnDestroy) RunGuarded(this, [this] { OnDestroy(this); });
  if (Screen) Screen->RemoveForm(this);
  TCustomControl::BeforeDestruction();
}

void TForm::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  // The border is read in CreateParams, so a live window has to be made again to get the new one.
  RecreateWnd();
}

void TForm::SetBorderIcons(TBorderIcons value) {
  if (value == FBorderIcons) return;
  FBorderIcons = value;
  RecreateWnd();
}

void TForm::SetFormStyle(TFormStyle value) {
  if (value == FFormStyle) return;
  FFormStyle = value;
  // Without a window the value just waits in FFormStyle until CreateParams turns it into
  // WS_EX_TOPMOST.
  if (HandleAllocated())
    SetWindowPos(Handle(), value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm::SetWindowState(TWindowState value) {
  if (value == FWindowState) return;
  FWindowState = value;
  if (HandleAllocated() && Showing()) {
    // Indexed by TWindowState: wsMaximized is 2 and picks SW_SHOWMAXIMIZED. A hidden form only
    // stores the state, and ShowingChanged applies it later.
    static const int kCommands[] = {SW_RESTORE, SW_MINIMIZE, SW_SHOWMAXIMIZED};
    ShowWindow(Handle(), kCommands[value]);
  }
}

void TForm::ApplyLayered() {
  if (!HandleAllocated()) return;
  const HWND h = Handle();
  const DWORD ex = static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE));
  if (FAlphaBlend) {
    // The layered bit must be set before the attributes, which are refused for a window without
    // it.
    SetWindowLong(h, GWL_EXSTYLE, static_cast<intptr_t>(ex | WS_EX_LAYERED));
    SetLayeredWindowAttributes(h, 0, FAlphaBlendValue, LWA_ALPHA);
  } else if (ex & WS_EX_LAYERED) {
    SetWindowLong(h, GWL_EXSTYLE, static_cast<intptr_t>(ex & ~WS_EX_LAYERED));
    // This path sets no layered attributes, so the backend is told of the change directly.
    WindowSystem().Screen().Backend().WindowChanged(h);
  }
}

void TForm::SetAlphaBlend(bool value) {
  if (value == FAlphaBlend) return;
  FAlphaBlend = value;
  ApplyLayered();
}

void TForm::SetAlphaBlendValue(uint8_t value) {
  if (value == FAlphaBlendValue) return;
  FAlphaBlendValue = value;
  // With blending off the value is only kept; SetAlphaBlend(true) applies it.
  if (FAlphaBlend) ApplyLayered();
}

void TForm::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (Parent()) {
    // A form placed inside another control is a child window with the border it asks for.
    params.Style |= WS_CLIPCHILDREN;
    if (FBorderStyle == bsSingle || FBorderStyle == bsDialog) params.Style |= WS_BORDER;
    else if (FBorderStyle == bsSizeable) params.Style |= WS_BORDER | WS_THICKFRAME;
    // Returning here keeps the owner window, caption buttons, topmost and layered bits below for
    // top-level forms.
    return;
  }
  // The inherited parameters describe a child control; these bits have no place on a top-level
  // window.
  params.Style &= ~(WS_CHILD | WS_GROUP | WS_TABSTOP | WS_CLIPSIBLINGS);
  params.Style |= WS_CLIPCHILDREN;
  params.ExStyle &= ~WS_EX_CONTROLPARENT;
  params.WndParent = (Application && !FMeasuringOnly) ? Application->Handle() : 0;
  switch (FBorderStyle) {
    case bsNone: params.Style |= WS_POPUP; break;
    case bsSingle:
    case bsToolWindow: params.Style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable:
    case bsSizeToolWin: params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      params.Style |= WS_POPUP | WS_CAPTION;
      params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
  }
  // WS_CAPTION is two bits, one of them WS_BORDER, so a plain non-zero test would also pass for a
  // window that has a border but no caption.
  if ((params.Style & WS_CAPTION) == WS_CAPTION) {
    if (FBorderIcons & biSystemMenu) params.Style |= WS_SYSMENU;
    if ((FBorderIcons & biMinimize) && FBorderStyle != bsDialog) params.Style |= WS_MINIMIZEBOX;
    if ((FBorderIcons & biMaximize) && FBorderStyle != bsDialog) params.Style |= WS_MAXIMIZEBOX;
  }
  if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) params.ExStyle |= WS_EX_TOOLWINDOW;
  if (FFormStyle == fsStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
  if (FAlphaBlend) params.ExStyle |= WS_EX_LAYERED;
  // Replaces the inherited class style. Without CS_DBLCLKS the window would get no double-click
  // messages.
  params.WindowClass.style = CS_DBLCLKS;
}

void TForm::CreateWnd() {
  TCustomControl::CreateWnd();
  // A new layered window starts without an opacity, so it has to be given again each time the
  // window is made.
  if (FAlphaBlend) SetLayeredWindowAttributes(Handle(), 0, FAlphaBlendValue, LWA_ALPHA);
}

void TForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TForm::DoClose(TCloseAction& action) {
  if (OnClose) OnClose(this, action);
}

void TForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

void TForm::Show() {
  SetVisible(true);
  BringToFront();
  // SWP_NOACTIVATE is left out, so this activates the window as well as raising it.
  if (HandleAllocated()) SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TForm::PlaceOnShow() {
  // Placement happens once: a form hidden and shown again stays where the user left it.
  if (FPlaced || Parent()) return;
  FPlaced = true;
  TForm* center = nullptr;
  switch (FPosition) {
    case poMainFormCenter:
      center = Application ? Application->MainForm() : nullptr;
      break;
    case poOwnerFormCenter:
      center = dynamic_cast<TForm*>(Owner());
      // An owner that is not a form leaves center null, and the main form stands in for it.
      if (!center && Application) center = Application->MainForm();
      break;
    case poScreenCenter:
    case poDesktopCenter:
      break;
    // The designed and default positions keep the bounds the form already has.
    default:
      return;
  }
  const TRect work = Screen->WorkAreaRect();
  // In a work area from 0 to 1920, a form 320 wide gets left = (1920 - 320) / 2 = 800. This also
  // serves when there is no other form to centre on.
  TPoint at{work.Left + (work.Width() - Width()) / 2, work.Top + (work.Height() - Height()) / 2};
  if (center && center != this)
    at = {center->Left() + (center->Width() - Width()) / 2, center->Top() + (center->Height() - Height()) / 2};
  // A window larger than the work area keeps its top-left corner (and the strip it is dragged by)
  // on the screen.
  at.X = std::max(work.Left, std::min(at.X, work.Right - Width()));
  // The max comes last so that the top edge wins: with a work area from 0 to 700 and a form 900
  // high, Y starts at -100, min gives -200 and max brings it back to 0.
  at.Y = std::max(work.Top, std::min(at.Y, work.Bottom - Height()));
  SetBounds(at.X, at.Y, Width(), Height());
}

void TForm::ShowingChanged() {
  if (Showing()) {
    FFormState |= fsShowing;
    RunGuarded(this, [this] {
      TScopeGuard shown([this] { FFormState &= ~fsShowing; });  // also before a failure is reported
      DoShow();
    });
    // An OnShow handler may have hidden the form again or dropped its window, and then there is
    // nothing left to show.
    if (!Showing() || !HandleAllocated()) return;
    // Placed after OnShow, so a size set by the handler counts when centring.
    PlaceOnShow();
    static const int kCommands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
    ShowWindow(Handle(), kCommands[FWindowState]);
    FFormState |= fsVisible;
  } else {
    // OnHide runs before the window goes, so the handler still finds it on the screen.
    RunGuarded(this, [this] { DoHide(); });
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
    FFormState &= ~fsVisible;
  }
}

void TForm::SetActive(bool value) {
  FActive = value;
  if (value) {
    FFormState |= fsActivated;
    if (Screen) Screen->SetActiveForm(this);
    // The first focusable tab stop among the direct children becomes the active control; controls
    // nested deeper are not searched.
    if (!FActiveControl)
      for (int i = 0; i < ControlCount(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(Controls(i)); c && c->TabStop() && c->CanFocus()) {
          FActiveControl = c;
          break;
        }
    SetWindowFocus();
    Perform(CM_ACTIVATE, 0, 0);
  } else {
    // FActiveControl is kept, so the focus returns to the same control at the next activation.
    Perform(CM_DEACTIVATE, 0, 0);
  }
}

void TForm::SetWindowFocus() {
  if (!HandleAllocated()) return;
  HWND target = (FActiveControl && FActiveControl->CanFocus()) ? FActiveControl->Handle() : Handle();
  // The form's own window takes the focus when the active control cannot. Skipping a window that
  // already has it avoids a needless round of focus messages.
  if (GetFocus() != target) ::platform::SetFocus(target);
}

void TForm::SetActiveControl(TWinControl* control) {
  if (control == FActiveControl) return;
  // Null is accepted and clears the active control; any other control must be focusable and inside
  // this form.
  if (control && (!control->CanFocus() || !ContainsControl(control)))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = control;
  // On an inactive form the choice is only stored, and SetActive gives it the focus later.
  if (FActive && !(ComponentState() & csLoading)) SetWindowFocus();
}

void TForm::FocusControl(TWinControl* control) {
  // SetActiveControl moves no focus while the form is inactive or when the control is already the
  // active one; the call at the end covers both cases.
  const bool wasActive = FActive;
  SetActiveControl(control);
  // The active control may have lost the keyboard focus to another window (its window made anew).
  if (control && control->HandleAllocated() && (!wasActive || !control->Focused()))
    ::platform::SetFocus(control->Handle());
}

void TForm::SetFocusedControl(TWinControl* control) {
  if (control == FFocusedControl) return;
  TWinControl* old = FFocusedControl;
  // Stored before CM_EXIT is sent, so a handler that moves the focus again starts from the new
  // state.
  FFocusedControl = control;
  // Focus on the form itself leaves FActiveControl alone, so the form can still pass the focus on
  // to it; null clears it.
  if (control != this) FActiveControl = control;
  if (Screen) Screen->SetActiveControl(control);
  if (old && old != this) old->Perform(CM_EXIT, 0, 0);
  // The CM_EXIT handler may have moved the focus elsewhere, and then this control is not told that
  // it was entered.
  if (control && control != this && FFocusedControl == control) control->Perform(CM_ENTER, 0, 0);
  // The controls round the focused one hear of it (a document keeps track of the controls it embeds).
  for (TWinControl* p = control && control != this ? control->Parent() : nullptr; p && FFocusedControl == control;
       p = p->Parent())
    p->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
}

void TForm::ControlRemoved(TWinControl* control) {
  // Containment is tested rather than equality, because removing a panel takes the controls inside
  // it away too and no pointer to them may remain.
  if (FActiveControl && control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
  if (FFocusedControl && control->ContainsControl(FFocusedControl)) FFocusedControl = nullptr;
  if (Screen && Screen->ActiveControl() && control->ContainsControl(Screen->ActiveControl()))
    Screen->SetActiveControl(nullptr);
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::Close() {
  if (FFormState & fsModal) {
    // Only ends the wait: the loop in ShowModal sees the result and calls CloseModal, which asks
    // CloseQuery and OnClose.
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  // Closing the main form ends the application for any action other than caNone, so caHide and
  // caMinimize are not carried out for it.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    default: Release(); break;
  }
}

void TForm::Release() {
  // Posting lets a handler of this form that is still running return before CM_RELEASE frees the
  // object.
  if (HandleAllocated()) PostMessage(Handle(), CM_RELEASE, 0, 0);
  else Free();
}

void TForm::CloseModal() {
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  // A refusal puts mrNone back, which keeps the loop in ShowModal going. caHide needs nothing here
  // because the guard in ShowModal hides the form.
  if (action == caNone) FModalResult = mrNone;
  else if (action == caFree) Release();
}

int TForm::ShowModal() {
  if (Visible() || !Enabled() || (FFormState & fsModal) || FFormStyle == fsMDIChild)
    throw EInvalidOperation("Cannot make a visible window modal");
  // Ends a drag or other mouse capture in progress, whose window is about to be disabled.
  if (GetCapture()) SendMessage(GetCapture(), WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  FFormState |= fsModal;
  const HWND previousActive = GetActiveWindow();
  // A dialog opened by a window that stays on top comes above it, as an owned window does, or it
  // would wait unseen under the window it keeps disabled.
  const bool raiseAboveOwner = FFormStyle != fsStayOnTop && IsWindow(previousActive) &&
                               (static_cast<DWORD>(GetWindowLong(previousActive, GWL_EXSTYLE)) & WS_EX_TOPMOST);
  if (raiseAboveOwner)
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Every other window of the application waits while the modal one is up.
  std::vector<HWND> disabled;
  // Works on a copy of the list. Only windows that are enabled now are recorded, so one disabled
  // by an outer modal form stays disabled when this one ends.
  for (TWindow* t : TWindowList(WindowSystem().Tree().TopLevelWindows()))
    if (t->Visible() && !(t->Style & WS_DISABLED) && (!HandleAllocated() || t->Handle != Handle())) {
      disabled.push_back(t->Handle);
      EnableWindow(t->Handle, false);
    }
  int result = mrNone;
  {
    // However the loop ends, the other windows come back and this one goes.
    TScopeGuard modal([&] {
      // The others are enabled before this form hides; otherwise the system would find no window
      // of the application to activate next.
      for (HWND h : disabled) EnableWindow(h, true);
      FFormState &= ~fsModal;
      Hide();
      if (raiseAboveOwner && HandleAllocated())
        SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    });
    Show();
    SendMessage(Handle(), CM_ACTIVATE, 0, 0);
    // Reset after Show and CM_ACTIVATE, so a result set by OnShow or OnActivate does not end the
    // loop.
    FModalResult = mrNone;
    do {
      Application->HandleMessage();
      // Termination skips CloseModal, so OnCloseQuery cannot hold up the end of the application.
      if (Application->Terminated()) FModalResult = mrCancel;
      else if (FModalResult != mrNone) CloseModal();
    } while (FModalResult == mrNone);
    SendMessage(Handle(), CM_DEACTIVATE, 0, 0);
    // Copied before the guard hides the form, since OnHide could still change FModalResult.
    result = FModalResult;
  }
  if (IsWindow(previousActive)) SetActiveWindow(previousActive);
  return result;
}

void TForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case CM_SHOWINGCHANGED:
      ShowingChanged();
      return;
    case WM_ACTIVATE:
      SetActive(LOWORD(message.WParam) != WA_INACTIVE);
      return;
    case CM_ACTIVATE:
      Activate();
      return;
    case CM_DEACTIVATE:
      Deactivate();
      return;
    case WM_CLOSE:
      Close();
      return;
    case CM_RELEASE:
      Free();
      return;
    case WM_SETFOCUS:
      // Hands the focus on to the active control. The test against this keeps the form from
      // passing it to itself without end.
      if (FActiveControl && FActiveControl != this && FActiveControl->CanFocus() && FActiveControl->HandleAllocated()) {
        ::platform::SetFocus(FActiveControl->Handle());
        return;
      }
      TCustomControl::WndProc(message);
      return;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of the command itself, so they are masked off: 0xF022
      // becomes 0xF020, SC_MINIMIZE.
      if ((message.WParam & 0xFFF0) == SC_MINIMIZE && Application && Application->MainForm() == this) {
        Application->Minimize();
        return;
      }
      if ((message.WParam & 0xFFF0) == SC_RESTORE && Application && Application->MainForm() == this &&
          HandleAllocated() && IsIconic(Handle())) {
        Application->Restore();
        return;
      }
      TCustomControl::WndProc(message);
      return;
    case WM_SIZE:
      // Records what the window has already done, without calling ShowWindow, so WindowState
      // follows the user's own minimizing and maximizing.
      if (message.WParam == SIZE_MINIMIZED) FWindowState = wsMinimized;
      else if (message.WParam == SIZE_MAXIMIZED) FWindowState = wsMaximized;
      else if (HandleAllocated() && !IsIconic(Handle()) && !IsZoomed(Handle())) FWindowState = wsNormal;
      TCustomControl::WndProc(message);
      return;
    default:
      TCustomControl::WndProc(message);
  }
}

}  // namespace platform
