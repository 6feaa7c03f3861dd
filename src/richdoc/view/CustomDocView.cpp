/*
 * Joins a scrolling window to the document data it shows: messages, mouse and keys arrive here,
 * the data handles layout and selection, and the view scrolls or repaints in answer. Data() makes
 * the data on first use, and the other methods reach it through that call. FFormatted records that
 * a layout was made and gates the reformatting done on resize, window creation and changes of
 * alignment or direction; a new style sheet clears it. Work put off until a handler has finished
 * comes back as messages, which WndProc passes to DeferredEvent, StartOleDrag or the spelling
 * thread.
 */
#include "richdoc/view/CustomDocView.h"

#include <algorithm>
#include <exception>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/forms/PopupMenu.h"
#include "platform/ui/windows/DragDrop.h"
#include "platform/ui/windows/WinApi.h"
#include "richdoc/background/DVBackground.h"
#include "richdoc/dragdrop/DVDropSource.h"
#include "richdoc/spell/DVWordEnumThread.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/rtf/RTFReaderProperties.h"
#include "richdoc/view/DocViewDVData.h"

namespace richdoc {

using namespace platform;

namespace {
// WndProc compares the WParam of WM_TIMER with this id, so other timers of the window pass on to
// the base class.
constexpr UINT_PTR AutoScrollTimerId = 1;
constexpr UINT AutoScrollInterval = 100;
constexpr UINT SlowAutoScrollInterval = 300;
}  // namespace

TCustomDocView::TCustomDocView(TComponent* owner)
    : TDVScroller(owner), FBackground(std::make_unique<TDVBackground>()), FDelimiters(DVDefaultDelimiters) {
  StoreBounds(Left(), Top(), 100, 40);
  SetBorderStyle(bsSingle);
}

// The timer and the spelling thread are ended before the document is cleared, because both work on
// it. FData is tested directly, since Data() would make the data only to destroy it.
TCustomDocView::~TCustomDocView() {
  StopScrollTimer();
  StopLiveSpelling();
  if (FData) Data()->Clear();
}

// Virtual, but a call made while this class's constructor runs would still reach this version, so
// the data must not be made that early if a derived view is to supply its own class.
TDocViewDVDataClass TCustomDocView::GetDataClass() const { return &TDocViewDVData::Create; }

// Const to the caller, although the first call fills the mutable FData. DataMade runs after FData
// is set, so an override may call Data() itself without making a second one.
TDocViewDVData* TCustomDocView::Data() const {
  if (!FData) {
    FData = GetDataClass()(const_cast<TCustomDocView*>(this));
    const_cast<TCustomDocView*>(this)->DataMade(*FData);
  }
  return FData.get();
}

// Does nothing while a thread exists, so repeated calls are harmless. The new thread is attached
// to this view first and only then told to go on.
void TCustomDocView::StartLiveSpelling() {
  if (FWordEnumThread || !OnSpellingCheck || !FStyle) return;
  FWordEnumThread = std::make_unique<TDVWordEnumThread>();
  FWordEnumThread->Attach(this);
  FWordEnumThread->ContinueDelayed();
}

// Finish is called while the object still exists. The null pointer afterwards turns the recheck
// and resume calls into no-ops and lets StartLiveSpelling make a new thread.
void TCustomDocView::StopLiveSpelling() {
  if (!FWordEnumThread) return;
  FWordEnumThread->Finish();
  FWordEnumThread.reset();
}

DWORD TCustomDocView::OleDragEffects() const { return DROPEFFECT_COPY; }

void TCustomDocView::DragDrop(TObject* source, int x, int y) {
  if (OnDragDrop) OnDragDrop(this, source, x, y);
}

void TCustomDocView::DoEndDrag(TObject* target, int x, int y) {
  if (OnEndDrag) OnEndDrag(this, target, x, y);
}

// Handles DVM_STARTDRAG. The drag mark may have been cleared between the press and this message,
// and then there is nothing to drag. DoDragDrop runs its own message loop and returns once the
// drag is dropped or cancelled, so the auto-scroll timer is stopped before it.
void TCustomDocView::StartOleDrag() {
  TDocViewDVData& data = *Data();
  if (!data.IsDragMarked()) return;
  StopScrollTimer();
  bool created = false;
  TDVDropSource* source = data.GetDragSource(created);
  if (!source) {
    data.ClearDragMark();
    return;
  }
  DWORD effect = DROPEFFECT_NONE;
  DoDragDrop(source, source, OleDragEffects(), &effect);
  // The drag took the release: the press's capture ends with it.
  if (MouseCapture()) SetMouseCapture(false);
  // A cancelled drag leaves DROPEFFECT_NONE, so both calls get false; a copy gives true here and
  // false on the next line, a move gives true to both.
  data.EndDrag(effect != DROPEFFECT_NONE);
  data.ForgetDragSource((effect & DROPEFFECT_MOVE) != 0);
}

// The view does not own the style sheet. It registers for free notification so that Notification
// can drop the pointer when the sheet is destroyed, and unregisters from the old sheet first. The
// draw lines were laid out with the old styles, so they are cleared and the document counts as
// unformatted until FormatDocument runs.
void TCustomDocView::SetStyle(TDVStyle* value) {
  if (value == FStyle) return;
  if (FStyle) FStyle->RemoveFreeNotification(this);
  FStyle = value;
  if (FStyle) FStyle->FreeNotification(this);
  Data()->ClearDrawLines();
  FFormatted = false;
  Invalidate();
}

// A style sheet going away leaves the view without one (it then shows the missing-style note).
void TCustomDocView::Notification(TComponent* component, TOperation operation) {
  TDVScroller::Notification(component, operation);
  if (operation == opRemove && component == FStyle) {
    FStyle = nullptr;
    Data()->ClearDrawLines();
    FFormatted = false;
    // A view that is itself being destroyed has no use for a repaint.
    if (!(ComponentState() & csDestroying)) Invalidate();
  }
}

void TCustomDocView::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  Invalidate();
}

