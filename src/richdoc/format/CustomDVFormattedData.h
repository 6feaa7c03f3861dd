#pragma once
// Document data that is laid out: its items turned into draw lines, each line one piece of one
// item placed at pixel coordinates, plus the hyperlink areas of those pieces. Text is fitted by
// interpolation (one measurement a step), broken at spaces (8-bit text) or by the pair table
// (Unicode text), aligned, justified, spaced and, in BiDi paragraphs, reordered line by line.
//
// What the layout depends on (the room, the margins, the scroll position, the canvas) is asked
// through the abstract operations below: the view's data answers them from the view, item
// sub-documents and printed pages answer their own.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/ui/forms/ControlTypes.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/format/DVDragDropCaret.h"
#include "richdoc/format/DVSoftPageBreak.h"
#include "richdoc/format/DVXorFigure.h"
#include "richdoc/format/DrawLines.h"
#include "richdoc/util/DeviceUtils.h"

namespace platform {
class TCanvas;
class TGraphic;
}

namespace richdoc {

class TDVBackground;
class TDVDropSource;
class TDVListLevel;
class TParaInfo;
class TCustomDVFormattedData;

// Document state bits the formatter reads (the view's data answers 0x0503).
enum : uint32_t {
  dvstCollectJumps = 0x1,         // hyperlink areas are collected while formatting
  dvstConsumeWrapSpace = 0x2,     // the space a line wraps at is drawn on neither line
  dvstKeepControls = 0x4,         // embedded controls are not moved after formatting
  dvstExternalLeading = 0x8,      // the font's external leading is added to every text line
  dvstItemsMakeDrawLines = 0x20,  // draw line records come from the items (printed pages)
  dvstMainViewData = 0x100,       // the data is the view's own document
};

// Off by default: text is fitted by the system's extent-with-fit measuring instead of by
// interpolation (the same soft-hyphen rules apply).
extern bool DVUseExtentFitting;

// The area of one drawn piece of a hyperlink; the pieces of one item share the id.
struct TDVJumpInfo {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Id = 0;
  int32_t DrawLineNo = 0;
  int16_t Cursor = 0;
  TCustomDVFormattedData* Data = nullptr;
  bool operator==(const TDVJumpInfo&) const = default;
};

class TCustomDVFormattedData : public TCustomDVData {
public:
  TCustomDVFormattedData() = default;
  ~TCustomDVFormattedData() override;
  std::string ClassName() const override { return "TCustomDVFormattedData"; }

  // --- what the layout asks of the data's owner ---------------------------------------------
  // Screen and device resolutions; 1:1 (no scaling) unless the data goes to another device.
  virtual void GetDeviceScaling(TDVScreenAndDevice& sad) const;
  virtual int GetVAlignOffset() const { return 0; }
  virtual void ClearDrawLines();
  virtual platform::TPoint GetOrigin() const { return {0, 0}; }
  virtual int GetAreaWidth() const = 0;
  virtual int GetLeftMargin() const = 0;
  virtual int GetRightMargin() const = 0;
  virtual int GetTopMargin() const = 0;
  virtual int GetBottomMargin() const = 0;
  virtual int GetMinTextWidth() const = 0;
  // Below 1: no limit.
  virtual int GetMaxTextWidth() const = 0;
  // The client size; it may change when SetDocumentAreaSize shows or hides scroll bars.
  virtual int GetViewWidth() const = 0;
  virtual int GetViewHeight() const = 0;
  virtual void SetDocumentAreaSize(int width, int height, bool redraw) = 0;
  virtual void AdjustVerticalStep() = 0;
  virtual int GetHScrollPos() const { return 0; }
  virtual int GetVScrollPos() const { return 0; }
  // y in document pixels.
  virtual void ScrollTo(int y, bool redraw) = 0;
  virtual void SetHScrollPos(int x) = 0;
  virtual int GetVSmallStep() const = 0;
  virtual TDVBackground* GetBackground() = 0;
  virtual platform::TCanvas* GetCanvas() = 0;
  virtual platform::TColor GetColor() const = 0;
  // The owning control's repainting (nothing without one).
  virtual void InvalidateRect(const platform::TRect& rect);
  virtual void InvalidateControl();
  virtual void UpdateControl();

