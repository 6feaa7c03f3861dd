/*
 * Keeps a table's changes undoable. The recorder at the end turns a change to the grid or a cell
 * into a record in the host's undo list, or does nothing while the table isn't recording. When a
 * record is performed, it finds its table again by item number, asks for the opposite record while
 * the old state can still be read, and then alters the grid. Grid steps are recorded with Flag
 * false, which takes the step back; Flag true carries it out again. Records of deletions and
 * merges also own the cells taken out of the grid and hand them back on undo.
 */
#include "richedit/table/DVTableUndo.h"

#include "platform/base/Exception.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richedit/table/DVTableItemInfo.h"
#include "richedit/undo/UndoErrors.h"

namespace richedit {

namespace {

// The document that owns a record, which parked cells ask for options and tell their events.
richdoc::TCustomDVData* RecordDocument(const TDVUndoInfo& record) {
  // A record without an owner yields null, so whoever asks for the parking document must expect
  // that.
  return record.Owner ? record.Owner->Document() : nullptr;
}

// The picture shown by a cell, or by the table for a negative row or column.
platform::TGraphic* BackgroundImageOf(TDVTableItemInfo& table, int row, int col) {
  if (row < 0 || col < 0) return table.BackgroundImage();
  return UndoCell(table, row, col).BackgroundImage();
}

}  // namespace

// Turns the coordinates stored in a record into a live cell. A record that no longer fits the grid
// ends in errDVUndo before anything is read through a bad index.
TDVTableCellData& UndoCell(TDVTableItemInfo& table, int row, int col) {
  TDVTableRows& grid = table.Rows();
  // The row is tested before GetRow uses it: in a grid of 3 rows, row 3 stops at the second test
  // and never reaches Count.
  if (row < 0 || row >= grid.RowCount() || col < 0 || col >= grid.GetRow(row)->Count())
    throw platform::Exception(errDVUndo);
  TDVTableCellData* cell = grid.GetCell(row, col);
  // A position inside the grid can still hold no cell, for instance one covered by another cell's
  // span.
  if (!cell) throw platform::Exception(errDVUndo);
  return *cell;
}

// Records keep an item number and no pointer, so the table is looked up on each replay. The cast
// also rejects a number that by now belongs to an item of another kind.
TDVTableItemInfo& UndoTable(TDVUndoRecorder& recorder, int itemNo) {
  richdoc::TCustomDVFormattedData& data = recorder.Data();
  if (itemNo < 0 || itemNo >= data.GetItemCount()) throw platform::Exception(errDVUndo);
  auto* table = dynamic_cast<TDVTableItemInfo*>(data.GetItem(itemNo));
  if (!table) throw platform::Exception(errDVUndo);
  return *table;
}

// --- property records ------------------------------------------------------------------------------

void TDVUndoModifyCellIntProperty::Perform(TDVUndoRecorder& recorder) {
  TDVTableItemInfo& table = UndoTable(recorder, ItemNo);
  // The cell is resolved right before the inherited Perform works on SubObject; a pointer kept
  // from an earlier replay could name a cell that has since been freed.
  SubObject = &UndoCell(table, Row, Col);
  TDVUndoModifyItemIntProperty::Perform(recorder);
}

void TDVUndoModifyCellIntProperty::ReceiveInverse(TDVUndoModifyItemProps* record) {
  // The inherited code knows nothing of cells, so the inverse gets its position here; without it,
  // redo would address the wrong cell. A record of another type is left as it is.
  if (auto* back = dynamic_cast<TDVUndoModifyCellIntProperty*>(record)) {
    back->Row = Row;
    back->Col = Col;
  }
}

void TDVUndoModifyCellIntProperties::Perform(TDVUndoRecorder& recorder) {
  TDVTableItemInfo& table = UndoTable(recorder, ItemNo);
  SubObject = &UndoCell(table, Row, Col);
  TDVUndoModifyItemIntProperties::Perform(recorder);
}

void TDVUndoModifyCellIntProperties::ReceiveInverse(TDVUndoModifyItemProps* record) {
  if (auto* back = dynamic_cast<TDVUndoModifyCellIntProperties*>(record)) {
    back->Row = Row;
    back->Col = Col;
  }
}

// Common frame of the records that implement Apply. If Apply throws, Changed isn't reached.
void TDVTableUndoRecord::Perform(TDVUndoRecorder& recorder) {
  TDVTableItemInfo& table = UndoTable(recorder, ItemNo);
  Apply(recorder, table);
  table.Changed();
}

void TDVUndoModifyCellVisibleBorders::Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) {
  TDVTableCellData& cell = UndoCell(table, Row, Col);
  // This may refer to the cell's own borders, so the four sides are copied to the inverse before
  // SetVisibleBorders replaces them.
  const richdoc::TDVBooleanRect& now = cell.VisibleBorders();
  if (auto* back = Opposite<TDVUndoModifyCellVisibleBorders>(recorder)) {
    back->Row = Row;
    back->Col = Col;
    back->Left = now.Left();
    back->Top = now.Top();
    back->Right = now.Right();
    back->Bottom = now.Bottom();
  }
  richdoc::TDVBooleanRect sides;
  sides.SetLeft(Left);
  sides.SetTop(Top);
  sides.SetRight(Right);
  sides.SetBottom(Bottom);
  cell.SetVisibleBorders(sides);
}

