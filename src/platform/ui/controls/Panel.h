#pragma once
// A container with raised or lowered bevels and a centred caption.
#include "platform/ui/forms/CustomControl.h"

namespace platform {

class TPanel : public TCustomControl {
public:
  explicit TPanel(TComponent* owner);
  std::string ClassName() const override { return "TPanel"; }

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);

protected:
  void CreateParams(TCreateParams& params) override;
  void AlignControls(TControl* control, TRect& rect) override;
  void Paint() override;

private:
  // The sum of the bevels and border, by which the client area is inset for aligned children.
  int FrameWidth() const;

  TAlignment FAlignment = taCenter;
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
};

// Draws a frame of the given width, top-left lines in one colour and bottom-right in another, and
// leaves rect as the area inside it (logical coordinates of the DC).
void Frame3D(HDC dc, TRect& rect, TColor topColor, TColor bottomColor, int width);

}  // namespace platform
