#pragma once
// How styles keep themselves in ini files. Every key is a property key put into the caller's
// format in place of its "%s" (a prefix per style, say). A value equal to its default is not
// written; booleans are "Yes" and "No" and read as true only for "YES" in any case; numbers read
// back are held to the range the property allows.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/gfx/drawing/Colour.h"

namespace platform {
class TIniFile;
class TFont;
}  // namespace platform

namespace richdoc {

using platform::AnsiString;
using platform::TIniFile;

// fmt with its first "%s" replaced by key (fmt itself when it has none).
AnsiString DVIniKey(std::string_view fmt, std::string_view key);

void WriteDVIniInt(TIniFile& ini, std::string_view section, std::string_view key, int32_t value, int32_t def);
void WriteDVIniBool(TIniFile& ini, std::string_view section, std::string_view key, bool value, bool def);
void WriteDVIniColor(TIniFile& ini, std::string_view section, std::string_view key, platform::TColor value,
                     platform::TColor def);
// Line breaks in the value become spaces, so a value can never add lines of its own.
void WriteDVIniString(TIniFile& ini, std::string_view section, std::string_view key, std::string_view value);

// The default for a missing or non-numeric value; others clamped to lo..hi.
int32_t ReadDVIniInt(const TIniFile& ini, std::string_view section, std::string_view key, int32_t def, int32_t lo,
                     int32_t hi);
// An enumeration: values outside 0..count-1 give the default.
int32_t ReadDVIniEnum(const TIniFile& ini, std::string_view section, std::string_view key, int32_t def, int32_t count);
bool ReadDVIniBool(const TIniFile& ini, std::string_view section, std::string_view key, bool def);
platform::TColor ReadDVIniColor(const TIniFile& ini, std::string_view section, std::string_view key,
                                platform::TColor def);

// Long texts in pieces of 500 characters under key_0, key_1, ...; read back until a piece is
// missing or empty (at most DVIniMaxLongTextPieces pieces).
constexpr int DVIniLongTextPiece = 500;
constexpr int DVIniMaxLongTextPieces = 1024;
void WriteDVIniLongString(TIniFile& ini, std::string_view section, std::string_view key, std::string_view value);
AnsiString ReadDVIniLongString(const TIniFile& ini, std::string_view section, std::string_view key);

// A font as "name,height,styles,pitch,colour,charset" (styles: letters of B, I, U, S).
AnsiString DVFontToString(const platform::TFont& font);
// Fields in that order; a field that is missing or bad leaves that property as it was.
void DVStringToFont(std::string_view s, platform::TFont& font);

// The keys of one ini section, folded to upper case and sorted, read in one pass. A style of many
// parts (a list style of up to 256 levels) finds in it which of its parts' keys the section holds,
// and looks up only those.
class TDVIniKeyIndex {
public:
  TDVIniKeyIndex(const TIniFile& ini, std::string_view section);
  // The keys (in upper case) that start with prefix, case-insensitively.
  std::span<const AnsiString> StartingWith(std::string_view prefix) const;

private:
  std::vector<AnsiString> FKeys;
};

// Pixel lengths read from files are held to this.
constexpr int32_t DVIniMaxPixels = 32767;

}  // namespace richdoc
