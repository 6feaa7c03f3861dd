#pragma once
// Text descriptions of laid-out sections, for the dump tool and for tests that compare trees.
#include <string>

namespace htmlview {

class TSection;

// The font runs of a text section, separated by blanks: start, size in points before scaling,
// b i u s for the styles, f for fixed pitch, ^ or _ for super- and subscript, @ and the link's
// address (as it stands, in code page 1251).
std::string DescribeFontRuns(const TSection& section);

}  // namespace htmlview
