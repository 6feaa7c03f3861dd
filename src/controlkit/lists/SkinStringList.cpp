/*
 * Stores an item's lines as one text block behind the common item header. GetFlags sets lifData
 * when there are lines, SaveToStream then writes the block, and LoadFromStream relies on that bit
 * to know whether a block follows. Loading replaces the lines without calling Changed.
 */
#include "controlkit/lists/SkinStringList.h"

#include "controlkit/lists/SkinListFile.h"

namespace controlkit {

void TSkinStringListItem::SetItems(const platform::TStringList& value) {
  FItems = value;
  Changed();
}

void TSkinStringListItem::Clear() {
  FItems.Clear();
  Changed();
}

uint8_t TSkinStringListItem::GetFlags() const {
  return static_cast<uint8_t>(TSkinListItem::GetFlags() | (IsEmpty() ? 0 : lifData));
}

void TSkinStringListItem::LoadFromStream(platform::TStream& stream) {
  uint8_t flags = ReadItemHeader(stream);
  if (!(flags & lifData)) {
    FItems.Clear();
    return;
  }
  platform::TMemoryStream text;
  ReadStoredBlock(stream, Compressed(), text);
  FItems.SetText(std::string_view(reinterpret_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size())));
}

void TSkinStringListItem::SaveToStream(platform::TStream& stream) {
  WriteItemHeader(stream);
  if (IsEmpty()) return;
  platform::AnsiString text = FItems.Text();
  WriteStoredBlock(stream, Compressed(), text.data(), static_cast<int64_t>(text.size()));
}

void TSkinStringListItem::Assign(const platform::TPersistent* source) {
  // The lines are copied before the base call because that ends in Changed, and listeners should
  // find the new lines in place.
  if (auto* other = dynamic_cast<const TSkinStringListItem*>(source)) FItems = other->FItems;
  TSkinListItem::Assign(source);
}

}  // namespace controlkit