TDVUndoModifyBackgroundImage::TDVUndoModifyBackgroundImage() = default;
TDVUndoModifyBackgroundImage::~TDVUndoModifyBackgroundImage() = default;

void TDVUndoModifyBackgroundImage::Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) {
  // The present picture is copied before a new one is set, because setting may free the object
  // this points to.
  const platform::TGraphic* now = BackgroundImageOf(table, Row, Col);
  if (auto* back = Opposite<TDVUndoModifyBackgroundImage>(recorder)) {
    back->Row = Row;
    back->Col = Col;
    // Without a picture the inverse keeps an empty Image, and performing it clears the background
    // again.
    if (now) back->Image = richdoc::CopyGraphic(now);
  }
  // Set without recording: this record is the change.
  if (Row < 0 || Col < 0)
    SetTableBackgroundImage(table.FBackground, Image.get(), table.MainDVData());
  else
    UndoCell(table, Row, Col).SetBackgroundImage(Image.get());
  // The record gives up its copy once applied, so the setters can't rely on the pointer they were
  // passed after this. Performing the record a second time would clear the background.
  Image.reset();
}

// --- grid step records -----------------------------------------------------------------------------

void TDVUndoInsertTableRows::Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) {
  Reverse(recorder);
  // An insertion of 3 rows at index 2 is recorded as {2, 3, false}: undo frees rows 2 to 4, and a
  // record with Flag true inserts them afresh.
  if (Flag)
    table.Rows().InsertFullRows(Row, Count);
  else
    table.Rows().FreeRows(Row, Count);
}

void TDVUndoInsertTableCell::Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) {
  Reverse(recorder);
  // Undo removes the slot itself, as a block of 1 by 1, and not just the cell in it.
  if (Flag)
    table.Rows().GetRow(Row)->InsertCell(Col);
  else
    table.Rows().DeleteCellSlots(Row, Col, 1, 1);
}

void TDVUndoSpreadOverEmptyCells::Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) {
  Reverse(recorder);
  if (Flag)
    table.Rows().SpreadOverEmptyCells(Row, Col, ColSpan);
  else
    table.Rows().UnspreadOverEmptyCells(Row, Col, ColSpan);
}

void TDVUndoSpan::Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) {
  TDVTableCellData& cell = UndoCell(table, Row, Col);
  if (auto* back = Opposite<TDVUndoSpan>(recorder)) {
    back->IsColSpan = IsColSpan;
    back->Row = Row;
    back->Col = Col;
    // The field holds whichever span is to be set next, so one class serves both directions. With
    // a present span of 3 and OldSpan 1, the inverse receives 3 and the cell 1; performing the
    // inverse brings back 3.
    back->OldSpan = IsColSpan ? cell.ColSpan() : cell.RowSpan();
  }
  if (IsColSpan)
    cell.SetColSpan(OldSpan);
  else
    cell.SetRowSpan(OldSpan);
}

