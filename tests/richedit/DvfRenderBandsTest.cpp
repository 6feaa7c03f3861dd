// build/tools/dvfrender paints a document taller than its view a band at a time: every row of the
// picture is painted, whatever step the view scrolls in. A text document of 400 lines (some 6000
// pixels, six bands) made by docedit --convert is rendered; each row holds the background of the
// document's left margin, none is left as the picture's unpainted black.
#include <string>

#include "TempDir.h"
#include "ToolRun.h"
#include "platform/gfx/bitmaps/Png.h"

namespace richedit {
namespace {

TEST(DvfRenderBandsTest, EveryRowOfATallDocumentIsPainted) {
  TempDir dir;
  std::string lines;
  for (int i = 0; i < 400; ++i) lines += "Line " + std::to_string(i) + " of a plain text document.\n";
  dir.Write("lines.txt", lines);
  ASSERT_EQ(RunTool("docedit", "--convert '" + dir.Native("lines.txt") + "' '" + dir.Native("lines.dvf") + "'"), "");
  ASSERT_EQ(RunTool("dvfrender", "'" + dir.Native("lines.dvf") + "' '" + dir.Native("lines.png") + "' --width 400"), "");
  const std::string png = dir.Read("lines.png");
  const auto picture = platform::DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  ASSERT_GT(picture->Height(), 4 * 1024);
  const platform::TColor background = picture->PixelColor(0, 0);
  ASSERT_NE(background, platform::clBlack);
  int unpainted = 0, first = -1;
  for (int y = 0; y < picture->Height(); ++y)
    if (picture->PixelColor(0, y) != background && ++unpainted == 1) first = y;
  EXPECT_EQ(unpainted, 0) << "rows left unpainted, the first " << first;
}

}  // namespace
}  // namespace richedit
