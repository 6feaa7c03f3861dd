#pragma once
// The arithmetic of table column widths: spreading a width over a span of columns and sharing
// the width a table lays out at among its columns, from their minimum and maximum widths and
// their percents (in tenths, so 500 is 50%).
#include <cstdint>
#include <vector>

namespace htmlview {

using TIntArray = std::vector<int32_t>;

// Adds amount to values[i] for every i in indices, in proportion to the matching weights. When
// the weights sum to 0 or less the amount is shared equally (equalWhenZero) or all goes to the
// first index. The shares add up to amount exactly.
void SpreadAmount(TIntArray& values, const std::vector<int>& indices, const TIntArray& weights, int64_t amount,
                  bool equalWhenZero);

int64_t SumOf(const TIntArray& values);

// Minimums when they fill the width, maximums when the width holds them (or they equal the
// minimums), else each column between its minimum and maximum by the same fraction.
TIntArray InterpolateWidths(const TIntArray& minWidths, const TIntArray& maxWidths, int32_t width);

// The column widths of a table of that width (already less its cell spacing). hasWidth: the
// table has a width of its own (pixels or percent), so percents are taken of it.
TIntArray PercentColumnWidths(const TIntArray& minWidths, const TIntArray& maxWidths, const TIntArray& percents,
                              int32_t width, bool hasWidth);

// The table of fixed width shares out its width: percent columns by their percent (never below
// their minimum), the others from their minimum up.
TIntArray AllocateByPercents(const TIntArray& minWidths, const TIntArray& maxWidths, const TIntArray& percents,
                             int32_t width);

// A table without a width whose percents sum to 1..1000: its natural width, or when that does
// not fit, the percents that still fit scaled to the room.
TIntArray NaturalPercentWidths(const TIntArray& minWidths, const TIntArray& maxWidths, const TIntArray& percents,
                               int32_t width);

}  // namespace htmlview
