#pragma once
// The colour table the RTF writer builds: each colour once, and never clNone.
#include "platform/gfx/drawing/Colour.h"
#include "richdoc/support/DVIntegerList.h"

namespace richdoc {

class TDVColorList : public TDVIntegerList {
public:
  void AddUniqueColor(platform::TColor color);
  platform::TColor Colors(int index) const { return static_cast<platform::TColor>(GetValue(index)); }
};

}  // namespace richdoc
