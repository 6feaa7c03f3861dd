#include "richedit/import/RTFImportTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>

#include "richdoc/data/CustomDVData.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richedit/import/RTFImport.h"
#include "richedit/table/DVTableItemInfo.h"

namespace richedit {

void TDVRTFTableSums::AddTableBorder(int32_t width) {
  FTableBorderSum += width;
  ++FTableBorderCount;
}

void TDVRTFTableSums::AddCellBorder(int32_t width) {
  FCellBorderSum += width;
  ++FCellBorderCount;
}

void TDVRTFTableSums::AddPadding(int32_t padding) {
  FPaddingSum += padding;
  ++FPaddingCount;
}

void TDVRTFTableSums::AddHorizontalSpacing(int32_t spacing) {
  if (spacing < 0) return;
  FHorizontalSum += spacing;
  FHorizontalGiven = true;
}

void TDVRTFTableSums::AddHorizontalGap(int32_t gap) {
  if (gap > 0) FHorizontalSum += gap;
}

void TDVRTFTableSums::AddVerticalSpacing(int32_t spacing) {
  if (spacing < 0) return;
  FVerticalSum += spacing;
  FVerticalGiven = true;
}

void TDVRTFTableSums::SetFirstTopSpacing(int32_t spacing) { FFirstTop = std::max(spacing, -1); }

void TDVRTFTableSums::SetLastBottomSpacing(int32_t spacing) { FLastBottom = std::max(spacing, -1); }

TDVRTFTableMeasures TDVRTFTableSums::Finish(int rows, double pixelsPerTwip) const {
  const auto pixels = [pixelsPerTwip](double twips) { return static_cast<int>(std::lround(twips * pixelsPerTwip)); };
  // Averages over no border at all are 0, not a division by zero.
  const auto averageWidth = [&pixels](int64_t sum, int32_t count) {
    if (count <= 0) return 0;
    const double twips = static_cast<double>(sum) / count;
    const int width = pixels(twips);
    // A border thinner than a pixel (the hairlines other writers give as 1 twip) still shows.
    return twips > 0 && width < 1 ? 1 : width;
  };
  TDVRTFTableMeasures m;
  m.CellPadding = FPaddingCount > 0 ? pixels(static_cast<double>(FPaddingSum) / FPaddingCount) : 0;
  // The spacing between rows and the one around them are given apart: a table whose rows collapse
  // into each other (-1) may stand off its border (0), as the writer writes it.
  if (FVerticalGiven && rows > 1) m.CellVSpacing = pixels(static_cast<double>(FVerticalSum) / (rows - 1));
  const bool outerGiven = FFirstTop >= 0 || FLastBottom >= 0;
  if (outerGiven) m.BorderVSpacing = pixels(static_cast<double>(std::max(FFirstTop, 0)) + std::max(FLastBottom, 0));
  if (FHorizontalGiven) {
    m.CellHSpacing = rows > 0 ? pixels(static_cast<double>(FHorizontalSum) / rows) : 0;
    m.BorderHSpacing = m.CellHSpacing;
  }
  m.CellBorderWidth = averageWidth(FCellBorderSum, FCellBorderCount);
  m.BorderWidth = averageWidth(FTableBorderSum, FTableBorderCount);
  if (PreferredWidth > 0) {
    const double border = FTableBorderCount > 0 ? static_cast<double>(FTableBorderSum) / FTableBorderCount : 0.0;
    m.BestWidth = pixels(PreferredWidth - border);
  } else if (PreferredWidth < 0) {
    m.BestWidth = PreferredWidth / 50;
  }
  // Cells collapsing into each other both ways: a table border equal to the cells' is theirs, and
  // a spacing given around the rows stands for the sides too (the writer gives none of its own
  // for them).
  if (!FHorizontalGiven && !FVerticalGiven) {
    if (m.BorderWidth == m.CellBorderWidth) {
      m.BorderWidth = 0;
      m.BorderHSpacing = 0;
      if (!outerGiven) m.BorderVSpacing = 0;
    } else if (outerGiven) {
      m.BorderHSpacing = m.BorderVSpacing;
    }
  }
  return m;
}

// --- tables under construction ------------------------------------------------------------------

TDVRTFTableInfo::TDVRTFTableInfo() = default;
TDVRTFTableInfo::~TDVRTFTableInfo() = default;

int32_t TDVRTFTableInfo::Boundary(int32_t x) {
  auto at = Boundaries.lower_bound(x > INT32_MIN ? x - 1 : x);
  if (at != Boundaries.end() && *at <= (x < INT32_MAX ? x + 1 : x)) return *at;
  if (Boundaries.size() < MaxRTFTableColumns + 1) return *Boundaries.insert(x).first;
  // Full: the nearest boundary there is.
  if (at == Boundaries.end()) return *std::prev(at);
  if (at == Boundaries.begin()) return *at;
  const int32_t above = *at, below = *std::prev(at);
  return static_cast<int64_t>(above) - x < static_cast<int64_t>(x) - below ? above : below;
}

namespace {

// Whether a side of an RTF border shows.
bool ImportSideShows(const TDVRTFParaBorder& border, int side) {
  const TDVRTFBorderSide* s = border.FindSide(side);
  return s && s->HasBorder();
}

// The width a shown side adds to the table's sums: a hairline given no width is the thinnest line.
int32_t ImportSideWidth(const TDVRTFParaBorder& border, int side) {
  constexpr uint8_t hairline = 7;
  const TDVRTFBorderSide& s = *border.FindSide(side);
  return s.Style == hairline ? std::max<int32_t>(s.Width, 1) : s.Width;
}

// The row's paddings, a side that every cell pads alike taken from the cells: a writer that pads
// each cell (\clpadl) may give the row none, or 0.
void ImportRowPadding(const TDVRTFRowProperties& row, std::array<int32_t, 4>& padding, std::array<bool, 4>& given) {
  padding = row.Padding;
  given = row.PaddingInTwips;
  if (row.Cells.empty()) return;
  for (size_t side = 0; side < 4; ++side) {
    const TDVRTFCellProperties& first = row.Cells.front();
    const bool alike = std::all_of(row.Cells.begin(), row.Cells.end(), [&](const TDVRTFCellProperties& cell) {
      return cell.PaddingInTwips[side] && cell.Padding[side] == first.Padding[side];
    });
    if (!alike) continue;
    padding[side] = first.Padding[side];
    given[side] = true;
  }
}

// Folds the styles of a border's shown sides into seen (TDVRTFTableInfo::TableSideStyle).
void ImportSideStyles(const TDVRTFParaBorder& border, int& seen) {
  for (int side = 0; side < 4; ++side) {
    if (!ImportSideShows(border, side)) continue;
    const int style = border.FindSide(side)->Style;
    seen = seen < 0 || seen == style ? style : 0;
  }
}

// The raised or lowered border that sides all outset or all inset (seen) stand for.
std::optional<TDVTableBorderStyle> ImportShadedStyle(int seen) {
  constexpr int inset = 26, outset = 27;
  if (seen == outset) return dvtbRaised;
  if (seen == inset) return dvtbLowered;
  return std::nullopt;
}

platform::TColor ImportSideColor(const TDVRTFParaBorder& border, int first, int second) {
  if (ImportSideShows(border, first)) return border.FindSide(first)->Color;
  if (ImportSideShows(border, second)) return border.FindSide(second)->Color;
  return platform::clNone;
}

// What a cell joined to another brought along goes on in that cell.
void ImportJoinContent(TDVTableCellData& from, TDVTableCellData& into) {
  if (from.HasContent(false)) from.MoveTailItemsTo(into, from.GetItemCount());
}

}  // namespace

// --- the events ---------------------------------------------------------------------------------

void TDVRTFImport::OnTable(TDVRTFReader& reader, TDVRTFTableEventKind kind) {
  if (FResult.Aborted) return;
  switch (kind) {
    case dvf_tbl_TableStart: StartTable(); break;
    case dvf_tbl_CellEnd: EndCell(); break;
    case dvf_tbl_RowEnd: {
      if (FTables.empty()) return;
      const std::optional<TDVRTFRowProperties>& row = reader.State().FindRow();
      EndRow(row ? *row : TDVRTFRowProperties());
      break;
    }
    case dvf_tbl_TableEnd: EndTable(); break;
  }
}

void TDVRTFImport::EnterTableCell(TDVRTFTableInfo& info) {
  TDVTableRow& row = *info.RowTable->Rows().GetRow(0);
  while (row.Count() <= info.Column) row.AddCell();
  TDVTableCellData* cell = row.GetCell(info.Column);
  cell->Clear();
  FCurrent = cell;
  FLastItem = nullptr;
}

void TDVRTFImport::StartTable() {
  auto info = std::make_unique<TDVRTFTableInfo>();
  info->OuterData = FCurrent;
  info->OuterLastItem = FLastItem;
  // A page break asked for before the table goes onto the table.
  info->PageBreak = FPageBreak;
  info->PageBreakData = FPageBreakData;
  info->Table = std::make_unique<TDVTableItemInfo>(0, 0);
  TDVTableItemInfo& table = *info->Table;
  table.Color = platform::clNone;
  table.BorderStyle = dvtbRaisedColor;
  table.CellBorderStyle = dvtbLoweredColor;
  // RTF's automatic colour until the rows give theirs.
  table.BorderColor = table.BorderLightColor = platform::clWindowText;
  table.CellBorderColor = table.CellBorderLightColor = platform::clWindowText;
  info->RowTable = std::make_unique<TDVTableItemInfo>(1, 1);
  // The cells ask their document for the style sheet and options while text goes in.
  info->RowTable->Rows().SetMainDVData(FCurrent);
  FTables.push_back(std::move(info));
  EnterTableCell(*FTables.back());
}

void TDVRTFImport::EndCell() {
  if (FTables.empty()) return;
  TDVRTFTableInfo& info = *FTables.back();
  if (FCurrent->GetItemCount() == 0) {
    AddText(AnsiString(), false, rtf_ts_NewPara);
    UpdateMarker();
  }
  // A row defines at most MaxRTFRowCells cells, and the row's end moves the text of cells past
  // the last one it defines into that one: from the last cell a row may define on, the text stays
  // in that cell instead of each further cell becoming a document of its own (a row of a million
  // cells took gigabytes).
  if (info.Column + 1 >= static_cast<int>(MaxRTFRowCells)) return;
  ++info.Column;
  EnterTableCell(info);
}

void TDVRTFImport::EndRow(const TDVRTFRowProperties& row) {
  TDVRTFTableInfo& info = *FTables.back();
  ReadTableRow(info, row);
  info.RowEmpty = true;
  info.Column = 0;
  // The cell the row was reading when it ended, left empty, reads the next row's first cell: made
  // anew for each row, a flood of one-cell rows built and freed a document per row for nothing.
  TDVTableRow& cells = *info.RowTable->Rows().GetRow(0);
  std::unique_ptr<TDVTableCellData> first = cells.GetCell(cells.Count() - 1) ? cells.TakeCell(cells.Count() - 1) : nullptr;
  while (cells.Count() > 1) cells.DeleteSlot(cells.Count() - 1);
  cells.PutCell(0, first ? std::move(first) : std::make_unique<TDVTableCellData>(&cells));
  EnterTableCell(info);
}

// The row's cells leave the row table with their properties and boundaries; the sums for the
// table's own measures take the row's.
void TDVRTFImport::ReadTableRow(TDVRTFTableInfo& info, const TDVRTFRowProperties& row) {
  TDVTableItemInfo& table = *info.Table;
  const int rowNo = static_cast<int>(info.Rows.size());
  TDVRTFTableSums& sums = info.Sums;
  enum { Left, Top, Right, Bottom };
  std::array<int32_t, 4> padding;
  std::array<bool, 4> paddingGiven;
  ImportRowPadding(row, padding, paddingGiven);
  if (row.SpacingInTwips[Top]) {
    if (rowNo == 0)
      sums.SetFirstTopSpacing(row.Spacing[Top]);
    else
      sums.AddVerticalSpacing(row.Spacing[Top]);
  }
  if (info.LastBottomSpacing >= 0) sums.AddVerticalSpacing(info.LastBottomSpacing);
  info.LastBottomSpacing = -1;
  for (const int side : {Left, Right}) {
    if (row.SpacingInTwips[side])
      sums.AddHorizontalSpacing(row.Spacing[side]);
    else if (paddingGiven[side])
      sums.AddHorizontalGap(row.Gap - padding[side]);
    else
      sums.AddHorizontalGap(row.Gap);
  }
  info.LastBottomSpacing = row.SpacingInTwips[Bottom] ? std::max(row.Spacing[Bottom], -1) : -1;
  sums.SetLastBottomSpacing(info.LastBottomSpacing);
  for (int side = 0; side < 4; ++side) {
    if (ImportSideShows(row.Border, side)) sums.AddTableBorder(ImportSideWidth(row.Border, side));
    if (paddingGiven[static_cast<size_t>(side)]) sums.AddPadding(padding[static_cast<size_t>(side)]);
  }
  if (row.ExactSizes) {
    sums.PreferredWidth = row.BestWidth;
    info.ExactSizes = true;
  } else if (row.BestWidth > 0 && sums.PreferredWidth >= 0 && row.BestWidth > sums.PreferredWidth) {
    sums.PreferredWidth = row.BestWidth;
  } else if (row.BestWidth < 0 && (sums.PreferredWidth == 0 || (sums.PreferredWidth < 0 && row.BestWidth < sums.PreferredWidth))) {
    sums.PreferredWidth = row.BestWidth;
  }
  ImportSideStyles(row.Border, info.TableSideStyle);
  if (const platform::TColor c = ImportSideColor(row.Border, Left, Top); c != platform::clNone) table.BorderLightColor = c;
  if (const platform::TColor c = ImportSideColor(row.Border, Right, Bottom); c != platform::clNone) table.BorderColor = c;
  if (row.Heading) table.HeadingRowCount = rowNo + 1;

  TDVTableRow& scratch = *info.RowTable->Rows().GetRow(0);
  // Cells ended by \cell, and the one being read when it holds text that came before \row.
  int ended = std::min(info.Column, scratch.Count());
  if (ended < scratch.Count() && scratch.GetCell(ended) && scratch.GetCell(ended)->GetItemCount() > 0) ++ended;
  static const TDVRTFCellProperties noDefinition;
  const size_t defined = std::max<size_t>(row.Cells.size(), 1);
  const size_t count = std::max(defined, static_cast<size_t>(ended));

  TDVRTFReadRow& read = info.Rows.emplace_back();
  read.Cells.reserve(count);
  read.Left = info.Boundary(row.Left);
  int32_t left = read.Left, lastWidth = 0;
  for (size_t i = 0; i < count; ++i) {
    std::unique_ptr<TDVTableCellData> data = static_cast<int>(i) < ended ? scratch.TakeCell(static_cast<int>(i)) : nullptr;
    if (!data) data = std::make_unique<TDVTableCellData>(&scratch);
    // A cell past the row's last \cellx is a column of its own after it, as wide as the last
    // defined cell and drawn as it is.
    const bool undefined = i >= defined;
    const TDVRTFCellProperties& def = i < row.Cells.size() ? row.Cells[i] : row.Cells.empty() ? noDefinition : row.Cells.back();
    const int32_t wanted =
        undefined ? static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(left) + lastWidth, INT32_MAX)) : def.Right;
    // A cell must be wider than the snapping distance, or it would vanish into its left boundary.
    const int32_t narrowest = left > INT32_MAX - 2 ? INT32_MAX : left + 2;
    const int32_t right = info.Boundary(std::max(wanted, narrowest));
    SetImportedCellProperties(info, *data, def, row, left, right);
    const uint8_t hMerge = undefined ? 0 : def.HMerge, vMerge = undefined ? 0 : def.VMerge;
    read.Cells.push_back(TDVRTFReadCell{std::move(data), hMerge, vMerge, left, right});
    lastWidth = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(right) - left, 0, INT32_MAX));
    left = right;
  }
}

