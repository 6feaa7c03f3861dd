/*
 * Keeps the items in an owning vector and has each one carry its collection and index. Methods
 * that insert, delete, move or sort finish by renumbering from the first slot that changed, which
 * is what keeps an item's index equal to its place.
 */
#include "richdoc/support/DVCollection.h"

#include <algorithm>

#include "platform/base/Exception.h"

namespace richdoc {

void TDVCollectionItem::SetIndex(int value) {
  // Going through the collection renumbers the neighbours too; an item in no collection stays as
  // it is.
  if (FCollection && value != FIndex) FCollection->Move(FIndex, value);
}

TDVCollectionItem* TDVCollection::GetItem(int index) const {
  if (index < 0 || index >= Count()) throw platform::EListError("List index out of bounds");
  return FItems[static_cast<size_t>(index)].get();
}

TDVCollectionItem* TDVCollection::AddItem() { return InsertItem(Count()); }

TDVCollectionItem* TDVCollection::InsertItem(int index) {
  if (index < 0 || index > Count()) throw platform::EListError("List index out of bounds");
  std::unique_ptr<TDVCollectionItem> item = FItemClass();
  TDVCollectionItem* result = item.get();
  result->FCollection = this;
  FItems.insert(FItems.begin() + index, std::move(item));
  Renumber(static_cast<size_t>(index));
  return result;
}

void TDVCollection::Delete(int index) {
  // Called just for its range check, before anything is erased.
  GetItem(index);
  FItems.erase(FItems.begin() + index);
  Renumber(static_cast<size_t>(index));
}

void TDVCollection::Clear() { FItems.clear(); }

void TDVCollection::Move(int from, int to) {
  GetItem(from);
  to = std::clamp(to, 0, Count() - 1);
  // The target counts places after the removal: with A B C D, Move(0, 2) leaves B C D, then puts A
  // at 2, giving B C A D.
  std::unique_ptr<TDVCollectionItem> item = std::move(FItems[static_cast<size_t>(from)]);
  FItems.erase(FItems.begin() + from);
  FItems.insert(FItems.begin() + to, std::move(item));
  Renumber(static_cast<size_t>(std::min(from, to)));
}

void TDVCollection::SortItems(const std::function<bool(const TDVCollectionItem&, const TDVCollectionItem&)>& less) {
  std::stable_sort(FItems.begin(), FItems.end(), [&](const auto& a, const auto& b) { return less(*a, *b); });
  Renumber(0);
}

void TDVCollection::Assign(const platform::TPersistent* source) {
  const auto* other = dynamic_cast<const TDVCollection*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  // Clearing would destroy the very items about to be copied.
  if (other == this) return;
  BeginUpdate();
  Clear();
  for (const auto& item : other->FItems) AddItem()->Assign(item.get());
  EndUpdate();
}

void TDVCollection::Renumber(size_t from) {
  for (size_t i = from; i < FItems.size(); ++i) FItems[i]->FIndex = static_cast<int>(i);
}

}  // namespace richdoc
