/*
 * Lets one table cell be edited in place: the document data answers, paints and scrolls on the
 * cell's behalf, and the control turns keys and mouse input into cell moves, selections and
 * events. The data reaches the cell and table through its Editor pointer and tests it on use, as
 * it is null before the control's constructor sets it and after the destructor clears it. SetHost
 * has to run before SetCell, which looks the table up in the host document. Events for the
 * application are posted as heap records to the outermost view; Tab moves and closing are posted
 * to the editor's own window.
 */
#include "richedit/celledit/DVTableInplaceEdit.h"

#include "platform/base/Clock.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "richdoc/background/DVBackground.h"
#include "platform/ui/windows/WinApi.h"
#include "richdoc/styles/DVStyle.h"
#include "richedit/table/DVTableCellData.h"
#include "richedit/table/DVTableHost.h"
#include "richedit/table/DVTableItemInfo.h"

namespace richedit {

using namespace platform;
using richdoc::TCustomDVData;
using richdoc::TCustomDVFormattedData;
using richdoc::TDocViewDVData;

namespace {

// The view whose document is the outermost one above data, null when it is no view's.
richdoc::TCustomDocView* OuterRootView(TCustomDVData& data) {
  auto* root = dynamic_cast<TDocViewDVData*>(data.GetOuterRootData());
  return root ? root->View() : nullptr;
}

}  // namespace

// --- the document data ------------------------------------------------------------------------------

TDVTableInplaceDVData::TDVTableInplaceDVData(richdoc::TCustomDocView* view) : TDVEditDVData(view) {}


// Without an editor or a bound cell the data stands for itself, so callers still get a document
// during setup and teardown.
TCustomDVData* TDVTableInplaceDVData::GetSourceData() {
  TDVTableCellData* cell = Editor ? Editor->Cell() : nullptr;
  return cell ? static_cast<TCustomDVData*>(cell) : this;
}

// The document that holds the table is the one outside: the outer root is found through it.
TCustomDVData* TDVTableInplaceDVData::GetOuterParentData() const {
  TDVTableCellData* cell = Editor ? Editor->Cell() : nullptr;
  return cell ? cell->GetParentData() : nullptr;
}

void TDVTableInplaceDVData::GetParentInfo(int& parentItemNo, richdoc::TCustomDVItemInfo*& location) const {
  if (TDVTableCellData* cell = Editor ? Editor->Cell() : nullptr)
    cell->GetParentInfo(parentItemNo, location);
  else
    TDVEditDVData::GetParentInfo(parentItemNo, location);
}

void TDVTableInplaceDVData::SetDocumentAreaSize(int width, int height, bool redraw) {
  TDVEditDVData::SetDocumentAreaSize(width, height, redraw);
  AreaChanged = true;
}

// In the selected look the cell's own background is passed over, so that its picture does not
// cover the selection colour.
richdoc::TDVBackground* TDVTableInplaceDVData::GetBackground() {
  TDVTableCellData* cell = Editor ? Editor->Cell() : nullptr;
  if (cell && cell->Background() && !ShownSelected) return cell->Background();
  return TDVEditDVData::GetBackground();
}

void TDVTableInplaceDVData::PaintTo(platform::TCanvas& canvas, const platform::TRect& rect) {
  TDVTableCellData* cell = Editor ? Editor->Cell() : nullptr;
  TDVTableItemInfo* table = Editor ? Editor->Table() : nullptr;
  // These four cases take nothing from behind the cell and use the plain editor's painting.
  // Otherwise the layers go from back to front: host document, table background, the cell's
  // picture, then the lines that belong under the content.
  if (!cell || !table || cell->Color() != platform::clNone || ShownSelected) {
    TDVEditDVData::PaintTo(canvas, rect);
    return;
  }
  // The editor's client area starts at the cell's content, shift pixels below the cell's top.
  const int shift = table->GetVAlignShift(*cell);
  auto* host = dynamic_cast<richdoc::TCustomDVFormattedData*>(Editor->HostData());
  if (Editor->Transparent && host) {
    // Moving the window origin lets the host paint in its own client coordinates: with the editor
    // at Left 100, Top 50, the host's point (100, 50) lands on the editor's (0, 0). The second
    // call undoes the first, because the layers that follow are painted in the editor's
    // coordinates.
    const platform::HDC dc = canvas.Handle();
    platform::OffsetWindowOrgEx(dc, Editor->Left(), Editor->Top(), nullptr);
    host->PaintTo(canvas, rect.Offset(Editor->Left(), Editor->Top()));
    platform::OffsetWindowOrgEx(dc, -Editor->Left(), -Editor->Top(), nullptr);
  }
  table->PaintInplaceBackground(canvas, rect, *cell, shift);
  if (richdoc::TDVBackground* own = cell->Background(); own && own->HasVisibleImage())
    own->Draw(canvas, rect, false, platform::clNone, cell->Height, cell->Width, -shift, 0, 0, 0);
  // A cell without a colour or a picture of its own shows the lines drawn before it under its content.
  if (!cell->Background()) table->PaintInplaceBorders(canvas, Editor->ClientRect(), *cell, shift, true);
}

// The base paints first, so these lines come over the text. The last argument is false here and
// true in PaintTo, which splits the table's lines into two passes.
void TDVTableInplaceDVData::DrawAfterPaint(platform::TCanvas& canvas, int hScroll, int lastLine, int firstLine,
                                           int vScroll) {
  TDVEditDVData::DrawAfterPaint(canvas, hScroll, lastLine, firstLine, vScroll);
  TDVTableCellData* cell = Editor ? Editor->Cell() : nullptr;
  TDVTableItemInfo* table = Editor ? Editor->Table() : nullptr;
  if (cell && table) table->PaintInplaceBorders(canvas, Editor->ClientRect(), *cell, table->GetVAlignShift(*cell), false);
}

void TDVTableInplaceDVData::AfterFormatPartial(int firstItem, int lastItem, bool partial) {
  TDVEditDVData::AfterFormatPartial(firstItem, lastItem, partial);
  if (Editor && Editor->ResizeCallback) Editor->ResizeCallback();
}

void TDVTableInplaceDVData::ShowRect(int x, int y, int w, int h) {
  auto* host = Editor ? dynamic_cast<TCustomDVFormattedData*>(Editor->HostData()) : nullptr;
  // An overflowing editor scrolls itself. Otherwise SetVPos holds it at 0 and the host must
  // scroll, so the place is turned into host document coordinates: x 10 in an editor at Left 100,
  // with the host scrolled by 40, gives 150.
  if (!host || Editor->Overflow) {
    TDVEditDVData::ShowRect(x, y, w, h);
    return;
  }
  // The host scrolls so that the place inside the cell is visible.
  host->ShowRect(x + Editor->Left() + host->GetHScrollPos(), y + Editor->Top() + host->GetVScrollPos(), w, h);
}

void TDVTableInplaceDVData::DoJump(int id) {
  auto record = std::make_unique<richdoc::TDVJumpMessageData>();
  record->Id = id;
  if (Editor) Editor->PostDeferred(std::move(record));
}

void TDVTableInplaceDVData::DoDVDblClick(const AnsiString& word, int styleNo) {
  auto record = std::make_unique<richdoc::TDVDblClickMessageData>();
  record->ClickedWord = word;
  record->StyleNo = styleNo;
  if (Editor) Editor->PostDeferred(std::move(record));
}

// The item number is dropped because it counts within the cell; PostMouseUpDown fills in the
// table's number in the outermost document.
void TDVTableInplaceDVData::DoDVMouseDown(TMouseButton button, TShiftState shift, int /*itemNo*/, int x, int y) {
  if (Editor) Editor->PostMouseUpDown(false, button, shift, x, y);
}

void TDVTableInplaceDVData::DoDVMouseUp(TMouseButton button, TShiftState shift, int /*itemNo*/, int x, int y) {
  if (Editor) Editor->PostMouseUpDown(true, button, shift, x, y);
}

int TDVTableInplaceDVData::EnterHyperlinkMode(bool force) {
  if (TDVTableHost* host = Editor ? TableHostOf(Editor->HostData()) : nullptr) host->TableHyperlinkMode(true, force);
  return -100;
}

void TDVTableInplaceDVData::LeaveHyperlinkMode() {
  if (TDVTableHost* host = Editor ? TableHostOf(Editor->HostData()) : nullptr) host->TableHyperlinkMode(false, false);
  TDVEditDVData::LeaveHyperlinkMode();
}

// --- the control --------------------------------------------------------------------------------------

TDVTableInplaceEdit::TDVTableInplaceEdit(TComponent* owner) : TDocViewEdit(owner) {
  InplaceData().Editor = this;
  SetBorderStyle(bsNone);
  SetVisible(false);
  SetWheelStep(0);
}

// Teardown runs from the inside out: nested editor, the host's chosen cell, the table's editing
// state, the focus, and last the data's link. A null FTable, as ForgetCell leaves it, skips the
// middle steps.
TDVTableInplaceEdit::~TDVTableInplaceEdit() {
  // An editor inside this one goes first, its content back in its cell here.
  if (GetInplaceEditor()) {
    if (FClosingWithOuter)
      if (auto* inner = dynamic_cast<TDVTableInplaceEdit*>(GetInplaceEditor())) inner->MarkClosing();
    DestroyInplaceEditor();
  }
  if (FTable) {
    if (auto* host = dynamic_cast<TCustomDVFormattedData*>(FHostData)) host->ReleaseChosenData(FCell);
    FTable->FinishCellEditing(FClosingWithOuter);
    // The focus returns to the host's view only when this editor closes by itself. If an outer
    // editor is closing too, that view is on its way out and must not take the focus.
    if (!FClosingWithOuter)
      if (richdoc::TCustomDocView* view = HostView(); view && view->HandleAllocated() && view->Visible())
        richdoc::MakeActiveControl(view);
  }
  // What the view's part does on its way out no longer reaches this editor.
  InplaceData().Editor = nullptr;
}

// hostData must not be null, as it is read at once. The pointer is kept and used again in the
// destructor, so the host document has to outlive the editor.
void TDVTableInplaceEdit::SetHost(TCustomDVData* hostData) {
  FHostData = hostData;
  SetOptions(hostData->GetOptions());
  SetDVFOptions(hostData->GetDVFOptions());
  Data()->SetRTFOptions(hostData->GetRTFOptions());
  SetStyle(hostData->GetDVStyle());
  SetVScrollUnit(1);
}

void TDVTableInplaceEdit::SetCell(int row, int col, int padding, TDVTableItemInfo* table) {
  FRow = row;
  FCol = col;
  FTable = table;
  FCell = table->GetCell(row, col);
  // Stays -1 without a host document. MoveToCell and the mouse records name the table by this
  // number.
  FItemNo = FHostData ? FHostData->GetItemNo(table) : -1;
  SetPadding(padding);
}

bool TDVTableInplaceEdit::SetPadding(int padding) {
  if (LeftMargin() == padding && TopMargin() == padding && RightMargin() == padding && BottomMargin() == padding)
    return false;
  SetLeftMargin(padding);
  SetTopMargin(padding);
  SetRightMargin(padding);
  SetBottomMargin(padding);
  return true;
}

richdoc::TCustomDocView* TDVTableInplaceEdit::HostView() const {
  TDVTableHost* host = TableHostOf(FHostData);
  return host ? host->TableView() : nullptr;
}

TCustomDocViewEdit* EditorControlOf(TDVTableHost* host) {
  return host ? dynamic_cast<TCustomDocViewEdit*>(host->TableView()) : nullptr;
}

TCustomDocViewEdit* TDVTableInplaceEdit::HostEditor() const { return EditorControlOf(TableHostOf(FHostData)); }

bool TDVTableInplaceEdit::TakeAreaChanged() { return std::exchange(InplaceData().AreaChanged, false); }

void TDVTableInplaceEdit::SetSelectedLook(bool on) {
  TDVTableInplaceDVData& data = InplaceData();
  // Without this return a second call with on would save the selection colour in FSavedColor, and
  // the editor would keep it after the look is switched off.
  if (data.ShownSelected == on) return;
  data.ShownSelected = on;
  if (on) {
    FSavedColor = Color();
    if (Style()) SetColor(Style()->SelColor());
  } else {
    SetColor(FSavedColor);
  }
  if (Style()) FormatDocument();
  Invalidate();
}

// --- the host's state and gate ---------------------------------------------------------------------------

void TDVTableInplaceEdit::SetReadOnly(bool value) {
  // Changes the host's state, not the editor's own mark; with no host editor the call does
  // nothing.
  if (TCustomDocViewEdit* host = HostEditor()) host->SetReadOnly(value);
}

// The editor's own mark only holds input back while an undo of the host reopened it.
bool TDVTableInplaceEdit::GetReadOnly() const {
  if (TDocViewEdit::GetReadOnly()) return true;
  TCustomDocViewEdit* host = HostEditor();
  return host && host->GetReadOnly();
}

// Asks from the inside outwards: a host editor must exist, the editor's own mark must be off, then
// the host's gate decides, which for a nested cell is this same method one level up. The caller's
// argument is ignored and the host is asked with true.
bool TDVTableInplaceEdit::BeforeChange(bool /*allowWhileCaptured*/) {
  TCustomDocViewEdit* host = HostEditor();
  if (!host) {
    EditData().Beep();
    return false;
  }
  if (TDocViewEdit::GetReadOnly()) {
    EditData().Beep();
    return false;
  }
  if (!host->BeforeChange(true)) return false;
  EditData().EnsureCaretItem();
  return true;
}

void TDVTableInplaceEdit::Change(bool clearRedo) {
  TDocViewEdit::Change(clearRedo);
  if (OnChangeForward) OnChangeForward(this, clearRedo);
}

// The host's turn comes once the editor's own list is empty. Without a host editor the base runs
// even then.
void TDVTableInplaceEdit::Undo() {
  if (EditData().Recorder().UndoList().Count() > 0 || !HostEditor())
    TDocViewEdit::Undo();
  else
    HostEditor()->Undo();
}

void TDVTableInplaceEdit::Redo() {
  if (EditData().Recorder().RedoList().Count() > 0 || !HostEditor())
    TDocViewEdit::Redo();
  else
    HostEditor()->Redo();
}

richdoc::TDVRTFReaderProperties* TDVTableInplaceEdit::GetRTFReadProperties() {
  richdoc::TCustomDocView* view = HostView();
  return view ? view->GetRTFReadProperties() : TDocViewEdit::GetRTFReadProperties();
}

// A requested position counts only while Overflow is set. Otherwise 0 is forced, so the content
// stays in line with the cell.
void TDVTableInplaceEdit::SetVPos(int pos, bool redraw) { TDocViewEdit::SetVPos(Overflow ? pos : 0, redraw); }

// The content never scrolls sideways: the cell is as wide as its content needs.
void TDVTableInplaceEdit::SetHPos(int /*pos*/) {}

void TDVTableInplaceEdit::RefreshWithEnclosing(bool refresh) {
  if (Transparent) TDocViewEdit::RefreshWithEnclosing(refresh);
}

// --- moving to another cell ----------------------------------------------------------------------------

void TDVTableInplaceEdit::MoveToCell(int direction) {
  // Every branch may free this editor: what is needed afterwards is taken first.
  TDVTableItemInfo* table = FTable;
  TWinControl* parent = Parent();
  auto* host = dynamic_cast<TCustomDVFormattedData*>(FHostData);
  if (!table || !host) return;
  const auto leave = [&](TCustomDVFormattedData* data, int itemNo, int offs) {
    // This object may be gone after the call, so what follows uses only locals and arguments. The
    // editor closes first, so its content is back in the cell before the selection is set.
    table->DestroyCellEditor(true);
    data->SetSelectionBounds(itemNo, offs, itemNo, offs);
    data->InvalidateControl();
    if (parent && parent->CanFocus()) parent->SetFocus();
  };
  if (direction == 4 || direction == 5) {
    auto* root = dynamic_cast<TCustomDVFormattedData*>(InplaceData().GetOuterRootData());
    if (!root || root->GetItemCount() == 0) return;
    // Goes to the start of item 0 or the end of the last item of the outermost document, even from
    // a nested table. An empty root leaves the editor open.
    const int itemNo = direction == 4 ? 0 : root->GetItemCount() - 1;
    leave(root, itemNo, direction == 4 ? root->GetItemStartOffset(0) : root->GetItemEndOffset(itemNo));
    return;
  }
  const int row = FRow, col = FCol, itemNo = FItemNo;
  int row2 = -1, col2 = -1;
  // NextCell fills in the column before the row. Moves back (0, 1 and 7) ask for the end of the
  // new cell, the others for its start.
  if (table->NextCell(row, col, false, col2, row2, direction)) {
    const bool toEnd = direction == 0 || direction == 1 || direction == 7;
    table->StartCellEditing(itemNo, row2, col2, true, false, toEnd, !toEnd, false);
    return;
  }
  const TDVTableCellData* cell = table->GetCell(row, col);
  if (!cell) return;
  // No neighbour was found. Left in column 0 and up in row 0 go before the table (offset 0). Right
  // and down go after it (offset 1) once the cell's span reaches the edge, as column 2 with
  // ColSpan 2 does among 4 columns. Directions 6 and 7 match neither test, so Tab then leaves the
  // editor open.
  if ((direction == 0 && col == 0) || (direction == 1 && row == 0)) {
    leave(host, itemNo, 0);
  } else if ((direction == 2 && col + cell->ColSpan() >= table->Rows().GetColCount()) ||
             (direction == 3 && row + cell->RowSpan() >= table->Rows().RowCount())) {
    leave(host, itemNo, 1);
  }
}

// --- events for the outermost view ------------------------------------------------------------------------

TPoint TDVTableInplaceEdit::ToRootClient(int x, int y) {
  // Screen coordinates serve as the common ground, so the number of editors in between does not
  // matter. Without an outermost view the point comes back unchanged.
  richdoc::TCustomDocView* root = OuterRootView(InplaceData());
  if (!root) return {x, y};
  return root->ScreenToClient(ClientToScreen({x, y}));
}

bool TDVTableInplaceEdit::PostDeferred(std::unique_ptr<richdoc::TDVMessageData> record) {
  richdoc::TCustomDocView* root = OuterRootView(InplaceData());
  if (!root || !root->HandleAllocated()) return false;
  if (!PostMessage(root->Handle(), richdoc::DVM_DEFERREDEVENT, 0, reinterpret_cast<LPARAM>(record.get())))
    return false;
  // Ownership passes to the receiving window only after the message is queued; on the failing
  // paths above, the unique_ptr still frees the record.
  record.release();
  return true;
}

void TDVTableInplaceEdit::PostMouseUpDown(bool up, TMouseButton button, TShiftState shift, int x, int y) {
  auto record = std::make_unique<richdoc::TDVMouseUpDownMessageData>(up);
  const TPoint p = ToRootClient(x, y);
  record->X = p.X;
  record->Y = p.Y;
  // The table that the outermost document holds.
  TDVTableInplaceEdit* editor = this;
  while (auto* outer = dynamic_cast<TDVTableInplaceEdit*>(editor->HostView())) editor = outer;
  // The loop stops at the editor whose host view is not itself a cell editor. For a table at item
  // 7 with a nested table at item 2 of one of its cells, a press in the nested one reports 7.
  record->ItemNo = editor->FItemNo;
  record->Shift = shift;
  record->Button = button;
  PostDeferred(std::move(record));
}

void TDVTableInplaceEdit::Click() { PostDeferred(std::make_unique<richdoc::TDVClickMessageData>(false)); }

void TDVTableInplaceEdit::PostDragEvent(bool endDrag, TObject* object, int x, int y) {
  auto record = std::make_unique<richdoc::TDVDNDMessageData>(endDrag);
  const TPoint p = ToRootClient(x, y);
  record->X = p.X;
  record->Y = p.Y;
  record->Object = object;
  PostDeferred(std::move(record));
}

void TDVTableInplaceEdit::DragDrop(TObject* source, int x, int y) { PostDragEvent(false, source, x, y); }

void TDVTableInplaceEdit::DoEndDrag(TObject* target, int x, int y) { PostDragEvent(true, target, x, y); }

// --- keys and the mouse ---------------------------------------------------------------------------------

void TDVTableInplaceEdit::KeyDown(WORD& key, TShiftState shift) {
  if (key == VK_TAB && !(shift & ssCtrl)) {
    // Posted rather than called, because the move can free this editor while its key handler is
    // still running. Clearing the key does not stop the tab character that follows; KeyPress drops
    // that.
    PostMessage(Handle(), DVM_CELLMOVE, (shift & ssShift) ? 7 : 6, 0);
    key = 0;
    return;
  }
  // Ctrl+Tab types a tab character (posted by the editor's own key handling).
  if (key == VK_TAB) FCtrlTab = true;
  TDocViewEdit::KeyDown(key, shift);
}

void TDVTableInplaceEdit::KeyPress(char& key) {
  // The mark is taken down only when a tab character arrives, so one Ctrl+Tab lets one tab
  // through.
  if (key == '\t' && !std::exchange(FCtrlTab, false)) {
    key = 0;
    return;
  }
  TDocViewEdit::KeyPress(key);
}

void TDVTableInplaceEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TDocViewEdit::MouseDown(button, shift, x, y);
  if (button != mbLeft || !FTable) return;
  TCustomDVData* root = InplaceData().GetOuterRootData();
  if (root && (root->GetState() & dvstNoMouseSelection) != 0) return;
  if (FTable->BeginMouseSelection(FRow, FCol)) MouseSelecting = true;
}

