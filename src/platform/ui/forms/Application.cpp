/*
 * Pumps messages for the program and keeps what hangs on the loop: the hidden application window,
 * hints, pointer enter and leave notices, minimising and error reports. Run repeats HandleMessage
 * until a quit message sets FTerminated; a queued message goes through ProcessMessage, and an
 * empty queue leads to Idle and then a wait. Hints run on one timer, with FHintTimerHiding telling
 * whether its expiry shows the hint or takes it away. Forms, the hint window and the controls
 * under the pointer are held as bare pointers, so ControlDestroyed has to hear of a control's end
 * before those pointers are used again.
 */
#include "platform/ui/forms/Application.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/ui/forms/ControlCanvas.h"
#include "platform/ui/windows/Clipboard.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/windows/DragDrop.h"
#include "platform/ui/windows/KeyboardLayout.h"
#include "platform/ui/forms/HintWindow.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/forms/WinControl.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {

TApplicationHolder Application;
void ResetScreenInstance();

namespace {

constexpr UINT_PTR kHintTimerId = 0x4C48;  // the application window's only timer

// Never destroyed at exit, nor are the screen and the window system: a program that ends on an
// error without ResetUi() leaves its forms standing rather than tearing them down among the
// platform's tables. ResetUi() frees them all in order.
std::unique_ptr<TApplication>& AppInstance() {
  static auto* instance = new std::unique_ptr<TApplication>();
  return *instance;
}

// The control under a screen point: the window's control, or its graphic child there.
TControl* ControlAt(TPoint screen) {
  HWND hwnd = WindowSystem().Tree().WindowFromPoint(screen);
  TWinControl* window = TWinControl::FindControl(hwnd);
  if (!window) return nullptr;
  TControl* child = window->ControlAtPos(window->ScreenToClient(screen), false);
  return child ? child : window;
}

// The text before a '|' is the short hint the hint window shows.
AnsiString ShortHint(const AnsiString& hint) {
  // "Save|Saves the file" gives "Save". "|Saves the file" gives an empty text, for which
  // ActivateHint calls OnHint but shows no window.
  const auto bar = hint.find('|');
  return bar == AnsiString::npos ? hint : hint.substr(0, bar);
}

}  // namespace

// Never makes the application, so the holder's bool test can ask whether there is one. RunGuarded
// relies on that.
TApplication* TApplicationHolder::Get() const { return AppInstance().get(); }

TApplication& TApplicationHolder::Instance() const {
  auto& instance = AppInstance();
  // Made on first use, and again on the first use after ResetUi.
  if (!instance) instance = std::make_unique<TApplication>();
  return *instance;
}

void ResetUi() {
  // reset() clears the pointer before it deletes, so Get() is already null while the destructor
  // runs. Code reached from there must test Application first, since -> would make a second one.
  AppInstance().reset();
  if (Screen) {
    // Forms nobody owns would otherwise outlive the windows they stand for.
    for (;;) {
      // The search starts over after each Free, because freeing a form can change the screen's
      // list and shift the indexes.
      TForm* orphan = nullptr;
      for (int i = 0; i < Screen->FormCount() && !orphan; ++i)
        if (!Screen->Forms(i)->Owner()) orphan = Screen->Forms(i);
      if (!orphan) break;
      orphan->Free();
    }
  }
  ResetScreenInstance();
  ResetClipboard();
  ResetKeyboardLayout();
  RevokeAllDragDrop();
  DialogScript().Reset();
  SetCaptureControl(nullptr);
  TControlCanvas::FreeDeviceContexts();
  // Last, because the steps above still destroy windows and release what belongs to them.
  ResetWindowSystem();
}

TApplication::TApplication() : TComponent(nullptr) { FHintWindowClass = &MakeHintWindow<THintWindow>; }

TApplication::~TApplication() {
  Destroying();
  StopHintTimer();
  // Cleared before the components are freed, so that nothing called during the teardown finds a
  // dying control through them.
  FHintWindow = nullptr;
  FMainForm = nullptr;
  FMouseControl = nullptr;
  FHintControl = nullptr;
  while (ComponentCount() > 0) {
    // Taken from the end with the count read anew each round, as freeing one component may take
    // others with it.
    TComponent* c = Components(ComponentCount() - 1);
    RemoveComponent(c);
    c->Free();
  }
  if (FHandle) {
    // The window procedure captures this, so it is detached first and the messages of destruction
    // no longer reach WndProc.
    SetWindowProc(FHandle, nullptr);
    DestroyWindow(FHandle);
  }
}

