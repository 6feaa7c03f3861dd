/*
 * Turns a rule's tag attributes into thickness, width, alignment and colour once, in the
 * constructor, and draws from those fields afterwards. UpdateMetrics derives the section height
 * from the base font size, and Paint centres the rule in that height. Paint asks the indent
 * manager for the free space at its position and lets Extent place the rule within it.
 */
#include "htmlview/layout/HorzLine.h"

#include "htmlview/parser/ParseColour.h"
#include "htmlview/layout/SelText.h"
#include "htmlview/layout/SectionList.h"
#include "platform/base/Rounding.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/DeviceContext.h"

namespace htmlview {

using platform::TColor;

THorzLine::THorzLine(TSectionList* owner, const TAttributeList& attributes) : TSectionBase(owner) {
  for (int i = 0; i < attributes.Count(); ++i) {
    const TAttribute& a = attributes.Items(i);
    switch (a.Symbol) {
      case AlignAttr:
        if (platform::SameText(a.Text, "left")) FAlign = 1;
        else if (platform::SameText(a.Text, "right")) FAlign = 3;
        break;
      case WidthAttr:
        // A zero or negative width is ignored, so FHWidth keeps -1, which Extent takes as full
        // width.
        if (a.Value > 0) {
          if (platform::Pos("%", a.Text) > 0) {
            // The flag is set even when the value is out of range, which then draws full width.
            FAsPercent = true;
            if (a.Value <= 100) FHWidth = a.Value;
          } else {
            FHWidth = a.Value;
          }
        }
        break;
      case SizeAttr:
        if (a.Value >= 1 && a.Value <= 20) FVSize = a.Value;
        break;
      case ColorAttr: {
        uint32_t c = 0;
        if (ParseColour(a.Text, c)) {
          FColor = c;
          FHasColor = true;
        }
        break;
      }
      case NoShadeAttr: FNoShade = true; break;
      default: break;
    }
  }
}

void THorzLine::AppendSelection(SelTextCount& sink) {
  if (!ParentSectionList) return;
  // The selection is half open: a rule at SelB adds its line break, one at SelE does not.
  if (StartCurs >= ParentSectionList->SelB() && StartCurs < ParentSectionList->SelE()) sink.AddText("\r\n", 2);
}

// With a base font size of 12 and the default thickness of 2 this gives 20; a thicker rule adds
// its extra pixels.
void THorzLine::UpdateMetrics() { SectionHeight = platform::MulDiv(20, BaseFontSize(), 12) + FVSize - 2; }

// Full width leaves 10 pixels free at both edges. Otherwise, between 0 and 400, a centred 50% rule
// is 200 wide and runs from 100 to 300.
void THorzLine::Extent(int32_t left, int32_t right, int32_t& from, int32_t& to) const {
  int32_t width = -1;
  if (FHWidth > 0) width = FAsPercent ? platform::MulDiv(right - left, FHWidth, 100) : FHWidth;
  if (width < 0) {
    from = left + 10;
    to = right - 10;
    return;
  }
  switch (FAlign) {
    case 1: from = left; break;
    case 3: from = right - width; break;
    default: from = left + (right - left - width) / 2; break;
  }
  to = from + width;
}

namespace {

bool IsWhite(TColor c) { return (platform::ColorToRGB(c) & 0xFFFFFF) == 0xFFFFFF; }

bool IsMonochrome(platform::TCanvas* canvas) {
  platform::HDC dc = canvas->Handle();
  return platform::GetDeviceCaps(dc, platform::BITSPIXEL) * platform::GetDeviceCaps(dc, platform::PLANES) == 1;
}

void Fill(platform::TCanvas* canvas, TColor color, const platform::TRect& r) {
  canvas->Brush()->SetColor(color);
  canvas->FillRect(r);
}

}  // namespace

int32_t THorzLine::Paint(platform::TCanvas* canvas, const platform::TRect& clip, int32_t y, int32_t x,
                         IndentManagerBasic& im) {
  // The base class paints first, and its result is returned on every path, even when nothing of
  // the rule is drawn.
  const int32_t next = TSectionBase::Paint(canvas, clip, y, x, im);
  const int32_t top = y - (ParentSectionList ? ParentSectionList->ScrollOffset() : 0);
  if (top > clip.Bottom || top + SectionHeight < clip.Top) return next;
  // A height of 20 and a thickness of 2 put the rule 9 pixels below the section's top.
  const int32_t lineY = top + (SectionHeight - FVSize) / 2;
  int32_t from = 0, to = 0;
  // The indents are looked up with the unscrolled y, not with top, which has the scroll offset
  // taken off.
  Extent(im.LeftIndent(y), im.RightSide(y), from, to);
  if (to <= from) return next;
  if (FHasColor) {
    Fill(canvas, FColor, {from, lineY, to, lineY + FVSize});
    return next;
  }
  TColor upperLeft = platform::clBtnShadow;
  TColor lowerRight = platform::clBtnHighlight;
  // A highlight edge, usually white, would vanish on a white page, so silver replaces it.
  if (ParentSectionList && IsWhite(ParentSectionList->Background())) lowerRight = platform::clSilver;
  if (FNoShade || IsMonochrome(canvas)) upperLeft = lowerRight = platform::clBlack;
  const int32_t bottom = lineY + FVSize;
  Fill(canvas, upperLeft, {from, lineY, to, lineY + 1});
  Fill(canvas, upperLeft, {from, lineY, from + 1, bottom});
  // The lower and right edges start one pixel in, which leaves the top row and left column to the
  // other colour.
  Fill(canvas, lowerRight, {from + 1, bottom - 1, to, bottom});
  Fill(canvas, lowerRight, {to - 1, lineY + 1, to, bottom});
  return next;
}

}  // namespace htmlview
