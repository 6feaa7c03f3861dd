/*
 * Lets a live control sit in a document as an item that owns it. On insertion the control is
 * hidden and given the view as parent; MeasureInLine then sizes it if its width is a percentage,
 * and PlaceAt positions and shows it. Moving to an undo list detaches it from the view without
 * destroying it, and moving back reattaches it. Printing goes through an image of the control, and
 * most methods accept an item that has no control.
 */
#include "richdoc/items/ControlItemInfo.h"

#include <algorithm>

#include "platform/base/StringList.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/WinControl.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/items/ImagePrintInfo.h"
#include "richdoc/support/ControlImage.h"
#include "richdoc/util/DeviceUtils.h"

namespace richdoc {

TDVControlItemInfo::TDVControlItemInfo(std::unique_ptr<platform::TControl> control, uint8_t vAlign)
    : FControl(std::move(control)) {
  StyleNo = dvsComponent;
  VAlign = vAlign;
}

TDVControlItemInfo::~TDVControlItemInfo() = default;

void TDVControlItemInfo::Assign(const platform::TPersistent* source) {
  TDVRectItemInfo::Assign(source);
  if (const auto* item = dynamic_cast<const TDVControlItemInfo*>(source)) {
    PercentWidth = item->PercentWidth;
    ResizableControl = item->ResizableControl;
  }
}

bool TDVControlItemInfo::GetItemFlag(int kind) const {
  switch (kind) {
    case dvifHasContent: return FControl != nullptr;
    case dvifPrintToBitmap:
    case dvifControl:
    case 9: return true;
    // A percentage width is recomputed from the line, so a size set by hand would not last.
    case dvifResizable: return ResizableControl && !HasPercentWidth();
    default: return TDVRectItemInfo::GetItemFlag(kind);
  }
}

bool TDVControlItemInfo::GetItemFlagForStyle(int kind, const TDVStyle* style) const {
  switch (kind) {
    case dvisfActive: {
      // Only windowed controls can take the focus, so other controls do not count as active.
      const auto* windowed = dynamic_cast<const platform::TWinControl*>(FControl.get());
      return windowed && windowed->CanFocus();
    }
    case dvisfWidthFollowsLine: return HasPercentWidth();
    default: return TDVRectItemInfo::GetItemFlagForStyle(kind, style);
  }
}

int TDVControlItemInfo::GetMinWidth(const TDVScreenAndDevice* device) const {
  // A percentage width has no fixed size to report, so 20 serves as its minimum before device
  // conversion.
  const int width = HasPercentWidth() ? 20 : GetWidthWithSpacing();
  return device ? XToDevice(width, *device) : width;
}

// Measuring really resizes the control. With a line of 600, 50 percent and spacing 5, the control
// becomes 290 wide and 300 is reported. If spacing exceeds the share, the control gets width 0.
// Without a percentage width both results stay 0.
void TDVControlItemInfo::MeasureInLine(int lineWidth, bool, platform::TCanvas*, bool, int& width, int& height) {
  width = height = 0;
  if (!FControl || !HasPercentWidth()) return;
  const int share = std::max(0, lineWidth * PercentWidth / 100 - 2 * Spacing());
  FControl->SetBounds(FControl->Left(), FControl->Top(), share, FControl->Height());
  width = share + 2 * Spacing();
  height = GetHeightWithSpacing();
}

void TDVControlItemInfo::PlaceAt(int left, int top, TCustomDVData*) {
  if (!FControl) return;
  const int y = top + Spacing();
  // The Tag is overwritten on each placement: a top of 25000 is kept there while the control
  // itself sits at 10000.
  FControl->SetTag(y);
  FControl->SetBounds(left + Spacing(), std::clamp(y, -10000, 10000), FControl->Width(), FControl->Height());
  // A control outside any view (a document without one) stays as it is.
  if (FControl->Parent()) FControl->Show();
}

void TDVControlItemInfo::UpdateControlHint(TCustomDVData* data) {
  if (!FControl || !data || !(data->GetOptions() & dvoShowItemHints)) return;
  const int itemNo = data->GetItemNo(this);
  // An item not found in the data falls back on its own Hint.
  const platform::AnsiString hint = itemNo >= 0 ? data->GetRootData()->GetItemHint(itemNo) : Hint;
  FControl->SetHint(hint);
  // An empty hint takes down the one shown.
  if (hint.empty()) platform::Application->CancelHint();
}

void TDVControlItemInfo::NotifyMovedToUndo(int itemNo, TCustomDVData* data) {
  TDVRectItemInfo::NotifyMovedToUndo(itemNo, data);
  // The action is reported before the control is hidden and detached, so a handler still finds it
  // in its view.
  if (data) data->DoControlAction(dvcaMoveToUndoList, itemNo, this);
  if (FControl) {
    FControl->Hide();
    FControl->SetParent(nullptr);
  }
}

void TDVControlItemInfo::NotifyMovedFromUndo(int itemNo, TCustomDVData* data) {
  if (data) data->DoControlAction(dvcaMoveFromUndoList, itemNo, this);
  // Only the parent is restored here; the control stays hidden until PlaceAt shows it.
  if (FControl) FControl->SetParent(data ? data->GetParentControl() : nullptr);
}

void TDVControlItemInfo::NotifyInserting(TCustomDVData* data, platform::AnsiString& text) {
  if (FControl) {
    // Hidden before it gets its parent, so that it does not appear in the view at an old position
    // before PlaceAt runs.
    FControl->Hide();
    FControl->SetParent(data ? data->GetParentControl() : nullptr);
  }
  TDVRectItemInfo::NotifyInserting(data, text);
}

platform::AnsiString TDVControlItemInfo::AsText(int, TCustomDVData* data) const {
  platform::AnsiString text;
  // Without data or a control the text stays empty.
  if (data && FControl) data->SaveComponentToFile(FControl.get(), dvsfText, text);
  return text;
}

void TDVControlItemInfo::WriteExtraPropertyLines(platform::TStringList& lines) const {
  TDVRectItemInfo::WriteExtraPropertyLines(lines);
  if (MinHeightOnPage > 0) lines.Add(DVIntPropertyLine(dvipMinHeightOnPage, MinHeightOnPage));
  if (ResizableControl) lines.Add(DVIntPropertyLine(dvipResizable, 1));
}

bool TDVControlItemInfo::SetIntProperty(int index, int32_t value) {
  switch (index) {
    case dvipMinHeightOnPage: MinHeightOnPage = value; return true;
    case dvipResizable: ResizableControl = value != 0; return true;
    default: return TDVRectItemInfo::SetIntProperty(index, value);
  }
}

bool TDVControlItemInfo::GetIntProperty(int index, int32_t& value) const {
  switch (index) {
    case dvipMinHeightOnPage: value = MinHeightOnPage; return true;
    case dvipResizable: value = ResizableControl ? 1 : 0; return true;
    default: return TDVRectItemInfo::GetIntProperty(index, value);
  }
}

void TDVControlItemInfo::DrawForPrint(platform::TBitmap& bitmap, const TDVMultiDrawItemPart* part, TCustomDVData*) {
  auto* windowed = dynamic_cast<platform::TWinControl*>(FControl.get());
  // A control without a window leaves the bitmap as it was.
  if (!windowed) return;
  const std::unique_ptr<platform::TBitmap> image = ControlToBitmap(*windowed);
  if (part) {
    // Shifting the image up brings the part's first row to the top: with an image top of 120, row
    // 120 lands on bitmap row 0.
    bitmap.Canvas().Draw(0, -std::max(0, part->GetImageTop()), image.get());
    return;
  }
  // Growing each dimension to the larger of the two keeps the centring offsets below from going
  // negative. A bitmap 100 wide with an image of 60 puts it at 20.
  if (bitmap.Width() < image->Width() || bitmap.Height() < image->Height())
    bitmap.SetSize(std::max(bitmap.Width(), image->Width()), std::max(bitmap.Height(), image->Height()));
  bitmap.Canvas().Draw((bitmap.Width() - image->Width()) / 2, (bitmap.Height() - image->Height()) / 2, image.get());
}

std::unique_ptr<TDVDrawLineInfo> TDVControlItemInfo::CreateDrawLineInfo() const {
  return std::make_unique<TDVMultiImagePrintInfo>(*this);
}

}  // namespace richdoc
