#pragma once
// The document data of the editor: the core's view data with its recording of changes (undo and
// redo), the caret's positions, the current styles, the typing tag, the resizer slot and the
// drop caret, each kept in a class of its own. The overrides of the core's hooks stay thin: they
// hand over to those classes.
//
// Every editor operation first goes to the innermost cell editor at work inside the document
// (InnermostEditData), so callers always address the outermost one.
#include <cstdint>
#include <memory>
#include <vector>

#include "richdoc/view/DocViewDVData.h"
#include "richedit/editor/CaretPositions.h"
#include "richedit/editor/EditEvents.h"
#include "richedit/editor/EditorOptions.h"
#include "richedit/editor/EditorState.h"
#include "richedit/table/DVTableHost.h"
#include "richedit/undo/UndoRecorder.h"

namespace platform {
class TStream;
}

namespace richedit {

class TDVItemResizer;

class TDVEditDVData : public richdoc::TDocViewDVData, public TDVTableHost, private TDVUndoHost {
public:
  explicit TDVEditDVData(richdoc::TCustomDocView* view);
  static std::unique_ptr<richdoc::TDocViewDVData> Create(richdoc::TCustomDocView* view) {
    return std::make_unique<TDVEditDVData>(view);
  }
  ~TDVEditDVData() override;
  std::string ClassName() const override { return "TDVEditDVData"; }

  // --- the editor's own state -----------------------------------------------------------------
  TDVUndoRecorder& Recorder() { return FRecorder; }
  TDVCaretState& CaretState() { return FCaret; }
  TDVCurrentStyles& CurrentStyles() { return FStyles; }
  TDVTypingTag& TypingTag() { return FTypingTag; }
  TDVResizerSlot& Resizer() { return FResizer; }
  // The editor control's options and read-only state, kept here for the data's operations.
  TDVEditorSettings& EditorSettings() { return FSettings; }
  // The style conversion the editor control installs for a conversion (none: styles stay).
  TDVStyleConversionProc& StyleConversion() { return FStyleConversion; }

  // --- the cell editor inside ---------------------------------------------------------------
  // The data of the cell editor at work inside this document, null when none (the in-place
  // editor of the view's chosen item, when it is an editor).
  virtual TDVEditDVData* GetInnerEditData();
  // This data, or the innermost cell editor's: where an editor operation goes.
  TDVEditDVData& InnermostEditData();

  // --- undo and redo (each goes to the innermost cell editor first) -------------------------------
  bool CanUndo();
  bool CanRedo();
  void Undo();
  void Redo();
  uint8_t UndoKind();
  uint8_t RedoKind();
  void ClearUndo();
  int32_t GetUndoLimit();
  void SetUndoLimit(int32_t value);
  // Opens a group of the undo (redo) list at the caret; records go there from now on.
  bool BeginUndoSequence(uint8_t kind, bool finishInplace) { return FRecorder.BeginUndoSequence(kind, finishInplace); }
  bool BeginRedoSequence(uint8_t kind, const platform::AnsiString& caption) {
    return FRecorder.BeginRedoSequence(kind, caption);
  }
  void SetUndoGroupMode(bool on) { FRecorder.SetUndoGroupMode(on); }

  // --- the caret and the current styles -------------------------------------------------------
  // The caret in item coordinates: the end of the selection (-1: none).
  void GetCaretPos(int& itemNo, int& offs) override;
  void SetCurTextStyle(int32_t styleNo) { FStyles.TextStyleNo = styleNo; }
  void SetCurParaStyle(int32_t paraNo) { FStyles.ParaStyleNo = paraNo; }
  // The current text style, the paragraph's default one resolved.
  int32_t GetActualCurTextStyle() const;
  // Drops the typing tag and takes over the caret item's when it has the current text style.
  void UpdateTypingTag();

