#pragma once
// The border of a bevel panel in one of four modes: the kit's own bevels and bands, a standard
// border style, system edges on chosen sides, or the lowered border a window without a system
// border shows.
#include <cstdint>

#include "controlkit/drawing/SkinFrames.h"
#include "controlkit/base/SkinObject.h"
#include "platform/gfx/drawing/Canvas.h"

namespace controlkit {

enum TSkinFrameSide : uint8_t { fsBottom = 0x01, fsLeft = 0x02, fsRight = 0x04, fsTop = 0x08 };
using TSkinFrameSides = uint8_t;
constexpr TSkinFrameSides AllFrameSides = fsBottom | fsLeft | fsRight | fsTop;

enum TSkinEdgeStyle : uint8_t {
  etRaisedInner, etRaisedOuter, etSunkenInner, etSunkenOuter, etBump, etEtched, etRaised, etSunken
};
enum TSkinBevelMode : uint8_t { bmCustom, bmStandard, bmEdge, bmWindows };

class TSkinBevel : public TSkinObject {
public:
  TSkinBevel();
  std::string ClassName() const override { return "TSkinBevel"; }

  TSkinBevelStyle StyleInner() const { return FStyleInner; }
  void SetStyleInner(TSkinBevelStyle value);
  TSkinBevelStyle StyleOuter() const { return FStyleOuter; }
  void SetStyleOuter(TSkinBevelStyle value);
  uint8_t WidthInner() const { return FWidthInner; }
  void SetWidthInner(uint8_t value);
  uint8_t WidthOuter() const { return FWidthOuter; }
  void SetWidthOuter(uint8_t value);
  // The three colours share one setter: 0 BorderColor, 1 LightColor, 2 ShadowColor.
  platform::TColor BorderColor() const { return FColors[0]; }
  platform::TColor LightColor() const { return FColors[1]; }
  platform::TColor ShadowColor() const { return FColors[2]; }
  void SetColor(int index, platform::TColor value);
  void SetBorderColor(platform::TColor value) { SetColor(0, value); }
  void SetLightColor(platform::TColor value) { SetColor(1, value); }
  void SetShadowColor(platform::TColor value) { SetColor(2, value); }
  uint8_t BorderInnerWidth() const { return FBorderInnerWidth; }
  void SetBorderInnerWidth(uint8_t value);
  uint8_t BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(uint8_t value);
  TSkinFrameSides BorderSides() const { return FBorderSides; }
  void SetBorderSides(TSkinFrameSides value);
  TSkinEdgeStyle EdgeStyle() const { return FEdgeStyle; }
  void SetEdgeStyle(TSkinEdgeStyle value);
  TSkinBevelMode Mode() const { return FMode; }
  void SetMode(TSkinBevelMode value);
  TSkinBorderStyle StandardStyle() const { return FStandardStyle; }
  void SetStandardStyle(TSkinBorderStyle value);
  // Set by a panel whose window has a system border: the Windows mode then draws nothing.
  bool SystemBorder() const { return FSystemBorder; }
  void SetSystemBorder(bool value);

  // The border's width on the left and top, and on the right and bottom.
  int Ext() const { return FExt; }
  int ExtR() const { return FExtR; }

  // Paints the border and answers the rectangle inside it; with noFill bands only take room.
  platform::TRect PaintBevel(platform::TCanvas& canvas, const platform::TRect& rect, bool noFill) const;
  platform::TRect InnerRect(const platform::TRect& rect) const;

  void Assign(const platform::TPersistent* source) override;
  // Recomputes the extents before the notification goes out.
  void Change() override;
  platform::AnsiString GetSummary() const override;

private:
  int Extent() const;
  bool ShadowOuter() const { return FMode == bmCustom && FStyleOuter == bvShadow; }
  void PaintBand(platform::TCanvas& canvas, platform::TRect& rect, int width, bool noFill) const;
  void PaintEdges(platform::TCanvas& canvas, platform::TRect& rect, bool noFill) const;

  TSkinBevelStyle FStyleInner = bvNone;
  TSkinBevelStyle FStyleOuter = bvNone;
  uint8_t FWidthInner = 1;
  uint8_t FWidthOuter = 1;
  platform::TColor FColors[3] = {platform::clBtnFace, platform::clBtnHighlight, platform::clBtnShadow};
  uint8_t FBorderInnerWidth = 0;
  uint8_t FBorderWidth = 0;
  TSkinFrameSides FBorderSides = AllFrameSides;
  TSkinEdgeStyle FEdgeStyle = etEtched;
  TSkinBevelMode FMode = bmCustom;
  TSkinBorderStyle FStandardStyle = lsSingleLowered;
  bool FSystemBorder = false;
  int FExt = 0;
  int FExtR = 0;
};

}  // namespace controlkit
