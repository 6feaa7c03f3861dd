#pragma once
// The table item (kind -60): a line-filling item that owns a grid of cells, each a nested
// document. It lays the cells out for the width of its line (column widths, row heights, cell
// boxes, DVTableFormat.cpp), tells the formatter its size, paints its background, rules, borders and
// cells (DVTablePaint.cpp), and answers the document's walks over its cells.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/drawing/Colour.h"
#include "richdoc/items/FullLineItemInfo.h"
#include "richdoc/util/DeviceUtils.h"
#include "richedit/table/DVTableHost.h"
#include "richedit/table/DVTableRows.h"

namespace platform {
class TCanvas;
}
namespace richdoc {
class TCustomPrintableDVData;
class TDVDrawLineInfo;
}  // namespace richdoc

namespace richedit {

constexpr int32_t dvsTable = -60;

// Table options (bits of TDVTableOptions, in declaration order).
enum TDVTableOption : uint8_t {
  dvtoEditing,
  dvtoRowSizing,
  dvtoColSizing,
  dvtoRowSelect,
  dvtoColSelect,
  dvtoNoCellSelect,
  dvtoRTFSaveCellPixelBestWidth,
  dvtoRTFAllowAutofit,
  dvtoHideGridLines,
  dvtoOverlappingCorners,
  dvtoCellBelowBorders,
  dvtoIgnoreContentWidth,
  dvtoIgnoreContentHeight,
};
using TDVTableOptions = uint32_t;
constexpr TDVTableOptions DVTableOpt(TDVTableOption o) { return 1u << o; }

enum TDVTablePrintOption : uint8_t { dvtoHalftoneBorders, dvtoRowsSplit, dvtoWhiteBackground };
using TDVTablePrintOptions = uint32_t;
constexpr TDVTablePrintOptions DVTablePrintOpt(TDVTablePrintOption o) { return 1u << o; }

enum TDVTableBorderStyle : uint8_t { dvtbRaised, dvtbLowered, dvtbColor, dvtbRaisedColor, dvtbLoweredColor };

// The result of laying the table out: content widths and heights (padding excluded), where each
// column and row starts inside the table, and the table's size.
struct TDVTableItemFormattingInfo {
  std::vector<int32_t> ColWidths;
  std::vector<int32_t> RowHeights;
  std::vector<int32_t> ColStarts;
  std::vector<int32_t> RowStarts;
  int32_t Width = 0;
  int32_t Height = 0;
  // A layout property changed since: the next measuring lays the table out from scratch.
  bool Stale = false;
  void ResetCounts() {
    ColWidths.clear();
    RowHeights.clear();
    ColStarts.clear();
    RowStarts.clear();
  }
};

// What OnDrawBorder gets; DoDefault false leaves the border undrawn.
struct TDVTableBorderInfo {
  platform::TCanvas* Canvas;
  platform::TRect Rect;
  int Width;
  platform::TColor LightColor, Color, BackgroundColor;
  TDVTableBorderStyle Style;
  bool Printing;
  const richdoc::TDVBooleanRect* VisibleBorders;  // null for the table's own border
  int Row, Col;                                   // -1 for the table's own border
};
using TDVTableDrawBorderEvent = std::function<void(TDVTableBorderInfo& info, bool& doDefault)>;

class TDVUndoRecorder;
class TDVTablePrintPart;
struct TDVTablePrinting;
class TDVTableMouse;
struct TDVTableCellEditing;
class TDVTableUndoRecorder;
class TDVTableInplaceEdit;
class TDVTableItemInfo;

// Before a cell editor opens (automatic false) or a cell's content is changed automatically
// (automatic true); allowEdit comes in true.
using TDVCellEditingEvent =
    std::function<void(TDVTableItemInfo* sender, int row, int col, bool automatic, bool& allowEdit)>;
// After a cell editor has gone; clearing when its content was given back without a reformat.
using TDVCellEndEditEvent = std::function<void(TDVTableItemInfo* sender, int row, int col, bool clearing)>;

// When set, every table's RTF allows its rows to fit their content (off unless an application sets
// it).
inline bool RTFAutofitAlways = false;

class TDVTableItemInfo : public richdoc::TDVFullLineItemInfo,
                         public TDVOrdinalProperties,
                         public TDVInnerSelectionEraser,
                         public TDVInnerStyler {
public:
  // One row of one cell.
  TDVTableItemInfo();
  TDVTableItemInfo(int rowCount, int colCount);
  ~TDVTableItemInfo() override;
  std::string ClassName() const override { return "TDVTableItemInfo"; }
  // Registers kind -60 with the core's item registry (once; later calls do nothing).
  static void Register();

  TDVTableRows& Rows() { return *FRows; }
  const TDVTableRows& Rows() const { return *FRows; }
  TDVTableCellData* GetCell(int row, int col) const { return FRows->GetCell(row, col); }
  const TDVTableItemFormattingInfo& Layout() const { return FLayout; }
  // The left and top at which the table was last painted (client pixels of its view).
  platform::TPoint PaintedAt() const { return FPaintedAt; }
  // Where the table's piece stands now in the client area of its document's control; false when
  // it is not laid out there.
  bool GetClientPos(int& left, int& top) const;
  // A layout property changed: the next measuring formats from scratch.
  void Changed() { FLayout.Stale = true; }
  // Holds the table's lengths to what a table keeps (DVTableTypes.h); where they are read.
  void ClampMeasures();

  // --- properties (call Changed after changing one that moves the cells) ----------------------
  TDVTableOptions Options = DVTableOpt(dvtoEditing) | DVTableOpt(dvtoRowSizing) | DVTableOpt(dvtoColSizing) |
                            DVTableOpt(dvtoRowSelect) | DVTableOpt(dvtoColSelect);
  TDVTablePrintOptions PrintOptions = DVTablePrintOpt(dvtoHalftoneBorders) | DVTablePrintOpt(dvtoRowsSplit);
  TDVHTMLLength BestWidth = 0;
  platform::TColor Color = platform::clWindow;
  int32_t HeadingRowCount = 0;
  platform::AnsiString TextRowSeparator = "\r\n";
  platform::AnsiString TextColSeparator = "\r\n";
  int32_t BorderWidth = 0;
  platform::TColor BorderColor = platform::clWindowText;
  platform::TColor BorderLightColor = platform::clBtnHighlight;
  TDVTableBorderStyle BorderStyle = dvtbRaised;
  int32_t BorderVSpacing = 2;
  int32_t BorderHSpacing = 2;
  int32_t CellBorderWidth = 0;
  platform::TColor CellBorderColor = platform::clWindowText;
  platform::TColor CellBorderLightColor = platform::clBtnHighlight;
  int32_t CellPadding = 1;
  TDVTableBorderStyle CellBorderStyle = dvtbLowered;
  int32_t VRuleWidth = 0;
  platform::TColor VRuleColor = platform::clWindowText;
  int32_t HRuleWidth = 0;
  platform::TColor HRuleColor = platform::clWindowText;
  int32_t CellVSpacing = 2;
  int32_t CellHSpacing = 2;
  bool VOutermostRule = false;
  bool HOutermostRule = false;
  TDVTableDrawBorderEvent OnDrawBorder;
  bool HasOption(TDVTableOption o) const { return (Options & DVTableOpt(o)) != 0; }

  // --- the item in its document ----------------------------------------------------------------
  bool GetItemFlag(int kind) const override;
  bool GetItemFlagForStyle(int kind, const richdoc::TDVStyle* style) const override;
  bool LeftOutOnRead() const override { return FLeftOut; }
  // Cells without items get one empty text item; the cells' items are told too.
  void NotifyInserting(richdoc::TCustomDVData* data, platform::AnsiString& text) override;
  void NotifyInserted(richdoc::TCustomDVData* data, int itemNo) override;
  void NotifyMovedToUndo(int itemNo, richdoc::TCustomDVData* data) override;
  void NotifyMovedFromUndo(int itemNo, richdoc::TCustomDVData* data) override;
  // Loading: a table made by the RTF import (stage 2), by DVF reading (3) or stage 5 does not pass
  // the insertion on to its cells' items (they come with it). Once placed, every item of every cell
  // is told so, in order, and the cells' list markers join the document's marker list.
  void NotifyReadStage(int stage) override;
  void NotifyPlaced(int stage) override;
  // The document that holds the table, null outside one (in an undo list, say).
  richdoc::TCustomDVData* MainDVData() const { return FRows->MainDVData(); }
  // The table's index in its document, -1 outside one.
  int GetItemNo() const;
  // The cells row by row, left to right (positions covered by a merged cell are skipped).
  richdoc::TCustomDVData* GetSubDocuments(std::unique_ptr<richdoc::TDVStoreSubDVData>& store,
                                          richdoc::TDVSubDocKind kind) const override;
  richdoc::TCustomDVFormattedData* GetSubDocAt(int x, int y) override;
  bool OwnsControl(const platform::TControl* control) const override;
  bool OwnsInplaceEditor(const platform::TControl* control) const override;
  // The cells' links take the jump numbers from jumpNo on, row by row. Each cell keeps its areas
  // itself, in its own coordinates: the table hands the mouse over a cell to the cell, which
  // lights and follows them as the document does its own (an open editor collects its own).
  void CollectSubDocJumps(int x, int y, std::vector<richdoc::TDVJumpInfo>& list, int& jumpNo) override;
  // The keyboard focus walks the focusable items of the cells (links, say) from the one it holds
  // on, in reading order; false when none is left (the focus leaves the table).
  bool FindFocusableInSubDoc(bool forward) override;
  void LoseFocus(richdoc::TCustomDVData* data) override;
  // A control in a cell (or in a table nested there) took the focus: the focus stands at its item.
  bool CollectFocusableControl(const platform::TControl* control, richdoc::TCustomDVFormattedData*& data,
                               int& itemNo) override;
  // The focus stands at item itemNo of cell (row, col); the document holding the table focuses it.
  void SetFocusedItem(int row, int col, int itemNo);
  // While the table holds the focus: Tab (Shift+Tab) goes on to the next (previous) focusable
  // item of its cells, Enter follows the focused link.
  bool KeyDown(platform::WORD key, platform::TShiftState shift, richdoc::TCustomDVData* data) override;
  // A link lit in a cell goes out.
  void MouseLeave(richdoc::TCustomDVData* data) override;
  void CollectUsedStyles(std::vector<bool>& textStylesInUse, std::vector<bool>& paraStylesInUse) const override;
  void RenumberStyles(const std::vector<int>& textShift, const std::vector<int>& paraShift) override;

  // --- formatting -------------------------------------------------------------------------------
  int GetMinWidth(const richdoc::TDVScreenAndDevice* device) const override;
  void MeasureInLine(int lineWidth, bool measureFlag, platform::TCanvas* canvas, bool printing, int& width,
                     int& height) override;
  int GetWidthWithSpacing() const override { return FLayout.Width; }
  int GetHeightWithSpacing() const override { return FLayout.Height; }
  int GetWidth() const override { return FLayout.Width; }
  int GetHeight() const override { return FLayout.Height; }
  // Lays the table out for width into record; with force even when the target width did not change.
  void Format(int width, TDVTableItemFormattingInfo& record, platform::TCanvas* canvas, bool force);
  // Hit tests in table coordinates of the screen layout; -1 when nothing is there.
  int FindColumnBorder(int x, int& prevColStart, int& borderX) const;
  int FindRowBorder(int y, int& prevRowStart, int& borderY) const;
  int GetColumnAt(int x) const;
  int GetRowAt(int y) const;
  // The largest index whose start is below pos (0 for fewer than two; the last from its start on).
  static int FindStartIndex(int pos, const std::vector<int32_t>& starts);

  // --- painting ---------------------------------------------------------------------------------
  void PaintFullWidth(platform::TCanvas& canvas, const platform::TRect& rect, uint16_t drawState,
                      richdoc::TCustomDVData* data) override;
  // On a printed page: laid out again in device pixels (the screen layout and the cells are left
  // as they are), borders, rules and spacing scaled to the device, the cells' content printed in
  // their boxes at the device's resolution.
  void Print(platform::TCanvas& canvas, int x, int y, int part, richdoc::TDVDrawLineInfo* info,
             richdoc::TCustomDVData* data) override;
  // Paints the table whose top-left is (left, top), the cells that reach into clipRect.
  void PaintTable(platform::TCanvas& canvas, int left, int top, const platform::TRect& clipRect, bool selected);
  // Under a piece of a cell printed through a bitmap (clipRect: where it prints): the table's
  // background, and from kind 2 on that of the cell being printed.
  void PrintBackground(platform::TCanvas& canvas, const platform::TRect& rect, int kind, int colorMode,
                       const platform::TRect& clipRect) override;

  // --- printing split over pages (DVTablePrint.cpp) ----------------------------------------------
  // The record of a printed table: its layout in device pixels and the parts it is cut into.
  std::unique_ptr<richdoc::TDVDrawLineInfo> CreateDrawLineInfo() const override;
  // The heading rows (at most the row count) are more than none and no cell of the last one
  // reaches below it: only then are they repeated on every page.
  bool HeadingRowsWhole() const;
  // The last (first) row of the band of rows joined by merged cells that holds row: a page break
  // falls only between bands.
  int ExtendRowBlockDown(int row) const;
  int ExtendRowBlockUp(int row) const;

  // The table's background picture and its style (the object exists only while it holds a picture
  // or a style other than dvbsColor); the picture is copied, null or an empty one removes it.
  richdoc::TDVBackground* Background() const { return FBackground.get(); }
  platform::TGraphic* BackgroundImage() const { return FBackground ? FBackground->Image() : nullptr; }
  // In an editor's document both are undoable changes (DVTableOps.cpp).
  void SetBackgroundImage(const platform::TGraphic* value);
  richdoc::TDVItemBackgroundStyle BackgroundStyle() const {
    return FBackground ? FBackground->GetItemBackgroundStyle() : richdoc::dvbsColor;
  }
  void SetBackgroundStyle(richdoc::TDVItemBackgroundStyle value);

  // --- changes that are undone in an editor's document (DVTableOps.cpp) ------------------------------
  // Each is one undo group of kind 13 while the table is in an editor's document that records undo;
  // elsewhere the change is only made. A write of the value a property has records nothing. The
  // caller reformats the document afterwards, as after any change of an item's size.
  // The editor of the document holding the table, null elsewhere (a plain view, a cell, undo).
  TDVTableHost* EditData() const;
  // That editor while the table's changes are recorded there (null while recording is suspended).
  TDVTableHost* RecordingData() const;
  // The table's item number while its editor's document records undo, else -1.
  int UndoItemNo() const;
  // While suspended the table's changes are only made, not recorded; resuming marks the table
  // for a new layout.
  void SuspendUndoRecording();
  void ResumeUndoRecording();
  // The undo and redo groups of an open cell editor go into the document's lists now, the editor
  // staying open: a change of the table recorded next is undone before them.
  void FlushInnerUndo();
  // A published property by name, with the width and size flags of its kind; false for a name
  // the table does not publish. Values are clamped as reading a stored table clamps them.
  bool SetTableProperty(const platform::AnsiString& name, int32_t value);
  void ChangeTableIntProperty(const platform::AnsiString& name, int32_t value, bool affectsWidth, bool affectsSize);
  bool GetOrdProperty(const platform::AnsiString& name, int32_t& value) const override;
  void SetOrdProperty(const platform::AnsiString& name, int32_t value) override;
  void AfterPropertyChange(TDVOrdinalProperties* subObject) override;
  // Cell properties by name (TDVTableCellData::GetOrdProperty) of the cell whose slot is
  // (row, col); EDocViewError "Invalid row or column index" when no cell starts there.
  void ChangeCellIntProperty(const platform::AnsiString& name, bool affectsWidth, bool affectsSize, int col, int row,
                             int32_t value);
  void SetCellBestWidth(TDVHTMLLength value, int col, int row);
  void SetCellBestHeight(int32_t value, int col, int row);
  void SetCellVisibleBorders(int col, int row, bool left, bool top, bool right, bool bottom);
  // The picture is copied (null or an empty one removes it).
  void SetCellBackgroundImage(const platform::TGraphic* graphic, int row, int col);
  // The cell takes source's colours, alignment, borders and background (with withSizes also its
  // best sizes divided by the divisors), as rows and columns inserted as copies do.
  void AssignCellProperties(int row, int col, int heightDivisor, int widthDivisor, bool withSizes,
                            const TDVTableCellData& source);
  // Structural operations; EDocViewError "Invalid row or column index" for bad arguments, with
  // nothing changed. copyIndex: the column (row) whose cells' properties the new cells take, -1
  // for none. flag: the heights (widths) of cut and shortened merged cells are adjusted; for
  // MergeCells, the merge may leave a row or column without a cell of its own.
  void InsertColumns(int index, int count, int copyIndex);
  void InsertRows(int index, int count, int copyIndex);
  void DeleteRows(int index, int count, bool flag);
  void DeleteColumns(int index, int count, bool flag);
  // Deletes the rows that hold no cell of their own (all covered by cells from above).
  void DeleteEmptyRows();
  void MergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool flag);
  // Cuts a merged cell back into cells of one slot each (its content stays in the first); a
  // cell of one slot is left as it is.
  void SplitCell(int row, int col);
  // Empties the cells of the slots (rows[i], cols[i]), keeping their properties.
  void ClearCells(const std::vector<int>& rows, const std::vector<int>& cols);

