#include "richdoc/items/ControlItemInfo.h"

#include "platform/base/StringList.h"
#include "platform/ui/forms/WinControl.h"
#include "richdoc/data/CustomDVData.h"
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
    case 3:
    case 7:
    case 9: return true;
    case dvifResizable: return ResizableControl && !HasPercentWidth();
    default: return TDVRectItemInfo::GetItemFlag(kind);
  }
}

bool TDVControlItemInfo::GetItemFlagForStyle(int kind, const TDVStyle* style) const {
  switch (kind) {
    case dvisfActive: {
      const auto* windowed = dynamic_cast<const platform::TWinControl*>(FControl.get());
      return windowed && windowed->CanFocus();
    }
    case dvisfWidthFollowsLine: return HasPercentWidth();
    default: return TDVRectItemInfo::GetItemFlagForStyle(kind, style);
  }
}

int TDVControlItemInfo::GetMinWidth(const TDVScreenAndDevice* device) const {
  const int width = HasPercentWidth() ? 20 : GetWidthWithSpacing();
  return device ? XToDevice(width, *device) : width;
}

void TDVControlItemInfo::NotifyInserting(TCustomDVData* data, platform::AnsiString& text) {
  if (FControl) {
    FControl->Hide();
    FControl->SetParent(data ? data->GetParentControl() : nullptr);
  }
  TDVRectItemInfo::NotifyInserting(data, text);
}

platform::AnsiString TDVControlItemInfo::AsText(int, TCustomDVData* data) const {
  platform::AnsiString text;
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

}  // namespace richdoc
