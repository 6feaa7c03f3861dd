#pragma once
// The table's undo records. Every step a grid operation takes is one small record; changes of the
// table's and its cells' properties are property records that name the property; all of them name
// the table by its item number in the document that holds the undo list.
//
// Performing a record first records the opposite record into the list being recorded at that
// moment (the redo list while undoing, the undo list while redoing), then makes the change and
// marks the table for reformatting. Most grid records carry a Flag for the direction: the record
// made when the operation ran has Flag false (performing reverts the step), its opposite Flag true
// (performing repeats it). Records that take rows or cells out of the grid keep them (they are
// the TDVTableParking the grid parks them in) until they are performed or freed.
//
// TDVTableUndoRecorder is what the table item hands its grid: it turns the grid's reported steps
// into these records in the editor's undo list.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Exception.h"
#include "richedit/table/DVTableRecorder.h"
#include "richedit/undo/UndoErrors.h"
#include "richedit/undo/UndoRecords.h"

namespace platform {
class TGraphic;
}

namespace richedit {

class TDVTableItemInfo;

// The table's undo records use action 15 (item modification).
template <class T>
T* CreateTableUndoRecord(TDVUndoRecorder& recorder, int itemNo, bool affectsWidth, bool affectsLayout) {
  TDVUndoList* list = recorder.GetRecordingList();
  if (!list) return nullptr;
  auto record = std::make_unique<T>();
  T* made = record.get();
  made->ItemNo = itemNo;
  made->AffectsWidth = affectsWidth;
  made->AffectsLayout = affectsLayout;
  list->AddRecord(std::move(record));
  return made;
}

// The table a record names; Exception "Undo error" when the item is missing or no table.
TDVTableItemInfo& UndoTable(TDVUndoRecorder& recorder, int itemNo);
// The cell whose slot is (row, col); Exception "Undo error" when it is gone.
TDVTableCellData& UndoCell(TDVTableItemInfo& table, int row, int col);

// --- property records ------------------------------------------------------------------------------

// A cell's property by name; Perform finds the cell at (Row, Col) again.
class TDVUndoModifyCellIntProperty : public TDVUndoModifyItemIntProperty {
public:
  static std::unique_ptr<TDVUndoModifyItemProps> Make() { return std::make_unique<TDVUndoModifyCellIntProperty>(); }
  TDVModifyPropsClass GetRecordClass() const override { return &Make; }
  void Perform(TDVUndoRecorder& recorder) override;
  void ReceiveInverse(TDVUndoModifyItemProps* record) override;
  int32_t Row = 0;
  int32_t Col = 0;
};

class TDVUndoModifyCellIntProperties : public TDVUndoModifyItemIntProperties {
public:
  static std::unique_ptr<TDVUndoModifyItemProps> Make() { return std::make_unique<TDVUndoModifyCellIntProperties>(); }
  TDVModifyPropsClass GetRecordClass() const override { return &Make; }
  void Perform(TDVUndoRecorder& recorder) override;
  void ReceiveInverse(TDVUndoModifyItemProps* record) override;
  int32_t Row = 0;
  int32_t Col = 0;
};

// Base of the records below: Perform finds the table, lets Apply record the opposite and make the
// change, and marks the table for reformatting.
class TDVTableUndoRecord : public TDVUndoModifyItemProps {
public:
  TDVModifyPropsClass GetRecordClass() const override { return nullptr; }
  void Perform(TDVUndoRecorder& recorder) final;

protected:
  virtual void Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) = 0;
  // A new record of this record's kind and flags in the list being recorded (null: none).
  template <class T>
  T* Opposite(TDVUndoRecorder& recorder) const {
    return CreateTableUndoRecord<T>(recorder, ItemNo, AffectsWidth, AffectsLayout);
  }
};

// The four sides a cell showed.
class TDVUndoModifyCellVisibleBorders : public TDVTableUndoRecord {
public:
  int32_t Row = 0;
  int32_t Col = 0;
  bool Left = true, Top = true, Right = true, Bottom = true;

protected:
  void Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) override;
};

