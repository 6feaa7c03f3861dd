#pragma once
#include "htmlview/layout/Section.h"

namespace htmlview {

// One line of preformatted text: taken as it stands, never wrapped.
class TPreFormated : public TSection {
public:
  using TSection::TSection;
  static constexpr int MaxLength = 20000;
  void AddText(const TokenObj& token, bool noBreak) override;
  void MeasureWidths(platform::TCanvas* canvas, int32_t& minWidth, int32_t& maxWidth) override;

protected:
  bool Wraps() const override { return false; }
};

}  // namespace htmlview
