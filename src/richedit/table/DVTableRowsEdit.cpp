// The structural operations of the grid and the steps their undo records revert and repeat.
#include <algorithm>

#include "richdoc/base/DocViewError.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richedit/table/DVTableRows.h"

namespace richedit {

using richdoc::EDocViewError;

namespace {

// Opens a group of recorded steps and closes it on every way out.
class TTableStepGroup {
public:
  // An itemNo of -1 means nothing is being recorded, and then neither terminator is written.
  TTableStepGroup(TDVTableRecorder& recorder, int itemNo) : FRecorder(recorder), FItemNo(itemNo) {
    if (FItemNo != -1) FRecorder.RecordTerminator(FItemNo, true);
  }
  ~TTableStepGroup() {
    if (FItemNo != -1) FRecorder.RecordTerminator(FItemNo, false);
  }
  // A copy would write the closing terminator a second time.
  TTableStepGroup(const TTableStepGroup&) = delete;
  TTableStepGroup& operator=(const TTableStepGroup&) = delete;

private:
  TDVTableRecorder& FRecorder;
  int FItemNo;
};

// The values are listed in the field order of TDVTableCellProps; changing one side alone would mix
// them up.
TDVTableCellProps PropsOf(const TDVTableCellData& cell) {
  return {cell.Color(), cell.BorderColor(), cell.BorderLightColor(), cell.BestWidth(), cell.BestHeight(),
          static_cast<uint8_t>(cell.VAlign())};
}

}  // namespace

std::vector<TDVTableRows::TCoverHit> TDVTableRows::CoveringCells(bool ofRow, int index) const {
  std::vector<TCoverHit> hits;
  // Jumps from each cell found to the position just before its first one, which is why a cell
  // turns up once. In a row of 5 columns whose last cell starts at column 3, the walk goes from 4
  // straight to 2.
  for (int at = (ofRow ? GetColCount() : Count()) - 1; at >= 0;) {
    int mCol = 0, mRow = 0;
    TDVTableCellData* cell = ofRow ? GetMainCell(index, at, mCol, mRow) : GetMainCell(at, index, mCol, mRow);
    hits.push_back({cell, mRow, mCol});
    at = (ofRow ? mCol : mRow) - 1;
  }
  return hits;
}

std::unique_ptr<TDVTableCellData> TDVTableRows::NewCell(TDVTableRow* row) const {
  return std::make_unique<TDVTableCellData>(row);
}

void TDVTableRows::CopyTemplate(int itemNo, int row, int col, const TDVTableCellData& tmpl, int colDivisor,
                                int rowDivisor) {
  TDVTableCellData* cell = GetCell(row, col);
  // The old properties are recorded before they are overwritten, so the record holds what undo has
  // to bring back.
  if (itemNo != -1) FRecorder->RecordCellProperties(itemNo, row, col, PropsOf(*cell));
  cell->AssignProperties(tmpl, true, colDivisor, rowDivisor);
}

void TDVTableRows::SetCellIntProperty(int itemNo, int row, int col, bool bestWidth, int32_t value) {
  TDVTableCellData* cell = GetCell(row, col);
  // As in CopyTemplate(), the old value has to be read before the setter runs.
  if (itemNo != -1)
    FRecorder->RecordCellIntProperty(itemNo, row, col, bestWidth ? "BestWidth" : "BestHeight",
                                     bestWidth ? cell->BestWidth() : cell->BestHeight());
  if (bestWidth)
    cell->SetBestWidth(value);
  else
    cell->SetBestHeight(value);
}

// --- merging -----------------------------------------------------------------------------------

bool TDVTableRows::CheckMergeParams(int row, int col, int& colSpan, int& rowSpan) const {
  CheckRowCol(row, col);
  // The clipped spans go back to the caller through the references. Asking for 4 rows from row 3
  // of a 5-row grid leaves min(4, 5 - 3) = 2.
  rowSpan = std::min(rowSpan, Count() - row);
  colSpan = std::min(colSpan, GetRow(row)->Count() - col);
  // Tested before the error below: spans of 0 and 1 are merely nothing to do, while 0 and 3
  // contradict each other and throw.
  if (rowSpan <= 1 && colSpan <= 1) return false;
  if (rowSpan < 1 || colSpan < 1) throw EDocViewError(errDVMergeParams);
  const TDVTableCellData* cell = GetCell(row, col);
  // An empty slot cannot start a merge, and a cell that already has at least both spans gains
  // nothing.
  return cell && (cell->RowSpan() < rowSpan || cell->ColSpan() < colSpan);
}

bool TDVTableRows::CanMergeCells(int row, int col, int colSpan, int rowSpan, bool allowEmptyLines) const {
  // The spans are this method's own copies, so the clipping does not reach the caller.
  if (!CheckMergeParams(row, col, colSpan, rowSpan)) return false;
  const TDVTableCellData* topLeft = GetCell(row, col);
  bool several = false;
  for (int r = row; r < row + rowSpan; ++r)
    for (int c = col; c < col + colSpan; ++c) {
      int mCol = 0, mRow = 0;
      const TDVTableCellData* cell = GetMainCell(r, c, mCol, mRow);
      // Every cell that covers part of the block must lie wholly inside it; a merged cell sticking
      // out on any side would otherwise be cut by the merge.
      if (mRow < row || mCol < col || mRow + cell->RowSpan() > row + rowSpan || mCol + cell->ColSpan() > col + colSpan)
        return false;
      several = several || cell != topLeft;
    }
  if (allowEmptyLines) return several;
  // Without allowEmptyLines, a merge is refused when it would leave a column or row in which no
  // cell starts.
  if (colSpan > 1 && HasEmptyColOutside(row, col, rowSpan, colSpan)) return false;
  if (rowSpan > 1 && HasEmptyRowOutside(row, col, rowSpan, colSpan)) return false;
  return true;
}

bool TDVTableRows::HasEmptyColOutside(int row, int col, int rowSpan, int colSpan) const {
  // Column col is skipped because the merged cell itself starts there. Merging every row of
  // columns 0 and 1 leaves no row outside the block, so column 1 counts as empty.
  for (int c = col + 1; c < col + colSpan; ++c) {
    bool found = false;
    for (int r = 0; r < Count() && !found; ++r)
      if (r < row || r >= row + rowSpan) found = GetCell(r, c) != nullptr;
    if (!found) return true;
  }
  return false;
}

bool TDVTableRows::HasEmptyRowOutside(int row, int col, int rowSpan, int colSpan) const {
  // The same test turned round: the first row keeps the merged cell, and each further row needs a
  // cell starting left or right of the block.
  for (int r = row + 1; r < row + rowSpan; ++r) {
    const TDVTableRow* slots = GetRow(r);
    bool found = false;
    for (int c = 0; c < slots->Count() && !found; ++c)
      if (c < col || c >= col + colSpan) found = slots->GetCell(c) != nullptr;
    if (!found) return true;
  }
  return false;
}

void TDVTableRows::MergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool allowEmptyLines,
                              bool adjustBestWidth) {
  // Returns silently when there is nothing to merge, so that only a real refusal beeps. It also
  // clips the spans that the steps below use.
  if (!CheckMergeParams(topRow, leftCol, colSpan, rowSpan)) return;
  if (!CanMergeCells(topRow, leftCol, colSpan, rowSpan, allowEmptyLines)) {
    if (FMainDVData) FMainDVData->Beep();
    return;
  }
  TDVTableParking* parking = nullptr;
  if (const int itemNo = UndoItemNo(); itemNo != -1) {
    const TDVTableCellData* topLeft = GetCell(topRow, leftCol);
    // Listed before DoMerge() moves the items, and in the same row by row order, because
    // UnmergeCells() relies on that order when it walks the list backwards. A cell without content
    // counts 0 items, as DoMerge() moves none from it.
    std::vector<TDVTableMergedCell> absorbed;
    for (int r = topRow; r < topRow + rowSpan; ++r)
      for (int c = leftCol; c < leftCol + colSpan; ++c)
        if (TDVTableCellData* cell = GetCell(r, c); cell && (r != topRow || c != leftCol))
          absorbed.push_back({r, c, cell->HasContent(false) ? cell->GetItemCount() : 0, nullptr});
    parking = FRecorder->RecordMerge(itemNo, topRow, leftCol, topLeft->ColSpan(), topLeft->RowSpan(),
                                     topLeft->BestWidth(), colSpan, rowSpan, absorbed);
  }
  DoMerge(topRow, leftCol, colSpan, rowSpan, adjustBestWidth, parking);
}

