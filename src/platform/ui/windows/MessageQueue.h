#pragma once
// A thread's queue of posted messages. Posting is safe from any thread; taking messages out is done
// by the owning thread only.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/ui/windows/WinTypes.h"

namespace platform {

class TMessageQueue {
public:
  void Post(const MSG& msg);
  // Removes (or, with remove false, copies) the first message that passes the filter.
  std::optional<MSG> Take(const std::function<bool(const MSG&)>& accept, bool remove);
  // Marks the queue as quitting; WM_QUIT comes out once no posted message is left.
  void PostQuit(int exitCode);
  bool QuitPending() const;
  int ExitCode() const;
  void ClearQuit();
  bool Empty() const;
  size_t Size() const;
  // Drops every message for a window that no longer exists.
  void RemoveForWindow(HWND hwnd);
  // Blocks until something is posted or the timeout (milliseconds, real time) runs out.
  void WaitForPost(uint32_t timeoutMs);

private:
  mutable std::mutex FLock;
  std::condition_variable FPosted;
  std::deque<MSG> FMessages;
  bool FQuit = false;
  int FExitCode = 0;
  uint64_t FPostCount = 0;
};

}  // namespace platform
