#pragma once
// The named character references the viewer knows. Names are case-sensitive; the Latin-1 names
// give their ISO 8859-1 byte whatever the page's character set, as the pages expect.
#include <string_view>

namespace htmlview {

constexpr int EntityCount = 104;

// The 1-based table row of an entity name, 0 when the name is unknown.
int FindEntity(std::string_view name);
// The table row's name and the characters it produces.
std::string_view EntityName(int row);
std::string_view EntityValue(int row);

}  // namespace htmlview
