#pragma once
// A push button: clicked by the mouse, Space or Enter; a button with a modal result closes its
// modal form with it.
#include "platform/ui/controls/StdCtrls.h"

namespace platform {

class TButton : public TStdControl {
public:
  explicit TButton(TComponent* owner);
  std::string ClassName() const override { return "TButton"; }
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int value) { FModalResult = value; }
  bool Default() const { return FDefault; }
  void SetDefault(bool value) { FDefault = value; }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool value) { FCancel = value; }
  void Click() override;

protected:
  void Paint() override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyUp(WORD& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
  int FModalResult = mrNone;
  bool FDefault = false;
  bool FCancel = false;
  bool FPressed = false;
};

}  // namespace platform
