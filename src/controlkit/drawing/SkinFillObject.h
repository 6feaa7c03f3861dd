#pragma once
// The fill of a kit face: a shape fill with a brush, placement of an unscaled picture, options,
// and the painter that fills a rectangle with it.
#include <memory>

#include "controlkit/drawing/SkinDraw.h"
#include "controlkit/drawing/SkinShapeFill.h"
#include "platform/gfx/drawing/Brush.h"

namespace controlkit {

enum TSkinFillOption : uint8_t { foFillInner = 0x01, foQuickDraw = 0x02, foGrUseBitmap = 0x04 };
using TSkinFillOptions = uint8_t;

class TSkinFillObject : public TSkinShapeFill {
public:
  TSkinFillObject();
  ~TSkinFillObject() override;
  std::string ClassName() const override { return "TSkinFillObject"; }

  // Alignment and the offsets place a picture drawn at its own size (sfBitmap/sfBitmapList with
  // tmNone); only then does changing them notify.
  TSkinAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TSkinAlignment value);
  int32_t OffsetX() const { return FOffsetX; }
  void SetOffsetX(int32_t value);
  int32_t OffsetY() const { return FOffsetY; }
  void SetOffsetY(int32_t value);
  platform::TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(const platform::TBrush* value);
  TSkinFillOptions Options() const { return FOptions; }
  void SetOptions(TSkinFillOptions value);

  // Paints the rectangle; true when the fill covered it. color fills around and behind pictures
  // (foFillInner) and between hatch lines.
  bool FillRect(platform::TCanvas& canvas, const platform::TRect& rect, platform::TColor color) const;

  void Assign(const platform::TPersistent* source) override;

private:
  bool PlacementMatters() const { return (Style() == sfBitmap || Style() == sfBitmapList) && TileMode() == tmNone; }
  bool FillPicture(platform::TCanvas& canvas, const platform::TRect& rect, platform::TColor color) const;

  TSkinAlignment FAlignment = agTopLeft;
  int32_t FOffsetX = 0;
  int32_t FOffsetY = 0;
  std::unique_ptr<platform::TBrush> FBrush;
  TSkinFillOptions FOptions = foFillInner | foGrUseBitmap;
};

}  // namespace controlkit