void TDVRTFImport::SetImportedCellProperties(TDVRTFTableInfo& info, TDVTableCellData& cell,
                                             const TDVRTFCellProperties& def, const TDVRTFRowProperties& row,
                                             int32_t left, int32_t right) {
  enum { Left, Top, Right, Bottom };
  cell.SetColor(def.Color);
  if (row.ExactSizes)
    cell.SetBestHeight(def.ExactHeight);
  else if (row.Height > 0)
    cell.SetBestHeight(Pixels(row.Height));
  richdoc::TDVBooleanRect visible(false);
  visible.SetLeft(ImportSideShows(def.Border, Left));
  visible.SetTop(ImportSideShows(def.Border, Top));
  visible.SetRight(ImportSideShows(def.Border, Right));
  visible.SetBottom(ImportSideShows(def.Border, Bottom));
  cell.SetVisibleBorders(visible);
  ImportSideStyles(def.Border, info.CellSideStyle);
  cell.SetBorderColor(ImportSideColor(def.Border, Left, Top));
  cell.SetBorderLightColor(ImportSideColor(def.Border, Right, Bottom));
  if (cell.BorderColor() != cell.BorderLightColor() && cell.BorderColor() != platform::clNone &&
      cell.BorderLightColor() != platform::clNone)
    info.OneBorderColor = false;
  for (int side = 0; side < 4; ++side)
    if (ImportSideShows(def.Border, side)) info.Sums.AddCellBorder(ImportSideWidth(def.Border, side));
  if (def.BestWidth != 0) info.ExplicitCellWidths = true;
  if (row.ExactSizes)
    cell.SetBestWidth(def.BestWidth);
  else if (info.ExplicitCellWidths)
    cell.SetBestWidth(def.BestWidth < 1 ? def.BestWidth / 50 : Pixels(def.BestWidth));
  else
    cell.SetBestWidth(Pixels(right - left));
  cell.SetVAlign(def.VAlign == 1 ? dvcBottom : def.VAlign == 2 ? dvcMiddle : dvcTop);
}

