#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/FirstFailure.h"
#include "platform/base/ScopeGuard.h"
#include "platform/base/Stream.h"

using namespace platform;

namespace {

// What a loader's catch of EDataError lets through.
template <class Raise>
bool CaughtAsDataError(Raise raise) {
  try {
    raise();
  } catch (const EDataError& e) {
    EXPECT_FALSE(e.Error().Message().empty());
    return true;
  } catch (const std::exception&) {
    return false;
  }
  return false;
}

}  // namespace

TEST(DataError, OnlyMarkedErrorsMeanBadData) {
  EXPECT_TRUE(CaughtAsDataError([] { throw EReadError("Stream read error"); }));
  EXPECT_TRUE(CaughtAsDataError([] { throw EBadData<EInvalidOperation>("bad"); }));
  EXPECT_FALSE(CaughtAsDataError([] { throw ERangeError("Scan line 9 outside a bitmap of 4 rows"); }));
  EXPECT_FALSE(CaughtAsDataError([] { throw EStreamError("Stream cannot change its size"); }));
  EXPECT_FALSE(CaughtAsDataError([] { throw EFOpenError("Cannot open file"); }));
  EXPECT_FALSE(CaughtAsDataError([] { throw std::out_of_range("vector::at"); }));

  // A short read is still a stream error, and the mark keeps the class and message it was raised with.
  TMemoryStream stream;
  char byte;
  EXPECT_THROW(stream.ReadBuffer(&byte, 1), EStreamError);
  try {
    throw EBadData<EInvalidOperation>("bad picture");
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "bad picture");
    EXPECT_EQ(&dynamic_cast<const EDataError&>(e).Error(), &e);
  }
}

TEST(ScopeGuard, CleansUpOnEveryWayOutUnlessDismissed) {
  int cleanUps = 0;
  {
    TScopeGuard guard([&] { ++cleanUps; });
  }
  EXPECT_EQ(cleanUps, 1);

  EXPECT_THROW(
      {
        TScopeGuard guard([&] { ++cleanUps; });
        throw std::logic_error("fault");
      },
      std::logic_error);
  EXPECT_EQ(cleanUps, 2);

  {
    TScopeGuard guard([&] { ++cleanUps; });
    guard.Dismiss();
  }
  EXPECT_EQ(cleanUps, 2);

  // A clean-up that raises as its scope ends normally passes the error on.
  EXPECT_THROW({ TScopeGuard guard([] { throw EInvalidOperation("clean-up failed"); }); }, EInvalidOperation);
}

TEST(FirstFailure, EveryStepRunsAndTheFirstFailureIsPassedOnAsRaised) {
  TFirstFailure failure;
  std::vector<int> ran;
  failure.Run([&] { ran.push_back(1); });
  EXPECT_FALSE(failure.Failed());
  failure.Run([&] {
    ran.push_back(2);
    throw std::logic_error("first");
  });
  failure.Run([&] {
    ran.push_back(3);
    throw EInvalidOperation("second");
  });
  failure.Run([&] { ran.push_back(4); });
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(failure.Failed());
  try {
    failure.Rethrow();
    ADD_FAILURE() << "the first failure was dropped";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "first");
  }
  EXPECT_NO_THROW(failure.Rethrow());  // passed on once

  // Not only our own exception types: whatever was raised reaches the caller as it was.
  TFirstFailure other;
  other.Run([] { throw 42; });
  EXPECT_THROW(other.Rethrow(), int);
}
