/*
 * Drives the window system's message queue through Win32-style calls: posting, filtering, sending,
 * quitting and timers. Messages reach windows whose TRecorder counts them or answers through its
 * Handler. Some tests pull messages themselves with PeekMessage or GetMessage, others let FDriver
 * pump until the queue is idle. Time comes from a virtual clock, so timer tests move it on by
 * exact amounts instead of sleeping.
 */
#include <thread>

#include "UiFixture.h"

namespace platform {
namespace {

class MessageQueueTest : public UiTest {};

TEST_F(MessageQueueTest, PeekFiltersByWindowAndRangeAndKeepsOrder) {
  TRecorder a, b;
  HWND wa = MakeWindow(a, WS_POPUP, {0, 0, 10, 10});
  HWND wb = MakeWindow(b, WS_POPUP, {0, 0, 10, 10});
  ASSERT_TRUE(PostMessage(wa, WM_USER + 1, 1, 0));
  ASSERT_TRUE(PostMessage(wb, WM_USER + 2, 2, 0));
  ASSERT_TRUE(PostMessage(wa, WM_USER + 3, 3, 0));
  MSG msg;
  // PM_NOREMOVE leaves the message queued, which is why WM_USER + 2 turns up again in the last
  // successful peek below.
  ASSERT_TRUE(PeekMessage(&msg, wb, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2);
  // Takes the third message from the middle of the queue; the two left must still come out in the
  // order they were posted.
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER, WM_USER + 10, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1);
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER, WM_USER + 10, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2);
  EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER, WM_USER + 10, PM_REMOVE));
}

TEST_F(MessageQueueTest, StaleHandlesAreHarmless) {
  TRecorder rec;
  HWND w = MakeWindow(rec, WS_POPUP, {0, 0, 10, 10});
  PostMessage(w, WM_USER, 0, 0);
  ASSERT_TRUE(DestroyWindow(w));
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
  EXPECT_FALSE(ShowWindow(w, SW_SHOW));
  EXPECT_FALSE(InvalidateRect(w, nullptr, true));
  EXPECT_FALSE(DestroyWindow(w));
  FDriver.RunUntilIdle();
  EXPECT_EQ(rec.Count(WM_USER), 0) << "a destroyed window's queued messages are dropped";
  TRecorder other;
  EXPECT_NE(MakeWindow(other, WS_POPUP, {0, 0, 1, 1}), w) << "handles are not reused";
}

TEST_F(MessageQueueTest, SendMessageReturnsTheProcedureAnswerAndSubclassingChains) {
  TRecorder rec;
  rec.Handler = [](HWND, UINT m, WPARAM w, LPARAM, LRESULT& r) {
    if (m != WM_USER) return false;
    r = static_cast<LRESULT>(w * 2);
    return true;
  };
  HWND w = MakeWindow(rec, WS_POPUP, {0, 0, 10, 10});
  EXPECT_EQ(SendMessage(w, WM_USER, 21, 0), 42);
  // Installing nullptr is only a way to fetch the current procedure; a real one replaces it before
  // anything is sent. The new one chains to the old: 21 * 2 = 42, plus 1 is 43.
  WNDPROC old = SetWindowProc(w, nullptr);
  SetWindowProc(w, [old](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { return CallWindowProc(old, h, m, wp, lp) + 1; });
  EXPECT_EQ(SendMessage(w, WM_USER, 21, 0), 43);
}

TEST_F(MessageQueueTest, QuitComesAfterPostedMessagesWithItsExitCode) {
  TRecorder rec;
  HWND w = MakeWindow(rec, WS_POPUP, {0, 0, 10, 10});
  // The quit is posted before WM_USER on purpose, to show that it waits until the posted messages
  // are gone.
  PostQuitMessage(7);
  PostMessage(w, WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(MessageQueueTest, PostingFromOtherThreadsLosesNothing) {
  TRecorder rec;
  int received = 0;
  rec.Handler = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
    received += m == WM_APP;
    return m == WM_APP;
  };
  HWND w = MakeWindow(rec, WS_POPUP, {0, 0, 10, 10});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([w] {
      for (int i = 0; i < 500; ++i) PostMessage(w, WM_APP, static_cast<WPARAM>(i), 0);
    });
  // Joining first means all 4 * 500 = 2000 messages are queued before pumping starts. The handler
  // then runs on this thread alone, so the plain int needs no lock.
  for (auto& t : threads) t.join();
  FDriver.RunUntilIdle();
  EXPECT_EQ(received, 2000);
}

TEST_F(MessageQueueTest, GetMessageWithNothingThatCouldEverArriveFailsInsteadOfHanging) {
  MSG msg;
  EXPECT_THROW(GetMessage(&msg, 0, 0, 0), EInvalidOperation);
}

TEST_F(MessageQueueTest, TimersFollowTheVirtualClockWithoutCatchUpBursts) {
  TRecorder rec;
  HWND w = MakeWindow(rec, WS_POPUP, {0, 0, 10, 10});
  ASSERT_EQ(SetTimer(w, 5, 100), 5u);
  FDriver.Advance(99);
  EXPECT_EQ(rec.Count(WM_TIMER), 0);
  // 99 + 251 = 350 ms in total, which passes the due times 100, 200 and 300.
  FDriver.Advance(251);
  EXPECT_EQ(rec.Count(WM_TIMER), 3);
  // A loop that did not run for a long time gets one message, not a burst.
  FClock.Clock().Advance(1000);
  // The clock went from 350 to 1350 without pumping, so ten due times (400 to 1300) passed, yet
  // the count rises only from 3 to 4.
  FDriver.RunUntilIdle();
  EXPECT_EQ(rec.Count(WM_TIMER), 4);
  ASSERT_TRUE(KillTimer(w, 5));
  FDriver.Advance(1000);
  EXPECT_EQ(rec.Count(WM_TIMER), 4);
  EXPECT_FALSE(KillTimer(w, 5));
}

TEST_F(MessageQueueTest, ThreadTimerCallsItsProcedure) {
  int calls = 0;
  // With no window and id 0 the system picks the id, so the test keeps the returned one for
  // KillTimer.
  const UINT_PTR id = SetTimer(0, 0, 50, [&](HWND, UINT msg, UINT_PTR, DWORD) { calls += msg == WM_TIMER; });
  ASSERT_NE(id, 0u);
  FDriver.Advance(200);
  EXPECT_EQ(calls, 4);
  // The callback refers to the local counter, so the timer has to go before the test returns.
  KillTimer(0, id);
}

TEST_F(MessageQueueTest, ModalStyleLoopWakesForTimersUnderTheVirtualClock) {
  TRecorder rec;
  HWND w = MakeWindow(rec, WS_POPUP, {0, 0, 10, 10});
  SetTimer(w, 1, 5000);
  const uint32_t start = GetTickCount();
  MSG msg;
  do {
    // With nothing queued, GetMessage moves the virtual clock on to the next timer, so exactly
    // 5000 ms pass.
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    DispatchMessage(&msg);
  } while (msg.message != WM_TIMER);
  EXPECT_EQ(GetTickCount() - start, 5000u);
}

}  // namespace
}  // namespace platform
