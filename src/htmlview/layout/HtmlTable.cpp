/*
 * Turns a parsed table into placed, painted cells in three stages. The grid is settled once, with
 * spans filled in and colours handed down. Each layout then derives column widths, row heights and
 * cell positions, in that order, because every step reads what the one before stored. Painting,
 * hit tests and cursor lookups only read those stored results, so they need a finished layout
 * first. Cells are laid out twice, once to learn their height and once at their final place, and
 * caches keep nested tables from repeating that work at each level.
 */
#include "htmlview/layout/HtmlTable.h"

#include <algorithm>

#include "htmlview/images/HtmlImagesDraw.h"
#include "htmlview/parser/ParseColour.h"
#include "htmlview/layout/SectionList.h"
#include "platform/base/Rounding.h"
#include "platform/base/ScopeGuard.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/Region.h"

namespace htmlview {

using platform::TColor;
using platform::TRect;

namespace {

// Indices past the end are skipped, so a span that reaches beyond the last column adds up only the
// columns that exist. The total is built in 64 bits and clamped, so huge widths saturate instead
// of wrapping.
int32_t Sum(const TIntArray& values, int from, int count) {
  int64_t sum = 0;
  for (int i = from; i < from + count && i < static_cast<int>(values.size()); ++i) sum += values[static_cast<size_t>(i)];
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

std::vector<int> Range(int from, int count, int limit) {
  std::vector<int> indices;
  for (int i = from; i < from + count && i < limit; ++i) indices.push_back(i);
  return indices;
}

// The indices must lie inside values, as there is no check here; callers get them from Range with
// the column count as its limit.
TIntArray Pick(const TIntArray& values, const std::vector<int>& indices) {
  TIntArray picked;
  for (int i : indices) picked.push_back(values[static_cast<size_t>(i)]);
  return picked;
}

void FillSolid(platform::TCanvas* canvas, TColor color, const TRect& r) {
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  canvas->Brush()->SetStyle(platform::bsSolid);
  canvas->Brush()->SetColor(color);
  canvas->FillRect(r);
}

}  // namespace

ThtmlTable::ThtmlTable(TSectionList* master, int /*level*/, TCell* outerCell, TJustify justify,
                       const TAttributeList& attributes)
    : TSectionBase(master), FCaption(std::make_unique<TCellObj>(master, vaMiddle, TAttributeList{})), FJustify(justify),
      FOuterCell(outerCell) {
  for (int i = 0; i < attributes.Count(); ++i) {
    const TAttribute& a = attributes.Items(i);
    // Pos counts from 1 and gives 0 when nothing is found, so this holds for a percent sign
    // anywhere in the text.
    const bool percent = platform::Pos("%", a.Text) > 0;
    uint32_t colour = 0;
    switch (a.Symbol) {
      case BorderAttr: FBorder = a.Value > 0; break;
      case CellPaddingAttr:
        if (a.Value >= 0) FCellPadding = std::min(a.Value, 50);
        break;
      case CellSpacingAttr:
        if (a.Value >= 0) FCellSpacing = std::min(a.Value, 40);
        break;
      case AlignAttr:
        if (platform::SameText(a.Text, "CENTER")) {
          FJustify = jsCenter;
        } else if (platform::SameText(a.Text, "LEFT") || platform::SameText(a.Text, "RIGHT")) {
          FJustify = platform::SameText(a.Text, "LEFT") ? jsLeft : jsRight;
          FFloating = true;
        }
        break;
      // Percents are kept in tenths: 50% becomes 500. One above 100 leaves FSpecWidth as it was,
      // and as long as that is 0 the table is sized as if it had no width.
      case WidthAttr:
        if (a.Value > 0) {
          FWidthAsPercent = percent;
          if (!percent) FSpecWidth = a.Value;
          else if (a.Value <= 100) FSpecWidth = a.Value * 10;
        }
        break;
      case HeightAttr:
        if (a.Value > 0) {
          // A percent of the window only makes sense for a table of the document itself.
          FHeightAsPercent = percent && master && outerCell == master;
          if (!FHeightAsPercent) FSpecHeight = a.Value;
          else if (a.Value <= 110) FSpecHeight = a.Value * 10;
        }
        break;
      case BgColorAttr:
        if (ParseColour(a.Text, colour)) {
          FBkColor = colour;
          FBkGnd = true;
        }
        break;
      case BorderColorAttr:
        if (ParseColour(a.Text, colour)) {
          FBorderColor = colour;
          FHasBorderColor = true;
        }
        break;
      case HSpaceAttr: FHSpace = std::min(std::abs(a.Value), 40); break;
      case VSpaceAttr: FVSpace = std::min(std::abs(a.Value), 200); break;
      default: break;
    }
  }
  // Added after the loop so that the order of BORDER and CELLSPACING in the tag doesn't matter.
  // With a border, a spacing of 0 becomes 2 and the default of 2 becomes 4.
  if (FBorder) FCellSpacing += 2;
}

ThtmlTable::~ThtmlTable() = default;

// Widens a row so that a slot's index is its column. A cell with ColSpan 3 followed by a plain one
// becomes cell, empty, empty, plain. Where the cell also spans rows, the extra slots are fillers
// carrying its RowSpan, so FillRowSpans extends them downwards like the cell itself.
void ThtmlTable::InsertSpanSlots(TCellList& row) {
  std::vector<std::unique_ptr<TCellObj>> slots;
  for (auto& cell : row.Cells) {
    TCellObj* c = cell.get();
    slots.push_back(std::move(cell));
    if (!c || c->ColSpan <= 1) continue;
    // A span never needs more slots than the widest table allowed has, whatever it asks for.
    c->ColSpan = std::min(c->ColSpan, MaxCols + 1);
    // The row may grow to MaxCols + 1 slots here, one more than is allowed, which is what lets
    // TooWide notice the excess.
    for (int k = 1; k < c->ColSpan && static_cast<int>(slots.size()) <= MaxCols; ++k)
      slots.push_back(c->RowSpan < 2 ? nullptr : TCellObj::Filler(c->RowSpan));
  }
  row.Cells = std::move(slots);
}

// Pushes the cells below a row span to the right by inserting fillers. If row 0 holds a cell of
// RowSpan 2 and another cell, and row 1 holds one cell, row 1 becomes filler, cell. Columns must
// go left to right, because an insertion moves everything after it and later columns have to see
// the moved slots.
void ThtmlTable::FillRowSpans() {
  const int rows = static_cast<int>(FRows.size());
  auto longest = [&] {
    int n = 0;
    for (auto& r : FRows) n = std::max(n, r->Count());
    return n;
  };
  // The longest row is looked up again on each pass since the insertions lengthen rows. The work
  // stops as soon as the table is known to be too wide.
  for (int col = 0; col < longest() && longest() <= MaxCols; ++col) {
    for (int r = 0; r < rows; ++r) {
      TCellObj* c = FRows[static_cast<size_t>(r)]->Items(col);
      if (!c) continue;
      // A span is cut at the last row: RowSpan 5 in the second of three rows becomes 2.
      // FindRowHeights relies on this when it indexes the spanned rows.
      c->RowSpan = std::min(c->RowSpan, rows - r);
      for (int k = 1; k < c->RowSpan; ++k) {
        auto& slots = FRows[static_cast<size_t>(r + k)]->Cells;
        // A short row is padded with empty slots first, so the filler lands in its true column.
        if (static_cast<int>(slots.size()) < col) slots.resize(static_cast<size_t>(col));
        // The filler spans one row only, so when the loop reaches it in the row below it inserts
        // nothing more.
        slots.insert(slots.begin() + col, TCellObj::Filler(1));
      }
    }
  }
}

// Must not run twice, as a second pass would insert the span slots again. Rows added after the
// first call get no slots and don't count towards FNumCols, so add them all before asking TooWide
// or measuring.
void ThtmlTable::PlaceSlots() {
  if (FSlotsPlaced) return;
  FSlotsPlaced = true;
  for (auto& row : FRows) InsertSpanSlots(*row);
  FillRowSpans();
  for (auto& row : FRows) FNumCols = std::max(FNumCols, row->Count());
}

bool ThtmlTable::TooWide() {
  PlaceSlots();
  return FNumCols > MaxCols;
}

void ThtmlTable::DropCells() {
  FSlotsPlaced = true;  // nothing is left to place
  // Keeps TooWide true although the rows that made it so are gone, so Initialize goes on raising.
  FNumCols = std::max(FNumCols, MaxCols + 1);
  FRows.clear();
  // A fresh caption takes the old one's place because other methods use FCaption without a null
  // test.
  FCaption = std::make_unique<TCellObj>(ParentSectionList, vaMiddle, TAttributeList{});
}

// The colours, grid and cell list are worked out on the first call only, but the width check is
// outside that block, so a table that is too wide raises on every layout and measurement.
void ThtmlTable::Initialize() {
  if (!FInitialized) {
    FInitialized = true;
    if (!FBkGnd && FOuterCell && FOuterCell->BkGnd()) {
      FBkGnd = true;
      FBkColor = FOuterCell->BkColor();
    }
    for (auto& row : FRows) {
      for (auto& cell : row->Cells) {
        if (!cell || cell->IsFiller()) continue;
        // The row's colour is offered before the table's, so a cell shows its own colour first,
        // then its row's, then the table's, which may itself come from the outer cell.
        if (!cell->Cell->BkGnd() && row->BkGnd) cell->Cell->SetBkColor(row->BkColor);
        if (cell->HasPixelWidth()) FHasPixels = true;
        if (!cell->Cell->BkGnd() && FBkGnd) cell->Cell->SetBkColor(FBkColor);
      }
    }
    PlaceSlots();
    // FPlaced points into FRows without owning the cells, so the rows have to stay unchanged while
    // it is in use.
    FPlaced = RealCells();
  }
  if (TooWide()) throw EProcessError("Table has too many Columns");
}

// Lists cells row by row and left to right, leaving out fillers and empty slots. Cursor numbering
// and searches follow this order.
std::vector<ThtmlTable::TPlaced> ThtmlTable::RealCells() const {
  std::vector<TPlaced> cells;
  for (size_t r = 0; r < FRows.size(); ++r)
    for (int c = 0; c < FRows[r]->Count(); ++c) {
      TCellObj* obj = FRows[r]->Items(c);
      if (obj && !obj->IsFiller()) cells.push_back({obj, c, static_cast<int>(r), 0});
    }
  return cells;
}

// The result includes the padding on both sides and one spacing, so column widths cover a cell's
// surroundings. With padding 1 and spacing 2, content of 60 counts as 64.
void ThtmlTable::MeasureCell(platform::TCanvas* canvas, TCellObj& cell, int32_t& mn, int32_t& mx) const {
  mn = mx = 0;
  try {
    cell.Cell->MeasureWidths(canvas, mn, mx);
  } catch (const EProcessError&) {
    // A table inside that cannot be laid out counts for nothing; its cell drops it at layout.
    mn = mx = 0;
  }
  mn += SpacingSum();
  mx += SpacingSum();
}

namespace {

// The cells by increasing span (stable, so rows keep their order within a span).
template <class Span>
std::vector<size_t> BySpan(size_t count, Span span) {
  std::vector<size_t> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return span(a) < span(b); });
  return order;
}

// Takes maxs to be at least as long as mins.
void KeepMaxAboveMin(const TIntArray& mins, TIntArray& maxs) {
  for (size_t i = 0; i < mins.size(); ++i) maxs[i] = std::max(maxs[i], mins[i]);
}

}  // namespace

