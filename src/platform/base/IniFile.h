#pragma once
// Ini files as the program keeps its settings: "[Section]" headers and "key=value" lines, names
// matched case-insensitively (code page 1251). The file is read once on creation (a UTF-8
// byte-order mark before the first line is skipped); every write rewrites it whole (a temporary
// file renamed into place, through a symbolic link, keeping the file's permissions), keeping
// comments and unknown lines. Sections and keys are indexed, so reading is linear in the text.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/base/Object.h"

namespace platform {

class TStringList;

class TIniFile : public TObject {
public:
  // A missing or unreadable file reads as empty. An empty file name keeps the data in memory only.
  explicit TIniFile(const AnsiString& fileName);

  const AnsiString& FileName() const { return FFileName; }

  AnsiString ReadString(std::string_view section, std::string_view ident, const AnsiString& def) const;
  // A value that is not an integer gives the default.
  int32_t ReadInteger(std::string_view section, std::string_view ident, int32_t def) const;
  // Booleans are stored as 0/1; any other integer is true, a non-integer gives the default.
  bool ReadBool(std::string_view section, std::string_view ident, bool def) const;
  void WriteString(std::string_view section, std::string_view ident, const AnsiString& value);
  void WriteInteger(std::string_view section, std::string_view ident, int32_t value);
  void WriteBool(std::string_view section, std::string_view ident, bool value);

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view ident) const;
  // The keys of a section, in file order (cleared first).
  void ReadSection(std::string_view section, TStringList& strings) const;
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view ident);
  // Writes the whole file now (writes do this themselves).
  void UpdateFile();

  // The file's contents as they would be written, and parsing from text (for tools and tests).
  AnsiString Text() const;
  void SetText(std::string_view text);

private:
  static constexpr size_t npos = static_cast<size_t>(-1);
  // A line's text lives in FText: the line as it stood, or "key=value" for a key. Identical lines
  // in a row that are not keys (runs of blank lines) are one Line repeated, so a line costs a few
  // words at most however the file is laid out.
  struct Line {
    size_t start = 0;
    size_t next = npos;       // the section's next line
    uint32_t length = 0;
    uint32_t keyLength = 0;   // of a key line; 0 for every other line
    uint32_t repeat = 1;
    bool IsKey() const { return keyLength > 0; }
  };
  // A section's lines are a chain through FLines, so a section costs no list of its own and a
  // repeated header simply extends the chain. An erased section stays in place, without header
  // or lines, until the next compaction.
  struct Section {
    AnsiString name;
    bool hasHeader = true;  // lines before the first header form a section without one
    size_t first = npos;
    size_t last = npos;
    size_t lastFilled = npos;  // the last line that is not blank: new keys go after it
  };
  // Where a name stands: a section, or a key line of one.
  struct Place {
    size_t section;
    size_t line;
  };
  // Names matched case-insensitively (code page 1251) -> the place of the first of that name: one
  // open-addressed table of hashes and places for the whole file. The names stay in the sections;
  // the caller hashes a name and tells whether a place holds it.
  class TNameIndex {
  public:
    template <class Matches>
    const Place* Find(uint32_t hash, Matches matches) const;
    // A name already there keeps its first place, which is returned; otherwise the new one.
    template <class Matches>
    Place Add(uint32_t hash, Place place, Matches matches);
    template <class Matches>
    void Remove(uint32_t hash, Matches matches);
    void Clear();

  private:
    struct Slot {
      uint32_t hash;
      uint32_t used;
      Place place;
    };
    void Grow();
    std::unique_ptr<Slot[]> FSlots;
    size_t FSize = 0;  // a power of two, the table at most half full
    size_t FCount = 0;
  };

  std::string_view TextOf(const Line& line) const { return std::string_view(FText).substr(line.start, line.length); }
  std::string_view Key(const Line& line) const { return TextOf(line).substr(0, line.keyLength); }
  std::string_view Value(const Line& line) const { return TextOf(line).substr(line.keyLength + 1); }
  // Gives the line the text of the parts joined, at the end of FText (the old text becomes waste).
  void SetLineText(Line& line, std::initializer_list<std::string_view> parts);
  bool IsBlank(const Line& line) const;
  static bool IsErased(const Section& section) { return !section.hasHeader && section.first == npos; }
  static uint32_t KeyHash(size_t section, std::string_view ident);
  // Headed sections only; npos when there is none of that name.
  size_t FindSection(std::string_view name) const;
  const Line* FindKey(size_t section, std::string_view ident) const;
  const Line* Lookup(std::string_view section, std::string_view ident) const;
  // The new section's index.
  size_t AddSection(AnsiString name, bool hasHeader);
  void AddSectionName(size_t section);
  // A new empty line, chained into the section after line `after` (npos: first).
  Line& InsertLine(size_t section, size_t after);
  void AddKey(size_t section, size_t line);
  // Counts lines taken out of their chains and text no line uses; once either is half of all,
  // drops them and the erased sections and builds both indexes anew.
  void Dropped(size_t lines, size_t bytes);
  void Compact();

  AnsiString FFileName;
  std::vector<Section> FSections;
  std::vector<Line> FLines;
  AnsiString FText;          // the text of every line
  size_t FDroppedLines = 0;  // in FLines but in no chain
  size_t FDroppedBytes = 0;  // in FText but no line's
  TNameIndex FSectionIndex;  // headed sections
  TNameIndex FKeyIndex;      // the keys of every section
};

}  // namespace platform
