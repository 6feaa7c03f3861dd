/*
 * Implements items that show one picture of a shared image list, and the hotspot variant with a
 * second picture for hover. Size, content flag and painting all hang on ImageList, and without one
 * the item has no size and paints nothing. Painting asks the virtual GetImageIndex which picture
 * to use, which is how hotspots change their look without a paint method of their own.
 */
#include "richdoc/items/BulletItemInfo.h"

#include "platform/base/StringList.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/support/CustomImageList.h"
#include "richdoc/util/DeviceUtils.h"
#include "richdoc/util/SelectionBlend.h"

namespace richdoc {

void TDVBulletItemInfo::Assign(const platform::TPersistent* source) {
  TDVRectItemInfo::Assign(source);
  if (const auto* item = dynamic_cast<const TDVBulletItemInfo*>(source)) {
    // Only the pointer is copied, so both items use the same list, which must outlive them.
    ImageList = item->ImageList;
    ImageIndex = item->ImageIndex;
    NoHTMLImageSize = item->NoHTMLImageSize;
  }
}

bool TDVBulletItemInfo::GetItemFlag(int kind) const {
  if (kind == dvifHasContent) return ImageList != nullptr;
  if (kind == 3) return true;
  return TDVRectItemInfo::GetItemFlag(kind);
}

int TDVBulletItemInfo::GetWidth() const { return ImageList ? ImageList->Width() : 0; }
int TDVBulletItemInfo::GetHeight() const { return ImageList ? ImageList->Height() : 0; }

// The width includes the spacing and is converted to device units only when a device is given.
int TDVBulletItemInfo::GetMinWidth(const TDVScreenAndDevice* device) const {
  const int width = GetWidthWithSpacing();
  return device ? XToDevice(width, *device) : width;
}

void TDVBulletItemInfo::WriteExtraPropertyLines(platform::TStringList& lines) const {
  TDVRectItemInfo::WriteExtraPropertyLines(lines);
  // Written only when set, so a missing line stands for the default, false.
  if (NoHTMLImageSize) lines.Add(DVIntPropertyLine(dvipNoHTMLImageSize, 1));
}

bool TDVBulletItemInfo::SetIntProperty(int index, int32_t value) {
  // Other indexes go to the base class, whose result tells the caller whether the property is
  // known.
  if (index != dvipNoHTMLImageSize) return TDVRectItemInfo::SetIntProperty(index, value);
  NoHTMLImageSize = value != 0;
  return true;
}

bool TDVBulletItemInfo::GetIntProperty(int index, int32_t& value) const {
  if (index != dvipNoHTMLImageSize) return TDVRectItemInfo::GetIntProperty(index, value);
  value = NoHTMLImageSize ? 1 : 0;
  return true;
}

int32_t TDVBulletItemInfo::GetImageIndex(bool) const { return ImageIndex; }

void TDVHotspotItemInfo::Assign(const platform::TPersistent* source) {
  TDVBulletItemInfo::Assign(source);
  if (const auto* item = dynamic_cast<const TDVHotspotItemInfo*>(source)) HotImageIndex = item->HotImageIndex;
}

bool TDVHotspotItemInfo::GetItemFlagForStyle(int kind, const TDVStyle* style) const {
  switch (kind) {
    case dvisfHyperlink:
    case dvisfActive:
    case dvisfJump: return true;
    // With equal indexes, say 2 and 2, hovering would change nothing, so the item reports no hover
    // sensitivity.
    case dvisfHoverSensitive: return ImageIndex != HotImageIndex;
    default: return TDVBulletItemInfo::GetItemFlagForStyle(kind, style);
  }
}

void TDVBulletItemInfo::Paint(platform::TCanvas& canvas, int x, int y, uint16_t drawState, TCustomDVData* data) {
  if (!ImageList) return;
  const int left = x + GetHorzSpacing(), top = y + GetVertSpacing();
  ImageList->Draw(canvas, left, top, GetImageIndex((drawState & dvidsHover) != 0));
  const TDVStyle* style = data ? data->GetDVStyle() : nullptr;
  // The blend covers the picture without its spacing, and is skipped when there is no data or
  // style to take a colour from.
  if ((drawState & dvidsSelected) && style)
    BlendSelection(canvas, platform::TRect(left, top, left + GetWidth(), top + GetHeight()),
                   (drawState & dvidsFocused) ? style->SelColor() : style->InactiveSelColor());
}

}  // namespace richdoc