  // --- styles given to the cells (celledit/DVTableCellStyles.cpp) -------------------------------------------
  // The text style conversion, a paragraph style or the paragraph style conversion given to every
  // cell's content (selectedOnly: the selected cells', as one undo group) through a hidden editor;
  // each cell's undo groups go into one record of the document's undo. Only with dvtoEditing.
  enum TDVCellStyleKind { dvcskTextConversion, dvcskParaStyle, dvcskParaConversion };
  bool ApplyToCells(TDVCellStyleKind kind, int32_t argument, bool selectedOnly,
                    const TDVStyleConversionProc& conversion);
  bool ApplyStyleConversionToCells(int32_t userData, bool selectedOnly,
                                   const TDVStyleConversionProc& conversion) override {
    return ApplyToCells(dvcskTextConversion, userData, selectedOnly, conversion);
  }
  bool ApplyParaStyleToCells(int32_t paraNo, bool selectedOnly) override {
    return ApplyToCells(dvcskParaStyle, paraNo, selectedOnly, nullptr);
  }
  bool ApplyParaStyleConversionToCells(int32_t userData, bool selectedOnly,
                                       const TDVStyleConversionProc& conversion) override {
    return ApplyToCells(dvcskParaConversion, userData, selectedOnly, conversion);
  }

