#include "app/archive/DZFile.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "app/archive/PageScan.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/LittleEndian.h"
#include "platform/base/Path.h"
#include "platform/base/ScopeGuard.h"

namespace app {

using namespace platform;

namespace {

constexpr int32_t TitleBlock = 1024;
constexpr int32_t SampleBytes = 64 * 1024;

using ByteMap = std::array<uint8_t, 256>;

ByteMap MakeByteMap(bool upper) {
  ByteMap map{};
  for (int b = 0; b < 256; ++b) map[b] = upper ? Cp1251UpperChar(static_cast<uint8_t>(b)) : static_cast<uint8_t>(b);
  return map;
}

// StripTags, mapping every kept byte through map on the way (upper-casing for the search).
// Removing tags one by one from the front, the ">" characters before the last tag go as well,
// and those after it stay; the end of the last tag is found first so one pass does the rest.
void StripTagsInto(std::string_view text, const ByteMap& map, AnsiString& out) {
  out.resize(text.size());
  size_t lastOpen = text.rfind('<');
  size_t tail = 0;  // where the text without any tag begins
  if (lastOpen != std::string_view::npos) {
    size_t close = text.find('>', lastOpen);
    tail = close == std::string_view::npos ? text.size() : close + 1;
  }
  const auto* in = reinterpret_cast<const uint8_t*>(text.data());
  char* dst = out.data();
  bool inTag = false;
  for (size_t i = 0; i < tail; ++i) {
    uint8_t c = in[i];
    if (inTag) {
      inTag = c != '>';
    } else if (c == '<') {
      inTag = true;
    } else if (c != '>') {
      *dst++ = static_cast<char>(map[c]);
    }
  }
  for (size_t i = tail; i < text.size(); ++i) *dst++ = static_cast<char>(map[in[i]]);
  out.resize(static_cast<size_t>(dst - out.data()));
}

// 0-based position of an upper-case ASCII tag in text, whatever its case there; npos if absent.
size_t FindTagNoCase(std::string_view text, std::string_view tag) {
  size_t at = 0;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    if (text.size() - at < tag.size()) return std::string_view::npos;
    size_t k = 1;
    while (k < tag.size() && Cp1251UpperChar(static_cast<uint8_t>(text[at + k])) == static_cast<uint8_t>(tag[k])) ++k;
    if (k == tag.size()) return at;
    ++at;
  }
  return std::string_view::npos;
}

// The text as a string list would give it back after loading it: every line ended by CR LF.
void JoinLines(std::string_view text, AnsiString& out) {
  out.clear();
  out.reserve(text.size() + text.size() / 32 + 2);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  if (!text.empty() && text.back() != '\r' && text.back() != '\n') out += "\r\n";
}

// ExtractTitle of the text JoinLines makes of page, joining only the lines up to the title's tags.
AnsiString PageTitle(std::string_view page, AnsiString& joined) {
  const size_t open = FindTagNoCase(page, "<TITLE>");
  const size_t close = FindTagNoCase(page, "</TITLE>");
  if (close == std::string_view::npos) return {};
  size_t end = close + 8;
  if (open != std::string_view::npos) end = std::max(end, open + 7);
  JoinLines(page.substr(0, end), joined);
  return ExtractTitle(joined);
}

bool Contains(std::string_view subject, const AnsiString& word) {
  if (word.empty() || word.size() > subject.size()) return false;
  return ::memmem(subject.data(), subject.size(), word.data(), word.size()) != nullptr;
}

bool IsTextEntry(const AnsiString& name) {
  AnsiString ext = ExtractFileExt(name);
  return ext == ".TXT" || ext == ".HTM" || ext == ".HTML";
}

}  // namespace

// --- free routines ---

AnsiString StripTags(std::string_view text) {
  static const ByteMap identity = MakeByteMap(false);
  AnsiString out;
  StripTagsInto(text, identity, out);
  return out;
}

AnsiString ExtractTitle(std::string_view text) {
  size_t open = FindTagNoCase(text, "<TITLE>");
  size_t close = FindTagNoCase(text, "</TITLE>");
  // 1-based positions with 0 for "absent", as the title rule counts them.
  int p1 = open == std::string_view::npos ? 0 : static_cast<int>(open) + 1;
  int p2 = close == std::string_view::npos ? 0 : static_cast<int>(close) + 1;
  if (p2 == 0) return {};
  return Copy(text, p1 + 7, p2 - p1 - 7);
}

void SplitWords(const AnsiString& query, TWord& words) {
  words = TWord{};
  AnsiString rest = Trim(query);
  size_t start = 0;
  size_t blank;
  while (words.Count < 13 && (blank = rest.find(' ', start)) != AnsiString::npos) {
    if (blank > start) words.Items[words.Count++] = rest.substr(start, blank - start);
    start = blank + 1;
  }
  words.Items[words.Count++] = rest.substr(start);
}

