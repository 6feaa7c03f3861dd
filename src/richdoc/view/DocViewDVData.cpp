/*
 * Ties a document to the view that shows it: options, margins, sizes, scroll positions and the
 * chosen sub-document are read from and written to FView, so hardly any state is kept here.
 * Vertical positions are converted on the way, since the document counts in pixels and the view in
 * steps. Events go the other way: a method tests the handler, calls it with the view as sender,
 * and passes back what it filled in or a neutral result. The state held here is mainly the drag
 * source, which RequestDrag leads up to, GetDragSource makes, and ForgetDragSource or
 * DragSourceGone ends.
 */
#include "richdoc/view/DocViewDVData.h"

#include <algorithm>
#include <utility>

#include "platform/ui/windows/WinApi.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "richdoc/dragdrop/DVDropSource.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/view/CustomDocView.h"

namespace richdoc {

using platform::AnsiString;
using platform::TColor;

TDVOptions TDocViewDVData::GetOptions() const { return FView->Options(); }
void TDocViewDVData::SetOptions(TDVOptions value) { FView->SetOptions(value); }
TDVFOptions TDocViewDVData::GetDVFOptions() const { return FView->DVFOptions(); }
void TDocViewDVData::SetDVFOptions(TDVFOptions value) { FView->SetDVFOptions(value); }
uint32_t TDocViewDVData::GetState() const { return FView->DocumentState(); }
void TDocViewDVData::SetState(uint32_t value) { FView->SetDocumentState(value); }
TDVStyle* TDocViewDVData::GetDVStyle() const { return FView->Style(); }
TDVBiDiMode TDocViewDVData::GetBiDiMode() { return FView->BiDiMode(); }
TDVPaletteAction TDocViewDVData::GetPaletteAction() { return FView->DoInPaletteMode(); }
platform::AnsiString TDocViewDVData::GetDelimiters() { return FView->Delimiters(); }
platform::TWinControl* TDocViewDVData::GetParentControl() { return FView; }
TCustomDVData* TDocViewDVData::GetChosenDVData() { return FView->ChosenData(); }
TCustomDVItemInfo* TDocViewDVData::GetChosenItem() { return FView->ChosenItem(); }

// Pixels the document is pushed down when it is shorter than the window. With a client height of
// 600 and a document of 400, centring gives 100 and bottom alignment 200. A taller document makes
// free negative, and the clamp to 0 keeps its top reachable.
int TDocViewDVData::GetVAlignOffset() const {
  const int free = FView->ClientHeight() - DocumentHeight();
  switch (FView->VAlign()) {
    case platform::tlCenter: return std::max(0, free / 2);
    case platform::tlBottom: return std::max(0, free);
    default: return 0;
  }
}

int TDocViewDVData::GetAreaWidth() const { return FView->DocumentWidth(); }
int TDocViewDVData::GetLeftMargin() const { return FView->LeftMargin(); }
int TDocViewDVData::GetRightMargin() const { return FView->RightMargin(); }
int TDocViewDVData::GetTopMargin() const { return FView->TopMargin(); }
int TDocViewDVData::GetBottomMargin() const { return FView->BottomMargin(); }
int TDocViewDVData::GetMinTextWidth() const { return FView->MinTextWidth(); }
int TDocViewDVData::GetMaxTextWidth() const { return FView->MaxTextWidth(); }
int TDocViewDVData::GetViewWidth() const { return FView->ClientWidth(); }
int TDocViewDVData::GetViewHeight() const { return FView->ClientHeight(); }

// The width stays in pixels while the height becomes steps, rounded up so that the last partial
// step can still be scrolled to: 1005 pixels at step 10 give 101 units. The step is raised to at
// least 1 to keep the division valid. The redraw argument is not used; the range is always set
// with a redraw.
void TDocViewDVData::SetDocumentAreaSize(int width, int height, bool) {
  const int step = std::max(1, FView->VSmallStep());
  FView->SetScrollRange(width, height / step + (height % step != 0 ? 1 : 0), true, true);
}

// Picks the pixel size of a vertical step from the document height, so it needs a height that is
// already up to date.
void TDocViewDVData::AdjustVerticalStep() {
  constexpr int limit = 32000;
  const int height = DocumentHeight();
  int step = FView->VSmallStep();
  if (FView->VScrollVisible() && height / std::max(1, step) > limit) {
    // Height 1000000 at step 10 would need 100000 steps. The first guess is 1000000 / 32000 = 31,
    // which still gives 32258, so the step becomes 32 and the count 31250. One increment is
    // enough, because the guess was only rounded down, and it cannot be 0 here as the height
    // exceeds the limit.
    step = height / limit;
    if (height / step > limit) ++step;
  } else if (step > 10 && height / 10 <= limit) {
    // A document that has shrunk goes back to the finer step, but only if 10 keeps it within the
    // limit; otherwise the coarse step stays and the two cases cannot alternate.
    step = 10;
  } else {
    return;
  }
  FView->SetVScrollUnit(step);
}

int TDocViewDVData::GetHScrollPos() const { return FView->HPos(); }
// Pixel position of the window's top edge in the document. It is negative when alignment pushes a
// short document down: position 0 with an offset of 100 gives -100.
int TDocViewDVData::GetVScrollPos() const { return FView->VPos() * FView->VSmallStep() - GetVAlignOffset(); }

// Rounds down to a whole step: y 57 at step 10 goes to position 5, which is pixel 50. While
// ScrollLocked is set the request is dropped, not kept for later.
void TDocViewDVData::ScrollTo(int y, bool redraw) {
  if (!ScrollLocked) FView->SetVPos(y / std::max(1, FView->VSmallStep()), redraw);
}

// Horizontal positions are pixels in the view too, so nothing is converted; the lock applies as in
// ScrollTo.
void TDocViewDVData::SetHScrollPos(int x) {
  if (!ScrollLocked) FView->SetHPos(x);
}

int TDocViewDVData::GetVSmallStep() const { return FView->VSmallStep(); }
TDVBackground* TDocViewDVData::GetBackground() { return FView->Background(); }
platform::TCanvas* TDocViewDVData::GetCanvas() { return FView->Canvas(); }
TColor TDocViewDVData::GetColor() const { return FView->EffectiveColor(); }

// Without a window there is nothing to repaint. The false argument leaves the background unerased
// before painting.
void TDocViewDVData::InvalidateRect(const platform::TRect& rect) {
  if (FView->HandleAllocated()) platform::InvalidateRect(FView->Handle(), &rect, false);
}

void TDocViewDVData::InvalidateControl() { FView->Invalidate(); }
void TDocViewDVData::UpdateControl() { FView->Update(); }
bool TDocViewDVData::IsControlFocused() const { return FView->HandleAllocated() && FView->Focused(); }
const std::vector<TDVSoftPageBreakInfo>* TDocViewDVData::GetSoftPageBreaks() const { return FView->SoftPageBreaks(); }
void TDocViewDVData::SetControlCursor(int16_t cursor) { FView->SetCursor(cursor); }

void TDocViewDVData::DoJump(int id) {
  if (FView->OnJump) FView->OnJump(FView, id);
}
bool TDocViewDVData::IsJumpAssigned() const { return static_cast<bool>(FView->OnJump); }

// A selection can also change while the view has no window or is being destroyed; the handler is
// not called then, as it would be given a half-built or half-gone sender.
void TDocViewDVData::DoSelect() {
  const bool destroying = (FView->ComponentState() & platform::csDestroying) != 0;
  if (FView->OnSelect && FView->HandleAllocated() && !destroying) FView->OnSelect(FView);
}

void TDocViewDVData::DoDVMouseDown(platform::TMouseButton button, platform::TShiftState shift, int itemNo, int x,
                                   int y) {
  if (FView->OnDVMouseDown) FView->OnDVMouseDown(FView, button, shift, itemNo, x, y);
}

void TDocViewDVData::DoDVMouseUp(platform::TMouseButton button, platform::TShiftState shift, int itemNo, int x, int y) {
  if (FView->OnDVMouseUp) FView->OnDVMouseUp(FView, button, shift, itemNo, x, y);
}

void TDocViewDVData::DoDVMouseMove(int id) {
  if (FView->OnDVMouseMove) FView->OnDVMouseMove(FView, id);
}

void TDocViewDVData::DoDVDblClick(const platform::AnsiString& word, int styleNo) {
  if (FView->OnDVDblClick) FView->OnDVDblClick(FView, word, styleNo);
}
bool TDocViewDVData::IsDblClickAssigned() const { return static_cast<bool>(FView->OnDVDblClick); }

void TDocViewDVData::DoDVRightClick(const platform::AnsiString& word, int styleNo, int x, int y) {
  if (FView->OnDVRightClick) FView->OnDVRightClick(FView, word, styleNo, x, y);
}
bool TDocViewDVData::IsRightClickAssigned() const { return static_cast<bool>(FView->OnDVRightClick); }

void TDocViewDVData::DoCopy() {
  if (FView->OnCopy) FView->OnCopy(FView);
}
bool TDocViewDVData::IsCopyAssigned() const { return static_cast<bool>(FView->OnCopy); }

TCPEventKind TDocViewDVData::GetCPEventKind() const { return FView->CPEventKind(); }

void TDocViewDVData::DoCheckpointVisible(TDVCPInfo* checkpoint) {
  if (FView->OnCheckpointVisible) FView->OnCheckpointVisible(FView, checkpoint);
}

bool TDocViewDVData::IsCheckpointVisibleAssigned() const { return static_cast<bool>(FView->OnCheckpointVisible); }

// The drag source may be referenced elsewhere and outlive this object, so it is detached here as
// well as released.
TDocViewDVData::~TDocViewDVData() { ForgetDragSource(false); }

// The order matters: spelling has a thread of its own and is stopped before the items go, and the
// base class removes the items last.
void TDocViewDVData::Clear() {
  FView->StopLiveSpelling();
  // An item's sub-document chosen for editing (a table cell) goes with the items: let it go while
  // it still exists, or the view would go on pointing at it.
  FView->SetChosenData(nullptr, nullptr);
  TCustomDVFormattedData::Clear();
}

// Later calls return the same source with created false, so a caller can tell whether it was the
// one that made it. The result is null when dragging is disallowed, even if a source exists. The
// reference belongs to this object, and ForgetDragSource gives it back.
TDVDropSource* TDocViewDVData::GetDragSource(bool& created) {
  created = false;
  if (GetOptions() & dvoDisallowDrag) return nullptr;
  if (!FDragSource) {
    FDragSource = new TDVDropSource(FView);
    created = true;
  }
  return FDragSource;
}

// An existing source means a drag is already running, so a second one is refused.
bool TDocViewDVData::CanStartDrag() { return !FDragSource && !(GetOptions() & dvoDisallowDrag); }

// Posted rather than called, so the drag starts from the message loop after the current mouse
// handling has returned.
void TDocViewDVData::RequestDrag() {
  if (FView->HandleAllocated()) platform::PostMessage(FView->Handle(), DVM_STARTDRAG, 0, 0);
}

// The field is emptied before the source is touched, so a DragSourceGone call arriving during
// Detach or Release finds no match, and a second call here does nothing. Detach comes before
// Release because the source may not exist afterwards.
void TDocViewDVData::ForgetDragSource(bool) {
  TDVDropSource* source = std::exchange(FDragSource, nullptr);
  if (!source) return;
  source->Detach();
  source->Release();
}

void TDocViewDVData::SetChosenData(TCustomDVData* data, TCustomDVItemInfo* item) { FView->SetChosenData(data, item); }

// Both the base class and the view are told to let go of data. The flag ends the recursion if
// either of them calls back into this method meanwhile.
void TDocViewDVData::ReleaseChosenData(TCustomDVData* data) {
  if (FReleasingChosen) return;
  FReleasingChosen = true;
  TDVControlData::ReleaseChosenData(data);
  FView->ReleaseChosenData(data);
  FReleasingChosen = false;
}

// --- the view's events --------------------------------------------------------------------------------

TDVRTFReaderProperties* TDocViewDVData::GetRTFReadProperties() { return FView->GetRTFReadProperties(); }

bool TDocViewDVData::HasProgressHandler() { return static_cast<bool>(FView->OnProgress); }

void TDocViewDVData::DoProgress(TDVLongOperation operation, TDVProgressStage stage, int percentDone) {
  if (FView->OnProgress) FView->OnProgress(FView, operation, stage, percentDone);
}

// Without a handler the style, tag and name stay as the reader set them, so a picture or bullet
// keeps its unlinked kind.
void TDocViewDVData::DoReadHyperlink(const AnsiString& target, const AnsiString& extras, TDVLoadFormat format,
                                     int& styleNo, TDVTag& tag, AnsiString& itemName) {
  if (!FView->OnReadHyperlink) return;
  // The handler sees the linked kinds a picture and a bullet become.
  if (styleNo == dvsPicture) styleNo = dvsHotPicture;
  if (styleNo == dvsBullet) styleNo = dvsHotspot;
  FView->OnReadHyperlink(FView, target, extras, format, styleNo, tag, itemName);
}

// Also the fallback of DoWriteHyperlink.
AnsiString TDocViewDVData::DoURLNeeded(int id) {
  AnsiString url;
  if (FView->OnURLNeeded) FView->OnURLNeeded(FView, id, url);
  return url;
}

// An assigned OnWriteHyperlink has the final say: OnURLNeeded is not asked even if the handler
// leaves target empty. In the fallback extras keeps the caller's value.
void TDocViewDVData::DoWriteHyperlink(int id, TCustomDVData* data, int itemNo, TDVSaveFormat format,
                                      AnsiString& target, AnsiString& extras) {
  if (FView->OnWriteHyperlink)
    FView->OnWriteHyperlink(FView, id, data, itemNo, format, target, extras);
  else
    target = DoURLNeeded(id);
}

// Null when there is no handler or it supplies nothing; otherwise the picture's ownership passes
// to the caller.
std::unique_ptr<platform::TGraphic> TDocViewDVData::DoImportPicture(const AnsiString& location) {
  std::unique_ptr<platform::TGraphic> graphic;
  if (FView->OnImportPicture) FView->OnImportPicture(FView, location, graphic);
  return graphic;
}

void TDocViewDVData::ItemAction(TDVItemAction action, TCustomDVItemInfo* item, AnsiString& text, TCustomDVData* data) {
  if (FView->OnItemAction) FView->OnItemAction(FView, action, item, text, data);
}

// The event fires for items that hold no control as well, with a null control.
void TDocViewDVData::DoControlAction(TDVControlAction action, int itemNo, TCustomDVItemInfo* item) {
  const auto* control = dynamic_cast<const TDVControlItemInfo*>(item);
  if (FView->OnControlAction) FView->OnControlAction(FView, action, itemNo, control ? control->Control() : nullptr);
}

// The handler receives the hint the base class found and may replace it, so without a handler that
// hint stands.
AnsiString TDocViewDVData::GetItemHint(int itemNo) {
  AnsiString hint = TDVControlData::GetItemHint(itemNo);
  if (FView->OnItemHint) FView->OnItemHint(FView, this, itemNo, hint);
  return hint;
}

std::unique_ptr<platform::TGraphic> TDocViewDVData::DoDVFPictureNeeded(const AnsiString& name, const TDVTag& tag) {
  std::unique_ptr<platform::TGraphic> graphic;
  if (FView->OnDVFPictureNeeded) FView->OnDVFPictureNeeded(FView, name, tag, graphic);
  return graphic;
}

std::unique_ptr<platform::TControl> TDocViewDVData::DoDVFControlNeeded(const AnsiString& name, const TDVTag& tag) {
  std::unique_ptr<platform::TControl> control;
  if (FView->OnDVFControlNeeded) FView->OnDVFControlNeeded(FView, name, tag, control);
  return control;
}

// A plain pointer, unlike the picture and control requests above: no ownership is passed to the
// caller.
TCustomImageList* TDocViewDVData::DoDVFImageListNeeded(int32_t imageListTag) {
  TCustomImageList* list = nullptr;
  if (FView->OnDVFImageListNeeded) FView->OnDVFImageListNeeded(FView, imageListTag, list);
  return list;
}

// The result is the reverse of doDefault: true means the handler has written the control into
// text. With no handler, or one that leaves doDefault alone, it is false and the default output is
// still wanted. SaveItemToFile and DoSaveImage2 answer the same way.
bool TDocViewDVData::SaveComponentToFile(platform::TControl* control, TDVSaveFormat format, AnsiString& text) {
  bool doDefault = true;
  if (FView->OnSaveComponentToFile) FView->OnSaveComponentToFile(FView, control, format, text, doDefault);
  return !doDefault;
}

bool TDocViewDVData::SaveItemToFile(const AnsiString& path, TCustomDVData* data, int itemNo, TDVSaveFormat format,
                                    bool unicode, AnsiString& text) {
  bool doDefault = true;
  if (FView->OnSaveItemToFile) FView->OnSaveItemToFile(FView, path, data, itemNo, format, unicode, text, doDefault);
  return !doDefault;
}

void TDocViewDVData::DoSaveRTFExtra(TDVRTFSaveArea area, const platform::TObject* object, int index1, int index2,
                                    bool inStyleSheet, AnsiString& code) {
  if (FView->OnSaveRTFExtra) FView->OnSaveRTFExtra(FView, area, object, index1, index2, inStyleSheet, code);
}

void TDocViewDVData::DoSaveHTMLExtra(TDVHTMLSaveArea area, bool css, AnsiString& code) {
  if (FView->OnSaveHTMLExtra) FView->OnSaveHTMLExtra(FView, area, css, code);
}

// An empty location means that no handler has stored the picture.
AnsiString TDocViewDVData::DoHTMLSaveImage(TCustomDVData* data, const AnsiString& path, int itemNo) {
  AnsiString location;
  if (FView->OnHTMLSaveImage) FView->OnHTMLSaveImage(FView, data, path, itemNo, location);
  return location;
}

bool TDocViewDVData::DoSaveImage2(platform::TGraphic* graphic, TDVSaveFormat format, const AnsiString& path,
                                  const AnsiString& imagesPrefix, AnsiString& location) {
  bool doDefault = true;
  if (FView->OnSaveImage2) FView->OnSaveImage2(FView, graphic, format, path, imagesPrefix, location, doDefault);
  return !doDefault;
}

// Clears the pointer without Release, as the source is already going. The comparison keeps a late
// notice from an earlier source from dropping a newer one.
void TDocViewDVData::DragSourceGone(TDVDropSource* source) {
  if (FDragSource == source) FDragSource = nullptr;
}

}  // namespace richdoc
