#pragma once
// A container panel that can paint itself from its parent's background.
#include "controlkit/controls/SkinCustomControl.h"

namespace controlkit {

class TSkinCustomPanel : public TSkinCustomControl {
public:
  explicit TSkinCustomPanel(platform::TComponent* owner);
  std::string ClassName() const override { return "TSkinCustomPanel"; }

  // The point in the provider's bitmap, shifted by half the border the window adds.
  platform::TPoint MapBackPoint(platform::TPoint point) override;
  bool DrawBackground(platform::TCanvas& canvas, const platform::TRect& rect, uint32_t flags,
                      platform::TPoint origin) override;
  platform::TBitmap* GetBackBitmap() override;
};

}  // namespace controlkit
