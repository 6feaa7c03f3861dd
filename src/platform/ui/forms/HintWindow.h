#pragma once
// The small window that shows a hint: a popup that never takes the focus or the pointer.
#include "platform/ui/forms/CustomControl.h"

namespace platform {

class THintWindow : public TCustomControl {
public:
  explicit THintWindow(TComponent* owner);
  std::string ClassName() const override { return "THintWindow"; }
  // Shows the hint at a screen rectangle.
  virtual void ActivateHint(TRect rect, const AnsiString& hint);
  // The size the hint needs, at the top-left of the result, wrapped at maxWidth.
  virtual TRect CalcHintRect(int maxWidth, const AnsiString& hint, void* data);
  void ReleaseHandle();
  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
};

}  // namespace platform
