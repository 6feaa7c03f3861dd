/*
 * Picks the calling thread's next message, waits when there is none, and hands messages to window
 * procedures. Posted messages and the quit flag come from the thread's queue, while WM_PAINT and
 * WM_TIMER are made up on the spot from the window tree and the timer table, so they never sit in
 * the queue. GetMessage alternates PeekMessage and WaitMessage until something turns up; the
 * caller then passes it to TranslateMessage and DispatchMessage. The paint search keeps its result
 * between calls.
 */
#include "platform/ui/windows/MessageLoop.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/Exception.h"
#include "platform/ui/windows/Caret.h"
#include "platform/ui/windows/InputState.h"
#include "platform/ui/windows/Painter.h"
#include "platform/ui/windows/ThreadQueues.h"
#include "platform/ui/windows/TimerTable.h"
#include "platform/ui/windows/VirtualScreen.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowTree.h"

namespace platform {

// Only references are stored, so all seven objects must outlive the loop.
TMessageLoop::TMessageLoop(TWindowTree& tree, TVirtualScreen& screen, TThreadQueues& queues, TTimerTable& timers,
                           TInputState& input, TCaret& caret, TPainter& painter)
    : FTree(tree), FScreen(screen), FQueues(queues), FTimers(timers), FInput(input), FCaret(caret), FPainter(painter) {}

LRESULT TMessageLoop::SendMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  TWindow* window = FTree.Find(hwnd);
  if (!window) return 0;
  if (!window->Proc) return DefWindowProc(hwnd, msg, w, l);
  // A copy, so the procedure may replace itself or destroy its window while it runs.
  WNDPROC proc = window->Proc;
  return proc(hwnd, msg, w, l);
}

bool TMessageLoop::AcceptsFilter(HWND hwnd, HWND filter) const {
  if (filter == 0) return true;
  if (filter == static_cast<HWND>(-1)) return hwnd == 0;
  // Compared before the tree is consulted, so a message for a window already gone from the tree
  // still matches a filter naming that same handle.
  if (hwnd == filter) return true;
  for (TWindow* w = FTree.Find(hwnd); w; w = w->Parent)
    if (w->Handle == filter) return true;
  return false;
}

// Depth first, a parent before its children. A minimised window hides its whole subtree from the
// search, but one that belongs to another thread, needs no paint or fails the filter is only
// passed over itself; its children are still searched.
TWindow* TMessageLoop::FindPaintWindow(TWindow* root, HWND filter, std::thread::id thread) {
  for (TWindow* c : FTree.ShownChildren(root)) {
    if (c->Style & WS_MINIMIZE) continue;
    if (c->Thread == thread && FPainter.NeedsPaint(c) && AcceptsFilter(c->Handle, filter)) return c;
    if (TWindow* inner = FindPaintWindow(c, filter, thread)) return inner;
  }
  return nullptr;
}

void TMessageLoop::CollectPaintWindows(const TWindow* root, std::thread::id thread, std::vector<HWND>& found) {
  for (TWindow* c : FTree.ShownChildren(root)) {
    if (c->Style & WS_MINIMIZE) continue;
    if (c->Thread == thread && FPainter.NeedsPaint(c)) found.push_back(c->Handle);
    CollectPaintWindows(c, thread, found);
  }
}

TWindow* TMessageLoop::NextPaintWindow(HWND filter) {
  const std::thread::id thread = std::this_thread::get_id();
  // A filtered search neither uses nor disturbs the stored result, which covers all windows of the
  // thread.
  if (filter) return FindPaintWindow(FTree.Desktop(), filter, thread);
  TPaintSearch& search = FPaintSearch;
  if (!search.Done || search.Changes != FTree.PaintChanges() || search.Thread != thread) {
    search.Found.clear();
    CollectPaintWindows(FTree.Desktop(), thread, search.Found);
    search.Next = 0;
    search.Changes = FTree.PaintChanges();
    search.Thread = thread;
    search.Done = true;
  }
  // A window handed out stays next until it is painted (or validated).
  for (; search.Next < search.Found.size(); ++search.Next)
    if (TWindow* w = FTree.Find(search.Found[search.Next]); w && FPainter.NeedsPaint(w)) return w;
  return nullptr;
}

bool TMessageLoop::PeekMessage(MSG* msg, HWND filter, UINT first, UINT last, UINT remove) {
  // Polled first, so that input the backend posts now can be returned by this same call.
  FScreen.Backend().PollEvents();
  auto queue = FQueues.CurrentQueue();
  // A range of 0 to 0 means every message; otherwise both ends are included.
  const bool all = first == 0 && last == 0;
  auto inRange = [&](UINT m) { return all || (m >= first && m <= last); };
  const bool doRemove = (remove & PM_REMOVE) != 0;
  auto posted = queue->Take([&](const MSG& m) { return inRange(m.message) && AcceptsFilter(m.hwnd, filter); },
                            doRemove);
  if (posted) {
    *msg = *posted;
    // Only a removed message updates the key state that handlers see; a mere peek leaves it alone.
    if (doRemove) FInput.KeyMessageTaken(msg->message, msg->wParam);
    return true;
  }
  // Reached only when no posted message matches, so those are handled before the loop ends. The
  // window filter is not applied to WM_QUIT, but the range is.
  if (queue->QuitPending() && inRange(WM_QUIT)) {
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(queue->ExitCode());
    msg->time = GetTickCount();
    if (doRemove) queue->ClearQuit();
    return true;
  }
  // PM_REMOVE has no effect here: the window is offered again until it is painted, so a handler
  // that never validates it keeps timers from being reached.
  if (inRange(WM_PAINT))
    if (TWindow* w = NextPaintWindow(filter)) {
      *msg = MSG{};
      msg->hwnd = w->Handle;
      msg->message = WM_PAINT;
      msg->time = GetTickCount();
      msg->pt = FInput.CursorPos();
      return true;
    }
  // From here on there is no matching posted message, quit or paint left, so blinking and timers
  // give way to them.
  FCaret.Blink();
  if (inRange(WM_TIMER) && TakeDueTimer(msg, filter, doRemove)) return true;
  FScreen.FlushPresents();
  return false;
}

