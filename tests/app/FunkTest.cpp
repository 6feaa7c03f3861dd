#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "app/funk.h"
#include "platform/base/InstanceGuard.h"

using namespace app;
using namespace platform;

namespace {

std::string UniqueName() {
  std::random_device rd;
  return "ludra-test-" + std::to_string(rd()) + std::to_string(::getpid());
}

}  // namespace

TEST(Funk, ReplaceAll) {
  struct Case {
    const char* source;
    const char* oldText;
    const char* newText;
    const char* result;
  } cases[] = {
      {"pics/big/a.jpg", "/", "\\", "pics\\big\\a.jpg"},
      {"aaa", "aa", "X", "Xa"},     // no overlap: only the first two
      {"abc", "", "X", "abc"},      // an empty pattern changes nothing
      {"aXb", "X", "XX", "aXXb"},   // replaced text is not scanned again
      {"XX", "X", "", ""},
      {"abc", "abcd", "X", "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.source, c.oldText, c.newText), c.result) << c.source;
}

TEST(Funk, IsWindows2000OrLater) { EXPECT_TRUE(IsWindows2000OrLater()); }

TEST(Funk, CheckSingleInstanceReportsTheNameTakenOnceItIsHeld) {
  CheckSingleInstance();  // takes the name, unless another copy already holds it
  EXPECT_TRUE(CheckSingleInstance());
}

TEST(InstanceGuard, OneHolderAtATimeUntilItGoes) {
  std::string name = UniqueName();
  {
    TInstanceGuard first(name);
    EXPECT_EQ(first.State(), igsAcquired);
    TInstanceGuard second(name);
    EXPECT_EQ(second.State(), igsHeldElsewhere);
    TInstanceGuard other(name + "x");
    EXPECT_EQ(other.State(), igsAcquired);
  }
  TInstanceGuard again(name);
  EXPECT_EQ(again.State(), igsAcquired);
}

TEST(InstanceGuard, HoldEndsWhenTheHoldingProcessIsKilled) {
  std::string name = UniqueName();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TInstanceGuard guard(name);
    char ok = guard.State() == igsAcquired ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    ::pause();  // held until killed
    ::_exit(0);
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  EXPECT_EQ(ok, 'y');
  EXPECT_EQ(TInstanceGuard(name).State(), igsHeldElsewhere);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(TInstanceGuard(name).State(), igsAcquired);
  ::close(ready[0]);
  ::close(ready[1]);
}
