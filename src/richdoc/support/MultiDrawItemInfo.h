#pragma once
// A formatted piece of an item that printing splits over pages: each part is what one page shows
// of it. Pictures and controls split at any row their minimum height on a page allows; the table
// splits between rows.
#include <cstdint>
#include <memory>

#include "richdoc/support/DVList.h"
#include "richdoc/support/DrawLineInfo.h"

namespace richdoc {

class TDVMultiDrawItemPart : public platform::TObject {
public:
  // The first row of the item's own picture the part shows; -1: the part is no slice of a picture.
  virtual int GetImageTop() const { return -1; }
  int32_t Height = 0;  // device pixels the part takes on its page
};

using TDVMultiDrawItemPartsList = TDVList<TDVMultiDrawItemPart>;

class TDVMultiDrawItemInfo : public TDVDrawLineInfo {
public:
  TDVMultiDrawItemPartsList PartsList;
  // Null outside 0 .. count - 1.
  TDVMultiDrawItemPart* Part(int index) const {
    return index >= 0 && index < PartsList.Count() ? PartsList.Items(index) : nullptr;
  }
};

}  // namespace richdoc
