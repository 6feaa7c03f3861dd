#pragma once
// Link and picture sources as file paths: percent escapes decoded, "file://" prefixes dropped,
// "/" turned into "\" and "|" into ":" - pure string work over the program's own paths.
#include "platform/base/AnsiString.h"

namespace htmlview {

// Decodes "%XX" escapes from the first "%" on, one at a time, each time starting again from the
// first "%" of the whole string. A "%" at the very start, one with fewer than two characters
// after it, or one followed by something that is not two hexadecimal digits ends the decoding.
platform::AnsiString DecodePercentEscapes(std::string_view text);

// A link or picture source as a path: escapes decoded; when it holds a "/", a leading
// "file:///" (or else "file://") is dropped, "|" becomes ":" and "/" becomes "\".
platform::AnsiString UrlToPath(std::string_view url);

// As UrlToPath; a result that starts at the root ("\...") gets serverRoot in front.
platform::AnsiString UrlToServerPath(std::string_view url, std::string_view serverRoot);

}  // namespace htmlview
