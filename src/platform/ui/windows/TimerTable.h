#pragma once
// The timers of SetTimer: per window and id, or per thread with a procedure, each due on the
// application clock. The message loop asks which one is due and turns it into WM_TIMER; a late
// timer fires once, not in a burst to catch up. Interface thread only.
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ui/windows/WinTypes.h"

namespace platform {

class TWindowTree;

class TTimerTable {
public:
  explicit TTimerTable(const TWindowTree& tree) : FTree(tree) {}
  TTimerTable(const TTimerTable&) = delete;
  TTimerTable& operator=(const TTimerTable&) = delete;

  // The id the timer goes by (a new one for hwnd 0); 0 for a stale window.
  UINT_PTR Set(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
  bool Kill(HWND hwnd, UINT_PTR id);
  void RemoveForWindow(HWND hwnd);
  // Microseconds on the application clock when the thread's next timer is due.
  std::optional<uint64_t> NextDue(std::thread::id thread) const;

  struct TDue {
    HWND Window = 0;
    UINT_PTR Id = 0;
    bool HasProc = false;
  };
  // The thread's earliest timer due by now whose window passes accept; with remove the timer is
  // due again one interval from now.
  std::optional<TDue> TakeDue(uint64_t now, std::thread::id thread, const std::function<bool(HWND)>& accept,
                              bool remove);
  // The procedure of a thread timer (null if none or gone).
  TIMERPROC Proc(HWND hwnd, UINT_PTR id);

private:
  struct TTimer {
    HWND Window = 0;
    UINT_PTR Id = 0;
    uint64_t IntervalUs = 0;
    uint64_t DueUs = 0;
    TIMERPROC Proc;
    std::thread::id Thread;
  };
  TTimer* Find(HWND hwnd, UINT_PTR id);

  const TWindowTree& FTree;
  std::vector<TTimer> FTimers;
  UINT_PTR FNextTimerId = 1;
};

}  // namespace platform