// Used when some cell has a pixel width and the table has none. Cells of one column set the widths
// first; wider spans then add only what their columns still lack, which is why the cells are
// visited by increasing ColSpan.
void ThtmlTable::GetMinMaxAbs(platform::TCanvas* canvas, TIntArray& mins, TIntArray& maxs) {
  mins.assign(static_cast<size_t>(FNumCols), 0);
  maxs.assign(static_cast<size_t>(FNumCols), 0);
  for (size_t i : BySpan(FPlaced.size(), [&](size_t k) { return FPlaced[k].Obj->ColSpan; })) {
    const TPlaced& p = FPlaced[i];
    int32_t mn = 0, mx = 0;
    MeasureCell(canvas, *p.Obj, mn, mx);
    // A pixel width replaces the content's maximum and makes both limits equal. With SpecWd 100
    // and 4 for padding and spacing, content measuring 60 to 300 gives 104 and 104; content that
    // needs at least 130 gives 130 and 130.
    if (p.Obj->HasPixelWidth()) {
      const int32_t w = p.Obj->SpecWd + SpacingSum();
      mn = std::max(mn, w);
      mx = std::max(mn, w);
    }
    const std::vector<int> cols = Range(p.Col, p.Obj->ColSpan, FNumCols);
    if (p.Obj->ColSpan == 1) {
      mins[static_cast<size_t>(p.Col)] = std::max(mins[static_cast<size_t>(p.Col)], mn);
      maxs[static_cast<size_t>(p.Col)] = std::max(maxs[static_cast<size_t>(p.Col)], mx);
      continue;
    }
    // Both sums are taken before anything is spread. Columns with minimums 40 and 60 under a cell
    // that needs 130 leave 30 to share out.
    const int32_t minSum = Sum(mins, p.Col, p.Obj->ColSpan), maxSum = Sum(maxs, p.Col, p.Obj->ColSpan);
    if (minSum < mn) SpreadAmount(mins, cols, Pick(mins, cols), mn - minSum, false);
    if (maxSum < mx) SpreadAmount(maxs, cols, Pick(maxs, cols), mx - maxSum, false);
  }
  KeepMaxAboveMin(mins, maxs);
}

