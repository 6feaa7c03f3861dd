// The table's changes that are undone in an editor's document: its published properties by name,
// the undoable changes of cell properties, and the structural operations, each one undo group.
#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "richdoc/base/DocViewError.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richedit/table/DVTableHost.h"
#include "richedit/table/DVTableItemInfo.h"
#include "richedit/table/DVTableUndo.h"

namespace richedit {

using platform::AnsiString;
using richdoc::EDocViewError;
using richdoc::TCustomDVData;

namespace {

// A published ordinal property of the table: its name, whether a change may change the table's
// width and its size, the range it is kept in, and how it is read and written.
struct TTableOrdProperty {
  // Matched through SameText, so a caller's spelling may differ in case; SetTableProperty passes
  // this spelling on rather than the caller's.
  const char* Name;
  bool AffectsWidth;
  bool AffectsSize;
  // Both ends are inclusive. A property given no range gets the whole of int32_t, which makes the
  // clamp a no-op for it.
  int32_t Min;
  int32_t Max;
  int32_t (*Get)(const TDVTableItemInfo&);
  // Null when no plain field holds the value; SetOrdProperty tests for that before calling.
  void (*Set)(TDVTableItemInfo&, int32_t);
};

// The member pointer is a template argument, so each field gets a plain function of its own whose
// address fits the table's function pointers without carrying any state.
template <auto Field>
int32_t GetTableField(const TDVTableItemInfo& table) {
  return static_cast<int32_t>(table.*Field);
}

template <auto Field>
void SetTableField(TDVTableItemInfo& table, int32_t value) {
  using T = std::remove_cvref_t<decltype(table.*Field)>;
  // The cast to the field's own type checks nothing: SetOrdProperty has to clamp first, or an enum
  // field such as BorderStyle could receive a value outside its styles.
  table.*Field = static_cast<T>(value);
}

// The range comes last and is optional. A lone 0 sets just the lower end, as for BorderWidth; 0, 1
// makes a flag, as for HOutermostRule.
template <auto Field>
constexpr TTableOrdProperty TableField(const char* name, bool width, bool size, int32_t min = INT32_MIN,
                                       int32_t max = INT32_MAX) {
  return {name, width, size, min, max, &GetTableField<Field>, &SetTableField<Field>};
}

using TOpsTable = TDVTableItemInfo;
// The two flags travel with a change into its undo primitive, so a property that moves cells must
// be marked here: CellHSpacing affects width and size, CellVSpacing size alone, a colour neither.
const TTableOrdProperty TableOrdProperties[] = {
    TableField<&TOpsTable::BestWidth>("BestWidth", true, true),
    TableField<&TOpsTable::BorderColor>("BorderColor", false, false),
    TableField<&TOpsTable::BorderHSpacing>("BorderHSpacing", true, true),
    TableField<&TOpsTable::BorderLightColor>("BorderLightColor", false, false),
    TableField<&TOpsTable::BorderStyle>("BorderStyle", false, false, dvtbRaised, dvtbLoweredColor),
    TableField<&TOpsTable::BorderVSpacing>("BorderVSpacing", false, true),
    TableField<&TOpsTable::BorderWidth>("BorderWidth", true, true, 0),
    TableField<&TOpsTable::CellBorderColor>("CellBorderColor", false, false),
    TableField<&TOpsTable::CellBorderLightColor>("CellBorderLightColor", false, false),
    TableField<&TOpsTable::CellBorderWidth>("CellBorderWidth", true, true, 0),
    TableField<&TOpsTable::CellHSpacing>("CellHSpacing", true, true),
    TableField<&TOpsTable::CellPadding>("CellPadding", true, true, 0),
    TableField<&TOpsTable::CellVSpacing>("CellVSpacing", false, true),
    TableField<&TOpsTable::Color>("Color", false, false),
    TableField<&TOpsTable::HeadingRowCount>("HeadingRowCount", false, false, 0),
    TableField<&TOpsTable::HOutermostRule>("HOutermostRule", false, false, 0, 1),
    TableField<&TOpsTable::HRuleColor>("HRuleColor", false, false),
    TableField<&TOpsTable::HRuleWidth>("HRuleWidth", false, false, 0),
    TableField<&TOpsTable::VOutermostRule>("VOutermostRule", false, false, 0, 1),
    TableField<&TOpsTable::VRuleColor>("VRuleColor", false, false),
    TableField<&TOpsTable::VRuleWidth>("VRuleWidth", false, false, 0),
    TableField<&TOpsTable::CellBorderStyle>("CellBorderStyle", false, false, dvtbRaised, dvtbLoweredColor),
    // Kept in the background object: written by SetOrdProperty itself.
    {"BackgroundStyle", false, false, richdoc::dvbsColor, richdoc::dvbsCentered,
     [](const TDVTableItemInfo& t) { return static_cast<int32_t>(t.BackgroundStyle()); }, nullptr},
};

// Null means the name is no table property. Callers answer that by returning false or doing
// nothing, without raising an error.
const TTableOrdProperty* FindTableOrdProperty(const AnsiString& name) {
  for (const TTableOrdProperty& p : TableOrdProperties)
    if (platform::SameText(name, p.Name)) return &p;
  return nullptr;
}

// For example, HOutermostRule asked to be 5 becomes 1 and BorderWidth asked to be -3 becomes 0.
// With no property the value passes through, and the caller's own lookup of the name then fails.
int32_t ClampTableProperty(const TTableOrdProperty* p, int32_t value) {
  return p ? std::clamp(value, p->Min, p->Max) : value;
}

// One change of the table: in an editor's document an undo group of kind 13 in group mode, so
// that every step joins it. Closing it drops a group that stayed empty; when something was
// recorded, live spelling restarts at the table and the redo list goes. A frame inside another
// group (a drag setting one width per row, say) leaves that to whoever opened the outer one.
// A change of properties (keepEditor) leaves an open cell editor at work, its undo flushed first;
// a change of the grid closes it.
class TTableUndoFrame {
public:
  // FData is fixed here for the life of the frame. It is null outside an editor or while recording
  // is suspended; the frame then opens no group and its destructor just reports the change.
  explicit TTableUndoFrame(TDVTableItemInfo& table, bool keepEditor = false)
      : FTable(table), FData(table.RecordingData()) {
    if (!FData) return;
    if (keepEditor) FTable.FlushInnerUndo();
    TDVUndoRecorder& undo = FData->TableUndo();
    undo.BeginUndoSequence(dvukItemProps, !keepEditor);
    undo.SetUndoGroupMode(true);
    // Read after group mode is switched on, so this frame is counted too: 1 means nobody else
    // holds the mode, while a frame nested in another sees a higher count.
    FOutermost = undo.UndoList().GroupModeCount() == 1;
    // The group may already hold records of an outer frame, so its count is kept as well as its
    // address. With 3 records now, 3 at the end means nothing was added and 4 means something was.
    FGroup = undo.UndoList().LastGroup();
    FRecords = FGroup ? FGroup->Count() : 0;
  }
  // Runs on an exception as well, so group mode never stays on after a failed change. The table is
  // told of the change even when nothing is recorded.
  ~TTableUndoFrame() {
    FTable.Changed();
    if (!FData) return;
    FData->TableUndo().SetUndoGroupMode(false);
    TDVUndoList& list = FData->TableUndo().UndoList();
    // Worked out before the empty group is dropped, which can change which group is last. The
    // addresses are compared first, so FGroup is read only while it is still the last group.
    const bool recorded = list.LastGroup() && (list.LastGroup() != FGroup || FGroup->Count() != FRecords);
    list.DropEmptyLastGroup();
    if (!recorded || !FOutermost) return;
    // A table that has no item number in the document cannot be respelled, but the change is still
    // completed below.
    if (const int itemNo = FTable.GetItemNo(); itemNo >= 0) FData->TableRespell(itemNo, 1);
    FData->TableChangeDone();
  }
  TTableUndoFrame(const TTableUndoFrame&) = delete;
  TTableUndoFrame& operator=(const TTableUndoFrame&) = delete;
  TDVTableHost* Data() const { return FData; }

private:
  TDVTableItemInfo& FTable;
  TDVTableHost* FData;
  // Borrowed from the undo list, never freed here.
  const TDVUndoInfos* FGroup = nullptr;
  int FRecords = 0;
  bool FOutermost = false;
};

// The cell whose slot is (row, col), for a change of its properties.
TDVTableCellData& CellForChange(const TDVTableRows& grid, int row, int col) {
  // The tests run left to right, so the row is fetched only once its index is known to be good.
  // The column is checked against that row's own slot count, and a slot without a cell, such as
  // one covered by a merged cell, is refused as well.
  if (row < 0 || row >= grid.RowCount() || col < 0 || col >= grid.GetRow(row)->Count() || !grid.GetCell(row, col))
    throw EDocViewError(errDVInvalidRowCol);
  return *grid.GetCell(row, col);
}

}  // namespace

// --- the table in an editor ------------------------------------------------------------------------

TDVTableHost* TableHostOf(const TCustomDVData* data) {
  // Null for null data and for a document that is not an editor's. The const is cast away so that
  // const methods such as EditData can return a host that records changes.
  return dynamic_cast<TDVTableHost*>(const_cast<TCustomDVData*>(data));
}

TDVTableHost* TDVTableItemInfo::EditData() const { return TableHostOf(MainDVData()); }

// Suspending makes this null even inside an editor, which sends the setters down the same direct
// path as a table outside one.
TDVTableHost* TDVTableItemInfo::RecordingData() const { return FUndoRecorder->Suspended ? nullptr : EditData(); }

// A flag and not a count: one ResumeUndoRecording ends the suspension however many times it was
// asked for.
void TDVTableItemInfo::SuspendUndoRecording() { FUndoRecorder->Suspended = true; }

void TDVTableItemInfo::ResumeUndoRecording() {
  FUndoRecorder->Suspended = false;
  Changed();
}

// Gives -1 when recording is off, when the undo limit is 0, or when the table has no item number.
// Setters that build their own record skip it on -1 and still make the change.
int TDVTableItemInfo::UndoItemNo() const {
  TDVTableHost* host = RecordingData();
  return host && host->TableUndo().UndoList().Limit() != 0 ? GetItemNo() : -1;
}

// --- the table's properties ------------------------------------------------------------------------

bool TDVTableItemInfo::GetOrdProperty(const AnsiString& name, int32_t& value) const {
  // On an unknown name value is left untouched, so the result must be checked before value is
  // used.
  const TTableOrdProperty* p = FindTableOrdProperty(name);
  if (!p) return false;
  value = p->Get(*this);
  return true;
}

void TDVTableItemInfo::SetOrdProperty(const AnsiString& name, int32_t value) {
  const TTableOrdProperty* p = FindTableOrdProperty(name);
  if (!p) return;
  // Clamped here too, because this can be reached without passing through ChangeTableIntProperty.
  value = ClampTableProperty(p, value);
  // Stored directly: this is the write the undo primitives make.
  if (p->Set)
    p->Set(*this, value);
  else
    SetTableBackgroundStyle(FBackground, static_cast<richdoc::TDVItemBackgroundStyle>(value));
}

void TDVTableItemInfo::AfterPropertyChange(TDVOrdinalProperties* /*subObject*/) { Changed(); }

// True says that the name is known, not that anything changed: a value equal to the present one
// also returns true.
bool TDVTableItemInfo::SetTableProperty(const AnsiString& name, int32_t value) {
  const TTableOrdProperty* p = FindTableOrdProperty(name);
  if (!p) return false;
  ChangeTableIntProperty(p->Name, value, p->AffectsWidth, p->AffectsSize);
  return true;
}

void TDVTableItemInfo::ChangeTableIntProperty(const AnsiString& name, int32_t value, bool affectsWidth,
                                              bool affectsSize) {
  // Clamped before the comparison, so a request that lands on the present value opens no undo
  // group: with CellPadding at 0, asking for -4 becomes 0 and returns on the next line.
  value = ClampTableProperty(FindTableOrdProperty(name), value);
  if (int32_t now = 0; !GetOrdProperty(name, now) || now == value) return;
  const int itemNo = RecordingData() ? GetItemNo() : -1;
  // No frame is opened on this path, so the change has to be reported here by hand.
  if (itemNo < 0) {
    SetOrdProperty(name, value);
    Changed();
    return;
  }
  TTableUndoFrame frame(*this, true);
  // No write follows, since the primitive makes it as well as the record. The null stands where a
  // cell's change passes the cell: the property belongs to the table itself.
  frame.Data()->TableUndo().SetItemIntPropertyPrim(itemNo, nullptr, &TDVUndoModifyItemIntProperty::Make, affectsWidth,
                                                  affectsSize, value, name);
}

void TDVTableItemInfo::SetBackgroundImage(const platform::TGraphic* value) {
  // Compares addresses, not pictures: an equal picture in another object counts as a change.
  if (value == BackgroundImage()) return;
  TTableUndoFrame frame(*this, true);
  if (const int itemNo = UndoItemNo(); itemNo >= 0 && frame.Data())
    if (auto* record =
            CreateTableUndoRecord<TDVUndoModifyBackgroundImage>(frame.Data()->TableUndo(), itemNo, false, false))
      if (BackgroundImage()) record->Image = richdoc::CopyGraphic(BackgroundImage());
  // Must come after the record has copied the old image, which this replaces. It runs whether or
  // not a record was made.
  SetTableBackgroundImage(FBackground, value, MainDVData());
}

void TDVTableItemInfo::SetBackgroundStyle(richdoc::TDVItemBackgroundStyle value) {
  if (value == BackgroundStyle()) return;
  if (RecordingData())
    ChangeTableIntProperty("BackgroundStyle", value, false, false);
  else
    SetTableBackgroundStyle(FBackground, value);
}

// --- cell properties -------------------------------------------------------------------------------

void TDVTableItemInfo::ChangeCellIntProperty(const AnsiString& name, bool affectsWidth, bool affectsSize, int col,
                                             int row, int32_t value) {
  // Mind the order: this method takes col before row, the lookup row before col. A bad slot throws
  // here, before any undo group is opened.
  TDVTableCellData& cell = CellForChange(*FRows, row, col);
  // A name the cell does not know is ignored, as is a value it already has.
  if (int32_t now = 0; !cell.GetOrdProperty(name, now) || now == value) return;
  const int itemNo = RecordingData() ? GetItemNo() : -1;
  if (itemNo < 0) {
    cell.SetOrdProperty(name, value);
    Changed();
    return;
  }
  TTableUndoFrame frame(*this, true);
  // The primitive is handed the cell but not its position, so row and column are filled in on the
  // record it returns. It may return none, and then there is nothing to fill in.
  if (auto* record = static_cast<TDVUndoModifyCellIntProperty*>(frame.Data()->TableUndo().SetItemIntPropertyPrim(
          itemNo, &cell, &TDVUndoModifyCellIntProperty::Make, affectsWidth, affectsSize, value, name))) {
    record->Row = row;
    record->Col = col;
  }
}

void TDVTableItemInfo::SetCellBestWidth(TDVHTMLLength value, int col, int row) {
  ChangeCellIntProperty("BestWidth", true, true, col, row, value);
}

void TDVTableItemInfo::SetCellBestHeight(int32_t value, int col, int row) {
  // Height changes the table's size but not its width, hence the differing flags; SetCellBestWidth
  // sets both.
  ChangeCellIntProperty("BestHeight", false, true, col, row, value);
}

void TDVTableItemInfo::SetCellVisibleBorders(int col, int row, bool left, bool top, bool right, bool bottom) {
  TDVTableCellData& cell = CellForChange(*FRows, row, col);
  // A reference to the cell's own sides, not a copy. The record must therefore take the old values
  // before SetVisibleBorders overwrites them, or undo would restore the new ones.
  const richdoc::TDVBooleanRect& now = cell.VisibleBorders();
  if (now.IsEqualToValues(left, top, right, bottom)) return;
  TTableUndoFrame frame(*this, true);
  if (const int itemNo = UndoItemNo(); itemNo >= 0 && frame.Data())
    if (auto* record =
            CreateTableUndoRecord<TDVUndoModifyCellVisibleBorders>(frame.Data()->TableUndo(), itemNo, false, false)) {
      record->Row = row;
      record->Col = col;
      record->Left = now.Left();
      record->Top = now.Top();
      record->Right = now.Right();
      record->Bottom = now.Bottom();
    }
  richdoc::TDVBooleanRect sides;
  sides.SetLeft(left);
  sides.SetTop(top);
  sides.SetRight(right);
  sides.SetBottom(bottom);
  cell.SetVisibleBorders(sides);
}

// Takes row before col, the reverse of SetCellVisibleBorders.
void TDVTableItemInfo::SetCellBackgroundImage(const platform::TGraphic* graphic, int row, int col) {
  TDVTableCellData& cell = CellForChange(*FRows, row, col);
  if (graphic == cell.BackgroundImage()) return;
  TTableUndoFrame frame(*this, true);
  if (const int itemNo = UndoItemNo(); itemNo >= 0 && frame.Data())
    if (auto* record =
            CreateTableUndoRecord<TDVUndoModifyBackgroundImage>(frame.Data()->TableUndo(), itemNo, false, false)) {
      record->Row = row;
      record->Col = col;
      // The old image is copied before the cell gets the new one; a cell that had none leaves the
      // record's image unset.
      if (cell.BackgroundImage()) record->Image = richdoc::CopyGraphic(cell.BackgroundImage());
    }
  cell.SetBackgroundImage(graphic);
}

void TDVTableItemInfo::AssignCellProperties(int row, int col, int heightDivisor, int widthDivisor, bool withSizes,
                                            const TDVTableCellData& source) {
  TDVTableCellData& cell = CellForChange(*FRows, row, col);
  const int itemNo = RecordingData() ? GetItemNo() : -1;
  // Unrecorded, the cell copies everything in one call; the recorded path below has to repeat that
  // property by property and give the same result.
  if (itemNo < 0) {
    cell.AssignProperties(source, withSizes, widthDivisor, heightDivisor);
    Changed();
    return;
  }
  // The setters called below open frames of their own. Those nest in this one, so their records
  // join its group and the respelling and completion happen once, when this frame closes.
  TTableUndoFrame frame(*this);
  const richdoc::TDVBooleanRect& sides = source.VisibleBorders();
  SetCellVisibleBorders(col, row, sides.Left(), sides.Top(), sides.Right(), sides.Bottom());
  SetCellBackgroundImage(source.BackgroundImage(), row, col);
  std::vector<std::pair<AnsiString, int32_t>> values = {
      {"Color", static_cast<int32_t>(source.Color())},
      {"BorderColor", static_cast<int32_t>(source.BorderColor())},
      {"BorderLightColor", static_cast<int32_t>(source.BorderLightColor())},
      {"VAlign", source.VAlign()},
      {"BackgroundStyle", source.BackgroundStyle()}};
  if (withSizes) {
    // Divided as TDVTableCellData::AssignProperties divides.
    values.emplace_back("BestWidth", source.BestWidth() / (widthDivisor != 0 ? widthDivisor : 1));
    // Integer division drops the remainder: a height of 100 with divisor 3 gives 33. A divisor of
    // 0 leaves the size undivided.
    values.emplace_back("BestHeight", source.BestHeight() / (heightDivisor != 0 ? heightDivisor : 1));
  }
  // The listed values go into a single record. withSizes serves as both the width and the size
  // flag, since without sizes the list holds just colours, alignment and background style.
  if (auto* record = static_cast<TDVUndoModifyCellIntProperties*>(frame.Data()->TableUndo().SetItemIntPropertiesPrim(
          itemNo, &cell, &TDVUndoModifyCellIntProperties::Make, withSizes, withSizes, values))) {
    record->Row = row;
    record->Col = col;
  }
}

// --- structural operations -------------------------------------------------------------------------
// Each is checked before its undo group opens: a group opened at the undo limit drops the oldest
// one, which a refused change must not cost.

void TDVTableItemInfo::InsertColumns(int index, int count, int copyIndex) {
  const int cols = FRows->GetColCount();
  // With 3 columns, index may be 0 to 3, where 3 appends, and copyIndex -1 to 2, where -1 names no
  // column to copy.
  if (index < 0 || index > cols || copyIndex < -1 || copyIndex >= cols || count < 1)
    throw EDocViewError(errDVInvalidRowCol);
  TTableUndoFrame frame(*this);
  FRows->InsertCols(index, count, copyIndex);
}

void TDVTableItemInfo::InsertRows(int index, int count, int copyIndex) {
  const int rows = FRows->RowCount();
  // The same bounds as for columns; a table without rows accepts just index 0 with copyIndex -1.
  if (index < 0 || index > rows || copyIndex < -1 || copyIndex >= rows || count < 1)
    throw EDocViewError(errDVInvalidRowCol);
  TTableUndoFrame frame(*this);
  FRows->InsertRows(index, count, copyIndex);
}

void TDVTableItemInfo::DeleteRows(int index, int count, bool flag) {
  const int rows = FRows->RowCount();
  if (rows == 0) return;
  // Too large a count is refused here only from index 0. With 5 rows, index 0 and count 6 throws,
  // while index 3 and count 10 goes on to the grid as given.
  if (index < 0 || index >= rows || count < 1 || (index == 0 && count > rows)) throw EDocViewError(errDVInvalidRowCol);
  TTableUndoFrame frame(*this);
  FRows->DeleteRows(index, count, flag);
}

void TDVTableItemInfo::DeleteColumns(int index, int count, bool flag) {
  const int cols = FRows->GetColCount();
  // An empty grid has already returned quietly, so this throws only where there are columns. The
  // bounds match those of DeleteRows.
  if (cols == 0) return;
  if (index < 0 || index >= cols || count < 1 || (index == 0 && count > cols)) throw EDocViewError(errDVInvalidRowCol);
  TTableUndoFrame frame(*this);
  FRows->DeleteCols(index, count, flag);
}

void TDVTableItemInfo::DeleteEmptyRows() {
  // Deleting from the bottom keeps the remaining indexes valid: with rows 1 and 3 empty, removing
  // 1 first would turn row 3 into row 2.
  std::vector<int> empty;  // bottom up
  for (int r = FRows->RowCount() - 1; r >= 0; --r) {
    const TDVTableRow* row = FRows->GetRow(r);
    bool none = true;
    // A row counts as empty when none of its slots holds a cell, which includes a row wholly
    // covered by cells merged from above.
    for (int c = 0; c < row->Count() && none; ++c) none = row->GetCell(c) == nullptr;
    if (none) empty.push_back(r);
  }
  if (empty.empty()) return;
  TTableUndoFrame frame(*this);
  for (const int r : empty) FRows->DeleteRows(r, 1, false);
}

void TDVTableItemInfo::MergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool flag) {
  // The checks work on these copies, so the merge itself still receives the spans the caller gave.
  int cols = colSpan, rows = rowSpan;
  if (!FRows->CheckMergeParams(topRow, leftCol, cols, rows) ||
      !FRows->CanMergeCells(topRow, leftCol, cols, rows, flag)) {
    FRows->MergeCells(topRow, leftCol, colSpan, rowSpan, flag, true);  // refused as the grid refuses (a beep)
    return;
  }
  TTableUndoFrame frame(*this);
  FRows->MergeCells(topRow, leftCol, colSpan, rowSpan, flag, true);
}

