#include <gtest/gtest.h>

#include "htmlview/layout/TableColumns.h"

using namespace htmlview;

namespace {

TEST(TableColumnsTest, SpreadingAddsExactlyTheAmount) {
  struct TCase {
    TIntArray Weights;
    bool EqualWhenZero;
    TIntArray Result;
  } cases[] = {
      {{1, 1, 1}, false, {3, 3, 4}},  // thirds of 10, the remainder where the cumulated share rounds
      {{0, 0, 0}, true, {3, 3, 4}},
      {{0, 0, 0}, false, {10, 0, 0}},
      {{2, 0, 3}, false, {4, 0, 6}},
  };
  for (const TCase& c : cases) {
    TIntArray values(3, 0);
    SpreadAmount(values, {0, 1, 2}, c.Weights, 10, c.EqualWhenZero);
    EXPECT_EQ(values, c.Result);
  }
}

TEST(TableColumnsTest, InterpolationBetweenMinimumsAndMaximums) {
  const TIntArray mins{10, 20}, maxs{30, 60};
  EXPECT_EQ(InterpolateWidths(mins, maxs, 20), mins);
  EXPECT_EQ(InterpolateWidths(mins, maxs, 200), maxs);
  EXPECT_EQ(InterpolateWidths(mins, maxs, 60), (TIntArray{20, 40}));
  EXPECT_EQ(InterpolateWidths({10, 20}, {10, 20}, 40), (TIntArray{10, 20}));
}

TEST(TableColumnsTest, FixedWidthTablesShareByPercent) {
  // 50% of 200, the free column from its minimum up to the rest.
  EXPECT_EQ(AllocateByPercents({10, 10}, {20, 300}, {500, 0}, 200), (TIntArray{100, 100}));
  // Little flexibility against much room: the free columns share it equally.
  EXPECT_EQ(AllocateByPercents({10, 10, 10}, {20, 12, 12}, {500, 0, 0}, 200), (TIntArray{100, 50, 50}));
  // Percents over 100% give back the excess by percent, never below a minimum.
  EXPECT_EQ(AllocateByPercents({10, 90}, {10, 90}, {800, 800}, 200), (TIntArray{100, 100}));
  EXPECT_EQ(AllocateByPercents({10, 150}, {10, 150}, {800, 800}, 200), (TIntArray{50, 150}));
  // Every percent pinned at its minimum: the leftover goes to the first column.
  EXPECT_EQ(AllocateByPercents({80, 80}, {80, 80}, {100, 100}, 200), (TIntArray{120, 80}));
}

TEST(TableColumnsTest, NaturalWidthOfPercentColumns) {
  // Percents of exactly 100% and no free column: the free term counts for nothing.
  EXPECT_EQ(NaturalPercentWidths({14, 14}, {44, 44}, {500, 500}, 398), (TIntArray{44, 44}));
  EXPECT_EQ(NaturalPercentWidths({14, 14}, {44, 24}, {300, 700}, 398), (TIntArray{43, 102}));  // 146 pixels in all
  // 100% with a free column holding something asks for a very wide table: the room is shared.
  EXPECT_EQ(NaturalPercentWidths({14, 14, 14}, {44, 44, 44}, {600, 400, 0}, 300), (TIntArray{180, 120, 14}));
  // A percent too small for its column's minimum is dropped; the other scales to the room left.
  EXPECT_EQ(NaturalPercentWidths({100, 10}, {100, 10}, {100, 900}, 300), (TIntArray{100, 200}));
  EXPECT_EQ(PercentColumnWidths({10, 10}, {50, 50}, {500, 500}, 15, false), (TIntArray{10, 10}));
}

}  // namespace