// Like GetMinMaxAbs, but also collects each column's share in tenths of a percent, which then
// decides which columns take the extra width of a spanning cell.
void ThtmlTable::GetMinMaxPercent(platform::TCanvas* canvas, TIntArray& mins, TIntArray& maxs, TIntArray& percents) {
  mins.assign(static_cast<size_t>(FNumCols), 0);
  maxs.assign(static_cast<size_t>(FNumCols), 0);
  percents.assign(static_cast<size_t>(FNumCols), 0);
  const int32_t tableWidth = FWidthAsPercent ? 0 : FSpecWidth;
  for (size_t i : BySpan(FPlaced.size(), [&](size_t k) { return FPlaced[k].Obj->ColSpan; })) {
    const TPlaced& p = FPlaced[i];
    int32_t mn = 0, mx = 0;
    MeasureCell(canvas, *p.Obj, mn, mx);
    int32_t percent = p.Obj->Percent();
    // In a table of fixed pixel width, a cell's pixel width becomes a share of it: 100 of 400 is
    // 250 tenths. The product is formed in 64 bits so it can't overflow, and the share stops at
    // 1000.
    if (p.Obj->HasPixelWidth() && tableWidth > 0)
      percent = static_cast<int32_t>(std::min<int64_t>(1000, int64_t{p.Obj->SpecWd} * 1000 / tableWidth));
    const size_t col = static_cast<size_t>(p.Col);
    if (p.Obj->ColSpan == 1) {
      mins[col] = std::max(mins[col], mn);
      maxs[col] = std::max(maxs[col], mx);
      percents[col] = std::max(percents[col], percent);
      continue;
    }
    const std::vector<int> cols = Range(p.Col, p.Obj->ColSpan, FNumCols);
    std::vector<int> free;
    for (int c : cols)
      if (percents[static_cast<size_t>(c)] <= 0) free.push_back(c);
    const int32_t spanned = Sum(percents, p.Col, p.Obj->ColSpan);
    // Noted before the percents change below, since the choice of how to spread widths depends on
    // how they stood when this cell was reached.
    const bool noPercents = percent == 0 && spanned == 0;
    if (free.empty()) {
      if (spanned < percent) SpreadAmount(percents, cols, Pick(percents, cols), percent - spanned, false);
    } else {
      // Columns without a percent share what the spanning cell has left. A cell of 500 over
      // columns of 200, 0 and 0 gives (500 - 200) / 2 = 150 to each of the two; if the others
      // already exceed the cell's percent they get 0.
      const int32_t each = std::max<int32_t>(0, (percent - spanned) / static_cast<int32_t>(free.size()));
      for (int c : free) percents[static_cast<size_t>(c)] = each;
    }
    const int32_t minSum = Sum(mins, p.Col, p.Obj->ColSpan), maxSum = Sum(maxs, p.Col, p.Obj->ColSpan);
    // Without percents all spanned columns take part by their present widths. If every column has
    // one, the percents guide the split; otherwise only the columns that had none grow, so those
    // with a percent keep their width.
    if (minSum < mn) {
      if (noPercents) SpreadAmount(mins, cols, Pick(mins, cols), mn - minSum, true);
      else if (free.empty()) SpreadAmount(mins, cols, Pick(percents, cols), mn - minSum, true);
      else SpreadAmount(mins, free, Pick(maxs, free), mn - minSum, true);
    }
    if (maxSum < mx) {
      if (noPercents) SpreadAmount(maxs, cols, Pick(maxs, cols), mx - maxSum, true);
      else if (free.empty()) SpreadAmount(maxs, cols, Pick(percents, cols), mx - maxSum, true);
      else SpreadAmount(maxs, free, TIntArray(free.size(), 0), mx - maxSum, true);
    }
  }
  KeepMaxAboveMin(mins, maxs);
}