// The background picture a cell (or, with a negative Row or Col, the table) had; null for none.
class TDVUndoModifyBackgroundImage : public TDVTableUndoRecord {
public:
  TDVUndoModifyBackgroundImage();
  ~TDVUndoModifyBackgroundImage() override;
  int32_t Row = -1;
  int32_t Col = -1;
  std::unique_ptr<platform::TGraphic> Image;

protected:
  void Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) override;
};

// --- grid step records -----------------------------------------------------------------------------
// Each record's position fields are a struct of their own, so that the opposite record copies them
// whole (and turns the direction round).

// A grid step record of class Self with the fields of Fields (which end with Flag).
template <class Self, class Fields>
class TDVTableStepRecord : public TDVTableUndoRecord, public Fields {
protected:
  // The opposite record: the same fields, the other direction (null when nothing records).
  Self* Reverse(TDVUndoRecorder& recorder) const {
    Self* back = Opposite<Self>(recorder);
    if (back) {
      static_cast<Fields&>(*back) = static_cast<const Fields&>(*this);
      back->Flag = !this->Flag;
    }
    return back;
  }
};

struct TDVTableRowsStep {
  int32_t Row = 0;
  int32_t Count = 0;
  bool Flag = false;
};
struct TDVTableSlotStep {
  int32_t Row = 0;
  int32_t Col = 0;
  bool Flag = false;
};
struct TDVTableSpreadStep {
  int32_t Row = 0;
  int32_t Col = 0;
  int32_t ColSpan = 1;
  bool Flag = false;
};
struct TDVTableBlockStep {
  int32_t Row = 0;
  int32_t Col = 0;
  int32_t ColCount = 0;
  int32_t RowCount = 0;
  bool Flag = false;
};
struct TDVTableSplitHorzStep {
  int32_t Row = 0;
  int32_t Col = 0;
  int32_t AtRow = 0;
  int32_t OldBestHeight = 0;
  bool Adjust = false;
  bool Flag = false;
};
struct TDVTableSplitVertStep {
  int32_t Row = 0;
  int32_t Col = 0;
  int32_t AtCol = 0;
  int32_t OldBestWidth = 0;
  bool Adjust = false;
  bool Flag = false;
};
struct TDVTableColsStep {
  int32_t Col = 0;
  int32_t Count = 0;
  bool Flag = false;
};
struct TDVTableClearStep {
  std::vector<int> RowList;
  std::vector<int> ColList;
  bool Flag = false;
};
struct TDVTableMergeStep {
  int32_t Row = 0;
  int32_t Col = 0;
  int32_t OldColSpan = 1;
  int32_t OldRowSpan = 1;
  int32_t NewColSpan = 1;
  int32_t NewRowSpan = 1;
  int32_t OldBestWidth = 0;
  bool Flag = false;
};

// Rows Row..Row+Count-1 of new cells: false frees them, true inserts them.
class TDVUndoInsertTableRows : public TDVTableStepRecord<TDVUndoInsertTableRows, TDVTableRowsStep> {
protected:
  void Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) override;
};

// A new cell in slot (Row, Col): false deletes the slot, true inserts it.
class TDVUndoInsertTableCell : public TDVTableStepRecord<TDVUndoInsertTableCell, TDVTableSlotStep> {
protected:
  void Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) override;
};

// The cell at (Row, Col) widened to ColSpan over the new cells right of it.
class TDVUndoSpreadOverEmptyCells : public TDVTableStepRecord<TDVUndoSpreadOverEmptyCells, TDVTableSpreadStep> {
protected:
  void Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) override;
};

// The span the cell at (Row, Col) had (performing records the one it has).
class TDVUndoSpan : public TDVTableUndoRecord {
public:
  bool IsColSpan = false;
  int32_t Row = 0;
  int32_t Col = 0;
  int32_t OldSpan = 1;

protected:
  void Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) override;
};

