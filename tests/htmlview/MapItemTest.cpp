/*
 * Checks how an image map reads its areas and finds the link under a point. Each test adds areas
 * from attribute lists, then asks GetURL about points on both sides of an edge. Areas are tried in
 * the order they were added, and a null answer means either that no area was hit or that the one
 * hit has no link.
 */
#include "htmlview/layout/MapItem.h"

#include <gtest/gtest.h>

namespace htmlview {
namespace {

TAttributeList Area(std::initializer_list<std::pair<Symb, const char*>> attributes) {
  TAttributeList list;
  for (const auto& [symbol, text] : attributes) list.Add({symbol, 0, text});
  return list;
}

TEST(MapItemTest, CoordsParsing) {
  EXPECT_EQ(TMapItem::ParseCoords(" 1, 2 ,,3   4 "), (std::vector<int>{1, 2, 3, 4}));
  // An unreadable number becomes 0 instead of being skipped, so the coordinates after it keep
  // their places.
  EXPECT_EQ(TMapItem::ParseCoords("1,x,3"), (std::vector<int>{1, 0, 3}));
  EXPECT_EQ(TMapItem::ParseCoords(""), std::vector<int>{});
  std::string many;
  for (int i = 0; i < 400; ++i) many += "7,";
  // Reading stops at 301 numbers however many follow.
  EXPECT_EQ(TMapItem::ParseCoords(many).size(), 301u);
  // Held to the page's number range: a polygon spanning 48 million rows took seconds to build.
  EXPECT_EQ(TMapItem::ParseCoords("48584365,-99999999999,32767"), (std::vector<int>{32767, -32767, 32767}));
}

TEST(MapItemTest, RectangleIncludesItsCoordsButNotBeyond) {
  TMapItem map;
  map.AddArea(Area({{ShapeAttr, "rect"}, {CoordsAttr, "0,0,10,10"}, {HrefAttr, "a.htm"}, {TargetAttr, "main"}}));
  auto hit = map.GetURL(10, 10);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Url, "a.htm");
  EXPECT_EQ(hit->Target, "main");
  EXPECT_EQ(map.GetURL(11, 5), nullptr);  // the region's right edge is excluded
  EXPECT_EQ(map.GetURL(5, 11), nullptr);  // and its bottom edge
  EXPECT_EQ(map.GetURL(-1, 0), nullptr);
}

TEST(MapItemTest, CircleAndPolygon) {
  TMapItem map;
  map.AddArea(Area({{ShapeAttr, "CIRCLE"}, {CoordsAttr, "10,10,5"}, {HrefAttr, "c"}}));
  map.AddArea(Area({{ShapeAttr, "polygon"}, {CoordsAttr, "100,100,120,100,120"}, {HrefAttr, "short"}}));
  map.AddArea(Area({{ShapeAttr, "poly"}, {CoordsAttr, "100,100,140,100,100,140"}, {HrefAttr, "p"}}));
  map.AddArea(Area({{CoordsAttr, "1,2,3"}, {HrefAttr, "too few"}}));
  // The polygon with five numbers and the rectangle with three are dropped, leaving the circle and
  // the triangle.
  ASSERT_EQ(map.AreaCount(), 2);
  // With centre 10,10 and radius 5, x 14 is 4 away and inside, while 17 is 7 away.
  ASSERT_NE(map.GetURL(14, 10), nullptr);
  EXPECT_EQ(map.GetURL(14, 10)->Url, "c");
  EXPECT_EQ(map.GetURL(17, 10), nullptr);
  ASSERT_NE(map.GetURL(105, 105), nullptr);
  EXPECT_EQ(map.GetURL(105, 105)->Url, "p");
  EXPECT_EQ(map.GetURL(135, 135), nullptr);  // beyond the diagonal
}

TEST(MapItemTest, FirstAreaWinsEvenWithoutLink) {
  TMapItem map;
  // NOHREF wins over the HREF beside it, and the area still covers the later one: 5,5 has no link,
  // 30,30 reaches "y".
  map.AddArea(Area({{CoordsAttr, "0,0,20,20"}, {HrefAttr, "x"}, {NoHrefAttr, ""}}));
  map.AddArea(Area({{CoordsAttr, "0,0,50,50"}, {HrefAttr, "y"}}));
  EXPECT_EQ(map.GetURL(5, 5), nullptr);
  ASSERT_NE(map.GetURL(30, 30), nullptr);
  EXPECT_EQ(map.GetURL(30, 30)->Url, "y");
}

}  // namespace
}  // namespace htmlview