void ThtmlTable::MeasureColumns(platform::TCanvas* canvas) {
  // During an outer table's layout the cells stay as they are, so what they measured holds.
  const uint64_t outer = ParentSectionList ? ParentSectionList->OuterTableLayout : 0;
  // An id of 0 means no outer table layout is running, so nothing is reused then and the columns
  // are measured afresh.
  if (outer != 0 && FColumnsMeasuredIn == outer) return;
  if (UsesPercentArrays()) GetMinMaxPercent(canvas, FColMins, FColMaxs, FColPercents);
  else GetMinMaxAbs(canvas, FColMins, FColMaxs);
  FColumnsMeasuredIn = outer;
}

void ThtmlTable::FindColumnWidths(platform::TCanvas* canvas, int32_t room) {
  int32_t width = room;
  if (FSpecWidth > 0) width = FWidthAsPercent ? platform::MulDiv(room, FSpecWidth, 1000) : FSpecWidth;
  // One spacing is held back because each column counts only the spacing on its left, and the
  // right edge needs one more. The width never goes below 20, however narrow the room.
  width = std::max(20, width - FCellSpacing);
  MeasureColumns(canvas);
  FWidths = UsesPercentArrays() ? PercentColumnWidths(FColMins, FColMaxs, FColPercents, width, FSpecWidth > 0)
                                : InterpolateWidths(FColMins, FColMaxs, width);
  // Running totals with one entry more than there are columns: widths 50, 70 and 30 give 0, 50,
  // 120 and 150.
  TIntArray lefts(FWidths.size() + 1, 0);
  for (size_t c = 0; c < FWidths.size(); ++c) lefts[c + 1] = lefts[c] + FWidths[c];
  for (TPlaced& p : FPlaced) {
    p.X = lefts[std::min(static_cast<size_t>(p.Col), FWidths.size())];
    p.Obj->Wd = SpannedWidth(p);
  }
}

