#include <gtest/gtest.h>

#include "htmlview/parser/HtmlParser.h"
#include "htmlview/layout/HtmlTable.h"
#include "htmlview/layout/Section.h"
#include "htmlview/layout/SectionList.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"

using namespace htmlview;

namespace {

// A cell's sections: the text of each non-empty text section with its alignment, and T for a
// table.
std::string Shape(const TCell& cell) {
  std::string out;
  for (int i = 0; i < cell.Count(); ++i) {
    TSectionBase& s = cell.Items(i);
    if (auto* t = dynamic_cast<TSection*>(&s)) {
      if (t->Buff().empty()) continue;
      out += std::to_string(t->Justify()) + "(" + t->Buff() + ")";
    } else if (dynamic_cast<ThtmlTable*>(&s)) {
      out += "T";
    }
  }
  return out;
}

struct TParsed {
  TSectionList List;
  ThlParser Parser;
  explicit TParsed(const std::string& page) { Parser.ParseHtml(page, &List, nullptr, nullptr, nullptr, nullptr); }
  // The first table of the document.
  ThtmlTable* Table() {
    for (int i = 0; i < List.Count(); ++i)
      if (auto* t = dynamic_cast<ThtmlTable*>(&List.Items(i))) return t;
    return nullptr;
  }
};

TEST(TableBuilderTest, RowsCellsAndCaptions) {
  TParsed p(
      "before<table border cellpadding=80 width=50% bgcolor=red>lost?<caption align=bottom>cap</caption>"
      "<tr align=right valign=bottom><th>head<td align=center valign=top colspan=2>x</td>"
      "<tr><td><b>bold<td nowrap>plain</table>after");
  EXPECT_EQ(Shape(p.List), "1(before)1(lost?)T1(after)");
  ThtmlTable* t = p.Table();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->Border());
  EXPECT_EQ(t->CellPadding(), 50);
  EXPECT_EQ(t->SpecWidth(), 500);
  EXPECT_FALSE(t->TopCaption());
  EXPECT_EQ(Shape(*t->Caption().Cell), "2(cap)");
  ASSERT_EQ(t->Rows().size(), 2u);
  TCellList& first = *t->Rows()[0];
  ASSERT_EQ(first.Count(), 3);  // the table's grid is worked out when it ends: x spans two slots
  EXPECT_EQ(first.Items(2), nullptr);
  EXPECT_EQ(Shape(*first.Items(0)->Cell), "3(head)");
  EXPECT_EQ(first.Items(0)->VAlign, vaBottom);
  EXPECT_EQ(Shape(*first.Items(1)->Cell), "2(x)");
  EXPECT_EQ(first.Items(1)->VAlign, vaTop);
  EXPECT_EQ(first.Items(1)->ColSpan, 2);
  TCellList& second = *t->Rows()[1];
  ASSERT_EQ(second.Count(), 2);
  EXPECT_EQ(Shape(*second.Items(0)->Cell), "1(bold)");
  EXPECT_EQ(Shape(*second.Items(1)->Cell), "1(plain)");
  EXPECT_EQ(p.Parser.StyleBits(), 0);  // the style bits of the cells end with the table
}

// A row of more cells than a table can have columns makes the table one that cannot be shown: its
// cells are freed as soon as that is known, however many follow.
TEST(TableBuilderTest, ATableOfTooManyCellsKeepsNone) {
  for (int cells : {200, 201, 5000}) {
    std::string page = "<table><tr>";
    for (int i = 0; i < cells; ++i) page += "<td>x";
    TParsed p(page + "</table>after");
    ThtmlTable* t = p.Table();
    ASSERT_NE(t, nullptr);
    if (cells == 200) {
      ASSERT_EQ(t->Rows().size(), 1u);
      EXPECT_EQ(t->Rows()[0]->Count(), 200);
      EXPECT_FALSE(t->TooWide());
    } else {
      EXPECT_TRUE(t->Rows().empty()) << cells;
      EXPECT_TRUE(t->TooWide()) << cells;
    }
    EXPECT_EQ(Shape(p.List), "T1(after)");
  }
}

TEST(TableBuilderTest, NestedAndUnclosedTables) {
  TParsed p("<table><tr><td>a<table><tr><td>b</table>c</table><table><tr><td>d");
  EXPECT_EQ(Shape(p.List), "TT");
  ThtmlTable* outer = p.Table();
  ASSERT_NE(outer, nullptr);
  TCell& cell = *outer->Rows()[0]->Items(0)->Cell;
  EXPECT_EQ(Shape(cell), "1(a)T1(c)");
  ThtmlTable* last = dynamic_cast<ThtmlTable*>(&p.List.Items(p.List.Count() - 1));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(Shape(*last->Rows()[0]->Items(0)->Cell), "1(d)");
}

TEST(TableBuilderTest, DeeplyNestedTablesStopAtTheCap) {
  std::string page;
  for (int i = 0; i < 5000; ++i) page += "<table><tr><td>";
  page += "x";
  TParsed p(page);
  EXPECT_EQ(Shape(p.List), "T");
  // Laying the nest out visits each level a bounded number of times.
  platform::TBitmap bitmap;
  bitmap.SetWidth(100);
  bitmap.SetHeight(100);
  int32_t curs = 0, maxWidth = 0;
  EXPECT_GT(p.List.DoLayout(&bitmap.Canvas(), 0, curs, maxWidth, 400), 0);
}

}  // namespace
