#include "richdoc/items/BreakItemInfo.h"

#include <algorithm>

#include "richdoc/support/DVColorList.h"

namespace richdoc {

void TDVBreakItemInfo::Assign(const platform::TPersistent* source) {
  TDVFullLineItemInfo::Assign(source);
  if (const auto* item = dynamic_cast<const TDVBreakItemInfo*>(source)) {
    LineWidth = item->LineWidth;
    Style = item->Style;
    Color = item->Color;
  }
}

bool TDVBreakItemInfo::GetItemFlag(int kind) const {
  return kind == dvifReadsDVFLines ? false : TDVFullLineItemInfo::GetItemFlag(kind);
}

bool TDVBreakItemInfo::GetItemFlagForStyle(int, const TDVStyle*) const { return false; }

platform::AnsiString TDVBreakItemInfo::AsText(int lineWidth, TCustomDVData*) const {
  return platform::AnsiString(static_cast<size_t>(std::max(lineWidth, 1)), LineWidth < 2 ? '-' : '=');
}

void TDVBreakItemInfo::CollectRTFColors(TDVColorList& colors) const { colors.AddUniqueColor(Color); }

}  // namespace richdoc
