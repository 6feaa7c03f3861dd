#pragma once
// The application object: the message loop (Run, ProcessMessages, HandleMessage), the main form,
// hints (pause, hide pause, hint window class), pointer enter/leave notices, hooks on the hidden
// application window, minimising and restoring, and the default error box for unhandled
// exceptions (recorded; headless runs have nobody to show it to).
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gfx/drawing/Colour.h"
#include "platform/ui/forms/Component.h"
#include "platform/ui/forms/ControlTypes.h"
#include "platform/ui/windows/Messages.h"

namespace platform {

class TControl;
class TForm;
class THintWindow;

using THintWindowClass = THintWindow* (*)(TComponent* owner);
template <class T>
THintWindow* MakeHintWindow(TComponent* owner) {
  return new T(owner);
}
using TExceptionEvent = std::function<void(TObject* sender, const std::exception& e)>;
using TIdleEvent = std::function<void(TObject* sender, bool& done)>;
using TWindowHook = std::function<bool(TMessage& message)>;

class TApplication : public TComponent {
public:
  TApplication();
  ~TApplication() override;
  std::string ClassName() const override { return "TApplication"; }

  // The hidden window that owns the forms and hears the hooks.
  HWND Handle();
  void Initialize() {}
  // Makes a form owned by the application; the first one becomes the main form.
  template <class T>
  void CreateForm(T*& reference);
  void Run();
  void ProcessMessages();
  // Handles one message; false when there was none.
  bool ProcessMessage();
  // Handles one message or, with none, does the idle work and waits for the next.
  void HandleMessage();
  void Idle();
  // Runs call once at the next idle moment (the windows painted and on the screen), after OnIdle:
  // for work that need not hold up what the user waits to see.
  void CallWhenIdle(std::function<void()> call) { FIdleCalls.push_back(std::move(call)); }
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Minimises the main form and hides the program's other windows (a full-screen view, say), so
  // the whole program leaves the screen; Restore brings them back as they were.
  void Minimize();
  void Restore();
  // A modal message box over the active form; answers the pressed button (IDOK, IDYES, ...).
  int MessageBox(const AnsiString& text, const AnsiString& caption, UINT flags = MB_OK);

  const AnsiString& Title() const { return FTitle; }
  void SetTitle(const AnsiString& value);
  TForm* MainForm() const { return FMainForm; }
  void SetMainForm(TForm* form) { FMainForm = form; }
  bool ShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool value) { FShowMainForm = value; }

  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor value) { FHintColor = value; }
  int HintPause() const { return FHintPause; }
  void SetHintPause(int value) { FHintPause = value; }
  int HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int value) { FHintShortPause = value; }
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int value) { FHintHidePause = value; }
  THintWindowClass HintWindowClass() const { return FHintWindowClass; }
  void SetHintWindowClass(THintWindowClass value);
  THintWindow* HintWindow() const { return FHintWindow; }
  const AnsiString& Hint() const { return FHint; }
  void HintMouseMessage(TControl* control, TMessage& message);
  void CancelHint();
  void HideHint();
  // The control under the pointer, as the last enter/leave check saw it.
  TControl* MouseControl() const { return FMouseControl; }
  void ControlDestroyed(TControl* control);

  // Hooks see every message of the application window first; true means handled.
  int HookMainWindow(TWindowHook hook);
  void UnhookMainWindow(int id);

  // Called with an exception in flight: hands it to OnException or the default error box.
  void HandleException(TObject* sender);
  void ShowException(const std::exception& e);
  // The messages the default error box showed.
  const std::vector<AnsiString>& ShownErrors() const { return FShownErrors; }

  TExceptionEvent OnException;
  TIdleEvent OnIdle;
  TNotifyEvent OnHint;
  TNotifyEvent OnMinimize;
  TNotifyEvent OnRestore;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;

private:
  std::vector<std::function<void()>> FIdleCalls;
  void WndProc(TMessage& message);
  void CheckMouseControl();
  void StartHintTimer(int delay, bool hiding);
  void StopHintTimer();
  void HintTimerExpired();
  void ActivateHint();
  void SetMainFormIfFirst(TForm* form);

  HWND FHandle = 0;
  bool FTerminated = false;
  AnsiString FTitle;
  TForm* FMainForm = nullptr;
  bool FShowMainForm = true;
  bool FShowHint = true;
  TColor FHintColor = clInfoBk;
  int FHintPause = 500;
  int FHintShortPause = 50;
  int FHintHidePause = 2500;
  THintWindowClass FHintWindowClass = nullptr;
  THintWindow* FHintWindow = nullptr;
  TControl* FHintControl = nullptr;
  TControl* FMouseControl = nullptr;
  AnsiString FHint;
  bool FHintActive = false;
  bool FHintTimerHiding = false;
  UINT_PTR FHintTimer = 0;
  std::map<int, TWindowHook> FHooks;
  int FNextHook = 1;
  std::vector<AnsiString> FShownErrors;
  std::vector<HWND> FHiddenByMinimize;  // bottom first
};

// Lazily made process objects; ResetUi() frees them and the window system for a fresh start.
class TApplicationHolder {
public:
  TApplication* operator->() const { return &Instance(); }
  TApplication& operator*() const { return Instance(); }
  explicit operator bool() const { return Get() != nullptr; }
  TApplication* Get() const;
  TApplication& Instance() const;
};
extern TApplicationHolder Application;

// Runs an event handler or a message the way the message loop does: whatever it raises is reported
// through the application (OnException or the error box) instead of taking the program down. The one
// place a handler's failure of any type is caught; parsers and loaders never do this.
template <class F>
void RunGuarded(TObject* sender, F&& handler) {
  try {
    std::forward<F>(handler)();
  } catch (...) {
    if (Application) Application->HandleException(sender);
  }
}

void ResetUi();

}  // namespace platform

#include "platform/ui/forms/Form.h"

namespace platform {

template <class T>
void TApplication::CreateForm(T*& reference) {
  reference = TForm::Create<T>(this);
  SetMainFormIfFirst(reference);
}

}  // namespace platform