// The rows read, laid on the table's columns.
void TDVRTFImport::BuildTableGrid(TDVRTFTableInfo& info) {
  const std::vector<int32_t> bounds(info.Boundaries.begin(), info.Boundaries.end());
  const int cols = static_cast<int>(bounds.size()) - 1;
  if (cols < 1) return;
  const auto columnOf = [&bounds](int32_t x) {
    return static_cast<int>(std::lower_bound(bounds.begin(), bounds.end(), x) - bounds.begin());
  };
  TDVTableRows& grid = info.Table->Rows();
  // Per column the cell covering it in the row above, with that cell's top-left slot.
  struct TCover {
    TDVTableCellData* Cell = nullptr;
    int Row = 0, Col = 0;
  };
  std::vector<TCover> above(static_cast<size_t>(cols));
  // A cell standing in for columns c0 .. c1 - 1 that a row leaves without a cell of its own: no
  // borders, as wide as the columns (an automatic width would let the table grow to the page).
  const auto filler = [&](TDVTableRow& out, int c0, int c1) {
    TDVTableCellData* cell = out.AddCell();
    cell->SetVisibleBorders(richdoc::TDVBooleanRect(false));
    cell->SetBestWidth(Pixels(bounds[static_cast<size_t>(c1)] - bounds[static_cast<size_t>(c0)]));
    cell->SetColSpan(c1 - c0);
    for (int i = c0 + 1; i < c1; ++i) out.InsertEmptySlot(out.Count());
    return cell;
  };
  const auto cover = [&above](int c0, int c1, TDVTableCellData* cell, int r, int c) {
    for (int c2 = c0; c2 < c1; ++c2) above[static_cast<size_t>(c2)] = TCover{cell, r, c};
  };
  for (int r = 0; r < static_cast<int>(info.Rows.size()); ++r) {
    TDVRTFReadRow& read = info.Rows[static_cast<size_t>(r)];
    TDVTableRow& out = *grid.AddRow(0);
    const auto emptySlots = [&out](int n) {
      for (int i = 0; i < n; ++i) out.InsertEmptySlot(out.Count());
    };
    int col = std::min(columnOf(read.Left), cols - 1);
    // Before the row's left edge: one cell.
    if (col > 0) cover(0, col, filler(out, 0, col), r, 0);
    TDVTableCellData* last = nullptr;  // the main cell placed last in this row
    int lastRow = -1;
    for (TDVRTFReadCell& cell : read.Cells) {
      const int c0 = std::max(columnOf(cell.Left), col);
      if (c0 >= cols) {
        if (last) ImportJoinContent(*cell.Data, *last);
        continue;
      }
      const int c1 = std::min(std::max(columnOf(cell.Right), c0 + 1), cols);
      // Columns the row skips (a cell's left edge snapped past the previous cell's right one).
      if (c0 > col) cover(col, c0, filler(out, col, c0), r, col);
      col = c1;
      if (cell.HMerge == 2 && last && lastRow == r) {
        last->SetColSpan(last->ColSpan() + c1 - c0);
        if (last->BestWidth() > 0 && cell.Data->BestWidth() > 0)
          last->SetBestWidth(last->BestWidth() + cell.Data->BestWidth());
        ImportJoinContent(*cell.Data, *last);
        emptySlots(c1 - c0);
        cover(c0, c1, last, r, c1 - last->ColSpan());
        continue;
      }
      const TCover& up = above[static_cast<size_t>(c0)];
      if (cell.VMerge == 2 && r > 0 && up.Cell && up.Col == c0 && up.Cell->ColSpan() == c1 - c0 &&
          up.Row + up.Cell->RowSpan() == r) {
        up.Cell->SetRowSpan(r - up.Row + 1);
        ImportJoinContent(*cell.Data, *up.Cell);
        emptySlots(c1 - c0);
        last = up.Cell;
        lastRow = up.Row;
        continue;
      }
      TDVTableCellData* placed = cell.Data.get();
      out.InsertCellObject(out.Count(), std::move(cell.Data));
      placed->SetColSpan(c1 - c0);
      emptySlots(c1 - c0 - 1);
      cover(c0, c1, placed, r, c0);
      last = placed;
      lastRow = r;
    }
    // After the row's last cell: a cell per column.
    for (; col < cols; ++col) cover(col, col + 1, filler(out, col, col + 1), r, col);
  }
}