int32_t ThtmlTable::SpannedWidth(const TPlaced& p) const { return Sum(FWidths, p.Col, p.Obj->ColSpan); }

int32_t ThtmlTable::RowTop(int row) const {
  return row >= 0 && row < static_cast<int>(FRowTops.size()) ? FRowTops[static_cast<size_t>(row)] : 0;
}

// First of the two layouts of each cell; only the heights count, so the cursor positions it yields
// are thrown away. Needs the Wd values from FindColumnWidths.
void ThtmlTable::FindRowHeights(platform::TCanvas* canvas, int32_t y) {
  FRowHeights.assign(FRows.size(), 0);
  const int32_t frame = 2 * FCellPadding + FCellSpacing;
  // While this count is above 0, nested tables that can reuse their layout skip placing their
  // cells. The guard lowers it again even if a cell's layout throws.
  if (ParentSectionList) ++ParentSectionList->SizingCells;
  const platform::TScopeGuard sized([&] {
    if (ParentSectionList) --ParentSectionList->SizingCells;
  });
  // Cells of one row fix the heights first, so taller spans add only what is still missing.
  for (size_t i : BySpan(FPlaced.size(), [&](size_t k) { return FPlaced[k].Obj->RowSpan; })) {
    const TPlaced& p = FPlaced[i];
    TCellObj& obj = *p.Obj;
    int32_t curs = 0, maxWidth = 0;
    obj.VSize = obj.Cell->LayOut(canvas, y, curs, maxWidth, std::max(0, obj.Wd - frame));
    // Placing the cell lays it out again from a cleared indent manager, so its records go now:
    // sizing a table of many cells deep in a list would otherwise hold theirs all at once.
    obj.Cell->IMgr().Clear();
    // SpecHt includes the padding but not the spacing: 50 with padding 1 and spacing 2 makes a row
    // of at least 48 + 4 = 52.
    const int32_t need = std::max(obj.VSize, obj.SpecHt - 2 * FCellPadding) + frame;
    const size_t row = static_cast<size_t>(p.Row);
    if (obj.RowSpan == 1) {
      FRowHeights[row] = std::max(FRowHeights[row], need);
      continue;
    }
    const int32_t sum = Sum(FRowHeights, p.Row, obj.RowSpan);
    if (sum >= need) continue;
    // The missing height is split evenly and the last spanned row takes the remainder. A need of
    // 61 over two rows that total 40 adds 10 and 11.
    const int32_t each = (need - sum) / obj.RowSpan;
    for (int k = 0; k < obj.RowSpan; ++k) FRowHeights[row + static_cast<size_t>(k)] += each;
    FRowHeights[row + static_cast<size_t>(obj.RowSpan) - 1] += need - sum - each * obj.RowSpan;
  }
  // A pixel height of the table stretches its rows alike, the last one taking the rest.
  const int32_t target = FHeightAsPercent ? 0 : FSpecHeight;
  const int32_t rowsTotal = Sum(FRowHeights, 0, static_cast<int>(FRowHeights.size())) + FCellSpacing;
  if (FRowHeights.empty() || rowsTotal >= target) return;
  const int32_t n = static_cast<int32_t>(FRowHeights.size());
  const int32_t shortfall = target - rowsTotal;
  for (int32_t& h : FRowHeights) h += shortfall / n;
  FRowHeights.back() += shortfall - shortfall / n * n;
}

// Second layout of each cell, at its final Y and with the same width as in FindRowHeights, so the
// VSize found there still holds. curs runs on through caption and cells in the order of
// CellsInOrder, which gives every cell its own range of cursor positions.
void ThtmlTable::PlaceCells(platform::TCanvas* canvas, int32_t top, int32_t& curs) {
  int32_t maxWidth = 0;
  FCaptionHeight = 0;
  if (FTopCaption) FCaptionHeight = FCaption->Cell->LayOut(canvas, top, curs, maxWidth, FTableWidth);
  FRowsTop = FTopCaption ? FCaptionHeight : 0;
  FRowsHeight = 0;
  FRowTops.clear();
  for (int32_t h : FRowHeights) {
    FRowTops.push_back(FRowsHeight);
    FRowsHeight += h;
  }
  for (const TPlaced& p : FPlaced) {
    TCellObj& obj = *p.Obj;
    obj.Ht = Sum(FRowHeights, p.Row, obj.RowSpan);
    // What is left over inside the cell. With Ht 60, spacing 2, padding 1 and VSize 20 it is 36: a
    // middle cell moves down 18, a top one 0, any other 36. Content taller than its cell isn't
    // moved up.
    const int32_t room = obj.Ht - FCellSpacing - 2 * FCellPadding - obj.VSize;
    obj.YIndent = obj.VAlign == vaTop ? 0 : std::max(0, obj.VAlign == vaMiddle ? room / 2 : room);
    const int32_t contentY = top + FRowsTop + RowTop(p.Row) + FCellSpacing + FCellPadding + obj.YIndent;
    obj.Cell->LayOut(canvas, contentY, curs, maxWidth, std::max(0, obj.Wd - 2 * FCellPadding - FCellSpacing));
  }
  if (!FTopCaption)
    FCaptionHeight = FCaption->Cell->LayOut(canvas, top + FRowsHeight + FCellSpacing, curs, maxWidth, FTableWidth);
  FTableHeight = FCaptionHeight + FRowsHeight + FCellSpacing;
}