// A block of new cells freed (their slots stay, empty): false creates cells again, true frees.
class TDVUndoFreeEmptyCell : public TDVTableStepRecord<TDVUndoFreeEmptyCell, TDVTableBlockStep> {
protected:
  void Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) override;
};

// Empty slots inserted into a block of rows: false deletes them, true inserts them.
class TDVUndoInsertEmptyCell : public TDVTableStepRecord<TDVUndoInsertEmptyCell, TDVTableBlockStep> {
protected:
  void Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) override;
};

// The cell at (Row, Col) cut at row AtRow (column AtCol): false joins it again, true cuts.
class TDVUndoCellSpitHorz : public TDVTableStepRecord<TDVUndoCellSpitHorz, TDVTableSplitHorzStep> {
protected:
  void Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) override;
};

class TDVUndoCellSpitVert : public TDVTableStepRecord<TDVUndoCellSpitVert, TDVTableSplitVertStep> {
protected:
  void Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) override;
};

// Rows Row..Row+Count-1 deleted: false puts the held rows back, true deletes them again.
class TDVUndoDeleteRows : public TDVTableStepRecord<TDVUndoDeleteRows, TDVTableRowsStep>, public TDVTableParking {
public:
  ~TDVUndoDeleteRows() override;
  richdoc::TCustomDVData* GetParkingData() override;
  void TakeRow(std::unique_ptr<TDVTableRow> row) override { Rows.push_back(std::move(row)); }
  void TakeCell(std::unique_ptr<TDVTableCellData> cell) override;
  std::vector<std::unique_ptr<TDVTableRow>> Rows;

protected:
  void Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) override;
};

// A record holding cells (null entries stand for empty slots).
template <class Self, class Fields>
class TCustomDVUndoWithCells : public TDVTableStepRecord<Self, Fields>, public TDVTableParking {
public:
  // The held cells are freed while the record can still answer for them.
  ~TCustomDVUndoWithCells() override { Cells.clear(); }
  richdoc::TCustomDVData* GetParkingData() override { return this->Owner ? this->Owner->Document() : nullptr; }
  void TakeRow(std::unique_ptr<TDVTableRow> /*row*/) override { throw platform::Exception(errDVUndo); }
  void TakeCell(std::unique_ptr<TDVTableCellData> cell) override { Cells.push_back(std::move(cell)); }
  std::vector<std::unique_ptr<TDVTableCellData>> Cells;
};

// Columns Col..Col+Count-1 deleted; Cells holds, row by row from the top, the slots from the last
// column to the first.
class TDVUndoDeleteCols : public TCustomDVUndoWithCells<TDVUndoDeleteCols, TDVTableColsStep> {
protected:
  void Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) override;
};

// The cells of slots (RowList[i], ColList[i]) emptied: false gives them back their content, true
// empties them again.
class TDVUndoCellsClear : public TCustomDVUndoWithCells<TDVUndoCellsClear, TDVTableClearStep> {
protected:
  void Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) override;
};

// One cell a merge absorbed.
using TDVUndoMergeItem = TDVTableMergedCell;

// The block at (Row, Col) merged: false gives the absorbed cells back with their items, true
// merges again (the merged BestWidth recomputed).
class TDVUndoMerge : public TDVTableStepRecord<TDVUndoMerge, TDVTableMergeStep>, public TDVTableParking {
public:
  ~TDVUndoMerge() override;
  richdoc::TCustomDVData* GetParkingData() override;
  void TakeRow(std::unique_ptr<TDVTableRow> row) override;
  // The absorbed cells arrive in the order of MergedItems.
  void TakeCell(std::unique_ptr<TDVTableCellData> cell) override;
  std::vector<TDVUndoMergeItem> MergedItems;

protected:
  void Apply(TDVUndoRecorder& recorder, TDVTableItemInfo& table) override;

private:
  size_t FNextCell = 0;
};

// --- text edited in a cell ----------------------------------------------------------------------------

