#pragma once
// A table cell: a complete nested document (items, paragraphs, checkpoints) with the cell's visual
// properties, its span in the grid, its box inside the table after formatting, and the answers the
// core asks of a nested document. It lives in one slot of a TDVTableRow, which owns it, or is
// parked in an undo record (ParkedIn set, no row); while parked, what would reach the table goes
// to the document that owns the record.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/AnsiString.h"
#include "platform/gfx/drawing/Colour.h"
#include "richdoc/background/DVBackground.h"
#include "richdoc/format/DVItemFormattedData.h"
#include "richdoc/items/StoreSubDVData.h"
#include "richdoc/styles/DVBooleanRect.h"
#include "richdoc/util/DeviceUtils.h"
#include "richedit/table/DVTableTypes.h"
#include "richedit/undo/ItemProperties.h"

namespace platform {
class TGraphic;
}

namespace richedit {

class TDVTableRow;
class TDVTableRows;
class TDVTableParking;
class TDVTableStoreSubDVData;

// The background picture and style of a cell or a table: the background object exists only
// while it holds a picture or a style other than dvbsColor. The picture is copied (null or an
// empty picture removes it).
void SetTableBackgroundImage(std::unique_ptr<richdoc::TDVBackground>& background, const platform::TGraphic* value,
                             richdoc::TCustomDVData* data);
void SetTableBackgroundStyle(std::unique_ptr<richdoc::TDVBackground>& background, richdoc::TDVItemBackgroundStyle value);

class TDVTableCellData : public richdoc::TDVItemFormattedData, public TDVOrdinalProperties {
public:
  // A new cell holds one empty text item of text style 0 and paragraph style 0: a cell is never
  // without an item.
  explicit TDVTableCellData(TDVTableRow* row);
  ~TDVTableCellData() override;
  std::string ClassName() const override { return "TDVTableCellData"; }

  // --- properties --------------------------------------------------------------------------------
  platform::TColor Color() const { return FColor; }
  // An editor open on the cell takes the colour it shows now.
  void SetColor(platform::TColor value);
  TDVCellVAlign VAlign() const { return FVAlign; }
  void SetVAlign(TDVCellVAlign value) { FVAlign = value; }
  TDVHTMLLength BestWidth() const { return FBestWidth; }
  void SetBestWidth(TDVHTMLLength value) { FBestWidth = std::clamp(value, MinTableBestPercent, MaxTableBestSize); }
  int32_t BestHeight() const { return FBestHeight; }
  void SetBestHeight(int32_t value) { FBestHeight = std::clamp(value, 0, MaxTableBestSize); }
  // Changing a span changes which positions the cell covers: the grid's index is renewed.
  int32_t RowSpan() const { return FRowSpan; }
  void SetRowSpan(int32_t value);
  int32_t ColSpan() const { return FColSpan; }
  void SetColSpan(int32_t value);
  const richdoc::TDVBooleanRect& VisibleBorders() const { return FVisibleBorders; }
  void SetVisibleBorders(const richdoc::TDVBooleanRect& value) { FVisibleBorders.Assign(&value); }
  platform::TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(platform::TColor value) { FBorderColor = value; }
  platform::TColor BorderLightColor() const { return FBorderLightColor; }
  void SetBorderLightColor(platform::TColor value) { FBorderLightColor = value; }
  const platform::AnsiString& BackgroundImageFileName() const { return FBackgroundImageFileName; }
  void SetBackgroundImageFileName(const platform::AnsiString& value) { FBackgroundImageFileName = value; }
  // The background exists only while it holds a picture or a style other than dvbsColor.
  richdoc::TDVBackground* Background() const { return FBackground.get(); }
  platform::TGraphic* BackgroundImage() const { return FBackground ? FBackground->Image() : nullptr; }
  // Copies the picture (null or an empty picture removes it).
  void SetBackgroundImage(const platform::TGraphic* value);
  richdoc::TDVItemBackgroundStyle BackgroundStyle() const;
  void SetBackgroundStyle(richdoc::TDVItemBackgroundStyle value);
  // The properties the table's undo records change by name: "Color", "BorderColor",
  // "BorderLightColor", "VAlign", "BackgroundStyle", "BestWidth", "BestHeight" (enumerations are
  // clamped to their range).
  bool GetOrdProperty(const platform::AnsiString& name, int32_t& value) const override;
  void SetOrdProperty(const platform::AnsiString& name, int32_t value) override;

