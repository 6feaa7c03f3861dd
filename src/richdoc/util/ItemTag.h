#pragma once
// Item tags: an integer, or, in documents whose tags are strings, a text that may be absent.
#include <cstdint>
#include <optional>

#include "platform/base/AnsiString.h"

namespace richdoc {

struct TDVTag {
  int32_t Value = 0;                         // the integer tag
  std::optional<platform::AnsiString> Text;  // the string tag; none is the empty (nil) tag
};

// The part of a tag a document of that kind keeps: the string (copied) or the integer.
TDVTag CopyItemTag(const TDVTag& tag, bool tagsArePChars);
// Integers compare by value; strings: two absent tags are equal, one absent tag is not, two
// texts compare case-sensitively.
bool AreTagsEqual(const TDVTag& a, const TDVTag& b, bool tagsArePChars);

}  // namespace richdoc
