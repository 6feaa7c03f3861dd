/*
 * Case mapping, comparison, trimming, searching and number conversion over single-byte strings.
 * The Ansi case routines and AnsiCompareText go through the code page 1251 mappings, while
 * UpperCase and LowerCase touch ASCII letters and leave other bytes alone. Both integer converters
 * rest on TryStrToInt and differ only in how they treat its failure. No routine here keeps state
 * of its own. TrimView returns a view into its argument, so that storage must outlive the result.
 */
#include "platform/base/AnsiString.h"

#include <algorithm>
#include <charconv>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"

namespace platform {

AnsiString AnsiUpperCase(std::string_view s) {
  const uint8_t* upper = Cp1251UpperTable();
  AnsiString out(s);
  // The cast to uint8_t matters: where char is signed, a byte from 0x80 up would otherwise index
  // before the table.
  for (char& c : out) c = static_cast<char>(upper[static_cast<uint8_t>(c)]);
  return out;
}

AnsiString AnsiLowerCase(std::string_view s) {
  AnsiString out(s);
  for (char& c : out) c = static_cast<char>(Cp1251LowerChar(static_cast<uint8_t>(c)));
  return out;
}

AnsiString UpperCase(std::string_view s) {
  AnsiString out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

AnsiString LowerCase(std::string_view s) {
  AnsiString out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

int AnsiCompareText(std::string_view a, std::string_view b) {
  const uint8_t* upper = Cp1251UpperTable();
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = upper[static_cast<uint8_t>(a[i])];
    int cb = upper[static_cast<uint8_t>(b[i])];
    if (ca != cb) return ca - cb;
  }
  // With the common part equal, the shorter string sorts first: "ab" against "ABC" gives -1.
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int AnsiCompareStr(std::string_view a, std::string_view b) {
  int r = a.compare(b);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

bool SameText(std::string_view a, std::string_view b) {
  // Case mapping is byte for byte, so strings of different length can never match and skip the
  // comparison.
  return a.size() == b.size() && (a == b || AnsiCompareText(a, b) == 0);
}

int Pos(std::string_view sub, std::string_view s) {
  if (sub.empty()) return 0;
  size_t p = s.find(sub);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

AnsiString Copy(std::string_view s, int index, int count) {
  // An index below 1 is raised without shortening count: Copy("abc", -1, 2) gives "ab".
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<size_t>(index) > s.size()) return {};
  return AnsiString(s.substr(static_cast<size_t>(index) - 1, static_cast<size_t>(count)));
}

AnsiString TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && static_cast<uint8_t>(s[i]) <= ' ') ++i;
  return AnsiString(s.substr(i));
}

AnsiString TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && static_cast<uint8_t>(s[n - 1]) <= ' ') --n;
  return AnsiString(s.substr(0, n));
}

std::string_view TrimView(std::string_view s) {
  const char* begin = s.data();
  const char* end = begin + s.size();
  while (begin < end && static_cast<uint8_t>(*begin) <= ' ') ++begin;
  while (end > begin && static_cast<uint8_t>(end[-1]) <= ' ') --end;
  return std::string_view(begin, static_cast<size_t>(end - begin));
}

AnsiString Trim(std::string_view s) { return AnsiString(TrimView(s)); }

AnsiString IntToStr(int64_t value) { return std::to_string(value); }

AnsiString IntToHex(uint64_t value, int digits) {
  char buf[32];
  // digits is a minimum width: 0x1234 with digits 2 still gives "1234", and 0xA with 4 gives
  // "000A".
  std::snprintf(buf, sizeof buf, "%0*llX", digits, static_cast<unsigned long long>(value));
  return buf;
}

bool TryStrToInt(std::string_view s, int64_t& value) {
  if (s.empty()) return false;
  bool neg = false;
  size_t i = 0;
  if (s[0] == '-' || s[0] == '+') {
    neg = s[0] == '-';
    i = 1;
  }
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A sign or a hexadecimal prefix with nothing after it is no number.
  if (i >= s.size()) return false;
  uint64_t mag = 0;
  // The unsigned parse takes no sign, so "--5" and "$-5" fail. It also stops quietly at the first
  // non-digit; the check on end is what rejects "12a".
  auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), mag, base);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  // The negative side reaches one further: magnitude 9223372036854775808 passes with a minus sign
  // and fails without one.
  if (mag > (neg ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX))) return false;
  // Negating while still unsigned avoids signed overflow at the lowest value.
  value = neg ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag);
  return true;
}

int64_t StrToInt(std::string_view s) {
  int64_t v = 0;
  if (!TryStrToInt(s, v)) throw EConvertError(Format("'%s' is not a valid integer value", AnsiString(s)));
  return v;
}

int64_t StrToIntDef(std::string_view s, int64_t def) {
  int64_t v = 0;
  return TryStrToInt(s, v) ? v : def;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

AnsiString StringOfChar(char c, int count) { return count > 0 ? AnsiString(static_cast<size_t>(count), c) : AnsiString(); }

AnsiString StringReplaceAll(std::string_view s, std::string_view oldText, std::string_view newText) {
  // An empty search text would match at every position without moving from on, so the loop would
  // never end.
  if (oldText.empty()) return AnsiString(s);
  AnsiString out;
  out.reserve(s.size());
  size_t from = 0;
  size_t at;
  while ((at = s.find(oldText, from)) != std::string_view::npos) {
    out.append(s.substr(from, at - from));
    out.append(newText);
    from = at + oldText.size();
  }
  out.append(s.substr(from));
  return out;
}

}  // namespace platform