TDVHTMLLength TDVTableRows::GetMergedBestWidth(int row, int col, int rowCount, int colCount) const {
  // Sums over many columns are taken in 64 bits; the cell holds the result to its limits.
  int64_t best = 0;
  for (int r = row; r < row + rowCount; ++r) {
    int64_t sum = 0;
    for (int c = col; c < col + colCount; ++c) {
      const TDVTableCellData* cell = GetCell(r, c);
      if (!cell) continue;
      const TDVHTMLLength width = cell->BestWidth();
      // Pixels add up only while no percent has been met. For 100, -30, 50 the sum goes 100, then
      // min(100, 0) - 30 = -30, and the 50 is ignored.
      if (width > 0 && sum >= 0)
        sum += width;
      else if (width < 0)
        sum = std::min<int64_t>(sum, 0) + width;
    }
    // Compares row results: with 150 from the first row and -30 from the second, the percent
    // replaces the pixels, and only a larger percent such as -40 would replace it in turn.
    if ((best >= 0 && sum < 0) || (best >= 0 && sum > best) || (best < 0 && sum < best)) best = sum;
  }
  return static_cast<TDVHTMLLength>(std::clamp<int64_t>(best, MinTableBestPercent, MaxTableBestSize));
}

void TDVTableRows::DoMerge(int topRow, int leftCol, int colSpan, int rowSpan, bool adjustBestWidth,
                           TDVTableParking* parking) {
  TDVTableCellData* merged = GetCell(topRow, leftCol);
  // Must come before the loop, which empties the slots whose widths are summed here.
  if (adjustBestWidth) merged->SetBestWidth(GetMergedBestWidth(topRow, leftCol, rowSpan, colSpan));
  for (int r = topRow; r < topRow + rowSpan; ++r)
    for (int c = leftCol; c < leftCol + colSpan; ++c) {
      if (r == topRow && c == leftCol) continue;
      TDVTableCellData* cell = GetCell(r, c);
      if (!cell) continue;
      // The items are appended to the merged cell, so its content follows the block row by row.
      if (cell->HasContent(false)) merged->MoveItemsFrom(*cell);
      cell->SetCellMark(dvcsSelected, false);
      std::unique_ptr<TDVTableCellData> taken = GetRow(r)->TakeCell(c);
      // With no parking the taken cell is destroyed at the end of this pass; its items have
      // already moved out.
      if (parking) {
        taken->Park(parking);
        parking->TakeCell(std::move(taken));
      }
    }
  merged->SetColSpan(colSpan);
  merged->SetRowSpan(rowSpan);
}

