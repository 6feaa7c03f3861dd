#pragma once
// The colour table the RTF writer builds: each colour once, and never clNone. The table is written
// as RGB, so a colour of the RGB of an entry (a system colour and the plain colour it stands for)
// is written as that entry rather than repeat it. The first entry is RTF's automatic colour,
// written without RGB: it stands for itself alone.
#include <utility>
#include <vector>

#include "platform/gfx/drawing/Colour.h"
#include "richdoc/support/DVIntegerList.h"

namespace richdoc {

class TDVColorList : public TDVIntegerList {
public:
  void AddUniqueColor(platform::TColor color);
  platform::TColor Colors(int index) const { return static_cast<platform::TColor>(GetValue(index)); }
  // The entry a colour added is written as; -1 for a colour never added.
  int IndexOfColor(platform::TColor color) const;
  void Clear();

private:
  // Colours added that an entry of their RGB stands for, each with that entry's colour.
  std::vector<std::pair<platform::TColor, platform::TColor>> FWrittenAs;
};

}  // namespace richdoc
