/*
 * Checks how text is measured, split and positioned on a canvas: extents, how many characters fit
 * a width, caret positions and the runs of mixed-direction text. The measuring tests use a real
 * canvas with a fixed-width font, so expected sizes are multiples of 8. The placement tests feed
 * hand-written placements to the pure functions instead, and the last test covers the functions
 * that ask the canvas for a placement and must report that there is none.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/TestFont.h"
#include "platform/gfx/text/Text.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextMeasure.h"

using namespace richdoc;
using platform::TSize;

namespace {

// Tells the functions that the string holds raw Unicode; tests of 8-bit text pass 0.
constexpr TDVItemOptions U = dvioUnicode;

// A canvas with the test font 16 pixels high: every character advances 8 pixels, the
// zero-width space too, so its correction shows.
struct TSheet {
  platform::TBitmap Bmp;
  TSheet() {
    Bmp.SetSize(40, 20);
    Bmp.Canvas().Font()->SetName(platform::AnsiString(platform::TestFontName));
    Bmp.Canvas().Font()->SetHeight(16);
  }
  platform::TCanvas& Canvas() { return Bmp.Canvas(); }
};

AnsiString Raw(std::u16string_view text) { return WideToRawUnicode(text); }

}  // namespace

TEST(TextMeasure, ExtentOfEightBitAndUnicodeText) {
  TSheet sheet;
  EXPECT_EQ(GetItemTextExtent(sheet.Canvas(), "abc", 0), TSize(24, 16));
  EXPECT_EQ(GetItemTextExtent(sheet.Canvas(), Raw(u"abc"), U), TSize(24, 16));
  // Four characters advance 32 pixels; taking off 8 for both zero-width spaces leaves 16.
  EXPECT_EQ(GetItemTextExtent(sheet.Canvas(), Raw(u"a\u200Bb\u200B"), U), TSize(16, 16));
  // Empty text has no width but still the height of the font.
  EXPECT_EQ(GetItemTextExtent(sheet.Canvas(), "", U), TSize(0, 16));
}

TEST(TextMeasure, FitAndExtentsTakeNoRoomForZeroWidthSpaces) {
  TSheet sheet;
  struct Case {
    std::u16string text;
    int maxExtent, fit;
    std::vector<int> extents;
    int width;
  } cases[] = {
      {u"abcdef", 20, 2, {8, 16, 24, 32, 40, 48}, 48},  // wider than the room
      {u"a\u200Bbc", 24, 4, {8, 8, 16, 24}, 24},        // the space makes room for one more
      {u"\u200B\u200Ba", 7, 2, {0, 0, 8}, 8},
      {u"", 10, 0, {}, 0},
  };
  for (const Case& c : cases) {
    const AnsiString raw = Raw(c.text);
    // One entry per UTF-16 unit; the length of the raw string would be a different count, as it is
    // in bytes.
    std::vector<int> extents(c.text.size());
    // Starts at -1, which is no valid count, so a result that was never written shows up even
    // where 0 is expected.
    int fit = -1;
    TSize size;
    // In the second row the corrected ends are 8, 8, 16 and 24, so all four characters fit into
    // 24; uncorrected, the last would end at 32 and the fit would be 3.
    GetItemTextExtentEx(sheet.Canvas(), raw, c.maxExtent, U, &fit, extents.data(), &size);
    EXPECT_EQ(fit, c.fit) << c.text.size();
    EXPECT_EQ(extents, c.extents);
    EXPECT_EQ(size.cx, c.width);
    int fitAlone = -1;
    // The extents and the size are optional, and leaving them out must not change the fit.
    GetItemTextExtentEx(sheet.Canvas(), raw, c.maxExtent, U, &fitAlone, nullptr, nullptr);
    EXPECT_EQ(fitAlone, c.fit);
  }
  int fit = -1;
  std::vector<int> extents(4);
  GetItemTextExtentEx(sheet.Canvas(), "ab c", 20, 0, &fit, extents.data(), nullptr);
  EXPECT_EQ(fit, 2);
  EXPECT_EQ(extents, (std::vector<int>{8, 16, 24, 32}));
}

TEST(TextMeasure, CaretPositionsFollowVisualOrderAndDirection) {
  using platform::GCPCLASS_ARABIC;
  using platform::GCPCLASS_LATIN;
  // "ab" then two right-to-left letters shown reversed: visual order a, b, 2nd, 1st.
  TDVPlacement mixed{{0, 1, 3, 2}, {8, 8, 10, 6}, {GCPCLASS_LATIN, GCPCLASS_LATIN, GCPCLASS_ARABIC, GCPCLASS_ARABIC}};
  // Position 0 is the leading edge of the first character, and a later one is the trailing edge of
  // the character before it. The third character sits in the last cell, from 26 to 32, and reads
  // leftwards, so the caret after it is at 26; the fourth fills 16 to 26, which puts the last
  // caret at 16.
  EXPECT_EQ(CaretPositionsFromPlacement(mixed), (std::vector<int>{0, 8, 16, 26, 16}));
  TDVPlacement rtl{{1, 0}, {5, 7}, {GCPCLASS_ARABIC, GCPCLASS_ARABIC}};
  EXPECT_EQ(CaretPositionsFromPlacement(rtl), (std::vector<int>{12, 5, 0}));
  // Both characters share cell 0, so there is no boundary to put a caret on, and the empty result
  // says so.
  TDVPlacement ligature{{0, 0}, {8, 0}, {GCPCLASS_LATIN, GCPCLASS_LATIN}};
  EXPECT_TRUE(CaretPositionsFromPlacement(ligature).empty());
}

TEST(TextMeasure, PlacedRunsAreContiguousOnScreenAndInText) {
  using platform::GCPCLASS_ARABIC;
  using platform::GCPCLASS_LATIN;
  TDVPlacement mixed{{0, 1, 3, 2}, {8, 8, 10, 6}, {GCPCLASS_LATIN, GCPCLASS_LATIN, GCPCLASS_ARABIC, GCPCLASS_ARABIC}};
  auto runs = [&](int first, int last) {
    std::vector<std::vector<int>> fields;  // first, count, x, width of each run
    // The arguments count characters from 1 and include the last one, while First in a run counts
    // from 0.
    for (const TDVPlacedRun& r : PlacedRuns(mixed, first, last)) fields.push_back({r.First, r.Count, r.X, r.Width});
    return fields;
  };
  EXPECT_EQ(runs(1, 4), (std::vector<std::vector<int>>{{0, 2, 0, 16}, {2, 2, 16, 16}}));
  // Characters 2 and 3 are neighbours in the text but not on screen: the second covers 8 to 16 and
  // the third 26 to 32, hence two runs of one character.
  EXPECT_EQ(runs(2, 3), (std::vector<std::vector<int>>{{1, 1, 8, 8}, {2, 1, 26, 6}}));
}

TEST(TextMeasure, WithoutCharacterPlacementCallersTakeTheOrdinaryPath) {
  TSheet sheet;
  std::vector<int> positions;
  EXPECT_FALSE(GetCaretPositionsByPlacement(sheet.Canvas(), "abc", positions, 24, 0));
  int left = -1, right = -1;
  EXPECT_FALSE(GetSelectionBoundsByPlacement(sheet.Canvas(), Raw(u"abc"), 1, 2, 24, U, left, right));
  // A white background makes ink visible: pixel (4, 8) is in the middle of the first character's
  // cell, so it must stay white if the refused call drew nothing.
  sheet.Canvas().Brush()->SetColor(platform::clWhite);
  sheet.Canvas().FillRect({0, 0, 40, 20});
  EXPECT_FALSE(DrawTextByPlacement(0, 0, 1, 3, sheet.Canvas(), "abc", 24, 0));
  EXPECT_EQ(sheet.Canvas().Pixels(4, 8), platform::clWhite);
}
