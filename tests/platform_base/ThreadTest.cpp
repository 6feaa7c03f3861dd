// Background threads on the virtual clock: a thread that waits on an event with a period runs its
// work exactly as often as the advanced time allows, and a set event wakes it before Advance returns.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/SyncObjs.h"
#include "platform/base/Thread.h"

namespace platform {
namespace {

// Counts the periods that pass quietly, noting the clock at each; a wake only restarts the wait.
class TTicker : public TThread {
public:
  explicit TTicker(uint32_t period) : FPeriod(period) {}
  ~TTicker() override {
    Terminate();
    WaitFor();
  }
  void Wake() { FEvent.SetEvent(); }
  std::vector<uint32_t> Ticks;  // read by the test between Advance calls only
  std::atomic<int> Wakes = 0;

protected:
  void Execute() override {
    while (!Terminated()) {
      if (FEvent.WaitFor(FPeriod)) {
        ++Wakes;
        continue;
      }
      Ticks.push_back(GetTickCount());
    }
  }
  void TerminatedSet() override { FEvent.SetEvent(); }

private:
  const uint32_t FPeriod;
  TEvent FEvent;
};

TEST(VirtualClockThreads, PeriodicWorkRunsOncePerPeriodOfAdvancedTime) {
  TVirtualClockScope scope;
  const uint32_t start = GetTickCount();
  TTicker ticker(400);
  ticker.Start();
  scope.Clock().Advance(1000);
  EXPECT_EQ(ticker.Ticks, (std::vector<uint32_t>{start + 400, start + 800}));
  scope.Clock().Advance(199);
  EXPECT_EQ(ticker.Ticks.size(), 2u);
  scope.Clock().Advance(1);
  EXPECT_EQ(ticker.Ticks.size(), 3u);
  EXPECT_EQ(GetTickCount(), start + 1200);
}

TEST(VirtualClockThreads, AWakeRestartsThePeriodBeforeTimeMoves) {
  TVirtualClockScope scope;
  const uint32_t start = GetTickCount();
  TTicker ticker(400);
  ticker.Start();
  scope.Clock().Advance(300);
  ticker.Wake();
  scope.Clock().Advance(300);  // 600: the period restarted at 300
  EXPECT_EQ(ticker.Wakes, 1);
  EXPECT_TRUE(ticker.Ticks.empty());
  scope.Clock().Advance(100);
  EXPECT_EQ(ticker.Ticks, (std::vector<uint32_t>{start + 700}));
}

TEST(VirtualClockThreads, EventsOutsideThreads) {
  TVirtualClockScope scope;
  TEvent autoReset, manual(true);
  EXPECT_FALSE(autoReset.WaitFor(0));
  autoReset.SetEvent();
  EXPECT_TRUE(autoReset.WaitFor(0));
  EXPECT_FALSE(autoReset.WaitFor(0)) << "an auto-reset event lets one wait through";
  manual.SetEvent();
  EXPECT_TRUE(manual.WaitFor(INFINITE));
  EXPECT_TRUE(manual.WaitFor(0));
  manual.ResetEvent();
  EXPECT_FALSE(manual.WaitFor(0));
}

}  // namespace
}  // namespace platform
