/*
 * Scales font sizes to the document's base size, keeping the unscaled size for later rescaling.
 */
#include "htmlview/layout/MyFont.h"

#include "platform/base/Rounding.h"

namespace htmlview {

void TMyFont::SetNormalSize(int baseSize, int32_t n) {
  FNormalSize = n;
  // Base 12 leaves n unchanged; base 10 turns 18 into 15.
  SetSize(platform::MulDiv(baseSize, n, 12));
}

void TMyFont::Assign(const TMyFont& source) {
  platform::TFont::Assign(source);
  FNormalSize = source.FNormalSize;
  FFixed = source.FFixed;
}

}  // namespace htmlview
