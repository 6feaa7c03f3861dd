#pragma once
// A panel with an owned bevel border, frames and an optional size grip.
#include <memory>

#include "controlkit/controls/SkinBevel.h"
#include "controlkit/controls/SkinPanel.h"

namespace controlkit {

class TSkinCustomBevelPanel : public TSkinCustomPanel {
public:
  explicit TSkinCustomBevelPanel(platform::TComponent* owner);
  ~TSkinCustomBevelPanel() override;
  std::string ClassName() const override { return "TSkinCustomBevelPanel"; }

  TSkinBevel* Bevel() const { return FBevel.get(); }
  void SetBevel(const TSkinBevel* value) { FBevel->Assign(value); }
  bool NoHandleUpdate() const { return FNoHandleUpdate; }
  void SetNoHandleUpdate(bool value) { FNoHandleUpdate = value; }
  bool Locked() const { return FLocked; }
  void SetLocked(bool value) { FLocked = value; }

  TSkinBevel* GetFaceBevel() override;
  // The bottom-right scroll-bar-sized square inside the bevel.
  platform::TRect GetSizeArea() override;
  void DoChange(platform::TObject* sender) override;
  void InvalidateWithChildren() override;
  void MouseEnter() override;

protected:
  void Paint() override;
  void PaintHotFrame() override;
  void PaintNormalFrame() override;
  void CreateParams(platform::TCreateParams& params) override;
  void AlignControls(platform::TControl* control, platform::TRect& rect) override;
  void WndProc(platform::TMessage& message) override;
  // Repaints the bevel's border strips from the parent background, or in Color.
  void RepaintBorderStrips();

private:
  std::unique_ptr<TSkinBevel> FBevel;
  bool FNoHandleUpdate = false;
  bool FLocked = false;
};

}  // namespace controlkit