TColor TCustomDocView::EffectiveColor() const {
  if (FColor != clNone) return FColor;
  return FStyle ? FStyle->Color() : clWindow;
}

void TCustomDocView::SetVAlign(TTextLayout value) {
  if (value == FVAlign) return;
  FVAlign = value;
  // Before the first layout the new value just waits for FormatDocument.
  if (FFormatted) FormatDocument();
}

int32_t TCustomDocView::FirstJumpNo() const { return Data()->FirstJumpNo; }
void TCustomDocView::SetFirstJumpNo(int32_t value) { Data()->FirstJumpNo = value; }

void TCustomDocView::SetBiDiMode(TDVBiDiMode value) {
  if (value == BiDiMode()) return;
  TDVScroller::SetBiDiMode(value);
  Data()->Deselect(nullptr, false);
  if (FFormatted) FormatDocument();
}

// --- the document ---------------------------------------------------------------------------------

void TCustomDocView::ClearFormatting() {
  // A timer left running would go on passing mouse moves to a document whose lines are gone.
  StopScrollTimer();
  Data()->ClearDrawLines();
}

void TCustomDocView::ClearDocument() {
  ClearFormatting();
  Data()->Clear();
}

// The view does not lay the text out here: the caller adds all it has and then calls
// FormatDocument. The same goes for AddTextItem and SetItemText.
void TCustomDocView::AddTextParagraph(const AnsiString& text, int styleNo, int paraNo) {
  Data()->AddText(text, styleNo, paraNo);
}

void TCustomDocView::AddTextItem(const AnsiString& text, int styleNo) { Data()->AddText(text, styleNo, -1); }

void TCustomDocView::FormatDocument() {
  // At design time FFormatted stays false, so a later resize skips the reformatting as well.
  if (ComponentState() & csDesigning) return;
  // The view's canvas measures; without a style sheet there is nothing to lay out.
  Data()->FormatDrawLines(false, true, true, false, Canvas(), 0, false);
  FFormatted = true;
  if (FOptions & dvoFormatInvalidate) Invalidate();
}

