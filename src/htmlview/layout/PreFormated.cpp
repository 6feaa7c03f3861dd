/*
 * Fills and measures one unwrapped line: characters go in as they stand up to MaxLength, and the
 * least width is the whole line's, capped at 2000.
 */
#include "htmlview/layout/PreFormated.h"

#include <algorithm>

namespace htmlview {

void TPreFormated::AddText(const TokenObj& token, bool) {
  const int room = std::max(0, MaxLength - Length());
  Append(token.Text().data(), token.Positions().data(), std::min(room, token.Length()));
}

void TPreFormated::MeasureWidths(platform::TCanvas* canvas, int32_t& minWidth, int32_t& maxWidth) {
  if (Buff().empty()) {
    minWidth = maxWidth = Indent();
    return;
  }
  Measure(canvas);
  maxWidth = TextWidth() + Indent();
  minWidth = std::min<int32_t>(2000, maxWidth);
}

}  // namespace htmlview
