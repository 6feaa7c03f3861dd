#pragma once
// Cursors the program draws itself, from 16 x 16 patterns of characters: '#' black, '.' white,
// ' ' transparent. The hand over links is one of them, for the components that show links.
#include <array>
#include <string_view>

#include "platform/ui/windows/WinTypes.h"

namespace platform {

using TCursorPattern = std::array<std::string_view, 16>;

// A new cursor each call; DestroyCursor frees it.
HCURSOR CreatePatternCursor(const TCursorPattern& pattern, TPoint hotSpot);
// The pointing hand, its finger tip the hot spot.
HCURSOR CreateHandCursor();

}  // namespace platform
