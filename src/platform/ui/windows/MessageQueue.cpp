/*
 * A message list guarded by one lock, with quitting kept as a separate flag and exit code instead
 * of a queued message. Posting wakes waiting threads, and taking scans from the oldest message.
 */
#include "platform/ui/windows/MessageQueue.h"

#include <algorithm>
#include <chrono>

namespace platform {

void TMessageQueue::Post(const MSG& msg) {
  {
    std::lock_guard lock(FLock);
    FMessages.push_back(msg);
    ++FPostCount;
  }
  FPosted.notify_all();
}

// The accept function runs with the lock held, so it must not call back into this queue.
std::optional<MSG> TMessageQueue::Take(const std::function<bool(const MSG&)>& accept, bool remove) {
  std::lock_guard lock(FLock);
  for (auto it = FMessages.begin(); it != FMessages.end(); ++it) {
    if (!accept(*it)) continue;
    MSG msg = *it;
    if (remove) FMessages.erase(it);
    return msg;
  }
  return std::nullopt;
}

void TMessageQueue::PostQuit(int exitCode) {
  {
    std::lock_guard lock(FLock);
    FQuit = true;
    FExitCode = exitCode;
    ++FPostCount;
  }
  FPosted.notify_all();
}

bool TMessageQueue::QuitPending() const {
  std::lock_guard lock(FLock);
  return FQuit;
}

int TMessageQueue::ExitCode() const {
  std::lock_guard lock(FLock);
  return FExitCode;
}

void TMessageQueue::ClearQuit() {
  std::lock_guard lock(FLock);
  FQuit = false;
}

bool TMessageQueue::Empty() const {
  std::lock_guard lock(FLock);
  return FMessages.empty() && !FQuit;
}

size_t TMessageQueue::Size() const {
  std::lock_guard lock(FLock);
  return FMessages.size();
}

// Quit survives this, since it belongs to no window.
void TMessageQueue::RemoveForWindow(HWND hwnd) {
  std::lock_guard lock(FLock);
  std::erase_if(FMessages, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

void TMessageQueue::WaitForPost(uint32_t timeoutMs) {
  std::unique_lock lock(FLock);
  // Read under the lock, so a post made after this point changes the count and ends the wait,
  // while a spurious wakeup does not.
  const uint64_t seen = FPostCount;
  if (!FMessages.empty() || FQuit) return;
  FPosted.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return FPostCount != seen; });
}

}  // namespace platform
