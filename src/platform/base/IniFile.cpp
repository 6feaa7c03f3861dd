#include "platform/base/IniFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"
#include "platform/base/StringList.h"

namespace platform {

namespace {

// FNV-1a over the bytes folded to upper case, so names equal but for case hash alike, then mixed
// so that the low bits, which pick the slot, depend on every bit (FNV's own low bits depend on
// the low bits of the bytes only).
uint32_t NameHash(std::string_view name, uint32_t hash = 2166136261u) {
  const uint8_t* upper = Cp1251UpperTable();
  for (char c : name) hash = (hash ^ upper[static_cast<uint8_t>(c)]) * 16777619u;
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  hash *= 0xC2B2AE35u;
  return hash ^ (hash >> 16);
}

}  // namespace

template <class Matches>
const TIniFile::Place* TIniFile::TNameIndex::Find(uint32_t hash, Matches matches) const {
  if (FSize == 0) return nullptr;
  const size_t mask = FSize - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = FSlots[i];
    if (!slot.used) return nullptr;
    if (slot.hash == hash && matches(slot.place)) return &slot.place;
  }
}

template <class Matches>
TIniFile::Place TIniFile::TNameIndex::Add(uint32_t hash, Place place, Matches matches) {
  if ((FCount + 1) * 2 > FSize) Grow();
  const size_t mask = FSize - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = FSlots[i];
    if (!slot.used) {
      slot = Slot{hash, 1, place};
      ++FCount;
      return place;
    }
    if (slot.hash == hash && matches(slot.place)) return slot.place;
  }
}

// Linear probing without tombstones: the entries after the one removed move back into the gap
// when their home slot lies at or before it.
template <class Matches>
void TIniFile::TNameIndex::Remove(uint32_t hash, Matches matches) {
  if (FSize == 0) return;
  const size_t mask = FSize - 1;
  size_t gap = hash & mask;
  while (FSlots[gap].used && !(FSlots[gap].hash == hash && matches(FSlots[gap].place))) gap = (gap + 1) & mask;
  if (!FSlots[gap].used) return;
  for (size_t j = (gap + 1) & mask; FSlots[j].used; j = (j + 1) & mask) {
    const size_t home = FSlots[j].hash & mask;
    // Distances along the probe order: the entry may move back when its home is no nearer to j
    // than the gap is.
    if (((j - home) & mask) >= ((j - gap) & mask)) {
      FSlots[gap] = FSlots[j];
      gap = j;
    }
  }
  FSlots[gap].used = 0;
  --FCount;
}

void TIniFile::TNameIndex::Grow() {
  const size_t oldSize = FSize;
  std::unique_ptr<Slot[]> old = std::move(FSlots);
  FSize = oldSize == 0 ? 16 : oldSize * 2;
  FSlots = std::make_unique<Slot[]>(FSize);  // zeroed: every slot unused
  const size_t mask = FSize - 1;
  for (size_t k = 0; k < oldSize; ++k) {
    if (!old[k].used) continue;
    size_t i = old[k].hash & mask;
    while (FSlots[i].used) i = (i + 1) & mask;
    FSlots[i] = old[k];
  }
}

// Keeps the table's room: an index is cleared to be filled again with about as many names.
void TIniFile::TNameIndex::Clear() {
  if (FSize > 0) std::memset(FSlots.get(), 0, FSize * sizeof(Slot));
  FCount = 0;
}

bool TIniFile::IsBlank(const Line& line) const { return !line.IsKey() && TrimView(TextOf(line)).empty(); }

void TIniFile::SetLineText(Line& line, std::initializer_list<std::string_view> parts) {
  size_t length = 0;
  for (std::string_view part : parts) length += part.size();
  // A line is kept up to 4 GiB.
  length = std::min<size_t>(length, std::numeric_limits<uint32_t>::max());
  FDroppedBytes += line.length;
  line.start = FText.size();
  line.length = static_cast<uint32_t>(length);
  for (std::string_view part : parts) {
    const size_t room = line.start + length - FText.size();
    FText.append(part.substr(0, room));
  }
}