void TDVTableRows::UnmergeCells(int row, int col, std::vector<TDVTableMergedCell>& items, int oldRowSpan,
                                int oldColSpan, TDVHTMLLength oldBestWidth) {
  TDVTableCellData* merged = GetCell(row, col);
  merged->SetBestWidth(oldBestWidth);
  // Goes backwards because each cell takes its items from the tail. If the merged cell had 2 items
  // and absorbed 1 and then 3, the last cell takes 3 of the 6, the one before it takes 1, and the
  // original 2 remain.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    TDVTableRow* slots = GetRow(it->Row);
    // The plain pointer is kept because the list entry is null once the cell has moved into its
    // slot.
    TDVTableCellData* cell = it->Cell.get();
    slots->PutCell(it->Col, std::move(it->Cell));
    cell->Unpark(slots);
    // The absorbed items were appended in order, so each cell's are the last ones left.
    if (it->ItemCount > 0) merged->MoveTailItemsTo(*cell, it->ItemCount);
  }
  items.clear();
  merged->SetColSpan(oldColSpan);
  merged->SetRowSpan(oldRowSpan);
}

// --- inserting ---------------------------------------------------------------------------------

void TDVTableRows::InsertCols(int index, int count, int copyIndex) {
  // An index equal to the column count appends. copyIndex counts columns as they are before the
  // insertion.
  const int colCount = GetColCount();
  if (index < 0 || index > colCount || copyIndex < -1 || copyIndex >= colCount || count < 1)
    throw EDocViewError(errDVInvalidRowCol);
  const int itemNo = UndoItemNo();
  TTableStepGroup group(*FRecorder, itemNo);
  const int rows = Count();
  std::vector<uint8_t> marked(static_cast<size_t>(rows), 0);
  // Cells that span over the column widen; every row they cover gets empty slots only.
  std::vector<TCoverHit> widen;
  if (index < colCount)
    for (const TCoverHit& hit : CoveringCells(false, index))
      if (hit.Col < index) {
        // Such a cell covers the insertion point from the left, so it absorbs the new columns
        // instead of letting cells start inside it.
        widen.push_back(hit);
        for (int k = hit.Row; k < hit.Row + hit.Cell->RowSpan(); ++k) marked[static_cast<size_t>(k)] = 1;
      }
  // The widening cells start left of index, so their slots can still be addressed by the same
  // column after the insertion.
  for (const TCoverHit& hit : widen) SetCellSpan(itemNo, hit.Row, true, hit.Cell->ColSpan() + count, hit.Col);

  for (int i = 0; i < rows;) {
    if (marked[static_cast<size_t>(i)]) {
      if (itemNo != -1) FRecorder->RecordInsertEmptyCells(itemNo, i, index, 1, count);
      InsertEmptyCells(i, index, 1, count);
      ++i;
      continue;
    }
    // Read before this row gets its new slots, so copyIndex still names the right column. The slot
    // may be empty under a merged cell; then the new cells take no properties.
    const TDVTableCellData* tmpl = copyIndex != -1 ? GetCell(i, copyIndex) : nullptr;
    int span = 1;
    if (tmpl) {
      // The copied span stops at the first row a widened cell covers: the new cells must not
      // overlap it.
      span = std::max(tmpl->RowSpan(), 1);
      // For a template in row 1 with RowSpan 3 and a widened cell covering row 3, k = 2 meets the
      // mark and the span becomes 2. Row 3 then gets empty slots on its own turn.
      for (int k = 1; k < span; ++k)
        if (marked[static_cast<size_t>(i + k)]) {
          span = k;
          break;
        }
    }
    // Each cell goes in at the same index and pushes the earlier ones right; they are all made
    // alike, so their order does not matter.
    for (int k = 0; k < count; ++k) {
      if (itemNo != -1) FRecorder->RecordInsertCell(itemNo, i, index);
      GetRow(i)->InsertCell(index);
      if (tmpl) {
        // The template's ColSpan goes along as the column divisor, since each new cell takes up
        // one column only.
        CopyTemplate(itemNo, i, index, *tmpl, tmpl->ColSpan(), 1);
        SetCellSpan(itemNo, i, false, span, index);
      }
    }
    // The rows below that the new cells cover need the same number of slots, left empty, or the
    // rows would end up with different lengths.
    for (int k = 1; k < span; ++k) {
      if (itemNo != -1) FRecorder->RecordInsertEmptyCells(itemNo, i + k, index, 1, count);
      InsertEmptyCells(i + k, index, 1, count);
    }
    i += span;
  }
}

