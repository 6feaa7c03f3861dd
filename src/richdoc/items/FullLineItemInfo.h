#pragma once
// A non-text item that fills whole lines.
#include "richdoc/items/CustomItemInfo.h"

namespace richdoc {

class TDVFullLineItemInfo : public TDVNonTextItemInfo {
public:
  std::string ClassName() const override { return "TDVFullLineItemInfo"; }
  bool GetItemFlag(int kind) const override {
    return kind == dvifFullLine ? true : TDVNonTextItemInfo::GetItemFlag(kind);
  }
};

}  // namespace richdoc
