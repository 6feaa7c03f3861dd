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
#include "richdoc/view/DocViewDVData.h"

namespace richdoc {

using namespace platform;

namespace {
constexpr UINT_PTR AutoScrollTimerId = 1;
constexpr UINT AutoScrollInterval = 100;
}  // namespace

TCustomDocView::TCustomDocView(TComponent* owner)
    : TDVScroller(owner),
      FData(std::make_unique<TDocViewDVData>(this)),
      FBackground(std::make_unique<TDVBackground>()),
      FDelimiters(DVDefaultDelimiters) {
  StoreBounds(Left(), Top(), 100, 40);
  SetBorderStyle(bsSingle);
}

TCustomDocView::~TCustomDocView() {
  StopAutoScroll();
  StopLiveSpelling();
  FData->Clear();
}

void TCustomDocView::StartLiveSpelling() {
  if (FWordEnumThread || !OnSpellingCheck || !FStyle) return;
  FWordEnumThread = std::make_unique<TDVWordEnumThread>();
  FWordEnumThread->Attach(this);
  FWordEnumThread->ContinueDelayed();
}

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

void TCustomDocView::StartOleDrag() {
  TDocViewDVData& data = *FData;
  if (!data.IsDragMarked()) return;
  StopAutoScroll();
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
  if (effect & DROPEFFECT_MOVE) OleDragMoved();
  data.EndDrag(effect != DROPEFFECT_NONE);
  data.ForgetDragSource();
}

void TCustomDocView::SetStyle(TDVStyle* value) {
  if (value == FStyle) return;
  if (FStyle) FStyle->RemoveFreeNotification(this);
  FStyle = value;
  if (FStyle) FStyle->FreeNotification(this);
  FData->ClearDrawLines();
  FFormatted = false;
  Invalidate();
}

// A style sheet going away leaves the view without one (it then shows the missing-style note).
void TCustomDocView::Notification(TComponent* component, TOperation operation) {
  TDVScroller::Notification(component, operation);
  if (operation == opRemove && component == FStyle) {
    FStyle = nullptr;
    FData->ClearDrawLines();
    FFormatted = false;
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
  if (FFormatted) FormatDocument();
}

int32_t TCustomDocView::FirstJumpNo() const { return FData->FirstJumpNo; }
void TCustomDocView::SetFirstJumpNo(int32_t value) { FData->FirstJumpNo = value; }

void TCustomDocView::SetBiDiMode(TDVBiDiMode value) {
  if (value == BiDiMode()) return;
  TDVScroller::SetBiDiMode(value);
  FData->Deselect(false);
  if (FFormatted) FormatDocument();
}

// --- the document ---------------------------------------------------------------------------------

void TCustomDocView::ClearFormatting() {
  StopAutoScroll();
  FData->ClearDrawLines();
}

void TCustomDocView::ClearDocument() {
  ClearFormatting();
  FData->Clear();
}

void TCustomDocView::AddTextParagraph(const AnsiString& text, int styleNo, int paraNo) {
  FData->AddText(text, styleNo, paraNo);
}

void TCustomDocView::AddTextItem(const AnsiString& text, int styleNo) { FData->AddText(text, styleNo, -1); }

void TCustomDocView::FormatDocument() {
  if (ComponentState() & csDesigning) return;
  // The view's canvas measures; without a style sheet there is nothing to lay out.
  FData->FormatDrawLines(false, true, true, false, Canvas(), 0, false);
  FFormatted = true;
  if (FOptions & dvoFormatInvalidate) Invalidate();
}

AnsiString TCustomDocView::GetItemText(int itemNo) const { return FData->GetItemText(itemNo); }
void TCustomDocView::SetItemText(int itemNo, const AnsiString& text) { FData->SetItemTextRaw(itemNo, text); }
int TCustomDocView::GetItemStyle(int itemNo) const { return FData->GetItemStyle(itemNo); }
TCustomDVItemInfo* TCustomDocView::GetItem(int itemNo) const { return FData->GetItem(itemNo); }
int TCustomDocView::GetItemCount() const { return FData->GetItemCount(); }
int TCustomDocView::GetDocumentHeight() const { return FData->DocumentHeight(); }
int TCustomDocView::GetItemStartOffset(int itemNo) const { return FData->GetItemStartOffset(itemNo); }
int TCustomDocView::GetItemEndOffset(int itemNo) const { return FData->GetItemEndOffset(itemNo); }
bool TCustomDocView::StartsParagraph(int itemNo) const { return FData->IsParaStart(itemNo); }

void TCustomDocView::Deselect() { FData->Deselect(true); }
void TCustomDocView::SelectAll() { FData->SelectAll(); }

void TCustomDocView::SelectRange(int startItem, int startOffs, int endItem, int endOffs) {
  FData->SetSelectionBounds(startItem, startOffs, endItem, endOffs);
  FData->DoSelect();
}

bool TCustomDocView::HasSelection() const { return FData->HasSelection(); }
AnsiString TCustomDocView::GetSelectedText(bool unicode) const { return FData->GetSelectedText(unicode); }

bool TCustomDocView::CopySelectionToClipboard() { return FData->CopySelection(EffectiveColor(), FBackground.get()); }

bool TCustomDocView::IsCopyShortcut(WORD key, TShiftState shift) {
  return (shift & ssCtrl) && !(shift & ssAlt) && (key == 'C' || key == VK_INSERT);
}

bool TCustomDocView::IsCutShortcut(WORD key, TShiftState shift) {
  return ((shift & ssCtrl) && !(shift & ssAlt) && key == 'X') || ((shift & ssShift) && key == VK_DELETE);
}

bool TCustomDocView::IsPasteShortcut(WORD key, TShiftState shift) {
  return ((shift & ssCtrl) && !(shift & ssAlt) && key == 'V') || ((shift & ssShift) && key == VK_INSERT);
}

void TCustomDocView::SetVScrollUnit(int value) {
  if (value <= 0) return;
  if (VScrollVisible() && FData->DocumentHeight() / value > 32000) return;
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
  canvas.RequiredState(TCanvas::csHandleValid | TCanvas::csFontValid | TCanvas::csBrushValid);
  DrawText(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK);
}

void TCustomDocView::Paint() {
  if (!FStyle) {
    PaintNoStyleBox();
    return;
  }
  TCanvas& canvas = *Canvas();
  FData->PaintBuffered(canvas, canvas.ClipRect().Intersect(ClientRect()));
  if (OnPaint) OnPaint(this, &canvas, false);
}

// --- mouse ---------------------------------------------------------------------------------------

void TCustomDocView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!(shift & ssDouble) && CanFocus() && !Focused()) SetFocus();
  FData->MouseDown(button, shift, x, y);
  TDVScroller::MouseDown(button, shift, x, y);
  // A press that marked a drag selects nothing, so nothing scrolls with it.
  if (button == mbLeft && !FData->IsDragMarked()) StartAutoScroll();
}