uint32_t TIniFile::KeyHash(size_t section, std::string_view ident) {
  return NameHash(ident, 2166136261u ^ static_cast<uint32_t>(section * 2654435761u));
}

TIniFile::TIniFile(const AnsiString& fileName) : FFileName(fileName) {
  if (FFileName.empty() || !FileExists(FFileName)) return;
  try {
    std::vector<uint8_t> bytes = ReadFileBytes(FFileName);
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Editors that save UTF-8 may put a byte-order mark first; it is not part of the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    SetText(text);
  } catch (const EStreamError&) {
    FSections.clear();  // unreadable reads as empty: callers fall back to their defaults
    FLines.clear();
    Compact();
  }
}

size_t TIniFile::AddSection(AnsiString name, bool hasHeader) {
  const size_t index = FSections.size();
  FSections.push_back(Section{std::move(name), hasHeader, npos, npos});
  if (hasHeader) AddSectionName(index);
  return index;
}

void TIniFile::AddSectionName(size_t section) {
  const std::string_view name = FSections[section].name;
  FSectionIndex.Add(NameHash(name), Place{section, 0},
                    [&](const Place& p) { return SameText(FSections[p.section].name, name); });
}

TIniFile::Line& TIniFile::InsertLine(size_t section, size_t after) {
  const size_t at = FLines.size();
  Section& s = FSections[section];
  Line& line = FLines.emplace_back();
  line.next = after == npos ? s.first : FLines[after].next;
  if (line.next == npos) s.last = at;
  if (after == npos) s.first = at;
  else FLines[after].next = at;
  return line;
}

void TIniFile::AddKey(size_t section, size_t line) {
  const std::string_view key = Key(FLines[line]);
  FKeyIndex.Add(KeyHash(section, key), Place{section, line},
                [&](const Place& p) { return p.section == section && SameText(Key(FLines[p.line]), key); });
}

void TIniFile::Dropped(size_t lines, size_t bytes) {
  FDroppedLines += lines;
  FDroppedBytes += bytes;
  if (FDroppedLines * 2 > FLines.size() || FDroppedBytes * 2 > FText.size()) Compact();
}

void TIniFile::Compact() {
  std::erase_if(FSections, IsErased);
  FDroppedLines = 0;
  FDroppedBytes = 0;
  std::vector<Line> lines;
  lines.reserve(FLines.size());
  AnsiString text;
  text.reserve(FText.size());
  for (Section& section : FSections) {
    size_t i = section.first;
    const size_t filled = section.lastFilled;
    section.first = section.last = section.lastFilled = npos;
    while (i != npos) {
      const size_t next = FLines[i].next;
      const size_t at = lines.size();
      if (i == filled) section.lastFilled = at;
      lines.push_back(FLines[i]);
      lines[at].next = npos;
      lines[at].start = text.size();
      text.append(TextOf(FLines[i]));
      if (section.last == npos) section.first = at;
      else lines[section.last].next = at;
      section.last = at;
      i = next;
    }
  }
  FLines = std::move(lines);
  FText = std::move(text);
  FSectionIndex.Clear();
  FKeyIndex.Clear();
  for (size_t s = 0; s < FSections.size(); ++s) {
    if (FSections[s].hasHeader) AddSectionName(s);
    for (size_t i = FSections[s].first; i != npos; i = FLines[i].next)
      if (FLines[i].IsKey()) AddKey(s, i);
  }
}

