/*
 * Checks the fonts of text runs: how a run's size follows from its nominal size and the document's
 * base size, how its metrics follow its font, and which colour it takes. A run is built from a
 * font, a start position and a shared TFontDocument that supplies names, sizes and colours;
 * changing its visited or hover state recolours it, and UpdateFont applies the document's present
 * settings. The last test finds runs in a list by text position.
 */
#include "htmlview/layout/FontObj.h"

#include <gtest/gtest.h>

#include "platform/gfx/text/TestFont.h"

namespace htmlview {
namespace {

using platform::PaletteRelativeBit;

// SetNormalSize takes the base size first, the reverse of the order here.
std::unique_ptr<TMyFont> TestFont(int normalSize, int baseSize = 12) {
  auto font = std::make_unique<TMyFont>();
  font->SetName(platform::AnsiString(platform::TestFontName));
  font->SetNormalSize(baseSize, normalSize);
  return font;
}

// The size is the normal size * base / 12: 8 on a base of 18 gives 12. Assign has to carry the
// normal size and the fixed flag along, not just the resulting size.
TEST(FontObjTest, NormalSizeScalesWithTheBaseSize) {
  EXPECT_EQ(TestFont(12, 18)->Size(), 18);
  EXPECT_EQ(TestFont(8, 18)->Size(), 12);
  EXPECT_EQ(TestFont(10, 12)->Size(), 10);
  TMyFont copy;
  auto source = TestFont(8, 18);
  source->SetFixed(true);
  copy.Assign(*source);
  EXPECT_EQ(copy.NormalSize(), 8);
  EXPECT_TRUE(copy.Fixed());
  EXPECT_EQ(copy.Size(), 12);
  EXPECT_EQ(copy.Name(), source->Name());
}

TEST(FontObjTest, MetricsFollowTheFont) {
  TFontDocument doc;
  // 12 points at 96 dpi: 16 pixels; the test font's descent is h / 5 and its leading h / 8.
  TFontObj run(nullptr, *TestFont(12), 0, &doc);
  EXPECT_EQ(run.TmHeight(), 16);
  // The 16 pixels plus a leading of 16 / 8 = 2; the descent is 16 / 5, cut to 3.
  EXPECT_EQ(run.FontHeight(), 18);
  EXPECT_EQ(run.Descent(), 3);
  // Changing the font through the run is enough: the metrics below follow without a call to
  // UpdateFont.
  run.TheFont().SetSize(18);  // 24 pixels
  EXPECT_EQ(run.TmHeight(), 24);
  EXPECT_EQ(run.FontHeight(), 27);
  EXPECT_EQ(run.Descent(), 4);
}

TEST(FontObjTest, LinkColours) {
  TFontDocument doc;
  doc.LinkColor = platform::clBlue;
  doc.VisitedColor = platform::clPurple;
  doc.HotSpotColor = platform::clRed;
  TFontObj run(nullptr, *TestFont(12), 0, &doc);
  // The target makes the run a link.
  run.UrlTarget().Assign("a.htm", "");
  run.SetVisited(true);
  EXPECT_EQ(run.TheFont().Color(), platform::clPurple | PaletteRelativeBit);
  run.SetHover(true);  // hovered wins over visited
  EXPECT_EQ(run.TheFont().Color(), platform::clRed | PaletteRelativeBit);
  run.SetHover(false);
  EXPECT_EQ(run.TheFont().Color(), platform::clPurple | PaletteRelativeBit);
  run.SetVisited(false);
  EXPECT_EQ(run.TheFont().Color(), platform::clBlue | PaletteRelativeBit);
}

TEST(FontObjTest, ALinkRunWithItsOwnColourKeepsIt) {
  TFontDocument doc;
  doc.LinkColor = platform::clBlue;
  doc.VisitedColor = platform::clPurple;
  doc.HotSpotColor = platform::clRed;
  auto font = TestFont(12);
  font->SetColor(platform::clGreen | PaletteRelativeBit);
  TFontObj run(nullptr, *font, 0, &doc);
  run.UrlTarget().Assign("a.htm", "");
  run.SetOwnColor(true);
  run.SetVisited(true);
  run.SetHover(true);
  EXPECT_EQ(run.TheFont().Color(), platform::clGreen | PaletteRelativeBit);
  run.UpdateFont();  // the document's colours again: the link colour, and hovering shows again
  EXPECT_FALSE(run.OwnColor());
  // The visited state set while the run had its own colour was remembered, so ending the hover
  // shows the visited colour rather than the link colour.
  run.SetHover(false);
  EXPECT_EQ(run.TheFont().Color(), platform::clPurple | PaletteRelativeBit);
}

TEST(FontObjTest, UpdateFromTheDocument) {
  TFontDocument doc;
  doc.FontName = "Arial";
  doc.PreFontName = "Courier New";
  doc.FontSize = 18;
  doc.FontColor = platform::clGreen;
  doc.LinkColor = platform::clNavy;
  // The fixed flag is what makes UpdateFont choose PreFontName over FontName.
  auto fixed = TestFont(8);
  fixed->SetFixed(true);
  fixed->SetColor(platform::clYellow);
  TFontObj pre(nullptr, *fixed, 0, &doc);
  TFontObj link(nullptr, *TestFont(12), 5, &doc);
  link.UrlTarget().Assign("b.htm", "_top");
  pre.UpdateFont();
  link.UpdateFont();
  EXPECT_EQ(pre.TheFont().Name(), "Courier New");
  // The normal size 8 is scaled again with the document's base: 8 * 18 / 12 = 12.
  EXPECT_EQ(pre.TheFont().Size(), 12);
  EXPECT_EQ(pre.TheFont().Color(), platform::clGreen | PaletteRelativeBit);  // explicit colour not kept
  EXPECT_EQ(link.TheFont().Name(), "Arial");
  EXPECT_EQ(link.TheFont().Size(), 18);
  EXPECT_EQ(link.TheFont().Color(), platform::clNavy | PaletteRelativeBit);
}

TEST(FontObjTest, RunsByPosition) {
  TFontDocument doc;
  TFontList list;
  list.Add(std::make_unique<TFontObj>(nullptr, *TestFont(12), 0, &doc));
  list.Add(std::make_unique<TFontObj>(nullptr, *TestFont(8), 5, &doc));
  list.Add(std::make_unique<TFontObj>(nullptr, *TestFont(12), 9, &doc));
  struct Case {
    int pos;
    int run;
    int count;
  };
  // Runs start at 0, 5 and 9. The count is what remains from the position to the next run's start,
  // or to the end, 12, in the last run: 5 - 4 = 1 at position 4, 12 - 9 = 3 at position 9.
  for (const Case& c : {Case{0, 0, 5}, Case{4, 0, 1}, Case{5, 1, 4}, Case{8, 1, 1}, Case{9, 2, 3}, Case{11, 2, 1}}) {
    // Starts at -1 so that the 0 expected below must have been set by the call.
    int overhang = -1;
    EXPECT_EQ(list.GetFontAt(c.pos, overhang), &list.Items(c.run)) << c.pos;
    EXPECT_EQ(overhang, 0);
    EXPECT_EQ(list.GetFontCountAt(c.pos, 12), c.count) << c.pos;
  }
  int overhang = 0;
  // A position before the first run belongs to no run.
  EXPECT_EQ(list.GetFontAt(-1, overhang), nullptr);
}

}  // namespace
}  // namespace htmlview
