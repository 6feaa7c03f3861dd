#pragma once
// A bevel panel holding a background buffer (its own picture, from its image list) that its
// transparent children paint from.
#include <memory>

#include "controlkit/controls/SkinBevelPanel.h"

namespace controlkit {

class TSkinCustomParentPanel : public TSkinCustomBevelPanel {
public:
  explicit TSkinCustomParentPanel(platform::TComponent* owner);
  ~TSkinCustomParentPanel() override;
  std::string ClassName() const override { return "TSkinCustomParentPanel"; }

  bool NoPalette() const { return FNoPalette; }
  void SetNoPalette(bool value) { FNoPalette = value; }
  // Borrowing the background of a registered host container two levels up; no host class is
  // registered in this program, so the chain is never in force.
  bool FDSupport() const { return FFDSupport; }
  void SetFDSupport(bool value);
  // The background buffer, null when there is none.
  platform::TBitmap* BackBuffer() const { return FBuffer.get(); }

  virtual void RebuildBackBuffer(bool force);

  bool NeedsParentBackground() override;
  bool HasBackProvider() override;
  platform::TBitmap* GetBackBitmap() override;
  platform::TPoint MapBackPoint(platform::TPoint point) override;
  bool DrawBackground(platform::TCanvas& canvas, const platform::TRect& rect, uint32_t flags,
                      platform::TPoint origin) override;
  void BackUpdate() override;
  void BackFXPassChanged() override { RebuildBackBuffer(true); }
  void DoChange(platform::TObject* sender) override;
  void Loaded() override;

protected:
  void WndProc(platform::TMessage& message) override;
  void Resize() override;
  // Frees the buffer; drawing then falls back to the face colour.
  void DropBuffer();
  // The buffer, created when missing.
  platform::TBitmap& Buffer();
  // A valid image is selected in the image list.
  bool HasValidImage();

private:
  bool FNoPalette = false;
  bool FFDSupport = false;
  std::unique_ptr<platform::TBitmap> FBuffer;
};

}  // namespace controlkit
