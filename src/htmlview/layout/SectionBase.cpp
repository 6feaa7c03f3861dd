/*
 * Supplies the defaults a block falls back on and the sizing of vertical spaces. By default a
 * block reports the SectionHeight it already holds, leaves the cursor count alone and finds
 * nothing when queried. SectionHeight therefore has to be set before layout; for spaces
 * UpdateMetrics does this from the owner's base font size.
 */
#include "htmlview/layout/SectionBase.h"

#include "htmlview/layout/SelText.h"
#include "htmlview/layout/SectionList.h"
#include "platform/base/Rounding.h"

namespace htmlview {

int TSectionBase::BaseFontSize() const { return ParentSectionList ? ParentSectionList->FontSize() : 12; }

int32_t TSectionBase::LayOut(platform::TCanvas*, int32_t y, int32_t& curs, int32_t& maxWidth, IndentManagerBasic& im) {
  StartCurs = curs;
  DrawHeight = SectionHeight;
  maxWidth = im.Width(y);
  return SectionHeight;
}

int32_t TSectionBase::Paint(platform::TCanvas*, const platform::TRect&, int32_t y, int32_t, IndentManagerBasic&) {
  YValue = y;
  return y + SectionHeight;
}

bool TSectionBase::LinkAt(int32_t, int32_t, TLinkHit&) { return false; }
bool TSectionBase::ObjectAt(int32_t, int32_t, platform::TObject*&) { return false; }
int32_t TSectionBase::CursorAt(platform::TCanvas*, int32_t, int32_t) { return -1; }
int32_t TSectionBase::FindText(const platform::AnsiString&, int32_t, bool) { return -1; }
int32_t TSectionBase::CursorToSource(int32_t) { return -1; }
int32_t TSectionBase::SourceToCursor(int32_t, bool) { return -1; }
bool TSectionBase::CursorToPoint(int32_t, int32_t&, int32_t&) { return false; }
bool TSectionBase::CharAt(int32_t, char&) { return false; }

void TSectionBase::MeasureWidths(platform::TCanvas*, int32_t& minWidth, int32_t& maxWidth) {
  minWidth = 0;
  maxWidth = 0;
}

void TSpaceSection::AppendSelection(SelTextCount& sink) {
  if (!ParentSectionList) return;
  // Layout leaves curs unchanged, so a space shares StartCurs with whatever follows it. The range
  // is half-open: a selection ending exactly here copies no line break.
  if (StartCurs >= ParentSectionList->SelB() && StartCurs < ParentSectionList->SelE()) sink.AddText("\r\n", 2);
}

// Scales from the base size of 12: a level 1 heading space at base size 9 becomes 16 * 9 / 12 =
// 12.
void TSpaceSection::UpdateMetrics() { SectionHeight = platform::MulDiv(NormalHeight(), BaseFontSize(), 12); }

int32_t THeadingSpace::NormalHeight() const {
  static constexpr int32_t Heights[7] = {8, 16, 12, 10, 8, 6, 4};
  // The bounds test keeps an unexpected level from reading outside the table.
  return FLevel >= 0 && FLevel <= 6 ? Heights[FLevel] : 8;
}

}  // namespace htmlview
