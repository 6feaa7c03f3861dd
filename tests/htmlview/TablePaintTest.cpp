/*
 * Checks which pixels a laid-out table puts on the bitmap and how cursor positions, searches,
 * selections and source offsets reach into its cells. Each test builds a table in a TTableDoc,
 * lays it out, and then reads pixels or colours or queries the document's list. With the default
 * padding of 1 and spacing of 2, a 40 by 10 box makes a table of 46 by 16, from which the pixel
 * coordinates follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "TableTestDoc.h"

using namespace tabletest;
using platform::TColor;

namespace {

// Resolves system colours such as clBtnShadow to the plain RGB value that a pixel read back holds.
TColor Rgb(TColor c) { return platform::ColorToRGB(c); }

TEST(TablePaintTest, BorderFramesCellsSunkenAndTheTableRaised) {
  TTableDoc doc;
  auto t = doc.NewTable({Attr(BorderAttr, 1)});
  doc.BoxCell(TTableDoc::Row(*t), 10, 40);
  ThtmlTable& table = doc.Add(std::move(t));
  // The border adds 4 pixels each way to the 46 by 16 of the same cell without one.
  EXPECT_EQ(doc.LayOut(400), 20);
  EXPECT_EQ(table.TableWidth(), 50);
  doc.Paint();
  // On a white page silver stands for the highlight.
  EXPECT_EQ(doc.Canvas()->Pixels(0, 0), platform::clSilver);
  EXPECT_EQ(doc.Canvas()->Pixels(49, 19), Rgb(platform::clBtnShadow));
  // The cell's frame runs from (4,4) to (45,15), the 40 by 10 box with its padding; shadow at the
  // top left makes it look sunken, the reverse of the table's frame.
  EXPECT_EQ(doc.Canvas()->Pixels(4, 4), Rgb(platform::clBtnShadow));
  EXPECT_EQ(doc.Canvas()->Pixels(45, 15), platform::clSilver);
  EXPECT_EQ(doc.Canvas()->Pixels(2, 2), platform::clWhite);
  EXPECT_EQ(doc.Canvas()->Pixels(50, 10), platform::clWhite);
}

TEST(TablePaintTest, BorderColourFillsTheSpacingAndCellsTheirBackground) {
  struct TCase {
    int32_t Scroll;
    TColor Pixels[5];  // at (0,0), (1,8), (2,2), (43,9), (44,8)
  } cases[] = {
      {0, {platform::clRed, platform::clRed, platform::clLime, platform::clLime, platform::clRed}},
      {5, {platform::clRed, platform::clRed, platform::clLime, platform::clRed, platform::clRed}},
  };
  // The cell covers x 2 to 43 and y 2 to 13. Scrolled by 5, screen row 9 shows table row 14, which
  // is spacing, so (43,9) turns from lime to red.
  const int xy[5][2] = {{0, 0}, {1, 8}, {2, 2}, {43, 9}, {44, 8}};
  for (const TCase& c : cases) {
    TTableDoc doc;
    auto t = doc.NewTable({Attr(BorderColorAttr, 0, "#FF0000")});
    doc.BoxCell(TTableDoc::Row(*t), 10, 40, 10, {Attr(BgColorAttr, 0, "#00FF00")});
    doc.Add(std::move(t));
    EXPECT_EQ(doc.LayOut(400), 16);
    doc.List.SetScrollOffset(c.Scroll);
    doc.Paint();
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(doc.Canvas()->Pixels(xy[i][0], xy[i][1]), c.Pixels[i]) << c.Scroll << " " << i;
    EXPECT_EQ(doc.Canvas()->Pixels(5, 16 - c.Scroll), platform::clWhite);
  }
}

TEST(TablePaintTest, NothingIsDrawnOutsideTheClip) {
  TTableDoc doc;
  auto t = doc.NewTable({Attr(BorderAttr, 1)});
  doc.BoxCell(TTableDoc::Row(*t), 10, 40, 10, {Attr(BgColorAttr, 0, "#00FF00")});
  doc.Add(std::move(t));
  doc.LayOut(400);
  doc.List.DoPaint(doc.Canvas(), {0, 100, 400, 300}, 0);
  EXPECT_EQ(doc.Canvas()->Pixels(0, 0), platform::clWhite);
  EXPECT_EQ(doc.Canvas()->Pixels(10, 10), platform::clWhite);
}

TEST(TablePaintTest, CellsTakeTheRowTableAndOuterColours) {
  TTableDoc doc;
  TCell outer(&doc.List);
  outer.SetBkColor(platform::clAqua);
  auto t = doc.NewTable({}, &outer);
  TCellObj& plain = doc.Cell(TTableDoc::Row(*t));
  TCellList& yellow = TTableDoc::Row(*t, {Attr(BgColorAttr, 0, "#FFFF00")});
  TCellObj& fromRow = doc.Cell(yellow);
  TCellObj& own = doc.Cell(yellow, {Attr(BgColorAttr, 0, "#00FF00")});
  ThtmlTable& table = doc.Add(std::move(t));
  doc.LayOut(400);
  EXPECT_EQ(table.BkColor(), platform::clAqua);
  EXPECT_EQ(plain.Cell->BkColor(), platform::clAqua);
  EXPECT_EQ(fromRow.Cell->BkColor(), platform::clYellow);
  EXPECT_EQ(own.Cell->BkColor(), platform::clLime);
}

// A caption "cap" over the cells "abc" and "def": cursor positions 0-2, 3-5 and 6-8.
struct TTextTable : TTableDoc {
  ThtmlTable* Table = nullptr;
  TTextTable() {
    auto t = NewTable();
    Text(*t->Caption().Cell, "cap", 100);
    TCellList& row = TTableDoc::Row(*t);
    Text(*Cell(row).Cell, "abc", 200);
    Text(*Cell(row).Cell, "def", 300);
    Table = &Add(std::move(t));
    LayOut(400);
  }
};

TEST(TablePaintTest, CursorFindAndCopyReachTheCells) {
  TTextTable doc;
  // The caption line is 18 high, the row 18 plus 4 for padding and spacing, and 2 more close the
  // table. The second column's text starts at x 31: 2 + 28 + 1.
  EXPECT_EQ(doc.Table->TableHeight(), 18 + 22 + 2);
  EXPECT_EQ(doc.Table->Len, 9);
  EXPECT_EQ(doc.List.CursorAt(doc.Canvas(), 31 + 10, 25), 7);  // "d|ef" in the second column
  EXPECT_EQ(doc.List.CursorAt(doc.Canvas(), 9, 5), 1);  // in the caption
  int32_t x = 0, y = 0;
  ASSERT_TRUE(doc.List.CursorToPoint(7, x, y));
  EXPECT_EQ(x, 31 + 8);
  EXPECT_EQ(y, 18 + 3);
  char ch = 0;
  EXPECT_TRUE(doc.List.CharAt(7, ch));
  EXPECT_EQ(ch, 'e');
  EXPECT_EQ(doc.List.FindText("DEF", 0, false), 6);
  EXPECT_EQ(doc.List.FindText("c", 0, false), 0);
  EXPECT_EQ(doc.List.FindText("c", 9, true), 5);
  EXPECT_EQ(doc.List.CursorToSource(7), 301);
  EXPECT_EQ(doc.List.SourceToCursor(300, false), 6);
  doc.List.SetSelection(4, 8);
  char buf[16];
  EXPECT_GE(doc.List.SelectionLength(), 4);
  doc.List.CopySelection(buf, sizeof buf);
  const std::string copied(buf);
  // Positions 4 to 7 are copied, the end being exclusive. Only the two ends are compared, so
  // whatever separates the cells in the copy is left open.
  EXPECT_EQ(copied.substr(0, 2), "bc");
  EXPECT_EQ(copied.substr(copied.size() - 2), "de");
  doc.Paint();
  // Both letters lie just outside the selection, at positions 3 and 8, so they keep the font's
  // black.
  EXPECT_EQ(doc.Canvas()->Pixels(4, 25), platform::clBlack);   // 'a'
  EXPECT_EQ(doc.Canvas()->Pixels(48, 25), platform::clBlack);  // 'f'
}

TEST(TablePaintTest, TheInnermostCellUnderTheCursorIsTheCellFound) {
  TTableDoc doc;
  auto outer = doc.NewTable();
  TCellObj& holder = doc.Cell(TTableDoc::Row(*outer));
  auto inner = doc.NewTable({}, holder.Cell.get());
  TCellObj& innerCell = doc.Cell(TTableDoc::Row(*inner));
  doc.Text(*innerCell.Cell, "abc", 200);
  holder.Cell->Add(std::move(inner));
  doc.Add(std::move(outer));
  doc.LayOut(400);
  bool hit = false;
  for (int y = 0; y < 60 && !hit; ++y)
    for (int x = 0; x < 80 && !hit; ++x) {
      // Cleared before each point, so a cell left from an earlier miss cannot satisfy the check.
      doc.List.CellFound = nullptr;
      if (doc.List.CursorAt(doc.Canvas(), x, y) >= 0) {
        hit = true;
        EXPECT_EQ(doc.List.CellFound, innerCell.Cell.get()) << x << "," << y;
      }
    }
  EXPECT_TRUE(hit);
}

}  // namespace
