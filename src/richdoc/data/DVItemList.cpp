/*
 * Keeps texts and raw item pointers together in one vector of slots. Checked guards access to an
 * existing slot, while the two inserts test for themselves because they also let the index equal
 * Count.
 */
#include "richdoc/data/DVItemList.h"

#include <algorithm>
#include <iterator>

#include "platform/base/Exception.h"

namespace richdoc {

size_t TDVItemList::Checked(int index) const {
  if (index < 0 || index >= Count()) throw platform::EListError("List index out of bounds");
  return static_cast<size_t>(index);
}

void TDVItemList::InsertObject(int index, platform::AnsiString s, TCustomDVItemInfo* item) {
  if (index < 0 || index > Count()) throw platform::EListError("List index out of bounds");
  FItems.insert(FItems.begin() + index, TSlot{std::move(s), item});
}

void TDVItemList::InsertObjects(int index,
                                std::vector<std::pair<platform::AnsiString, std::unique_ptr<TCustomDVItemInfo>>>& slots) {
  if (index < 0 || index > Count()) throw platform::EListError("List index out of bounds");
  // Moved into place without a copy of the slots between: a document read takes all its items
  // at once.
  const auto at = static_cast<size_t>(index);
  const size_t count = slots.size();
  FItems.resize(FItems.size() + count);
  // Goes from the back because source and target overlap: with 5 slots and 2 inserted at 1, slots
  // 1..4 move to 3..6, the last one first.
  std::move_backward(FItems.begin() + static_cast<std::ptrdiff_t>(at),
                     FItems.end() - static_cast<std::ptrdiff_t>(count), FItems.end());
  for (size_t i = 0; i < count; ++i) FItems[at + i] = TSlot{std::move(slots[i].first), slots[i].second.release()};
}

void TDVItemList::DeleteRange(int index, int count) {
  // Comes before the index check, so an empty range passes quietly at any index, even on an empty
  // list.
  if (count <= 0) return;
  Checked(index);
  // With 5 slots, index 3 and count 10, last is 5 and two slots go.
  const int last = std::min(Count(), index + count);
  FItems.erase(FItems.begin() + index, FItems.begin() + last);
}

int TDVItemList::IndexOfObject(const TCustomDVItemInfo* item) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].Item == item) return static_cast<int>(i);
  return -1;
}

}  // namespace richdoc