void TDVTableRows::InsertRows(int index, int count, int copyIndex) {
  const int rows = Count();
  if (index < 0 || index > rows || copyIndex < -1 || copyIndex >= rows || count < 1)
    throw EDocViewError(errDVInvalidRowCol);
  const int itemNo = UndoItemNo();
  TTableStepGroup group(*FRecorder, itemNo);
  const int cols = GetColCount();
  std::vector<uint8_t> marked(static_cast<size_t>(cols), 0);
  // Cells that span over the row grow; every column they cover gets no new cells.
  std::vector<TCoverHit> grow;
  if (index < rows)
    for (const TCoverHit& hit : CoveringCells(true, index))
      if (hit.Row < index) {
        grow.push_back(hit);
        for (int k = hit.Col; k < hit.Col + hit.Cell->ColSpan(); ++k) marked[static_cast<size_t>(k)] = 1;
      }
  // Done before the rows go in; the growing cells start above index, so their row numbers hold
  // either way.
  for (const TCoverHit& hit : grow) SetCellSpan(itemNo, hit.Row, false, hit.Cell->RowSpan() + count, hit.Col);
  // The template row moves down with the insertion: inserting 3 rows at 2 turns copyIndex 2 into
  // 5.
  if (copyIndex >= index) copyIndex += count;
  if (itemNo != -1) FRecorder->RecordInsertRows(itemNo, index, count);
  // The new rows start out full of cells. The loop below then frees those that a grown cell covers
  // and styles the rest after the template.
  InsertFullRows(index, count);

  for (int i = 0; i < cols;) {
    if (marked[static_cast<size_t>(i)]) {
      if (itemNo != -1) FRecorder->RecordFreeEmptyCells(itemNo, index, i, count, 1);
      FreeCells(index, i, count, 1);
      ++i;
      continue;
    }
    const TDVTableCellData* tmpl = copyIndex != -1 ? GetCell(copyIndex, i) : nullptr;
    // Without a template the cells just made stay as they are, one per column.
    if (!tmpl) {
      ++i;
      continue;
    }
    // The copied span stops at the first column a grown cell covers.
    int span = std::max(tmpl->ColSpan(), 1);
    for (int k = 1; k < span; ++k)
      if (marked[static_cast<size_t>(i + k)]) {
        span = k;
        break;
      }
    // Every new row gets its own copy. The template's RowSpan is passed as the row divisor, since
    // a new cell is one row high, while its column span is rebuilt by emptying the slots to its
    // right.
    for (int k = 0; k < count; ++k) {
      CopyTemplate(itemNo, index + k, i, *tmpl, 1, tmpl->RowSpan());
      if (span > 1) {
        if (itemNo != -1) FRecorder->RecordSpreadOverEmptyCells(itemNo, index + k, i, span);
        SpreadOverEmptyCells(index + k, i, span);
      }
    }
    i += span;
  }
}

// --- deleting ----------------------------------------------------------------------------------

