#pragma once
// Colour values of BGCOLOR, TEXT, LINK, VLINK, OLINK and FONT COLOR: one of 16 names, or
// hexadecimal red-green-blue with or without a number sign.
#include <cstdint>
#include <string_view>

namespace htmlview {

// The colour as 0x00BBGGRR; false (Value untouched) for an empty or unreadable value.
bool ParseColour(std::string_view S, uint32_t& Value);

}  // namespace htmlview