void TDVRTFImport::FinishTable(TDVRTFTableInfo& info) {
  TDVTableItemInfo& table = *info.Table;
  const int rows = table.Rows().RowCount();
  const TDVRTFTableMeasures m = info.Sums.Finish(rows, FPixelsPerTwip);
  // Outset and inset sides are drawn in the system's colours and carry none: read by their colours
  // alone, the automatic colour they are left with made them black lines.
  if (const std::optional<TDVTableBorderStyle> shaded = ImportShadedStyle(info.CellSideStyle))
    table.CellBorderStyle = *shaded;
  else if (info.OneBorderColor)
    table.CellBorderStyle = dvtbColor;
  if (const std::optional<TDVTableBorderStyle> shaded = ImportShadedStyle(info.TableSideStyle))
    table.BorderStyle = *shaded;
  else if (table.BorderColor == table.BorderLightColor)
    table.BorderStyle = dvtbColor;
  table.CellPadding = m.CellPadding;
  for (int r = 0; r < rows; ++r) {
    TDVTableRow& row = *table.Rows().GetRow(r);
    for (int c = 0; c < row.Count(); ++c) {
      TDVTableCellData* cell = row.GetCell(c);
      if (!cell) continue;
      if (!info.ExactSizes && cell->BestWidth() > 2 * m.CellPadding) cell->SetBestWidth(cell->BestWidth() - 2 * m.CellPadding);
      if (cell->GetItemCount() == 0) cell->AddText("", 0, 0);
    }
  }
  table.CellVSpacing = m.CellVSpacing;
  table.BorderVSpacing = m.BorderVSpacing;
  table.CellHSpacing = m.CellHSpacing;
  table.BorderHSpacing = m.BorderHSpacing;
  table.BestWidth = info.ExactSizes ? info.Sums.PreferredWidth : m.BestWidth;
  table.CellBorderWidth = m.CellBorderWidth;
  table.BorderWidth = m.BorderWidth;
  if (FSettings.AutoHideTableGridLines()) table.Options |= DVTableOpt(dvtoHideGridLines);
  table.ClampMeasures();
  table.Changed();
}