void TDVUndoFreeEmptyCell::Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) {
  Reverse(recorder);
  // The recorded step is the freeing of cells, so here Flag true frees and undo creates.
  if (Flag)
    table.Rows().FreeCells(Row, Col, RowCount, ColCount);
  else
    table.Rows().CreateCells(Row, Col, RowCount, ColCount);
}

void TDVUndoInsertEmptyCell::Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) {
  Reverse(recorder);
  // The slots are what was inserted here, so undo deletes them, whereas the record above leaves
  // the slots in place and only fills them.
  if (Flag)
    table.Rows().InsertEmptyCells(Row, Col, RowCount, ColCount);
  else
    table.Rows().DeleteCellSlots(Row, Col, RowCount, ColCount);
}

void TDVUndoCellSpitHorz::Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) {
  Reverse(recorder);
  // Adjust matters only when splitting again; undo needs the best height from before the split
  // instead.
  if (Flag)
    table.Rows().SplitCellHorz(Row, Col, Adjust, AtRow);
  else
    table.Rows().UnsplitCellHorz(Row, Col, OldBestHeight, AtRow);
}

void TDVUndoCellSpitVert::Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) {
  Reverse(recorder);
  // Same scheme as the horizontal split, with the best width and a column in place of the height
  // and a row.
  if (Flag)
    table.Rows().SplitCellVert(Row, Col, Adjust, AtCol);
  else
    table.Rows().UnsplitCellVert(Row, Col, OldBestWidth, AtCol);
}

// The held rows are freed while the record can still answer for their cells.
TDVUndoDeleteRows::~TDVUndoDeleteRows() { Rows.clear(); }

richdoc::TCustomDVData* TDVUndoDeleteRows::GetParkingData() { return RecordDocument(*this); }

void TDVUndoDeleteRows::TakeCell(std::unique_ptr<TDVTableCellData> /*cell*/) {
  throw platform::Exception(errDVUndo);  // rows only
}

void TDVUndoDeleteRows::Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) {
  // The opposite record doubles as the parking place: with Flag true the removed rows go to it,
  // with Flag false this record's own Rows return to the grid. It can be null, and then RemoveRows
  // is told there is no parking.
  TDVUndoDeleteRows* back = Reverse(recorder);
  if (Flag)
    table.Rows().RemoveRows(Row, Count, back);
  else
    table.Rows().RestoreRows(Row, Rows);
}

void TDVUndoDeleteCols::Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) {
  // Works like the row record, except that the columns come back from single Cells, as a column
  // has no object of its own.
  TDVUndoDeleteCols* back = Reverse(recorder);
  if (Flag)
    table.Rows().RemoveCols(Col, Count, back);
  else
    table.Rows().RestoreCols(Col, Cells);
}

void TDVUndoCellsClear::Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) {
  // Both directions use the same RowList and ColList to say which cells are meant. The cleared
  // cells land in the opposite record's Cells if there is one.
  TDVUndoCellsClear* back = Reverse(recorder);
  if (Flag)
    table.Rows().ClearCells(back ? &back->Cells : nullptr, RowList, back, ColList);
  else
    table.Rows().RestoreClearedCells(Cells, RowList, ColList);
}

// The parked cells go first, while GetParkingData can still answer for them.
TDVUndoMerge::~TDVUndoMerge() { MergedItems.clear(); }

richdoc::TCustomDVData* TDVUndoMerge::GetParkingData() { return RecordDocument(*this); }

void TDVUndoMerge::TakeRow(std::unique_ptr<TDVTableRow> /*row*/) {
  throw platform::Exception(errDVUndo);  // cells only
}