HWND TApplication::Handle() {
  // Made on first need, and made again if the window has been destroyed meanwhile.
  if (!FHandle || !IsWindow(FHandle)) {
    if (!WindowSystem().Tree().FindClass("TApplication")) {
      WNDCLASS cls;
      cls.lpszClassName = "TApplication";
      RegisterClass(cls);
    }
    FHandle = CreateWindowEx(0, "TApplication", FTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0,
                             0, 0, 0, nullptr);
    SetWindowProc(FHandle, [this](HWND, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      TMessage message{m, w, l, 0};
      // A failure is reported here and does not pass through the window system; the sender then
      // gets whatever Result held, 0 if nothing had set it.
      RunGuarded(this, [this, &message] { WndProc(message); });
      return message.Result;
    });
  }
  return FHandle;
}

void TApplication::SetMainFormIfFirst(TForm* form) {
  if (!FMainForm) FMainForm = form;
}

void TApplication::WndProc(TMessage& message) {
  // Walks a copy, so a hook may add or remove hooks while it runs; such a change counts from the
  // next message. Hooks run in the order they were added, as the ids only grow.
  for (auto& [id, hook] : std::map<int, TWindowHook>(FHooks))
    if (hook(message)) return;
  switch (message.Msg) {
    case WM_TIMER:
      if (message.WParam == kHintTimerId) HintTimerExpired();
      return;
    case WM_ACTIVATEAPP:
      if (message.WParam) {
        if (OnActivate) OnActivate(this);
      } else {
        CancelHint();
        if (OnDeactivate) OnDeactivate(this);
      }
      return;
    case WM_SYSCOMMAND:
      // The system keeps the low four bits of WParam for itself, so they are masked off before
      // comparing.
      if ((message.WParam & 0xFFF0) == SC_MINIMIZE) {
        Minimize();
        return;
      }
      if ((message.WParam & 0xFFF0) == SC_RESTORE) {
        Restore();
        return;
      }
      break;
    default:
      break;
  }
  message.Result = DefWindowProc(FHandle, message.Msg, message.WParam, message.LParam);
}

void TApplication::SetTitle(const AnsiString& value) {
  FTitle = value;
  if (FHandle) SetWindowText(FHandle, value);
}

void TApplication::Run() {
  if (FMainForm && FShowMainForm) {
    if (FMainForm->WindowState() == wsMinimized) Minimize();
    else FMainForm->SetVisible(true);
  }
  while (!FTerminated) RunGuarded(this, [this] { HandleMessage(); });
}

bool TApplication::ProcessMessage() {
  MSG msg;
  if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  // The ranges also take in releases and double clicks of the three buttons, but not moves or the
  // wheel.
  const bool pointerPress = (msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK) ||
                            (msg.message >= WM_NCLBUTTONDOWN && msg.message <= WM_NCMBUTTONDBLCLK);
  if (pointerPress || msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) CancelHint();
  // Guarded separately from Run, so the pointer check below still happens after a failed handler,
  // and ProcessMessages keeps draining the queue.
  RunGuarded(this, [&msg] {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  });
  if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE || msg.message == WM_MOUSELEAVE) CheckMouseControl();
  return true;
}

void TApplication::ProcessMessages() {
  while (ProcessMessage()) {
  }
}

void TApplication::HandleMessage() {
  if (ProcessMessage()) return;
  Idle();
  // Idle work may itself have pumped messages and taken the quit message; waiting then could block
  // with nothing left to come.
  if (!FTerminated && !WindowSystem().Loop().HasPendingWork()) WaitMessage();
}

void TApplication::Idle() {
  CheckMouseControl();
  TControlCanvas::FreeDeviceContexts();
  bool done = true;
  if (OnIdle) OnIdle(this, done);
  std::vector<std::function<void()>> calls;
  // Swapped out before running, so a call that queues another does not change the list being
  // walked; the new one waits for the next idle moment.
  calls.swap(FIdleCalls);
  for (const auto& call : calls) call();
}

