#include "htmlview/parser/Entities.h"

#include <algorithm>
#include <array>
#include <string>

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
    for (int row = FirstLatin1Row; row <= EntityCount; ++row)
      v[row - 1] = std::string(1, static_cast<char>(row + 151));
    return v;
  }();
  return values;
}

struct SortedRow {
  std::string_view Name;
  int Row;
};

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

}  // namespace htmlview