void TDVTableRows::DeleteRows(int index, int count, bool adjustHeights) {
  const int rows = Count();
  if (index < 0 || index >= rows || count <= 0 || (index == 0 && count > rows)) throw EDocViewError(errDVInvalidRowCol);
  // Deleting 4 rows from row 3 of 5 becomes min(4, 5 - 3) = 2; the same excess from row 0 has
  // already thrown.
  count = std::min(count, rows - index);
  const int itemNo = UndoItemNo();
  TTableStepGroup group(*FRecorder, itemNo);
  const int last = index + count - 1;

  // Cells that start inside the band and reach below it keep their lower part.
  std::vector<TCoverHit> cut;
  // Asking about the band's last row is enough, because a cell reaching below the band must cover
  // it.
  for (const TCoverHit& hit : CoveringCells(true, last))
    if (hit.Row >= index && hit.Row + hit.Cell->RowSpan() - 1 > last) cut.push_back(hit);
  // Cutting moves the lower part into a cell of its own below the band, so that removing the rows
  // takes only the upper part.
  for (const TCoverHit& hit : cut) {
    if (itemNo != -1)
      FRecorder->RecordSplitCellHorz(itemNo, hit.Row, hit.Col, index + count, hit.Cell->BestHeight(), adjustHeights);
    SplitCellHorz(hit.Row, hit.Col, adjustHeights, index + count);
  }

  // Cells that start above the band and reach into it get shorter.
  std::vector<TCoverHit> shorten;
  // Asked again because the cuts have changed the grid.
  for (const TCoverHit& hit : CoveringCells(true, index))
    if (hit.Row < index) shorten.push_back(hit);
  for (const TCoverHit& hit : shorten) {
    const int span = hit.Cell->RowSpan();
    // A cell in row 1 with RowSpan 4, when rows 2 and 3 go, ends below the band and keeps 4 - 2 =
    // 2. With RowSpan 2 it ends inside the band and keeps only the rows above it, 2 - 1 = 1.
    const int newSpan = hit.Row + span - 1 > last ? span - count : index - hit.Row;
    if (adjustHeights)
      SetCellIntProperty(itemNo, hit.Row, hit.Col, false, newSpan * hit.Cell->BestHeight() / span);
    SetCellSpan(itemNo, hit.Row, false, newSpan, hit.Col);
  }

  // By now no cell crosses the band's edges, so whole rows can go. Without recording, parking is
  // null and RemoveRows() frees them.
  TDVTableParking* parking = itemNo != -1 ? FRecorder->RecordDeleteRows(itemNo, index, count) : nullptr;
  RemoveRows(index, count, parking);
}

void TDVTableRows::DeleteCols(int index, int count, bool adjustWidths) {
  const int cols = GetColCount();
  if (index < 0 || index >= cols || count < 1 || (index == 0 && count > cols)) throw EDocViewError(errDVInvalidRowCol);
  count = std::min(count, cols - index);
  const int itemNo = UndoItemNo();
  TTableStepGroup group(*FRecorder, itemNo);
  const int last = index + count - 1;

  // Cells that start inside the band and reach right of it keep their right part.
  std::vector<TCoverHit> cut;
  // Mirrors DeleteRows(): a cell reaching right of the band must cover the band's last column.
  for (const TCoverHit& hit : CoveringCells(false, last))
    if (hit.Col >= index && hit.Col + hit.Cell->ColSpan() - 1 > last) cut.push_back(hit);
  for (const TCoverHit& hit : cut) {
    if (itemNo != -1)
      FRecorder->RecordSplitCellVert(itemNo, hit.Row, hit.Col, index + count, hit.Cell->BestWidth(), adjustWidths);
    SplitCellVert(hit.Row, hit.Col, adjustWidths, index + count);
  }

  // Cells that start left of the band and reach into it get narrower.
  std::vector<TCoverHit> narrow;
  for (const TCoverHit& hit : CoveringCells(false, index))
    if (hit.Col < index) narrow.push_back(hit);
  for (const TCoverHit& hit : narrow) {
    const int span = hit.Cell->ColSpan();
    const int newSpan = hit.Col + span - 1 > last ? span - count : index - hit.Col;
    // Works for percents as well, since the sign carries through: -60 over 3 columns cut to 2
    // gives 2 * -60 / 3 = -40.
    if (adjustWidths) SetCellIntProperty(itemNo, hit.Row, hit.Col, true, newSpan * hit.Cell->BestWidth() / span);
    SetCellSpan(itemNo, hit.Row, true, newSpan, hit.Col);
  }

  TDVTableParking* parking = itemNo != -1 ? FRecorder->RecordDeleteCols(itemNo, index, count) : nullptr;
  // The cuts and the narrowing have to be finished first, as RemoveCols() only moves slots and
  // touches no span.
  RemoveCols(index, count, parking);
}

// --- cutting merged cells ----------------------------------------------------------------------

void TDVTableRows::SplitCell(int row, int col) {
  // The position must be the top-left slot of a cell; a slot covered by a merged cell is empty and
  // is refused.
  const TDVTableCellData* cell = row >= 0 && row < Count() && col >= 0 && col < GetRow(row)->Count() ? GetCell(row, col) : nullptr;
  if (!cell) throw EDocViewError(errDVInvalidRowCol);
  const int rowSpan = cell->RowSpan(), colSpan = cell->ColSpan();
  const int itemNo = UndoItemNo();
  TTableStepGroup group(*FRecorder, itemNo);
  // Each cut takes the last column (row) off: the columns first, then every column's rows.
  for (int at = col + colSpan - 1; at > col; --at) {
    if (itemNo != -1) FRecorder->RecordSplitCellVert(itemNo, row, col, at, GetCell(row, col)->BestWidth(), true);
    SplitCellVert(row, col, true, at);
  }
  // Each part cut off above kept the full RowSpan, so every column needs its own row cuts.
  for (int c = col; c < col + colSpan; ++c)
    for (int at = row + rowSpan - 1; at > row; --at) {
      if (itemNo != -1) FRecorder->RecordSplitCellHorz(itemNo, row, c, at, GetCell(row, c)->BestHeight(), true);
      SplitCellHorz(row, c, true, at);
    }
}

