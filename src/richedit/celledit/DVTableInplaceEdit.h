#pragma once
// The editor laid over one table cell while it is edited, and its document data. While it is open
// the cell's items live in its document; it is a guest of the view that shows the table (the host):
// it borrows the host's options, style sheet, read-only state and undo, refuses changes the host
// would refuse, and hands clicks, jumps, double clicks and drag events to the outermost view as
// deferred events, so that the application hears them as if they came from that view.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/base/Exception.h"
#include "richedit/editor/DocViewEdit.h"

namespace richedit {

class TDVTableItemInfo;
class TDVTableCellData;
class TDVTableInplaceEdit;

// Raised when the editor is asked to go while a mouse press in it is still being handled.
class EDVTableInplaceError : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// Messages the cell editor handles: move to another cell (WParam: 0 left, 1 up, 2 right, 3 down,
// 4 start of the document, 5 end of the document, 6 next cell, 7 previous cell), undo and redo in
// it once the group that reopened it has finished, and close it.
constexpr platform::UINT DVM_CELLMOVE = 0x40A;
constexpr platform::UINT DVM_CELLUNDO = 0x40B;
constexpr platform::UINT DVM_CELLREDO = 0x40C;
constexpr platform::UINT DVM_CELLCLOSE = 0xB021;
// The outermost document's state bit that keeps a press in a cell editor from starting a cell
// selection.
constexpr uint32_t dvstNoMouseSelection = 0x2000000;

// Moves every item of source to the end of dest (a cell's content into its editor and back); the
// tables among them live in dest from now on.
void MoveCellItems(richdoc::TCustomDVData& dest, richdoc::TCustomDVData& source);
// The editor control showing host's document, null when its view is no editor.
TCustomDocViewEdit* EditorControlOf(TDVTableHost* host);

class TDVTableInplaceDVData : public TDVEditDVData {
public:
  explicit TDVTableInplaceDVData(richdoc::TCustomDocView* view);
  static std::unique_ptr<richdoc::TDocViewDVData> Create(richdoc::TCustomDocView* view) {
    return std::make_unique<TDVTableInplaceDVData>(view);
  }
  std::string ClassName() const override { return "TDVTableInplaceDVData"; }

  // The document the editor stands for is the cell; through it the editor reaches the outer
  // documents (styles, events, the root editor).
  richdoc::TCustomDVData* GetSourceData() override;
  richdoc::TCustomDVData* GetOuterParentData() const override;
  bool IsMainViewData() const override { return false; }
  void GetParentInfo(int& parentItemNo, richdoc::TCustomDVItemInfo*& location) const override;
  void SetDocumentAreaSize(int width, int height, bool redraw) override;
  richdoc::TDVBackground* GetBackground() override;
  // A cell with a colour of its own (or shown selected) paints that; otherwise what lies behind
  // the cell shows: the host's document when the editor is see-through, the table's picture or
  // colour, and the cell's own picture over them.
  void PaintTo(platform::TCanvas& canvas, const platform::TRect& rect) override;
  // Shown selected, the text takes the selection's colours, as a selected cell's does.
  bool PaintsAllSelected() const override { return ShownSelected; }
  // The table's lines that lie under the editor are drawn over its content, as the table draws
  // them over a cell's.
  void DrawAfterPaint(platform::TCanvas& canvas, int hScroll, int lastLine, int firstLine, int vScroll) override;
  void AfterFormatPartial(int firstItem, int lastItem, bool partial) override;
  void ShowRect(int x, int y, int w, int h) override;
  // Posted to the outermost view (deferred events).
  void DoJump(int id) override;
  void DoDVDblClick(const platform::AnsiString& word, int styleNo) override;
  void DoDVMouseDown(platform::TMouseButton button, platform::TShiftState shift, int itemNo, int x, int y) override;
  void DoDVMouseUp(platform::TMouseButton button, platform::TShiftState shift, int itemNo, int x, int y) override;
  // Entering goes to the host only (-100: the editor gave out no jump ids); leaving runs in both.
  int EnterHyperlinkMode(bool force) override;
  void LeaveHyperlinkMode() override;

  // The editor holding the data, set while it lives (the data outlives the editor's own part).
  TDVTableInplaceEdit* Editor = nullptr;
  // Set each time the document area's size is set.
  bool AreaChanged = false;
  // The editor shows that a selection spreads over several cells.
  bool ShownSelected = false;
};

class TDVTableInplaceEdit : public TDocViewEdit {
public:
  explicit TDVTableInplaceEdit(platform::TComponent* owner);
  ~TDVTableInplaceEdit() override;
  std::string ClassName() const override { return "TDVTableInplaceEdit"; }
  richdoc::TDocViewDVDataClass GetDataClass() const override { return &TDVTableInplaceDVData::Create; }
  TDVTableInplaceDVData& InplaceData() const { return static_cast<TDVTableInplaceDVData&>(*Data()); }

