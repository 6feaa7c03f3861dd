#pragma once
// A component that subclasses its owner form's window (or an MDI frame's client window) and sees
// every message before the window does; optionally also hooks the application's main window.
#include <cstdint>

#include "controlkit/base/SkinCustomComponent.h"
#include "platform/ui/windows/WinTypes.h"

namespace controlkit {

class TSkinWndProcComponent : public TSkinCustomComponent {
public:
  explicit TSkinWndProcComponent(platform::TComponent* owner = nullptr);
  ~TSkinWndProcComponent() override;
  std::string ClassName() const override { return "TSkinWndProcComponent"; }

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  bool DesignEnabled() const { return FDesignEnabled; }
  void SetDesignEnabled(bool value) { FDesignEnabled = value; }
  bool Silent() const { return FSilent; }
  void SetSilent(bool value) { FSilent = value; }
  bool HandleMDI() const { return FHandleMDI; }
  void SetHandleMDI(bool value) { FHandleMDI = value; }
  bool HandleApp() const { return FHandleApp; }
  void SetHandleApp(bool value) { FHandleApp = value; }
  // 0 none, 1 MDI child, 2 MDI frame: the owner form's kind when the component was made.
  int MDIKind() const { return FMDIKind; }
  bool Hooked() const { return FHooked; }
  platform::HWND HookedWindow() const { return FTarget; }

  virtual bool CanHook() { return true; }
  // Hooks when enabled and not hooked yet.
  virtual void Enable();
  virtual void Disable();
  // Sees the hooked window's messages; the base passes them to the window's previous procedure.
  virtual void WndProc(platform::TMessage& message);
  virtual void UnhookAtDesign();
  // Sees the application main window's messages with HandleApp; true when handled.
  virtual bool AppMessage(platform::TMessage& message);

  // The window to subclass: none without an owner; an MDI frame's client window unless HandleMDI;
  // otherwise the owner's window.
  platform::HWND TargetWindow();
  bool Hook();
  void Unhook();
  void Loaded() override;

protected:
  // Hands the message to the procedure that was there before.
  void CallPrevious(platform::TMessage& message);

private:
  bool Designing() const { return (ComponentState() & platform::csDesigning) != 0; }
  platform::LRESULT Dispatch(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                             platform::LPARAM lParam);

  bool FEnabled = true;
  bool FDesignEnabled = false;
  bool FSilent = false;
  bool FHandleMDI = false;
  bool FHandleApp = false;
  int FMDIKind = 0;
  bool FHooked = false;
  bool FDestroying = false;
  platform::HWND FTarget = 0;
  platform::WNDPROC FPrevious;
  int FAppHook = 0;
  bool FAppHooked = false;
};

}  // namespace controlkit
