#pragma once
// The kit's system helpers: base directories by path prefix and trailing-backslash handling.
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/base/Geometry.h"
#include "platform/base/Path.h"

namespace controlkit {

enum TSkinPathPrefix : uint8_t { ppWindows, ppSystem, ppProgram, ppFixed };

// Empty or only spaces.
bool IsBlank(std::string_view s);
// Appends "\" unless the text is non-blank and already ends with one; a blank text becomes "\".
platform::AnsiString AddBackSlash(std::string_view s);
// Removes one trailing "\" from a non-blank text.
platform::AnsiString RemoveBackSlash(std::string_view s);

// The program file as a program path ("/" separated on this platform).
using platform::ProgramFileName;
// The base directory of a prefix; ppFixed gives "" (a file name is then used as it stands). There is
// no Windows or system directory here: both stand for the program's directory.
platform::AnsiString GetBaseDirectory(TSkinPathPrefix prefix, bool withBackSlash);

// Bits per pixel of the display (planes x bits).
int ColorDepth();

// What the kit knows of the operating system, computed once. This platform reports itself as the
// NT family at version 5.1, the newest the kit distinguishes.
struct TSkinOSFlags {
  bool IsNT = true;
  bool Is98OrLater = false;
  bool IsME = false;
  bool Is2000 = false;
  bool IsXP = true;
  // The answer of system parameter 92 on the 9x family; always set on NT.
  bool Param92 = true;
};
const TSkinOSFlags& SkinOSFlags();

// The user's login name (at most 63 characters), "(Unknown)" when it cannot be read.
platform::AnsiString SkinUserName();

// Geometry helpers.
// Both corners of inner lie inside outer (edges included).
bool RectInRect(const platform::TRect& inner, const platform::TRect& outer);
// The bounding box of r rotated by angle degrees about its centre, each corner rounded, moved to
// start at 0, 0; angle 0 gives r unchanged.
platform::TRect RotatedBounds(const platform::TRect& r, double angle);
int MinOfArray(const std::vector<int>& values);
int MaxOfArray(const std::vector<int>& values);
// (a + b) / 2 rounded toward zero.
int AverageOf(int a, int b);

}  // namespace controlkit
