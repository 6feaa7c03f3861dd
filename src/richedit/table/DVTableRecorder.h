#pragma once
// How the grid reports its steps to undo. Every structural operation asks UndoItemNo first: -1
// means nothing is recorded and whatever the operation removes is freed. Otherwise each step is
// reported before it changes the grid, and the steps that remove rows or cells get back the record
// (a TDVTableParking) that keeps them until it is freed or performed. A record call that answers
// null (the document is not recording at the moment) makes the grid free what it removes.
//
// The base class records nothing; the table item hands the grid a recorder that creates the table
// undo records in its editable document.
#include <cstdint>
#include <memory>
#include <vector>

namespace richdoc {
class TCustomDVData;
}

namespace richedit {

class TDVTableRow;
class TDVTableCellData;

// An undo record that holds rows or cells while they are out of the grid.
class TDVTableParking {
public:
  virtual ~TDVTableParking() = default;
  // The document that owns the record: a parked cell asks it for options and tells it its events.
  virtual richdoc::TCustomDVData* GetParkingData() = 0;
  virtual void TakeRow(std::unique_ptr<TDVTableRow> row) = 0;
  // Null stands for an empty slot of a merged cell (deleted columns keep them).
  virtual void TakeCell(std::unique_ptr<TDVTableCellData> cell) = 0;
};

// One cell a merge absorbs: its slot and the number of items it gave the merged cell.
struct TDVTableMergedCell {
  int32_t Row = 0;
  int32_t Col = 0;
  int32_t ItemCount = 0;
  std::unique_ptr<TDVTableCellData> Cell;
};

// The cell properties a template copy or a size adjustment replaces, as they were.
struct TDVTableCellProps {
  uint32_t Color = 0;
  uint32_t BorderColor = 0;
  uint32_t BorderLightColor = 0;
  int32_t BestWidth = 0;
  int32_t BestHeight = 0;
  uint8_t VAlign = 0;
};

class TDVTableRecorder {
public:
  virtual ~TDVTableRecorder() = default;
  // The table's item number in an editable document that records undo, else -1.
  virtual int UndoItemNo() { return -1; }
  // Brackets the steps of one insertion or deletion. The closing call also runs while an error
  // unwinds the operation, so it must not throw.
  virtual void RecordTerminator(int /*itemNo*/, bool /*opening*/) {}
  virtual void RecordSpan(int /*itemNo*/, int /*row*/, int /*col*/, bool /*isColSpan*/, int /*oldSpan*/) {}
  // name: "BestWidth" or "BestHeight".
  virtual void RecordCellIntProperty(int /*itemNo*/, int /*row*/, int /*col*/, const char* /*name*/,
                                     int32_t /*oldValue*/) {}
  // A new cell took a template's properties; old holds its own.
  virtual void RecordCellProperties(int /*itemNo*/, int /*row*/, int /*col*/, const TDVTableCellProps& /*old*/) {}
  virtual void RecordInsertCell(int /*itemNo*/, int /*row*/, int /*col*/) {}
  virtual void RecordInsertEmptyCells(int /*itemNo*/, int /*row*/, int /*col*/, int /*rowCount*/, int /*colCount*/) {}
  virtual void RecordInsertRows(int /*itemNo*/, int /*index*/, int /*count*/) {}
  virtual void RecordFreeEmptyCells(int /*itemNo*/, int /*row*/, int /*col*/, int /*rowCount*/, int /*colCount*/) {}
  virtual void RecordSpreadOverEmptyCells(int /*itemNo*/, int /*row*/, int /*col*/, int /*colSpan*/) {}
  virtual void RecordSplitCellHorz(int /*itemNo*/, int /*row*/, int /*col*/, int /*atRow*/, int32_t /*oldBestHeight*/,
                                   bool /*adjust*/) {}
  virtual void RecordSplitCellVert(int /*itemNo*/, int /*row*/, int /*col*/, int /*atCol*/, int32_t /*oldBestWidth*/,
                                   bool /*adjust*/) {}
  // The merge of a block at (row, col); absorbed lists the other cells of the block in row-major
  // order (Cell still null): the grid hands them to the record with TakeCell in that order.
  virtual TDVTableParking* RecordMerge(int /*itemNo*/, int /*row*/, int /*col*/, int /*oldColSpan*/,
                                       int /*oldRowSpan*/, int32_t /*oldBestWidth*/, int /*newColSpan*/,
                                       int /*newRowSpan*/, const std::vector<TDVTableMergedCell>& /*absorbed*/) {
    return nullptr;
  }
  // Rows index..index+count-1 go to the record (TakeRow, top to bottom).
  virtual TDVTableParking* RecordDeleteRows(int /*itemNo*/, int /*index*/, int /*count*/) { return nullptr; }
  // For each row from the top, slots index+count-1 down to index go to the record (TakeCell).
  virtual TDVTableParking* RecordDeleteCols(int /*itemNo*/, int /*index*/, int /*count*/) { return nullptr; }
};

}  // namespace richedit
