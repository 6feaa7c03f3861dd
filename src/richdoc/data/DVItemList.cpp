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

void TDVItemList::InsertObjects(int index, std::vector<std::pair<platform::AnsiString, TCustomDVItemInfo*>> slots) {
  if (index < 0 || index > Count()) throw platform::EListError("List index out of bounds");
  std::vector<TSlot> added;
  added.reserve(slots.size());
  for (auto& [text, item] : slots) added.push_back(TSlot{std::move(text), item});
  FItems.insert(FItems.begin() + index, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

void TDVItemList::DeleteRange(int index, int count) {
  if (count <= 0) return;
  Checked(index);
  const int last = std::min(Count(), index + count);
  FItems.erase(FItems.begin() + index, FItems.begin() + last);
}

int TDVItemList::IndexOfObject(const TCustomDVItemInfo* item) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].Item == item) return static_cast<int>(i);
  return -1;
}

}  // namespace richdoc
