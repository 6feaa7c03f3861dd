#pragma once
// A list of 32-bit integers (style maps, counters, colour tables).
#include <cstdint>
#include <vector>

#include "platform/base/Object.h"

namespace richdoc {

class TDVIntegerList : public platform::TObject {
public:
  TDVIntegerList() = default;
  // count copies of value.
  static TDVIntegerList CreateFilled(int count, int32_t value);
  static TDVIntegerList CreateCopy(const TDVIntegerList& source);

  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError outside 0..Count-1.
  int32_t GetValue(int index) const;
  void SetValue(int index, int32_t value);
  int32_t operator[](int index) const { return GetValue(index); }
  // Index of the new value.
  int AddValue(int32_t value);
  void InsertValue(int index, int32_t value);
  void Delete(int index);
  void Clear() { FItems.clear(); }
  int IndexOf(int32_t value) const;
  // The index of the value when present, else appended.
  int AddUnique(int32_t value);
  void Assign(const TDVIntegerList& source);
  // Clears, then holds count copies of value.
  void Fill(int32_t value, int count);
  void SortAscending();
  const std::vector<int32_t>& Values() const { return FItems; }

private:
  size_t CheckedIndex(int index) const;
  std::vector<int32_t> FItems;
};

}  // namespace richdoc
