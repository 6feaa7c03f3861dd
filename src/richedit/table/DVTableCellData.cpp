/*
 * Connects a table cell, itself a nested document, to the table around it and to the document that
 * holds that table. Requests the cell cannot answer alone, such as state, options, canvas,
 * scrolling and item actions, go through HostData, which picks the parking record's document for a
 * parked cell and otherwise follows row, rows and main document. Geometry and editor questions go
 * through TableItem, which yields null outside a table item, so those answers fall back to zero or
 * to the cell's own data. Park and Unpark switch between the two situations, and the order of
 * their steps decides which document the items see while being notified. Content checks and width
 * measuring read GetActiveData, because an open in-place editor holds the current content.
 */
#include "richedit/table/DVTableCellData.h"

#include <algorithm>

#include "platform/gfx/bitmaps/Graphic.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/view/CustomDocView.h"
#include "richdoc/view/DocViewDVData.h"
#include "richedit/table/DVTableItemInfo.h"
#include "richedit/table/DVTableRecorder.h"
#include "richedit/table/DVTableRows.h"

namespace richedit {

using richdoc::TCustomDVData;
using richdoc::TCustomDVFormattedData;
using richdoc::TCustomDVItemInfo;

TDVTableCellData::TDVTableCellData(TDVTableRow* row) : TDVItemFormattedData(nullptr, nullptr), FRow(row) {
  // This single empty item is what HasContent(true) recognises as a cell nobody has filled.
  AddText("", 0, 0);
}

TDVTableCellData::~TDVTableCellData() = default;

TDVTableRows* TDVTableCellData::GetRows() const { return FRow ? FRow->Rows() : nullptr; }

void TDVTableCellData::SetColor(platform::TColor value) {
  FColor = value;
  // The field is set first, because the table is handed the cell itself and not the new colour.
  if (const TDVTableItemInfo* table = TableItem()) table->RefreshEditorColor(*this);
}

void TDVTableCellData::SetRowSpan(int32_t value) {
  FRowSpan = value;
  // A parked cell has no rows, so only the number changes then.
  if (TDVTableRows* rows = GetRows()) rows->InvalidateCover();
}

void TDVTableCellData::SetColSpan(int32_t value) {
  FColSpan = value;
  if (TDVTableRows* rows = GetRows()) rows->InvalidateCover();
}

void SetTableBackgroundImage(std::unique_ptr<richdoc::TDVBackground>& background, const platform::TGraphic* value,
                             richdoc::TCustomDVData* data) {
  // Also covers passing the background's own picture back in, which would otherwise be copied onto
  // itself, and null when there is no picture yet.
  if (value == (background ? background->Image() : nullptr)) return;
  if (value && !value->Empty()) {
    if (!background) background = std::make_unique<richdoc::TDVBackground>();
    background->SetImage(*value, data);
  } else if (background) {
    background->ClearImage();
  }
  // Clearing the picture may leave nothing but the default style, and the object must not outlive
  // that; with another style still set it stays.
  if (background && background->IsColorOnly()) background.reset();
}

void SetTableBackgroundStyle(std::unique_ptr<richdoc::TDVBackground>& background,
                             richdoc::TDVItemBackgroundStyle value) {
  // Setting dvbsColor where no background exists creates nothing, since an absent background
  // already reads as dvbsColor.
  if (value != richdoc::dvbsColor && !background) background = std::make_unique<richdoc::TDVBackground>();
  if (background) {
    background->SetItemBackgroundStyle(value);
    if (background->IsColorOnly()) background.reset();
  }
}

void TDVTableCellData::SetBackgroundImage(const platform::TGraphic* value) {
  SetTableBackgroundImage(FBackground, value, HostData());
}

richdoc::TDVItemBackgroundStyle TDVTableCellData::BackgroundStyle() const {
  return FBackground ? FBackground->GetItemBackgroundStyle() : richdoc::dvbsColor;
}

void TDVTableCellData::SetBackgroundStyle(richdoc::TDVItemBackgroundStyle value) {
  SetTableBackgroundStyle(FBackground, value);
}

namespace {

// A cell property by name: how to read it and write it.
struct TCellOrdProperty {
  const char* Name;
  // Plain function pointers suffice because the table's lambdas capture nothing; they work only on
  // the cell passed in.
  int32_t (*Get)(const TDVTableCellData&);
  void (*Set)(TDVTableCellData&, int32_t);
};

// Writing goes through the cell's setters and not its fields, so a change by name has the same
// side effects as a direct one: "Color" refreshes an open editor, and the best sizes are clamped
// by their setters.
const TCellOrdProperty CellOrdProperties[] = {
    {"Color", [](const TDVTableCellData& c) { return static_cast<int32_t>(c.Color()); },
     [](TDVTableCellData& c, int32_t v) { c.SetColor(static_cast<platform::TColor>(v)); }},
    {"BorderColor", [](const TDVTableCellData& c) { return static_cast<int32_t>(c.BorderColor()); },
     [](TDVTableCellData& c, int32_t v) { c.SetBorderColor(static_cast<platform::TColor>(v)); }},
    {"BorderLightColor", [](const TDVTableCellData& c) { return static_cast<int32_t>(c.BorderLightColor()); },
     [](TDVTableCellData& c, int32_t v) { c.SetBorderLightColor(static_cast<platform::TColor>(v)); }},
    {"VAlign", [](const TDVTableCellData& c) { return static_cast<int32_t>(c.VAlign()); },
     [](TDVTableCellData& c, int32_t v) {
       // Clamping comes before the cast so that an arbitrary integer cannot become a value outside
       // the enumeration: anything below dvcTop becomes dvcTop, and anything above dvcVDefault
       // becomes dvcVDefault.
       c.SetVAlign(static_cast<TDVCellVAlign>(std::clamp<int32_t>(v, dvcTop, dvcVDefault)));
     }},
    {"BackgroundStyle", [](const TDVTableCellData& c) { return static_cast<int32_t>(c.BackgroundStyle()); },
     [](TDVTableCellData& c, int32_t v) {
       c.SetBackgroundStyle(static_cast<richdoc::TDVItemBackgroundStyle>(
           std::clamp<int32_t>(v, richdoc::dvbsColor, richdoc::dvbsCentered)));
     }},
    {"BestWidth", [](const TDVTableCellData& c) { return c.BestWidth(); },
     [](TDVTableCellData& c, int32_t v) { c.SetBestWidth(v); }},
    {"BestHeight", [](const TDVTableCellData& c) { return c.BestHeight(); },
     [](TDVTableCellData& c, int32_t v) { c.SetBestHeight(v); }},
};

// Null for an unknown name; GetOrdProperty turns that into false and leaves value untouched, while
// SetOrdProperty silently does nothing.
const TCellOrdProperty* FindCellOrdProperty(const platform::AnsiString& name) {
  for (const TCellOrdProperty& p : CellOrdProperties)
    if (platform::SameText(name, p.Name)) return &p;
  return nullptr;
}

}  // namespace

bool TDVTableCellData::GetOrdProperty(const platform::AnsiString& name, int32_t& value) const {
  const TCellOrdProperty* p = FindCellOrdProperty(name);
  if (!p) return false;
  value = p->Get(*this);
  return true;
}

void TDVTableCellData::SetOrdProperty(const platform::AnsiString& name, int32_t value) {
  if (const TCellOrdProperty* p = FindCellOrdProperty(name)) p->Set(*this, value);
}

void TDVTableCellData::AssignProperties(const TDVTableCellData& source, bool includeSizes, int colDivisor,
                                        int rowDivisor) {
  // The colours are copied field to field, so unlike SetColor this does not reach an editor open
  // on the cell.
  FColor = source.FColor;
  FBorderColor = source.FBorderColor;
  FBorderLightColor = source.FBorderLightColor;
  FVisibleBorders.Assign(&source.FVisibleBorders);
  FVAlign = source.FVAlign;
  // Picture and style go through the setters because the background object must be created or
  // dropped to match the source. If the source has neither, the first call removes the picture and
  // the second resets the style, after which no object remains.
  SetBackgroundImage(source.BackgroundImage());
  SetBackgroundStyle(source.BackgroundStyle());
  FBackgroundImageFileName = source.FBackgroundImageFileName;
  if (includeSizes) {
    // C++ division truncates toward zero, as the stored sizes expect.
    FBestWidth = source.FBestWidth / (colDivisor != 0 ? colDivisor : 1);
    // A divisor of 0 counts as 1. A height of 101 shared by 2 rows gives 50 for each, so the odd
    // unit is lost and the parts need not add up to the source.
    FBestHeight = source.FBestHeight / (rowDivisor != 0 ? rowDivisor : 1);
  }
}

void TDVTableCellData::AssignPosition(const TDVTableCellData& source) {
  Left = source.Left;
  Top = source.Top;
  Width = source.Width;
  Height = source.Height;
}

bool TDVTableCellData::HasContent(bool strict) {
  // While the cell is being edited, the editor's items are the ones counted.
  TCustomDVData* data = GetActiveData();
  const int count = data->GetItemCount();
  if (count > 1) return true;
  if (count == 0) return false;
  const TCustomDVItemInfo* item = data->GetItem(0);
  // Text items have a style number of 0 or more; negative numbers mark other kinds of item, which
  // count as content even without text.
  const bool text = item->StyleNo >= 0;
  const bool emptyText = text && data->GetItemTextRaw(0).empty();
  // One empty text item with StyleNo 1 and ParaNo 0 is content when strict, since its formatting
  // would be lost, but not otherwise.
  if (strict) return !(emptyText && item->StyleNo == 0 && item->ParaNo == 0);
  return !text || !emptyText;
}

TDVCellVAlign TDVTableCellData::GetRealVAlign() const {
  if (FVAlign != dvcVDefault) return FVAlign;
  if (FRow && FRow->VAlign() != dvcVDefault) return FRow->VAlign();
  return dvcMiddle;
}

int TDVTableCellData::GetCellHeight(bool ignoreContentHeight) {
  const TDVTableItemInfo* table = TableItem();
  // The content is skipped only if a best height exists to take its place. With FBestHeight 40 and
  // content 60 the result is 60, or 40 when content is ignored; with FBestHeight 0 the content is
  // measured either way. Without a table item the cell's own document height is used.
  const int content = FBestHeight != 0 && ignoreContentHeight ? 0
                      : table                                  ? table->CellContentHeight(*this)
                                                               : DocumentHeight();
  return std::max(content, static_cast<int>(FBestHeight));
}

int TDVTableCellData::GetCellMinWidth(const richdoc::TDVScreenAndDevice* scale, platform::TCanvas* canvas) {
  TCustomDVData* data = GetActiveData();
  if (data->GetItemCount() == 0) return 0;
  // An empty text item has no words to measure, so only its paragraph's indents claim room: 10, 20
  // and 5 give 35, converted to device units if a scale is given. A missing style sheet or a
  // paragraph number outside it gives 0.
  if (data->GetItemCount() == 1 && data->GetItem(0)->StyleNo >= 0 && data->GetItemTextRaw(0).empty()) {
    const richdoc::TDVStyle* style = GetDVStyle();
    const int paraNo = data->GetItem(0)->ParaNo;
    if (!style || paraNo < 0 || paraNo >= style->ParaStyles().Count()) return 0;
    const richdoc::TParaInfo* para = style->ParaStyles().Items(paraNo);
    const int indents = para->FirstIndent() + para->LeftIndent() + para->RightIndent();
    return scale ? richdoc::XToDevice(indents, *scale) : indents;
  }
  auto* formatted = dynamic_cast<TCustomDVFormattedData*>(data);
  const int width = formatted ? formatted->GetDocumentMinWidth(canvas, scale) : 0;
  return width == 0 ? 10 : width;
}

bool TDVTableCellData::HasProtectedContent() const {
  // Without a style sheet nothing is protected.
  if (!GetDVStyle()) return false;
  for (int i = 0; i < GetItemCount(); ++i)
    if (IsItemProtected(i, richdoc::dvprDeleteProtect)) return true;
  return false;
}

void TDVTableCellData::MoveTailItemsTo(TDVTableCellData& dest, int count) {
  // With 5 items and count 2, keep is 3 and items 3 and 4 move in their old order. A count below 1
  // or above the number of items changes nothing.
  const int keep = GetItemCount() - count;
  if (count <= 0 || keep < 0) return;
  for (int i = keep; i < GetItemCount(); ++i) {
    TCustomDVItemInfo* item = GetItem(i);
    // Checkpoints and list markers are registered with the document that holds the item.
    UnlinkCheckpoint(item->Checkpoint(), true);
    if (item->StyleNo == richdoc::dvsListMarker)
      RemoveMarkerFromList(static_cast<richdoc::TDVMarkerItemInfo*>(item), true);
    // Ownership passes to dest here while this cell's list still holds the pointer, so the slots
    // must be removed afterwards without deleting the objects. Removing them only after the loop
    // also keeps the index i valid.
    dest.AddItemAsIs(GetItemTextRaw(i), std::unique_ptr<TCustomDVItemInfo>(item));
  }
  // The objects live in dest now: the slots go without freeing them.
  Items().DeleteRange(keep, count);
}

void TDVTableCellData::Park(TDVTableParking* record) {
  // The view and the items are told before the links change, while HostData still leads through
  // the row to the table's document. Once FRow is null the cell can no longer find its way there.
  if (auto* root = dynamic_cast<richdoc::TDocViewDVData*>(GetRootData()); root && root->View())
    root->View()->NotifyCellRemoved(this);
  for (int i = 0; i < GetItemCount(); ++i) GetItem(i)->NotifyMovedToUndo(i, this);
  FParkedIn = record;
  FRow = nullptr;
}

void TDVTableCellData::Unpark(TDVTableRow* row) {
  // The reverse order of Park: the links are restored first, so that the items are notified when
  // HostData already answers with the table's document. FParkedIn must be cleared, because
  // HostData prefers it to the row.
  FParkedIn = nullptr;
  FRow = row;
  for (int i = 0; i < GetItemCount(); ++i) GetItem(i)->NotifyMovedFromUndo(i, this);
}

TCustomDVData* TDVTableCellData::HostData() const {
  if (FParkedIn) return FParkedIn->GetParkingData();
  const TDVTableRows* rows = GetRows();
  return rows ? rows->MainDVData() : nullptr;
}

int TDVTableCellData::TableItemNo() const {
  const TDVTableRows* rows = GetRows();
  // Gives -1 for a parked cell as well, since it has no row and therefore no rows. GetMarkers
  // relies on this to recognise a table that is in no document.
  if (!rows || !rows->MainDVData() || !rows->Table()) return -1;
  return rows->MainDVData()->GetItemNo(rows->Table());
}

TCustomDVData* TDVTableCellData::GetActiveData() {
  const TDVTableItemInfo* table = TableItem();
  // The table returns data only if its editor is open on this very cell; for the other cells the
  // result is the cell itself.
  TCustomDVFormattedData* editor = table ? table->EditorDataOf(*this) : nullptr;
  return editor ? static_cast<TCustomDVData*>(editor) : this;
}

TCustomDVData* TDVTableCellData::GetParentData() const { return HostData(); }

TCustomDVData* TDVTableCellData::GetOuterParentData() const {
  TCustomDVData* host = HostData();
  return host ? host->GetOuterParentData() : nullptr;
}

uint32_t TDVTableCellData::GetState() const {
  const TCustomDVData* host = HostData();
  const uint32_t inherited = host ? host->GetState() & ~richdoc::dvstMainViewData : 0;
  // The host's bits are read afresh on each call, so a change above shows in the cell at once.
  // dvstMainViewData is held back because it describes the host and not a document nested in it.
  return inherited | FOwnState;
}

void TDVTableCellData::SetState(uint32_t value) {
  const TCustomDVData* host = HostData();
  const uint32_t inherited = host ? host->GetState() & ~richdoc::dvstMainViewData : 0;
  // Storing only the difference keeps inherited bits from sticking. If the host holds 5 (without
  // dvstMainViewData) and value is 7, FOwnState becomes 2; when the host later drops to 4, the
  // cell reads 6. A bit the host holds cannot be cleared from here.
  FOwnState = value & ~inherited;
}

richdoc::TDVOptions TDVTableCellData::GetOptions() const {
  const TCustomDVData* host = HostData();
  return host ? host->GetOptions() & ~richdoc::dvoClientTextWidth : 0;
}

void TDVTableCellData::ItemAction(richdoc::TDVItemAction action, TCustomDVItemInfo* item, platform::AnsiString& text,
                                  TCustomDVData* data) {
  if (TCustomDVData* host = HostData()) host->ItemAction(action, item, text, data);
}

void TDVTableCellData::DoControlAction(richdoc::TDVControlAction action, int /*itemNo*/, TCustomDVItemInfo* item) {
  TCustomDVData* host = HostData();
  if (!host) return;
  // The host knows the table and not the items inside the cell, so the cell's item number is
  // replaced by the table's, or by -1 while parked.
  host->DoControlAction(action, FParkedIn ? -1 : TableItemNo(), item);
}

platform::TWinControl* TDVTableCellData::GetParentControl() {
  TCustomDVData* host = HostData();
  return host ? host->GetParentControl() : nullptr;
}

platform::TCanvas* TDVTableCellData::GetCanvas() {
  auto* host = dynamic_cast<TCustomDVFormattedData*>(HostData());
  return host ? host->GetCanvas() : nullptr;
}

void TDVTableCellData::ShowRect(int x, int y, int w, int h) {
  auto* host = dynamic_cast<TCustomDVFormattedData*>(HostData());
  if (!host) return;
  const platform::TPoint origin = GetOrigin();
  // Moves the rectangle from the content's coordinates to the table's: with Left 100 and padding
  // 2, x 5 becomes 107.
  host->ShowRect(x + origin.X, y + origin.Y, w, h);
}

void TDVTableCellData::InvalidateRect(const platform::TRect& rect) {
  const TDVTableItemInfo* table = TableItem();
  auto* host = dynamic_cast<TCustomDVFormattedData*>(HostData());
  int left = 0, top = 0;
  if (FParkedIn || !table || !host || !table->GetClientPos(left, top)) return;
  // Shifts by how far the table has moved since it was painted: painted at X 30 and now at 50, a
  // rectangle starting at 40 is repainted at 60. Nothing is repainted while the cell is parked or
  // the table cannot tell its position.
  host->InvalidateRect(rect.Offset(left - table->PaintedAt().X, top - table->PaintedAt().Y));
}

void TDVTableCellData::SetFocusedItemNo(int itemNo) {
  const TDVTableRows* rows = GetRows();
  auto* table = rows ? dynamic_cast<TDVTableItemInfo*>(rows->Table()) : nullptr;
  int row = -1, col = -1;
  if (table && GetCellPosition(row, col)) table->SetFocusedItem(row, col, itemNo);
}

void TDVTableCellData::GetParentInfo(int& parentItemNo, TCustomDVItemInfo*& location) const {
  parentItemNo = TableItemNo();
  const TDVTableRows* rows = GetRows();
  location = rows ? rows->Table() : nullptr;
}

bool TDVTableCellData::GetCellPosition(int& row, int& col) const {
  const TDVTableRows* rows = GetRows();
  if (!rows) return false;
  // On failure the outputs are not reliable: they stay untouched without rows, and row may be
  // valid while col is -1. Callers should test the result and not the numbers.
  row = rows->IndexOf(FRow);
  col = row >= 0 ? FRow->IndexOf(this) : -1;
  return row >= 0 && col >= 0;
}

std::unique_ptr<TDVTableStoreSubDVData> TDVTableCellData::GetLocation() const {
  int row = -1, col = -1;
  if (!GetCellPosition(row, col)) return nullptr;
  return std::make_unique<TDVTableStoreSubDVData>(row, col);
}

void TDVTableCellData::SetChosenData(TCustomDVData* data, TCustomDVItemInfo* item) {
  // Telling the table which cell holds the chosen document comes with the table item.
  TDVItemFormattedData::SetChosenData(data, item);
  // The previous nested document is deselected before the new one is stored, because
  // ReleaseChosenData clears both fields and would otherwise wipe the new choice.
  if (FChosenDVData && FChosenDVData != data) ReleaseChosenData(FChosenDVData);
  FChosenDVData = data;
  FChosenItem = item;
}

void TDVTableCellData::ReleaseChosenData(TCustomDVData* data) {
  TDVItemFormattedData::ReleaseChosenData(data);
  if ((FCellMarks & dvcsReleasingChosen) != 0) return;
  // The caller may name either the chosen document or the data active in its place, such as an
  // editor's. Anything else is not what this cell has chosen and is left alone.
  if (!FChosenDVData || (data != FChosenDVData && data != FChosenDVData->GetActiveData())) return;
  // Deselecting a nested cell makes it call ReleaseChosenData on its host, which is this cell. The
  // mark stops that second call before it reaches the fields being cleared.
  FCellMarks |= dvcsReleasingChosen;
  if (auto* chosen = dynamic_cast<TCustomDVFormattedData*>(FChosenDVData)) chosen->Deselect(nullptr, false);
  FChosenDVData = nullptr;
  // The chosen item is told that it leaves editing once items have that operation.
  FChosenItem = nullptr;
  FCellMarks &= ~dvcsReleasingChosen;
}

void TDVTableCellData::Deselect(TCustomDVFormattedData* newSubData, bool fireEvent) {
  TDVItemFormattedData::Deselect(newSubData, fireEvent);
  // When newSubData is given the cell keeps its place as the host's chosen data. The mark breaks
  // the loop in which the host, on releasing this cell, deselects it again.
  if (FParkedIn || (FCellMarks & dvcsDeselecting) != 0 || newSubData) return;
  auto* main = dynamic_cast<TCustomDVFormattedData*>(HostData());
  if (!main) return;
  FCellMarks |= dvcsDeselecting;
  main->ReleaseChosenData(this);
  FCellMarks &= ~dvcsDeselecting;
}

richdoc::TDVMarkerList* TDVTableCellData::GetMarkers(bool allowCreate) {
  // A cell outside a document gets no marker list even when allowCreate is set, so no list is
  // created for it.
  if (FParkedIn || TableItemNo() < 0) return nullptr;
  return TDVItemFormattedData::GetMarkers(allowCreate);
}

const TDVTableItemInfo* TDVTableCellData::TableItem() const {
  const TDVTableRows* rows = GetRows();
  return rows ? dynamic_cast<const TDVTableItemInfo*>(rows->Table()) : nullptr;
}

int TDVTableCellData::GetViewWidth() const {
  const TDVTableItemInfo* table = TableItem();
  // The padding is taken off both sides: Width 100 with padding 3 leaves 94. A box smaller than
  // its padding gives 0 and not a negative width.
  return table ? std::max(0, Width - 2 * table->CellPadding) : 0;
}

int TDVTableCellData::GetViewHeight() const {
  const TDVTableItemInfo* table = TableItem();
  return table ? std::max(0, Height - 2 * table->CellPadding) : 0;
}

namespace {

richdoc::TCustomDVFormattedData* FormattedRoot(const richdoc::TCustomDVData& data) {
  auto* root = dynamic_cast<richdoc::TCustomDVFormattedData*>(const_cast<richdoc::TCustomDVData&>(data).GetRootData());
  // Null when the cell is its own root; otherwise the forwarding methods below would call
  // themselves without end.
  return root != &data ? root : nullptr;
}

}  // namespace

// The ids are numbered across the whole document; the outermost one's first number counts (it may
// have changed since the cell took it).
void TDVTableCellData::DoJump(int id) {
  // The id is turned into an offset within the cell and then into the root's numbering: id 12 with
  // FirstJumpNo 10 is offset 2, which becomes 5 if the root now starts at 3.
  if (auto* root = FormattedRoot(*this)) root->DoJump(id - FirstJumpNo + root->FirstJumpNo);
}

bool TDVTableCellData::IsJumpAssigned() const {
  const auto* root = FormattedRoot(*this);
  return root && root->IsJumpAssigned();
}

void TDVTableCellData::DoDVMouseMove(int id) {
  // Negative ids pass through unshifted, since adding the difference could turn one into the
  // number of a real link.
  if (auto* root = FormattedRoot(*this)) root->DoDVMouseMove(id < 0 ? id : id - FirstJumpNo + root->FirstJumpNo);
}

void TDVTableCellData::SetControlCursor(int16_t cursor) {
  if (auto* root = FormattedRoot(*this)) root->SetControlCursor(cursor);
}

bool TDVTableCellData::IsControlFocused() const {
  const auto* host = dynamic_cast<const richdoc::TCustomDVFormattedData*>(HostData());
  return host && host->IsControlFocused();
}

platform::TPoint TDVTableCellData::GetOrigin() const {
  const TDVTableItemInfo* table = TableItem();
  if (!table) return {0, 0};
  // Relative to the table and not the document: the box's corner moved in by the padding.
  return {Left + table->CellPadding, Top + table->CellPadding};
}

int TDVTableCellData::GetHScrollPos() const {
  const TDVTableItemInfo* table = TableItem();
  // Negative because the content stands to the right of the zero point: a table painted at X 30
  // with an origin of 12 gives -42, and subtracting that scroll position puts content x 0 at 42.
  return table ? -(table->PaintedAt().X + GetOrigin().X) : 0;
}

int TDVTableCellData::GetVScrollPos() const {
  const TDVTableItemInfo* table = TableItem();
  // Vertical alignment pushes the content further down, so its shift is subtracted too; the
  // horizontal position has no such part.
  return table ? -(table->PaintedAt().Y + GetOrigin().Y) - GetVAlignOffset() : 0;
}

int TDVTableCellData::GetVAlignOffset() const {
  const TDVTableItemInfo* table = TableItem();
  return table ? table->GetVAlignShift(*this) : 0;
}

int TDVTableStoreSubDVData::Compare(const richdoc::TDVStoreSubDVData& other) const {
  const auto* o = dynamic_cast<const TDVTableStoreSubDVData*>(&other);
  // A place of another kind cannot be ordered against a cell and compares as equal.
  if (!o) return 0;
  // The column decides only within the same row: row 1, column 5 against row 2, column 0 gives -1,
  // so the first comes earlier.
  return Row != o->Row ? Row - o->Row : Col - o->Col;
}

}  // namespace richedit
