#pragma once
// The viewer's font: a font that remembers its size before scaling to the document's base size
// and whether it is the fixed-pitch font, so a change of the document's fonts can be re-applied.
#include <cstdint>

#include "platform/gfx/text/Font.h"

namespace htmlview {

class TMyFont : public platform::TFont {
public:
  int32_t NormalSize() const { return FNormalSize; }
  // Stores n and sizes the font to MulDiv(baseSize, n, 12) points.
  void SetNormalSize(int baseSize, int32_t n);
  bool Fixed() const { return FFixed; }
  void SetFixed(bool value) { FFixed = value; }
  // Copies everything a font copies, plus the normal size and the fixed-pitch flag.
  void Assign(const TMyFont& source);
  void Assign(const platform::TFont& source) { platform::TFont::Assign(source); }

private:
  int32_t FNormalSize = 12;
  bool FFixed = false;
};

}  // namespace htmlview
