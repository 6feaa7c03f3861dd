/*
 * Mirrors the 32-bit scroll state into the bar control and answers the bar's scroll requests from
 * that state.
 */
#include "htmlview/viewer/T32ScrollBar.h"

#include <algorithm>

namespace htmlview {

T32ScrollBar::T32ScrollBar(platform::TComponent* owner) : platform::TScrollBar(owner) {
  SetKind(platform::sbVertical);
}

void T32ScrollBar::SetPosition32(int32_t value) { SetParams32(value, FPage32, FMin32, FMax32); }

void T32ScrollBar::SetParams32(int32_t position, int32_t page, int32_t min, int32_t max) {
  if (position == FPosition32 && page == FPage32 && min == FMin32 && max == FMax32) return;
  FPosition32 = position;
  FPage32 = page;
  FMin32 = min;
  FMax32 = max;
  // std::clamp needs its low bound not above its high: min 0 with max -5 shows as 0 to 0.
  const int32_t hi = std::max(min, max);
  SetParams(std::clamp(position, min, hi), min, hi);
  SetPageSize(page);
}

void T32ScrollBar::Scroll(platform::TScrollCode code, int& scrollPos) {
  platform::TScrollBar::Scroll(code, scrollPos);
  if (OnScroll32) OnScroll32(code, scrollPos);
  // Handing back the stored position, not the requested one, leaves the outcome to the handler.
  scrollPos = std::clamp(FPosition32, Min(), Max());
}

}  // namespace htmlview