// Reaches only one level down. A table marked here works its layout out again when its turn comes,
// and then marks the tables inside it.
void ThtmlTable::InvalidateNested() {
  auto invalidate = [](TCell& cell) {
    for (int i = 0; i < cell.Count(); ++i)
      if (auto* table = dynamic_cast<ThtmlTable*>(&cell.Items(i))) table->FLayoutValid = false;
  };
  invalidate(*FCaption->Cell);
  for (const TPlaced& p : FPlaced) invalidate(*p.Obj->Cell);
}

int32_t ThtmlTable::LayOut(platform::TCanvas* canvas, int32_t y, int32_t& curs, int32_t& maxWidth,
                           IndentManagerBasic& im) {
  Initialize();
  StartCurs = curs;
  const int32_t left = im.LeftIndent(y), right = im.RightSide(y);
  const int32_t room = right - left;
  // Only a table inside a table being laid out may keep its last widths: the enclosing table
  // forgets them whenever it works its own out.
  const bool nested = ParentSectionList && ParentSectionList->NestingDepth > 1;
  const uint64_t outerBefore = ParentSectionList ? ParentSectionList->OuterTableLayout : 0;
  // Each layout of an outermost table gets a new id, so column measurements from an earlier one no
  // longer match and are made again.
  if (ParentSectionList && !nested) ParentSectionList->OuterTableLayout = ++ParentSectionList->OuterTableLayouts;
  const platform::TScopeGuard outerDone([&] {
    if (ParentSectionList) ParentSectionList->OuterTableLayout = outerBefore;
  });
  // Widths and heights depend on the room, so they are kept only while it is unchanged. A true
  // value also implies that ParentSectionList is not null.
  const bool reuse = nested && FLayoutValid && room == FLastRoom;
  FTopY = y + (FFloating ? FVSpace : 0);
  if (!reuse) {
    InvalidateNested();
    FindColumnWidths(canvas, room);
    FRowsWidth = FCellSpacing + Sum(FWidths, 0, FNumCols);
    int32_t captionMin = 0, captionMax = 0;
    try {
      FCaption->Cell->MeasureWidths(canvas, captionMin, captionMax);
    } catch (const EProcessError&) {
      captionMin = 0;
    }
    // A caption's minimum can make the table wider than its rows, which are then centred: with a
    // table of 300 and rows of 200, FRowsX is 50.
    FTableWidth = std::max(FRowsWidth, captionMin);
    FRowsX = (FTableWidth - FRowsWidth) / 2;
    FindRowHeights(canvas, FTopY);
  }
  FLayoutValid = true;
  FLastRoom = room;

  int32_t x = left;
  if (FFloating) {
    if (FJustify == jsRight) x = right - FTableWidth;
  } else if (FTableWidth < room) {
    if (FJustify == jsCenter) x += (room - FTableWidth) / 2;
    else if (FJustify == jsRight) x += room - FTableWidth;
  }
  FIndent = x - im.LeftEdge();
  // Laid out again only to size a cell around it, the table keeps the heights it had and leaves
  // its cells where they are: the tables around place it again where it ends up, and placing its
  // cells at every level of nesting would lay the innermost ones out once per level.
  if (reuse && ParentSectionList->SizingCells > 0) curs += Len;
  else PlaceCells(canvas, FTopY, curs);
  // Len is what a later sizing pass adds to curs instead of placing the cells, so the positions
  // after the table come out the same either way.
  Len = curs - StartCurs;
  maxWidth = FTableWidth;
  if (FFloating) {
    // Text flows beside a floating table: it takes no height of its own.
    im.AddFloat(y, FTableWidth + FHSpace + 1, FJustify == jsRight ? isRight : isLeft, FTableHeight + 2 * FVSpace);
    SectionHeight = 0;
    DrawHeight = FTableHeight + 2 * FVSpace;
  } else {
    SectionHeight = DrawHeight = FTableHeight;
  }
  return SectionHeight;
}

