/*
 * Tests a library group that opens on the first Symbol call, whereas Find looks without opening
 * anything.
 */
#include <gtest/gtest.h>

#include "platform/base/LazyLibrary.h"

using namespace platform;

TEST(LazyLibraries, OneLibraryMissingLeavesTheGroupClosedAndSaysWhich) {
  TLazyLibraries group({"libm.so.6", "libludra-absent.so.0"});
  EXPECT_EQ(group.Symbol("cos"), nullptr);
  // Null although libm has cos: one absent library keeps the whole group closed.
  EXPECT_EQ(group.Find("cos"), nullptr);
  EXPECT_NE(group.MissingReason("cos").find("libludra-absent.so.0"), std::string::npos) << group.MissingReason("cos");
}

TEST(LazyLibraries, FindsTheFunctionsOfOpenLibrariesAndNamesOneTheyLack) {
  TLazyLibraries group({"libm.so.6"});
  EXPECT_EQ(group.Find("cos"), nullptr);  // not opened yet
  auto* cosine = reinterpret_cast<double (*)(double)>(group.Symbol("cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.0), 1.0);
  // The group is open by now, so the reason names the function and the library searched.
  EXPECT_EQ(group.Symbol("ludra_absent_function"), nullptr);
  EXPECT_EQ(group.MissingReason("ludra_absent_function"), "ludra_absent_function is not in libm.so.6");
}