  // --- the caret (CaretMover) -----------------------------------------------------------------
  void BuildCaretPositions(int hint);
  void ApplyCaret(bool scrollIntoView, bool updateControls, bool keepStyles);
  void PlaceCaretAtItem(int itemNo, int offs, bool applyPara);
  // Each true when the caret would leave the document.
  bool MoveCaretLeft(bool shift, bool ctrl);
  bool MoveCaretRight(bool shift, bool ctrl);
  bool MoveCaretUp(bool shift, bool ctrl);
  bool MoveCaretDown(bool shift, bool ctrl);
  void MoveCaretHome(bool shift, bool documentStart);
  void MoveCaretEnd(bool shift, bool documentEnd);
  void MoveCaretPageUp(bool shift);
  void MoveCaretPageDown(bool shift);
  // The paragraph steps of Shift-moves in paragraph selection mode.
  void MoveToPrevParaStart();
  void MoveToNextParaEnd();
  // The caret as an item position (-1 without one).
  int GetCaretItemNo();
  int GetCaretOffset();
  // An empty document with a style sheet gets an empty text item of the current styles, is
  // formatted and has the caret at its start: key and focus handling run this first.
  void EnsureCaretItem();
  // Around a Shift-move: the first anchors a selection at the caret when there is none, the
  // second moves the selection's end to the caret (whole paragraphs in paragraph selection mode once
  // it spans more than one) and reports the new selection.
  void StartSelectionAtCaret();
  void ExtendSelectionToCaret();

  // --- typing and the structural keys (TypingEditor, KeyEditor) ------------------------------------
  // Text (8-bit, or UTF-16 bytes for a Unicode current text style) at the caret.
  void TypeText(const platform::AnsiString& text);
  // One typed 8-bit character (the keyboard's code page, converted for a Unicode text style);
  // refused (beep) without a style sheet, under an inner selection or where nothing may go.
  void KeyPress(char key);
  // The selection (or an item's inner selection) may be deleted.
  bool CanEraseSelection();
  // Deletes the selection as one undo group; true when there was nothing to delete or it went.
  bool EraseSelection();
  bool InsertItemAtCaret(std::unique_ptr<richdoc::TCustomDVItemInfo> item, const platform::AnsiString& text,
                         bool caretBefore, bool useTypingTag);
  bool InsertTextItemAtCaret(const platform::AnsiString& text, int32_t styleNo, bool caretBefore, bool useTypingTag);
  bool PressEnter(bool lineBreak);
  void PressDelete();
  void PressBackspace(bool wholeWord);

  // --- styles and hyperlink mode (StyleEditor) -----------------------------------------------------
  // The paragraphs of the selection (or the caret's) get paraNoOrUserData, or with conversion the
  // style conversion's answer for each item's (paraNoOrUserData its user data).
  void ApplyParaStyle(int32_t paraNoOrUserData, bool conversion);
  // The selected text (or the current text style) in the style conversion's answer.
  void ApplyTextStyleConversion(int32_t userData);
  // A non-text item's associated text style through the style conversion (recorded).
  void ApplyStyleConversionToItem(int itemNo, int32_t userData);
  // Hyperlinks react to the mouse while the mode is on: the number of jump ids given out.
  virtual int EnterHyperlinkMode(bool force);
  virtual void LeaveHyperlinkMode();

