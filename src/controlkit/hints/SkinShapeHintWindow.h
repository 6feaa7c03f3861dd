#pragma once
// The window of a shaped hint. The window stays rectangular: it shows a copy of the screen it
// covers with the hint's shape, shadow and text painted over it.
#include <cstdint>
#include <memory>

#include "controlkit/hints/SkinShapeHint.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/ui/forms/HintWindow.h"

namespace controlkit {

// Where a window of the given size goes for an anchor point: the wanted position first, then the
// following ones in turn, the first that lies wholly on the screen; the last tried when none does.
struct TSkinHintPlacement {
  platform::TPoint TopLeft;
  TSkinHintPosition Position;
};
TSkinHintPlacement PlaceShapeHint(platform::TPoint anchor, platform::TSize size, TSkinHintPosition wanted,
                                  platform::TSize screen);

class TSkinShapeHintWindow : public platform::THintWindow {
public:
  explicit TSkinShapeHintWindow(platform::TComponent* owner);
  ~TSkinShapeHintWindow() override;
  std::string ClassName() const override { return "TSkinShapeHintWindow"; }

  // A rectangle with right and bottom -1 anchors the hint at its top-left; any other at the cursor.
  void ActivateHint(platform::TRect rect, const platform::AnsiString& hint) override;

  // Grows the measured text rectangle by the room the shape, nose and shadow need.
  virtual void AddPadding(platform::TRect& rect);
  // Paints the shape for the painted position on the bitmap and moves the text rectangle into it.
  virtual void PaintShape(platform::TBitmap& bitmap, TSkinHintPosition position, platform::TRect& textRect);
  virtual void MeasureText(const platform::AnsiString& text, TSkin3DCaption* font3D, uint32_t flags,
                           platform::TFont& font, platform::TRect& rect);
  virtual void DrawHintText(platform::TCanvas& canvas, const platform::AnsiString& text, const platform::TRect& rect,
                            TSkin3DCaption* font3D);
  virtual TSkinShapeHint* ActiveShapeHint();

  // The component the window draws for and whether it shows a hint on the component's own call.
  TSkinCustomShapeHint* HintComponent() const { return FHintComponent; }
  void SetHintComponent(TSkinCustomShapeHint* value) { FHintComponent = value; }
  bool ExplicitMode() const { return FExplicit; }
  void SetExplicitMode(bool value) { FExplicit = value; }
  // The position the last hint was painted in.
  TSkinHintPosition PaintedPosition() const { return FPainted; }

  void WndProc(platform::TMessage& message) override;

protected:
  void CreateParams(platform::TCreateParams& params) override;
  void Paint() override;

private:
  void PaintNoseRect(platform::TCanvas& canvas, TSkinHintPosition position, platform::TRect& textRect, bool round);
  void PaintNoseEllipse(platform::TCanvas& canvas, TSkinHintPosition position, platform::TRect& textRect);
  void ShadowBrush(platform::TCanvas& canvas);
  void BodyBrush(platform::TCanvas& canvas);
  bool ReleasesCapture(uint32_t msg) const;
  void CloseHint();

  TSkinCustomShapeHint* FHintComponent = nullptr;
  bool FExplicit = false;
  bool FShaped = false;
  bool FReshowing = false;
  TSkinHintPosition FPainted = hpAboveRight;
  std::unique_ptr<platform::TBitmap> FPicture = std::make_unique<platform::TBitmap>();
};

}  // namespace controlkit
