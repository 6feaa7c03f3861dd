/*
 * Defines the string list container and the item kind it creates. CreateItem supplies items of the
 * right type to the base container, and Items relies on that when it casts without a check.
 * Whether an item has lines decides both its lifData flag and whether a text block is saved.
 */
#pragma once
// String lists: each item a list of lines, stored as its text (every line ended by CR LF).
#include "controlkit/lists/SkinCustomContainer.h"
#include "platform/base/StringList.h"

namespace controlkit {

class TSkinStringListItem : public TSkinListItem {
public:
  using TSkinListItem::TSkinListItem;
  std::string ClassName() const override { return "TSkinStringListItem"; }

  // Edits made through this reference do not call this item's Changed, while SetItems does.
  platform::TStringList& Items() { return FItems; }
  const platform::TStringList& Items() const { return FItems; }
  void SetItems(const platform::TStringList& value);

  void Clear() override;
  // A single blank line gives a count of 1, so such an item is not empty and its text is stored.
  bool IsEmpty() const override { return FItems.Count() == 0; }
  uint8_t GetFlags() const override;
  void LoadFromStream(platform::TStream& stream) override;
  void SaveToStream(platform::TStream& stream) override;
  void Assign(const platform::TPersistent* source) override;

private:
  platform::TStringList FItems;
};

class TSkinStringList : public TSkinCustomContainer {
public:
  explicit TSkinStringList(platform::TComponent* owner = nullptr) : TSkinCustomContainer(ltStringList, owner) {}
  std::string ClassName() const override { return "TSkinStringList"; }
  TSkinStringListItem* Items(int index) const { return static_cast<TSkinStringListItem*>(GetItem(index)); }

protected:
  std::unique_ptr<TSkinListItem> CreateItem() override { return std::make_unique<TSkinStringListItem>(); }
};

}  // namespace controlkit