AnsiString TCustomDocView::GetItemText(int itemNo) const { return Data()->GetItemText(itemNo); }
void TCustomDocView::SetItemText(int itemNo, const AnsiString& text) { Data()->SetItemTextRaw(itemNo, text); }
int TCustomDocView::GetItemStyle(int itemNo) const { return Data()->GetItemStyle(itemNo); }
TCustomDVItemInfo* TCustomDocView::GetItem(int itemNo) const { return Data()->GetItem(itemNo); }
int TCustomDocView::GetItemCount() const { return Data()->GetItemCount(); }
int TCustomDocView::GetDocumentHeight() const { return Data()->DocumentHeight(); }
int TCustomDocView::GetItemStartOffset(int itemNo) const { return Data()->GetItemStartOffset(itemNo); }
int TCustomDocView::GetItemEndOffset(int itemNo) const { return Data()->GetItemEndOffset(itemNo); }
bool TCustomDocView::StartsParagraph(int itemNo) const { return Data()->IsParaStart(itemNo); }

void TCustomDocView::Deselect() { Data()->Deselect(nullptr, true); }
void TCustomDocView::SelectAll() { Data()->SelectAll(); }

void TCustomDocView::SelectRange(int startItem, int startOffs, int endItem, int endOffs) {
  Data()->SetSelection(startItem, startOffs, endItem, endOffs);
  Data()->DoSelect();
}

bool TCustomDocView::HasSelection() const { return Data()->HasSelection(); }
AnsiString TCustomDocView::GetSelectedText(bool unicode) const { return Data()->GetSelectedText(unicode); }

bool TCustomDocView::CopySelectionToClipboard() { return Data()->CopySelection(EffectiveColor(), FBackground.get()); }

// Ctrl+C or Ctrl+Ins. Alt must be up because Windows reports AltGr as Ctrl+Alt, and AltGr with a
// letter types a character on some keyboard layouts.
bool TCustomDocView::IsCopyShortcut(WORD key, TShiftState shift) {
  return (shift & ssCtrl) && !(shift & ssAlt) && (key == 'C' || key == VK_INSERT);
}

// Ctrl+X or Shift+Del. The Shift form does not look at Ctrl or Alt, so Ctrl+Shift+Del counts too.
bool TCustomDocView::IsCutShortcut(WORD key, TShiftState shift) {
  return ((shift & ssCtrl) && !(shift & ssAlt) && key == 'X') || ((shift & ssShift) && key == VK_DELETE);
}

bool TCustomDocView::IsPasteShortcut(WORD key, TShiftState shift) {
  return ((shift & ssCtrl) && !(shift & ssAlt) && key == 'V') || ((shift & ssShift) && key == VK_INSERT);
}

// Keeps the scroll range within 32000 units while the bar is shown; a value that would exceed it
// is ignored and the old unit stays. A document 64000 high accepts a unit of 2 (exactly 32000) but
// not 1. Zero and negative values are turned away first, which also protects the division.
void TCustomDocView::SetVScrollUnit(int value) {
  if (value <= 0) return;
  if (VScrollVisible() && Data()->DocumentHeight() / value > 32000) return;
  TDVScroller::SetVScrollUnit(value);
}

// --- painting -----------------------------------------------------------------------------------

void TCustomDocView::PaintNoStyleBox() {
  TCanvas& canvas = *Canvas();
  const TRect client = ClientRect();
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(EffectiveColor());
  canvas.FillRect(client);
  if (!Ctl3D()) {
    canvas.Brush()->SetColor(clWindowText);
    canvas.FrameRect(client);
  }
  canvas.Font()->SetName("MS Sans Serif");
  canvas.Font()->SetSize(8);
  canvas.Font()->SetColor(clWindowText);
  canvas.Brush()->SetStyle(bsClear);
  const AnsiString text =
      "Style is not defined\rCreate a TDVStyle object and assign it to " + AnsiString(Name()) + ".Style";
  TRect r = client;
  // DrawText works on the handle and goes past the canvas, so the font and brush set above must be
  // selected into it first.
  canvas.RequiredState(TCanvas::csHandleValid | TCanvas::csFontValid | TCanvas::csBrushValid);
  DrawText(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK);
}