// Walks the text once, line by line as views into it; a line is copied once, into its place.
void TIniFile::SetText(std::string_view text) {
  FSections.clear();
  FLines.clear();
  FText.clear();
  FDroppedLines = FDroppedBytes = 0;
  FSectionIndex.Clear();
  FKeyIndex.Clear();
  // The lines are not counted ahead: runs of equal lines take one entry, so the line ends would
  // overstate them many times over.
  FText.reserve(text.size());
  size_t current = 0;
  ForEachLine(text, [&](std::string_view raw) {
    const std::string_view trimmed = TrimView(raw);
    if (!trimmed.empty() && trimmed[0] == '[') {
      const size_t close = trimmed.find(']');
      const std::string_view name = TrimView(trimmed.substr(1, close == npos ? close : close - 1));
      // A repeated header continues the first section of that name.
      const size_t next = FSections.size();
      current = FSectionIndex
                    .Add(NameHash(name), Place{next, 0},
                         [&](const Place& p) { return SameText(FSections[p.section].name, name); })
                    .section;
      if (current == next) FSections.push_back(Section{AnsiString(name), true, npos, npos});
      return;
    }
    if (FSections.empty()) AddSection("", false);
    const size_t eq = trimmed.find('=');
    const std::string_view key =
        eq != npos && eq > 0 && trimmed[0] != ';' ? TrimView(std::string_view(trimmed.data(), eq)) : std::string_view();
    const size_t last = FSections[current].last;
    if (key.empty() && last != npos) {
      // The same line again (a run of blank lines): one more of the last.
      Line& previous = FLines[last];
      if (!previous.IsKey() && TextOf(previous) == raw && previous.repeat < std::numeric_limits<uint32_t>::max()) {
        ++previous.repeat;
        return;
      }
    }
    Line& line = InsertLine(current, last);
    if (!trimmed.empty()) FSections[current].lastFilled = FSections[current].last;
    if (key.empty()) {
      SetLineText(line, {raw});
      return;
    }
    const std::string_view value = TrimView(std::string_view(trimmed.data() + eq + 1, trimmed.size() - eq - 1));
    SetLineText(line, {key, "=", value});
    line.keyLength = static_cast<uint32_t>(std::min(key.size(), size_t{line.length}));
    AddKey(current, FSections[current].last);
  });
  // Room was made for the whole text; runs of equal lines kept far less of it.
  FText.shrink_to_fit();
}

AnsiString TIniFile::Text() const {
  size_t size = 0;
  for (const Section& section : FSections) {
    if (section.hasHeader) size += section.name.size() + 4;
    for (size_t i = section.first; i != npos; i = FLines[i].next) size += (size_t{FLines[i].length} + 2) * FLines[i].repeat;
  }
  AnsiString out;
  out.reserve(size);
  for (const Section& section : FSections) {
    if (section.hasHeader) out.append(1, '[').append(section.name).append("]\r\n");
    for (size_t i = section.first; i != npos; i = FLines[i].next)
      for (uint32_t k = 0; k < FLines[i].repeat; ++k) out.append(TextOf(FLines[i])).append("\r\n");
  }
  return out;
}

// Lines before the first header live in a section without one, which lookups never see.
size_t TIniFile::FindSection(std::string_view name) const {
  const Place* place =
      FSectionIndex.Find(NameHash(name), [&](const Place& p) { return SameText(FSections[p.section].name, name); });
  return place ? place->section : npos;
}

const TIniFile::Line* TIniFile::FindKey(size_t section, std::string_view ident) const {
  const Place* place = FKeyIndex.Find(KeyHash(section, ident), [&](const Place& p) {
    return p.section == section && SameText(Key(FLines[p.line]), ident);
  });
  return place ? &FLines[place->line] : nullptr;
}

const TIniFile::Line* TIniFile::Lookup(std::string_view section, std::string_view ident) const {
  const size_t s = FindSection(section);
  return s != npos ? FindKey(s, ident) : nullptr;
}