void TDVTableRows::SplitCellHorz(int row, int col, bool adjust, int atRow) {
  TDVTableCellData* cell = GetCell(row, col);
  // The cut must fall strictly inside the cell, and the target slot must be empty, since PutCell()
  // would free whatever it held.
  if (!cell || atRow <= row || atRow >= row + cell->RowSpan() || atRow >= Count() || GetCell(atRow, col))
    throw EDocViewError(errDVInvalidRowCol);
  const int span = cell->RowSpan();
  TDVTableRow* target = GetRow(atRow);
  auto part = NewCell(target);
  part->AssignProperties(*cell, true, 1, 1);
  part->SetColSpan(cell->ColSpan());
  part->SetRowSpan(row + span - atRow);
  // Taken in 64 bits because the product may exceed 32. For a cell at row 1 with RowSpan 3 and
  // height 90, cut at row 3, the part spans 1 row and gets 1 * 90 / 3 = 30.
  part->SetBestHeight(static_cast<int32_t>(int64_t{part->RowSpan()} * cell->BestHeight() / span));
  // Kept aside because part is null after the move.
  const int partSpan = part->RowSpan();
  target->PutCell(col, std::move(part));
  // Reads the still unchanged height, so it must follow the part's share: in the same example 2 *
  // 90 / 3 = 60 stays. Without adjust the upper cell keeps its whole height.
  if (adjust) cell->SetBestHeight(static_cast<int32_t>(int64_t{span - partSpan} * cell->BestHeight() / span));
  cell->SetRowSpan(span - partSpan);
}

void TDVTableRows::SplitCellVert(int row, int col, bool adjust, int atCol) {
  TDVTableCellData* cell = GetCell(row, col);
  TDVTableRow* slots = GetRow(row);
  if (!cell || atCol <= col || atCol >= col + cell->ColSpan() || atCol >= slots->Count() || slots->GetCell(atCol))
    throw EDocViewError(errDVInvalidRowCol);
  const int span = cell->ColSpan();
  const int partSpan = col + span - atCol;
  // Each part takes the share of the width that its columns hold in the other rows: a cell merged
  // from cells of unequal widths and cut again leaves the columns as they were, where even shares
  // widened the narrower ones. Columns that hold no width of their own share it evenly.
  const bool percent = cell->BestWidth() < 0;
  // Measured before the part enters the grid, since a part one column wide would count in its own
  // column. The cell being cut spans several columns and is not counted.
  const int64_t partOwn = ColumnsOwnWidth(atCol, col + span, percent), restOwn = ColumnsOwnWidth(col, atCol, percent);
  // Both sides must have widths of the cell's own kind. With 100 and 300 held by two columns, a
  // cell of 400 gives its right part 300 * 400 / 400 = 300 and keeps 100; if either side has none,
  // the column counts 1 and 1 give 200 each.
  const bool byWidths = partOwn > 0 && restOwn > 0;
  const int64_t partWeight = byWidths ? partOwn : partSpan, weight = byWidths ? partOwn + restOwn : span;
  auto part = NewCell(slots);
  part->AssignProperties(*cell, true, 1, 1);
  part->SetRowSpan(cell->RowSpan());
  part->SetColSpan(partSpan);
  part->SetBestWidth(static_cast<int32_t>(partWeight * cell->BestWidth() / weight));
  slots->PutCell(atCol, std::move(part));
  // Uses the cell's old width, so the part's width has to be computed first.
  if (adjust) cell->SetBestWidth(static_cast<int32_t>((weight - partWeight) * cell->BestWidth() / weight));
  cell->SetColSpan(span - partSpan);
}

void TDVTableRows::UnsplitCellHorz(int row, int col, int32_t oldBestHeight, int atRow) {
  TDVTableCellData* cell = GetCell(row, col);
  const TDVTableCellData* part = GetCell(atRow, col);
  if (!cell || !part) throw EDocViewError(errDVInvalidRowCol);
  cell->SetBestHeight(oldBestHeight);
  // The part's span is read here because the PutCell() below destroys the part. The old height
  // comes from the caller, as rounding in the split may have lost some of it.
  cell->SetRowSpan(cell->RowSpan() + part->RowSpan());
  GetRow(atRow)->PutCell(col, nullptr);
}

void TDVTableRows::UnsplitCellVert(int row, int col, TDVHTMLLength oldBestWidth, int atCol) {
  TDVTableCellData* cell = GetCell(row, col);
  const TDVTableCellData* part = GetCell(row, atCol);
  if (!cell || !part) throw EDocViewError(errDVInvalidRowCol);
  cell->SetBestWidth(oldBestWidth);
  // Same order as in UnsplitCellHorz(): take over the part's columns first, then free the part and
  // leave its slot empty.
  cell->SetColSpan(cell->ColSpan() + part->ColSpan());
  GetRow(row)->PutCell(atCol, nullptr);
}