void TCustomDocView::Paint() {
  if (!FStyle) {
    PaintNoStyleBox();
    return;
  }
  TCanvas& canvas = *Canvas();
  // An item's inverting figure and a drag's drop caret are taken off the picture and put back on
  // the new one: painted over while shown, the next toggle meant to erase either would draw it.
  const bool xorShown = Data()->HideXorDrawing();
  const TDVDragDropCaretInfo* drop = Data()->GetDragDropCaretInfo();
  const bool dropShown = drop && drop->Shown;
  if (dropShown) Data()->ToggleDragDropCaret();
  Data()->PaintBuffered(canvas, canvas.ClipRect().Intersect(ClientRect()));
  // The handler draws over the finished document but under the caret and the figure, which are put
  // back last. Anything drawn after them would spoil the inversion that later takes them off.
  if (OnPaint) OnPaint(this, &canvas, false);
  if (dropShown) Data()->ToggleDragDropCaret();
  if (xorShown) Data()->ToggleXorDrawing();
}

// --- mouse ---------------------------------------------------------------------------------------

void TCustomDocView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The focus is taken before the data sees the press, so the press is handled by a view that
  // already has it. The second press of a double click does not ask again.
  if (!(shift & ssDouble) && CanFocus() && !Focused()) SetFocus();
  Data()->MouseDown(button, shift, x, y);
  TDVScroller::MouseDown(button, shift, x, y);
  // A press that marked a drag selects nothing, so nothing scrolls with it.
  if (button == mbLeft && !Data()->IsDragMarked()) StartScrollTimer();
}

void TCustomDocView::MouseMove(TShiftState shift, int x, int y) {
  // Turns the pointer's distance outside the client area into a scroll step for AutoScrollTick.
  // With a height of 300, y = -5 gives -1, y = -30 gives -10, y = 310 gives 1 and y = 321 gives
  // 10; inside the area the step is 0.
  auto step = [](int v, int size) {
    if (v < -20) return -10;
    if (v < 0) return -1;
    if (v > size + 20) return 10;
    if (v > size) return 1;
    return 0;
  };
  FScrollVStep = step(y, ClientHeight());
  FScrollHStep = step(x, ClientWidth());
  TDVScroller::MouseMove(shift, x, y);
  Data()->MouseMove(shift, x, y);
}

void TCustomDocView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TDVScroller::MouseUp(button, shift, x, y);
  // MouseDown starts the timer for the left button alone, so the release of another button leaves
  // it running.
  if (button == mbLeft) StopScrollTimer();
  Data()->MouseUp(button, shift, x, y);
  if (button == mbRight && !(ComponentState() & csDesigning) && FPopupMenu && FPopupMenu->AutoPopup()) {
    TPoint p = ClientToScreen({x, y});
    // The point is in screen coordinates here, and an override may move it.
    AdjustPopupMenuPos(p);
    // Ends a capture or other mode still going in the window before the menu starts its own loop.
    SendMessage(Handle(), WM_CANCELMODE, 0, 0);
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(p.X, p.Y);
  }
}

void TCustomDocView::DblClick() {
  TDVScroller::DblClick();
  TPoint p;
  // The double click arrives without a position, so the cursor's is read and converted to client
  // coordinates.
  GetCursorPos(&p);
  p = ScreenToClient(p);
  Data()->DblClick(p.X, p.Y);
}

// Scrolling moves the text under a pointer that stays still, so the item below it is looked up
// again here. A pointer outside the client area changes nothing.
void TCustomDocView::HoverAtCursor() {
  if (!HandleAllocated() || !FStyle) return;
  TPoint p;
  GetCursorPos(&p);
  p = ScreenToClient(p);
  if (ClientRect().Contains(p)) Data()->UpdateHover(p.X, p.Y);
}

// --- auto-scroll -------------------------------------------------------------------------------------

void TCustomDocView::StartScrollTimer(bool slow) {
  // While the timer runs a second start changes nothing, not even the interval. The flag holds
  // whether SetTimer succeeded, so a failed start can be tried again.
  if (FTimerRunning || !HandleAllocated()) return;
  FTimerRunning = SetTimer(Handle(), AutoScrollTimerId, slow ? SlowAutoScrollInterval : AutoScrollInterval) != 0;
}