  // --- storage (DVTableStore.cpp) ------------------------------------------------------------------
  // The background picture's file name (string property 3, "filename").
  platform::AnsiString BackgroundImageFileName;
  void WriteExtraPropertyLines(platform::TStringList& lines) const override;
  bool SetStringProperty(int index, const platform::AnsiString& value) override;
  bool GetStringProperty(int index, platform::AnsiString& value) const override;
  void SaveDVF(richdoc::TDVFRecordWriter& writer) const override;
  // False for a damaged stream; the table is then left as it was.
  bool ReadDVFLine(std::string_view line, int lineNo, int lineCount, int dataFormat, platform::AnsiString& text,
                   bool& nextIsBinary) override;
  // The table's component stream; reading raises EReadError for damaged data and changes nothing
  // then.
  // With part, a printed page's share: the heading rows (at most the row count), then the part's
  // rows; a merged cell is cut at the end of the rows saved with it.
  platform::AnsiString SaveTableStream(const TDVTablePrintPart* part = nullptr) const;
  void AppendTableStream(platform::AnsiString& out, const TDVTablePrintPart* part = nullptr) const;
  void LoadTableStream(std::string_view bytes);

  // --- export (DVTableExport.cpp) ------------------------------------------------------------------
  // The colours the table's RTF uses, the cells' documents' included.
  void CollectRTFColors(richdoc::TDVColorList& colors) const override;
  // Row by row, the cells' documents written by the same writers one table level deeper.
  void SaveRTF(richdoc::TDVRTFItemContext& context) const override;
  void SaveHTML(richdoc::TDVHTMLItemContext& context) const override;
  // The cells' text, TextColSeparator between the positions of a row, TextRowSeparator after each.
  platform::AnsiString AsText(int lineWidth, richdoc::TCustomDVData* data) const override;
  bool AsUnicodeText(int lineWidth, richdoc::TCustomDVData* data, platform::AnsiString& text) const override;
  // The colour a cell shows: its own, else the table's, else the background of the table's
  // paragraph, else the document's; clNone when none has one.
  platform::TColor CellColor(const TDVTableCellData& cell) const;

