/*
 * Maps entity names to table rows and rows to the text they produce. A caller first gets a row
 * from FindEntity, then passes it to EntityText with the page's code page; row 0, the unknown
 * name, yields empty text. The row number ties the tables together, so the order of Names must
 * match the values and the fallbacks. The derived tables are function statics, built on first use
 * and then left unchanged, which keeps the returned views valid.
 */
#include "htmlview/parser/Entities.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/base/CodePages.h"

namespace htmlview {

namespace {

// Rows 9 onwards are the ISO 8859-1 names of codes 160-255, in code order.
constexpr std::string_view Names[EntityCount] = {
    "amp",    "lt",     "gt",     "quot",   "rsquo",  "ndash",  "trade",  "hellip",
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",
    "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",
    "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot",
    "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",
    "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// Also the offset from a row to its place in the 96-entry Latin-1 tables: row 9 is entry 0,
// character 0xA0.
constexpr int FirstLatin1Row = 9;

const std::array<std::string, EntityCount>& Values() {
  static const std::array<std::string, EntityCount> values = [] {
    std::array<std::string, EntityCount> v;
    v[0] = "&";
    v[1] = "<";
    v[2] = ">";
    v[3] = "\"";
    v[4] = "'";
    v[5] = "-";
    v[6] = "\x99";  // the trade mark sign of code page 1251
    v[7] = "...";
    // Row plus 151 is the character code: row 9 gives 160 and row 104 gives 255.
    for (int row = FirstLatin1Row; row <= EntityCount; ++row)
      v[row - 1] = std::string(1, static_cast<char>(row + 151));
    return v;
  }();
  return values;
}

// Plain text for the characters U+00A0..U+00FF, for code pages that lack them: the letter without
// its accent, the digit without its raise, the usual typed form of a sign.
constexpr std::string_view Fallbacks[96] = {
    " ",  "!",  "c",   "L",  "*",   "Y",   "|",   "S",   "\"", "(c)", "a",  "<<",  "-",   "-",  "(R)", "-",   // A0
    "o",  "+-", "2",   "3",  "'",   "u",   "P",   ".",   ",",  "1",   "o",  ">>",  "1/4", "1/2", "3/4", "?",  // B0
    "A",  "A",  "A",   "A",  "A",   "A",   "AE",  "C",   "E",  "E",   "E",  "E",   "I",   "I",   "I",   "I",  // C0
    "D",  "N",  "O",   "O",  "O",   "O",   "O",   "x",   "O",  "U",   "U",  "U",   "U",   "Y",   "Th",  "ss", // D0
    "a",  "a",  "a",   "a",  "a",   "a",   "ae",  "c",   "e",  "e",   "e",  "e",   "i",   "i",   "i",   "i",  // E0
    "d",  "n",  "o",   "o",  "o",   "o",   "o",   ":",   "o",  "u",   "u",  "u",   "u",   "y",   "th",  "y",  // F0
};

// The code pages a page's character set can name, besides 1252 and the symbol mapping.
constexpr int PageCodePages[] = {1250, 1251, 1253, 1254, 1257};

// The Latin-1 rows' text in each of PageCodePages.
using TLatin1Texts = std::array<std::string, EntityCount - 8>;
// Converts each character once per code page and keeps the result only if it is lossless and a
// single byte; otherwise the plain fallback is stored. U+00E9 has no place in 1251, so its text
// there is "e".
const std::array<TLatin1Texts, std::size(PageCodePages)>& Latin1Texts() {
  static const auto texts = [] {
    std::array<TLatin1Texts, std::size(PageCodePages)> all;
    for (size_t p = 0; p < std::size(PageCodePages); ++p)
      for (int c = 0xA0; c <= 0xFF; ++c) {
        bool lossless = false;
        const std::u16string wide(1, static_cast<char16_t>(c));
        const std::string byte = platform::WideToMultiByte(PageCodePages[p], wide, &lossless);
        all[p][static_cast<size_t>(c - 0xA0)] = lossless && byte.size() == 1 ? byte : std::string(Fallbacks[c - 0xA0]);
      }
    return all;
  }();
  return texts;
}

// A name with its 1-based row, which has to travel along because sorting moves the entry away from
// its place in Names.
struct SortedRow {
  std::string_view Name;
  int Row;
};

// Names in byte order, so capitals come before small letters and "Eacute" and "eacute" stay
// distinct entries. FindEntity's binary search depends on this same ordering.
const std::array<SortedRow, EntityCount>& SortedNames() {
  static const std::array<SortedRow, EntityCount> sorted = [] {
    std::array<SortedRow, EntityCount> s;
    for (int i = 0; i < EntityCount; ++i) s[i] = {Names[i], i + 1};
    std::sort(s.begin(), s.end(), [](const SortedRow& a, const SortedRow& b) { return a.Name < b.Name; });
    return s;
  }();
  return sorted;
}

}  // namespace

// The search stops at the first name not less than the one sought, so equality must still be
// checked: "bogus" lands on "brvbar" and gives 0.
int FindEntity(std::string_view name) {
  const auto& sorted = SortedNames();
  auto it = std::lower_bound(sorted.begin(), sorted.end(), name,
                             [](const SortedRow& r, std::string_view n) { return r.Name < n; });
  return it != sorted.end() && it->Name == name ? it->Row : 0;
}

std::string_view EntityName(int row) {
  return row >= 1 && row <= EntityCount ? Names[row - 1] : std::string_view();
}

std::string_view EntityValue(int row) {
  return row >= 1 && row <= EntityCount ? std::string_view(Values()[row - 1]) : std::string_view();
}

// Rows 1 to 8 read the same in every code page and go straight to EntityValue, as do rows out of
// range, which come back empty. For eacute, row 82, page 1251 leads to entry 82 - 9 = 73 of that
// page's texts.
std::string_view EntityText(int row, int codePage) {
  if (row < FirstLatin1Row || row > EntityCount) return EntityValue(row);
  // The default code page is resolved to its real number first, since PageCodePages lists only
  // real numbers and the lookup would miss it.
  if (codePage == platform::CP_ACP) codePage = platform::GetACP();
  const auto* page = std::find(std::begin(PageCodePages), std::end(PageCodePages), codePage);
  if (page == std::end(PageCodePages)) return EntityValue(row);  // 1252 (ISO 8859-1 there) and symbols
  const auto& texts = Latin1Texts()[static_cast<size_t>(page - std::begin(PageCodePages))];
  return texts[static_cast<size_t>(row - FirstLatin1Row)];
}

// Codes below 0xA0 have no fallback and give an empty view; the test also keeps the index from
// going negative.
std::string_view Latin1Fallback(uint8_t latin1) {
  return latin1 >= 0xA0 ? Fallbacks[latin1 - 0xA0] : std::string_view();
}

}  // namespace htmlview
