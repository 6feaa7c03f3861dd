#include "richdoc/support/DVColorList.h"

namespace richdoc {

void TDVColorList::AddUniqueColor(platform::TColor color) {
  if (color != platform::clNone) AddUnique(static_cast<int32_t>(color));
}

}  // namespace richdoc
