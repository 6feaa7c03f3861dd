#pragma once
// The fixed-metric test font, selected by the face name TestFontName, so layout tests can work
// their expected numbers out by hand and never depend on installed fonts.
//
// With h = |lfHeight| (16 when lfHeight is 0; positive and negative heights mean the same, as
// the internal leading is 0):
//   Height h, Ascent h - h / 5, Descent h / 5, InternalLeading 0, ExternalLeading h / 8
//   every code unit advances w = lfWidth when that is above 0, else h / 2 (at least 1);
//   AveCharWidth = MaxCharWidth = w; fixed pitch, FF_MODERN, reported as TrueType
//   UnderscorePosition -max(1, Descent / 2), UnderscoreSize max(1, h / 16)
//   StrikeoutPosition Ascent / 3, StrikeoutSize max(1, h / 16)
//   Weight and italic as asked (they change nothing else).
// A glyph is a solid box w wide covering the whole cell (Ascent above to Descent below the
// baseline); the space and the non-breaking space are blank. For h = 16: ascent 13, descent 3,
// external leading 2, advance 8.
// Rotated (escapement) text places axis-aligned boxes along the rotated baseline.
#include <string_view>

#include "platform/gfx/text/FontFace.h"
#include "platform/gfx/text/FontObject.h"

namespace platform {

constexpr std::string_view TestFontName = "Ludra Test";

class TTestFontFace : public TFontFace {
public:
  explicit TTestFontFace(const LOGFONT& lf);

protected:
  int32_t LoadAdvance(char16_t c) override;
  TGlyph LoadGlyph(char16_t c) override;
};

}  // namespace platform
