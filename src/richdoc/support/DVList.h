#pragma once
// A list that owns its objects: clearing or destroying it frees them, and a slot can be freed or
// given up (the object handed back to the caller) one at a time.
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/Object.h"

namespace richdoc {

template <class T = platform::TObject>
class TDVList : public platform::TObject {
public:
  TDVList() = default;
  ~TDVList() override = default;
  TDVList(const TDVList&) = delete;
  TDVList& operator=(const TDVList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError outside 0..Count-1; a slot freed for reuse holds null.
  T* Items(int index) const { return FItems[CheckedIndex(index)].get(); }
  T* operator[](int index) const { return Items(index); }
  int IndexOf(const T* item) const {
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i].get() == item) return static_cast<int>(i);
    return -1;
  }

  int Add(std::unique_ptr<T> item) {
    FItems.push_back(std::move(item));
    return Count() - 1;
  }
  void Insert(int index, std::unique_ptr<T> item) {
    if (index < 0 || index > Count()) throw platform::EListError("List index out of bounds");
    FItems.insert(FItems.begin() + index, std::move(item));
  }
  // Frees every object, then empties the list.
  virtual void Clear() { FItems.clear(); }
  void FreeAndDelete(int index) { FItems.erase(FItems.begin() + CheckedIndex(index)); }
  // Removes the slot; the object goes to the caller.
  std::unique_ptr<T> RemoveWithoutFree(int index) {
    const size_t i = CheckedIndex(index);
    std::unique_ptr<T> item = std::move(FItems[i]);
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
    return item;
  }

protected:
  size_t CheckedIndex(int index) const {
    if (index < 0 || index >= Count()) throw platform::EListError("List index out of bounds");
    return static_cast<size_t>(index);
  }
  std::vector<std::unique_ptr<T>> FItems;
};

}  // namespace richdoc
