#pragma once
// A run of text: the item string is the text, StyleNo its text style.
#include "richdoc/items/CustomItemInfo.h"

namespace richdoc {

class TDVTextItemInfo : public TCustomDVItemInfo {
public:
  std::string ClassName() const override { return "TDVTextItemInfo"; }
  // Hyperlink flags follow the style's Jump; hover sensitivity also needs a hover look.
  bool GetItemFlagForStyle(int kind, const TDVStyle* style) const override;
};

}  // namespace richdoc
