#pragma once
// 8-bit strings in the system code page (1251) and the string routines the components call.
// Positions follow the component library: Pos is 1-based and 0 means "not found".
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

using AnsiString = std::string;
using WideString = std::u16string;

AnsiString AnsiUpperCase(std::string_view s);
AnsiString AnsiLowerCase(std::string_view s);
AnsiString UpperCase(std::string_view s);  // ASCII letters only
AnsiString LowerCase(std::string_view s);  // ASCII letters only
// <0, 0, >0 comparing case-insensitively in code page 1251.
int AnsiCompareText(std::string_view a, std::string_view b);
int AnsiCompareStr(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

// 1-based position of sub in s, 0 when absent (or sub empty).
int Pos(std::string_view sub, std::string_view s);
// Copy(s, index, count) with 1-based index, clamped like the library's Copy.
AnsiString Copy(std::string_view s, int index, int count);

// Trim removes leading and trailing blanks and control characters (bytes <= ' ').
AnsiString Trim(std::string_view s);
// The part of s that Trim keeps, without copying it.
std::string_view TrimView(std::string_view s);
AnsiString TrimLeft(std::string_view s);
AnsiString TrimRight(std::string_view s);

AnsiString IntToStr(int64_t value);
AnsiString IntToHex(uint64_t value, int digits);
// The value of a hexadecimal digit (either case); -1 for any other character.
int HexDigitValue(char c);
// Decimal, optional sign, or "$"/"0x" hexadecimal; surrounding blanks are not allowed.
bool TryStrToInt(std::string_view s, int64_t& value);
int64_t StrToInt(std::string_view s);  // EConvertError on bad input
int64_t StrToIntDef(std::string_view s, int64_t def);

AnsiString StringOfChar(char c, int count);
// Every occurrence of oldText replaced by newText, left to right; the search goes on after the
// inserted text, so newText may contain oldText. An empty oldText changes nothing.
AnsiString StringReplaceAll(std::string_view s, std::string_view oldText, std::string_view newText);

namespace detail {
template <typename T>
decltype(auto) FormatArg(const T& v) {
  if constexpr (std::is_same_v<T, std::string>) return v.c_str();
  else return v;
}
}  // namespace detail

// printf-style formatting; AnsiString arguments may be passed as they are.
template <typename... Args>
AnsiString Format(const char* fmt, const Args&... args) {
  int n = std::snprintf(nullptr, 0, fmt, detail::FormatArg(args)...);
  if (n <= 0) return {};
  AnsiString out(static_cast<size_t>(n), '\0');
  std::snprintf(out.data(), out.size() + 1, fmt, detail::FormatArg(args)...);
  return out;
}

}  // namespace platform
