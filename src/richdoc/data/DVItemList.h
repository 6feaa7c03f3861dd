#pragma once
// The item list of a document: one string and one item object per item, in document order. The
// list does not free the items; the document that owns the list does. A range is removed in one
// step, so deleting many items costs one move of the tail.
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/AnsiString.h"

namespace richdoc {

class TCustomDVItemInfo;

class TDVItemList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError outside 0..Count-1.
  const platform::AnsiString& Strings(int index) const { return FItems[Checked(index)].Text; }
  void SetString(int index, std::string_view s) { FItems[Checked(index)].Text = platform::AnsiString(s); }
  TCustomDVItemInfo* Objects(int index) const { return FItems[Checked(index)].Item; }

  void AddObject(platform::AnsiString s, TCustomDVItemInfo* item) { FItems.push_back({std::move(s), item}); }
  // index may be Count (append).
  void InsertObject(int index, platform::AnsiString s, TCustomDVItemInfo* item);
  // Inserts the texts and items at index in their order, moving the tail once; the list takes the
  // texts and the items (the pairs are left empty). EListError, nothing taken, outside 0..Count.
  void InsertObjects(int index, std::vector<std::pair<platform::AnsiString, std::unique_ptr<TCustomDVItemInfo>>>& slots);
  // Removes count slots from index on (cut at the end).
  void DeleteRange(int index, int count);
  void Clear() { FItems.clear(); }
  int IndexOfObject(const TCustomDVItemInfo* item) const;

private:
  struct TSlot {
    platform::AnsiString Text;
    TCustomDVItemInfo* Item = nullptr;
  };
  size_t Checked(int index) const;
  std::vector<TSlot> FItems;
};

}  // namespace richdoc
