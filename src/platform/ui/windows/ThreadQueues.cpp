#include "platform/ui/windows/ThreadQueues.h"

#include "platform/base/Clock.h"
#include "platform/ui/windows/InputState.h"

namespace platform {

std::shared_ptr<TMessageQueue>& TThreadQueues::QueueOf(std::thread::id thread) {
  auto& q = FQueues[thread];
  if (!q) q = std::make_shared<TMessageQueue>();
  return q;
}

bool TThreadQueues::Post(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // The message goes in under the lock, so no post is still on its way once Unbind has swept.
  std::lock_guard lock(FLock);
  TMessageQueue* queue = nullptr;
  bool ownThread = true;
  if (hwnd == 0) {
    queue = QueueOf(std::this_thread::get_id()).get();
  } else {
    auto it = FWindows.find(hwnd);
    if (it == FWindows.end()) return false;
    queue = it->second.Queue.get();
    ownThread = it->second.Thread == std::this_thread::get_id();
  }
  MSG m;
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = w;
  m.lParam = l;
  m.time = GetTickCount();
  if (ownThread) m.pt = FInput.CursorPos();
  queue->Post(m);
  return true;
}

std::shared_ptr<TMessageQueue> TThreadQueues::CurrentQueue() {
  std::lock_guard lock(FLock);
  return QueueOf(std::this_thread::get_id());
}

void TThreadQueues::Bind(HWND hwnd) {
  std::lock_guard lock(FLock);
  const auto thread = std::this_thread::get_id();
  FWindows[hwnd] = TBinding{QueueOf(thread), thread};
}

void TThreadQueues::Unbind(HWND hwnd) {
  std::lock_guard lock(FLock);
  auto it = FWindows.find(hwnd);
  if (it == FWindows.end()) return;
  it->second.Queue->RemoveForWindow(hwnd);
  FWindows.erase(it);
}

}  // namespace platform
