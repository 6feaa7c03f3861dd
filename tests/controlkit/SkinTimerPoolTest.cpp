#include <gtest/gtest.h>

#include "controlkit/base/SkinTimerPool.h"
#include "platform/base/Clock.h"
#include "platform/base/Exception.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/UiDriver.h"

using namespace controlkit;

namespace {

class SkinTimerPoolTest : public testing::Test {
protected:
  void SetUp() override { platform::ResetUi(); }
  void TearDown() override { platform::ResetUi(); }

  // A pool ticking every 50 ms, as the application object makes it.
  static void MakeFast(TSkinTimerPool& pool) {
    pool.BeginLoading();
    pool.SetMinInterval(50);
    pool.EndLoading();
  }

  platform::TVirtualClockScope FClock;
  platform::TUiDriver FDriver;
};

}  // namespace

TEST_F(SkinTimerPoolTest, RunsEntriesByDivisorUntilTheirLimit) {
  TSkinTimerPool pool;
  MakeFast(pool);
  EXPECT_EQ(pool.MinInterval(), 50);
  pool.SetMinInterval(10);  // ignored at run time
  EXPECT_EQ(pool.MinInterval(), 50);
  std::vector<int> fired;
  pool.OnTimer = [&](platform::TObject* sender, int ident) {
    EXPECT_EQ(sender, &pool);
    fired.push_back(ident);
  };
  pool.AddTimer(1, 1);
  pool.AddTimer(2, 2, 2);
  int own = 0;
  pool.AddTimer(3, 3, 0, [&](platform::TObject*, int) { ++own; });
  FDriver.Advance(49);
  EXPECT_TRUE(fired.empty());
  // Ticks 1..6: entry 1 every tick, entry 2 on ticks 2 and 4 only, entry 3 on 3 and 6 by itself.
  FDriver.Advance(251);
  EXPECT_EQ(fired, (std::vector<int>{1, 1, 2, 1, 1, 2, 1, 1}));
  EXPECT_EQ(own, 2);
  EXPECT_FALSE(pool.FindTimer(2)->Enabled);
  EXPECT_EQ(pool.FindTimer(1)->Count, 6u);
  pool.SetActive(false);
  FDriver.Advance(500);
  EXPECT_EQ(pool.FindTimer(1)->Count, 6u);
  pool.Clear();
  EXPECT_EQ(pool.TimerCount(), 0);
}

TEST_F(SkinTimerPoolTest, HandlerErrorsGoToTheApplication) {
  TSkinTimerPool pool;
  MakeFast(pool);
  int runs = 0;
  // Each failure is shown in the application's modal error box, answered here.
  for (int i = 0; i < 4; ++i) platform::DialogScript().Answer(platform::mrOk);
  pool.AddTimer(7, 1, 0, [&](platform::TObject*, int) {
    ++runs;
    throw platform::Exception("handler failed");
  });
  FDriver.Advance(100);
  EXPECT_EQ(runs, 2);
  ASSERT_FALSE(platform::Application->ShownErrors().empty());
  EXPECT_EQ(platform::Application->ShownErrors().back().rfind("handler failed", 0), 0u);
}