  // --- inserting text and stored documents (InsertEditor) -----------------------------------------
  // 8-bit text, and UTF-16LE bytes (an odd length raises EDocViewError), cut into items at line
  // and paragraph breaks; the caller opens the undo group.
  void InsertTextAtCaret(const platform::AnsiString& text, bool useTypingTag, bool caretBefore);
  void InsertUnicodeTextAtCaret(const platform::AnsiString& text, bool useTypingTag, bool caretBefore);
  bool InsertTextFromStream(platform::TStream& stream, bool oemText, bool useTypingTag);
  bool InsertTextFromFile(const platform::AnsiString& fileName, bool oemText, bool useTypingTag);
  // Each one undo group of insertion; false when refused or the data was damaged.
  bool InsertDVFAtCaret(platform::TStream& stream);
  // Through the RTF import with the view's RTF reading settings.
  bool InsertRTFAtCaret(platform::TStream& stream);
  // While the editor inserts a stream at the caret, the first item a reader brings (editorMode)
  // goes in at the caret and marks the insertion started; otherwise where the reader asks.
  bool InsertItem(int& index, platform::AnsiString text, richdoc::TCustomDVItemInfo*& item, bool& fullReformat,
                  bool editorMode) override;
  // On: the next reader's first item goes to the caret (the started mark cleared).
  void SetInsertingAtCaret(bool on);
  bool InsertionStarted() const { return FInsertionStarted; }
  bool InsertionFull() const { return FInsertionFull; }

  // The document changed: the typing tag goes and the redo list is emptied (the editor control
  // holding the data reports the change).
  void Change();
  // The editor control holding the data, null in a plain view.
  TDVEditEvents* Events() const { return FEvents; }
  void SetEvents(TDVEditEvents* events) { FEvents = events; }

  // --- what a table in the document asks of its editor --------------------------------------------
  TDVUndoRecorder& TableUndo() override { return FRecorder; }
  bool TableCanChange() override;
  void TableUndoGroup(int itemNo, const std::function<void()>& change) override;
  void TableRespell(int itemNo, int offset) override { SpellAfterEdit(itemNo, offset, false); }
  void TableChangeDone() override;
  void TableHyperlinkMode(bool on, bool force) override;
  void TableMouseMove(platform::TShiftState shift, int x, int y) override { MouseMove(shift, x, y); }
  void TableMouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y) override {
    MouseUp(button, shift, x, y);
  }
  richdoc::TCustomDocView* TableView() override { return View(); }

  // --- list markers (ListMarkerEditor) ----------------------------------------------------------
  // A copy of the marker that leads fromItem's paragraph goes in at toIndex (recorded or not);
  // false when that paragraph has no marker. fullReformat: the insertion may change the
  // document's minimum width.
  bool CopyListMarker(int fromItem, int toIndex, bool recorded, bool& fullReformat);
  // After markers of the lists came or went (the edit reformatted): the paragraphs whose numbers
  // changed, from the first marker of those lists at or after firstItem on, are laid out again.
  void UpdateListNumbering(int firstItem, const std::vector<int32_t>& lists);

  // --- checkpoints that belong to a paragraph ---------------------------------------------------
  bool HasParaCheckpoint(int itemNo) const;
  bool ParaHoldsParaCheckpoint(int itemNo) const;
  // Moves the item's paragraph checkpoint to a neighbour of the same paragraph that has none
  // (recorded); true when the item holds none afterwards.
  bool MoveParaCheckpointAway(int itemNo, bool toPrevious);

  // --- queries --------------------------------------------------------------------------------
  // The item the selection covers whole, -1 otherwise.
  int GetSingleSelectedItem() const;
  bool IsUnformatted() const { return DrawLines().Count() == 0; }
  // Drops word marks from offset - 1 on (clearMarks) and restarts live spelling there.
  void SpellAfterEdit(int itemNo, int offset, bool clearMarks);

  // The drop caret is the root editor data's; others count on it.
  void AddDropCaretRef();
  void ReleaseDropCaretRef();

  // --- the item resizer (EditDVDataResize.cpp) -------------------------------------------------
  TDVItemResizer* ItemResizer() const;
  // A resizer for the one resizable item selected (none while read-only or with dvoNoImageResize,
  // and none while KeepResizer is set).
  void UpdateResizer();
  // Makes the resizer anew when its draw line is no longer the item's.
  void CheckResizer();
  // Escape during a drag: the frame goes and nothing changes; true when a drag was cancelled.
  bool CancelResize();
  // The new size of a picture or control (spacing included) as one undo group.
  void ApplyResize(int itemNo, int width, int height);
  bool KeepResizer = false;