AnsiString TIniFile::ReadString(std::string_view section, std::string_view ident, const AnsiString& def) const {
  const Line* line = Lookup(section, ident);
  return line ? AnsiString(Value(*line)) : def;
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view ident, int32_t def) const {
  const Line* line = Lookup(section, ident);
  int64_t value = 0;
  if (!line || !TryStrToInt(Value(*line), value)) return def;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return def;
  return static_cast<int32_t>(value);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view ident, bool def) const {
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view ident, const AnsiString& value) {
  size_t s = FindSection(section);
  if (s == npos) {
    // Keep a blank line between the previous section and the new one.
    size_t previous = FSections.size();
    while (previous > 0 && IsErased(FSections[previous - 1])) --previous;
    if (previous > 0 && FSections[previous - 1].last != npos && !IsBlank(FLines[FSections[previous - 1].last]))
      InsertLine(previous - 1, FSections[previous - 1].last);
    s = AddSection(AnsiString(section), true);
  }
  if (const Line* existing = FindKey(s, ident)) {
    Line& line = FLines[static_cast<size_t>(existing - FLines.data())];
    const AnsiString key(Key(line));  // FText may move as it grows
    SetLineText(line, {key, "=", value});
    Dropped(0, 0);
  } else {
    // New keys go after the section's last line that is not blank, so trailing blank lines stay at its end.
    Line& line = InsertLine(s, FSections[s].lastFilled);
    SetLineText(line, {ident, "=", value});
    line.keyLength = static_cast<uint32_t>(std::min(ident.size(), size_t{line.length}));
    FSections[s].lastFilled = static_cast<size_t>(&line - FLines.data());
    AddKey(s, FSections[s].lastFilled);
  }
  UpdateFile();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view ident, int32_t value) {
  WriteString(section, ident, IntToStr(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

bool TIniFile::SectionExists(std::string_view section) const { return FindSection(section) != npos; }

bool TIniFile::ValueExists(std::string_view section, std::string_view ident) const {
  return Lookup(section, ident) != nullptr;
}

void TIniFile::ReadSection(std::string_view section, TStringList& strings) const {
  strings.BeginUpdate();
  strings.Clear();
  const size_t s = FindSection(section);
  if (s != npos) {
    // A key is listed once, where its name first stands: the line the index finds for it.
    for (size_t i = FSections[s].first; i != npos; i = FLines[i].next)
      if (FLines[i].IsKey() && FindKey(s, Key(FLines[i])) == &FLines[i]) strings.Add(AnsiString(Key(FLines[i])));
  }
  strings.EndUpdate();
}

void TIniFile::EraseSection(std::string_view section) {
  const size_t s = FindSection(section);
  if (s == npos) return;
  Section& erased = FSections[s];
  FSectionIndex.Remove(NameHash(erased.name), [&](const Place& p) { return p.section == s; });
  // Its keys stay indexed under its number, which no lookup reaches any more.
  size_t lines = 0, bytes = 0;
  for (size_t i = erased.first; i != npos; i = FLines[i].next) ++lines, bytes += FLines[i].length;
  erased.hasHeader = false;
  erased.first = erased.last = erased.lastFilled = npos;
  Dropped(lines, bytes);
  UpdateFile();
}

void TIniFile::DeleteKey(std::string_view section, std::string_view ident) {
  const size_t s = FindSection(section);
  if (s == npos) return;
  Section& chain = FSections[s];
  size_t removed = 0, bytes = 0;
  size_t kept = npos;    // the last line kept
  size_t filled = npos;  // the last line kept that is not blank
  for (size_t i = chain.first; i != npos;) {
    const size_t next = FLines[i].next;
    if (FLines[i].IsKey() && SameText(Key(FLines[i]), ident)) {
      ++removed;
      bytes += FLines[i].length;
      if (kept == npos) chain.first = next;
      else FLines[kept].next = next;
    } else {
      kept = i;
      if (!IsBlank(FLines[i])) filled = i;
    }
    i = next;
  }
  if (removed == 0) return;
  chain.last = kept;
  chain.lastFilled = filled;
  FKeyIndex.Remove(KeyHash(s, ident),
                   [&](const Place& p) { return p.section == s && SameText(Key(FLines[p.line]), ident); });
  Dropped(removed, bytes);
  UpdateFile();
}

void TIniFile::UpdateFile() {
  if (FFileName.empty()) return;
  AnsiString text = Text();
  WriteFileAtomically(FFileName, text.data(), text.size());
}

}  // namespace platform
