/*
 * Turns a list of named byte blocks, or a whole folder, into an archive pair on disk. The files of
 * a folder become sorted entries, which are laid out as fixed-size index records pointing into one
 * run of joined bytes. Both halves are built in memory and every entry is checked there, so a
 * rejected list never reaches the disk.
 */
#include "app/archive/DZPack.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <unordered_set>

#include "app/archive/DZFile.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"

namespace app {

using namespace platform;

namespace {

// Shifting takes the bytes by value, so the order is little-endian on any host: 300 becomes 2C 01
// 00 00.
void PutInt32LE(uint8_t* p, int32_t value) {
  auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// An exception raised inside the loop leaves both outputs partly filled, so a caller that catches
// it must discard them.
void EncodeDZArchive(const std::vector<TDZPackEntry>& entries, std::vector<uint8_t>& index,
                     std::vector<uint8_t>& data) {
  if (entries.size() > DZMaxEntries)
    throw EInvalidArgument(Format("An archive holds at most %d entries, not %zu", DZMaxEntries, entries.size()));
  // The zero fill matters: the loop copies only the name's own bytes, and the rest of the name
  // field stays zero.
  index.assign(entries.size() * DZRecordSize, 0);
  data.clear();
  std::unordered_set<AnsiString> seen;
  for (size_t i = 0; i < entries.size(); ++i) {
    const TDZPackEntry& e = entries[i];
    if (e.Name.empty()) throw EInvalidArgument("An archive entry needs a name");
    if (e.Name.size() > DZNameLength)
      throw EInvalidArgument(Format("Entry name \"%s\" is %zu bytes long; at most %d fit", e.Name, e.Name.size(),
                                    DZNameLength));
    // The reader matches names upper-cased, so names differing only in case would shadow each other.
    if (!seen.insert(AnsiUpperCase(e.Name)).second)
      throw EInvalidArgument(Format("Entry name \"%s\" occurs twice (names are matched in any case)", e.Name));
    // Tested before the append, so the offset and the size stored below both fit a signed 32-bit
    // field, and so does the entry's end.
    if (data.size() + e.Bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      throw EInvalidArgument("Archive data would pass 2 GB, beyond the reach of its offsets");
    uint8_t* rec = index.data() + i * DZRecordSize;
    // The length byte is followed by up to 80 name bytes, ending at byte 80 at the latest; bytes
    // 81 to 83 stay zero ahead of the two integers.
    rec[0] = static_cast<uint8_t>(e.Name.size());
    std::copy(e.Name.begin(), e.Name.end(), rec + 1);
    // The offset is the data length before this entry is appended, so the append has to come last.
    // Entries of 10 and 5 bytes get offsets 0 and 10.
    PutInt32LE(rec + 84, static_cast<int32_t>(data.size()));
    PutInt32LE(rec + 88, static_cast<int32_t>(e.Bytes.size()));
    data.insert(data.end(), e.Bytes.begin(), e.Bytes.end());
  }
}

void WriteDZArchive(const AnsiString& fileName, const std::vector<TDZPackEntry>& entries) {
  std::vector<uint8_t> index, data;
  EncodeDZArchive(entries, index, data);
  WriteFileAtomically(ChangeFileExt(fileName, ".dzd"), data.data(), data.size());
  WriteFileAtomically(ChangeFileExt(fileName, ".dzi"), index.data(), index.size());
}

std::vector<TDZPackEntry> CollectFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  if (!fs::is_directory(folder)) throw EInOutError(Format("\"%s\" is not a folder", folder), 3);
  std::vector<TDZPackEntry> entries;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    std::string relative = item.path().lexically_relative(folder).generic_string();
    bool lossless = true;
    AnsiString name = Utf8ToCp1251(relative, &lossless);
    if (!lossless)
      throw EInvalidArgument(Format("File name \"%s\" has characters outside code page 1251", relative));
    std::replace(name.begin(), name.end(), '/', '\\');
    std::ifstream in(item.path(), std::ios::binary);
    if (!in) throw EInOutError(Format("Cannot read \"%s\"", item.path().string()), 5);
    entries.push_back({name, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})});
  }
  // Directory iteration has no guaranteed order; sorting gives the same folder the same archive
  // each time.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
  return entries;
}

void PackFolder(const AnsiString& fileName, const std::string& folder) {
  WriteDZArchive(fileName, CollectFolder(folder));
}

}  // namespace app
