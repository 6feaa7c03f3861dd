#pragma once
// The named character references the viewer knows. Names are case-sensitive. The Latin-1 names
// (rows 9 onwards) stand for the characters U+00A0..U+00FF: a page's text gets the character in
// the page's own code page where that has it, and otherwise the nearest plain text ("2" for
// sup2, "x" for times, "1/2" for frac12, "e" for eacute).
#include <cstdint>
#include <string_view>

namespace htmlview {

constexpr int EntityCount = 104;

// The 1-based table row of an entity name, 0 when the name is unknown.
int FindEntity(std::string_view name);
// The table row's name and the characters it produces: EntityValue as ISO 8859-1 bytes,
// EntityText in a page of that code page (ISO 8859-1 bytes for 1252 and for the symbol mapping).
std::string_view EntityName(int row);
std::string_view EntityValue(int row);
std::string_view EntityText(int row, int codePage);
// The plain text that stands for a Latin-1 character (0xA0..0xFF) a code page lacks.
std::string_view Latin1Fallback(uint8_t latin1);

}  // namespace htmlview
