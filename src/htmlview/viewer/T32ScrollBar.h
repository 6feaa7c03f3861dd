#pragma once
// T32ScrollBar: the viewer's vertical bar. Its own position, page, minimum and maximum are the truth
// for the vertical scroll position; the bar control underneath only shows them. Scroll requests
// from the bar go to OnScroll32 (code and, for thumb moves, the track position).
#include <functional>

#include "platform/ui/controls/ScrollBar.h"

namespace htmlview {

class T32ScrollBar : public platform::TScrollBar {
public:
  explicit T32ScrollBar(platform::TComponent* owner);
  std::string ClassName() const override { return "T32ScrollBar"; }

  int32_t Position32() const { return FPosition32; }
  void SetPosition32(int32_t value);
  int32_t Page32() const { return FPage32; }
  int32_t Min32() const { return FMin32; }
  int32_t Max32() const { return FMax32; }
  // Sets all four; the bar control is told only when one of them changed.
  void SetParams32(int32_t position, int32_t page, int32_t min, int32_t max);

  // The owner works out and applies the new position itself.
  std::function<void(platform::TScrollCode code, int32_t trackPos)> OnScroll32;

protected:
  void Scroll(platform::TScrollCode code, int& scrollPos) override;

private:
  int32_t FPosition32 = 0;
  int32_t FPage32 = 0;
  int32_t FMin32 = 0;
  int32_t FMax32 = 0;
};

}  // namespace htmlview
