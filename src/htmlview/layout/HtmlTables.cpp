/*
 * Answers vocabulary queries from constant tables that are fixed at compile time. Tag and
 * attribute names go through an index by first letter, which hands back the row's symbol;
 * SymbolName runs the same rows the other way. The index, the flags and the names are
 * function-local statics, each built from the rows on first use and only read after that, so no
 * set-up call is needed. Charsets, font sizes and alignment words are looked up directly, with no
 * state.
 */
#include "htmlview/layout/HtmlTables.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/base/CodePages.h"

namespace htmlview {

namespace {

struct NameRow {
  std::string_view Name;
  Symb Symbol;
};

// The macro pastes the suffix onto the id, so id P yields PSy. Paired and single tags share this
// one table; only the symbol's value tells them apart later.
constexpr NameRow TagRows[] = {
#define HTMLVIEW_ROW(id, name) {name, id##Sy},
    HTMLVIEW_PAIRED_TAGS(HTMLVIEW_ROW) HTMLVIEW_SINGLE_TAGS(HTMLVIEW_ROW)
#undef HTMLVIEW_ROW
};

constexpr NameRow AttributeRows[] = {
#define HTMLVIEW_ROW(id, name) {name, id##Attr},
    HTMLVIEW_ATTRIBUTES(HTMLVIEW_ROW)
#undef HTMLVIEW_ROW
};

// A tag whose row is missing here, or counted only here, stops the build instead of failing at
// lookup.
static_assert(std::size(TagRows) == TagCount);
// 63 rows in the table, VALUE standing twice with one symbol.
static_assert(std::size(AttributeRows) == 62);

// The rows by the first letter of their names (every name starts with A-Z), for a lookup that
// compares a few names of the right letter instead of searching all of them.
class TNameIndex {
public:
  template <size_t N>
  explicit TNameIndex(const NameRow (&rows)[N]) {
    // Rows keep their table order within a bucket, so of two rows with the same name the first
    // would answer. Bucket reads the first character, so no row may have an empty name.
    for (const NameRow& r : rows) FBuckets[Bucket(r.Name)].push_back(r);
  }
  bool Find(std::string_view name, Symb& symbol) const {
    // Must come before Bucket, which calls front() and needs at least one character. On false the
    // symbol is left untouched.
    if (name.empty()) return false;
    for (const NameRow& r : FBuckets[Bucket(name)])
      if (r.Name == name) {
        symbol = r.Symbol;
        return true;
      }
    return false;
  }

private:
  static size_t Bucket(std::string_view name) {
    const unsigned char c = static_cast<unsigned char>(name.front());
    // "BODY" goes to bucket 1. Anything not starting with A-Z goes to bucket 26, which no row
    // fills, so a lower-case name is rejected without a comparison.
    return c >= 'A' && c <= 'Z' ? c - 'A' : 26;
  }
  std::array<std::vector<NameRow>, 27> FBuckets;
};

const TNameIndex& TagIndex() {
  static const TNameIndex index(TagRows);
  return index;
}

const TNameIndex& AttributeIndex() {
  static const TNameIndex index(AttributeRows);
  return index;
}

// Order is irrelevant here: the list only sets flags in KeepsAttributes.
constexpr Symb TagsKeepingAttributes[] = {
    BodySy,  PSy,      BRSy,     HSy,     HRSy,        BaseSy,   OLSy,     ULSy,
    ImgSy,   ASy,      TableSy,  TRSy,    TDSy,        THSy,     CaptionSy, InputSy,
    FormSy,  TextAreaSy, SelectSy, OptionSy, FontSy,   BaseFontSy, MapSy,  AreaSy,
    FrameSetSy, FrameSy, ScriptSy, DivSy, BgSoundSy,   WrapSy,   MetaSy};

struct CharsetRow {
  std::string_view Name;
  uint8_t Charset;
};

// The names must be lower case, since they are searched for in lower-cased text. Order matters
// when a value contains several of them, because the first row found wins.
constexpr CharsetRow CharsetRows[] = {
    {"1252", platform::ANSI_CHARSET},       {"8859-1", platform::ANSI_CHARSET},
    {"1253", platform::GREEK_CHARSET},      {"8859-7", platform::GREEK_CHARSET},
    {"1250", platform::EASTEUROPE_CHARSET}, {"8859-2", platform::EASTEUROPE_CHARSET},
    {"1251", platform::RUSSIAN_CHARSET},    {"8859-5", platform::RUSSIAN_CHARSET},
    {"koi8-r", platform::RUSSIAN_CHARSET},  {"1254", platform::TURKISH_CHARSET},
    {"8859-3", platform::TURKISH_CHARSET},  {"8859-9", platform::TURKISH_CHARSET},
    {"1257", platform::BALTIC_CHARSET},     {"8859-4", platform::BALTIC_CHARSET}};

constexpr int ProportionalSizes[7] = {8, 10, 12, 14, 18, 24, 36};
constexpr int FixedPitchSizes[7] = {7, 8, 10, 12, 15, 20, 30};

// Lower-cased and cut to 10 characters, as the alignment words are compared.
std::string AlignmentKey(std::string_view value) {
  // The longest word compared is "baseline", with 8 characters, so a cut at 10 can't turn a longer
  // word into a match, and a huge value costs no more than a short one.
  return platform::AnsiLowerCase(value.substr(0, 10));
}

}  // namespace

Symb TagSymbol(std::string_view upperName, bool endTag) {
  Symb start;
  if (!TagIndex().Find(upperName, start)) return OtherSy;
  if (!endTag) return start;
  // Relies on the paired tags having the symbols below PairedTagCount; only those have an end
  // symbol to map to.
  return start < PairedTagCount ? EndSymbolOf(start) : OtherSy;
}

Symb AttributeSymbol(std::string_view upperName) {
  Symb symbol;
  return AttributeIndex().Find(upperName, symbol) ? symbol : UnknownAttr;
}

bool KeepsAttributes(Symb startTag) {
  static const auto keeps = [] {
    std::array<bool, SymbCount> k{};
    for (Symb sy : TagsKeepingAttributes) k[sy] = true;
    return k;
  }();
  // The range test comes first because the symbol is used as an array index.
  return startTag < SymbCount && keeps[startTag];
}

std::string_view SymbolName(Symb sy) {
  // The strings live until the program ends, so the returned views stay valid. A symbol that gets
  // no name here keeps an empty string.
  static const std::array<std::string, SymbCount> names = [] {
    std::array<std::string, SymbCount> n;
    for (const NameRow& r : TagRows) {
      n[r.Symbol] = std::string(r.Name);
      if (r.Symbol < PairedTagCount) n[EndSymbolOf(r.Symbol)] = "/" + std::string(r.Name);
    }
    for (const NameRow& r : AttributeRows) n[r.Symbol] = std::string(r.Name);
    n[UnknownAttr] = "UnknownAttr";
    n[TextSy] = "Text";
    n[OtherChar] = "OtherChar";
    n[OtherSy] = "UnknownTag";
    n[EofSy] = "Eof";
    n[EolSy] = "Eol";
    n[ElementEndSy] = "ElementEnd";
    return n;
  }();
  return sy < SymbCount ? std::string_view(names[sy]) : std::string_view();
}

bool CharsetFromContent(std::string_view content, uint8_t& charset) {
  std::string lower = platform::AnsiLowerCase(content);
  for (const CharsetRow& row : CharsetRows)
    if (lower.find(row.Name) != std::string::npos) {
      charset = row.Charset;
      return true;
    }
  return false;
}

int FontSizeOfIndex(int index, bool fixedPitch) {
  // Index 0 becomes 1 and gives 8 points proportional or 7 fixed; index 9 becomes 7 and gives 36
  // or 30.
  index = std::clamp(index, 1, 7);
  return fixedPitch ? FixedPitchSizes[index - 1] : ProportionalSizes[index - 1];
}

TJustify AlignmentFromWord(std::string_view value) {
  std::string key = AlignmentKey(value);
  if (key == "left") return jsLeft;
  if (key == "center") return jsCenter;
  if (key == "right") return jsRight;
  return jsNone;
}

bool VAlignmentFromWord(std::string_view value, TVAlignment& alignment) {
  std::string key = AlignmentKey(value);
  if (key == "top" || key == "baseline") alignment = vaTop;
  else if (key == "middle") alignment = vaMiddle;
  else if (key == "bottom") alignment = vaBottom;
  else return false;
  return true;
}

}  // namespace htmlview