  // The box inside the table, padding included, set by formatting.
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;

  // --- the grid's links -------------------------------------------------------------------------
  TDVTableRow* Row() const { return FRow; }
  void SetRow(TDVTableRow* row) { FRow = row; }
  TDVTableParking* ParkedIn() const { return FParkedIn; }
  // Null while parked or when a link is missing.
  TDVTableRows* GetRows() const;
  // The table's marks (dvcs...), kept apart from the document state the core reads.
  uint32_t CellMarks() const { return FCellMarks; }
  void SetCellMark(uint32_t mark, bool on) { FCellMarks = on ? FCellMarks | mark : FCellMarks & ~mark; }

  // --- operations ---------------------------------------------------------------------------------
  // Color, border colours, borders, alignment and background; with includeSizes also BestWidth and
  // BestHeight divided by the divisors (truncating toward zero). Spans are not copied.
  void AssignProperties(const TDVTableCellData& source, bool includeSizes, int colDivisor, int rowDivisor);
  void AssignPosition(const TDVTableCellData& source);
  // Strict: the one empty text item of styles 0 and 0 a new cell has is no content; otherwise any
  // non-empty text or non-text item is.
  bool HasContent(bool strict);
  // The cell's alignment, else the row's, else dvcMiddle.
  TDVCellVAlign GetRealVAlign() const;
  // The larger of the content height and BestHeight (content ignored with a BestHeight when asked).
  int GetCellHeight(bool ignoreContentHeight);
  // 0 without items; the paragraph indents for one empty text item; else the document's minimum
  // width (10 when that is 0).
  int GetCellMinWidth(const richdoc::TDVScreenAndDevice* scale, platform::TCanvas* canvas);
  // Some item may not be deleted (delete-protected text style or an unremovable item).
  bool HasProtectedContent() const;
  // Gives the last count items to dest, as they are; this cell keeps the rest (the objects move).
  void MoveTailItemsTo(TDVTableCellData& dest, int count);

  // Takes the cell out of the document into an undo record, and back.
  void Park(TDVTableParking* record);
  void Unpark(TDVTableRow* row);

