#pragma once
// THorzLine: a horizontal rule, drawn as a sunken frame or, with a colour, as a solid bar.
#include "htmlview/parser/HtmlLexerAttributes.h"
#include "htmlview/layout/SectionBase.h"
#include "platform/gfx/drawing/Colour.h"

namespace htmlview {

class THorzLine : public TSectionBase {
public:
  // From the attributes of the tag: ALIGN, WIDTH (pixels or percent), SIZE, COLOR, NOSHADE.
  THorzLine(TSectionList* owner, const TAttributeList& attributes);

  void AppendSelection(SelTextCount& sink) override;
  void UpdateMetrics() override;
  int32_t Paint(platform::TCanvas* canvas, const platform::TRect& clip, int32_t y, int32_t x,
                IndentManagerBasic& im) override;

  int32_t VSize() const { return FVSize; }  // thickness
  int32_t HWidth() const { return FHWidth; }  // -1: full width
  bool AsPercent() const { return FAsPercent; }
  int Align() const { return FAlign; }
  bool HasColor() const { return FHasColor; }
  platform::TColor Color() const { return FColor; }
  bool NoShade() const { return FNoShade; }
  // Where the rule lies between the left and right edges at its height.
  void Extent(int32_t left, int32_t right, int32_t& from, int32_t& to) const;

private:
  int32_t FVSize = 2;
  int32_t FHWidth = -1;
  bool FAsPercent = false;
  int FAlign = 2;
  platform::TColor FColor = platform::clBlack;
  bool FHasColor = false;
  bool FNoShade = false;
};

}  // namespace htmlview
