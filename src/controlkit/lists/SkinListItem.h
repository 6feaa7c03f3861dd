#pragma once
// One item of a list file: a description, an ident and whether its data block is compressed. The
// record header written here leads every item record; the item kinds add their own part after it.
#include <cstdint>

#include "controlkit/base/SkinCustomComponent.h"
#include "platform/base/Stream.h"

namespace controlkit {

class TSkinCustomContainer;

enum TSkinSavePixelFormat : uint8_t { spfDefault, spfMono, spf4bit, spf8bit };

// Bits of the record header's flags byte.
constexpr uint8_t lifCompressed = 0x01;
constexpr uint8_t lifDescription = 0x02;
constexpr uint8_t lifIdent = 0x04;
constexpr uint8_t lifData = 0x08;
constexpr uint8_t lifMono = 0x10;
constexpr uint8_t lif4bit = 0x20;
constexpr uint8_t lif8bit = 0x40;

// The longest description a record can hold (one length byte); longer ones are cut when written.
constexpr size_t MaxItemDescription = 255;

uint8_t PixelFormatFlag(TSkinSavePixelFormat format);
// The first of the bits 0x10, 0x20, 0x40 that is set decides; none is spfDefault.
TSkinSavePixelFormat PixelFormatFromFlags(uint8_t flags);

class TSkinListItem : public TSkinCustomComponent {
public:
  using TSkinCustomComponent::TSkinCustomComponent;
  std::string ClassName() const override { return "TSkinListItem"; }

  const platform::AnsiString& Description() const { return FDescription; }
  void SetDescription(const platform::AnsiString& value);
  int32_t Ident() const { return FIdent; }
  void SetIdent(int32_t value);
  bool Compressed() const { return FCompressed; }
  void SetCompressed(bool value);

  virtual void Clear() {}
  virtual bool IsEmpty() const { return false; }
  virtual void LoadFromStream(platform::TStream&) {}
  virtual void SaveToStream(platform::TStream&) {}
  virtual uint8_t GetFlags() const;

  // Reads the header into Description, Ident and Compressed; returns the flags byte.
  uint8_t ReadItemHeader(platform::TStream& stream);
  void WriteItemHeader(platform::TStream& stream) const;

  // The stored-form property "Internal": exactly the item's record.
  void ReadInternal(platform::TStream& stream) { LoadFromStream(stream); }
  void WriteInternal(platform::TStream& stream) { SaveToStream(stream); }

  // The owning container, when the owner is one.
  TSkinCustomContainer* Container() const;
  // Own OnChange (unless inside the bracket), then the container's OnChange with this item as sender.
  void Changed() override;
  // Another item's description, ident and compression, and its kind's data when of the same kind.
  void Assign(const platform::TPersistent* source) override;

private:
  platform::AnsiString FDescription;
  int32_t FIdent = 0;
  bool FCompressed = false;
};

}  // namespace controlkit
