#pragma once
// A windowed control that paints itself on a canvas: override Paint.
#include "platform/ui/forms/ControlCanvas.h"
#include "platform/ui/forms/WinControl.h"

namespace platform {

class TCustomControl : public TWinControl {
public:
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;
  std::string ClassName() const override { return "TCustomControl"; }
  TCanvas* Canvas() { return FCanvas.get(); }

protected:
  virtual void Paint() {}
  void PaintWindow(HDC dc) override;

private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

}  // namespace platform
