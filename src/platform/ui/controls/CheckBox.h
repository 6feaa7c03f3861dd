#pragma once
// A check box: a small sunken box with a tick and its caption to the right; a click or Space
// toggles it (through grey when AllowGrayed).
#include "platform/ui/controls/StdCtrls.h"

namespace platform {

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TStdControl {
public:
  explicit TCheckBox(TComponent* owner);
  std::string ClassName() const override { return "TCheckBox"; }
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState value);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool value) { FAllowGrayed = value; }
  void Click() override;

protected:
  void Paint() override;
  void KeyUp(WORD& key, TShiftState shift) override;

private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  bool FToggling = false;
};

// The sunken 13 x 13 box with a tick (or a grey tick), shared with the menus' check marks.
void DrawCheckMark(HDC dc, TRect box, TColor color);
void DrawCheckBox(HDC dc, TRect box, TCheckBoxState state, bool enabled);

}  // namespace platform