bool TMessageLoop::HasPendingWork() {
  auto queue = FQueues.CurrentQueue();
  if (!queue->Empty()) return true;
  if (NextPaintWindow(0)) return true;
  auto due = NextTimerDue();
  return due && *due <= AppClock().NowMicroseconds();
}

bool TMessageLoop::GetMessage(MSG* msg, HWND filter, UINT first, UINT last) {
  while (!PeekMessage(msg, filter, first, last, PM_REMOVE)) WaitMessage();
  return msg->message != WM_QUIT;
}

void TMessageLoop::WaitMessage() {
  FScreen.FlushPresents();
  if (HasPendingWork()) return;
  auto queue = FQueues.CurrentQueue();
  const auto due = NextTimerDue();
  const uint64_t now = AppClock().NowMicroseconds();
  if (auto* virtualClock = dynamic_cast<TVirtualClock*>(&AppClock())) {
    FScreen.Backend().PollEvents();
    if (!queue->Empty()) return;
    if (due) {
      // Jumps exactly to the due time: with now at 2000 and the timer due at 5000, the clock
      // advances 3000 microseconds.
      if (*due > now) virtualClock->AdvanceMicroseconds(*due - now);
      return;
    }
    // Another thread may still post; give it a real moment before calling the loop stuck.
    queue->WaitForPost(100);
    if (queue->Empty())
      throw EInvalidOperation("The message loop waits for a message that nothing can send");
    return;
  }
  uint32_t timeoutMs = 50;
  // The wait is at most 50 ms. A timer due in 12700 microseconds gives 12 ms, and one already
  // overdue gives 0; testing *due > now first keeps the unsigned difference from wrapping.
  if (due) timeoutMs = static_cast<uint32_t>(std::min<uint64_t>(timeoutMs, (*due > now ? *due - now : 0) / 1000));
  if (!FScreen.Backend().WaitEvents(timeoutMs)) queue->WaitForPost(timeoutMs);
}

LRESULT TMessageLoop::DispatchMessage(const MSG& msg) {
  // For a timer with a procedure, lParam is only a flag, so the procedure is looked up at
  // dispatch; if none is found, nothing is called. This comes before the window check because such
  // a timer can do without a window.
  if (msg.message == WM_TIMER && msg.lParam != 0) {
    TIMERPROC proc = FTimers.Proc(msg.hwnd, msg.wParam);
    if (!proc) return 0;
    proc(msg.hwnd, WM_TIMER, msg.wParam, GetTickCount());
    return 0;
  }
  if (msg.hwnd == 0) return 0;
  if (msg.message == WM_IME_COMPOSITION && (msg.lParam & GCS_RESULTSTR)) {
    // The result is the window's to read while it handles the message, and gone afterwards.
    const LRESULT result = SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    FInput.DropCompositionResult();
    return result;
  }
  return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

bool TMessageLoop::TranslateMessage(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  int ch = -1;
  switch (static_cast<int>(msg.wParam)) {
    case VK_RETURN: ch = 13; break;
    case VK_ESCAPE: ch = 27; break;
    case VK_BACK: ch = 8; break;
    // Ctrl+Tab types nothing (controls take it as a command).
    case VK_TAB: if (!FInput.KeyDownAtMessage(VK_CONTROL)) ch = 9; break;
    default:
      // Letters map to 1 through 26: Ctrl+C gives 'C' - 'A' + 1 = 3.
      if (FInput.KeyDownAtMessage(VK_CONTROL) && msg.wParam >= 'A' && msg.wParam <= 'Z') ch = static_cast<int>(msg.wParam - 'A' + 1);
  }
  if (ch < 0) return false;
  // With Alt held the character is a system one (Alt+Backspace, Alt+Enter).
  const UINT charMsg = msg.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // Keeps the low 24 bits, the repeat count and scan code, and drops the flag bits above them.
  return FQueues.Post(msg.hwnd, charMsg, static_cast<WPARAM>(ch), msg.lParam & 0xFFFFFF);
}

void TMessageLoop::PostQuitMessage(int exitCode) { FQueues.CurrentQueue()->PostQuit(exitCode); }

std::optional<uint64_t> TMessageLoop::NextTimerDue() {
  std::optional<uint64_t> due = FTimers.NextDue(std::this_thread::get_id());
  // The caret's blink counts as a timer, so a wait ends in time for it: a timer due at 900 and a
  // blink at 600 give 600.
  if (const auto blink = FCaret.NextBlinkDue(); blink && (!due || *blink < *due)) due = blink;
  return due;
}

bool TMessageLoop::TakeDueTimer(MSG* msg, HWND filter, bool remove) {
  // One clock reading both decides what is due and stamps the message.
  const uint64_t now = AppClock().NowMicroseconds();
  const auto due = FTimers.TakeDue(now, std::this_thread::get_id(),
                                   [&](HWND hwnd) { return AcceptsFilter(hwnd, filter); }, remove);
  if (!due) return false;
  *msg = MSG{};
  msg->hwnd = due->Window;
  msg->message = WM_TIMER;
  msg->wParam = due->Id;
  msg->lParam = due->HasProc ? 1 : 0;
  msg->time = static_cast<DWORD>(now / 1000);
  msg->pt = FInput.CursorPos();
  return true;
}

}  // namespace platform