// Only posts the quit message: the caller carries on, and FTerminated turns true when
// ProcessMessage takes it.
void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::Minimize() {
  const HWND main = FMainForm && FMainForm->HandleAllocated() ? FMainForm->Handle() : 0;
  if (main && !IsIconic(main)) {
    // Read before any window is hidden, since hiding can change which one is active.
    const HWND active = GetActiveWindow();
    // The other forms on the screen, topmost first; hints and menus are not forms.
    std::vector<HWND> others;
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (TForm* f = Screen->Forms(i); f->HandleAllocated() && f->Handle() != main && IsWindowVisible(f->Handle()))
        others.push_back(f->Handle());
    const auto& tops = WindowSystem().Tree().TopLevelWindows();
    // Position in the top-level list, 0 being topmost. The list is a live reference, so the
    // sorting is finished before ShowWindow is called.
    auto depth = [&tops](HWND h) {
      return std::find_if(tops.begin(), tops.end(), [h](const TWindow* t) { return t->Handle == h; }) - tops.begin();
    };
    std::sort(others.begin(), others.end(), [&depth](HWND a, HWND b) { return depth(a) < depth(b); });
    // With A, B, C from the top down and B active, the reversal gives C, B, A and the partition C,
    // A, B; Restore shows them in that order.
    FHiddenByMinimize.assign(others.rbegin(), others.rend());
    // The window that was active comes back last, on top.
    std::stable_partition(FHiddenByMinimize.begin(), FHiddenByMinimize.end(), [active](HWND h) { return h != active; });
    for (HWND h : others) ShowWindow(h, SW_HIDE);
    ShowWindow(main, SW_MINIMIZE);
  }
  if (OnMinimize) OnMinimize(this);
}

void TApplication::Restore() {
  if (FMainForm && FMainForm->HandleAllocated() && IsIconic(FMainForm->Handle()))
    ShowWindow(FMainForm->Handle(), SW_RESTORE);
  // Moved out first, because showing a window can run handlers that minimise or restore again and
  // use the member.
  const std::vector<HWND> hidden = std::move(FHiddenByMinimize);
  FHiddenByMinimize.clear();
  for (HWND h : hidden)
    if (IsWindow(h) && !IsWindowVisible(h)) ShowWindow(h, SW_SHOW);
  if (OnRestore) OnRestore(this);
}

int TApplication::MessageBox(const AnsiString& text, const AnsiString& caption, UINT flags) {
  // Qualified, as the plain name would find this method instead of the free function.
  return ::platform::MessageBox(GetActiveWindow(), text, caption, flags);
}

// --- hints -------------------------------------------------------------------------------------------

void TApplication::SetShowHint(bool value) {
  if (value == FShowHint) return;
  FShowHint = value;
  if (FHintWindow) {
    CancelHint();
    // The member is cleared before Free, so nothing run by the freeing sees the old window.
    THintWindow* old = FHintWindow;
    FHintWindow = nullptr;
    old->Free();
  }
  if (value && FHintWindowClass) {
    FHintWindow = FHintWindowClass(this);
    FHintWindow->SetColor(FHintColor);
  }
}

// Counts from the next hint window made; an existing one stays until SetShowHint(false) frees it.
void TApplication::SetHintWindowClass(THintWindowClass value) { FHintWindowClass = value; }

void TApplication::StartHintTimer(int delay, bool hiding) {
  // Both pauses share one timer id, so a new pause replaces the one running.
  StopHintTimer();
  FHintTimerHiding = hiding;
  FHintTimer = SetTimer(Handle(), kHintTimerId, static_cast<UINT>(std::max(delay, 0)));
}

void TApplication::StopHintTimer() {
  if (FHintTimer && FHandle) KillTimer(FHandle, kHintTimerId);
  FHintTimer = 0;
}

void TApplication::HintMouseMessage(TControl* control, TMessage& message) {
  (void)message;
  if (!FShowHint) return;
  // Climbs to the nearest control with a hint to show, so a panel's hint also serves children that
  // have none.
  TControl* hintControl = control;
  while (hintControl && (!hintControl->ShowHint() || hintControl->Hint().empty())) hintControl = hintControl->Parent();
  if (!hintControl) {
    CancelHint();
    return;
  }
  // Moves within the same control leave the timer alone: the pause counts from entering it.
  if (hintControl == FHintControl) return;
  const bool wasActive = FHintActive;
  HideHint();
  FHintControl = hintControl;
  // Going straight from one shown hint to the next control waits 50 instead of 500 by default.
  StartHintTimer(wasActive ? FHintShortPause : FHintPause, false);
  FHintActive = wasActive;
}

void TApplication::HintTimerExpired() {
  StopHintTimer();
  if (FHintTimerHiding) {
    HideHint();
    // FHintControl is kept, so the hint does not come back while the pointer stays on that
    // control.
    FHintActive = false;
    return;
  }
  ActivateHint();
}

