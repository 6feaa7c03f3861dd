#pragma once
// Every thread's message queue, and which queue each window's posts go to. This is the whole of
// the window system that threads other than the interface thread may touch: sound and speech
// threads post to a window, and the post wakes a loop waiting in that window's queue. Every
// method takes the one lock below, so any thread may call any of them; everything else in the
// window system belongs to the interface thread. Lock order: this lock, then a queue's own.
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/ui/windows/MessageQueue.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

class TInputState;

class TThreadQueues {
public:
  explicit TThreadQueues(const TInputState& input) : FInput(input) {}
  TThreadQueues(const TThreadQueues&) = delete;
  TThreadQueues& operator=(const TThreadQueues&) = delete;

  // Queues a message for the thread that made hwnd (hwnd 0: for the calling thread itself) and
  // wakes that thread's loop; false for a stale handle. Posted from the window's own thread the
  // message carries the pointer position; other threads post without it, as the pointer belongs
  // to the interface thread.
  bool Post(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
  // The calling thread's queue, made on first use.
  std::shared_ptr<TMessageQueue> CurrentQueue();

  // Ties a new window to the calling thread's queue.
  void Bind(HWND hwnd);
  // Unties a window that is going and drops the messages queued for it; a post racing with this
  // either lands before and is dropped, or finds the handle stale.
  void Unbind(HWND hwnd);

private:
  struct TBinding {
    std::shared_ptr<TMessageQueue> Queue;
    std::thread::id Thread;
  };
  std::shared_ptr<TMessageQueue>& QueueOf(std::thread::id thread);  // FLock held

  const TInputState& FInput;
  std::mutex FLock;
  std::map<std::thread::id, std::shared_ptr<TMessageQueue>> FQueues;
  std::unordered_map<HWND, TBinding> FWindows;
};

}  // namespace platform
