#pragma once
// Colours as text, the way the component library stores them in settings: the name of a named
// colour ("clRed", "clBtnFace"), else "$" and eight hexadecimal digits; read back from either
// form or a decimal number.
#include <string_view>

#include "platform/base/AnsiString.h"
#include "platform/gfx/drawing/Colour.h"

namespace platform {

// The name of a named colour (the first name of colours with two); false for others.
bool ColorToIdent(TColor color, AnsiString& ident);
// A colour name, case-insensitive; false for an unknown name.
bool IdentToColor(std::string_view ident, TColor& color);

AnsiString ColorToString(TColor color);
// A name, "$" hexadecimal or a decimal number that fits in 32 bits; false (and color unchanged)
// for anything else.
bool TryStringToColor(std::string_view s, TColor& color);

}  // namespace platform
