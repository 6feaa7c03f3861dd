#pragma once
// A picture panel whose owner paints it: it holds two pictures and fires OnPaint for the owner to
// draw them on its canvas; the control draws nothing by itself. The frames of the full-screen view
// and the picture viewer are made of these.
#include "app/PictureControl.h"

namespace app {

class TDZControl : public TPictureControl {
public:
  explicit TDZControl(platform::TComponent* owner);
  ~TDZControl() override;
  std::string ClassName() const override { return "TDZControl"; }

  platform::TBitmap* Picture1() const { return FPicture1.get(); }
  // Copies the picture; with AutoSize set the panel takes its size.
  void SetPicture1(const platform::TBitmap* value);
  platform::TBitmap* Picture2() const { return FPicture2.get(); }
  void SetPicture2(const platform::TBitmap* value);
  // Paint through OnPaint also when a paint message brings its own DC, and once more after that.
  bool AutoDraw() const { return FAutoDraw; }
  void SetAutoDraw(bool value) { FAutoDraw = value; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value) { FAutoSize = value; }

  void WndProc(platform::TMessage& message) override;

private:
  void WMPaint(platform::TMessage& message);

  std::unique_ptr<platform::TBitmap> FPicture1;
  std::unique_ptr<platform::TBitmap> FPicture2;
  bool FAutoDraw = false;
  bool FAutoSize = false;
};

}  // namespace app