  // --- what the core asks of a nested document ---------------------------------------------------
  // The in-place editor's data while the table's editor edits this cell (the content is there).
  richdoc::TCustomDVData* GetActiveData() override;
  richdoc::TCustomDVData* GetParentData() const override;
  richdoc::TCustomDVData* GetOuterParentData() const override;
  uint32_t GetState() const override;
  // Keeps the bits the document above does not hold.
  void SetState(uint32_t value) override;
  // The document's options without dvoClientTextWidth.
  richdoc::TDVOptions GetOptions() const override;
  void ItemAction(richdoc::TDVItemAction action, richdoc::TCustomDVItemInfo* item, platform::AnsiString& text,
                  richdoc::TCustomDVData* data) override;
  void DoControlAction(richdoc::TDVControlAction action, int itemNo, richdoc::TCustomDVItemInfo* item) override;
  bool PageBreaksAllowed() const override { return false; }
  platform::TWinControl* GetParentControl() override;
  platform::TCanvas* GetCanvas() override;
  void ShowRect(int x, int y, int w, int h) override;
  // The rectangle comes where the table was last painted (the table's mouse events make that its
  // own origin); the document holding the table repaints it where the table stands now.
  void InvalidateRect(const platform::TRect& rect) override;
  // The focus standing at one of the cell's items is the table's, at this cell.
  void SetFocusedItemNo(int itemNo) override;
  // A link in the cell is followed, reported and shows its cursor as one of the outermost
  // document's.
  void DoJump(int id) override;
  bool IsJumpAssigned() const override;
  void DoDVMouseMove(int id) override;
  void SetControlCursor(int16_t cursor) override;
  // The focus is the focus of the view showing the table.
  bool IsControlFocused() const override;
  // A cell of the table's cell selection shows its text in the selection's text colour.
  bool PaintsAllSelected() const override { return (FCellMarks & dvcsSelected) != 0; }
  richdoc::TDVBackground* GetBackground() override { return FBackground.get(); }
  // The table's item number in its document and the table item (-1 and null without one).
  void GetParentInfo(int& parentItemNo, richdoc::TCustomDVItemInfo*& location) const override;
  // The cell's row and column in its grid (found by searching the rows); false when not in one.
  bool GetCellPosition(int& row, int& col) const;
  // The cell's place for walks over the table's nested documents; null when not in a grid.
  std::unique_ptr<TDVTableStoreSubDVData> GetLocation() const;
  richdoc::TCustomDVData* GetChosenDVData() override { return FChosenDVData; }
  richdoc::TCustomDVItemInfo* GetChosenItem() override { return FChosenItem; }
  void SetChosenData(richdoc::TCustomDVData* data, richdoc::TCustomDVItemInfo* item) override;
  void ReleaseChosenData(richdoc::TCustomDVData* data) override;
  void Deselect(richdoc::TCustomDVFormattedData* newSubData, bool fireEvent) override;
  richdoc::TDVMarkerList* GetMarkers(bool allowCreate) override;
  // The room the table gives the content (the box without padding), and where the content stands:
  // the origin inside the table, the scroll positions that put it where the table was painted,
  // and the shift of its vertical alignment. All 0 outside a table item.
  int GetViewWidth() const override;
  int GetViewHeight() const override;
  platform::TPoint GetOrigin() const override;
  int GetHScrollPos() const override;
  int GetVScrollPos() const override;
  int GetVAlignOffset() const override;

private:
  // The document that holds the table, or the one that owns the record the cell is parked in.
  richdoc::TCustomDVData* HostData() const;
  int TableItemNo() const;
  // The table item holding the grid, null when none does.
  const class TDVTableItemInfo* TableItem() const;

  TDVTableRow* FRow;
  TDVTableParking* FParkedIn = nullptr;
  platform::TColor FColor = platform::clNone;
  TDVCellVAlign FVAlign = dvcVDefault;
  TDVHTMLLength FBestWidth = 0;
  int32_t FBestHeight = 0;
  int32_t FRowSpan = 1;
  int32_t FColSpan = 1;
  richdoc::TDVBooleanRect FVisibleBorders{true};
  richdoc::TCustomDVData* FChosenDVData = nullptr;
  richdoc::TCustomDVItemInfo* FChosenItem = nullptr;
  platform::TColor FBorderColor = platform::clNone;
  platform::TColor FBorderLightColor = platform::clNone;
  std::unique_ptr<richdoc::TDVBackground> FBackground;
  platform::AnsiString FBackgroundImageFileName;
  uint32_t FCellMarks = 0;
  uint32_t FOwnState = 0;
};

// A cell's place in its table, for walks over the table's nested documents: positions compare in
// reading order.
class TDVTableStoreSubDVData : public richdoc::TDVStoreSubDVData {
public:
  TDVTableStoreSubDVData(int32_t row, int32_t col) : Row(row), Col(col) {}
  std::unique_ptr<richdoc::TDVStoreSubDVData> Duplicate() const override {
    return std::make_unique<TDVTableStoreSubDVData>(*this);
  }
  int Compare(const richdoc::TDVStoreSubDVData& other) const override;

  int32_t Row;
  int32_t Col;
};

}  // namespace richedit
