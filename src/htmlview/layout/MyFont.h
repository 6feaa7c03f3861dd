#pragma once
// The viewer's font: a font that remembers its size before scaling to the document's base size
// and whether it is the fixed-pitch font, so a change of the document's fonts can be re-applied.
#include <cstdint>

#include "platform/gfx/text/Font.h"

namespace htmlview {

// Whether two fonts make the same font object and draw in the same colour.
inline bool SameLook(const platform::TFont& a, const platform::TFont& b) {
  return a.Name() == b.Name() && a.Height() == b.Height() && a.Style() == b.Style() && a.Charset() == b.Charset() &&
         a.Pitch() == b.Pitch() && a.Color() == b.Color() && a.PixelsPerInch() == b.PixelsPerInch();
}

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
  // Draws, measures and re-applies as other does.
  bool SameAs(const TMyFont& other) const {
    return SameLook(*this, other) && FNormalSize == other.FNormalSize && FFixed == other.FFixed;
  }

private:
  int32_t FNormalSize = 12;
  bool FFixed = false;
};

}  // namespace htmlview
