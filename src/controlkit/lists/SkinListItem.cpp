/*
 * Keeps the description, ident and compression setting that list items share, and reads and writes
 * the record header that carries them. GetFlags decides which optional fields follow the flags
 * byte, and ReadItemHeader must take them back in the order WriteItemHeader puts them, so the two
 * have to change together. The setters and Assign report through Changed, whereas reading a header
 * alters the fields without a notice.
 */
#include "controlkit/lists/SkinListItem.h"

#include "controlkit/lists/SkinCustomContainer.h"

namespace controlkit {

uint8_t PixelFormatFlag(TSkinSavePixelFormat format) {
  switch (format) {
    case spfMono: return lifMono;
    case spf4bit: return lif4bit;
    case spf8bit: return lif8bit;
    // spfDefault sets no bit, which PixelFormatFromFlags turns back into spfDefault.
    default: return 0;
  }
}

TSkinSavePixelFormat PixelFormatFromFlags(uint8_t flags) {
  if (flags & lifMono) return spfMono;
  if (flags & lif4bit) return spf4bit;
  if (flags & lif8bit) return spf8bit;
  return spfDefault;
}

void TSkinListItem::SetDescription(const platform::AnsiString& value) {
  if (value == FDescription) return;
  FDescription = value;
  Changed();
}

void TSkinListItem::SetIdent(int32_t value) {
  if (value == FIdent) return;
  FIdent = value;
  Changed();
}

void TSkinListItem::SetCompressed(bool value) {
  if (value == FCompressed) return;
  FCompressed = value;
  Changed();
}

uint8_t TSkinListItem::GetFlags() const {
  uint8_t flags = 0;
  if (FCompressed) flags |= lifCompressed;
  if (!FDescription.empty()) flags |= lifDescription;
  if (FIdent != 0) flags |= lifIdent;
  return flags;
}

uint8_t TSkinListItem::ReadItemHeader(platform::TStream& stream) {
  uint8_t flags = 0;
  stream.ReadBuffer(&flags, 1);
  FCompressed = (flags & lifCompressed) != 0;
  // Optional fields are reset first, so a record without them does not keep values from the item's
  // earlier contents.
  FDescription.clear();
  if (flags & lifDescription) {
    uint8_t len = 0;
    stream.ReadBuffer(&len, 1);
    FDescription.resize(len);
    stream.ReadBuffer(FDescription.data(), len);
  }
  FIdent = 0;
  if (flags & lifIdent) stream.ReadBuffer(&FIdent, 4);
  return flags;
}

void TSkinListItem::WriteItemHeader(platform::TStream& stream) const {
  // This call is virtual: a derived kind adds bits such as lifData, so the byte also describes the
  // part that follows the header.
  uint8_t flags = GetFlags();
  stream.WriteBuffer(&flags, 1);
  if (flags & lifDescription) {
    // The length byte holds at most 255: a longer description is cut rather than written corrupt.
    auto len = static_cast<uint8_t>(std::min(FDescription.size(), MaxItemDescription));
    stream.WriteBuffer(&len, 1);
    stream.WriteBuffer(FDescription.data(), len);
  }
  if (flags & lifIdent) stream.WriteBuffer(&FIdent, 4);
}

TSkinCustomContainer* TSkinListItem::Container() const {
  return dynamic_cast<TSkinCustomContainer*>(Owner());
}

void TSkinListItem::Changed() {
  if (Updating()) return;
  TSkinCustomComponent::Changed();
  if (TSkinCustomContainer* c = Container()) c->NotifyChange(this);
}

void TSkinListItem::Assign(const platform::TPersistent* source) {
  auto* item = dynamic_cast<const TSkinListItem*>(source);
  if (!item) {
    TSkinCustomComponent::Assign(source);
    return;
  }
  // The fields are set directly rather than through the setters, so one Changed covers all three.
  FDescription = item->FDescription;
  FIdent = item->FIdent;
  FCompressed = item->FCompressed;
  Changed();
}

}  // namespace controlkit