void TDVTableItemInfo::SplitCell(int row, int col) {
  const TDVTableCellData& cell = CellForChange(*FRows, row, col);
  // A cell spanning one row and one column has nothing to split, so no undo group is spent on it.
  if (cell.RowSpan() == 1 && cell.ColSpan() == 1) return;
  TTableUndoFrame frame(*this);
  FRows->SplitCell(row, col);
}

void TDVTableItemInfo::ClearCells(const std::vector<int>& rows, const std::vector<int>& cols) {
  // Only the slots that hold a cell are listed: emptying the others changes nothing.
  std::vector<int> rowList, colList;
  // The lists are read in pairs: rows 0, 2 with columns 1, 3 name the cells (0,1) and (2,3), not
  // four cells. Entries beyond the shorter list are ignored.
  for (size_t i = 0; i < rows.size() && i < cols.size(); ++i)
    if (rows[i] >= 0 && rows[i] < FRows->RowCount() && cols[i] >= 0 && cols[i] < FRows->GetRow(rows[i])->Count() &&
        FRows->GetCell(rows[i], cols[i])) {
      rowList.push_back(rows[i]);
      colList.push_back(cols[i]);
    }
  if (rowList.empty()) return;
  TTableUndoFrame frame(*this);
  TDVUndoCellsClear* record = nullptr;
  if (const int itemNo = UndoItemNo(); itemNo >= 0 && frame.Data())
    record = CreateTableUndoRecord<TDVUndoCellsClear>(frame.Data()->TableUndo(), itemNo, true, true);
  if (record) {
    record->RowList = rowList;
    record->ColList = colList;
  }
  // The record already holds its positions when the grid starts emptying cells. Without a record
  // the grid gets null for both the cell list and the record, and the cells are cleared all the
  // same.
  FRows->ClearCells(record ? &record->Cells : nullptr, rowList, record, colList);
}

}  // namespace richedit