  // The vertical shift of a cell's content inside its box (its real vertical alignment).
  int GetVAlignShift(const TDVTableCellData& cell) const;
  // Under the editor of cell (its client rectangle rect, the content shift pixels below the
  // cell's top): the part of the table's picture behind the cell, else the table's colour (the
  // background of its paragraph when it has none).
  void PaintInplaceBackground(platform::TCanvas& canvas, const platform::TRect& rect, const TDVTableCellData& cell,
                              int shift) const;
  // On the editor of cell (its content shift pixels below the cell's top), inside rect, its client
  // rectangle: the lines the table draws there, which the editor covers. Under the content: the
  // table's border and the borders of the cells the table paints before this one (drawn when
  // the cell has no colour or picture to cover them); over it: its own and the later cells'.
  void PaintInplaceBorders(platform::TCanvas& canvas, const platform::TRect& rect, const TDVTableCellData& cell,
                           int shift, bool underContent);

  // --- cell selection and the mouse (DVTableMouse.cpp) ----------------------------------------------
  // Hit tests in table coordinates: the cell whose box, shrunk by one pixel, holds the point.
  // CellAtPoint tries the cell of the last hit first.
  bool FindCellAtPoint(int x, int y, int& col, int& row) const;
  bool CellAtPoint(int x, int y, int& col, int& row);
  // The cell selection: the rectangle spanned by the start cell and start + offset, widened to
  // whole merged cells.
  void SelectCellRange(int startRow, int startCol, int rowOffset, int colOffset);
  void SelectWholeColumns(int startCol, int colCount);
  void SelectWholeRows(int startRow, int rowCount);
  void ClearCellSelection();
  bool GetSelectedRange(bool useEditedCell, int& topRow, int& rowCount, int& colCount, int& leftCol);
  bool IsCellInSelection(int row, int col) const;
  void MarkSelectedCells();
  // A selection drag from (row, col) begins (mouse captured); false when the document allows no
  // selection.
  bool BeginMouseSelection(int row, int col);
  bool MouseSelecting() const;
  bool HasInnerSelection() const override;
  void ResetInnerSelection() override { ClearCellSelection(); }
  // The cell whose document is the chosen sub-document of the table's document (-1 when none).
  int ChosenRow() const;
  int ChosenCol() const;
  // While locked (around streaming) the table ignores the mouse.
  void LockMouse();
  void UnlockMouse();
  // The selection of the table's document covers the whole table item.
  bool IsInDocumentSelection() const;
  // Whether the selected cells may be emptied: never without dvtoEditing; always without a cell
  // selection or outside an editor's document; else not when a selected cell holds content that
  // may not be deleted.
  bool CanClearSelectedCells() const;
  // Empties the selected cells that OnCellEditing (automatic) allows, as one undo group.
  void ClearSelectedCells();
  bool CanEraseInnerSelection() const override { return CanClearSelectedCells(); }
  void EraseInnerSelection() override { ClearSelectedCells(); }
  // The table leaves its document (into an undo list, where it may be freed): the document lets
  // go of it as the holder of its inner selection, of the mouse and of the drag line, and the
  // cell selection ends.
  void ForgetDocumentMouseState();
  // The changes a drag of a border makes, each one undo group in an editor (nothing without an
  // editor control that allows the change): row gets the height, column the width, both measured
  // from the row's (column's) start to the border's centre. Without keepOthers the next column,
  // unless it has percentage widths, keeps its right border where it is.
  void ResizeRow(int row, int height);
  void ResizeColumn(int col, int width, bool keepOthers);
  bool MouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y, int itemNo,
                 richdoc::TCustomDVData* data) override;
  bool MouseMove(platform::TShiftState shift, int x, int y, int itemNo, richdoc::TCustomDVData* data) override;
  bool MouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y, int itemNo,
               richdoc::TCustomDVData* data) override;

  // --- in-place cell editing (celledit/DVTableEditing.cpp) -----------------------------------------------
  TDVCellEditingEvent OnCellEditing;
  TDVCellEndEditEvent OnCellEndEdit;
  // itemNo -1: the table's own number.
  void StartCellEditing(int itemNo, int row, int col, bool skipEvent, bool rememberClick, bool caretToEnd,
                        bool caretToStart, bool jumpMode);
  void EditCell(int row, int col) { EditCellUnchecked(row, col, false); }
  void EditCellUnchecked(int row, int col, bool force);
  // kind 0: cell (0, 0), caret at its start; 1: the last cell, caret at its end; 2 (3): the top
  // (bottom) cell of the column under x, caret at its start (end). False without rows, without
  // dvtoEditing, for an x in no column and for other kinds.
  bool EditCellByCommand(int kind, int x);
  // The caret coming by the keys opens the cell it reaches (right: the first, left: the last,
  // down and up: the top and bottom cell of the column under x).
  bool TakeCaret(richdoc::TDVCaretMove direction, int x) override;
  void DestroyCellEditor(bool commit);
  // Called by the editor as it goes: its content goes back into the cell.
  void FinishCellEditing(bool editorGoing);
  // Around a reformat or resize: EDVTableInplaceError while the editor is busy.
  void SuspendCellEditing();
  void ResumeCellEditing();
  // The editor and the cell it edits, null when none.
  TDVTableInplaceEdit* GetEditedCell(int& row, int& col) const;
  // The cell next to (row, col) in direction (0 left, 1 up, 2 right, 3 down, 6 next, 7 previous).
  bool NextCell(int row, int col, bool quiet, int& col2, int& row2, int direction) const;
  platform::TWinControl* GetInplaceEditor() const override;
  // The table's piece now shows at (left, top) of the view: an open editor goes over its cell
  // there, and the controls in the cells to their lines.
  void PlaceAt(int left, int top, richdoc::TCustomDVData* data) override;
  void DestroyInplaceEditor() override { DestroyCellEditor(true); }
  // The editor shows whether a selection spreads over several cells.
  void SetEditorSelectedLook(bool on);
  // Whether a mouse press in the editor started a cell selection (the editor may not go now).
  bool EditorBusy() const;
  // A press on the edited cell goes on to its editor, (x, y) in the editor's client coordinates (from
  // the cell's top-left, below its vertical alignment shift), where the release will come too.
  void EditorMouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y);
  // The data of the editor while it edits cell, else null (the cell's content lives there then).
  richdoc::TCustomDVFormattedData* EditorDataOf(const TDVTableCellData& cell) const;
  // An editor open on cell shows the colour the cell shows (and whether the document shows through).
  void RefreshEditorColor(const TDVTableCellData& cell) const;
  // The height of a cell's content: its editor's while one edits it.
  int CellContentHeight(const TDVTableCellData& cell) const;
  // The editor's content changed (its area grew or shrank): the table is laid out again in its
  // document and the editor placed over the cell anew; passChange: the host editor reports a change.
  void CellEditorChanged(bool passChange, bool clearRedo);

