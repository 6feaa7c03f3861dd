#include "platform/base/IniFile.h"

#include <limits>
#include <unordered_set>

#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"
#include "platform/base/StringList.h"

namespace platform {

bool TIniFile::IsBlank(const Line& line) { return !line.isKey && Trim(line.raw).empty(); }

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
    FSectionIndex.clear();
  }
}

void TIniFile::Section::IndexKeys() {
  keys.clear();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].isKey) keys.emplace(AnsiUpperCase(lines[i].key), i);
}

TIniFile::Section& TIniFile::AddSection(AnsiString name, bool hasHeader) {
  if (hasHeader) FSectionIndex.emplace(AnsiUpperCase(name), FSections.size());
  FSections.push_back(Section{std::move(name), hasHeader, {}, {}});
  return FSections.back();
}

void TIniFile::IndexSections() {
  FSectionIndex.clear();
  for (size_t i = 0; i < FSections.size(); ++i)
    if (FSections[i].hasHeader) FSectionIndex.emplace(AnsiUpperCase(FSections[i].name), i);
}

void TIniFile::SetText(std::string_view text) {
  FSections.clear();
  FSectionIndex.clear();
  TStringList lines;
  lines.SetText(text);
  size_t current = 0;
  for (int i = 0; i < lines.Count(); ++i) {
    const AnsiString& raw = lines[i];
    const AnsiString trimmed = Trim(raw);
    const std::string_view view(trimmed);
    if (!trimmed.empty() && trimmed[0] == '[') {
      size_t close = trimmed.find(']');
      AnsiString name = Trim(view.substr(1, close == AnsiString::npos ? AnsiString::npos : close - 1));
      // A repeated header continues the first section of that name.
      const Section* existing = FindSection(name);
      if (existing) {
        current = static_cast<size_t>(existing - FSections.data());
      } else {
        AddSection(std::move(name), true);
        current = FSections.size() - 1;
      }
      continue;
    }
    if (FSections.empty()) AddSection("", false);
    Line line;
    line.raw = raw;
    size_t eq = trimmed.find('=');
    if (eq != AnsiString::npos && eq > 0 && trimmed[0] != ';') {
      line.key = Trim(view.substr(0, eq));
      line.value = Trim(view.substr(eq + 1));
      line.isKey = !line.key.empty();
    }
    Section& section = FSections[current];
    if (line.isKey) section.keys.emplace(AnsiUpperCase(line.key), section.lines.size());
    section.lines.push_back(std::move(line));
  }
}

AnsiString TIniFile::Text() const {
  AnsiString out;
  for (const Section& section : FSections) {
    if (section.hasHeader) out += "[" + section.name + "]\r\n";
    for (const Line& line : section.lines) out += (line.isKey ? line.key + "=" + line.value : line.raw) + "\r\n";
  }
  return out;
}

// Lines before the first header live in a section without one, which lookups never see.
const TIniFile::Section* TIniFile::FindSection(std::string_view name) const {
  auto it = FSectionIndex.find(AnsiUpperCase(name));
  return it == FSectionIndex.end() ? nullptr : &FSections[it->second];
}

TIniFile::Section* TIniFile::FindSection(std::string_view name) {
  return const_cast<Section*>(static_cast<const TIniFile*>(this)->FindSection(name));
}

const TIniFile::Line* TIniFile::FindKey(const Section& section, std::string_view ident) {
  auto it = section.keys.find(AnsiUpperCase(ident));
  return it == section.keys.end() ? nullptr : &section.lines[it->second];
}

const TIniFile::Line* TIniFile::Lookup(std::string_view section, std::string_view ident) const {
  const Section* s = FindSection(section);
  return s ? FindKey(*s, ident) : nullptr;
}

AnsiString TIniFile::ReadString(std::string_view section, std::string_view ident, const AnsiString& def) const {
  const Line* line = Lookup(section, ident);
  return line ? line->value : def;
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view ident, int32_t def) const {
  const Line* line = Lookup(section, ident);
  int64_t value = 0;
  if (!line || !TryStrToInt(line->value, value)) return def;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return def;
  return static_cast<int32_t>(value);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view ident, bool def) const {
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view ident, const AnsiString& value) {
  Section* s = FindSection(section);
  if (!s) {
    // Keep a blank line between the previous section and the new one.
    if (!FSections.empty() && !FSections.back().lines.empty() && !IsBlank(FSections.back().lines.back()))
      FSections.back().lines.push_back(Line{});
    s = &AddSection(AnsiString(section), true);
  }
  Line* existing = const_cast<Line*>(FindKey(*s, ident));
  if (existing) {
    existing->value = value;
  } else {
    // New keys go after the section's last key, so trailing blank lines stay at its end.
    size_t at = s->lines.size();
    while (at > 0 && IsBlank(s->lines[at - 1])) --at;
    Line line;
    line.key = AnsiString(ident);
    line.value = value;
    line.isKey = true;
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    s->IndexKeys();
  }
  UpdateFile();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view ident, int32_t value) {
  WriteString(section, ident, IntToStr(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

bool TIniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

bool TIniFile::ValueExists(std::string_view section, std::string_view ident) const {
  return Lookup(section, ident) != nullptr;
}

void TIniFile::ReadSection(std::string_view section, TStringList& strings) const {
  strings.BeginUpdate();
  strings.Clear();
  if (const Section* s = FindSection(section)) {
    std::unordered_set<AnsiString> seen;
    for (const Line& line : s->lines)
      if (line.isKey && seen.insert(AnsiUpperCase(line.key)).second) strings.Add(line.key);
  }
  strings.EndUpdate();
}

void TIniFile::EraseSection(std::string_view section) {
  Section* s = FindSection(section);
  if (!s) return;
  FSections.erase(FSections.begin() + (s - FSections.data()));
  IndexSections();
  UpdateFile();
}

void TIniFile::DeleteKey(std::string_view section, std::string_view ident) {
  Section* s = FindSection(section);
  if (!s) return;
  size_t before = s->lines.size();
  std::erase_if(s->lines, [&](const Line& line) { return line.isKey && SameText(line.key, ident); });
  if (s->lines.size() == before) return;
  s->IndexKeys();
  UpdateFile();
}

void TIniFile::UpdateFile() {
  if (FFileName.empty()) return;
  AnsiString text = Text();
  WriteFileAtomically(FFileName, text.data(), text.size());
}

}  // namespace platform
