#pragma once
// String helpers of the rich-document core: tabs, replacement, joining, and the recognition and
// decoding of addresses in text.
#include <string_view>

#include "platform/base/AnsiString.h"

namespace richdoc {

using platform::AnsiString;

// Each tab becomes count spaces; ExpandTabsW does the same on raw Unicode (09 00 -> 20 00).
AnsiString ExpandTabs(std::string_view s, int count);
AnsiString ExpandTabsW(std::string_view raw, int count);

// 1-based position of the first byte value among the length bytes of buffer; 0 when absent.
int BytePos(const char* buffer, char value, int length);

// Replaces every occurrence, looking again from the start after each replacement, so text that
// a replacement forms with its neighbours is replaced too. A with that contains what is replaced
// once, left to right, as platform::StringReplaceAll does.
AnsiString DVReplaceAll(std::string_view s, std::string_view what, std::string_view with);

// Backslashes become slashes.
AnsiString SlashesToURL(std::string_view s);
// s becomes add when empty, else s + " " + add (PrependWithSpace: add + " " + s); an empty add
// changes nothing.
void AppendWithSpace(AnsiString& s, std::string_view add);
void PrependWithSpace(AnsiString& s, std::string_view add);

// "%" and two hexadecimal digits become that character; every other "%" stays.
AnsiString DecodeURLEscapes(std::string_view s);

// The text starts with a scheme or host prefix ("http://", "www.", ...) and goes on after it.
bool IsURL(std::string_view s);
// The text has an "@" and its last "." comes after it.
bool IsEmailAddress(std::string_view s);

}  // namespace richdoc