// --- TDZFile ---

void TDZFile::Open(const AnsiString& fileName) {
  auto openFile = [](const AnsiString& name) -> std::unique_ptr<TStream> {
    try {
      return std::make_unique<TFileStream>(name, fmOpenRead | fmShareDenyNone);
    } catch (const EStreamError&) {
      throw EInOutError(Format("Cannot open archive file \"%s\"", NativeFileName(name)), 2);
    }
  };
  auto index = openFile(ChangeFileExt(fileName, ".dzi"));
  const AnsiString dataName = ChangeFileExt(fileName, ".dzd");
  auto data = openFile(dataName);
  OpenStreams(std::move(index), std::move(data));
  // Searches read the pages through a mapping: only the bytes a search looks at are read, without
  // a copy. Entries were checked against the size the stream gave.
  auto mapping = std::make_unique<TFileMapping>(dataName);
  if (mapping->Data() && static_cast<int64_t>(mapping->Size()) >= FDataFile->Size()) {
    FDataBytes = mapping->Data();
    FDataMapping = std::move(mapping);
  }
}

void TDZFile::OpenStreams(std::unique_ptr<TStream> index, std::unique_ptr<TStream> data) {
  Forget();
  // An index that fails to load leaves no entries behind.
  TScopeGuard failed([this] { Forget(); });
  LoadIndex(*index, data->Size());
  failed.Dismiss();
  FIndexFile = std::move(index);
  FDataFile = std::move(data);
  if (auto* memory = dynamic_cast<TMemoryStream*>(FDataFile.get())) FDataBytes = memory->Memory();
}

void TDZFile::LoadIndex(TStream& index, int64_t dataSize) {
  int64_t size = index.Size();
  if (size < 0 || size % DZRecordSize != 0)
    throw EInOutError(Format("Archive index is damaged: %lld bytes is not a whole number of %d-byte records",
                             static_cast<long long>(size), DZRecordSize));
  if (size / DZRecordSize > DZMaxEntries)
    throw EInOutError(Format("Archive index holds more than %d entries", DZMaxEntries));
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  index.SetPosition(0);
  if (index.Read(bytes.data(), size) != size) throw EInOutError("Archive index cannot be read");

  size_t count = static_cast<size_t>(size / DZRecordSize);
  FEntries.resize(count);
  FLookup.reserve(count);
  FSameBytesAs.assign(count, -1);
  std::unordered_map<uint64_t, int32_t> textRanges;  // offset and size -> first text entry
  int64_t textBytes = 0;                              // of the distinct text ranges
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* rec = bytes.data() + i * DZRecordSize;
    TDZEntry& e = FEntries[i];
    size_t len = std::min<size_t>(rec[0], DZNameLength);
    e.Name = AnsiUpperCase(std::string_view(reinterpret_cast<const char*>(rec + 1), len));
    e.Offset = GetI32(rec + 84);
    e.Size = GetI32(rec + 88);
    // Every entry must lie inside the data file, so no later read can go astray.
    if (e.Offset < 0 || e.Size < 0 || int64_t(e.Offset) + e.Size > dataSize)
      throw EInOutError(Format("Archive entry \"%s\" (offset %d, size %d) lies outside the data file of %lld bytes",
                               e.Name, e.Offset, e.Size, static_cast<long long>(dataSize)));
    FLookup.emplace(e.Name, static_cast<uint16_t>(i));
    if (!IsTextEntry(e.Name)) continue;
    const uint64_t range = uint64_t{static_cast<uint32_t>(e.Offset)} << 32 | static_cast<uint32_t>(e.Size);
    const auto [first, added] = textRanges.emplace(range, static_cast<int32_t>(i));
    if (!added) {
      FSameBytesAs[i] = first->second;
      continue;
    }
    textBytes += e.Size;
    // Overlapping entries of different ranges could make every search read the data file
    // thousands of times over.
    if (textBytes > MaxTextBytesPerDataByte * dataSize)
      throw EInOutError(Format("Archive index is damaged: its text entries claim more than %d times the %lld bytes "
                               "of the data file",
                               MaxTextBytesPerDataByte, static_cast<long long>(dataSize)));
  }
}

void TDZFile::Close() {
  if (!Active()) throw EInOutError("Archive is not open", 103);
  Forget();
}

void TDZFile::Forget() {
  FIndexFile.reset();
  FDataFile.reset();
  FDataMapping.reset();
  FDataBytes = nullptr;
  FEntries.clear();
  FLookup.clear();
  FSameBytesAs.clear();
}

