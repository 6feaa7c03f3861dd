/*
 * Gives a tab a text style of its own besides what the base item holds, and keeps that style
 * number valid when styles are collected and renumbered.
 */
#include "richdoc/items/TabItemInfo.h"

namespace richdoc {

void TDVTabItemInfo::Assign(const platform::TPersistent* source) {
  TDVRectItemInfo::Assign(source);
  if (const auto* item = dynamic_cast<const TDVTabItemInfo*>(source)) {
    TextStyleNo = item->TextStyleNo;
    Leader = item->Leader;
  }
}

bool TDVTabItemInfo::GetItemFlag(int kind) const {
  return kind == 4 || kind == 6 || kind == 13 || TDVRectItemInfo::GetItemFlag(kind);
}

// The base class is not asked, so every other kind answers false.
bool TDVTabItemInfo::GetItemFlagForStyle(int kind, const TDVStyle*) const { return kind == dvisfWidthFollowsLine; }

platform::AnsiString TDVTabItemInfo::AsText(int, TCustomDVData*) const { return "\t"; }

void TDVTabItemInfo::CollectUsedStyles(std::vector<bool>& textStylesInUse, std::vector<bool>& paraStylesInUse) const {
  TDVRectItemInfo::CollectUsedStyles(textStylesInUse, paraStylesInUse);
  // Without this the tab's text style could pass for unused when no other item refers to it.
  MarkStyleInUse(textStylesInUse, TextStyleNo);
}

void TDVTabItemInfo::RenumberStyles(const std::vector<int>& textShift, const std::vector<int>& paraShift) {
  TDVRectItemInfo::RenumberStyles(textShift, paraShift);
  RenumberStyleNo(TextStyleNo, textShift);
}

}  // namespace richdoc
