#pragma once
// The panel every skinned button is: the background buffer is painted by an owned fill object (a
// list picture picked by ListIndex for buttons) and a caption is drawn over it.
#include <memory>

#include "controlkit/drawing/SkinCaption.h"
#include "controlkit/drawing/SkinFillObject.h"
#include "controlkit/controls/SkinParentPanel.h"

namespace controlkit {

// DrawText flags of a caption alignment.
uint32_t AlignmentTextFlags(TSkinAlignment alignment);

class TSkinCustomPanelFill : public TSkinCustomParentPanel {
public:
  explicit TSkinCustomPanelFill(platform::TComponent* owner);
  ~TSkinCustomPanelFill() override;
  std::string ClassName() const override { return "TSkinCustomPanelFill"; }

  TSkinFxCaption* FontFX() const { return FFontFX.get(); }
  void SetFontFX(const TSkinFxCaption* value) { FFontFX->Assign(value); }
  TSkinAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TSkinAlignment value);
  TSkinFillObject* FillObject() const { return FFillObject.get(); }
  void SetFillObject(const TSkinFillObject* value) { FFillObject->Assign(value); }
  bool TransparentBorder() const { return FTransparentBorder; }
  void SetTransparentBorder(bool value);

  void RebuildBackBuffer(bool force) override;
  virtual void DrawCaption(const platform::TRect& rect, TSkinAlignment alignment);
  void ImageListChanged(platform::TObject* sender) override;
  void DoChange(platform::TObject* sender) override;
  TSkinFillObject* GetFaceFillObject() override;
  TSkin3DCaption* GetFaceFontFX() override;
  bool ShowsDesignFrame() override;
  void Loaded() override;
  // Transparent with nothing behind to borrow from: the window takes the outline of its picture,
  // so whatever lies behind shows around it.
  bool ShapedToPicture() const { return FShaped; }

protected:
  void Paint() override;
  void Resize() override;
  void CreateWnd() override;
  void WndProc(platform::TMessage& message) override;

private:
  bool FaceFillEmpty();
  void ApplyShape();

  std::unique_ptr<TSkinFxCaption> FFontFX;
  TSkinAlignment FAlignment = agCenter;
  std::unique_ptr<TSkinFillObject> FFillObject;
  bool FTransparentBorder = false;
  bool FShaped = false;
};

class TSkinPanelFill : public TSkinCustomPanelFill {
public:
  using TSkinCustomPanelFill::TSkinCustomPanelFill;
  std::string ClassName() const override { return "TSkinPanelFill"; }
};

}  // namespace controlkit
