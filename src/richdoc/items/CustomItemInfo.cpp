#include "richdoc/items/CustomItemInfo.h"

namespace richdoc {

void TCustomDVItemInfo::Assign(const platform::TPersistent* source) {
  const auto* item = dynamic_cast<const TCustomDVItemInfo*>(source);
  if (!item) {
    TPersistent::Assign(source);
    return;
  }
  StyleNo = item->StyleNo;
  ParaNo = item->ParaNo;
  ItemOptions = item->ItemOptions;
  Hint = item->Hint;
}

void TDVNonTextItemInfo::Assign(const platform::TPersistent* source) {
  TCustomDVItemInfo::Assign(source);
  if (const auto* item = dynamic_cast<const TDVNonTextItemInfo*>(source)) DeleteProtect = item->DeleteProtect;
}

void TDVRectItemInfo::Assign(const platform::TPersistent* source) {
  TDVNonTextItemInfo::Assign(source);
  if (const auto* item = dynamic_cast<const TDVRectItemInfo*>(source)) {
    MinHeightOnPage = item->MinHeightOnPage;
    VAlign = item->VAlign;
    VShift = item->VShift;
    VShiftAbs = item->VShiftAbs;
    FSpacing = item->FSpacing;
  }
}

}  // namespace richdoc
