/*
 * Wraps a vector of integers in int-indexed access, with one shared check that throws before a bad
 * index can reach the vector.
 */
#include "richdoc/support/DVIntegerList.h"

#include <algorithm>

#include "platform/base/Exception.h"

namespace richdoc {

TDVIntegerList TDVIntegerList::CreateFilled(int count, int32_t value) {
  TDVIntegerList list;
  list.Fill(value, count);
  return list;
}

TDVIntegerList TDVIntegerList::CreateCopy(const TDVIntegerList& source) {
  TDVIntegerList list;
  list.Assign(source);
  return list;
}

size_t TDVIntegerList::CheckedIndex(int index) const {
  if (index < 0 || index >= Count()) throw platform::EListError("List index out of bounds");
  return static_cast<size_t>(index);
}

int32_t TDVIntegerList::GetValue(int index) const { return FItems[CheckedIndex(index)]; }
void TDVIntegerList::SetValue(int index, int32_t value) { FItems[CheckedIndex(index)] = value; }

int TDVIntegerList::AddValue(int32_t value) {
  FItems.push_back(value);
  return Count() - 1;
}

void TDVIntegerList::InsertValue(int index, int32_t value) {
  // Unlike the shared check, this lets index equal Count, which appends.
  if (index < 0 || index > Count()) throw platform::EListError("List index out of bounds");
  FItems.insert(FItems.begin() + index, value);
}

void TDVIntegerList::Delete(int index) {
  FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(CheckedIndex(index)));
}

int TDVIntegerList::IndexOf(int32_t value) const {
  const auto it = std::find(FItems.begin(), FItems.end(), value);
  // With duplicates in the list, the first one's index is the answer.
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Only this way of adding looks for duplicates, by a search through the list; AddValue and
// InsertValue accept them.
int TDVIntegerList::AddUnique(int32_t value) {
  const int index = IndexOf(value);
  return index >= 0 ? index : AddValue(value);
}

void TDVIntegerList::Assign(const TDVIntegerList& source) {
  if (&source != this) FItems = source.FItems;
}

// A negative count gives an empty list; cast to size_t unclamped, it would ask for an enormous
// one.
void TDVIntegerList::Fill(int32_t value, int count) { FItems.assign(static_cast<size_t>(std::max(count, 0)), value); }

void TDVIntegerList::SortAscending() { std::sort(FItems.begin(), FItems.end()); }

}  // namespace richdoc
