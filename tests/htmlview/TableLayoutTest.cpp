#include <gtest/gtest.h>

#include "TableTestDoc.h"

using namespace tabletest;

namespace {

TEST(TableLayoutTest, TagAttributes) {
  TTableDoc doc;
  struct TCase {
    std::initializer_list<TAttribute> Attrs;
    int32_t Padding, Spacing;
    bool Border;
  } cases[] = {
      {{}, 1, 2, false},
      {{Attr(CellPaddingAttr, 80, "80"), Attr(CellSpacingAttr, 50, "50")}, 50, 40, false},
      {{Attr(BorderAttr, 1), Attr(CellSpacingAttr, 0, "0")}, 1, 2, true},  // a bare BORDER
      {{Attr(BorderAttr, 0, "0"), Attr(CellPaddingAttr, -3, "-3")}, 1, 2, false},
  };
  for (const TCase& c : cases) {
    auto t = doc.NewTable(c.Attrs);
    EXPECT_EQ(t->CellPadding(), c.Padding);
    EXPECT_EQ(t->CellSpacing(), c.Spacing);
    EXPECT_EQ(t->Border(), c.Border);
  }
  auto t = doc.NewTable({Attr(AlignAttr, 0, "Right"), Attr(WidthAttr, 150, "150%"), Attr(HSpaceAttr, -60, "-60"),
                         Attr(VSpaceAttr, 300, "300"), Attr(HeightAttr, 50, "50%")});
  EXPECT_TRUE(t->Floating());
  EXPECT_EQ(t->Justify(), 3);
  EXPECT_TRUE(t->WidthAsPercent());
  EXPECT_EQ(t->SpecWidth(), 0);  // above 100%: no width
  EXPECT_EQ(t->HSpace(), 40);
  EXPECT_EQ(t->VSpace(), 200);
  EXPECT_TRUE(t->HeightAsPercent());
  EXPECT_EQ(t->SpecHeight(), 500);
  TCell elsewhere(&doc.List);
  auto nested = doc.NewTable({Attr(HeightAttr, 50, "50%"), Attr(AlignAttr, 0, "center")}, &elsewhere);
  EXPECT_FALSE(nested->HeightAsPercent());  // a percent height only for the document's own tables
  EXPECT_EQ(nested->SpecHeight(), 50);
  EXPECT_FALSE(nested->Floating());
  EXPECT_EQ(nested->Justify(), 2);
}

// Column widths of a one-row table of cells with fixed minimum and maximum widths.
TEST(TableLayoutTest, ColumnWidthsFollowTheRoom) {
  struct TCase {
    int Room;
    std::vector<int32_t> Widths;
  } cases[] = {
      {400, {54, 104}},  // both maximums fit
      {100, {36, 62}},   // 98 shared: 40 of the 100 pixels between the totals
      {40, {24, 34}},    // the minimums
  };
  for (const TCase& c : cases) {
    TTableDoc doc;
    auto t = doc.NewTable();
    TCellList& row = TTableDoc::Row(*t);
    doc.BoxCell(row, 20, 50);
    doc.BoxCell(row, 30, 100);
    ThtmlTable& table = doc.Add(std::move(t));
    EXPECT_EQ(doc.LayOut(c.Room), 16) << c.Room;
    EXPECT_EQ(table.Widths(), c.Widths) << c.Room;
    EXPECT_EQ(table.TableWidth(), 2 + c.Widths[0] + c.Widths[1]);
  }
}

TEST(TableLayoutTest, PaddingOf80IsUsedAs50) {
  TTableDoc doc;
  auto t = doc.NewTable({Attr(CellPaddingAttr, 80, "80")});
  TBox& box = doc.BoxCell(TTableDoc::Row(*t), 10, 40);
  ThtmlTable& table = doc.Add(std::move(t));
  EXPECT_EQ(doc.LayOut(400), 10 + 100 + 2 + 2);
  EXPECT_EQ(table.Widths(), (std::vector<int32_t>{40 + 100 + 2}));
  EXPECT_EQ(box.LaidWidth, 40);
  EXPECT_EQ(box.LaidY, 2 + 50);
}

TEST(TableLayoutTest, WidthsFromTextInTheTestFont) {
  TTableDoc doc;
  auto t = doc.NewTable();
  TCellList& row = TTableDoc::Row(*t);
  doc.Text(*doc.Cell(row).Cell, "abc");          // 24 wide
  doc.Text(*doc.Cell(row).Cell, "hello world");  // words of 40, all of 88
  ThtmlTable& table = doc.Add(std::move(t));
  int32_t mn = 0, mx = 0;
  table.MeasureWidths(doc.Canvas(), mn, mx);
  EXPECT_EQ(mn, 2 + 28 + 44);
  EXPECT_EQ(mx, 2 + 28 + 92);
  EXPECT_EQ(doc.LayOut(100), 2 + 2 * 18 + 4);  // the second cell wraps to two lines
  EXPECT_EQ(table.Widths(), (std::vector<int32_t>{28, 70}));
}

TEST(TableLayoutTest, ColumnSpansSpreadTheirWidth) {
  TTableDoc doc;
  auto t = doc.NewTable();
  doc.BoxCell(TTableDoc::Row(*t), 100, 100, 10, {Attr(ColSpanAttr, 2, "2")});
  TCellList& second = TTableDoc::Row(*t);
  doc.BoxCell(second, 10, 10);
  doc.BoxCell(second, 10, 30);
  ThtmlTable& table = doc.Add(std::move(t));
  doc.LayOut(400);
  EXPECT_EQ(table.NumCols(), 2);
  // Minimums 14 + 14 grow by 76 alike; maximums 14 + 34 grow by 56 in proportion (to 30 and
  // 74), and no maximum stays below its minimum.
  EXPECT_EQ(table.Widths(), (std::vector<int32_t>{52, 74}));

  TTableDoc three;
  auto t3 = three.NewTable();
  TCellList& r1 = TTableDoc::Row(*t3);
  three.BoxCell(r1, 10, 10);
  three.BoxCell(r1, 10, 10);
  three.BoxCell(TTableDoc::Row(*t3), 10, 10, 10, {Attr(ColSpanAttr, 3, "3")});
  ThtmlTable& wide = three.Add(std::move(t3));
  three.LayOut(400);
  EXPECT_EQ(wide.NumCols(), 3);
}

TEST(TableLayoutTest, RowSpansAndHeights) {
  TTableDoc doc;
  auto t = doc.NewTable();
  TCellList& r0 = TTableDoc::Row(*t);
  TBox& tall = doc.BoxCell(r0, 10, 10, 50, {Attr(RowSpanAttr, 5, "5")});  // cut to the 2 rows there are
  doc.BoxCell(r0, 10, 10);
  TBox& below = doc.BoxCell(TTableDoc::Row(*t), 10, 10, 10, {}, vaBottom);
  ThtmlTable& table = doc.Add(std::move(t));
  // Rows of 14 each; the spanning cell needs 54, so each grows by 13.
  EXPECT_EQ(doc.LayOut(400), 54 + 2);
  EXPECT_EQ(table.NumCols(), 2);
  EXPECT_EQ(tall.LaidY, 3);
  // The second row's cell sits in the second column, at the bottom of its 27 pixels.
  EXPECT_EQ(below.LaidY, 27 + 2 + 1 + (27 - 2 - 2 - 10));

  TTableDoc sized;
  auto s = sized.NewTable({Attr(HeightAttr, 100, "100")});
  sized.BoxCell(TTableDoc::Row(*s), 10, 10, 10, {Attr(HeightAttr, 40, "40")});
  TBox& middle = sized.BoxCell(TTableDoc::Row(*s), 10, 10, 10, {}, vaMiddle);
  sized.Add(std::move(s));
  // Rows of 42 and 14 and the spacing fall 42 short of 100 pixels: 21 more each.
  EXPECT_EQ(sized.LayOut(400), 100);
  EXPECT_EQ(middle.LaidY, 63 + 2 + 1 + (35 - 2 - 2 - 10) / 2);
}

// A cell spanning rows whose extra height does not divide evenly: each row takes the quotient and
// the last one the rest too. Rows of 10-pixel boxes are 14 high (padding 1, spacing 2).
TEST(TableLayoutTest, UnevenRowSpanExtraGoesToTheLastRow) {
  struct TCase {
    int Span;
    int32_t TallHeight;
    std::vector<int32_t> RowTops;  // from the table's top
    int32_t TableHeight;
  } cases[] = {
      {2, 29, {0, 16}, 16 + 17 + 2},           // needs 33 of 28: 2 each, the last 1 more
      {3, 46, {0, 16, 32}, 16 + 16 + 18 + 2},  // needs 50 of 42: 2 each, the last 2 more
      {3, 41, {0, 15, 30}, 15 + 15 + 15 + 2},  // needs 45 of 42: evenly
  };
  for (const TCase& c : cases) {
    TTableDoc doc;
    auto t = doc.NewTable();
    std::vector<TBox*> beside;
    TCellList& first = TTableDoc::Row(*t);
    doc.BoxCell(first, 10, 10, c.TallHeight, {Attr(RowSpanAttr, c.Span, std::to_string(c.Span).c_str())});
    beside.push_back(&doc.BoxCell(first, 10, 10));
    for (int r = 1; r < c.Span; ++r) beside.push_back(&doc.BoxCell(TTableDoc::Row(*t), 10, 10));
    ThtmlTable& table = doc.Add(std::move(t));
    EXPECT_EQ(doc.LayOut(400), c.TableHeight) << c.Span << " " << c.TallHeight;
    EXPECT_EQ(table.TableHeight(), c.TableHeight);
    for (size_t r = 0; r < beside.size(); ++r)
      EXPECT_EQ(beside[r]->LaidY, c.RowTops[r] + 2 + 1) << c.Span << " " << c.TallHeight << " row " << r;
  }
}

TEST(TableLayoutTest, PixelAndPercentWidths) {
  {  // A pixel-wide cell keeps its width while the other column takes the room.
    TTableDoc doc;
    auto t = doc.NewTable();
    TCellList& row = TTableDoc::Row(*t);
    doc.BoxCell(row, 10, 40, 10, {Attr(WidthAttr, 100, "100")});
    doc.BoxCell(row, 10, 500);
    ThtmlTable& table = doc.Add(std::move(t));
    doc.LayOut(400);
    EXPECT_EQ(table.Widths(), (std::vector<int32_t>{104, 294}));
  }
  {  // A table of 50% in a room of 600: 300 less the spacing for the columns.
    TTableDoc doc;
    auto t = doc.NewTable({Attr(WidthAttr, 50, "50%")});
    doc.BoxCell(TTableDoc::Row(*t), 10, 1000);
    ThtmlTable& table = doc.Add(std::move(t));
    doc.LayOut(600);
    EXPECT_EQ(table.Widths(), (std::vector<int32_t>{298}));
    EXPECT_EQ(table.TableWidth(), 300);
  }
  {  // 25% of a 400-pixel table; the free column takes the rest.
    TTableDoc doc;
    auto t = doc.NewTable({Attr(WidthAttr, 400, "400")});
    TCellList& row = TTableDoc::Row(*t);
    doc.BoxCell(row, 10, 40, 10, {Attr(WidthAttr, 25, "25%")});
    doc.BoxCell(row, 10, 40);
    ThtmlTable& table = doc.Add(std::move(t));
    doc.LayOut(600);
    EXPECT_EQ(table.Widths(), (std::vector<int32_t>{99, 299}));
  }
  {  // Without a table width a percent column sets the natural width: 44 is 40% of 110.
    TTableDoc doc;
    auto t = doc.NewTable();
    TCellList& row = TTableDoc::Row(*t);
    doc.BoxCell(row, 10, 40, 10, {Attr(WidthAttr, 40, "40%")});
    doc.BoxCell(row, 10, 20);
    ThtmlTable& table = doc.Add(std::move(t));
    doc.LayOut(600);
    EXPECT_EQ(table.Widths(), (std::vector<int32_t>{44, 66}));
  }
}

TEST(TableLayoutTest, PercentsSummingTo100) {
  {  // Percent columns only: no free columns to scale from.
    TTableDoc doc;
    auto t = doc.NewTable();
    TCellList& row = TTableDoc::Row(*t);
    doc.BoxCell(row, 10, 40, 10, {Attr(WidthAttr, 50, "50%")});
    doc.BoxCell(row, 10, 40, 10, {Attr(WidthAttr, 50, "50%")});
    ThtmlTable& table = doc.Add(std::move(t));
    doc.LayOut(400);
    EXPECT_EQ(table.Widths(), (std::vector<int32_t>{44, 44}));
  }
  {  // Every percent column pinned at its minimum in a table of fixed width.
    TTableDoc doc;
    auto t = doc.NewTable({Attr(WidthAttr, 400, "400")});
    TCellList& row = TTableDoc::Row(*t);
    doc.BoxCell(row, 96, 96, 10, {Attr(WidthAttr, 10, "10%")});
    doc.BoxCell(row, 96, 96, 10, {Attr(WidthAttr, 10, "10%")});
    ThtmlTable& table = doc.Add(std::move(t));
    doc.LayOut(600);
    EXPECT_EQ(table.Widths(), (std::vector<int32_t>{298, 100}));
  }
}

TEST(TableLayoutTest, TwoHundredColumnsButNot201) {
  for (int columns : {200, 201}) {
    TTableDoc doc;
    platform::AnsiString reported;
    doc.List.OnLayoutError = [&](const platform::AnsiString& m) { reported = m; };
    auto t = doc.NewTable();
    TCellList& row = TTableDoc::Row(*t);
    for (int i = 0; i < columns; ++i) doc.BoxCell(row, 1, 1);
    doc.Add(std::move(t));
    TBox& after = doc.Box(doc.List, 10, 10, 10);
    const int32_t height = doc.LayOut(400);
    if (columns == 200) {
      EXPECT_EQ(reported, "");
      EXPECT_EQ(height, 2 + 14 + 10);
    } else {
      EXPECT_EQ(reported, "Table has too many Columns");
      EXPECT_EQ(height, 10);  // the table is dropped, the rest shows
      EXPECT_EQ(after.LaidY, 0);
      EXPECT_EQ(doc.List.Count(), 1);
    }
  }
}

TEST(TableLayoutTest, AHugeColumnSpanCostsNothing) {
  TTableDoc doc;
  platform::AnsiString reported;
  doc.List.OnLayoutError = [&](const platform::AnsiString& m) { reported = m; };
  auto t = doc.NewTable();
  for (int i = 0; i < 1000; ++i) doc.BoxCell(TTableDoc::Row(*t), 1, 1, 1, {Attr(ColSpanAttr, 2000000000, "2000000000")});
  ThtmlTable& table = doc.Add(std::move(t));
  int32_t mn = 0, mx = 0;
  EXPECT_THROW(table.MeasureWidths(doc.Canvas(), mn, mx), EProcessError);
  for (auto& row : table.Rows()) EXPECT_LE(row->Count(), ThtmlTable::MaxCols + 1);
  doc.LayOut(400);
  EXPECT_EQ(reported, "Table has too many Columns");

  TTableDoc fits;
  auto f = fits.NewTable();
  fits.BoxCell(TTableDoc::Row(*f), 1, 1, 1, {Attr(ColSpanAttr, 200, "200")});
  ThtmlTable& whole = fits.Add(std::move(f));
  fits.LayOut(400);
  EXPECT_EQ(whole.NumCols(), 200);
}

TEST(TableLayoutTest, CaptionsWidenAndStackWithTheRows) {
  for (bool top : {true, false}) {
    TTableDoc doc;
    auto t = doc.NewTable();
    TBox& cell = doc.BoxCell(TTableDoc::Row(*t), 10, 40);
    TBox& caption = doc.Box(*t->Caption().Cell, 200, 300, 10);
    t->SetTopCaption(top);
    ThtmlTable& table = doc.Add(std::move(t));
    EXPECT_EQ(doc.LayOut(400), 10 + 14 + 2);
    EXPECT_EQ(table.TableWidth(), 200);
    EXPECT_EQ(table.RowsX(), (200 - 46) / 2);
    EXPECT_EQ(caption.LaidWidth, 200);
    EXPECT_EQ(caption.LaidY, top ? 0 : 16);
    EXPECT_EQ(cell.LaidY, (top ? 10 : 0) + 3);
    int32_t mn = 0, mx = 0;
    table.MeasureWidths(doc.Canvas(), mn, mx);
    EXPECT_EQ(mn, 200);
    EXPECT_EQ(mx, 200);
  }
}

TEST(TableLayoutTest, NestedTablesAndPlacement) {
  TTableDoc doc;
  auto outer = doc.NewTable({Attr(AlignAttr, 0, "center")});
  TCellObj& holder = doc.Cell(TTableDoc::Row(*outer));
  auto inner = doc.NewTable({}, holder.Cell.get());
  TBox& box = doc.BoxCell(TTableDoc::Row(*inner), 10, 40);
  holder.Cell->Add(std::move(inner));
  ThtmlTable& table = doc.Add(std::move(outer));
  int32_t mn = 0, mx = 0;
  table.MeasureWidths(doc.Canvas(), mn, mx);
  EXPECT_EQ(mn, 2 + 4 + 16);
  EXPECT_EQ(mx, 2 + 4 + 46);
  EXPECT_EQ(doc.LayOut(400), 2 + 4 + 16);
  EXPECT_EQ(table.TableWidth(), 52);
  EXPECT_EQ(table.Indent(), (400 - 52) / 2);
  EXPECT_EQ(box.LaidWidth, 40);
  EXPECT_EQ(box.LaidY, 6);

  // Hit tests reach the innermost section in its own cell's coordinates.
  TLinkHit hit;
  ASSERT_TRUE(doc.List.LinkAt(table.Indent() + 10, 8, hit));
  EXPECT_EQ(hit.FormControl, &box);
  EXPECT_EQ(box.HitX, 10 - 3 - 3);
  EXPECT_EQ(box.HitY, 8);
  EXPECT_FALSE(doc.List.LinkAt(table.Indent() - 1, 8, hit));
}

TEST(TableLayoutTest, DeepNestingStaysLinear) {
  TTableDoc doc;
  auto top = doc.NewTable();
  TCell* cell = doc.Cell(TTableDoc::Row(*top)).Cell.get();
  for (int i = 0; i < 24; ++i) {
    auto t = doc.NewTable({}, cell);
    TCell* next = doc.Cell(TTableDoc::Row(*t)).Cell.get();
    cell->Add(std::move(t));
    cell = next;
  }
  TBox& box = doc.Box(*cell, 10, 10);
  doc.Add(std::move(top));
  doc.LayOut(400);
  doc.LayOut(400);
  EXPECT_LT(box.Layouts, 200);
  // Every table around it measures the innermost cell, but within one layout only once.
  EXPECT_LE(box.Measures, 2);
  // Nor does each table around it place it again while it only sizes its own cells: a layout
  // lays the innermost cell out three times, not once per table around it.
  EXPECT_LE(box.Layouts, 2 * 3);
}

TEST(TableLayoutTest, FloatingTablesLetTextFlowBeside) {
  for (const char* side : {"left", "right"}) {
    TTableDoc doc;
    auto t = doc.NewTable({Attr(AlignAttr, 0, side), Attr(VSpaceAttr, 3, "3")});
    doc.BoxCell(TTableDoc::Row(*t), 10, 40);
    ThtmlTable& table = doc.Add(std::move(t));
    TBox& text = doc.Box(doc.List, 10, 10);
    doc.LayOut(400);
    EXPECT_EQ(table.SectionHeight, 0);
    EXPECT_EQ(table.DrawHeight, 16 + 6);
    EXPECT_EQ(text.LaidY, 0);
    EXPECT_EQ(text.LaidWidth, 400 - (46 + 5 + 1));
    EXPECT_EQ(text.LaidLeft, side[0] == 'l' ? 52 : 0);
    EXPECT_EQ(table.Indent(), side[0] == 'l' ? 0 : 400 - 46);
  }
}

}  // namespace