// The undo (or redo) groups a cell editor collected, carried into the host document's list when the
// editor closed. Performing it opens the editor on the cell again (unless it is open there), gives
// the groups back to the editor's undo (redo) list and lets the editor undo (redo) itself once the
// host's group has finished (a posted message); the opposite record comes when the editor closes.
class TDVUndoCellModify : public TDVCompositeUndo {
public:
  TDVUndoCellModify(int itemNo, bool isRedo, std::unique_ptr<TDVUndoList> inner, int row, int col, int caretItemNo,
                    int caretOffs)
      : TDVCompositeUndo(itemNo, isRedo, std::move(inner)),
        Row(row),
        Col(col),
        CaretItemNo(caretItemNo),
        CaretOffs(caretOffs) {}
  void Perform(TDVUndoRecorder& recorder) override;
  int32_t Row;
  int32_t Col;
  int32_t CaretItemNo;
  int32_t CaretOffs;
};

// One change applied to several cells, each cell's part kept as cell-editor undo groups: CountList[i]
// groups of the inner list belong to the cell (RowList[i], ColList[i]), in order. Performing it
// replays each cell's groups in a hidden editor (undo, or redo when IsRedo) and collects what that
// gives into the opposite record, which the list being recorded receives.
class TDVUndoMultiCellsModify : public TDVCompositeUndo {
public:
  TDVUndoMultiCellsModify(int itemNo, bool isRedo, std::unique_ptr<TDVUndoList> inner)
      : TDVCompositeUndo(itemNo, isRedo, std::move(inner)) {}
  bool NeedsFormat() const override { return true; }
  bool WidthCheckBefore(TDVUndoRecorder& recorder) override;
  bool WidthCheckAfter(TDVUndoRecorder& recorder) override;
  void Perform(TDVUndoRecorder& recorder) override;
  std::vector<int32_t> RowList;
  std::vector<int32_t> ColList;
  std::vector<int32_t> CountList;
  int32_t OldWidth = 0;
};

// --- the grid's recorder ---------------------------------------------------------------------------

class TDVTableUndoRecorder : public TDVTableRecorder {
public:
  explicit TDVTableUndoRecorder(TDVTableItemInfo& table) : FTable(table) {}
  int UndoItemNo() override;
  void RecordTerminator(int itemNo, bool opening) override;
  void RecordSpan(int itemNo, int row, int col, bool isColSpan, int oldSpan) override;
  void RecordCellIntProperty(int itemNo, int row, int col, const char* name, int32_t oldValue) override;
  void RecordCellProperties(int itemNo, int row, int col, const TDVTableCellProps& old) override;
  void RecordInsertCell(int itemNo, int row, int col) override;
  void RecordInsertEmptyCells(int itemNo, int row, int col, int rowCount, int colCount) override;
  void RecordInsertRows(int itemNo, int index, int count) override;
  void RecordFreeEmptyCells(int itemNo, int row, int col, int rowCount, int colCount) override;
  void RecordSpreadOverEmptyCells(int itemNo, int row, int col, int colSpan) override;
  void RecordSplitCellHorz(int itemNo, int row, int col, int atRow, int32_t oldBestHeight, bool adjust) override;
  void RecordSplitCellVert(int itemNo, int row, int col, int atCol, int32_t oldBestWidth, bool adjust) override;
  TDVTableParking* RecordMerge(int itemNo, int row, int col, int oldColSpan, int oldRowSpan, int32_t oldBestWidth,
                               int newColSpan, int newRowSpan,
                               const std::vector<TDVTableMergedCell>& absorbed) override;
  TDVTableParking* RecordDeleteRows(int itemNo, int index, int count) override;
  TDVTableParking* RecordDeleteCols(int itemNo, int index, int count) override;
  // While suspended the table's changes are only made.
  bool Suspended = false;

private:
  // The recorder of the editor's document holding the table (null outside one).
  TDVUndoRecorder* Recording() const;
  TDVTableItemInfo& FTable;
};

}  // namespace richedit
