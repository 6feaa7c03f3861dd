/*
 * Turns the attributes of a table cell's tag into the spans, sizes and background that table
 * layout reads, or makes a filler without a cell of sections for a slot that a span covers. Zero
 * and negative numbers leave the member defaults in place.
 */
#include "htmlview/layout/CellObj.h"

#include <algorithm>

#include "htmlview/parser/ParseColour.h"

namespace htmlview {

TCellObj::TCellObj(TSectionList* master, TVAlignment vAlign, const TAttributeList& attributes)
    : VAlign(vAlign), Cell(std::make_unique<TCell>(master)) {
  for (int i = 0; i < attributes.Count(); ++i) {
    const TAttribute& a = attributes.Items(i);
    switch (a.Symbol) {
      case ColSpanAttr:
        if (a.Value > 1) ColSpan = a.Value;
        break;
      case RowSpanAttr:
        if (a.Value > 1) RowSpan = a.Value;
        break;
      case WidthAttr:
        if (a.Value > 0) {
          // A value of 25 with a percent sign in its text is kept as 250 tenths.
          WdIsPercent = platform::Pos("%", a.Text) > 0;
          // A percent above 100 is taken as the whole table.
          SpecWd = WdIsPercent ? std::min(a.Value, 100) * 10 : a.Value;
        }
        break;
      case HeightAttr:
        if (a.Value > 0) SpecHt = a.Value;
        break;
      case BgColorAttr: {
        uint32_t colour = 0;
        if (ParseColour(a.Text, colour)) Cell->SetBkColor(colour);
        break;
      }
      default: break;
    }
  }
}

std::unique_ptr<TCellObj> TCellObj::Filler(int rowSpan) {
  // The default constructor is private and out of reach for std::make_unique, hence the plain new.
  std::unique_ptr<TCellObj> filler(new TCellObj());
  filler->ColSpan = 0;
  filler->RowSpan = rowSpan;
  return filler;
}

}  // namespace htmlview
