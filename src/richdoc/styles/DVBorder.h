#pragma once
// A paragraph's border: one to three lines around the paragraph, some sides hidden, standing off
// the text by its offsets.
#include <cstdint>
#include <string_view>

#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/ui/forms/Persistent.h"
#include "richdoc/styles/DVBooleanRect.h"
#include "richdoc/styles/DVRect.h"
#include "richdoc/styles/StyleTypes.h"

namespace platform {
class TCanvas;
class TIniFile;
}  // namespace platform

namespace richdoc {

struct TDVScreenAndDevice;

class TDVBorder : public platform::TPersistent {
public:
  std::string ClassName() const override { return "TDVBorder"; }
  void Assign(const platform::TPersistent* source) override;
  // Style, colour, widths, offsets and visible sides.
  bool IsEqual(const TDVBorder& other) const;

  platform::TColor Color() const { return FColor; }
  void SetColor(platform::TColor value) { FColor = value; }
  TDVBorderStyle Style() const { return FStyle; }
  void SetStyle(TDVBorderStyle value) { FStyle = value; }
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t value) { FWidth = value; }
  // The gap between the lines of a border of several lines.
  int32_t InternalWidth() const { return FInternalWidth; }
  void SetInternalWidth(int32_t value) { FInternalWidth = value; }
  TDVBooleanRect& VisibleBorders() { return FVisibleBorders; }
  const TDVBooleanRect& VisibleBorders() const { return FVisibleBorders; }
  void SetVisibleBorders(const TDVBooleanRect& value) { FVisibleBorders.Assign(&value); }
  // How far the border stands outside the text.
  TDVRect& BorderOffsets() { return FBorderOffsets; }
  const TDVRect& BorderOffsets() const { return FBorderOffsets; }
  void SetBorderOffsets(const TDVRect& value) { FBorderOffsets.Assign(&value); }

  // Lines of the style (0 for none) and the thickness they make together.
  int LineCount() const;
  int GetTotalWidth() const;
  // Whether the border has a style and these sides are on.
  bool IsLeftVisible() const { return FStyle != dvbNone && FVisibleBorders.Left(); }
  bool IsTopVisible() const { return FStyle != dvbNone && FVisibleBorders.Top(); }
  bool IsRightVisible() const { return FStyle != dvbNone && FVisibleBorders.Right(); }
  bool IsBottomVisible() const { return FStyle != dvbNone && FVisibleBorders.Bottom(); }

  // Draws the border around rect (the text's box) in the colour the colour mode gives. With a
  // device every length is scaled to it first.
  void Draw(const platform::TRect& rect, platform::TCanvas& canvas, int colorMode,
            const TDVScreenAndDevice* device) const;

  // Keys through fmt: "Width", "Style", "Color", "InternalWidth", then the offsets under
  // "Offsets%s" and the sides under "Visible%s".
  void SaveToINI(platform::TIniFile& ini, std::string_view section, std::string_view fmt) const;
  void LoadFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt);

private:
  platform::TColor FColor = platform::clWindowText;
  TDVBorderStyle FStyle = dvbNone;
  int32_t FWidth = 1;
  int32_t FInternalWidth = 1;
  TDVBooleanRect FVisibleBorders;
  TDVRect FBorderOffsets;
};

}  // namespace richdoc
