#pragma once
// The mouse cursor: the one shown now, and the cursors made from bitmaps, by handle. The stock
// cursors (IDC_*) are handles without a bitmap; the display back end draws them its own way.
// Interface thread only.
#include <map>
#include <memory>

#include "platform/gfx/bitmaps/Dib.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

class TVirtualScreen;

struct TBitmapCursor {
  std::shared_ptr<TDib> Color;
  std::shared_ptr<TDib> Mask;
  TPoint HotSpot;
};

class TCursorTable {
public:
  explicit TCursorTable(TVirtualScreen& screen);
  TCursorTable(const TCursorTable&) = delete;
  TCursorTable& operator=(const TCursorTable&) = delete;

  HCURSOR Add(TBitmapCursor cursor);
  const TBitmapCursor* Find(HCURSOR cursor) const;
  // Removing the cursor on show brings back the arrow.
  bool Remove(HCURSOR cursor);
  // Shows a cursor and tells the back end; returns the one shown before.
  HCURSOR Set(HCURSOR cursor);
  HCURSOR Current() const { return FCurrent; }

private:
  TVirtualScreen& FScreen;
  HCURSOR FCurrent;
  std::map<HCURSOR, TBitmapCursor> FCursors;
  HCURSOR FNext = 0x20000;
};

}  // namespace platform
