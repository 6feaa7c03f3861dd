#pragma once
// The font of a list level's text markers: Arial 8 by default.
#include "platform/gfx/text/Font.h"

namespace richdoc {

class TDVMarkerFont : public platform::TFont {
public:
  TDVMarkerFont();
  // Arial, 8 points, clWindowText, DEFAULT_CHARSET, no style.
  bool IsDefault() const;
  // Height, style, colour, charset and name (in any case) agree.
  bool IsEqual(const platform::TFont& other) const;
};

}  // namespace richdoc