// --- spans and slots ---------------------------------------------------------------------------

void TDVTableRows::SetCellSpan(int itemNo, int row, bool isColSpan, int value, int col) {
  TDVTableCellData* cell = GetCell(row, col);
  const int old = isColSpan ? cell->ColSpan() : cell->RowSpan();
  // An unchanged span leaves no record.
  if (old == value) return;
  if (itemNo == -1) itemNo = UndoItemNo();
  if (itemNo != -1) FRecorder->RecordSpan(itemNo, row, col, isColSpan, old);
  if (isColSpan)
    cell->SetColSpan(value);
  else
    cell->SetRowSpan(value);
}

void TDVTableRows::SpreadOverEmptyCells(int row, int col, int colSpan) {
  TDVTableRow* slots = GetRow(row);
  // The slot must hold a cell. The cells to its right are freed with their content, so this step
  // suits newly made cells.
  slots->GetCell(col)->SetColSpan(colSpan);
  for (int c = col + 1; c < col + colSpan; ++c) slots->PutCell(c, nullptr);
}

void TDVTableRows::UnspreadOverEmptyCells(int row, int col, int colSpan) {
  TDVTableRow* slots = GetRow(row);
  slots->GetCell(col)->SetColSpan(1);
  // Puts fresh cells into the freed slots; nothing of the cells that SpreadOverEmptyCells() freed
  // comes back.
  for (int c = col + 1; c < col + colSpan; ++c) slots->PutCell(c, NewCell(slots));
}

// Empties the slots but keeps them, so columns do not shift; DeleteCellSlots() removes the slots
// themselves.
void TDVTableRows::FreeCells(int row, int col, int rowCount, int colCount) {
  for (int r = row; r < row + rowCount; ++r)
    for (int c = col; c < col + colCount; ++c) GetRow(r)->PutCell(c, nullptr);
}

// Whatever the slots held is freed and replaced by new cells.
void TDVTableRows::CreateCells(int row, int col, int rowCount, int colCount) {
  for (int r = row; r < row + rowCount; ++r) {
    TDVTableRow* slots = GetRow(r);
    for (int c = col; c < col + colCount; ++c) slots->PutCell(c, NewCell(slots));
  }
}

void TDVTableRows::InsertEmptyCells(int row, int col, int rowCount, int colCount) {
  for (int r = row; r < row + rowCount; ++r)
    for (int k = 0; k < colCount; ++k) GetRow(r)->InsertEmptySlot(col);
}

void TDVTableRows::DeleteCellSlots(int row, int col, int rowCount, int colCount) {
  // Deletes at the same column each time, because the next slot moves into the gap.
  for (int r = row; r < row + rowCount; ++r)
    for (int k = 0; k < colCount; ++k) GetRow(r)->DeleteSlot(col);
}

void TDVTableRows::InsertFullRows(int index, int count) {
  const int cols = GetColCount();
  for (int k = 0; k < count; ++k) InsertRow(index, cols);
}

void TDVTableRows::FreeRows(int index, int count) {
  // The rows below move up, so index stays fixed while the count runs.
  for (int k = 0; k < count; ++k) TDVList::FreeAndDelete(index);
  InvalidateCover();
}

void TDVTableRows::DetachCells(int row, int col, TDVTableParking* record, int rowCount, int colCount) {
  for (int r = row; r < row + rowCount; ++r)
    for (int c = col; c < col + colCount; ++c)
      if (TDVTableCellData* cell = GetCell(r, c)) cell->Park(record);
}

void TDVTableRows::AttachCells(int row, int col, int rowCount, int colCount) {
  // Each cell gets the row it now lies in, so the rows must be back in the grid before this is
  // called.
  for (int r = row; r < row + rowCount; ++r) {
    TDVTableRow* slots = GetRow(r);
    for (int c = col; c < col + colCount; ++c)
      if (TDVTableCellData* cell = slots->GetCell(c)) cell->Unpark(slots);
  }
}

void TDVTableRows::RemoveRows(int index, int count, TDVTableParking* parking) {
  if (!parking) {
    FreeRows(index, count);
    return;
  }
  // Cells are parked while their rows can still be reached through the grid.
  DetachCells(index, 0, parking, count, GetColCount());
  for (int k = 0; k < count; ++k) {
    std::unique_ptr<TDVTableRow> row = TDVList::RemoveWithoutFree(index);
    // A parked row must not point back here, or edits to it would reach a grid it no longer
    // belongs to.
    row->SetRows(nullptr);
    parking->TakeRow(std::move(row));
  }
  InvalidateCover();
}

