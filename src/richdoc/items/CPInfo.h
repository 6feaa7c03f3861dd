#pragma once
// A checkpoint: a named anchor bound to an item (which owns it) or pending at the end of the
// document, linked in its document's list in item order.
#include <cstdint>

#include "platform/base/AnsiString.h"
#include "richdoc/util/ItemTag.h"

namespace richdoc {

class TCustomDVItemInfo;

class TDVCPInfo {
public:
  // Copies Name, RaiseEvent, Tag and Persistent; the links stay empty.
  void Assign(const TDVCPInfo& source, bool tagsArePChars);

  platform::AnsiString Name;
  TDVCPInfo* Next = nullptr;
  TDVCPInfo* Prev = nullptr;
  bool RaiseEvent = false;
  bool Persistent = false;
  TCustomDVItemInfo* ItemInfo = nullptr;  // the item it marks; null while pending
  int32_t ItemNo = -1;                    // cached, refreshed before an ordered insertion
  TDVTag Tag;
};

}  // namespace richdoc