// Cells are matched to MergedItems purely by order of arrival; Row and Col aren't compared. The
// list must therefore be filled beforehand, in the order in which the merge gives up its cells,
// and one cell too many throws.
void TDVUndoMerge::TakeCell(std::unique_ptr<TDVTableCellData> cell) {
  if (FNextCell >= MergedItems.size()) throw platform::Exception(errDVUndo);
  MergedItems[FNextCell++].Cell = std::move(cell);
}

void TDVUndoMerge::Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) {
  TDVTableRows& grid = table.Rows();
  TDVUndoMerge* back = Reverse(recorder);
  if (!Flag) {
    grid.UnmergeCells(Row, Col, MergedItems, OldRowSpan, OldColSpan, OldBestWidth);
    // The parked cells have been handed to the grid, so the next cell taken would start at the
    // first entry again.
    FNextCell = 0;
    return;
  }
  // Prepares the entries TakeCell will fill, so it has to run before DoMerge. The walk goes row by
  // row and skips the merging cell and empty positions: a merge of 2 rows by 3 columns at (1, 1)
  // with no gaps lists (1,2), (1,3), (2,1), (2,2), (2,3). A cell without content counts 0 items.
  if (back)
    for (int r = Row; r < Row + NewRowSpan; ++r)
      for (int c = Col; c < Col + NewColSpan; ++c)
        if (TDVTableCellData* cell = grid.GetCell(r, c); cell && (r != Row || c != Col))
          back->MergedItems.push_back({r, c, cell->HasContent(false) ? cell->GetItemCount() : 0, nullptr});
  // DoMerge takes the column span before the row span, while UnmergeCells above takes them the
  // other way round.
  grid.DoMerge(Row, Col, NewColSpan, NewRowSpan, true, back);
}

// --- the grid's recorder ---------------------------------------------------------------------------

TDVUndoRecorder* TDVTableUndoRecorder::Recording() const {
  // A null host means that nothing is to be recorded now, and the Record methods then return
  // without effect.
  TDVTableHost* host = FTable.RecordingData();
  return host ? &host->TableUndo() : nullptr;
}

int TDVTableUndoRecorder::UndoItemNo() { return FTable.UndoItemNo(); }

void TDVTableUndoRecorder::RecordTerminator(int itemNo, bool opening) {
  TDVUndoRecorder* recorder = Recording();
  if (!recorder) return;
  // Errors from the opening terminator reach the caller; only those of the closing one are caught.
  if (opening) {
    recorder->RecordTerminator(itemNo, true);
    return;
  }
  // The closing one also runs while an error unwinds the operation: a list emptied meanwhile
  // leaves nothing to close.
  try {
    // Only EDocViewError is swallowed; other exceptions still leave this method.
    recorder->RecordTerminator(itemNo, false);
  } catch (const richdoc::EDocViewError&) {
  }
}

void TDVTableUndoRecorder::RecordSpan(int itemNo, int row, int col, bool isColSpan, int oldSpan) {
  if (TDVUndoRecorder* recorder = Recording())
    if (auto* record = CreateTableUndoRecord<TDVUndoSpan>(*recorder, itemNo, true, true)) {
      record->IsColSpan = isColSpan;
      record->Row = row;
      record->Col = col;
      record->OldSpan = oldSpan;
    }
}

void TDVTableUndoRecorder::RecordCellIntProperty(int itemNo, int row, int col, const char* name, int32_t oldValue) {
  TDVUndoRecorder* recorder = Recording();
  if (!recorder) return;
  // Wrapped in AnsiString so that the text is compared; two plain char pointers would compare
  // addresses. BestWidth is the one property here that sets the width flag.
  const bool width = platform::AnsiString(name) == "BestWidth";
  if (auto* record = CreateTableUndoRecord<TDVUndoModifyCellIntProperty>(*recorder, itemNo, width, true)) {
    record->PropName = name;
    record->Previous = oldValue;
    record->Row = row;
    record->Col = col;
  }
}