// Two vertical scales are in use: cells and captions are given document positions, while fills,
// frames and clip tests use screen positions with the scroll offset taken off. The next Y is
// returned even when the table lies outside the clip.
int32_t ThtmlTable::Paint(platform::TCanvas* canvas, const TRect& clip, int32_t y, int32_t x, IndentManagerBasic&) {
  YValue = y;
  const int32_t next = y + SectionHeight;
  const int32_t top = y + (FFloating ? FVSpace : 0);
  const int32_t screenTop = top - (ParentSectionList ? ParentSectionList->ScrollOffset() : 0);
  const int32_t tableX = x + FIndent;
  FPaintX = tableX;
  if (screenTop > clip.Bottom || screenTop + FTableHeight < clip.Top) return next;
  const TColor background = ParentSectionList ? ParentSectionList->Background() : platform::clWhite;

  if (FTopCaption) FCaption->Cell->Paint(canvas, clip, top, tableX);
  const int32_t rowsX = tableX + FRowsX, rowsY = screenTop + FRowsTop;
  const TRect rows{rowsX, rowsY, rowsX + FRowsWidth, rowsY + FRowsHeight + FCellSpacing};
  // A cell's Wd and Ht include the spacing on its left and top, which the box leaves out. With X
  // 50, Wd 70 and spacing 2 it runs from 52 to 120 within the rows.
  auto box = [&](const TPlaced& p) {
    const int32_t bx = rowsX + p.X + FCellSpacing, by = rowsY + RowTop(p.Row) + FCellSpacing;
    return TRect{bx, by, bx + p.Obj->Wd - FCellSpacing, by + p.Obj->Ht - FCellSpacing};
  };
  if (FHasBorderColor) {
    // The spacing between the cells shows the border colour; only the part in the clip is worked
    // out, so a long table costs what shows of it.
    const TRect visible = rows.Intersect(clip);
    platform::TRegion spacing(visible);
    for (const TPlaced& p : FPlaced) {
      const TRect b = box(p);
      if (b.Bottom > visible.Top && b.Top < visible.Bottom) spacing = spacing.Subtract(platform::TRegion(b));
    }
    for (const TRect& r : spacing.Rects()) FillSolid(canvas, FBorderColor, r);
  }
  for (const TPlaced& p : FPlaced) {
    const TRect b = box(p);
    if (b.Top > clip.Bottom || b.Bottom < clip.Top) continue;
    TCell& cell = *p.Obj->Cell;
    // Only the part between screen rows -200 and 3000 is filled, which bounds the rectangle of a
    // very tall cell.
    if (cell.BkGnd()) FillSolid(canvas, cell.BkColor(), {b.Left, std::max(b.Top, -200), b.Right, std::min(b.Bottom, 3000)});
    cell.Paint(canvas, clip, top + FRowsTop + RowTop(p.Row) + FCellSpacing + FCellPadding + p.Obj->YIndent,
               b.Left + FCellPadding);
    if (FBorder) DrawFrame3D(*canvas, b.Left, b.Top, b.Right, b.Bottom, false, background);
  }
  if (FBorder) DrawFrame3D(*canvas, rows.Left, rows.Top, rows.Right, rows.Bottom, true, background);
  if (!FTopCaption) FCaption->Cell->Paint(canvas, clip, top + FRowsHeight + FCellSpacing, tableX);
  return next;
}

// Measured from the left of the cell that holds the table. Hit tests subtract it to get a cell's
// own X, and CursorToPoint adds it to come back.
int32_t ThtmlTable::ContentX(const TPlaced& p) const {
  return FIndent + FRowsX + p.X + FCellSpacing + FCellPadding;
}

std::vector<TCell*> ThtmlTable::CellsInOrder() {
  std::vector<TCell*> cells;
  if (FTopCaption) cells.push_back(FCaption->Cell.get());
  for (const TPlaced& p : FPlaced) cells.push_back(p.Obj->Cell.get());
  if (!FTopCaption) cells.push_back(FCaption->Cell.get());
  return cells;
}

// x counts from the left of the enclosing cell and y is a document position. contentX is set only
// when a cell is returned.
TCell* ThtmlTable::CellAtPoint(int32_t x, int32_t y, int32_t& contentX) {
  const int32_t captionTop = FTopCaption ? FTopY : FTopY + FRowsHeight + FCellSpacing;
  if (y >= captionTop && y < captionTop + FCaptionHeight && x >= FIndent && x < FIndent + FTableWidth) {
    contentX = FIndent;
    return FCaption->Cell.get();
  }
  const int32_t rowsX = FIndent + FRowsX, rowsY = FTopY + FRowsTop;
  for (const TPlaced& p : FPlaced) {
    // The spacing left of and above a cell counts as part of it here, so a click in the gap
    // between two cells still finds one.
    const int32_t cx = rowsX + p.X, cy = rowsY + RowTop(p.Row);
    if (x >= cx && x < cx + p.Obj->Wd && y >= cy && y < cy + p.Obj->Ht) {
      contentX = ContentX(p);
      return p.Obj->Cell.get();
    }
  }
  return nullptr;
}

