/*
 * Sets the marker font's name and size and compares fonts; IsDefault also tests the colour,
 * charset and style the constructor leaves alone, and IsEqual compares Height, not Size.
 */
#include "richdoc/lists/MarkerFont.h"

namespace richdoc {

using namespace platform;

TDVMarkerFont::TDVMarkerFont() {
  SetName("Arial");
  SetSize(8);
}

bool TDVMarkerFont::IsDefault() const {
  return SameText(Name(), "Arial") && Size() == 8 && Color() == clWindowText && Charset() == DEFAULT_CHARSET &&
         Style() == 0;
}

bool TDVMarkerFont::IsEqual(const TFont& other) const {
  return Height() == other.Height() && Style() == other.Style() && Color() == other.Color() &&
         Charset() == other.Charset() && SameText(Name(), other.Name());
}

}  // namespace richdoc