  // --- formatting ---------------------------------------------------------------------------
  // KeepPosition: reformat only when forced or the widths changed, and keep the item at the top
  // of the view there (unless NoPositionRestore). MeasureFlag goes to non-text items' measuring.
  // OnlyTail: place the items after LastFormattedItem below the lines already made. Canvas null:
  // the data's own. Depth 0 from callers; when the document size shown changes the client size
  // (scroll bars), one more pass is made, never a third.
  virtual void FormatDrawLines(bool keepPosition, bool force, bool measureFlag, bool onlyTail,
                               platform::TCanvas* canvas, int depth, bool noPositionRestore);
  void Format(bool measureFlag) { FormatDrawLines(false, true, measureFlag, false, nullptr, 0, false); }
  // Reformats the paragraphs of draw lines firstLine..lastLine in place, after itemDelta items
  // were inserted (negative: deleted) among them; the lines below move by the change of height
  // and the band that changed is repainted.
  void FormatPartial(int firstLine, int lastLine, int itemDelta);
  // Tells the next FormatPartial that only the text of item itemNo changed: its characters from
  // offs on are the old ones from offs - charDelta, and no item came or went. The reformat then
  // stops at the first line after the edit that starts where an old one did, keeping the old
  // lines from there (their breaking cannot have changed). Any format drops the hint.
  void SetTextEditHint(int itemNo, int offs, int charDelta) { FEditHint = {itemNo, offs, charDelta}; }
  // FormatPartial of the screen lines holding draw lines first..last.
  void ReformatLines(int first, int last, int itemDelta);
  // Widens an item range to whole paragraphs plus one paragraph before and one after.
  void GetParaRangeForReformat(int& first, int& last) const;
  // Run after every format: (0, count - 1, false) after a full one at depth 0, the item range
  // reformatted and true after a partial one.
  virtual void AfterFormatPartial(int /*firstItem*/, int /*lastItem*/, bool /*partial*/) {}

  // Minimum widths (device pixels when a scale is given): indents plus the widest item of the
  // paragraph, or of all its items for a paragraph that never wraps.
  int GetParaMinWidth(int itemNo);
  int GetRangeMinWidth(int first, int last);
  // The paragraph's minimum width measured on the formatting canvas (list markers included).
  int GetParaMinWidthOnCanvas(int itemNo);
  // Kept as DocumentMinWidth for the editing operations to compare against.
  int GetDocumentMinWidth(platform::TCanvas* canvas, const TDVScreenAndDevice* scale);
  int32_t DocumentMinWidth() const { return FDocumentMinWidth; }

  void Clear() override;
  // Puts every item's own windows (embedded controls, a table's cell editor) where its draw line
  // shows, in client coordinates (a control's unclipped top in its Tag).
  void PlaceControls();
  // Embedded controls were laid out in the document (PlaceControls has work to do).
  bool HasControls() const { return FHasControls; }


