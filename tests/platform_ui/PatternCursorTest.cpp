/*
 * Checks that text patterns become cursors with the right hot spot, colour and mask. Each test
 * creates a cursor, looks it up by its handle, reads single pixels through Shown and destroys it
 * again.
 */
#include "UiFixture.h"
#include "platform/ui/windows/PatternCursor.h"

namespace platform {
namespace {

using PatternCursorTest = UiTest;

// What the cursor shows at a point: 'T' transparent, else '#' black or '.' white.
char Shown(const TBitmapCursor& cursor, int x, int y) {
  // The mask decides first: where it is 1 the colour bitmap does not matter.
  if (cursor.Mask->PixelValue(x, y) == 1) return 'T';
  return cursor.Color->PixelColor(x, y) == clWhite ? '.' : '#';
}

TEST_F(PatternCursorTest, PatternBecomesColourAndMask) {
  const TCursorPattern pattern = {"#. ", "", "  #"};  // short rows end transparent
  const HCURSOR handle = CreatePatternCursor(pattern, {2, 1});
  const TBitmapCursor* cursor = WindowSystem().Cursors().Find(handle);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->HotSpot, TPoint(2, 1));
  const struct {
    // Points such as (2, 0), (0, 1) and (15, 15) cover a space, an empty row and the area beyond
    // the pattern, all of which must be transparent.
    int x, y;
    char shown;
  } cases[] = {{0, 0, '#'}, {1, 0, '.'}, {2, 0, 'T'}, {15, 0, 'T'}, {0, 1, 'T'}, {2, 2, '#'}, {15, 15, 'T'}};
  for (const auto& c : cases) EXPECT_EQ(Shown(*cursor, c.x, c.y), c.shown) << c.x << "," << c.y;
  DestroyCursor(handle);
}

TEST_F(PatternCursorTest, HandPointsFromItsFingerTipAndLeavesItsRightEdgeClear) {
  const HCURSOR handle = CreateHandCursor();
  const TBitmapCursor* cursor = WindowSystem().Cursors().Find(handle);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->HotSpot, TPoint(5, 0));
  EXPECT_EQ(Shown(*cursor, 5, 0), '#');
  EXPECT_EQ(Shown(*cursor, 5, 1), '.');
  for (int y = 0; y < 16; ++y) EXPECT_EQ(Shown(*cursor, 15, y), 'T') << y;
  DestroyCursor(handle);
}

}  // namespace
}  // namespace platform
