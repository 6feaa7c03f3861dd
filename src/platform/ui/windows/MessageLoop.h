#pragma once
// The message loop of the calling thread: what PeekMessage hands out next (posted messages first,
// then WM_QUIT, WM_PAINT for a window that needs painting, and due timers), waiting for the next
// one, and delivering messages to window procedures. Before it waits, it has the virtual screen
// present what was painted. Interface thread only; other threads post through the thread queues.
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ui/windows/Window.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

class TCaret;
class TInputState;
class TPainter;
class TThreadQueues;
class TTimerTable;
class TVirtualScreen;
class TWindowTree;

class TMessageLoop {
public:
  TMessageLoop(TWindowTree& tree, TVirtualScreen& screen, TThreadQueues& queues, TTimerTable& timers,
               TInputState& input, TCaret& caret, TPainter& painter);
  TMessageLoop(const TMessageLoop&) = delete;
  TMessageLoop& operator=(const TMessageLoop&) = delete;

  // Calls the window's procedure now (0 for a stale handle).
  LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
  // filter: a window and its descendants, 0 for all, -1 for thread messages only.
  bool PeekMessage(MSG* msg, HWND filter, UINT first, UINT last, UINT remove);
  bool GetMessage(MSG* msg, HWND filter, UINT first, UINT last);
  LRESULT DispatchMessage(const MSG& msg);
  // Posts WM_CHAR for the keys that type a control character.
  bool TranslateMessage(const MSG& msg);
  void PostQuitMessage(int exitCode);
  // Waits until a message may be available: platform input, a post from another thread, a due
  // timer. Under a virtual clock it moves the clock on to the next timer instead of waiting, and
  // raises EInvalidOperation when nothing at all could ever arrive.
  void WaitMessage();
  // Something (posted message, quit, paint, due timer) is ready for the calling thread.
  bool HasPendingWork();
  // Microseconds on the application clock when the calling thread's next timer (or the caret's
  // blink) is due.
  std::optional<uint64_t> NextTimerDue();

private:
  bool AcceptsFilter(HWND hwnd, HWND filter) const;
  TWindow* FindPaintWindow(TWindow* root, HWND filter, std::thread::id thread);
  // The first window that needs painting, as FindPaintWindow finds it from the desktop.
  TWindow* NextPaintWindow(HWND filter);
  // Every window FindPaintWindow would find from root, in the order it finds them.
  void CollectPaintWindows(const TWindow* root, std::thread::id thread, std::vector<HWND>& found);
  bool TakeDueTimer(MSG* msg, HWND filter, bool remove);

  TWindowTree& FTree;
  TVirtualScreen& FScreen;
  TThreadQueues& FQueues;
  TTimerTable& FTimers;
  TInputState& FInput;
  TCaret& FCaret;
  TPainter& FPainter;
  // The last search from the desktop: the windows it found to paint and the next one to hand out.
  // A page of thousands of controls shown at once has each painted without searching them all
  // again; any change the tree counts starts a new search.
  struct TPaintSearch {
    std::vector<HWND> Found;
    size_t Next = 0;
    uint64_t Changes = 0;
    std::thread::id Thread;
    bool Done = false;
  };
  TPaintSearch FPaintSearch;
};

}  // namespace platform
