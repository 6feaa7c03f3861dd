// Painting a table on screen and printing it: background, rules, the outer border, then each cell
// (background, content, border). Only the rows reaching into the clip rectangle are painted: the
// first one is found by binary search over the row starts, so a long table costs what shows. In
// print every length is scaled to the device, across and down apart.
#include <algorithm>

#include "platform/base/ScopeGuard.h"
#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/print/RectPtblDVData.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/ParaInfo.h"
#include "richedit/table/DVTableHost.h"
#include "richedit/table/DVTableItemInfo.h"
#include "richedit/table/DVTablePrint.h"

namespace richedit {

using platform::TCanvas;
using platform::TColor;
using platform::TPoint;
using platform::TRect;

namespace {
bool RectsMeet(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

void SolidPen(TCanvas& canvas, TColor color, platform::TPenStyle style = platform::psSolid) {
  canvas.Pen()->SetStyle(style);
  canvas.Pen()->SetWidth(1);
  canvas.Pen()->SetMode(platform::pmCopy);
  canvas.Pen()->SetColor(color);
}

// A rule w pixels wide centred on the position, from from up to to: one band in the pen's colour,
// however wide.
void DrawRule(TCanvas& canvas, bool vertical, int pos, int from, int to, int w) {
  if (w <= 0 || from == to) return;
  const int first = pos - w / 2;
  const int lo = std::min(from, to), hi = std::max(from, to);
  canvas.Brush()->SetStyle(platform::bsSolid);
  canvas.Brush()->SetColor(canvas.Pen()->Color());
  canvas.FillRect(vertical ? TRect(first, lo, first + w, hi) : TRect(lo, first, hi, first + w));
}

// The sides of a border drawn ring by ring inward: ring k of a box is its outline moved in by k
// across (up to widthX) and by k down (up to widthY); a left or right side has a line in the first
// widthX rings, a top or bottom one in the first widthY. Only the rings whose line reaches into the
// clip rectangle are drawn, and none once the rings meet in the middle: the cost is the painted
// area's, not the width's. Lines of different rings never touch, so drawing one side's rings
// after another's gives what drawing ring after ring would.
class TBorderRings {
public:
  TBorderRings(const TRect& box, int widthX, int widthY, const TRect& clip)
      : FBox(box), FWidthX(widthX), FWidthY(widthY), FClip(clip) {
    // Rings up to the first that would be empty.
    const int64_t across = (int64_t{box.Width()} + 1) / 2, down = (int64_t{box.Height()} + 1) / 2;
    FRings = static_cast<int>(std::min<int64_t>(std::max(widthX, widthY), std::max<int64_t>(0, std::min(
        widthX >= across ? across : INT32_MAX, widthY >= down ? down : INT32_MAX))));
  }
  enum TSide { sLeft, sTop, sRight, sBottom };
  void Draw(TCanvas& canvas, TSide side) const {
    const bool vertical = side == sLeft || side == sRight;
    const int count = std::min(vertical ? FWidthX : FWidthY, FRings);
    // The rings whose line lies inside the clip rectangle across the side.
    int64_t from = 0, to = count;
    switch (side) {
      case sLeft: from = int64_t{FClip.Left} - FBox.Left, to = int64_t{FClip.Right} - FBox.Left; break;
      case sTop: from = int64_t{FClip.Top} - FBox.Top, to = int64_t{FClip.Bottom} - FBox.Top; break;
      case sRight: from = int64_t{FBox.Right} - FClip.Right, to = int64_t{FBox.Right} - FClip.Left; break;
      case sBottom: from = int64_t{FBox.Bottom} - FClip.Bottom, to = int64_t{FBox.Bottom} - FClip.Top; break;
    }
    from = std::max<int64_t>(from - 1, 0);
    to = std::min<int64_t>(to + 1, count);
    for (auto k = static_cast<int>(from); k < to; ++k) {
      const int inX = std::min(k, FWidthX), inY = std::min(k, FWidthY);
      const int l = FBox.Left + inX, r = FBox.Right - 1 - inX, t = FBox.Top + inY, b = FBox.Bottom - 1 - inY;
      switch (side) {
        case sLeft: canvas.MoveTo(l, t), canvas.LineTo(l, b + 1); break;
        case sTop: canvas.MoveTo(l, t), canvas.LineTo(r + 1, t); break;
        case sRight: canvas.MoveTo(r, t), canvas.LineTo(r, b + 1); break;
        case sBottom: canvas.MoveTo(l, b), canvas.LineTo(r + 1, b); break;
      }
    }
  }

private:
  TRect FBox;
  int FWidthX, FWidthY;
  TRect FClip;
  int FRings = 0;
};
}  // namespace

bool TDVTableItemInfo::InEditor() const {
  richdoc::TCustomDVData* data = MainDVData();
  return data && TableHostOf(data->GetRootData()) != nullptr;
}

void TDVTableItemInfo::PaintFullWidth(TCanvas& canvas, const TRect& rect, uint16_t drawState,
                                      richdoc::TCustomDVData* /*data*/) {
  PaintTable(canvas, rect.Left, rect.Top, canvas.ClipRect(), (drawState & richdoc::dvidsSelected) != 0);
}

void TDVTableItemInfo::PaintTable(TCanvas& canvas, int left, int top, const TRect& clipRect, bool selected) {
  FPaintedAt = {left, top};
  const TDVTablePrinting* printing = FPrinting && FPrinting->Layout ? FPrinting.get() : nullptr;
  const TDVTableItemFormattingInfo& rec = printing ? *printing->Layout : FLayout;
  const TRect box(left, top, left + rec.Width, top + rec.Height);
  if (!RectsMeet(box, clipRect)) return;
  const richdoc::TDVStyle* sheet = MainDVData() ? MainDVData()->GetDVStyle() : nullptr;
  richdoc::TCustomDVFormattedData* host = FormattedMain();
  const bool focused = host && host->IsControlFocused();
  const TColor selColor = sheet ? (focused ? sheet->SelColor() : sheet->InactiveSelColor()) : platform::clHighlight;

  // Background.
  const TColor tableBack = PrintBackColor(Color);
  if (tableBack != platform::clNone) {
    canvas.Brush()->SetStyle(platform::bsSolid);
    canvas.Brush()->SetColor(tableBack);
    canvas.FillRect(box.Intersect(clipRect));
  }
  if (FBackground && !selected) {
    const TRect fill = box.Intersect(clipRect);
    FBackground->Draw(canvas, fill, false, tableBack, box.Height(), box.Width(), box.Top, box.Left, 0, 0);
  }
  const int rows = FRows->RowCount(), cols = FRows->GetColCount();
  // A grid changed since the layout was made (a structural operation waiting for its reformat)
  // has rows or columns the layout does not place: its cells wait for the reformat too.
  if (rec.RowStarts.size() < static_cast<size_t>(rows) || rec.ColStarts.size() < static_cast<size_t>(cols)) return;
  // The rows painted, in order: in print those named (a part's, after the repeated heading rows),
  // on screen the rows from the first that reaches into clipRect.
  const std::vector<int>* listed = printing ? &printing->Rows : nullptr;
  const int firstRow = rows == 0             ? 0
                       : listed              ? (listed->empty() ? 0 : listed->front())
                                             : FindStartIndex(clipRect.Top - top - ScaleY(BorderWidth), rec.RowStarts);
  const int painted = rows == 0 ? 0 : listed ? static_cast<int>(listed->size()) : rows - firstRow;
  auto paintedRow = [&](int k) { return listed ? (*listed)[static_cast<size_t>(k)] : firstRow + k; };
  const bool vRules = VRuleWidth != 0 && VRuleColor != platform::clNone;
  const bool hRules = HRuleWidth != 0 && HRuleColor != platform::clNone;
  // Rules: between columns and rows, and around with the outermost flags.
  if (vRules && cols > 0) {
    SolidPen(canvas, PrintLineColor(VRuleColor));
    const int outer = ScaleY(BorderWidth + BorderVSpacing / 2);
    const int from = top + (hRules && HOutermostRule ? outer : 0);
    const int to = top + rec.Height - (hRules && HOutermostRule ? outer : 0);
    const int ruleWidth = ScaleX(VRuleWidth);
    for (int c = 1; c < cols; ++c) {
      const int x = left + rec.ColStarts[static_cast<size_t>(c)] - ScaleX(CellHSpacing + 2 * CellBorderWidth + 1) / 2;
      if (x > clipRect.Right) break;
      DrawRule(canvas, true, x, from, to, ruleWidth);
    }
    if (VOutermostRule) {
      const int edge = ScaleX(BorderWidth + BorderHSpacing / 2);
      DrawRule(canvas, true, left + edge, from, to, ruleWidth);
      DrawRule(canvas, true, left + rec.Width - edge - (ruleWidth % 2), from, to, ruleWidth);
    }
  }
  if (hRules && rows > 0) {
    SolidPen(canvas, PrintLineColor(HRuleColor));
    const int outer = ScaleX(BorderWidth + BorderHSpacing / 2);
    const int from = left + (vRules && VOutermostRule ? outer : 0);
    const int to = left + rec.Width - (vRules && VOutermostRule ? outer : 0);
    const int ruleWidth = ScaleY(HRuleWidth);
    for (int k = 0; k < painted; ++k) {
      const int r = paintedRow(k);
      if (r == 0 || (listed && k == 0)) continue;
      const int y = top + rec.RowStarts[static_cast<size_t>(r)] - ScaleY(CellVSpacing + 2 * CellBorderWidth + 1) / 2;
      if (y > clipRect.Bottom) break;
      DrawRule(canvas, false, y, from, to, ruleWidth);
    }
    if (HOutermostRule) {
      const int edge = ScaleY(BorderWidth + BorderVSpacing / 2);
      if (listed || firstRow <= 1) DrawRule(canvas, false, top + edge, from, to, ruleWidth);
      DrawRule(canvas, false, top + rec.Height - edge - (ruleWidth % 2), from, to, ruleWidth);
    }
  }
  const TColor docColor = host ? host->GetColor() : platform::clWindow;
  DrawBorder(canvas, box, ScaleX(BorderWidth), ScaleY(BorderWidth), BorderStyle, BorderColor, BorderLightColor, docColor,
             nullptr, -1, -1, clipRect);
  if (rows == 0 || cols == 0) return;
  // Cells starting above the first painted row that reach into it are painted first, once each.
  std::vector<const TDVTableCellData*> done;
  for (int c = 0; c < cols; ++c) {
    if (FRows->GetCell(firstRow, c)) continue;
    int mRow = 0, mCol = 0;
    TDVTableCellData* cover = FRows->GetMainCell(firstRow, c, mCol, mRow);
    if (mRow == firstRow || std::find(done.begin(), done.end(), cover) != done.end()) continue;
    done.push_back(cover);
    PaintCell(canvas, left, top, clipRect, *cover, mRow, mCol, selected, selColor);
  }
  const int reach = std::max(ScaleX(CellBorderWidth), ScaleY(CellBorderWidth));
  for (int k = 0; k < painted; ++k) {
    const int r = paintedRow(k);
    if (top + rec.RowStarts[static_cast<size_t>(r)] > clipRect.Bottom + reach) break;
    const TDVTableRow* slots = FRows->GetRow(r);
    for (int c = 0; c < slots->Count(); ++c) {
      if (left + rec.ColStarts[static_cast<size_t>(c)] > clipRect.Right + reach) break;
      if (TDVTableCellData* cell = slots->GetCell(c))
        PaintCell(canvas, left, top, clipRect, *cell, r, c, selected, selColor);
    }
  }
}

void TDVTableItemInfo::PaintInplaceBackground(TCanvas& canvas, const TRect& rect, const TDVTableCellData& cell,
                                              int shift) const {
  TColor color = Color;
  const richdoc::TCustomDVData* data = MainDVData();
  const richdoc::TDVStyle* sheet = data ? data->GetDVStyle() : nullptr;
  if (color == platform::clNone && sheet && ParaNo >= 0 && ParaNo < sheet->ParaStyles().Count())
    color = sheet->ParaStyles().Items(ParaNo)->Background().Color();
  if (FBackground && FBackground->HasVisibleImage()) {
    FBackground->Draw(canvas, rect, false, color, FLayout.Height, FLayout.Width, -(cell.Top + shift), -cell.Left, 0, 0);
  } else if (color != platform::clNone) {
    canvas.Brush()->SetStyle(platform::bsSolid);
    canvas.Brush()->SetColor(color);
    canvas.FillRect(rect);
  }
}

void TDVTableItemInfo::PaintCell(TCanvas& canvas, int left, int top, const TRect& clipRect, TDVTableCellData& cell,
                                 int row, int col, bool selected, TColor selColor) {
  const TDVTableItemFormattingInfo* printLayout = FPrinting ? FPrinting->Layout : nullptr;
  TRect box = printLayout ? CellBoxIn(*printLayout, cell, row, col)
                          : TRect(cell.Left, cell.Top, cell.Left + cell.Width, cell.Top + cell.Height);
  box = TRect(left + box.Left, top + box.Top, left + box.Right, top + box.Bottom);
  const int borderX = ScaleX(CellBorderWidth), borderY = ScaleY(CellBorderWidth);
  TColor back = selected || (cell.CellMarks() & dvcsSelected) != 0 ? selColor : platform::clNone;
  if (back == platform::clNone) back = cell.Color();
  back = PrintBackColor(back);
  if (back != platform::clNone || cell.Background()) {
    TRect fill = box;
    if (HasOption(dvtoCellBelowBorders)) {
      fill.Left -= borderX;
      fill.Top -= borderY;
      fill.Right += borderX;
      fill.Bottom += borderY;
    }
    if (cell.Background() && !selected && (cell.CellMarks() & dvcsSelected) == 0) {
      cell.Background()->Draw(canvas, fill, false, back, fill.Height(), fill.Width(), fill.Top, fill.Left, 0, 0);
    } else {
      canvas.Brush()->SetStyle(platform::bsSolid);
      canvas.Brush()->SetColor(back);
      canvas.FillRect(fill.Intersect(clipRect));
    }
  }
  if (richdoc::TCustomPrintableDVData* page = PrintPage(); page && RectsMeet(box, clipRect)) {
    // The content is laid out for the device in the box less its padding and printed there.
    richdoc::TRectPtblDVData content(page->View(), page, cell);
    const int padX = ScaleX(CellPadding), padY = ScaleY(CellPadding);
    content.X = box.Left;
    content.Y = box.Top;
    content.DX = padX;
    content.DY = padY;
    content.Width = std::max(0, box.Width() - 2 * padX);
    content.Height = std::max(0, box.Height() - 2 * padY);
    content.Transparent = true;
    // Pieces printed through bitmaps get the table's and this cell's background under them.
    content.BackgroundItem = this;
    content.BackgroundKind = 2;
    FPrinting->Cell = &cell;
    FPrinting->CellRect = box;
    const platform::TScopeGuard printed([this] { FPrinting->Cell = nullptr; });
    content.Format(false);
    const int room = content.Height - content.DocumentHeight();
    const TDVCellVAlign align = cell.GetRealVAlign();
    content.DY += align == dvcMiddle ? std::max(0, room / 2) : align == dvcBottom ? std::max(0, room) : 0;
    content.DrawPage(1, canvas, false, false);
  } else if (RectsMeet(box, clipRect)) {
    // A table painted selected shows every cell's text as selected for the while.
    const bool marked = (cell.CellMarks() & dvcsSelected) != 0;
    if (selected) cell.SetCellMark(dvcsSelected, true);
    const platform::TScopeGuard unmark([&cell, marked] { cell.SetCellMark(dvcsSelected, marked); });
    // The content paints in its own document coordinates; its scroll positions put it in the box.
    const platform::TPoint origin{left + cell.GetOrigin().X, top + cell.GetOrigin().Y + cell.GetVAlignOffset()};
    const TRect shown = box.Intersect(clipRect);
    cell.PaintRect(canvas, TRect(shown.Left - origin.X, shown.Top - origin.Y, shown.Right - origin.X,
                                 shown.Bottom - origin.Y));
  }
  PaintCellBorder(canvas, box, cell, row, col, clipRect);
}

void TDVTableItemInfo::PaintCellBorder(TCanvas& canvas, const TRect& box, const TDVTableCellData& cell, int row,
                                       int col, const TRect& clipRect) {
  const int borderX = ScaleX(CellBorderWidth), borderY = ScaleY(CellBorderWidth);
  const TRect border(box.Left - borderX, box.Top - borderY, box.Right + borderX, box.Bottom + borderY);
  const TColor color = cell.BorderColor() != platform::clNone ? cell.BorderColor() : CellBorderColor;
  const TColor light = cell.BorderLightColor() != platform::clNone ? cell.BorderLightColor() : CellBorderLightColor;
  DrawBorder(canvas, border, borderX, borderY, CellBorderStyle, color, light, Color, &cell.VisibleBorders(), row, col,
             clipRect);
}

void TDVTableItemInfo::PaintBorders(TCanvas& canvas, int left, int top, const TRect& clipRect,
                                    const TDVTableCellData* edited, bool underEdited) {
  if (underEdited) {
    richdoc::TCustomDVFormattedData* host = FormattedMain();
    DrawBorder(canvas, TRect(left, top, left + FLayout.Width, top + FLayout.Height), ScaleX(BorderWidth),
               ScaleY(BorderWidth), BorderStyle, BorderColor, BorderLightColor,
               host ? host->GetColor() : platform::clWindow, nullptr, -1, -1, clipRect);
  }
  const int rows = FRows->RowCount(), cols = FRows->GetColCount();
  if (rows == 0 || cols == 0 || FLayout.RowStarts.size() < static_cast<size_t>(rows) ||
      FLayout.ColStarts.size() < static_cast<size_t>(cols))
    return;
  const int reach = std::max(ScaleX(CellBorderWidth), ScaleY(CellBorderWidth));
  const int firstRow = FindStartIndex(clipRect.Top - top - reach, FLayout.RowStarts);
  // In the order the table paints its cells: those before the edited one, or it and those after.
  bool reached = false;
  auto paint = [&](const TDVTableCellData& cell, int r, int c) {
    reached = reached || &cell == edited;
    if (reached == underEdited) return;
    PaintCellBorder(canvas, TRect(left + cell.Left, top + cell.Top, left + cell.Left + cell.Width, top + cell.Top + cell.Height),
                    cell, r, c, clipRect);
  };
  std::vector<const TDVTableCellData*> done;
  for (int c = 0; c < cols; ++c) {
    int mRow = 0, mCol = 0;
    const TDVTableCellData* cover = FRows->GetCell(firstRow, c) ? nullptr : FRows->GetMainCell(firstRow, c, mCol, mRow);
    if (!cover || mRow == firstRow || std::find(done.begin(), done.end(), cover) != done.end()) continue;
    done.push_back(cover);
    paint(*cover, mRow, mCol);
  }
  for (int r = firstRow; r < rows; ++r) {
    if (top + FLayout.RowStarts[static_cast<size_t>(r)] > clipRect.Bottom + reach) break;
    const TDVTableRow* slots = FRows->GetRow(r);
    for (int c = 0; c < slots->Count(); ++c)
      if (const TDVTableCellData* cell = slots->GetCell(c)) paint(*cell, r, c);
  }
}

void TDVTableItemInfo::PaintInplaceBorders(TCanvas& canvas, const TRect& rect, const TDVTableCellData& cell, int shift,
                                           bool underContent) {
  PaintBorders(canvas, -cell.Left, -(cell.Top + shift), rect, &cell, underContent);
}

void TDVTableItemInfo::PrintBackground(TCanvas& canvas, const TRect& rect, int kind, int /*colorMode*/,
                                       const TRect& clipRect) {
  if (kind == 0) return;
  // Both backgrounds are drawn as they lie under the piece, which prints at clipRect on the page.
  auto fill = [&](TColor color) {
    if (color == platform::clNone) return;
    canvas.Brush()->SetStyle(platform::bsSolid);
    canvas.Brush()->SetColor(color);
    canvas.FillRect(rect);
  };
  const TDVTableItemFormattingInfo& rec = FPrinting && FPrinting->Layout ? *FPrinting->Layout : FLayout;
  const TColor tableColor = PrintBackColor(Color);
  if (FBackground && FBackground->HasVisibleImage())
    FBackground->Draw(canvas, rect, false, tableColor, rec.Height, rec.Width, -(clipRect.Top - FPaintedAt.Y),
                      -(clipRect.Left - FPaintedAt.X), 0, 0);
  else
    fill(tableColor);
  const TDVTableCellData* cell = FPrinting ? FPrinting->Cell : nullptr;
  if (kind == 1 || !cell) return;
  const TRect& cellRect = FPrinting->CellRect;
  const TColor cellColor = PrintBackColor(cell->Color());
  if (cell->Background() && cell->Background()->HasVisibleImage())
    cell->Background()->Draw(canvas, rect, false, cellColor, cellRect.Height(), cellRect.Width(),
                             -(clipRect.Top - cellRect.Top), -(clipRect.Left - cellRect.Left), 0, 0);
  else
    fill(cellColor);
}

TRect TDVTableItemInfo::CellBoxIn(const TDVTableItemFormattingInfo& record, const TDVTableCellData& cell, int row,
                                  int col) const {
  const int lastCol = std::min(FRows->GetColCount(), col + std::max(cell.ColSpan(), 1)) - 1;
  const int lastRow = std::min(FRows->RowCount(), row + std::max(cell.RowSpan(), 1)) - 1;
  const auto c0 = static_cast<size_t>(col), c1 = static_cast<size_t>(lastCol);
  const auto r0 = static_cast<size_t>(row), r1 = static_cast<size_t>(lastRow);
  return TRect(record.ColStarts[c0], record.RowStarts[r0],
               record.ColStarts[c1] + record.ColWidths[c1] + ScaleX(2 * CellPadding),
               record.RowStarts[r1] + record.RowHeights[r1] + ScaleY(2 * CellPadding));
}

void TDVTableItemInfo::DrawBorder(TCanvas& canvas, const TRect& box, int widthX, int widthY, TDVTableBorderStyle style,
                                  TColor color, TColor lightColor, TColor backgroundColor,
                                  const richdoc::TDVBooleanRect* visible, int row, int col, const TRect& clipRect) {
  if (!RectsMeet(box, clipRect)) return;
  if (OnDrawBorder) {
    TDVTableBorderInfo info{&canvas, box, widthX, lightColor, color, backgroundColor, style, PrintPage() != nullptr,
                            visible, row, col};
    bool doDefault = true;
    OnDrawBorder(info, doDefault);
    if (!doDefault) return;
  }
  const bool gridLines = !HasOption(dvtoHideGridLines) && InEditor() && !PrintPage();
  const bool all = !visible || (visible->Left() && visible->Top() && visible->Right() && visible->Bottom());
  auto dotted = [&](int x1, int y1, int x2, int y2) {
    SolidPen(canvas, platform::clBtnFace, platform::psDot);
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
  };
  if (widthX <= 0 && widthY <= 0) {
    if (gridLines) {
      SolidPen(canvas, platform::clBtnFace, platform::psDot);
      canvas.Brush()->SetStyle(platform::bsClear);
      canvas.Rectangle(box);
    }
    return;
  }
  const bool showLeft = !visible || visible->Left(), showTop = !visible || visible->Top();
  const bool showRight = !visible || visible->Right(), showBottom = !visible || visible->Bottom();
  if (!all && gridLines) {
    if (!showLeft) dotted(box.Left, box.Top, box.Left, box.Bottom);
    if (!showTop) dotted(box.Left, box.Top, box.Right, box.Top);
    if (!showRight) dotted(box.Right - 1, box.Top, box.Right - 1, box.Bottom);
    if (!showBottom) dotted(box.Left, box.Bottom - 1, box.Right, box.Bottom - 1);
  }
  const TBorderRings rings(box, std::max(widthX, 0), std::max(widthY, 0), clipRect);
  if (style == dvtbColor) {
    if (color == platform::clNone) return;
    color = PrintLineColor(color);
    SolidPen(canvas, color);
    if (!all && HasOption(dvtoOverlappingCorners)) {
      canvas.Brush()->SetStyle(platform::bsSolid);
      canvas.Brush()->SetColor(color);
      if (showLeft) canvas.FillRect(TRect(box.Left, box.Top, box.Left + widthX, box.Bottom));
      if (showTop) canvas.FillRect(TRect(box.Left, box.Top, box.Right, box.Top + widthY));
      if (showRight) canvas.FillRect(TRect(box.Right - widthX, box.Top, box.Right, box.Bottom));
      if (showBottom) canvas.FillRect(TRect(box.Left, box.Bottom - widthY, box.Right, box.Bottom));
      return;
    }
    // Ring by ring (a band widthX across, widthY down), so that hidden sides leave their corners
    // to the visible ones.
    if (showLeft) rings.Draw(canvas, TBorderRings::sLeft);
    if (showTop) rings.Draw(canvas, TBorderRings::sTop);
    if (showRight) rings.Draw(canvas, TBorderRings::sRight);
    if (showBottom) rings.Draw(canvas, TBorderRings::sBottom);
    return;
  }
  // Raised and lowered: the top-left sides in one colour, the bottom-right ones in the other.
  const TColor highlight = backgroundColor == platform::clBtnHighlight ? platform::clBtnFace : platform::clBtnHighlight;
  TColor topLeft = platform::clNone, bottomRight = platform::clNone;
  switch (style) {
    case dvtbRaised: topLeft = highlight, bottomRight = platform::clBtnShadow; break;
    case dvtbLowered: topLeft = platform::clBtnShadow, bottomRight = highlight; break;
    case dvtbRaisedColor: topLeft = lightColor, bottomRight = color; break;
    case dvtbLoweredColor: topLeft = color, bottomRight = lightColor; break;
    default: break;
  }
  topLeft = PrintLineColor(topLeft);
  bottomRight = PrintLineColor(bottomRight);
  // Halftone borders printed on a device finer than the screen are a device pixel thicker and
  // reach a pixel further out, so that no paper shows at their edges.
  const richdoc::TDVScreenAndDevice* scale = DeviceScale();
  const bool halftone = PrintPage() && scale && (PrintOptions & DVTablePrintOpt(dvtoHalftoneBorders)) &&
                        (scale->DeviceX > scale->ScreenX || scale->DeviceY > scale->ScreenY);
  const TBorderRings bands =
      halftone ? TBorderRings(box.Inflate(1, 1), std::max(widthX, 0) + 1, std::max(widthY, 0) + 1, clipRect) : rings;
  // The bottom-right sides go over the top-left ones where they meet.
  if (topLeft != platform::clNone) {
    SolidPen(canvas, topLeft);
    if (showLeft) bands.Draw(canvas, TBorderRings::sLeft);
    if (showTop) bands.Draw(canvas, TBorderRings::sTop);
  }
  if (bottomRight != platform::clNone) {
    SolidPen(canvas, bottomRight);
    if (showRight) bands.Draw(canvas, TBorderRings::sRight);
    if (showBottom) bands.Draw(canvas, TBorderRings::sBottom);
  }
}

}  // namespace richedit