  // Binds the editor to the document holding the table: its options and style sheet.
  void SetHost(richdoc::TCustomDVData* hostData);
  // Binds it to the cell (row, col) of table; the padding becomes its four margins.
  void SetCell(int row, int col, int padding, TDVTableItemInfo* table);
  // The cell's padding as the four margins; whether they changed (the document is not laid out).
  bool SetPadding(int padding);
  // A hidden editor that only worked on cells' content: its going ends no editing of the table
  // (the table's open editor, the document's chosen cell and the focus stay).
  void ForgetCell() {
    FTable = nullptr;
    FCell = nullptr;
  }
  richdoc::TCustomDVData* HostData() const { return FHostData; }
  // The view showing the table, null when the host document is not a view's.
  richdoc::TCustomDocView* HostView() const;
  // The host editor, null when the host document is not an editor's.
  TCustomDocViewEdit* HostEditor() const;
  TDVTableItemInfo* Table() const { return FTable; }
  TDVTableCellData* Cell() const { return FCell; }
  int Row() const { return FRow; }
  int Col() const { return FCol; }
  int ItemNo() const { return FItemNo; }
  // The area of the document changed since last asked.
  bool TakeAreaChanged();
  void SetSelectedLook(bool on);
  bool SelectedLook() const { return InplaceData().ShownSelected; }
  // The editor goes because an editor around it goes: its content is given back without reformat.
  void MarkClosing() { FClosingWithOuter = true; }
  bool ClosingWithOuter() const { return FClosingWithOuter; }
  // Moves to the cell in a direction (see DVM_CELLMOVE), or out of the table before or after it.
  void MoveToCell(int direction);

  // The editor's content may scroll (it is taller than the editor).
  bool Overflow = false;
  // Nothing of its own is painted under the content: the document behind shows.
  bool Transparent = false;
  // The press that opened the editor (tick count), 0 for none: a press soon after is a double click.
  uint32_t StartClickTime = 0;
  // A left press in the editor began a cell-range selection of the table.
  bool MouseSelecting = false;
  // After each change (the editor and whether to clear redo).
  std::function<void(TDVTableInplaceEdit*, bool)> OnChangeForward;
  // After a partial reformat of the editor's document.
  std::function<void()> ResizeCallback;

  // Deferred events: posted to the outermost view, which fires them later as its own; false (the
  // record freed) when that view has no window. Mouse presses and releases carry the point in
  // that view's client coordinates and the number of the table the outermost document holds.
  bool PostDeferred(std::unique_ptr<richdoc::TDVMessageData> record);
  void PostMouseUpDown(bool up, platform::TMouseButton button, platform::TShiftState shift, int x, int y);

  // The host's read-only state and gate.
  void SetReadOnly(bool value) override;
  bool GetReadOnly() const override;
  bool BeforeChange(bool allowWhileCaptured) override;
  void Change(bool clearRedo) override;
  // The editor's own lists first, else the host's.
  void Undo() override;
  void Redo() override;
  richdoc::TDVRTFReaderProperties* GetRTFReadProperties() override;
  void SetVPos(int pos, bool redraw) override;
  void SetHPos(int pos) override;

protected:
  void WndProc(platform::TMessage& message) override;
  void KeyDown(platform::WORD& key, platform::TShiftState shift) override;
  void KeyPress(char& key) override;
  void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y) override;
  void MouseMove(platform::TShiftState shift, int x, int y) override;
  void MouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y) override;
  void Click() override;
  void DragDrop(platform::TObject* source, int x, int y) override;
  void DoEndDrag(platform::TObject* target, int x, int y) override;
  void RefreshWithEnclosing(bool refresh) override;

private:
  // Editor client coordinates in the outermost view's.
  platform::TPoint ToRootClient(int x, int y);
  // A drop on the editor (the source) or the end of a drag from it (the target).
  void PostDragEvent(bool endDrag, platform::TObject* object, int x, int y);

  richdoc::TCustomDVData* FHostData = nullptr;
  TDVTableItemInfo* FTable = nullptr;
  TDVTableCellData* FCell = nullptr;
  int FRow = -1;
  int FCol = -1;
  int FItemNo = -1;
  bool FClosingWithOuter = false;
  platform::TColor FSavedColor = platform::clNone;
  // Ctrl+Tab's character is typed; a plain Tab's is not.
  bool FCtrlTab = false;
};

}  // namespace richedit
