#pragma once
// Owning collections of settings objects (styles, tabs, list levels), after the component
// library's collection: items are made by the collection from the item class it was created
// with, know their collection and index, and copying a collection copies every item.
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/ui/forms/Persistent.h"

namespace richdoc {

class TDVCollection;

class TDVCollectionItem : public platform::TPersistent {
public:
  TDVCollection* Collection() const { return FCollection; }
  // -1 for an item that is in no collection.
  int Index() const { return FIndex; }
  // Moves the item to another place in its collection.
  void SetIndex(int value);
  virtual platform::AnsiString DisplayName() const { return {}; }

private:
  friend class TDVCollection;
  TDVCollection* FCollection = nullptr;
  int FIndex = -1;
};

class TDVCollection : public platform::TPersistent {
public:
  using TItemFactory = std::function<std::unique_ptr<TDVCollectionItem>()>;
  explicit TDVCollection(TItemFactory itemClass) : FItemClass(std::move(itemClass)) {}
  ~TDVCollection() override = default;
  TDVCollection(const TDVCollection&) = delete;
  TDVCollection& operator=(const TDVCollection&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError outside 0..Count-1.
  TDVCollectionItem* GetItem(int index) const;
  TDVCollectionItem* AddItem();
  TDVCollectionItem* InsertItem(int index);
  void Delete(int index);
  void Clear();
  void Move(int from, int to);
  // Items of the collection's class that are in no collection (spares, scratch copies).
  std::unique_ptr<TDVCollectionItem> NewItem() const { return FItemClass(); }
  // Reorders the items stably by less.
  void SortItems(const std::function<bool(const TDVCollectionItem&, const TDVCollectionItem&)>& less);

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
  }
  int UpdateCount() const { return FUpdateCount; }

  // Another collection: this one becomes as many items, each assigned from its counterpart.
  void Assign(const platform::TPersistent* source) override;

protected:
  // Makes a spare item (one in no list, index -1) know this collection, and so its owner.
  void AttachSpare(TDVCollectionItem& item) const { item.FCollection = const_cast<TDVCollection*>(this); }

private:
  void Renumber(size_t from);
  TItemFactory FItemClass;
  std::vector<std::unique_ptr<TDVCollectionItem>> FItems;
  int FUpdateCount = 0;
};

// A collection whose items are all of class T.
template <class T>
class TDVTypedCollection : public TDVCollection {
public:
  using TDVCollection::TDVCollection;
  T* Items(int index) const { return static_cast<T*>(GetItem(index)); }
  T* Add() { return static_cast<T*>(AddItem()); }
};

}  // namespace richdoc
