#pragma once
// A radio button: checking one unchecks the other radio buttons with the same parent.
#include "platform/ui/controls/StdCtrls.h"

namespace platform {

class TRadioButton : public TStdControl {
public:
  explicit TRadioButton(TComponent* owner);
  std::string ClassName() const override { return "TRadioButton"; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  void Click() override;

protected:
  void Paint() override;
  void KeyUp(WORD& key, TShiftState shift) override;
  void KeyDown(WORD& key, TShiftState shift) override;

private:
  bool FChecked = false;
};

}  // namespace platform