// The steps are cleared too, so a later start does not scroll by what an old mouse move asked for.
// Flag and steps are reset even when the window handle is gone, since its timers went with it.
void TCustomDocView::StopScrollTimer() {
  if (!FTimerRunning) return;
  FTimerRunning = false;
  FScrollVStep = FScrollHStep = 0;
  if (HandleAllocated()) KillTimer(Handle(), AutoScrollTimerId);
}

void TCustomDocView::AutoScrollTick() {
  if (FScrollVStep != 0) ScrollTo(VPos() + FScrollVStep);
  if (FScrollHStep != 0) SetHPos(HPos() + FScrollHStep);
  if (FScrollVStep == 0 && FScrollHStep == 0) return;
  // The selection follows the pointer into what scrolled in.
  TPoint p;
  GetCursorPos(&p);
  p = ScreenToClient(p);
  // This calls the data and not the view's own MouseMove, so the scroll steps stay as they were
  // last set.
  Data()->MouseMove(KeyboardStateToShiftState(), p.X, p.Y);
}

// --- scrolling -------------------------------------------------------------------------------------

void TCustomDocView::ResetPositions() {
  // With items present the base class's reset is skipped, so only an empty document goes through
  // it.
  if (Data()->GetItemCount() == 0) TDVScroller::ResetPositions();
}

void TCustomDocView::AfterCreateWindowRange() {
  // The document can have been formatted before this window was created, so its layout is redone
  // for the new window.
  if (Data()->GetItemCount() > 0 && FFormatted && FStyle)
    Data()->FormatDrawLines(true, true, true, false, Canvas(), 0, false);
  else
    TDVScroller::AfterCreateWindowRange();
}

// The hover and the checkpoint notices are brought up to date first, so the base class's handling
// finds them matching the new position.
void TCustomDocView::DoVScrolled() {
  HoverAtCursor();
  Data()->NotifyCheckpointVisibility();
  RefreshWithEnclosing(false);
  TDVScroller::DoVScrolled();
}

void TCustomDocView::DoHScrolled() {
  HoverAtCursor();
  RefreshWithEnclosing(false);
  TDVScroller::DoHScrolled();
}

// A hook for derived views: both scroll methods pass false, for which this version does nothing.
void TCustomDocView::RefreshWithEnclosing(bool refresh) {
  if (refresh) Refresh();
}

// --- keys and messages ---------------------------------------------------------------------------

void TCustomDocView::KeyDown(WORD& key, TShiftState shift) {
  // The focused item (a table walking its cells, say) has the key first.
  TDocViewDVData& data = *Data();
  if (TCustomDVFormattedData* focused = data.FocusedData();
      focused && data.FocusedItemNoInData() >= 0 && data.FocusedItemNoInData() < focused->GetItemCount() &&
      focused->GetItem(data.FocusedItemNoInData())->KeyDown(key, shift, focused)) {
    // The item answered true, which means it used the key; zero keeps the key from being handled
    // further.
    key = 0;
    return;
  }
  TDVScroller::KeyDown(key, shift);
  // Sent as a message, so the shortcut and a WM_COPY from elsewhere take the same branch of
  // WndProc.
  if (IsCopyShortcut(key, shift)) SendMessage(Handle(), WM_COPY, 0, 0);
  // With dvtnTab Ctrl must be up, with dvtnCtrlTab it must be down, and Alt rules out both. Shift
  // turns the direction round by making the first argument false.
  if (key == VK_TAB && !(shift & ssAlt) &&
      ((FTabNavigation == dvtnTab && !(shift & ssCtrl)) || (FTabNavigation == dvtnCtrlTab && (shift & ssCtrl)))) {
    Data()->DoTabNavigation(!(shift & ssShift), this);
    key = 0;
  } else if (key == VK_RETURN) {
    Data()->ExecuteFocusedItem();
  }
}