// Only X is shifted, since cells keep document Y positions from their layout.
bool ThtmlTable::LinkAt(int32_t x, int32_t y, TLinkHit& hit) {
  int32_t cx = 0;
  TCell* cell = CellAtPoint(x, y, cx);
  return cell && cell->LinkAt(x - cx, y, hit);
}

bool ThtmlTable::ObjectAt(int32_t x, int32_t y, platform::TObject*& obj) {
  int32_t cx = 0;
  TCell* cell = CellAtPoint(x, y, cx);
  return cell && cell->ObjectAt(x - cx, y, obj);
}

int32_t ThtmlTable::CursorAt(platform::TCanvas* canvas, int32_t x, int32_t y) {
  int32_t cx = 0;
  TCell* cell = CellAtPoint(x, y, cx);
  return cell ? cell->CursorAt(canvas, x - cx, y) : -1;
}

// Going backwards, the cells are reversed as well, so the first hit is the nearest one in that
// direction. A negative result from a cell means to try the next.
int32_t ThtmlTable::FindText(const platform::AnsiString& text, int32_t from, bool backwards) {
  std::vector<TCell*> cells = CellsInOrder();
  if (backwards) std::reverse(cells.begin(), cells.end());
  for (TCell* cell : cells) {
    const int32_t r = cell->FindText(text, from, backwards);
    if (r >= 0) return r;
  }
  return -1;
}

int32_t ThtmlTable::CursorToSource(int32_t cursor) {
  for (TCell* cell : CellsInOrder()) {
    const int32_t r = cell->CursorToSource(cursor);
    if (r >= 0) return r;
  }
  return -1;
}

int32_t ThtmlTable::SourceToCursor(int32_t source, bool backwards) {
  std::vector<TCell*> cells = CellsInOrder();
  if (backwards) std::reverse(cells.begin(), cells.end());
  for (TCell* cell : cells) {
    const int32_t r = cell->SourceToCursor(source, backwards);
    if (r >= 0) return r;
  }
  return -1;
}

// Walks the cells itself rather than through CellsInOrder, because a caption's X is shifted by
// FIndent alone and a cell's by its ContentX.
bool ThtmlTable::CursorToPoint(int32_t cursor, int32_t& x, int32_t& y) {
  if (FTopCaption && FCaption->Cell->CursorToPoint(cursor, x, y)) {
    x += FIndent;
    return true;
  }
  for (const TPlaced& p : FPlaced)
    if (p.Obj->Cell->CursorToPoint(cursor, x, y)) {
      x += ContentX(p);
      return true;
    }
  if (!FTopCaption && FCaption->Cell->CursorToPoint(cursor, x, y)) {
    x += FIndent;
    return true;
  }
  return false;
}

bool ThtmlTable::CharAt(int32_t cursor, char& ch) {
  for (TCell* cell : CellsInOrder())
    if (cell->CharAt(cursor, ch)) return true;
  return false;
}

void ThtmlTable::AppendSelection(SelTextCount& sink) {
  for (TCell* cell : CellsInOrder()) cell->AppendSelection(sink);
}

// Both caches are dropped, as changed content can alter widths as well as heights. It goes through
// FRows and not FPlaced, which is still empty before the first Initialize.
void ThtmlTable::Refresh() {
  FLayoutValid = false;
  FColumnsMeasuredIn = 0;
  FCaption->Cell->Refresh();
  for (auto& row : FRows)
    for (auto& cell : row->Cells)
      if (cell && !cell->IsFiller()) cell->Cell->Refresh();
  TSectionBase::Refresh();
}

// How an enclosing table learns this one's width limits. It raises EProcessError when there are
// too many columns, which the outer MeasureCell catches and counts as no width.
void ThtmlTable::MeasureWidths(platform::TCanvas* canvas, int32_t& minWidth, int32_t& maxWidth) {
  Initialize();
  MeasureColumns(canvas);
  minWidth = FCellSpacing + Sum(FColMins, 0, FNumCols);
  maxWidth = FCellSpacing + Sum(FColMaxs, 0, FNumCols);
  // A pixel width raises both limits but never lowers them, so wide content still counts. A
  // percent width depends on the room, which isn't known here.
  if (FSpecWidth > 0 && !FWidthAsPercent) {
    minWidth = std::max(minWidth, FSpecWidth);
    maxWidth = std::max(maxWidth, FSpecWidth);
  }
  int32_t captionMin = 0, captionMax = 0;
  MeasureCell(canvas, *FCaption, captionMin, captionMax);
  // MeasureCell adds padding and spacing, which a caption doesn't have, so they come off again. If
  // measuring the caption failed this leaves 0.
  captionMin -= SpacingSum();
  minWidth = std::max(minWidth, captionMin);
  maxWidth = std::max(maxWidth, minWidth);
}

}  // namespace htmlview