  // --- painting (document pixels; the scroll offsets are subtracted when drawing) -------------
  void PaintRect(platform::TCanvas& canvas, const platform::TRect& rect);
  // The background of a client rectangle (drawn at its own place on the canvas).
  virtual void PaintTo(platform::TCanvas& canvas, const platform::TRect& rect);
  virtual void DrawAfterPaint(platform::TCanvas& /*canvas*/, int /*hScroll*/, int /*lastLine*/, int /*firstLine*/,
                              int /*vScroll*/) {}
  // Page breaks to show in document order (the view's; none here).
  virtual const std::vector<TDVSoftPageBreakInfo>* GetSoftPageBreaks() const { return nullptr; }
  // The owning control or an editor nested in it has the focus.
  virtual bool IsControlFocused() const { return false; }
  // The whole document paints as selected text does (a selected table cell), whatever its own
  // selection.
  virtual bool PaintsAllSelected() const { return false; }

protected:
  // Paints draw lines first..last moved by (dx, dy); a paragraph's back and border reach no lower
  // than line last. Printing: the first line's paragraph gets its back even when it began
  // before, colours are converted by colorMode, and no selection, lit link, page-break or
  // checkpoint mark is drawn.
  void PaintLineRange(platform::TCanvas& canvas, int first, int last, int dx, int dy, bool printing, int colorMode);
  // The caret x of every boundary of a text piece: entry k is the x before character k + 1. The
  // characters the layout left off the piece's end (CharsLeftOffLine) get entries after it.
  std::vector<int> CaretPositions(int line);
  // The characters after a text piece that no line shows: the end spaces a line sheds where it
  // ends or wraps, up to the next piece of the item or the item's end.
  int CharsLeftOffLine(int line) const;
  // Stores the selection in draw-line terms, without hooks or events (the editor's caret).
  void SetSelectionLines(int startLine, int startOffs, int endLine, int endOffs);
  // While printing, the piece of a non-text item at line is handed here first (moved by dx, dy);
  // false (the base) paints it as on screen.
  virtual bool PrintItemPiece(platform::TCanvas& /*canvas*/, int /*line*/, int /*dx*/, int /*dy*/) { return false; }

public:

  // --- selection, in draw-line terms (offsets 1..Length+1 in text, 0 or 1 in other pieces) ----
  int32_t SelStartLine() const { return FSelStartLine; }
  int32_t SelStartOffs() const { return FSelStartOffs; }
  int32_t SelEndLine() const { return FSelEndLine; }
  int32_t SelEndOffs() const { return FSelEndOffs; }
  // Start before end; lines -1 when nothing is selected.
  void GetNormalizedSelection(int& startLine, int& startOffs, int& endLine, int& endOffs) const;
  bool HasSelection() const;
  // Asks the chosen sub-document when there is one; with useInnerItem an inner selection counts.
  // resetEmpty: an empty selection is dropped (not while the mouse selects).
  bool HasSelection(bool resetEmpty, bool useInnerItem);
  void SelectAll();
  // Drops the selection (also inside items, except the sub-document newSubData), tells the
  // focused item it lost the focus; fireEvent: OnSelect. Calls made while it runs do nothing.
  virtual void Deselect(TCustomDVFormattedData* newSubData, bool fireEvent);
  // Item coordinates; -1 items deselect. Inner selections and the chosen sub-document are let go,
  // AfterSelectionSet runs.
  void SetSelectionBounds(int startItem, int startOffs, int endItem, int endOffs);
  // BeforeCaretMove, then SetSelectionBounds; equal ends place the caret.
  void SetSelection(int startItemNo, int startOffs, int endItemNo, int endOffs);
  // Stores the selection without hooks or events (a table collapses its document to after itself).
  void SetSelectionFromItems(int startItem, int startOffs, int endItem, int endOffs);
  void GetSelectionItemRange(bool normalize, int& startItem, int& startOffs, int& endItem, int& endOffs) const;
  // The same in draw-line terms.
  void GetSelectionLineRange(bool normalize, int& startLine, int& startOffs, int& endLine, int& endOffs) const {
    startLine = FSelStartLine;
    startOffs = FSelStartOffs;
    endLine = FSelEndLine;
    endOffs = FSelEndOffs;
    if (normalize) GetNormalizedSelection(startLine, startOffs, endLine, endOffs);
  }
  void GetSelectionRange(int& startItem, int& startOffs, bool normalize, int& endItem, int& endOffs) const {
    GetSelectionItemRange(normalize, startItem, startOffs, endItem, endOffs);
  }
  bool IsPositionSelected(int itemNo, int offs) const;
  // The selection crosses the start of a paragraph.
  bool IsSelectionMultiPara() const;
  // Widens a selection to whole paragraphs (onlyWhenCrossing: only one that crosses a paragraph
  // start); true when it changed.
  bool ExpandSelectionToParas(bool onlyWhenCrossing);
  // The selection as plain text (CR LF between lines), 8-bit or UTF-16LE bytes.
  platform::AnsiString GetSelectedText(bool unicode);
  // The picture of the single non-text item the selection covers exactly, else null.
  platform::TGraphic* GetSelectedPicture() const;
  void GetSaveRange(int& startItemNo, int& startOffs, int& endItemNo, int& endOffs) override;
  void DrawLinePosToItemPos(int line, int lineOffs, int& itemNo, int& itemOffs) const;
  // False when the item has no piece. An offset among the characters a piece left off its end
  // stays on that piece, past its end offset.
  bool ItemPosToDrawLinePos(int itemNo, int itemOffs, int& line, int& lineOffs) const;
  bool GetItemFirstDrawLine(int itemNo, int& drawLine) const;
  // 1 and Length + 1 in a text piece, 0 and 1 in any other.
  int GetDrawLineStartOffset(int drawLine) const;
  int GetDrawLineEndOffset(int drawLine) const;
  // First and last draw line of the screen line holding drawLine.
  void GetScreenLineBounds(int drawLine, int& first, int& last) const;
  bool IsDrawLineParaStart(int drawLine) const;
  // The screen line of drawLine ends there and the paragraph goes on (the text wrapped).
  bool IsWrappedAfterDrawLine(int drawLine) const;
  int GetDrawLineStyleNo(int drawLine) const { return GetItemStyle(FLines.GetItem(drawLine)->ItemNo); }
  // Document (client) coordinates of the item's first piece; false when it has none.
  bool GetItemDocPos(int itemNo, int& left, int& top) const;
  bool GetItemClientPos(int itemNo, int& left, int& top) const;