// Takes ownership of the record: the unique_ptr frees it however the method ends, even when a
// handler throws, so a record may be posted only once. Kind decides which struct the record is
// cast to, unchecked, and must therefore match the type it was made as; the constructors of the
// structs set it.
void TCustomDocView::DeferredEvent(LPARAM record) {
  std::unique_ptr<TDVMessageData> data(reinterpret_cast<TDVMessageData*>(record));
  if (!data) return;
  switch (data->Kind) {
    case 0: {
      auto& d = static_cast<TDVDblClickMessageData&>(*data);
      if (OnDVDblClick) OnDVDblClick(this, d.ClickedWord, d.StyleNo);
      break;
    }
    case 1:
      if (OnJump) OnJump(this, static_cast<TDVJumpMessageData&>(*data).Id);
      break;
    case 2:
    case 3: {
      auto& d = static_cast<TDVMouseUpDownMessageData&>(*data);
      const TDVMouseEvent& event = data->Kind == 2 ? OnDVMouseUp : OnDVMouseDown;
      if (event) event(this, d.Button, d.Shift, d.ItemNo, d.X, d.Y);
      break;
    }
    case 4: Click(); break;
    // The base class is called by name because this view's own DblClick would hand the click to
    // the data again. Kind 6 does the same for a mouse move.
    case 5: TDVScroller::DblClick(); break;
    case 6: {
      auto& d = static_cast<TDVMouseMoveMessageData&>(*data);
      TDVScroller::MouseMove(d.Shift, d.X, d.Y);
      break;
    }
    case 7:
    case 8: {
      auto& d = static_cast<TDVDNDMessageData&>(*data);
      if (data->Kind == 7)
        DragDrop(d.Object, d.X, d.Y);
      else
        DoEndDrag(d.Object, d.X, d.Y);
      break;
    }
    default: break;
  }
}

void TCustomDocView::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // Reports the background as erased, since Paint covers it; erasing first would only flicker.
      message.Result = 1;
      return;
    case WM_TIMER:
      if (message.WParam == AutoScrollTimerId) {
        AutoScrollTick();
        return;
      }
      break;
    case WM_COPY:
      CopySelectionToClipboard();
      return;
    case WM_GETDLGCODE:
      // Without these flags a dialog would keep the arrow keys and Tab for moving between its
      // controls.
      message.Result = DLGC_WANTARROWS | (FTabNavigation != dvtnNone ? DLGC_WANTTAB : 0);
      return;
    case DVM_DEFERREDEVENT:
      DeferredEvent(message.LParam);
      return;
    case DVM_STARTDRAG:
      StartOleDrag();
      return;
    case DVM_SPELLSYNC:
      // The thread may have been stopped after this message was posted.
      if (FWordEnumThread) FWordEnumThread->Synchronize();
      return;
    case CM_MOUSELEAVE:
      Data()->ClearHover();
      Data()->SetMouseItem(-1);
      break;
    case CM_FOCUSCHANGED:
      // One of the controls the document embeds took the focus.
      if (auto* control = reinterpret_cast<const platform::TControl*>(message.LParam); control && control != this)
        Data()->ControlFocused(control);
      return;
    case WM_DESTROY:
      // The window handle still exists at this point, so the timer can be killed properly.
      StopScrollTimer();
      break;
    case WM_SIZE:
      if (FFormatted && FStyle) {
        // Reformatted only when the widths changed; the page of the bars follows the height anyway.
        Data()->FormatDrawLines(true, false, true, false, Canvas(), 0, false);
        SetScrollRange(DocumentWidth(), DocumentUnits(), true, true);
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The base class goes first, so the focus has been dealt with when the repaint is asked for.
      // Equal active and inactive selection colours need no repaint, as the picture would be the
      // same.
      TDVScroller::WndProc(message);
      if (FStyle && (FStyle->SelColor() != FStyle->InactiveSelColor() ||
                     FStyle->SelTextColor() != FStyle->InactiveSelTextColor()))
        Invalidate();
      return;
    default:
      break;
  }
  TDVScroller::WndProc(message);
}

// --- services of the view ---------------------------------------------------------------------------

TDVRTFReaderProperties* TCustomDocView::GetRTFReadProperties() {
  if (!FRTFReadProperties) FRTFReadProperties = std::make_unique<TDVRTFReaderProperties>();
  return FRTFReadProperties.get();
}

void TCustomDocView::SetRTFReadProperties(const TDVRTFReaderProperties* value) {
  if (!value) {
    FRTFReadProperties.reset();
    return;
  }
  // The getter makes the object when there is none yet, so the first assignment needs no case of
  // its own.
  GetRTFReadProperties()->Assign(value);
}