void TDVRTFImport::EndTable() {
  if (FTables.empty()) return;
  UpdateMarker();
  std::unique_ptr<TDVRTFTableInfo> info = std::move(FTables.back());
  FTables.pop_back();
  FCurrent = info->OuterData;
  FLastItem = info->OuterLastItem;
  FPageBreak = info->PageBreak;
  FPageBreakData = info->PageBreakData;
  BuildTableGrid(*info);
  if (!info->Table->Rows().IsEmpty()) {
    info->Table->DeleteEmptyRows();
    FinishTable(*info);
    std::unique_ptr<TDVTableItemInfo> table = std::move(info->Table);
    table->ParaNo = TableParaStyle();
    PlaceItem(AnsiString(), std::move(table), rtf_ts_NewPara, false);
  }
  if (info->RowEmpty || FResult.Aborted) return;
  // A row never ended: the text of its first cell goes on after the table; its other cells are
  // dropped.
  TDVTableCellData* first = info->RowTable->Rows().GetRow(0)->GetCell(0);
  if (!first) return;
  const int count = first->GetItemCount();
  std::vector<AnsiString> texts;
  texts.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    texts.push_back(first->GetItemTextRaw(i));
    first->DetachItemCheckpoint(i);
  }
  std::vector<std::unique_ptr<richdoc::TCustomDVItemInfo>> items = first->ExtractItems(0, count);
  for (size_t i = 0; i < items.size() && !FResult.Aborted; ++i) {
    std::unique_ptr<richdoc::TCustomDVItemInfo>& item = items[i];
    if (item->StyleNo == richdoc::dvsListMarker) continue;
    const TDVRTFPosition position =
        i == 0 || item->StartsParagraph() ? rtf_ts_NewPara : item->NewLineInPara() ? rtf_ts_NewLine : rtf_ts_ContinuePara;
    PlaceItem(std::move(texts[i]), std::move(item), position, false);
  }
}

int TDVRTFImport::TableParaStyle() {
  if (!FStyle) return 0;
  if (FSettings.ParaStyleMode() == richdoc::dvrsUseSpecified) return FSettings.ParaStyleNo();
  const bool aligned = FReader && FReader->RowAlignmentGiven();
  if (!aligned && FTableParaNo >= 0) return FTableParaNo;
  richdoc::TParaInfo wanted;
  wanted.SetAlignment(aligned ? static_cast<richdoc::TDVAlignment>(std::min<int>(FReader->RowAlignment(), richdoc::dvaCenter))
                              : richdoc::dvaLeft);
  const int paraNo =
      FSettings.ParaStyleMode() == richdoc::dvrsAddIfNeeded ? FindOrAddParaStyle(wanted) : ClosestParaStyle(wanted);
  if (!aligned) FTableParaNo = paraNo;
  return paraNo;
}

}  // namespace richedit