// Must run before the new properties reach the cell: old supplies the colours, alignment and best
// sizes, but borders, picture and background style are read from the cell itself.
void TDVTableUndoRecorder::RecordCellProperties(int itemNo, int row, int col, const TDVTableCellProps& old) {
  TDVUndoRecorder* recorder = Recording();
  if (!recorder) return;
  // What a template gives besides: the borders and the background, as the cell has them now.
  const TDVTableCellData& cell = *FTable.GetCell(row, col);
  if (auto* borders = CreateTableUndoRecord<TDVUndoModifyCellVisibleBorders>(*recorder, itemNo, false, false)) {
    borders->Row = row;
    borders->Col = col;
    borders->Left = cell.VisibleBorders().Left();
    borders->Top = cell.VisibleBorders().Top();
    borders->Right = cell.VisibleBorders().Right();
    borders->Bottom = cell.VisibleBorders().Bottom();
  }
  // Recorded even if the cell has no picture, so that undo removes one the template brings.
  if (auto* image = CreateTableUndoRecord<TDVUndoModifyBackgroundImage>(*recorder, itemNo, false, false)) {
    image->Row = row;
    image->Col = col;
    if (cell.BackgroundImage()) image->Image = richdoc::CopyGraphic(cell.BackgroundImage());
  }
  if (auto* props = CreateTableUndoRecord<TDVUndoModifyCellIntProperties>(*recorder, itemNo, true, true)) {
    props->Row = row;
    props->Col = col;
    // BackgroundStyle comes from the live cell, unlike its neighbours, which come from old.
    props->Previous = {{"Color", static_cast<int32_t>(old.Color)},
                       {"BorderColor", static_cast<int32_t>(old.BorderColor)},
                       {"BorderLightColor", static_cast<int32_t>(old.BorderLightColor)},
                       {"VAlign", old.VAlign},
                       {"BackgroundStyle", static_cast<int32_t>(cell.BackgroundStyle())},
                       {"BestWidth", old.BestWidth},
                       {"BestHeight", old.BestHeight}};
  }
}

// The cast assigns just the step part of the record and leaves what the record was created with,
// such as its item number, untouched. The other step records are filled the same way.
void TDVTableUndoRecorder::RecordInsertCell(int itemNo, int row, int col) {
  if (TDVUndoRecorder* recorder = Recording())
    if (auto* record = CreateTableUndoRecord<TDVUndoInsertTableCell>(*recorder, itemNo, true, true))
      static_cast<TDVTableSlotStep&>(*record) = {row, col, false};
}

// The step stores columns before rows, the reverse of the parameters: 2 rows by 3 columns are kept
// as {row, col, 3, 2, false}.
void TDVTableUndoRecorder::RecordInsertEmptyCells(int itemNo, int row, int col, int rowCount, int colCount) {
  if (TDVUndoRecorder* recorder = Recording())
    if (auto* record = CreateTableUndoRecord<TDVUndoInsertEmptyCell>(*recorder, itemNo, true, true))
      static_cast<TDVTableBlockStep&>(*record) = {row, col, colCount, rowCount, false};
}

void TDVTableUndoRecorder::RecordInsertRows(int itemNo, int index, int count) {
  if (TDVUndoRecorder* recorder = Recording())
    if (auto* record = CreateTableUndoRecord<TDVUndoInsertTableRows>(*recorder, itemNo, true, true))
      static_cast<TDVTableRowsStep&>(*record) = {index, count, false};
}

void TDVTableUndoRecorder::RecordFreeEmptyCells(int itemNo, int row, int col, int rowCount, int colCount) {
  if (TDVUndoRecorder* recorder = Recording())
    if (auto* record = CreateTableUndoRecord<TDVUndoFreeEmptyCell>(*recorder, itemNo, true, true))
      static_cast<TDVTableBlockStep&>(*record) = {row, col, colCount, rowCount, false};
}

void TDVTableUndoRecorder::RecordSpreadOverEmptyCells(int itemNo, int row, int col, int colSpan) {
  if (TDVUndoRecorder* recorder = Recording())
    if (auto* record = CreateTableUndoRecord<TDVUndoSpreadOverEmptyCells>(*recorder, itemNo, true, true))
      static_cast<TDVTableSpreadStep&>(*record) = {row, col, colSpan, false};
}

