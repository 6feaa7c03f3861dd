#include "htmlview/viewer/Url.h"

namespace htmlview {

using platform::AnsiString;

namespace {

// Removes the first occurrence of prefix (any case); true when there was one.
bool RemoveFirst(AnsiString& s, std::string_view what) {
  const AnsiString upper = platform::UpperCase(s);
  const size_t at = upper.find(platform::UpperCase(what));
  if (at == AnsiString::npos) return false;
  s.erase(at, what.size());
  return true;
}

void ReplaceAll(AnsiString& s, char from, char to) {
  for (char& c : s)
    if (c == from) c = to;
}

}  // namespace

AnsiString DecodePercentEscapes(std::string_view text) {
  AnsiString s(text);
  size_t at = s.find('%');
  // The first "%" must not be the first character and needs two characters after it.
  while (at != AnsiString::npos && at >= 1 && at + 2 < s.size()) {
    const int high = platform::HexDigitValue(s[at + 1]);
    const int low = platform::HexDigitValue(s[at + 2]);
    if (high < 0 || low < 0) break;
    s[at] = static_cast<char>(high * 16 + low);
    s.erase(at + 1, 2);
    at = s.find('%');
  }
  return s;
}

AnsiString UrlToPath(std::string_view url) {
  AnsiString s = DecodePercentEscapes(url);
  if (s.find('/') == AnsiString::npos) return s;
  if (!RemoveFirst(s, "file:///")) RemoveFirst(s, "file://");
  ReplaceAll(s, '|', ':');
  ReplaceAll(s, '/', '\\');
  return s;
}

AnsiString UrlToServerPath(std::string_view url, std::string_view serverRoot) {
  AnsiString s = UrlToPath(url);
  if (!s.empty() && s[0] == '\\') s.insert(0, serverRoot);
  return s;
}

}  // namespace htmlview
