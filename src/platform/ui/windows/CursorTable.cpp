/*
 * Hands out handles for bitmap cursors and tracks the one on show, telling the screen's back end
 * only when it changes.
 */
#include "platform/ui/windows/CursorTable.h"

#include "platform/ui/windows/SystemMetrics.h"
#include "platform/ui/windows/VirtualScreen.h"

namespace platform {

TCursorTable::TCursorTable(TVirtualScreen& screen) : FScreen(screen), FCurrent(IDC_ARROW) {}

HCURSOR TCursorTable::Add(TBitmapCursor cursor) {
  const HCURSOR handle = FNext++;
  FCursors[handle] = std::move(cursor);
  return handle;
}

const TBitmapCursor* TCursorTable::Find(HCURSOR cursor) const {
  // The pointer stays good while other cursors come and go, until this one is removed.
  auto it = FCursors.find(cursor);
  return it == FCursors.end() ? nullptr : &it->second;
}

bool TCursorTable::Remove(HCURSOR cursor) {
  // Switch first, so the back end hears of the arrow while the old bitmaps still exist.
  if (FCurrent == cursor) Set(IDC_ARROW);
  return FCursors.erase(cursor) > 0;
}

HCURSOR TCursorTable::Set(HCURSOR cursor) {
  const HCURSOR old = FCurrent;
  if (cursor != old) {
    FCurrent = cursor;
    FScreen.Backend().CursorChanged(cursor);
  }
  return old;
}

}  // namespace platform
