#pragma once
// A control without a window: its parent paints it (in z-order, above the parent's own picture)
// and hands it the mouse messages that fall on it.
#include "platform/ui/forms/Control.h"
#include "platform/ui/forms/ControlCanvas.h"

namespace platform {

class TGraphicControl : public TControl {
public:
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;
  std::string ClassName() const override { return "TGraphicControl"; }
  TCanvas* Canvas() { return FCanvas.get(); }
  void WndProc(TMessage& message) override;

protected:
  virtual void Paint() {}

private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

}  // namespace platform
