/*
 * Recognises list files by their leading magic, reads and checks the table of item offsets, and
 * moves data blocks in and out of item records. ReadListFileIndex opens a file and hands it to
 * ReadListIndex; LoadListFileItem takes the offsets from there or from its caller, seeks to one
 * record and lets the item parse itself. Item kinds call ReadStoredBlock and WriteStoredBlock for
 * their payload, and both need the same compressed setting, because nothing here detects the form
 * of a block.
 */
#include "controlkit/lists/SkinListFile.h"

#include <cstring>

#include "controlkit/lists/LZRW.h"
#include "controlkit/lists/SkinListItem.h"
#include "platform/base/Exception.h"

namespace controlkit {

namespace {

// Both tables are indexed by TSkinListType, so their order must follow the enum.
constexpr const char* Magics[ListTypeCount] = {"SKNIML30", "SKNBML30", "SKNWVL30", "SKNSLL30", "SKNGLL50", "SKNRTL50"};
constexpr const char* Extensions[ListTypeCount] = {"iml", "bmp", "wav", "txt", "*", "rtf"};

std::array<TListMagic, ListTypeCount> MakeMagics() {
  std::array<TListMagic, ListTypeCount> all{};
  for (int i = 0; i < ListTypeCount; ++i) {
    all[i][0] = 8;
    // Copies the characters without the terminating zero, which fills bytes 1 to 8 of the
    // nine-byte entry exactly.
    std::memcpy(all[i].data() + 1, Magics[i], 8);
  }
  return all;
}

int64_t Remaining(platform::TStream& stream) { return stream.Size() - stream.Position(); }

}  // namespace

const TListMagic& ListFileMagic(TSkinListType listType) {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::array<TListMagic, ListTypeCount> magics = MakeMagics();
  // ltUnknown equals ListTypeCount, so this test also keeps the index inside the array.
  if (listType >= ltUnknown) throw platform::EListError("List type out of range");
  return magics[static_cast<size_t>(listType)];
}

platform::AnsiString ListFileExtension(TSkinListType listType, bool withDot) {
  if (listType >= ltUnknown) return {};
  platform::AnsiString ext = Extensions[listType];
  // The wildcard gets a dot too: ltGraphicList gives ".*".
  return withDot && !ext.empty() ? "." + ext : ext;
}

TSkinListType ListTypeOfMagic(const uint8_t* data) {
  for (int i = 0; i < ListTypeCount; ++i) {
    const auto type = static_cast<TSkinListType>(i);
    // Compares the length byte as well, so data must have at least nine readable bytes.
    if (std::memcmp(ListFileMagic(type).data(), data, ListMagicSize) == 0) return type;
  }
  return ltUnknown;
}

platform::AnsiString CannotOpenMessage(const platform::AnsiString& fileName, const platform::AnsiString& detail) {
  return platform::Format("Cannot open file %s", fileName) + ": " + detail;
}

void ReadStoredBlock(platform::TStream& stream, bool compressed, platform::TMemoryStream& payload,
                     int64_t limit) {
  payload.Clear();
  if (compressed) {
    DecompressChunks(stream, payload, limit);
  } else {
    int32_t size = 0;
    stream.ReadBuffer(&size, 4);
    // Tested before the buffer is sized, so a corrupt size cannot trigger a huge allocation: a
    // size of 100 with 60 bytes left raises.
    if (size < 0 || size > Remaining(stream)) throw platform::EReadError("Data block size out of range");
    payload.SetSize(size);
    stream.ReadBuffer(payload.Memory(), size);
  }
  payload.SetPosition(0);
}

void WriteStoredBlock(platform::TStream& stream, bool compressed, const void* data, int64_t size) {
  if (compressed) {
    platform::TMemoryStream source;
    source.WriteBuffer(data, size);
    source.SetPosition(0);
    // CompressChunks takes its input from a stream, hence the copy into a rewound memory stream.
    CompressChunks(source, stream, size);
  } else {
    auto size32 = static_cast<int32_t>(size);
    stream.WriteBuffer(&size32, 4);
    stream.WriteBuffer(data, size);
  }
}

int32_t ReadCheckedCount(platform::TStream& stream, int64_t minRecordSize) {
  int32_t count = 0;
  stream.ReadBuffer(&count, 4);
  // The product is formed in 64 bits so that a large count cannot wrap round. With 5-byte records,
  // a count of 1000 needs 5000 bytes left. Zero and negative counts are returned as they are, and
  // the caller must handle them.
  if (count > 0 && static_cast<int64_t>(count) * minRecordSize > Remaining(stream))
    throw platform::EReadError("Item count out of range");
  return count;
}

TSkinListType ReadListIndex(platform::TStream& stream, int32_t& count, std::vector<int32_t>* positions) {
  uint8_t magic[ListMagicSize];
  stream.ReadBuffer(magic, ListMagicSize);
  const TSkinListType type = ListTypeOfMagic(magic);
  if (type == ltUnknown) {
    // For an unknown magic the count is read unchecked and positions is left untouched.
    stream.ReadBuffer(&count, 4);
    return type;
  }
  // Each item has a table entry and a record of at least one byte.
  count = ReadCheckedCount(stream, 5);
  if (!positions) return type;
  positions->assign(static_cast<size_t>(std::max(count, 0)), 0);
  if (count <= 0) return type;
  stream.ReadBuffer(positions->data(), 4 * static_cast<int64_t>(count));
  // Offsets count from the start of the stream. With 3 items the table begins at 13 and takes 12
  // bytes, so no record may start before 25.
  const int64_t first = ListHeaderSize + 4 * static_cast<int64_t>(count);
  const int64_t size = stream.Size();
  for (int32_t pos : *positions)
    if (pos < first || pos >= size) throw platform::EReadError("Item position out of range");
  return type;
}

TSkinListType ReadListFileIndex(const platform::AnsiString& fileName, int32_t& count,
                                std::vector<int32_t>* positions) {
  platform::TFileStream file(fileName, platform::fmOpenRead);
  return ReadListIndex(file, count, positions);
}

bool LoadListFileItem(const platform::AnsiString& fileName, TSkinListType listType,
                      const std::vector<int32_t>* positions, TSkinListItem& item, int n) {
  std::vector<int32_t> own;
  if (!positions) {
    int32_t count = 0;
    if (ReadListFileIndex(fileName, count, &own) != listType)
      throw platform::Exception(CannotOpenMessage(fileName, fileName));
    positions = &own;
  }
  if (n < 0 || n >= static_cast<int>(positions->size())) throw platform::EListError("List index out of bounds");
  platform::TFileStream file(fileName, platform::fmOpenRead);
  int32_t pos = (*positions)[static_cast<size_t>(n)];
  // A table supplied by the caller may not have been checked against this file, so the offset is
  // tested against its present size before seeking.
  if (pos < 0 || pos >= file.Size()) throw platform::EReadError("Item position out of range");
  file.SetPosition(pos);
  item.LoadFromStream(file);
  // Failures are raised as exceptions; false is never returned.
  return true;
}

}  // namespace controlkit
