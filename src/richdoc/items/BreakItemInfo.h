#pragma once
// A horizontal line filling its own line (kind -1).
#include "platform/gfx/drawing/Colour.h"
#include "richdoc/items/FullLineItemInfo.h"

namespace richdoc {

enum TDVBreakStyle : uint8_t { dvbsLine, dvbsRectangle, dvbs3d };

class TDVBreakItemInfo : public TDVFullLineItemInfo {
public:
  TDVBreakItemInfo() { StyleNo = dvsBreak; }
  std::string ClassName() const override { return "TDVBreakItemInfo"; }
  void Assign(const platform::TPersistent* source) override;
  bool GetItemFlag(int kind) const override;
  bool GetItemFlagForStyle(int kind, const TDVStyle* style) const override;
  // A run of "-" (LineWidth below 2) or "=" as wide as the line (at least one).
  platform::AnsiString AsText(int lineWidth, TCustomDVData* data) const override;
  void CollectRTFColors(TDVColorList& colors) const override;
  void SaveRTF(TDVRTFItemContext& context) const override;
  void SaveHTML(TDVHTMLItemContext& context) const override;
  // A line (or a box, or a sunken line) across rect's middle, in Color (the window text's when
  // none).
  void PaintFullWidth(platform::TCanvas& canvas, const platform::TRect& rect, uint16_t drawState,
                      TCustomDVData* data) override;

  uint8_t LineWidth = 1;
  uint8_t Style = dvbsLine;
  platform::TColor Color = platform::clNone;
};

}  // namespace richdoc