void TDVTableRows::RemoveCols(int index, int count, TDVTableParking* parking) {
  for (int r = 0; r < Count(); ++r) {
    TDVTableRow* slots = GetRow(r);
    // Goes from right to left so that a deletion does not move the slots still to come.
    for (int c = index + count - 1; c >= index; --c) {
      if (parking) {
        std::unique_ptr<TDVTableCellData> cell = slots->TakeCell(c);
        if (cell) cell->Park(parking);
        // Empty slots are handed over as null too. That gives every row the same number of
        // entries, which RestoreCols() needs to divide the list.
        parking->TakeCell(std::move(cell));
      }
      slots->DeleteSlot(c);
    }
  }
}

void TDVTableRows::RestoreRows(int index, std::vector<std::unique_ptr<TDVTableRow>>& rows) {
  const int count = static_cast<int>(rows.size());
  // Walking backwards and inserting at one index restores the order: for rows A, B the insertion
  // of B and then A leaves A above B.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) InsertRowObject(index, std::move(*it));
  rows.clear();
  AttachCells(index, 0, count, GetColCount());
}

void TDVTableRows::RestoreCols(int index, std::vector<std::unique_ptr<TDVTableCellData>>& cells) {
  const int rows = Count();
  if (rows == 0) return;
  // Six entries in a grid of 3 rows make 2 per row.
  const size_t perRow = cells.size() / static_cast<size_t>(rows);
  size_t next = 0;
  for (int r = 0; r < rows; ++r) {
    TDVTableRow* slots = GetRow(r);
    // The entries come last column first, so repeated insertion at index puts them right: column 3
    // goes in at 2, then column 2 at 2 pushes it back to 3.
    for (size_t k = 0; k < perRow; ++k) slots->InsertCellObject(index, std::move(cells[next++]));
  }
  cells.clear();
  AttachCells(0, index, rows, static_cast<int>(perRow));
}

// --- clearing ----------------------------------------------------------------------------------

void TDVTableRows::ClearCells(std::vector<std::unique_ptr<TDVTableCellData>>* parked, const std::vector<int>& rows,
                              TDVTableParking* record, const std::vector<int>& cols) {
  // Null when the main data is of another type; then no chosen cell is tracked.
  auto* main = dynamic_cast<richdoc::TCustomDVFormattedData*>(FMainDVData);
  for (size_t i = 0; i < rows.size() && i < cols.size(); ++i) {
    TDVTableRow* slots = GetRow(rows[i]);
    TDVTableCellData* cell = slots->GetCell(cols[i]);
    if (!cell) {
      // The parked list stays parallel to the lists: restoring finds each cell by its position.
      if (parked) parked->push_back(nullptr);
      continue;
    }
    // With nothing to park for, the cell stays in its slot and is emptied in place.
    if (!parked) {
      cell->Clear();
      cell->AddText("", 0, 0);
      continue;
    }
    // Noted before the swap, because afterwards the slot holds a different cell.
    const bool chosen = main && main->GetChosenDVData() == cell;
    cell->Deselect(nullptr, false);
    cell->SetCellMark(dvcsSelected, false);
    auto fresh = NewCell(slots);
    fresh->AssignProperties(*cell, true, 1, 1);
    fresh->AssignPosition(*cell);
    // The spans have to match the old cell's, or the empty slots around it would be left without a
    // covering cell.
    fresh->SetRowSpan(cell->RowSpan());
    fresh->SetColSpan(cell->ColSpan());
    TDVTableCellData* replacement = fresh.get();
    // Taken out first, since PutCell() would free the old cell that undo needs.
    std::unique_ptr<TDVTableCellData> old = slots->TakeCell(cols[i]);
    slots->PutCell(cols[i], std::move(fresh));
    old->Park(record);
    parked->push_back(std::move(old));
    // The choice passes to the replacement only once that is in its slot.
    if (chosen) main->SetChosenData(replacement, FTable);
  }
}

void TDVTableRows::RestoreClearedCells(std::vector<std::unique_ptr<TDVTableCellData>>& parked,
                                       const std::vector<int>& rows, const std::vector<int>& cols) {
  auto* main = dynamic_cast<richdoc::TCustomDVFormattedData*>(FMainDVData);
  for (size_t i = 0; i < parked.size() && i < rows.size() && i < cols.size(); ++i) {
    // Kept as a plain pointer because the list entry gives up its cell to the slot below.
    TDVTableCellData* cell = parked[i].get();
    if (!cell) continue;  // the slot was empty
    TDVTableRow* slots = GetRow(rows[i]);
    const bool chosen = main && slots->GetCell(cols[i]) && main->GetChosenDVData() == slots->GetCell(cols[i]);
    // Chosen while the replacement still exists, so that letting it go finds it alive.
    if (chosen) main->SetChosenData(cell, FTable);
    // Frees the replacement that ClearCells() put here, along with anything entered in it since.
    slots->PutCell(cols[i], std::move(parked[i]));
    cell->Unpark(slots);
  }
  parked.clear();
}

}  // namespace richedit
