#include "htmlview/layout/InlineVector.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace htmlview {
namespace {

struct TInlinePair {
  int32_t A = 7;
  int32_t B = 0;
};

// The value in place shares its room with the heap pointer: growing out of it, and on, keeps
// every value.
TEST(InlineVectorTest, KeepsItsValuesInPlaceAndOnTheHeap) {
  TInlineVector<TInlinePair> v;
  EXPECT_TRUE(v.empty());
  for (int32_t n : {1, 2, 3, 17}) {
    v.clear();
    for (int32_t i = 0; i < n; ++i) v.push_back({i, -i});
    ASSERT_EQ(v.size(), static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_EQ(v[static_cast<size_t>(i)].A, i);
      EXPECT_EQ(v.at(static_cast<size_t>(i)).B, -i);
    }
    EXPECT_EQ(v.back().A, n - 1);
    EXPECT_EQ(v.end() - v.begin(), n);
  }
  EXPECT_THROW((void)v.at(17), std::out_of_range);
  v.assign(40, {});
  ASSERT_EQ(v.size(), 40u);
  EXPECT_EQ(v[39].A, 7);
  TInlineVector<TInlinePair> one;
  one.assign(1, {3, 4});
  EXPECT_EQ(one.data()->A, 3);
  EXPECT_EQ(one[0].B, 4);
}

}  // namespace
}  // namespace htmlview