void TCustomDocView::MouseMove(TShiftState shift, int x, int y) {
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
  FData->MouseMove(shift, x, y);
}

void TCustomDocView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TDVScroller::MouseUp(button, shift, x, y);
  if (button == mbLeft) StopAutoScroll();
  FData->MouseUp(button, shift, x, y);
  if (button == mbRight && !(ComponentState() & csDesigning) && FPopupMenu && FPopupMenu->AutoPopup()) {
    TPoint p = ClientToScreen({x, y});
    AdjustPopupMenuPos(p);
    SendMessage(Handle(), WM_CANCELMODE, 0, 0);
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(p.X, p.Y);
  }
}

void TCustomDocView::DblClick() {
  TDVScroller::DblClick();
  TPoint p;
  GetCursorPos(&p);
  p = ScreenToClient(p);
  FData->DblClick(p.X, p.Y);
}

void TCustomDocView::HoverAtCursor() {
  if (!HandleAllocated() || !FStyle) return;
  TPoint p;
  GetCursorPos(&p);
  p = ScreenToClient(p);
  if (ClientRect().Contains(p)) FData->UpdateHover(p.X, p.Y);
}

// --- auto-scroll -------------------------------------------------------------------------------------

void TCustomDocView::StartAutoScroll() {
  if (FTimerRunning || !HandleAllocated()) return;
  FTimerRunning = SetTimer(Handle(), AutoScrollTimerId, AutoScrollInterval) != 0;
}

void TCustomDocView::StopAutoScroll() {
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
  FData->MouseMove(KeyboardStateToShiftState(), p.X, p.Y);
}

// --- scrolling -------------------------------------------------------------------------------------

void TCustomDocView::ResetPositions() {
  if (FData->GetItemCount() == 0) TDVScroller::ResetPositions();
}

void TCustomDocView::AfterCreateWindowRange() {
  if (FData->GetItemCount() > 0 && FFormatted && FStyle)
    FData->FormatDrawLines(true, true, true, false, Canvas(), 0, false);
  else
    TDVScroller::AfterCreateWindowRange();
}

void TCustomDocView::DoVScrolled() {
  HoverAtCursor();
  FData->NotifyCheckpointVisibility();
  RefreshWithEnclosing(false);
  TDVScroller::DoVScrolled();
}

void TCustomDocView::DoHScrolled() {
  HoverAtCursor();
  RefreshWithEnclosing(false);
  TDVScroller::DoHScrolled();
}

void TCustomDocView::RefreshWithEnclosing(bool refresh) {
  if (refresh) Refresh();
}

// --- keys and messages ---------------------------------------------------------------------------

void TCustomDocView::KeyDown(WORD& key, TShiftState shift) {
  TDVScroller::KeyDown(key, shift);
  if (IsCopyShortcut(key, shift)) SendMessage(Handle(), WM_COPY, 0, 0);
  if (key == VK_TAB && !(shift & ssAlt) &&
      ((FTabNavigation == dvtnTab && !(shift & ssCtrl)) || (FTabNavigation == dvtnCtrlTab && (shift & ssCtrl)))) {
    FData->DoTabNavigation(!(shift & ssShift), this);
    key = 0;
  } else if (key == VK_RETURN) {
    FData->ExecuteFocusedItem();
  }
}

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
      message.Result = DLGC_WANTARROWS | (FTabNavigation != dvtnNone ? DLGC_WANTTAB : 0);
      return;
    case DVM_DEFERREDEVENT:
      DeferredEvent(message.LParam);
      return;
    case DVM_STARTDRAG:
      StartOleDrag();
      return;
    case DVM_SPELLSYNC:
      if (FWordEnumThread) FWordEnumThread->Synchronize();
      return;
    case CM_MOUSELEAVE:
      FData->ClearHover();
      break;
    case WM_DESTROY:
      StopAutoScroll();
      break;
    case WM_SIZE:
      if (FFormatted && FStyle) {
        // Reformatted only when the widths changed; the page of the bars follows the height anyway.
        FData->FormatDrawLines(true, false, true, false, Canvas(), 0, false);
        SetScrollRange(DocumentWidth(), DocumentUnits(), true, true);
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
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

}  // namespace richdoc