void TDZFile::ReadEntry(const TDZEntry& entry, int32_t count, std::vector<char>& out) {
  out.resize(static_cast<size_t>(count));
  if (count == 0) return;
  if (FDataFile->Seek(entry.Offset, soBeginning) != entry.Offset || FDataFile->Read(out.data(), count) != count)
    throw EInOutError(Format("Archive entry \"%s\" cannot be read", entry.Name));
}

std::string_view TDZFile::EntryBytes(const TDZEntry& entry, int32_t count) {
  if (FDataBytes) return {reinterpret_cast<const char*>(FDataBytes) + entry.Offset, static_cast<size_t>(count)};
  ReadEntry(entry, count, FRaw);
  return {FRaw.data(), FRaw.size()};
}

std::unique_ptr<TMemoryStream> TDZFile::GetStream(const AnsiString& name) {
  auto stream = std::make_unique<TMemoryStream>();
  auto it = FLookup.find(AnsiUpperCase(name));
  if (it == FLookup.end()) {
    static const AnsiString notFound = Ru("404 Страница не найдена!");
    stream->WriteString(notFound);
    return stream;
  }
  const TDZEntry& entry = FEntries[it->second];
  ReadEntry(entry, entry.Size, FRaw);
  stream->WriteBuffer(FRaw.data(), entry.Size);
  return stream;
}

bool TDZFile::Matches(const TWord& words, uint8_t mode, std::string_view subject) const {
  int found = 0;
  for (int i = 0; i < words.Count; ++i) {
    if (!Contains(subject, words.Items[static_cast<size_t>(i)])) continue;
    if (mode == 2) return true;
    ++found;
  }
  return mode == 1 && found == words.Count;
}

std::unique_ptr<TStringList> TDZFile::Search(const AnsiString& query, uint8_t mode, bool caseSensitive,
                                             bool titlesOnly) {
  auto result = std::make_unique<TStringList>();
  AnsiString q = caseSensitive ? query : AnsiUpperCase(query);
  if (q.empty() || (mode != 1 && mode != 2)) return result;
  TWord words;
  SplitWords(q, words);
  static const AnsiString untitled = Ru("Безимянный");
  static const ByteMap identity = MakeByteMap(false);
  static const ByteMap upper = MakeByteMap(true);
  const ByteMap& map = caseSensitive ? identity : upper;
  // The full text is searched in the pages' own bytes, without making their text, whenever the
  // words allow it; the first bytes of the data tell which bytes are rare.
  std::optional<TPageScan> scan;
  if (!titlesOnly) {
    const TDZEntry* first = nullptr;
    for (const TDZEntry& entry : FEntries)
      if (IsTextEntry(entry.Name) && (!first || entry.Size > first->Size)) first = &entry;
    const std::string_view sample =
        first ? EntryBytes(*first, std::min(first->Size, SampleBytes)) : std::string_view();
    scan.emplace(words, map.data(),
                 std::span(reinterpret_cast<const uint8_t*>(sample.data()), sample.size()));
    if (!scan->Usable()) scan.reset();
  }

  FHit.assign(FEntries.size(), 0);
  FTitle.resize(FEntries.size());
  for (size_t i = 0; i < FEntries.size(); ++i) {
    const TDZEntry& entry = FEntries[i];
    if (!IsTextEntry(entry.Name)) continue;
    if (const int32_t same = FSameBytesAs[i]; same >= 0) {
      // The same bytes as an earlier entry: its answer, without reading them again.
      if (FHit[static_cast<size_t>(same)]) result->Add(entry.Name + "|" + FTitle[static_cast<size_t>(same)]);
      continue;
    }
    AnsiString title;
    if (titlesOnly) {
      // Only the head of the entry, never past its end (nor into the next entry).
      title = ExtractTitle(EntryBytes(entry, std::min(entry.Size, TitleBlock)));
      FSubject.resize(title.size());
      std::transform(title.begin(), title.end(), FSubject.begin(),
                     [&](char c) { return static_cast<char>(map[static_cast<uint8_t>(c)]); });
      if (!Matches(words, mode, FSubject)) continue;
    } else if (scan) {
      const std::string_view page = EntryBytes(entry, entry.Size);
      if (!scan->Matches(page, mode)) continue;
      title = PageTitle(page, FText);
      if (title.empty()) title = untitled;
    } else {
      JoinLines(EntryBytes(entry, entry.Size), FText);
      title = ExtractTitle(FText);
      if (title.empty()) title = untitled;
      StripTagsInto(FText, map, FSubject);
      if (!Matches(words, mode, FSubject)) continue;
    }
    result->Add(entry.Name + "|" + title);
    FHit[i] = 1;
    FTitle[i] = std::move(title);
  }
  return result;
}

}  // namespace app
