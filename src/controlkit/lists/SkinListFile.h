#pragma once
// The list-file family: the 9-byte magics, the offset table, random access to item N, and the data
// blocks (plain or chunk-compressed) that item records hold. Every count, size and offset read from
// a file is checked against what the stream holds before it is used.
#include <array>
#include <cstdint>
#include <vector>

#include "controlkit/lists/LZRW.h"
#include "platform/base/Stream.h"

namespace controlkit {

class TSkinListItem;

// The kind of list a file holds, by its magic; ltUnknown for a magic none of them has.
enum TSkinListType : uint8_t {
  ltImageList = 0, ltBitmapList, ltWaveList, ltStringList, ltGraphicList, ltRichTextList, ltUnknown
};
constexpr int ListTypeCount = ltUnknown;
constexpr int ListMagicSize = 9;
// Offset of the first item record's position table: after the magic and the count.
constexpr int64_t ListHeaderSize = ListMagicSize + 4;

using TListMagic = std::array<uint8_t, ListMagicSize>;
// A length byte 8 and the eight characters ("SKNBML30" for bitmap lists, ...).
const TListMagic& ListFileMagic(TSkinListType listType);
// The default extension of a list type ("bmp", ...), with a leading "." when asked; "" for ltUnknown.
platform::AnsiString ListFileExtension(TSkinListType listType, bool withDot);
// The list type whose magic starts `data`, or ltUnknown when none does.
TSkinListType ListTypeOfMagic(const uint8_t* data);

// Error text for a file that is not a list of the wanted kind.
platform::AnsiString CannotOpenMessage(const platform::AnsiString& fileName, const platform::AnsiString& detail);

// A data block: compressed (chunk framing) or plain (int32 Size, then the bytes). The decoded payload
// replaces `payload`'s contents and payload is left at position 0. A compressed block that decodes
// to more than `limit` bytes is corrupt (a plain one is bounded by the stream).
void ReadStoredBlock(platform::TStream& stream, bool compressed, platform::TMemoryStream& payload,
                     int64_t limit = LZRWOutputLimit);
void WriteStoredBlock(platform::TStream& stream, bool compressed, const void* data, int64_t size);

// Reads a count stored before `minRecordSize`-byte-or-longer records and checks that the rest of the
// stream can hold them; EReadError when it cannot.
int32_t ReadCheckedCount(platform::TStream& stream, int64_t minRecordSize);

// Opens a list file, reads its magic and count and, when the magic is known and positions is given,
// the offset table (each entry checked to lie in the file after the table). Returns the list type of
// the magic, ltUnknown when unknown.
TSkinListType ReadListFileIndex(const platform::AnsiString& fileName, int32_t& count,
                                std::vector<int32_t>* positions);
// The same over a stream positioned at the magic (the start of the list file).
TSkinListType ReadListIndex(platform::TStream& stream, int32_t& count, std::vector<int32_t>* positions);

// Loads item N of a list file into item. Without positions the offset table is read first and the
// file must be of listType. N outside the table raises EListError.
bool LoadListFileItem(const platform::AnsiString& fileName, TSkinListType listType,
                      const std::vector<int32_t>* positions, TSkinListItem& item, int n);

}  // namespace controlkit
