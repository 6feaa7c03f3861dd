#pragma once
// Ini files as the program keeps its settings: "[Section]" headers and "key=value" lines, names
// matched case-insensitively (code page 1251). The file is read once on creation (a UTF-8
// byte-order mark before the first line is skipped); every write rewrites it whole (a temporary
// file renamed into place, through a symbolic link, keeping the file's permissions), keeping
// comments and unknown lines. Sections and keys are indexed, so reading is linear in the text.
#include <cstdint>
#include <unordered_map>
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
  struct Line {
    AnsiString raw;  // comments, blank and unknown lines are kept as they stand
    AnsiString key;
    AnsiString value;
    bool isKey = false;
  };
  // Names folded to upper case (code page 1251) -> the index of the first of that name.
  using TNameIndex = std::unordered_map<AnsiString, size_t>;
  struct Section {
    AnsiString name;
    bool hasHeader = true;  // lines before the first header form a section without one
    std::vector<Line> lines;
    TNameIndex keys;  // into lines
    void IndexKeys();
  };

  static bool IsBlank(const Line& line);
  const Section* FindSection(std::string_view name) const;
  Section* FindSection(std::string_view name);
  static const Line* FindKey(const Section& section, std::string_view ident);
  const Line* Lookup(std::string_view section, std::string_view ident) const;
  Section& AddSection(AnsiString name, bool hasHeader);
  void IndexSections();

  AnsiString FFileName;
  std::vector<Section> FSections;
  TNameIndex FSectionIndex;  // into FSections; headed sections only
};

}  // namespace platform
