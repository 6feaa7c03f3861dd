#pragma once
// Shows a picture: as it is, centred or stretched to the control.
#include <memory>

#include "platform/gfx/bitmaps/Picture.h"
#include "platform/ui/forms/GraphicControl.h"

namespace platform {

class TImage : public TGraphicControl {
public:
  explicit TImage(TComponent* owner);
  ~TImage() override;
  std::string ClassName() const override { return "TImage"; }

  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(const TPicture* value) { FPicture->Assign(value); }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  bool Center() const { return FCenter; }
  void SetCenter(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  // Where the picture lands in the control.
  TRect DestRect() const;

protected:
  void Paint() override;

private:
  void PictureChanged();

  std::unique_ptr<TPicture> FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FTransparent = false;
  bool FAutoSize = false;
};

}  // namespace platform
