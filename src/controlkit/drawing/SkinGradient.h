#pragma once
// Colour gradients of the kit: the settings object with its colour ramp, and the painter that
// lays the ramp out as bands, rectangles, ellipses or triangles.
#include <cstdint>
#include <vector>

#include "controlkit/base/SkinObject.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/Colour.h"

namespace controlkit {

enum TSkinGradientStyle {
  gstHorizontal, gstVertical, gstSquare, gstElliptic, gstTopLeft, gstTopRight, gstBottomLeft, gstBottomRight,
  gstTopLeftDiagonal, gstTopRightDiagonal
};

using TSkinColorRamp = std::vector<platform::TColor>;

// Painter flags: clip to the rectangle, draw off-screen first, realise the palette (the clip and
// palette bits are those of the bitmap painter).
enum : uint16_t { gfClip = 0x0001, gfUseBitmap = 0x0004, gfRealizePalette = 0x1000 };

class TSkinGradient : public TSkinObject {
public:
  TSkinGradient();
  ~TSkinGradient() override;
  TSkinGradient(const TSkinGradient&) = delete;
  TSkinGradient& operator=(const TSkinGradient&) = delete;
  std::string ClassName() const override { return "TSkinGradient"; }

  platform::TColor Color() const { return FColor; }
  void SetColor(platform::TColor value);
  platform::TColor EndColor() const { return FEndColor; }
  void SetEndColor(platform::TColor value);
  TSkinGradientStyle Style() const { return FStyle; }
  void SetStyle(TSkinGradientStyle value);
  uint8_t ColorCount() const { return FColorCount; }
  void SetColorCount(uint8_t value);
  bool PaletteRealize() const { return FPaletteRealize; }
  void SetPaletteRealize(bool value);
  bool TwoColors() const { return FTwoColors; }
  void SetTwoColors(bool value);
  // The colours of the multi-colour mode (stored as "ColorList").
  const std::vector<int32_t>& ColorList() const { return FColorList; }
  void SetColorList(const std::vector<int32_t>& value);

  const TSkinColorRamp& Ramp() const { return FRamp; }
  platform::HPALETTE Palette() const { return FPalette; }

  void Assign(const platform::TPersistent* source) override;
  // Rebuilds the ramp before the notification goes out.
  void Change() override;
  platform::AnsiString GetSummary() const override;

private:
  void BuildRamp();

  platform::TColor FColor = platform::clBlue;
  platform::TColor FEndColor = platform::clBlack;
  TSkinGradientStyle FStyle = gstVertical;
  uint8_t FColorCount = 16;
  bool FPaletteRealize = false;
  bool FTwoColors = true;
  std::vector<int32_t> FColorList;
  TSkinColorRamp FRamp;
  platform::HPALETTE FPalette = 0;
};

// Appends a ramp segment of `count` colours from `from` to `to`; skipFirst leaves out entry 0
// (a segment that continues the previous one).
void AppendRampSegment(TSkinColorRamp& ramp, platform::TColor from, platform::TColor to, int count, bool skipFirst);

// Paints the ramp over the rectangle in the style. offset holds a clip shift (x low word, y high
// word) used with gfClip when drawing directly.
void DrawGradient(platform::TCanvas& canvas, const platform::TRect& rect, TSkinGradientStyle style, int32_t offset,
                  uint16_t flags, platform::HPALETTE palette, const TSkinColorRamp& ramp);

}  // namespace controlkit
