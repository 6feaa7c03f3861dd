#pragma once
// The item objects a document keeps beside each item string: the fields every item has, those of
// non-text items, and those of rectangular items placed in a line (pictures, bullets, controls,
// tabs, list markers). The kinds' own behaviour builds on these.
#include <cstdint>
#include <limits>

#include "platform/base/AnsiString.h"
#include "platform/ui/forms/Persistent.h"
#include "richdoc/base/ItemOptions.h"
#include "richdoc/util/ItemTag.h"

namespace richdoc {

// StyleNo of a text item that takes its paragraph style's default text style.
constexpr int32_t DVDefaultTextStyleNo = std::numeric_limits<int32_t>::max();

class TCustomDVItemInfo : public platform::TPersistent {
public:
  TCustomDVItemInfo() = default;
  std::string ClassName() const override { return "TCustomDVItemInfo"; }
  // Copies StyleNo, ParaNo, ItemOptions and Hint (not the tag).
  void Assign(const platform::TPersistent* source) override;

  int32_t StyleNo = 0;  // text style (>= 0) or the item kind (< 0)
  int32_t ParaNo = 0;   // paragraph style
  TDVItemOptions ItemOptions = 0;
  uint8_t ItemState = 0;  // bit 0: spelling checked
  int32_t JumpID = 0;     // hyperlink number, relative to the document's first
  TDVTag Tag;
  int32_t DrawItemNo = -1;  // first draw line; -1 until formatted
  platform::AnsiString Hint;
};

class TDVNonTextItemInfo : public TCustomDVItemInfo {
public:
  std::string ClassName() const override { return "TDVNonTextItemInfo"; }
  void Assign(const platform::TPersistent* source) override;

  bool DeleteProtect = false;  // property "unremovable"
};

class TDVRectItemInfo : public TDVNonTextItemInfo {
public:
  std::string ClassName() const override { return "TDVRectItemInfo"; }
  void Assign(const platform::TPersistent* source) override;

  int32_t Spacing() const { return FSpacing; }
  // Never negative.
  void SetSpacing(int32_t value) { FSpacing = value < 0 ? 0 : value; }

  int32_t MinHeightOnPage = 0;
  uint8_t VAlign = 0;
  int32_t VShift = 0;
  bool VShiftAbs = false;

private:
  int32_t FSpacing = 1;
};

}  // namespace richdoc
