#pragma once
// The kit's system helpers: base directories by path prefix and trailing-backslash handling.
#include "platform/base/AnsiString.h"

namespace controlkit {

enum TSkinPathPrefix : uint8_t { ppWindows, ppSystem, ppProgram, ppFixed };

// Empty or only spaces.
bool IsBlank(std::string_view s);
// Appends "\" unless the text is non-blank and already ends with one; a blank text becomes "\".
platform::AnsiString AddBackSlash(std::string_view s);
// Removes one trailing "\" from a non-blank text.
platform::AnsiString RemoveBackSlash(std::string_view s);

// The program file as a program path ("/" separated on this platform).
platform::AnsiString ProgramFileName();
// The base directory of a prefix; ppFixed gives "" (a file name is then used as it stands). There is
// no Windows or system directory here: both stand for the program's directory.
platform::AnsiString GetBaseDirectory(TSkinPathPrefix prefix, bool withBackSlash);

}  // namespace controlkit
