#pragma once
// The input state and its routing: pointer position, buttons and keys; which window has the
// focus, the activation and the capture; which one the pointer hovers; and the pointer gestures
// the system runs itself (moving a window by its caption, dragging a scroll-bar thumb). Input
// from the display or a test enters through the Inject calls and leaves as posted messages.
// Interface thread only, though the thread queues read CursorPos on that thread.
#include <deque>
#include <string>

#include "platform/ui/windows/Window.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

class TThreadQueues;
class TVirtualScreen;
class TWindowManager;
class TWindowTree;

class TInputState {
public:
  TInputState(TWindowTree& tree, TVirtualScreen& screen, TThreadQueues& queues, TWindowManager& manager);
  TInputState(const TInputState&) = delete;
  TInputState& operator=(const TInputState&) = delete;

  void InjectMouseMove(TPoint screen);
  void InjectMouseButton(int button, bool down, TPoint screen);  // 0 left, 1 right, 2 middle
  void InjectMouseWheel(int delta, TPoint screen);
  void InjectKey(int vk, bool down);
  void InjectChar(char32_t ch);
  // Input-method text: the text being composed (commit false; empty ends the composition) or the
  // result (commit true), which reaches the focused window as WM_IME_COMPOSITION with
  // GCS_RESULTSTR between a start and an end of composition.
  void InjectComposition(const std::u16string& text, bool commit);
  const std::u16string& CompositionText() const { return FComposition; }
  bool Composing() const { return FComposing; }
  // The result of the WM_IME_COMPOSITION being handled; the loop drops it once handled.
  std::u16string CompositionResult() const { return FResults.empty() ? std::u16string() : FResults.front(); }
  void DropCompositionResult() {
    if (!FResults.empty()) FResults.pop_front();
  }
  // Where the window wants its composition shown (screen coordinates).
  void SetCompositionArea(const TRect& area) { FCompositionArea = area; }
  const TRect& CompositionArea() const { return FCompositionArea; }
  TPoint CursorPos() const { return FCursorPos; }
  // The key is held now (as input arrived; the pointer's buttons too).
  bool KeyDown(int vk) const { return vk >= 0 && vk < 256 && FKeys[vk]; }
  // The key was held when the key message being handled was taken from the queue: a handler sees
  // the modifiers of its own key, even when later input has already released them. The pointer's
  // buttons are answered as they are now.
  bool KeyDownAtMessage(int vk) const;
  // A key message was taken from the queue.
  void KeyMessageTaken(UINT msg, WPARAM vk);
  WPARAM MouseKeyState() const;  // MK_* flags of the buttons and modifier keys held

  HWND SetFocus(HWND hwnd);
  HWND Focus() const { return FFocus; }
  HWND SetActiveWindow(HWND hwnd, WPARAM how = 1);
  HWND ActiveWindow() const { return FActive; }
  HWND SetCapture(HWND hwnd);
  bool ReleaseCapture();
  HWND Capture() const { return FCapture; }
  bool EnableWindow(HWND hwnd, bool enable);
  bool TrackMouseEvent(TRACKMOUSEEVENT& request);
  // Focus, capture and activation leave a window that was hidden; activation passes on.
  void WindowHidden(TWindow* w);
  // The window (hidden or minimised) is no longer under the pointer: a control of it the pointer
  // was over hears that it left, so it does not stay lit until the pointer comes back.
  void PointerLeaves(TWindow* w);
  // Forgets a window being destroyed; activation passes on.
  void WindowDestroying(HWND hwnd);
  // Activates the window's owner or the next window in z-order that can be activated.
  void ActivateNext(HWND leaving);

  // Starts the move a caption drag or SC_MOVE asks for; the pointer moves the window until a
  // button is released.
  void BeginMove(HWND hwnd);
  bool Moving() const { return FMove.Window != 0; }
  // Starts dragging the thumb of a window's own scroll bar; grab is the pointer's distance from
  // the thumb's leading edge. The pointer then sends SB_THUMBTRACK until a button is released.
  void BeginScrollTrack(HWND hwnd, bool vertical, int grab);

  void MessageBeep(UINT type) { (void)type; ++FBeepCount; }
  int BeepCount() const { return FBeepCount; }
  UINT DoubleClickTime() const { return FDoubleClickTime; }
  UINT WheelScrollLines() const { return FWheelLines; }
  void SetWheelScrollLines(UINT lines) { FWheelLines = lines; }

private:
  struct TMoveState {
    HWND Window = 0;
    TPoint StartCursor;
    TPoint StartPos;
  };
  struct TScrollTrack {
    HWND Window = 0;
    bool Vertical = true;
    int Grab = 0;
  };
  struct TClick {
    HWND Window = 0;
    int Button = -1;
    uint64_t TimeUs = 0;
    TPoint Pos;
  };

  void RouteMouse(UINT clientMsg, UINT ncMsg, int button, bool down, TPoint screen);
  void UpdateHover(HWND hwnd);
  void TrackScroll(TPoint screen, bool release);

  TWindowTree& FTree;
  TVirtualScreen& FScreen;
  TThreadQueues& FQueues;
  TWindowManager& FManager;
  HWND FFocus = 0;
  HWND FActive = 0;
  HWND FCapture = 0;
  HWND FHover = 0;
  TPoint FCursorPos;
  bool FKeys[256] = {};
  bool FMessageKeys[256] = {};
  TMoveState FMove;
  TScrollTrack FScrollTrack;
  TClick FLastClick;
  int FBeepCount = 0;
  bool FComposing = false;
  std::u16string FComposition;
  std::deque<std::u16string> FResults;  // results posted and not yet handled, in order
  TRect FCompositionArea;
  UINT FDoubleClickTime = 500;
  UINT FWheelLines = 3;
};

}  // namespace platform
