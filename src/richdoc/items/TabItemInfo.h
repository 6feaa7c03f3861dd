#pragma once
// A tab (kind -12): measured and drawn with its own text style; formatting sets its width.
#include "richdoc/items/CustomItemInfo.h"

namespace richdoc {

class TDVTabItemInfo : public TDVRectItemInfo {
public:
  TDVTabItemInfo() { StyleNo = dvsTab; }
  std::string ClassName() const override { return "TDVTabItemInfo"; }
  void Assign(const platform::TPersistent* source) override;
  int32_t GetAssociatedTextStyleNo() const override { return TextStyleNo; }
  void SetAssociatedTextStyleNo(int32_t value) override { TextStyleNo = value; }
  bool GetItemFlag(int kind) const override;
  bool GetItemFlagForStyle(int kind, const TDVStyle* style) const override;
  // A tab character.
  platform::AnsiString AsText(int lineWidth, TCustomDVData* data) const override;
  void SaveRTF(TDVRTFItemContext& context) const override;
  void SaveHTML(TDVHTMLItemContext& context) const override;
  void CollectUsedStyles(std::vector<bool>& textStylesInUse, std::vector<bool>& paraStylesInUse) const override;
  void RenumberStyles(const std::vector<int>& textShift, const std::vector<int>& paraShift) override;

  int32_t TextStyleNo = 0;
  platform::AnsiString Leader;  // filled across the tab
};

}  // namespace richdoc