  // --- overrides of the core ------------------------------------------------------------------
  void ClearDrawLines() override;
  void Clear() override;
  void MarkStylesInUse(std::vector<bool>& textStylesInUse, std::vector<bool>& paraStylesInUse) override;
  richdoc::TDVDragDropCaretInfo* GetDragDropCaretInfo() override;
  // A move of the selection elsewhere takes it out of this document (the editor decides).
  void ForgetDragSource(bool moved) override;
  // A search starts at the caret, stepping over an item boundary it stands on.
  void GetSearchStart(bool down, int& itemNo, int& offs) override;
  // Formatting keeps the caret where it was (keepPosition) or puts it before the first item.
  void FormatDrawLines(bool keepPosition, bool force, bool measureFlag, bool onlyTail, platform::TCanvas* canvas,
                       int depth, bool noPositionRestore) override;
  // The caret goes to the end of the selection just set.
  void AfterSelectionSet(bool repaint) override;
  // A new holder of an inner selection (a table whose cells are selected) moves the caret there:
  // the editor reports a caret move.
  void SetInnerSelectionItem(richdoc::TCustomDVItemInfo* item) override;
  void BeforeCaretMove() override;
  // Selects characters of a text item with the caret at the selection's far end.
  void SelectItemPart(int itemNo, int offset, int length, bool backwards) override;
  // The resizer's handles over the document, and its dragged frame.
  void DrawAfterPaint(platform::TCanvas& canvas, int hScroll, int lastLine, int firstLine, int vScroll) override;
  void ToggleXorDrawing() override;
  // A press on a handle drags it; a click on a resizable item selects it whole.
  void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y) override;
  void MouseMove(platform::TShiftState shift, int x, int y) override;
  void MouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y) override;
  // The text cursor of an editor is the I-beam where a view shows the arrow.
  void SetControlCursor(int16_t cursor) override;
  // The chosen sub-document let go: its item leaves editing (a table's cell editor gives the
  // content back).
  void ReleaseChosenData(richdoc::TCustomDVData* data) override;
  // A partial format made new draw lines: the resizer follows its item's.
  void AfterFormatPartial(int firstItem, int lastItem, bool partial) override;

private:
  // change as one undo group of item itemNo's properties (an empty group dropped with
  // dropEmptyGroup), the item's lines laid out again afterwards.
  void ChangeItemProps(int itemNo, const std::function<void()>& change, bool dropEmptyGroup);
  friend class TDVCaretMover;
  friend class TDVTypingEditor;
  friend class TDVKeyEditor;
  friend class TDVListMarkerEditor;
  friend class TDVSelectionEraser;
  friend class TDVStyleEditor;
  friend class TDVInsertEditor;
  // TDVUndoHost.
  void FinishInplaceEditing() override;
  bool IsInplaceEditorActive() override;
  void AfterGroupPerformed(int first, int last) override;
  void CharTyped(int itemNo, char16_t ch, int position) override;
  TDVEditDVData* RootEditData();

  TDVUndoRecorder FRecorder;
  TDVEditEvents* FEvents = nullptr;
  TDVCaretState FCaret;
  TDVCurrentStyles FStyles;
  TDVTypingTag FTypingTag;
  TDVResizerSlot FResizer;
  TDVDropCaretRef FDropCaret;
  TDVEditorSettings FSettings;
  TDVStyleConversionProc FStyleConversion;
  bool FFinishingInplace = false;
  bool FInsertingAtCaret = false;
  bool FInsertionStarted = false;
  bool FInsertionFull = false;
  // The resizer's frame is on the screen; a press hit a handle; the draw line a press hit.
  bool FResizeFrameShown = false;
  bool FResizerPressed = false;
  int FPressedLine = -1;
};

}  // namespace richedit
