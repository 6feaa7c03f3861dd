#pragma once
// The mouse messages a control's own mouse handling takes.
#include "platform/ui/windows/Messages.h"

namespace platform {

// A move or a button message of the mouse (not the wheel).
constexpr bool IsMouseMoveOrButton(UINT msg) { return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK; }

}  // namespace platform