  // --- hit testing (document pixels) ----------------------------------------------------------
  // The piece and the caret offset in it nearest the point; line -1 without lines. Strict: only
  // a piece holding the point.
  void FindDrawLineAt(int x, int y, int& line, int& offs, bool strict) const;
  int FindExactDrawLineAt(int x, int y) const;
  // The word (or the whole non-text item) under the point; false when there is none.
  bool GetWordAt(int x, int y, platform::AnsiString& word, int& itemNo, int& itemOffs, int& styleNo);
  // The hyperlink area holding the point (bounds inclusive), -1 when none.
  int FindJumpAt(int x, int y) const;
  // Scrolls so that the rectangle (document pixels) shows.
  virtual void ShowRect(int x, int y, int w, int h);
  // Start and end (1-based, end exclusive) of the word around a position of a text piece.
  void GetWordBounds(int line, int offs, int& wordStart, int& wordEnd);

  // --- the mouse (client coordinates) ---------------------------------------------------------
  virtual void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y);
  virtual void MouseMove(platform::TShiftState shift, int x, int y);
  virtual void MouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y);
  void DblClick(int x, int y);
  // Lights the hyperlink under a client point, or none; ClearHover unlights.
  void UpdateHover(int x, int y);
  void ClearHover();
  // The item under the mouse (-1: none); the one that had it before is told it moved off.
  void SetMouseItem(int itemNo);
  // Lights the hyperlink whose id is id as the mouse over it would, or unlights with -1 (an
  // editor's caret on a link lights it).
  void LightJump(int id);
  int32_t HoverJumpId() const { return FHoverId; }
  bool HoverLit() const { return FHoverLit; }
  bool IsSelecting() const { return FSelecting; }

  // --- what the editing layer builds on -------------------------------------------------------
  // Hooks: before the caret (the selection's end) moves, and after the selection was set
  // (repaint: the caret is to be shown). Nothing at the base.
  virtual void BeforeCaretMove() {}
  virtual void AfterSelectionSet(bool /*repaint*/) {}
  // Makes item the holder of the document's inner selection (a table selecting cells): the rest
  // of the document is deselected and OnSelect fires. Null drops the holder.
  virtual void SetInnerSelectionItem(TCustomDVItemInfo* item);
  TCustomDVItemInfo* GetInnerSelectionItem() const { return FInnerSelectionItem; }
  // Items first..last the data keeps to (formatting places only those); none at the base (false,
  // the whole document).
  virtual bool GetItemRangeLimits(int& firstItemNo, int& lastItemNo) const;
  // Lets go of the chosen sub-document and of inner selections, except those of item.
  virtual void ReleaseChosenExcept(TCustomDVItemInfo* item);
  // The sub-document chosen for editing and its item: the view's data keeps them; the base
  // keeps nothing.
  virtual void SetChosenData(TCustomDVData* /*data*/, TCustomDVItemInfo* /*item*/) {}
  virtual void ReleaseChosenData(TCustomDVData* data);
  // Selects length characters of a text item from offset (the anchor at the far end when
  // backwards), shows them and fires OnSelect.
  virtual void SelectItemPart(int itemNo, int offset, int length, bool backwards);
  // Where a search starts: after (down) or before the selection, else at the first visible item's
  // start (down) or after the last visible item's end.
  virtual void GetSearchStart(bool down, int& itemNo, int& offs);
  // The items of the document's first and last draw lines that show in the view.
  virtual int GetFirstVisibleItem() const;
  virtual int GetLastVisibleItem() const;

  // The inverting figure an item draws while the mouse drags (a table's border line): drawn with
  // (data, x, y) at the last point moved to. Registering erases a figure shown.
  void RegisterXorDrawing(TDVXorFigure::TDrawProc proc, const TCustomDVItemInfo* owner);
  // Erases the figure first unless the control is going away.
  void UnregisterXorDrawing(const TCustomDVItemInfo* owner);
  bool IsXorDrawingRegistered(const TCustomDVItemInfo* owner) const { return FXorFigure.IsRegisteredBy(owner); }
  void MoveXorDrawing(int x, int y);
  // Draws or erases the figure (the editor's resizer draws its own frame instead).
  virtual void ToggleXorDrawing();
  // Erases a figure shown; whether one was.
  bool HideXorDrawing();
  bool XorDrawingShown() const { return FXorFigure.Shown(); }

  // The item gets the document's further mouse events (relative to its piece) until released;
  // left and top of its piece come back.
  void CaptureMouse(TCustomDVItemInfo* item, int& left, int& top);
  void ReleaseMouseCapture(const TCustomDVItemInfo* item);
  TCustomDVItemInfo* CapturingItem() const { return FCaptureItem; }

  // The drop caret while data dragged over the view would land here: the editor's root data keeps
  // the record (none here). Move locates and draws it at a client point, scrolling it into view;
  // Toggle draws or erases it.
  virtual TDVDragDropCaretInfo* GetDragDropCaretInfo() { return nullptr; }
  void MoveDragDropCaret(int x, int y);
  void ToggleDragDropCaret();

  // Protection. Text may go at the position: not in a read-only paragraph, not inside a
  // modify-protected item, not between items that stick together.
  bool CanInsertAt(int itemNo, int offs);
  // The item's text style (a non-text item's associated one) has the option; delete protection
  // also holds for an unremovable item.
  bool IsItemProtected(int itemNo, TDVProtectOptions option) const;
  bool ParaHasOption(int paraNo, TDVParaOptions option) const;
  bool IsItemParaReadOnly(int itemNo) const { return ParaHasOption(GetItemPara(itemNo), dvpaoReadOnly); }
  // The boundary after itemNo (-1: before the first) may not be split; beeps unless silent.
  bool IsStickingAt(int itemNo, bool silent);

  // Hyperlink areas rebuilt from the draw lines into list (the data's own when null), ids from
  // nextJumpNo on; items with nested documents add theirs.
  void CollectJumps(int& nextJumpNo, std::vector<TDVJumpInfo>* list);
  // Drops the areas and the hover.
  void ClearJumps();
  // Keyboard focus among the items: the next (previous) one after fromItem that can take it
  // (items with nested documents are asked inside), -1 when none.
  int FindFocusableItem(int fromItem, bool forward);
  // An item that can take the keyboard focus: a control that can, or an active item.
  bool IsItemFocusable(int itemNo) const;
  virtual void SetFocusedItemNo(int /*itemNo*/) {}
  // The focused item loses the focus (nothing at the base).
  virtual void UnfocusItem() {}

  // --- dragging the selection -------------------------------------------------------------------
  // A press inside the selection marks the drag and asks the owner to start it once the press
  // has been handled. The drag source is the view's data's: other data ask the root.
  virtual bool CanStartDrag() { return false; }
  virtual void RequestDrag() {}
  virtual TDVDropSource* GetDragSource(bool& created);
  // The drag ended (moved: the data went elsewhere).
  virtual void ForgetDragSource(bool moved);
  virtual bool IsDragging() const;
  bool IsDragMarked() const { return FDragMarked; }
  void ClearDragMark() { FDragMarked = false; }
  // After the drag: when nothing was dropped the click did not become a drag, and the selection
  // collapses to the point pressed.
  void EndDrag(bool dropped);
  bool IsLineSelecting() const { return FLineSelecting; }

  // --- copying ----------------------------------------------------------------------------------
  // Puts the selection on the clipboard in the formats the options ask for; false when nothing
  // was copied. The clipboard is closed again on every path.
  bool CopySelection(platform::TColor color, TDVBackground* background);
  // The selection's renderings, as copying and dragging hand them out: "DocView Format" (a 4-byte
  // little-endian length, then the DVF), text with its terminating zero (one byte, or two for
  // UTF-16LE), and RTF (false when it could not be written).
  std::string RenderSelectionDVF(platform::TColor color, TDVBackground* background);
  std::string RenderSelectionText(bool unicode);
  bool RenderSelectionRTF(platform::TColor color, std::string& rtf);

  // --- what the owner hears (nothing here; the view's data fires the view's events) ------------
  virtual void DoJump(int /*id*/) {}
  virtual bool IsJumpAssigned() const { return false; }
  virtual void DoSelect() {}
  virtual void DoDVMouseDown(platform::TMouseButton, platform::TShiftState, int /*itemNo*/, int /*x*/, int /*y*/) {}
  virtual void DoDVMouseUp(platform::TMouseButton, platform::TShiftState, int /*itemNo*/, int /*x*/, int /*y*/) {}
  virtual void DoDVMouseMove(int /*id*/) {}
  virtual void DoDVDblClick(const platform::AnsiString& /*word*/, int /*styleNo*/) {}
  virtual bool IsDblClickAssigned() const { return false; }
  virtual void DoDVRightClick(const platform::AnsiString& /*word*/, int /*styleNo*/, int /*x*/, int /*y*/) {}
  virtual bool IsRightClickAssigned() const { return false; }
  virtual void DoCopy() {}
  virtual TCPEventKind GetCPEventKind() const { return cpeNone; }
  virtual void DoCheckpointVisible(TDVCPInfo* /*checkpoint*/) {}
  virtual bool IsCheckpointVisibleAssigned() const { return false; }
  // After scrolling: reports the checkpoint that became visible (or that the view's top is in),
  // as the event kind asks, when it differs from the one reported last; null withdraws it.
  void NotifyCheckpointVisibility();
  virtual bool IsCopyAssigned() const { return false; }
  virtual void SetControlCursor(int16_t /*cursor*/) {}
  virtual void RefreshControl() { InvalidateControl(); }

  const TDVDrawLines& DrawLines() const { return FLines; }
  const std::vector<TDVJumpInfo>& Jumps() const { return FJumps; }
  int32_t NextJumpId() const { return FNextJumpId; }
  int32_t AreaWidth() const { return FAreaWidth; }
  int32_t TextWidth() const { return FTextWidth; }
  int32_t DocumentHeight() const { return FDocumentHeight; }
  int32_t LastFormattedItem() const { return FLastFormattedItem; }
  // The client rectangle the last partial format repainted.
  const platform::TRect& RepaintBand() const { return FRepaintBand; }
  // Full passes made (a second one follows a change of the client size).
  int Passes() const { return FPasses; }
  // Text measurements made since construction.
  int64_t MeasureCount() const { return FMeasureCount; }

