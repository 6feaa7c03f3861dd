#pragma once
// The content archive reader: an index file (".dzi", 92-byte records) and a data file (".dzd")
// holding one section's pages and pictures. Entries come out as memory streams; text entries
// can be searched for words.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/base/Object.h"
#include "platform/base/Stream.h"
#include "platform/base/StringList.h"

namespace app {

using platform::AnsiString;

constexpr int DZRecordSize = 92;
constexpr int DZNameLength = 80;
constexpr int DZMaxEntries = 65535;
constexpr int MaxTextBytesPerDataByte = 2;

struct TDZEntry {
  AnsiString Name;  // upper-cased, at most 80 characters
  int32_t Offset = 0;
  int32_t Size = 0;
};

// A search query split into words: at most 14 of the 15 slots are filled.
struct TWord {
  std::array<AnsiString, 15> Items;
  uint8_t Count = 0;
};

class TDZFile : public platform::TObject {
public:
  // Opens FileName's ".dzi" and ".dzd" and loads the index. A missing, unreadable or damaged
  // pair raises EInOutError and leaves the archive closed. Text entries may share their bytes
  // exactly (a search reads them once); an index whose text entries overlap so much that a search
  // would read more than MaxTextBytesPerDataByte times the data file is damaged.
  void Open(const AnsiString& fileName);
  // The same over two streams already in hand (the index and the data bytes).
  void OpenStreams(std::unique_ptr<platform::TStream> index, std::unique_ptr<platform::TStream> data);
  // EInOutError when the archive is not open.
  void Close();
  bool Active() const { return FDataFile != nullptr; }

  // The entry's bytes (name matched case-insensitively), or the "not found" page; never null.
  // The position is left at the end.
  std::unique_ptr<platform::TMemoryStream> GetStream(const AnsiString& name);
  // Lines "NAME|title" of the text entries that match, in index order. Mode 1: every word must
  // occur; mode 2: any word; other modes find nothing.
  std::unique_ptr<platform::TStringList> Search(const AnsiString& query, uint8_t mode, bool caseSensitive,
                                                bool titlesOnly);

  uint16_t Count() const { return static_cast<uint16_t>(FEntries.size()); }
  const std::vector<TDZEntry>& Entries() const { return FEntries; }

private:
  // Drops the open files and every entry: the state of an archive that is not open.
  void Forget();
  void LoadIndex(platform::TStream& index, int64_t dataSize);
  void ReadEntry(const TDZEntry& entry, int32_t count, std::vector<char>& out);
  // The entry's first count bytes: in the data file's mapping when there is one, else read into FRaw.
  std::string_view EntryBytes(const TDZEntry& entry, int32_t count);
  bool Matches(const TWord& words, uint8_t mode, std::string_view subject) const;

  std::vector<TDZEntry> FEntries;
  std::unordered_map<AnsiString, uint16_t> FLookup;  // first entry of each name
  // Per entry: for a text entry whose bytes are exactly an earlier text entry's, that entry (a
  // search reads shared bytes once); else -1.
  std::vector<int32_t> FSameBytesAs;
  std::unique_ptr<platform::TStream> FIndexFile;
  std::unique_ptr<platform::TStream> FDataFile;
  // The data file's bytes in memory (mapped, or the memory stream's), or null.
  std::unique_ptr<platform::TFileMapping> FDataMapping;
  const uint8_t* FDataBytes = nullptr;
  // Work buffers reused from entry to entry while searching.
  std::vector<uint8_t> FHit;       // per entry: it matched the search under way
  std::vector<AnsiString> FTitle;  // per entry that matched and shares its bytes: its title
  std::vector<char> FRaw;
  AnsiString FText;
  AnsiString FSubject;
};

// Removes the tags of an HTML text: every "<...>" with the ">" characters standing before the
// last tag. A "<" that no ">" closes removes the rest of the text.
AnsiString StripTags(std::string_view text);
// The text between "<TITLE>" and "</TITLE>" (found in any case), as the page has it.
AnsiString ExtractTitle(std::string_view text);
// Splits a query at blanks into at most 14 words; the 14th holds the rest of the query.
void SplitWords(const AnsiString& query, TWord& words);

}  // namespace app