// Passes false for the width flag, where the vertical split passes true.
void TDVTableUndoRecorder::RecordSplitCellHorz(int itemNo, int row, int col, int atRow, int32_t oldBestHeight,
                                               bool adjust) {
  if (TDVUndoRecorder* recorder = Recording())
    if (auto* record = CreateTableUndoRecord<TDVUndoCellSpitHorz>(*recorder, itemNo, false, true))
      static_cast<TDVTableSplitHorzStep&>(*record) = {row, col, atRow, oldBestHeight, adjust, false};
}

void TDVTableUndoRecorder::RecordSplitCellVert(int itemNo, int row, int col, int atCol, int32_t oldBestWidth,
                                               bool adjust) {
  if (TDVUndoRecorder* recorder = Recording())
    if (auto* record = CreateTableUndoRecord<TDVUndoCellSpitVert>(*recorder, itemNo, true, true))
      static_cast<TDVTableSplitVertStep&>(*record) = {row, col, atCol, oldBestWidth, adjust, false};
}

// Returns the new record as the place where the merge leaves the absorbed cells, or null if
// nothing is recorded.
TDVTableParking* TDVTableUndoRecorder::RecordMerge(int itemNo, int row, int col, int oldColSpan, int oldRowSpan,
                                                   int32_t oldBestWidth, int newColSpan, int newRowSpan,
                                                   const std::vector<TDVTableMergedCell>& absorbed) {
  TDVUndoRecorder* recorder = Recording();
  if (!recorder) return nullptr;
  auto* record = CreateTableUndoRecord<TDVUndoMerge>(*recorder, itemNo, true, true);
  if (!record) return nullptr;
  static_cast<TDVTableMergeStep&>(*record) = {row, col, oldColSpan, oldRowSpan, newColSpan, newRowSpan, oldBestWidth,
                                               false};
  // The entries start without a cell, and TakeCell fills them in this order, so absorbed must list
  // the cells as the merge will hand them over.
  for (const TDVTableMergedCell& m : absorbed) record->MergedItems.push_back({m.Row, m.Col, m.ItemCount, nullptr});
  return record;
}

// The record is returned so that the removed rows can be parked in it; undo later puts back
// exactly those objects, contents included.
TDVTableParking* TDVTableUndoRecorder::RecordDeleteRows(int itemNo, int index, int count) {
  TDVUndoRecorder* recorder = Recording();
  if (!recorder) return nullptr;
  auto* record = CreateTableUndoRecord<TDVUndoDeleteRows>(*recorder, itemNo, true, true);
  if (!record) return nullptr;
  static_cast<TDVTableRowsStep&>(*record) = {index, count, false};
  return record;
}

TDVTableParking* TDVTableUndoRecorder::RecordDeleteCols(int itemNo, int index, int count) {
  TDVUndoRecorder* recorder = Recording();
  if (!recorder) return nullptr;
  auto* record = CreateTableUndoRecord<TDVUndoDeleteCols>(*recorder, itemNo, true, true);
  if (!record) return nullptr;
  static_cast<TDVTableColsStep&>(*record) = {index, count, false};
  return record;
}

// Has to run before the change, as it stores the width that WidthCheckAfter compares with. True if
// the paragraph is at least as wide as the document's minimum: 500 against 500 gives true, 300
// against 500 false.
bool TDVUndoMultiCellsModify::WidthCheckBefore(TDVUndoRecorder& recorder) {
  OldWidth = recorder.ParaMinWidth(ItemNo);
  return OldWidth >= recorder.DocMinWidth();
}

bool TDVUndoMultiCellsModify::WidthCheckAfter(TDVUndoRecorder& recorder) {
  const int now = recorder.ParaMinWidth(ItemNo);
  // True only if the width changed and now exceeds the document's minimum. With an old width of
  // 500 and a minimum of 500, 600 gives true, while 500 and 450 give false.
  return now != OldWidth && now > recorder.DocMinWidth();
}

}  // namespace richedit