private:
  struct TPendingTab {
    int Index = -1;  // its draw line
    int Align = 0;
    int Stop = 0;
  };

  void PlaceRange(int first, int last);
  int LineBottom() const;
  void PlaceText(int itemNo, int from, int count, bool firstPiece);
  void PlaceObject(int itemNo, bool measureFlag);
  void PlaceFullLine(int itemNo);
  void PlaceTab(int itemNo);
  // Line tops stop at a depth no document reaches, so that a top plus the heights below it stays
  // in range whatever spacing a document asks for.
  static constexpr int64_t MaxLineTop = INT32_MAX / 4;
  static int64_t ClampLineTop(int64_t y);
  void AdvanceLineTop(int64_t by);
  void StartLine(int itemNo, bool paraStart);
  bool ResyncAt(int itemNo, int offs);
  struct TTextEditHint;
  int ContinueBeforeEdit(const TTextEditHint& edit, int itemDelta, int& firstLine, int lastLine,
                         int& firstItem);
  int BottomOfLinesBefore(int line) const;
  int TopOfLinesFrom(int line) const;
  void ReplaceJumps(std::ptrdiff_t pos, std::ptrdiff_t count, const std::vector<TDVJumpInfo>& jumps);
  void ShiftLinesBelow(int itemDelta, int lineDelta, int newBottom, int oldNextTop, int vpos,
                       std::ptrdiff_t jumpsBelow);
  void EndLineText();
  void FinishPendingTab();
  void FinishLine(bool paraEnds);
  void Justify(int free);
  void ReorderBiDi(TDVBiDiMode mode);
  int AddFragment(int itemNo, int offs, int length, int leftShift, int width, int height, int ascent, int descent);
  void AddJump(int index, int16_t cursor);
  void EndItemJump(int itemNo);
  void PlaceJumps(size_t from);
  void SelectStyle(int styleNo);
  void PrepareText(int itemNo);
  int Measure(int from, int count);
  int MeasurePrefix(int from, int count);
  int FitCount(int itemNo, int from, int count, int avail, int& width);
  int FitByExtent(int from, int count, int avail, int& width);
  int FindBreak(int from, int count, int fit);
  bool IsSoftHyphen(int index) const;
  int MinWidthOf(int first, int last, const TDVScreenAndDevice* device, platform::TCanvas* canvas);
  // A style sheet with at least one text and one paragraph style.
  bool CanFormat() const;
  const TParaInfo& Para(int paraNo) const;
  int SX(int v) const { return FScaled ? XToDevice(v, FSad) : v; }
  int SY(int v) const { return FScaled ? YToDevice(v, FSad) : v; }


  // Painting, selection and the mouse.
  struct TWordRecord {
    int StartLine = -1, StartOffs = 0, StartWordStart = 0, StartWordEnd = 0;
    int StartState = 2;  // 0 in a word, 1 outside it, 2 free, 3 paragraphs
    int EndLine = -1, EndWordStart = 0, EndWordEnd = 0;
  };
  platform::AnsiString FragmentText(int line) const;  // display text of a text piece
  platform::AnsiString FragmentText(int line, int length) const;  // ... of length characters from its start
  void PaintFragments(platform::TCanvas& canvas, int first, int last, int dx, int dy);
  struct TPiecePaint;
  void PaintItemPiece(platform::TCanvas& canvas, const TPiecePaint& piece);
  void PaintTextPiece(platform::TCanvas& canvas, const TPiecePaint& piece, int styleNo,
                      const platform::AnsiString& text);
  void PaintWordMarks(platform::TCanvas& canvas, const TPiecePaint& piece, const platform::AnsiString& text);
  void PaintParagraphs(platform::TCanvas& canvas, int first, int last, int dx, int dy);
  // Set while PaintLineRange prints.
  bool FPrinting = false;
  int FPrintColorMode = 0;
  void PaintSoftPageBreaks(platform::TCanvas& canvas, int first, int last, int dx, int dy);
  void PaintSpecialMark(platform::TCanvas& canvas, int line, bool paraEnd, int dx, int dy);
  int LineBandTop(int line) const;
  int LineBandBottom(int line) const;
  int ScreenLineStart(int line) const;
  int ScreenLineEnd(int line) const;
  int CaretOffsetAt(int line, int x);
  void ExtendSelectionTo(int x, int y);
  void WidenSelection(bool paragraphs);
  void InvalidateJump(int index);
  int32_t FSelStartLine = -1;
  int32_t FSelStartOffs = 0;
  int32_t FSelEndLine = -1;
  int32_t FSelEndOffs = 0;
  bool FSelecting = false;
  bool FLineSelecting = false;
  bool FWordJustSelected = false;
  bool FHoverLit = false;
  int32_t FHoverId = -1;
  int32_t FHoverIndex = -1;
  int32_t FMouseItemNo = -1;
  TDVCPInfo* FReportedCP = nullptr;  // compared only, never read  // one area of the lit link in the jump list
  int32_t FPressedJump = -1;
  std::unique_ptr<TWordRecord> FWordRecord;
  TCustomDVItemInfo* FInnerSelectionItem = nullptr;
  TCustomDVItemInfo* FCaptureItem = nullptr;
  TDVXorFigure FXorFigure;
  bool FDeselecting = false;
  int32_t FDocumentMinWidth = 0;
  // The point and item of a mouse event relative to the item's piece: false when no piece holds it.
  bool PieceAt(int docX, int docY, int& line, int& x, int& y) const;
  int CaretXAt(int line, int offs);
  bool FDragMarked = false;
  platform::TPoint FDragPoint;  // document pixels of the press that marked the drag
  bool IsInsideSelection(int line, int offs) const;

  TDVDrawLines FLines;
  std::vector<TDVJumpInfo> FJumps;
  int32_t FNextJumpId = 0;
  int32_t FAreaWidth = 0;
  int32_t FTextWidth = 0;
  int32_t FDocumentHeight = 0;
  int32_t FLastFormattedItem = -1;
  bool FFormatting = false;
  bool FIgnoreNextFormat = false;
  int FPasses = 0;
  int64_t FMeasureCount = 0;
  platform::TRect FRepaintBand;

  // Set for one pass.
  platform::TCanvas* FCanvas = nullptr;
  TDVScreenAndDevice FSad;
  bool FScaled = false;
  uint32_t FState = 0;
  bool FMeasureFlag = false;
  bool FHasControls = false;  // an embedded control was placed

  // The line being built.
  int FInsertAt = 0;    // where the next fragment goes
  int FLineStart = 0;   // its first fragment
  int FLineTop = 0;
  int FLineAscent = 0;
  int FLineDescent = 0;
  int FLineLeft = 0;    // left offset of the line
  int FLineRoom = 0;    // available width
  int FX = 0;           // next x, relative to the line's left
  int FParaNo = -1;     // paragraph style of the line
  bool FHaveLine = false;
  bool FParaFirstLine = true;
  bool FKeepTrailingSpace = false;  // the line ends in a space that forms the break itself
  bool FLineFull = false;           // the line holds an item that fills whole lines
  int FPrevSpaceAfter = 0;
  int FMarkerShift = 0;               // list-marker offset of the line start
  const TDVListLevel* FListLevel = nullptr;  // the paragraph's list level after its marker
  TPendingTab FPendingTab;
  int FLastTab = -1;                  // last tab fragment of the line
  size_t FJumpsAtItem = 0;            // areas before the current item's

  // A text edit the next partial format can resync after, and that format's resync state.
  struct TTextEditHint {
    int ItemNo = -1;
    int Offs = 0;
    int CharDelta = 0;
  };
  struct TResync {
    TTextEditHint Edit;
    std::vector<std::unique_ptr<TDVDrawLineInfo>>* Old = nullptr;  // the range's old lines; null: off
    size_t Next = 0;     // the first old line not yet passed
    int OldIndex = 0;    // index the first old line had
    bool Done = false;   // the old lines from a match were put back
    int Top = 0;         // where the put-back lines start
  };
  TTextEditHint FEditHint;
  TResync FResync;

  // The text style selected on the canvas and its metrics.
  int FStyleNo = -1;
  int FAscent = 0;
  int FDescent = 0;
  int FHyphenWidth = 0;
  // The display form of the text item being placed.
  int FTextItem = -1;
  uint8_t FOptions = 0;
  std::string_view FRaw;
  std::string_view FDisplay;  // FRaw itself when nothing changes it
  platform::AnsiString FDisplayText;
  std::u16string FDisplayW;
};

}  // namespace richdoc
