/*
 * Turns the minimum, maximum and percent of each column into final widths. PercentColumnWidths
 * picks the route: pinning percents to a given width, finding a natural width, or plain
 * interpolation. The routes lean on SpreadAmount to hand out whole pixels without losing any to
 * rounding. The three input arrays run in parallel and must be equally long, as they are indexed
 * without checks. Totals are summed in 64 bits so that many wide columns can't overflow them.
 */
#include "htmlview/layout/TableColumns.h"

#include <algorithm>

#include "htmlview/layout/SectionBase.h"

namespace htmlview {

namespace {

std::vector<int> Columns(size_t n, bool (*pick)(int32_t percent), const TIntArray& percents) {
  std::vector<int> result;
  for (size_t i = 0; i < n; ++i)
    if (pick(percents[i])) result.push_back(static_cast<int>(i));
  return result;
}

bool HasPercent(int32_t p) { return p > 0; }
bool NoPercent(int32_t p) { return p <= 0; }

}  // namespace

int64_t SumOf(const TIntArray& values) {
  int64_t sum = 0;
  for (int32_t v : values) sum += v;
  return sum;
}

// Works with running totals: each column gets the rounded total up to itself less what was already
// given, so rounding errors never pile up. Amount 10 over weights 1, 1, 1 has totals 3, 6, 10 and
// so shares 3, 3, 4. The weight at position k belongs to indices[k], not to values[k], and a
// negative one counts as 0.
void SpreadAmount(TIntArray& values, const std::vector<int>& indices, const TIntArray& weights, int64_t amount,
                  bool equalWhenZero) {
  if (indices.empty() || amount == 0) return;
  int64_t total = 0;
  for (int32_t w : weights) total += std::max(w, 0);
  const int64_t n = static_cast<int64_t>(indices.size());
  int64_t given = 0, acc = 0;
  for (size_t k = 0; k < indices.size(); ++k) {
    int64_t upTo = 0;  // what the columns up to this one get together
    if (total > 0) {
      acc += std::max(weights[k], 0);
      upTo = amount * acc / total;
    } else if (equalWhenZero) {
      upTo = amount * static_cast<int64_t>(k + 1) / n;
    } else {
      // The total is reached at the first index, so the later ones add 0.
      upTo = amount;
    }
    int32_t& v = values[static_cast<size_t>(indices[k])];
    v = Clamp32(v + upTo - given);
    given = upTo;
  }
}

TIntArray InterpolateWidths(const TIntArray& minWidths, const TIntArray& maxWidths, int32_t width) {
  const int64_t minTotal = SumOf(minWidths), maxTotal = SumOf(maxWidths);
  if (minTotal >= width) return minWidths;
  // Equal totals must leave here, or the division below would be by zero. Past this point minTotal
  // < width < maxTotal. Minimums 10, 20 and maximums 30, 60 at width 60 give the fraction 30/60,
  // so 20 and 40.
  if (width >= maxTotal || maxTotal == minTotal) return maxWidths;
  TIntArray result(minWidths.size());
  for (size_t i = 0; i < result.size(); ++i)
    result[i] = Clamp32(minWidths[i] + int64_t{maxWidths[i] - minWidths[i]} * (width - minTotal) / (maxTotal - minTotal));
  return result;
}

TIntArray AllocateByPercents(const TIntArray& minWidths, const TIntArray& maxWidths, const TIntArray& percents,
                             int32_t width) {
  const size_t n = minWidths.size();
  TIntArray result(n);
  // A pinned column has a minimum above its percent share and stays at that minimum, so later
  // steps neither grow nor cut it.
  std::vector<bool> pinned(n, false);
  for (size_t i = 0; i < n; ++i) {
    result[i] = minWidths[i];
    if (percents[i] <= 0) continue;
    const int64_t share = int64_t{width} * percents[i] / 1000;
    if (minWidths[i] > share) pinned[i] = true;
    else result[i] = static_cast<int32_t>(share);
  }
  // The unpinned percent columns with their percents as weights.
  auto unpinned = [&](std::vector<int>& indices, TIntArray& weights) {
    indices.clear();
    weights.clear();
    for (size_t i = 0; i < n; ++i)
      if (percents[i] > 0 && !pinned[i]) {
        indices.push_back(static_cast<int>(i));
        weights.push_back(percents[i]);
      }
  };
  std::vector<int> indices;
  TIntArray weights;
  // Positive when the shares and minimums leave space to hand out, negative when together they
  // overrun the width.
  const int64_t leftover = width - SumOf(result);
  if (leftover > 0) {
    const std::vector<int> free = Columns(n, NoPercent, percents);
    if (free.empty()) {
      // Every column has a percent: the unpinned ones grow by percent. When all are pinned the
      // remainder below goes to the first column.
      unpinned(indices, weights);
      SpreadAmount(result, indices, weights, leftover, false);
    } else {
      TIntArray flex;
      int64_t flexTotal = 0;
      for (int i : free) {
        flex.push_back(maxWidths[static_cast<size_t>(i)] - minWidths[static_cast<size_t>(i)]);
        flexTotal += flex.back();
      }
      // When the free columns could use less than half of the leftover, their weights are cleared
      // and they share it equally. With 100 left over and a flex of 40, 40 < 50 picks the equal
      // split.
      if (flexTotal <= 0 || flexTotal < leftover / 2) std::fill(flex.begin(), flex.end(), 0);
      SpreadAmount(result, free, flex, leftover, true);
    }
  } else if (leftover < 0) {
    // Cutting can push a column to its minimum, which pins it and leaves excess for the others,
    // hence the repeats. Width 300, minimums 50, 140, 100 and percents 500, 500, 0 start at 150,
    // 150, 100. The first pass cuts 50 each, giving 100 and a pinned 140; the second takes the
    // last 40 from the first column, giving 60, 140, 100.
    for (int pass = 0; pass < 4; ++pass) {
      const int64_t excess = SumOf(result) - width;
      unpinned(indices, weights);
      if (excess <= 0 || indices.empty()) break;
      TIntArray cut(n, 0);
      SpreadAmount(cut, indices, weights, excess, false);
      for (int i : indices) {
        const size_t k = static_cast<size_t>(i);
        if (result[k] - cut[k] < minWidths[k]) {
          result[k] = minWidths[k];
          pinned[k] = true;
        } else {
          result[k] -= cut[k];
        }
      }
    }
  }
  // The remainder step below writes to result[0], so it needs at least one column.
  if (n == 0) return result;
  const int64_t rest = width - SumOf(result);
  if (rest > 0) {
    result[0] = Clamp32(result[0] + rest);
  } else if (rest < 0) {
    // Only the first column not pinned gives way, and not below its minimum, so the sum may stay
    // above the width.
    for (size_t i = 0; i < n; ++i)
      if (!pinned[i]) {
        result[i] = std::max(minWidths[i], Clamp32(result[i] + rest));
        break;
      }
  }
  return result;
}

TIntArray NaturalPercentWidths(const TIntArray& minWidths, const TIntArray& maxWidths, const TIntArray& percents,
                               int32_t width) {
  const size_t n = minWidths.size();
  const int64_t percentSum = SumOf(percents);
  const std::vector<int> free = Columns(n, NoPercent, percents);
  const std::vector<int> fixed = Columns(n, HasPercent, percents);
  int64_t freeMax = 0;
  for (int i : free) freeMax += maxWidths[static_cast<size_t>(i)];
  // The table width at which every percent column reaches its maximum: a maximum of 100 at 250
  // (25%) asks for 400.
  int64_t natural = 0;
  for (int i : fixed)
    natural = std::max(natural, int64_t{maxWidths[static_cast<size_t>(i)]} * 1000 / percents[static_cast<size_t>(i)]);
  // The free columns' share of the width; with percents of 100% or more they have none to
  // scale from (and need a wide table only when they hold something).
  const int64_t freeTerm = percentSum >= 1000 ? (freeMax > 0 ? 30000 : 0) : freeMax * 1000 / (1000 - percentSum);
  natural = std::max(natural, freeTerm);

  // The table takes its natural width, not the whole width offered. With natural 400 and one
  // column at 250, that column gets 100 and the free ones share 300.
  if (width >= natural) {
    TIntArray result(n, 0);
    for (int i : fixed) result[static_cast<size_t>(i)] = Clamp32(natural * percents[static_cast<size_t>(i)] / 1000);
    TIntArray weights;
    for (int i : free) weights.push_back(maxWidths[static_cast<size_t>(i)]);
    SpreadAmount(result, free, weights, std::max<int64_t>(0, natural * (1000 - percentSum) / 1000), true);
    return result;
  }
  // Percents too small for their column's minimum are dropped; the rest share what is left.
  TIntArray mins = minWidths, maxs = maxWidths;
  // Dropped columns take their minimums out of the room and their percents out of the base. At
  // width 200 with percents 100 and 400 and minimums 50 and 30, the first share is 20 < 50, so it
  // is dropped; the second gets 150 * 400 / 900 = 66.
  int64_t room = width, droppedPercent = 0;
  std::vector<int> kept;
  for (int i : fixed) {
    const size_t k = static_cast<size_t>(i);
    if (int64_t{width} * percents[k] / 1000 < minWidths[k]) {
      droppedPercent += percents[k];
      room -= minWidths[k];
    } else {
      kept.push_back(i);
    }
  }
  const int64_t base = 1000 - droppedPercent;
  for (int i : kept) {
    const size_t k = static_cast<size_t>(i);
    const int64_t share = base > 0 && room > 0 ? room * percents[k] / base : 0;
    // Equal minimum and maximum keep InterpolateWidths from changing a kept column; the dropped
    // and free ones absorb the difference.
    mins[k] = maxs[k] = std::max(minWidths[k], Clamp32(share));
  }
  return InterpolateWidths(mins, maxs, width);
}

TIntArray PercentColumnWidths(const TIntArray& minWidths, const TIntArray& maxWidths, const TIntArray& percents,
                              int32_t width, bool hasWidth) {
  // Tested first, so the routes below can count on some width beyond the minimums.
  if (SumOf(minWidths) >= width) return minWidths;
  if (hasWidth) return AllocateByPercents(minWidths, maxWidths, percents, width);
  const int64_t percentSum = SumOf(percents);
  if (percentSum >= 1 && percentSum <= 1000) return NaturalPercentWidths(minWidths, maxWidths, percents, width);
  return InterpolateWidths(minWidths, maxWidths, width);
}

}  // namespace htmlview
