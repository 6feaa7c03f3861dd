#include "platform/ui/windows/TimerTable.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/ui/windows/WindowTree.h"

namespace platform {

UINT_PTR TTimerTable::Set(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd && !FTree.Find(hwnd)) return 0;
  // The documented floor: shorter intervals would swamp the queue.
  const uint64_t interval = std::max<UINT>(elapse, 10) * uint64_t{1000};
  if (hwnd == 0) id = FNextTimerId++;
  TTimer* t = Find(hwnd, id);
  if (!t) t = &FTimers.emplace_back();
  t->Window = hwnd;
  t->Id = id;
  t->IntervalUs = interval;
  t->DueUs = AppClock().NowMicroseconds() + interval;
  t->Proc = std::move(proc);
  t->Thread = std::this_thread::get_id();
  return hwnd == 0 ? id : (id == 0 ? 1 : id);
}

bool TTimerTable::Kill(HWND hwnd, UINT_PTR id) {
  const auto before = FTimers.size();
  std::erase_if(FTimers, [&](const TTimer& t) { return t.Window == hwnd && t.Id == id; });
  return FTimers.size() != before;
}

void TTimerTable::RemoveForWindow(HWND hwnd) {
  std::erase_if(FTimers, [hwnd](const TTimer& t) { return t.Window == hwnd; });
}

std::optional<uint64_t> TTimerTable::NextDue(std::thread::id thread) const {
  std::optional<uint64_t> due;
  for (const TTimer& t : FTimers)
    if (t.Thread == thread && (!due || t.DueUs < *due)) due = t.DueUs;
  return due;
}

std::optional<TTimerTable::TDue> TTimerTable::TakeDue(uint64_t now, std::thread::id thread,
                                                      const std::function<bool(HWND)>& accept, bool remove) {
  TTimer* best = nullptr;
  for (TTimer& t : FTimers)
    if (t.Thread == thread && t.DueUs <= now && accept(t.Window) && (!best || t.DueUs < best->DueUs)) best = &t;
  if (!best) return std::nullopt;
  if (remove) best->DueUs = now + best->IntervalUs;
  return TDue{best->Window, best->Id, static_cast<bool>(best->Proc)};
}

TIMERPROC TTimerTable::Proc(HWND hwnd, UINT_PTR id) {
  const TTimer* t = Find(hwnd, id);
  return t ? t->Proc : nullptr;
}

TTimerTable::TTimer* TTimerTable::Find(HWND hwnd, UINT_PTR id) {
  for (TTimer& t : FTimers)
    if (t.Window == hwnd && t.Id == id) return &t;
  return nullptr;
}

}  // namespace platform
