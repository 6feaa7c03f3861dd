/*
 * Keeps owned items in order and moves them to and from streams and list files. New items come
 * from Add, also when loading or assigning, so each has the container's defaults before its own
 * data arrives. Work that replaces the whole content runs in one update bracket. The indexed form
 * has a table of record positions after the count, which loading skips because it reads the
 * records in order.
 */
#include "controlkit/lists/SkinCustomContainer.h"

#include "controlkit/lists/SkinListFile.h"
#include "platform/base/Exception.h"

namespace controlkit {

TSkinCustomContainer::TSkinCustomContainer(TSkinListType listType, platform::TComponent* owner)
    : TSkinBaseController(owner), FListType(listType) {}

TSkinCustomContainer::~TSkinCustomContainer() {
  // Items must not report to a container that is going.
  BeginUpdate();
  FreeItems();
}

void TSkinCustomContainer::FreeItems() {
  std::vector<TSkinListItem*> items;
  // FItems is emptied before the items are freed, so code that runs while they go finds an empty
  // list instead of dead pointers.
  items.swap(FItems);
  for (TSkinListItem* item : items) item->Free();
}

TSkinListItem* TSkinCustomContainer::GetItem(int index) const {
  if (index < 0 || index >= static_cast<int>(FItems.size())) throw platform::EListError("List index out of bounds");
  return FItems[static_cast<size_t>(index)];
}

TSkinListItem* TSkinCustomContainer::Add() {
  std::unique_ptr<TSkinListItem> created = CreateItem();
  TSkinListItem* item = created.get();
  // The setters called by InitItem would each report a change; this bracket drops those reports,
  // and the container sends its own once the item is in the list.
  item->BeginUpdate();
  InitItem(*item);
  item->EndUpdate(false);
  InsertComponent(created.release());
  FItems.push_back(item);
  Changed();
  return item;
}

void TSkinCustomContainer::InitItem(TSkinListItem& item) { item.SetCompressed(FDefaultCompressed); }

void TSkinCustomContainer::Delete(int index) {
  TSkinListItem* item = GetItem(index);
  FItems.erase(FItems.begin() + index);
  item->Free();
  Changed();
}

void TSkinCustomContainer::Clear() {
  if (FItems.empty()) return;
  FreeItems();
  Changed();
}

void TSkinCustomContainer::LoadFromStream(platform::TStream& stream, bool indexed) {
  TUpdateScope<TSkinCustomContainer> bracket(*this);
  // The old items go before the count is read, so a failure there leaves the list empty.
  FreeItems();
  // Every item takes at least its flags byte, and a table entry when indexed.
  const int32_t count = ReadCheckedCount(stream, indexed ? 5 : 1);
  if (count <= 0) return;
  if (indexed) stream.Seek(4 * static_cast<int64_t>(count), platform::soCurrent);
  // Add comes before the read, so an item whose record fails stays in the list as far as it was
  // filled.
  for (int32_t i = 0; i < count; ++i) Add()->LoadFromStream(stream);
}

void TSkinCustomContainer::SaveToStream(platform::TStream& stream, bool indexed) {
  const auto count = static_cast<int32_t>(FItems.size());
  stream.WriteBuffer(&count, 4);
  if (!indexed) {
    for (TSkinListItem* item : FItems) item->SaveToStream(stream);
    return;
  }
  if (count <= 0) return;
  const int64_t table = stream.Position();
  // Zeros hold the table's place until the record positions are known. For two items written at
  // stream position 0, the table starts at 4 and the first record at 12.
  std::vector<int32_t> positions(static_cast<size_t>(count), 0);
  stream.WriteBuffer(positions.data(), 4 * static_cast<int64_t>(count));
  for (size_t i = 0; i < FItems.size(); ++i) {
    positions[i] = static_cast<int32_t>(stream.Position());
    FItems[i]->SaveToStream(stream);
  }
  const int64_t end = stream.Position();
  stream.SetPosition(table);
  stream.WriteBuffer(positions.data(), 4 * static_cast<int64_t>(count));
  // Back behind the last record, so the caller can go on writing there.
  stream.SetPosition(end);
}

void TSkinCustomContainer::LoadFromFile(const platform::AnsiString& fileName) {
  platform::TFileStream file(fileName, platform::fmOpenRead);
  uint8_t magic[ListMagicSize] = {};
  if (file.Read(magic, ListMagicSize) != ListMagicSize || ListTypeOfMagic(magic) != FListType)
    throw platform::Exception(CannotOpenMessage(fileName, ClassName()));
  LoadFromStream(file, true);
}

void TSkinCustomContainer::SaveToFile(const platform::AnsiString& fileName) {
  // The list is built in memory first, so an item that fails to save leaves the existing file
  // untouched.
  platform::TMemoryStream data;
  data.WriteBuffer(ListFileMagic(FListType).data(), ListMagicSize);
  SaveToStream(data, true);
  platform::WriteFileAtomically(fileName, data.Memory(), static_cast<size_t>(data.Size()));
}

void TSkinCustomContainer::Assign(const platform::TPersistent* source) {
  auto* other = dynamic_cast<const TSkinCustomContainer*>(source);
  if (!other) {
    TSkinBaseController::Assign(source);
    return;
  }
  // Assigning a list to itself would free the very items it is about to copy.
  if (other == this) return;
  TUpdateScope<TSkinCustomContainer> bracket(*this);
  FDefaultCompressed = other->FDefaultCompressed;
  FreeItems();
  for (TSkinListItem* item : other->FItems) Add()->Assign(item);
}

}  // namespace controlkit
