#pragma once
// The median the benchmarks report over their repeated runs (0 for none; the mean of the two
// middle values for an even count).
#include <algorithm>
#include <vector>

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}