bool TCustomDocView::ReadItemIntProperty(int itemNo, int index, int32_t& value) const {
  return Data()->GetItemIntProperty(itemNo, index, value);
}

void TCustomDocView::CopyEventHandlers(const TCustomDocView& source) {
  // The cast limits the assignment to the TDocViewEvents part, which is copied whole; an event
  // added there needs no line here, while the handlers below are listed one by one.
  static_cast<TDocViewEvents&>(*this) = source;
  OnVScrolled = source.OnVScrolled;
  OnHScrolled = source.OnHScrolled;
  OnClick = source.OnClick;
  OnDblClick = source.OnDblClick;
  OnMouseDown = source.OnMouseDown;
  OnMouseMove = source.OnMouseMove;
  OnMouseUp = source.OnMouseUp;
  OnKeyDown = source.OnKeyDown;
  OnKeyUp = source.OnKeyUp;
  OnKeyPress = source.OnKeyPress;
}

void TCustomDocView::SetSoftPageBreaks(std::vector<TDVSoftPageBreakInfo> breaks) {
  // An empty list still counts as set: SoftPageBreaks then returns a pointer to an empty vector,
  // and null only when nothing was set or after ClearSoftPageBreaks.
  FSoftPageBreaks = std::make_unique<std::vector<TDVSoftPageBreakInfo>>(std::move(breaks));
  Invalidate();
}

void TCustomDocView::ClearSoftPageBreaks() {
  if (!FSoftPageBreaks) return;
  FSoftPageBreaks.reset();
  Invalidate();
}

void TCustomDocView::GenerateMouseMove() {
  if (!HandleAllocated()) return;
  TPoint p;
  GetCursorPos(&p);
  p = ScreenToClient(p);
  // Unlike AutoScrollTick this goes through the view's own MouseMove, so the scroll steps and the
  // base class see the move too.
  if (ClientRect().Contains(p)) MouseMove(KeyboardStateToShiftState(), p.X, p.Y);
}

// --- live spelling: what edits tell the thread -------------------------------------------------------

void TCustomDocView::ResumeLiveSpelling() {
  if (FWordEnumThread) FWordEnumThread->ContinueDelayed();
}

void TCustomDocView::RecheckModifiedWord(TCustomDVData* data, int itemNo) {
  if (FWordEnumThread) FWordEnumThread->RestartAtItem(data, itemNo);
}

void TCustomDocView::RecheckLiveSpellingFrom(TCustomDVData* data, int itemNo, int offset) {
  if (FWordEnumThread) FWordEnumThread->SetResumePosition(data, itemNo, offset);
}

void TCustomDocView::AdjustMisspellingsOnInsert(TCustomDVData* data, int itemNo, char16_t ch, int position) {
  if (!data || itemNo < 0 || itemNo >= data->GetItemCount()) return;
  // Characters below 256 are tested as single bytes, the others as UTF-16: a space (32) goes to
  // IsDelimiterA, U+2014 to IsDelimiterW.
  const bool delimiter = ch < 256 ? data->IsDelimiterA(static_cast<char>(ch)) : data->IsDelimiterW(ch);
  if (data->GetItem(itemNo)->AdjustWordPaintersOnInsert(position, delimiter)) {
    RecheckLiveSpellingFrom(data, itemNo, position);
    Invalidate();
  }
}

void TCustomDocView::AdjustMisspellingsOnDelete(TCustomDVData* data, int itemNo, int count, int position) {
  // A null data or an item number out of range is ignored, as in the insert case, so callers need
  // not check.
  if (!data || itemNo < 0 || itemNo >= data->GetItemCount()) return;
  if (data->GetItem(itemNo)->AdjustWordPaintersOnDelete(position, count)) {
    RecheckLiveSpellingFrom(data, itemNo, position);
    Invalidate();
  }
}

void TCustomDocView::NotifyCellRemoved(TCustomDVData* cell) {
  // Without a thread there is nobody to tell.
  if (FWordEnumThread) FWordEnumThread->NoteDataDestroyed(cell);
}

}  // namespace richdoc
