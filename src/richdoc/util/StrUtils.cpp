#include "richdoc/util/StrUtils.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace richdoc {

using namespace platform;

AnsiString ExpandTabs(std::string_view s, int count) { return StringReplaceAll(s, "\t", StringOfChar(' ', count)); }

AnsiString ExpandTabsW(std::string_view raw, int count) {
  AnsiString spaces;
  for (int i = 0; i < count; ++i) spaces.append(" \0", 2);
  AnsiString out;
  out.reserve(raw.size());
  size_t i = 0;
  for (; i + 1 < raw.size(); i += 2) {
    if (raw[i] == '\t' && raw[i + 1] == '\0')
      out += spaces;
    else
      out.append(raw.substr(i, 2));
  }
  out.append(raw.substr(i));
  return out;
}

int BytePos(const char* buffer, char value, int length) {
  if (!buffer || length <= 0) return 0;
  const void* at = std::memchr(buffer, value, static_cast<size_t>(length));
  return at ? static_cast<int>(static_cast<const char*>(at) - buffer) + 1 : 0;
}

AnsiString DVReplaceAll(std::string_view s, std::string_view what, std::string_view with) {
  // A replacement holding what would be replaced again and again.
  if (with.find(what) != std::string_view::npos) return StringReplaceAll(s, what, with);
  // The text is read once, character by character, onto the result; whenever the result ends in
  // what, that is taken off and the replacement is read next, ahead of the rest. All occurrences
  // being equally long, the first one to end is the leftmost, as a search from the start finds.
  AnsiString out;
  out.reserve(s.size());
  std::vector<std::string_view> pending{s};  // the text still to read, innermost replacement last
  while (!pending.empty()) {
    std::string_view& next = pending.back();
    if (next.empty()) {
      pending.pop_back();
      continue;
    }
    out += next.front();
    next.remove_prefix(1);
    if (out.back() == what.back() && out.size() >= what.size() &&
        std::string_view(out).substr(out.size() - what.size()) == what) {
      out.resize(out.size() - what.size());
      pending.push_back(with);
    }
  }
  return out;
}

AnsiString SlashesToURL(std::string_view s) {
  AnsiString out(s);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

void AppendWithSpace(AnsiString& s, std::string_view add) {
  if (add.empty()) return;
  if (!s.empty()) s += ' ';
  s += add;
}

void PrependWithSpace(AnsiString& s, std::string_view add) {
  if (add.empty()) return;
  s = s.empty() ? AnsiString(add) : AnsiString(add) + ' ' + s;
}

AnsiString DecodeURLEscapes(std::string_view s) {
  AnsiString out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexDigitValue(s[i + 1]) >= 0 && HexDigitValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexDigitValue(s[i + 1]) * 16 + HexDigitValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool IsURL(std::string_view s) {
  static constexpr std::string_view kPrefixes[] = {"http://", "ftp://",  "file://", "gopher://", "mailto:", "https://",
                                                   "news:",   "telnet:", "wais:",   "www.",      "ftp."};
  for (std::string_view prefix : kPrefixes)
    if (s.size() > prefix.size() && AnsiLowerCase(s.substr(0, prefix.size())) == prefix) return true;
  return false;
}

bool IsEmailAddress(std::string_view s) {
  const size_t at = s.find('@');
  const size_t dot = s.rfind('.');
  return at != std::string_view::npos && dot != std::string_view::npos && dot > at;
}

}  // namespace richdoc