void TDVTableInplaceEdit::MouseMove(TShiftState shift, int x, int y) {
  // The host's document follows a selection drag that started here (into other cells).
  if ((shift & ssLeft) && InplaceData().IsSelecting())
    if (TDVTableHost* host = TableHostOf(FHostData)) host->TableMouseMove(shift, x + Left(), y + Top());
  TDocViewEdit::MouseMove(shift, x, y);
}

void TDVTableInplaceEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if ((button == mbLeft || button == mbRight) && HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  TDocViewEdit::MouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  // A right release has returned by now. Adding Left and Top below gives the host's client point,
  // and the close is posted because the editor is still inside its own mouse handler.
  MouseSelecting = false;
  if (FTable && FTable->MouseSelecting())
    if (TDVTableHost* host = TableHostOf(FHostData)) host->TableMouseUp(button, shift, x + Left(), y + Top());
  // A selection spread over several cells: the editor goes.
  if (SelectedLook())
    PostMessage(Handle(), DVM_CELLCLOSE, 0, 0);
  else
    SetSelectedLook(false);
}

// --- messages ---------------------------------------------------------------------------------------------

void TDVTableInplaceEdit::WndProc(TMessage& message) {
  switch (message.Msg) {
    case DVM_CELLMOVE:
      MoveToCell(static_cast<int>(message.WParam));
      return;
    case DVM_CELLUNDO:
    case DVM_CELLREDO:
      // The mark set when the host's undo reopened the editor goes: the editor takes input again.
      StoreReadOnly(false);
      if (message.Msg == DVM_CELLUNDO)
        Undo();
      else
        Redo();
      return;
    case DVM_CELLCLOSE: {
      TWinControl* parent = Parent();
      if (FTable) FTable->DestroyCellEditor(true);
      if (parent && parent->Visible() && parent->CanFocus()) parent->SetFocus();
      return;
    }
    // These go to the parent window, whose answer becomes the result. With no parent window the
    // result stays as it came.
    case WM_UNDO:
    case EM_CANUNDO:
    case EM_UNDO:
    case EM_REDO:
    case EM_CANREDO:
      if (Parent() && Parent()->HandleAllocated())
        message.Result = SendMessage(Parent()->Handle(), message.Msg, message.WParam, message.LParam);
      return;
    case WM_LBUTTONDOWN:
      // The press soon after the one that opened the editor is the second of a double click.
      if (StartClickTime != 0 && GetTickCount() - StartClickTime < GetDoubleClickTime())
        message.Msg = WM_LBUTTONDBLCLK;
      // Only the first press after opening can become a double click. Opened at tick 10000 and
      // pressed at 10300 with a limit of 500, it does, as 300 < 500. The unsigned difference also
      // holds when the tick count wraps.
      StartClickTime = 0;
      break;
    default:
      break;
  }
  TDocViewEdit::WndProc(message);
}

}  // namespace richedit
