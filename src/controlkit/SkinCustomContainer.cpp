/*
 * Holds a list of owned items and moves it to and from streams and files. Loading and assigning
 * create their items through Add, so owner and defaults are set in one place, and both work inside
 * an update bracket that silences the Changed call of each Add. A file is a magic for the list
 * type followed by the indexed stream layout.
 */
#include "controlkit/SkinCustomContainer.h"

#include "controlkit/SkinListFile.h"
#include "platform/base/Exception.h"

namespace controlkit {

TSkinCustomContainer::TSkinCustomContainer(uint8_t listType, TSkinCustomComponent* owner)
    : TSkinBaseController(owner), FListType(listType) {}

TSkinCustomContainer::~TSkinCustomContainer() {
  // Items must not report to a container that is going.
  BeginUpdate();
  FItems.clear();
}

TSkinListItem* TSkinCustomContainer::GetItem(int index) const {
  if (index < 0 || index >= static_cast<int>(FItems.size())) throw platform::EListError("List index out of bounds");
  return FItems[static_cast<size_t>(index)].get();
}

TSkinListItem* TSkinCustomContainer::Add() {
  std::unique_ptr<TSkinListItem> item = CreateItem();
  item->SetOwner(this);
  // The item's own bracket covers InitItem; the container reports once, after the item is in the
  // list.
  item->BeginUpdate();
  InitItem(*item);
  item->EndUpdate(false);
  FItems.push_back(std::move(item));
  Changed();
  return FItems.back().get();
}

void TSkinCustomContainer::InitItem(TSkinListItem& item) { item.SetCompressed(FDefaultCompressed); }

void TSkinCustomContainer::Delete(int index) {
  // Called only for its range check, which throws before erase can get a bad iterator.
  GetItem(index);
  FItems.erase(FItems.begin() + index);
  Changed();
}

void TSkinCustomContainer::Clear() {
  if (FItems.empty()) return;
  FItems.clear();
  Changed();
}

void TSkinCustomContainer::LoadFromStream(platform::TStream& stream, bool indexed) {
  TUpdateScope<TSkinCustomContainer> bracket(*this);
  // The old items go before the count is read, so a failing read does not bring them back.
  FItems.clear();
  // Every item takes at least its flags byte, and a table entry when indexed.
  const int32_t count = ReadCheckedCount(stream, indexed ? 5 : 1);
  if (count <= 0) return;
  // Items are read in sequence, so the position table is skipped: 3 items mean 12 bytes.
  if (indexed) stream.Seek(4 * static_cast<int64_t>(count), platform::soCurrent);
  for (int32_t i = 0; i < count; ++i) Add()->LoadFromStream(stream);
}

void TSkinCustomContainer::SaveToStream(platform::TStream& stream, bool indexed) {
  const auto count = static_cast<int32_t>(FItems.size());
  stream.WriteBuffer(&count, 4);
  if (!indexed) {
    for (auto& item : FItems) item->SaveToStream(stream);
    return;
  }
  if (count <= 0) return;
  const int64_t table = stream.Position();
  // Zeros hold the table's place until the positions are known. In a stream begun at 0, two items
  // put the count at 0, the table at 4 and the first item at 12.
  std::vector<int32_t> positions(static_cast<size_t>(count), 0);
  stream.WriteBuffer(positions.data(), 4 * static_cast<int64_t>(count));
  for (size_t i = 0; i < FItems.size(); ++i) {
    positions[i] = static_cast<int32_t>(stream.Position());
    FItems[i]->SaveToStream(stream);
  }
  const int64_t end = stream.Position();
  stream.SetPosition(table);
  stream.WriteBuffer(positions.data(), 4 * static_cast<int64_t>(count));
  // Further writes must continue behind the last item, not behind the table.
  stream.SetPosition(end);
}

void TSkinCustomContainer::LoadFromFile(const platform::AnsiString& fileName) {
  platform::TFileStream file(fileName, platform::fmOpenRead);
  uint8_t magic[ListMagicSize] = {};
  // Checked before loading, so a file of another list type leaves the present items untouched.
  if (file.Read(magic, ListMagicSize) != ListMagicSize || ListTypeOfMagic(magic) != FListType)
    throw platform::Exception(CannotOpenMessage(fileName, ClassName()));
  LoadFromStream(file, true);
}

void TSkinCustomContainer::SaveToFile(const platform::AnsiString& fileName) {
  // Built in memory first: if an item fails to save, the file has not been touched yet.
  platform::TMemoryStream data;
  data.WriteBuffer(ListFileMagic(FListType).data(), ListMagicSize);
  SaveToStream(data, true);
  platform::WriteFileAtomically(fileName, data.Memory(), static_cast<size_t>(data.Size()));
}

void TSkinCustomContainer::Assign(const TSkinCustomContainer& source) {
  // Clearing would otherwise empty the source before it is copied.
  if (&source == this) return;
  TUpdateScope<TSkinCustomContainer> bracket(*this);
  FDefaultCompressed = source.FDefaultCompressed;
  FItems.clear();
  for (const auto& item : source.FItems) Add()->Assign(*item);
}

}  // namespace controlkit
