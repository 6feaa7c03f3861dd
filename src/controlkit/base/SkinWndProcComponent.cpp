/*
 * Puts a component's own procedure in front of a window's and takes it out again. Loading or
 * enabling leads to Hook, which finds the target window, saves its previous procedure and installs
 * Dispatch. From then on messages go through Dispatch to the virtual WndProc, whose base version
 * hands them to the saved procedure. Unhook restores that procedure and clears the hook state, and
 * it may be called at any stage.
 */
#include "controlkit/base/SkinWndProcComponent.h"

#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowStyles.h"

namespace controlkit {

using platform::HWND;

namespace {

constexpr std::string_view MDIClientClass = "MDICLIENT";

int KindOf(platform::TComponent* owner) {
  auto* form = dynamic_cast<platform::TForm*>(owner);
  if (!form) return 0;
  if (form->FormStyle() == platform::fsMDIChild) return 1;
  if (form->FormStyle() == platform::fsMDIForm) return 2;
  return 0;
}

HWND MDIClientOf(HWND frame) {
  for (HWND child = platform::GetWindow(frame, platform::GW_CHILD); child;
       child = platform::GetWindow(child, platform::GW_HWNDNEXT))
    if (platform::GetClassName(child) == MDIClientClass) return child;
  return 0;
}

}  // namespace

TSkinWndProcComponent::TSkinWndProcComponent(platform::TComponent* owner)
    : TSkinCustomComponent(owner), FMDIKind(KindOf(owner)) {}

// The installed procedures capture this object, so they must be gone before it is.
TSkinWndProcComponent::~TSkinWndProcComponent() { Unhook(); }

void TSkinWndProcComponent::SetEnabled(bool value) {
  if (FEnabled == value) return;
  FEnabled = value;
  if (value) Enable();
  else Disable();
}

void TSkinWndProcComponent::Enable() {
  if (FEnabled && !FHooked) Hook();
}

// FEnabled stays as it was, so after a direct call to Disable a later Enable can hook again.
void TSkinWndProcComponent::Disable() { Unhook(); }

void TSkinWndProcComponent::UnhookAtDesign() {
  if (Designing() && !FDesignEnabled) Unhook();
}

bool TSkinWndProcComponent::AppMessage(platform::TMessage&) { return false; }

HWND TSkinWndProcComponent::TargetWindow() {
  auto* owner = dynamic_cast<platform::TWinControl*>(Owner());
  if (!owner) return 0;
  try {
    const HWND window = owner->Handle();
    if (FMDIKind == 2 && !FHandleMDI) return MDIClientOf(window);
    return window;
  } catch (const std::exception&) {
    // An exception while getting the handle counts as having no window, and Hook then reports
    // false.
    return 0;
  }
}

bool TSkinWndProcComponent::Hook() {
  if (FHooked || (Designing() && !FDesignEnabled) || !CanHook()) return false;
  const HWND target = TargetWindow();
  if (!target) return false;
  try {
    // Left set from an earlier window, this would make Dispatch pass the new window's messages
    // around WndProc.
    FDestroying = false;
    if (FHandleApp) {
      FAppHook = platform::Application->HookMainWindow([this](platform::TMessage& m) { return AppMessage(m); });
      // Noted at once, so that Unhook can remove the application hook if subclassing the window
      // then fails.
      FAppHooked = true;
    }
    // CallPrevious sends to FTarget, so it has to be known before messages start to arrive.
    FTarget = target;
    FPrevious = platform::SetWindowProc(
        target, [this](HWND h, platform::UINT msg, platform::WPARAM w, platform::LPARAM l) { return Dispatch(h, msg, w, l); });
    FHooked = true;
    return true;
  } catch (const std::exception&) {
    Unhook();
    return false;
  }
}

void TSkinWndProcComponent::Unhook() {
  // The window may already be destroyed, in which case there is no procedure to put back.
  if (FHooked && FTarget && FPrevious && platform::IsWindow(FTarget)) platform::SetWindowProc(FTarget, FPrevious);
  FPrevious = nullptr;
  FTarget = 0;
  FHooked = false;
  // Tested apart from FHooked, since a half-finished Hook can leave only this part in place.
  if (FAppHooked && platform::Application) platform::Application->UnhookMainWindow(FAppHook);
  FAppHooked = false;
  // Silent does not outlive the hook and has to be set again after hooking anew.
  FSilent = false;
  FDestroying = false;
}

void TSkinWndProcComponent::Loaded() {
  TSkinCustomComponent::Loaded();
  if (!(Designing() && !FDesignEnabled)) Enable();
}

void TSkinWndProcComponent::CallPrevious(platform::TMessage& message) {
  if (FPrevious)
    message.Result = platform::CallWindowProc(FPrevious, FTarget, message.Msg, message.WParam, message.LParam);
}

void TSkinWndProcComponent::WndProc(platform::TMessage& message) {
  if (message.Msg == platform::WM_DESTROY) {
    // Set before the message is passed on, so messages that follow, even those sent during the
    // destruction, skip WndProc.
    FDestroying = true;
    // An MDI child's window goes with its frame's bookkeeping: let go of it here.
    if (FMDIKind == 1) {
      Unhook();
      return;
    }
  }
  CallPrevious(message);
}

platform::LRESULT TSkinWndProcComponent::Dispatch(HWND, platform::UINT msg, platform::WPARAM wParam,
                                                  platform::LPARAM lParam) {
  platform::TMessage message;
  message.Msg = msg;
  message.WParam = wParam;
  message.LParam = lParam;
  // Once the window is going, the component keeps out and the window handles its last messages.
  if (FDestroying) CallPrevious(message);
  else WndProc(message);
  // An override answers a message by setting Result. If it does not call the base version, the
  // window's previous procedure does not see the message.
  return message.Result;
}

}  // namespace controlkit
