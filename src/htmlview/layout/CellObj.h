#pragma once
// TCellObj: one cell of a table row. It owns the cell of sections it shows and keeps what the
// TD or TH tag asked for (spans, width, height, colour) and where layout put it.
#include <cstdint>
#include <memory>

#include "htmlview/layout/Cell.h"
#include "htmlview/parser/HtmlLexerAttributes.h"
#include "htmlview/layout/HtmlTables.h"

namespace htmlview {

class TCellObj {
public:
  // From the tag's COLSPAN, ROWSPAN, WIDTH (pixels or percent), HEIGHT and BGCOLOR.
  TCellObj(TSectionList* master, TVAlignment vAlign, const TAttributeList& attributes);
  // A filler for a slot that a span from elsewhere covers: column span 0 and no cell (fillers
  // are never laid out, so a hostile page of spans costs no cells).
  static std::unique_ptr<TCellObj> Filler(int rowSpan);

  bool IsFiller() const { return ColSpan == 0; }
  bool HasPixelWidth() const { return SpecWd > 0 && !WdIsPercent; }
  // The percent width in tenths (0 for none).
  int32_t Percent() const { return WdIsPercent ? SpecWd : 0; }

  int ColSpan = 1;
  int RowSpan = 1;
  int32_t SpecWd = 0;  // pixels, or tenths of a percent with WdIsPercent
  bool WdIsPercent = false;
  int32_t SpecHt = 0;
  TVAlignment VAlign = vaMiddle;
  std::unique_ptr<TCell> Cell;  // null for a filler

  // Results of layout.
  int32_t Wd = 0;       // the spanned columns' width
  int32_t Ht = 0;       // the spanned rows' height
  int32_t VSize = 0;    // the content's height
  int32_t YIndent = 0;  // the content's offset for the vertical alignment

private:
  TCellObj() = default;
};

}  // namespace htmlview