private:
  std::unique_ptr<richdoc::TDVBackground> FBackground;
  // Each made on first use, and declared before the grid so that they outlive its cells: the
  // device layout and printing state (DVTablePrint.h), the mouse, the cell selection and the
  // cell holding the keyboard focus (DVTableMouse.h), and an open cell editor
  // (DVTableCellEditing.h).
  std::unique_ptr<TDVTablePrinting> FPrinting;
  std::unique_ptr<TDVTableMouse> FMouse;
  std::unique_ptr<TDVTableCellEditing> FEditing;
  void InitDefaults(int rowCount, int colCount);
  void CopyTableProperties(const TDVTableItemInfo& source);
  // The cells' text for AsText and AsUnicodeText; separators in the document's code page.
  platform::AnsiString CellsText(int lineWidth, const richdoc::TCustomDVData* data, bool unicode) const;
  // A length scaled to the device; a sum over the grid's columns or rows is taken in 64 bits and
  // held to what an int can hold (no table is that large; the layout stays defined if one is).
  int ScaleX(int n) const;
  int ScaleY(int n) const;
  int ScaleSumX(int64_t n) const { return ScaleX(HoldLength(n)); }
  int ScaleSumY(int64_t n) const { return ScaleY(HoldLength(n)); }
  static int HoldLength(int64_t n) { return static_cast<int>(std::clamp<int64_t>(n, -MaxTableLayoutLength, MaxTableLayoutLength)); }
  int GetFixedWidth() const;
  int GetPaddingWidth() const { return ScaleSumX(int64_t{FRows->GetColCount()} * 2 * CellPadding); }
  bool AllColumnsFixed() const;
  platform::TCanvas* FormatCanvas(platform::TCanvas* canvas) const;
  // The formatted document holding the table (null elsewhere).
  richdoc::TCustomDVFormattedData* FormattedMain() const;

  // One run of the width algorithm over FWork (see DVTableFormat.cpp).
  struct TWidthRun;
  void DistributeSpanWidth(TWidthRun& run, int row, int col, int need, int depth, bool minMode, int kind) const;
  // Format's phases: the columns' minimum widths (with the cells spanning columns); percent columns
  // growing towards their share (percent gets each column's share); pixel columns taking their
  // widths; the room left shared out; the rows' heights and the table's height.
  void MeasureMinWidths(TWidthRun& run, platform::TCanvas* canvas) const;
  void GrowPercentColumns(TWidthRun& run, std::vector<int64_t>& percent) const;
  void GrowPixelColumns(TWidthRun& run) const;
  void ShareExtraWidth(TWidthRun& run, const std::vector<int64_t>& percent) const;
  void MeasureRows(TDVTableItemFormattingInfo& record) const;
  // Lays the table out width device pixels wide into record (the cells keep their screen boxes).
  void FormatForDevice(int width, const richdoc::TDVScreenAndDevice& scale, TDVTableItemFormattingInfo& record,
                       platform::TCanvas* canvas);
  void PlaceColumns(TDVTableItemFormattingInfo& record, platform::TCanvas* canvas);
  void PlaceRows(TDVTableItemFormattingInfo& record);
  void DistributeSpanHeight(TDVTableItemFormattingInfo& record);

  void PaintCell(platform::TCanvas& canvas, int left, int top, const platform::TRect& clipRect, TDVTableCellData& cell,
                 int row, int col, bool selected, platform::TColor selColor);
  // Lines the table at (left, top) draws inside clipRect, in the order it paints them, up to the
  // edited cell (the table's border and the borders of the cells before it) or from it on.
  void PaintBorders(platform::TCanvas& canvas, int left, int top, const platform::TRect& clipRect,
                    const TDVTableCellData* edited, bool underEdited);
  // The border of the cell whose box (padding included) is box.
  void PaintCellBorder(platform::TCanvas& canvas, const platform::TRect& box, const TDVTableCellData& cell, int row,
                       int col, const platform::TRect& clipRect);
  // The cell's box (padding included) in the table as laid out in record.
  platform::TRect CellBoxIn(const TDVTableItemFormattingInfo& record, const TDVTableCellData& cell, int row,
                            int col) const;
  // widthX is the thickness of the left and right sides, widthY of the top and bottom ones (they
  // differ on a printer whose resolution differs across and down).
  void DrawBorder(platform::TCanvas& canvas, const platform::TRect& box, int widthX, int widthY, TDVTableBorderStyle style,
                  platform::TColor color, platform::TColor lightColor, platform::TColor backgroundColor,
                  const richdoc::TDVBooleanRect* visible, int row, int col, const platform::TRect& clipRect);
  bool InEditor() const;
  // While printing (else as they are): a background colour white with dvtoWhiteBackground (none
  // stays none), else through the printer's colour mode; a line colour through the colour mode.
  platform::TColor PrintBackColor(platform::TColor color) const;
  platform::TColor PrintLineColor(platform::TColor color) const;

  // Sets the table's picture back without recording.
  friend class TDVUndoModifyBackgroundImage;
  // Connects the grid's steps to the table undo records; outlives the grid.
  std::unique_ptr<TDVTableUndoRecorder> FUndoRecorder;
  std::unique_ptr<TDVTableRows> FRows;
  TDVTableItemFormattingInfo FLayout;
  platform::TPoint FPaintedAt{0, 0};
  // The device state, made on first use.
  TDVTablePrinting& Printing();
  // The device the layout is being made for, null on screen.
  const richdoc::TDVScreenAndDevice* DeviceScale() const;
  // Null on screen (the state is made only for a device).
  void SetDeviceScale(const richdoc::TDVScreenAndDevice* scale);
  // While printing: the page, else null.
  richdoc::TCustomPrintableDVData* PrintPage() const;
  // A cell starts at (row, col).
  bool HasCellAt(int row, int col) const;
  bool FLeftOut = false;  // read from a record nested deeper than tables may lie
  bool FCellsNeedInserted = true;

  // --- cell selection and the mouse (DVTableMouse.cpp) ---
  bool SelectionAllowed() const;
  // The point lies inside the cell less its padding on every side.
  bool InsideCellContent(const TDVTableCellData& cell, int x, int y) const;
  void RepaintAndReportSelection(bool report);
  void FocusHostControl();
  // Whether the editor control over the table's document allows a change now.
  bool CanChange() const;
  // The centre of border k of the columns: 1 .. count, count the right edge.
  int ColumnBorderCentre(int k) const;
  // change (of cell sizes or contents) as one undo group of the editor; then the item is
  // reformatted, the control repainted and the change reported.
  void ChangeInUndoGroup(const std::function<void()>& change);
  // ApplyToCells' work in the hidden editor; true when a cell changed.
  bool RestyleCells(TDVCellStyleKind kind, int32_t argument, bool selectedOnly, const TDVStyleConversionProc& conversion);
  // Column col's cells take the width (see ResizeColumn), the next column left as it is.
  void SetColumnWidth(int col, int width);
  friend class TDVTableMouse;
  TDVTableMouse& Mouse();

  // --- in-place cell editing (celledit/DVTableEditing.cpp) ---
  TDVTableCellEditing& Editing();
  // The open editor, null when none.
  TDVTableInplaceEdit* CellEditor() const;
  // The editor's bounds over its cell (client pixels of the host view); false when the table is not
  // laid out in its document.
  bool EditorBounds(const TDVTableCellData& cell, platform::TRect& bounds) const;
  // Those bounds for the table's piece at (tableLeft, tableTop).
  platform::TRect EditorBoundsAt(const TDVTableCellData& cell, int tableLeft, int tableTop) const;
  void PlaceEditor();
  // The editor's undo and redo groups into the host's lists as one cell-edit record each.
  void MoveEditorUndo(TDVUndoRecorder& host);
};

}  // namespace richedit
