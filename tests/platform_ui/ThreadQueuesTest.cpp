// Other threads post while the interface thread drains its queue or destroys the window they post
// to: nothing is lost, each thread's messages keep their order, and nothing outlives the window.
#include <atomic>
#include <thread>
#include <vector>

#include "UiFixture.h"

namespace platform {
namespace {

class ThreadQueuesTest : public UiTest {
protected:
  // Window 0 selects the whole queue of the calling thread. The handlers run inside
  // DispatchMessage on that same thread, so they may touch plain variables without a lock.
  static void Drain() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
};

TEST_F(ThreadQueuesTest, PostsFromSeveralThreadsWhileTheLoopDrainsArriveAllAndInOrder) {
  constexpr int kThreads = 4;
  constexpr int kEach = 5000;
  // The next serial number expected from each thread: lParam names the thread, wParam carries the
  // number.
  std::vector<int> next(kThreads, 0);
  int received = 0;
  bool inOrder = true;
  TRecorder rec;
  rec.Handler = [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT&) {
    if (m != WM_APP) return false;
    const auto t = static_cast<size_t>(l);
    inOrder = inOrder && static_cast<int>(w) == next[t];
    next[t] = static_cast<int>(w) + 1;
    ++received;
    return true;
  };
  const HWND w = MakeWindow(rec, WS_POPUP, {0, 0, 10, 10});
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([w, t, &finished] {
      for (int i = 0; i < kEach; ++i) PostMessage(w, WM_APP, static_cast<WPARAM>(i), t);
      ++finished;
    });
  while (finished < kThreads) Drain();
  for (auto& t : threads) t.join();
  // Takes what was posted between the loop's last pass and the counter reaching four.
  Drain();
  EXPECT_EQ(received, kThreads * kEach);
  EXPECT_TRUE(inOrder);
}

TEST_F(ThreadQueuesTest, AWindowDestroyedWhileOtherThreadsPostToItLeavesNoMessageBehind) {
  constexpr int kThreads = 4;
  TRecorder rec;
  const HWND w = MakeWindow(rec, WS_POPUP, {0, 0, 10, 10});
  std::atomic<int> started{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([w, &started] {
      ++started;
      // Ends as soon as a post fails, as it does once the window is destroyed; the limit bounds
      // the loop.
      for (int i = 0; i < 20000 && PostMessage(w, WM_APP, 0, 0); ++i) {
      }
    });
  while (started < kThreads) {
  }
  MSG msg;
  // Capped, since four threads posting at once may keep the queue from running empty, and the
  // window is to be destroyed while posts still come in.
  for (int i = 0; i < 100 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) DispatchMessage(&msg);
  ASSERT_TRUE(DestroyWindow(w));
  // Counted in two goes: what is queued right after the destruction, and, after the join, what
  // came from posts still under way then.
  int left = 0;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) left += msg.hwnd == w;
  for (auto& t : threads) t.join();
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) left += msg.hwnd == w;
  EXPECT_EQ(left, 0) << "a post that raced the destruction stayed in the queue";
  EXPECT_FALSE(PostMessage(w, WM_APP, 0, 0));
}

}  // namespace
}  // namespace platform
