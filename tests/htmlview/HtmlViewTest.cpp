#include "HtmlViewFixture.h"

#include "platform/gfx/Colour.h"
#include "platform/ui/WinApi.h"

namespace htmlview {
namespace {

using platform::AnsiString;

TEST_F(HtmlViewTest, LoadsLaysOutAndPaints) {
  Load("<title>T</title>" + Lines(30));
  EXPECT_EQ(View->GetDocumentTitle(), "T");
  // 30 lines of 18 and the top and bottom margins of 5.
  EXPECT_EQ(View->DocumentHeight(), 30 * 18 + 10);
  EXPECT_TRUE(View->VScrollBar()->Visible());
  EXPECT_EQ(View->GetMaxScrollTop(), View->DocumentHeight() - View->PaintPanel()->Height());
  auto shot = Driver.WindowShot(View->PaintPanel()->Handle());
  ASSERT_TRUE(shot);
  // The first glyph starts at the margin (10, 5); the background is white.
  EXPECT_EQ(shot->PixelColor(2, 2), platform::clWhite);
  bool ink = false;
  for (int y = 5; y < 23 && !ink; ++y)
    for (int x = 10; x < 18 && !ink; ++x) ink = shot->PixelColor(x, y) != platform::clWhite;
  EXPECT_TRUE(ink);
}

}  // namespace
}  // namespace htmlview
