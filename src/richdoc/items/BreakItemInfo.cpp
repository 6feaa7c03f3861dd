/*
 * Implements a horizontal rule item: copying, flags, plain text form and painting. Color and
 * LineWidth shape the plain and rectangle styles, while the sunken style draws with fixed system
 * colours and thickness. Painting centres the rule on the rectangle's middle and spans its full
 * width.
 */
#include "richdoc/items/BreakItemInfo.h"

#include <algorithm>

#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/support/DVColorList.h"

namespace richdoc {

// A source of another type passes on only what the base class copies; the rule's own fields then
// keep their values.
void TDVBreakItemInfo::Assign(const platform::TPersistent* source) {
  TDVFullLineItemInfo::Assign(source);
  if (const auto* item = dynamic_cast<const TDVBreakItemInfo*>(source)) {
    LineWidth = item->LineWidth;
    Style = item->Style;
    Color = item->Color;
  }
}

bool TDVBreakItemInfo::GetItemFlag(int kind) const {
  return kind == dvifReadsDVFLines ? false : TDVFullLineItemInfo::GetItemFlag(kind);
}

// Answers no for each kind without asking the base class.
bool TDVBreakItemInfo::GetItemFlagForStyle(int, const TDVStyle*) const { return false; }

platform::AnsiString TDVBreakItemInfo::AsText(int lineWidth, TCustomDVData*) const {
  return platform::AnsiString(static_cast<size_t>(std::max(lineWidth, 1)), LineWidth < 2 ? '-' : '=');
}

void TDVBreakItemInfo::CollectRTFColors(TDVColorList& colors) const { colors.AddUniqueColor(Color); }

void TDVBreakItemInfo::PaintFullWidth(platform::TCanvas& canvas, const platform::TRect& rect, uint16_t, TCustomDVData*) {
  // A LineWidth of 0 still paints one pixel. With Top 10, height 20 and width 3, y is 20 and the
  // bar covers rows 19 to 21.
  const int width = std::max(1, int{LineWidth});
  const int y = rect.Top + rect.Height() / 2;
  canvas.Pen()->SetStyle(platform::psSolid);
  switch (Style) {
    case dvbsRectangle:
      canvas.Pen()->SetWidth(1);
      canvas.Pen()->SetColor(Color == platform::clNone ? platform::clWindowText : Color);
      // A clear brush keeps the inside of the box unpainted, so only the outline shows.
      canvas.Brush()->SetStyle(platform::bsClear);
      canvas.Rectangle(rect.Left, y - width / 2, rect.Right, y - width / 2 + width);
      break;
    case dvbs3d:
      canvas.Pen()->SetWidth(1);
      canvas.Pen()->SetColor(platform::clBtnShadow);
      canvas.MoveTo(rect.Left, y);
      canvas.LineTo(rect.Right, y);
      canvas.Pen()->SetColor(platform::clBtnHighlight);
      canvas.MoveTo(rect.Left, y + 1);
      canvas.LineTo(rect.Right, y + 1);
      break;
    // Style is a plain byte, so values outside the enum are painted as a plain line too.
    default:
      canvas.Brush()->SetStyle(platform::bsSolid);
      canvas.Brush()->SetColor(Color == platform::clNone ? platform::clWindowText : Color);
      canvas.FillRect(platform::TRect(rect.Left, y - width / 2, rect.Right, y - width / 2 + width));
      break;
  }
}

}  // namespace richdoc