void TApplication::ActivateHint() {
  TControl* control = FHintControl;
  if (!control || !FShowHint) return;
  TPoint cursor;
  GetCursorPos(&cursor);
  // The pointer must still be on the control (or one of its children) when the pause ends.
  bool over = false;
  for (TControl* c = ControlAt(cursor); c; c = c->Parent())
    if (c == control) over = true;
  if (!over) {
    // Forgotten, so that coming back to the control starts a new pause.
    FHintControl = nullptr;
    return;
  }
  FHint = control->Hint();
  // Runs before the short text is cut, so a handler can read the whole hint, including the part
  // after '|', from Hint().
  if (OnHint) OnHint(this);
  const AnsiString text = ShortHint(FHint);
  if (text.empty()) return;
  // FShowHint starts true without a call to SetShowHint, so the window may not exist yet.
  if (!FHintWindow && FHintWindowClass) {
    FHintWindow = FHintWindowClass(this);
    FHintWindow->SetColor(FHintColor);
  }
  if (!FHintWindow) return;
  TRect r = FHintWindow->CalcHintRect(Screen->Width(), text, nullptr);
  // Placed below the pointer by five eighths of the cursor's height: 20 pixels for a cursor of 32.
  r = r.Offset(cursor.X, cursor.Y + GetSystemMetrics(SM_CYCURSOR) * 5 / 8);
  FHintWindow->ActivateHint(r, text);
  FHintActive = true;
  StartHintTimer(FHintHidePause, true);
}

void TApplication::HideHint() {
  if (FHintWindow && FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->Handle())) {
    ShowWindow(FHintWindow->Handle(), SW_HIDE);
    // Gives up only the window handle; the hint object stays for the next hint.
    FHintWindow->ReleaseHandle();
  }
}

void TApplication::CancelHint() {
  StopHintTimer();
  HideHint();
  FHintActive = false;
  FHintControl = nullptr;
}

void TApplication::CheckMouseControl() {
  TPoint cursor;
  GetCursorPos(&cursor);
  TControl* control = ControlAt(cursor);
  if (control == FMouseControl) return;
  TControl* old = FMouseControl;
  // Set before the notices, so a nested check compares with the new control. The leave handler may
  // destroy that control or move the pointer on, hence the second test before entering.
  FMouseControl = control;
  if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
  if (control && FMouseControl == control) control->Perform(CM_MOUSEENTER, 0, 0);
}

void TApplication::ControlDestroyed(TControl* control) {
  if (FMouseControl == control) FMouseControl = nullptr;
  if (FHintControl == control) {
    StopHintTimer();
    FHintControl = nullptr;
  }
  if (FHintWindow == control) FHintWindow = nullptr;
  if (FMainForm == control) FMainForm = nullptr;
}

int TApplication::HookMainWindow(TWindowHook hook) {
  // Makes sure the window exists, or the hook would have nothing to hear.
  Handle();
  const int id = FNextHook++;
  FHooks[id] = std::move(hook);
  return id;
}

void TApplication::UnhookMainWindow(int id) { FHooks.erase(id); }

// --- errors ------------------------------------------------------------------------------------------

void TApplication::HandleException(TObject* sender) {
  try {
    // Rethrows the current exception to sort it by type; with none in flight this would end the
    // program. EAbort is dropped silently, and something that is not a std::exception goes to the
    // box even when OnException is set.
    throw;
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    if (OnException) OnException(sender, e);
    else ShowException(e);
  } catch (...) {
    ShowException(Exception(Ru("Неизвестная ошибка")));
  }
}

void TApplication::ShowException(const std::exception& e) {
  AnsiString text = e.what();
  // Adds a full stop after letters and digits but not after '.', '!' or ')', which do not sort
  // above '.'. The cast keeps Cyrillic bytes, 0x80 and up, from comparing as negative.
  if (!text.empty() && static_cast<uint8_t>(text.back()) > '.') text += '.';
  FShownErrors.push_back(text);
  // The reader is shown the failure in a box of the program's own (a box without a title is
  // captioned "Ошибка"); the line on stderr is for whoever reads the program's log.
  std::fprintf(stderr, "%s: %s\n", FTitle.empty() ? "Error" : FTitle.c_str(), text.c_str());
  MessageBox(text, FTitle, MB_OK | MB_ICONSTOP);
}

}  // namespace platform
