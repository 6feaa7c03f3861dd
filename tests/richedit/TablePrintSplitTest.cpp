// A table taller than the rest of its page, printed at twice the screen's resolution (and at its
// own): it is cut between rows into one part per page, rows joined by a merged cell stay on one
// page, and the heading rows print again at the top of every page, at the device's scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/Stream.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richedit/table/DVTablePrint.h"
#include "TablePrintFixture.h"

namespace richedit {
namespace {

using platform::TColor;

class TablePrintSplitTest : public TablePrintFixture {
protected:
  static constexpr int Room = 280;  // the page's printed height: 300 less two margins of 10
  TablePrintSplitTest(int width = 200, int height = 300, int margin = 10) : TablePrintFixture(width, height, margin) {}
  void SetUp() override {
    TablePrintFixture::SetUp();
    PrintAtDoubleResolution();
  }
  // rows x 1 table, cell r reading "Row r", heading rows yellow and the others blue.
  TDVTableItemInfo& AddRows(int rows, int heading) {
    TDVTableItemInfo& t = AddTable(rows, 1);
    t.HeadingRowCount = heading;
    for (int r = 0; r < rows; ++r) {
      SetTableCellText(*t.GetCell(r, 0), "Row " + std::to_string(r));
      t.GetCell(r, 0)->SetColor(r < heading ? kYellow : kBlue);
    }
    t.Changed();
    return t;
  }
  TDVTablePrintInfo* Record() {
    for (int i = 0; i < Print->DrawLines().Count(); ++i)
      if (auto* record = dynamic_cast<TDVTablePrintInfo*>(Print->DrawLines().GetItem(i))) return record;
    return nullptr;
  }
  // The parts as (first row, row count) pairs.
  std::vector<std::pair<int, int>> Parts() {
    std::vector<std::pair<int, int>> parts;
    if (TDVTablePrintInfo* record = Record())
      for (int i = 0; i < record->PartsList.Count(); ++i)
        parts.emplace_back(record->TablePart(i)->FirstRow, record->TablePart(i)->RowCount);
    return parts;
  }
  // Runs of one colour down column x of the page, from the top of the printed area.
  std::vector<std::pair<TColor, int>> Runs(int x) {
    std::vector<std::pair<TColor, int>> runs;
    for (int y = PageMargin; y < PageH - PageMargin; ++y) {
      const TColor c = Pixel(x, y);
      if (runs.empty() || runs.back().first != c) runs.emplace_back(c, 0);
      ++runs.back().second;
    }
    return runs;
  }
};

TEST_F(TablePrintSplitTest, PagesRepeatTheHeadingRowAboveTheirRows) {
  TDVTableItemInfo& t = AddRows(20, 1);
  const int pages = Print->FormatPages();
  ASSERT_GE(pages, 3);
  TDVTablePrintInfo* record = Record();
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->RepeatHeading);
  // The parts take the body rows in turn, one part per page, each no taller than the page.
  const auto parts = Parts();
  ASSERT_EQ(static_cast<int>(parts.size()), pages);
  int next = 1;
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(parts[i].first, next) << i;
    next += parts[i].second;
    EXPECT_LE(record->TablePart(static_cast<int>(i))->Height, Room) << i;
  }
  EXPECT_EQ(next, 20);
  // Every screen pixel is two on the paper: a row is 16 pixels of text and 2 of padding on screen.
  EXPECT_EQ(record->Info.RowHeights[0], 32);
  const int rowBox = 2 * (16 + 2 * t.CellPadding);
  std::vector<std::pair<TColor, int>> firstPage;
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    DrawPage(page);
    // Down the cells right of their text: the table's top spacing, the heading row, spacing, then the
    // part's first row.
    const auto runs = Runs(PageW - PageMargin - 8);
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs[0].second, 2 * (t.BorderVSpacing));
    EXPECT_EQ(runs[1].first, kYellow);
    EXPECT_EQ(runs[1].second, rowBox);
    EXPECT_EQ(runs[2].second, 2 * t.CellVSpacing);
    EXPECT_EQ(runs[3].first, kBlue);
    EXPECT_EQ(runs[3].second, rowBox);
    // The heading row's text prints in it, the same on every page.
    int black = 0;
    for (int y = PageMargin + runs[0].second; y < PageMargin + runs[0].second + rowBox; ++y)
      for (int x = PageMargin; x < PageW - PageMargin; ++x) black += Pixel(x, y) == platform::clBlack;
    EXPECT_GT(black, 20);
    // Exactly the part's rows follow: one blue run per row.
    int blue = 0;
    for (const auto& run : runs) blue += run.first == kBlue;
    EXPECT_EQ(blue, parts[static_cast<size_t>(page - 1)].second);
    if (page == 1) firstPage = runs;
  }
  // Printing the later parts left the layout as it was: page 1 prints the same again.
  DrawPage(1);
  EXPECT_EQ(Runs(PageW - PageMargin - 8), firstPage);
}

// Each case: rows, heading rows, the merge (first row, span; span 0 for none), whether rows may
// split, and what must come out: split or not, heading repeated, and a row no part may start at.
struct TSplitCase {
  const char* Name;
  int Rows, Heading, MergeRow, MergeSpan;
  bool RowsSplit;
  bool Splits, Repeats;
  int BandInside;  // -1 for none
};

TEST_F(TablePrintSplitTest, CutsFallBetweenBandsAndRespectTheOptions) {
  const TSplitCase cases[] = {
      {"plain", 20, 0, 0, 0, true, true, false, -1},
      {"no row split", 20, 1, 0, 0, false, false, true, -1},
      {"all rows heading", 4, 4, 0, 0, true, false, true, -1},
      {"merged band stays", 20, 1, 5, 3, true, true, true, 6},
      {"heading reaching into the body", 20, 1, 0, 2, true, true, false, 1},
      {"band taller than a page", 20, 1, 2, 9, true, true, true, 5},
  };
  // At twice the screen's resolution (the fixture's), and at the screen's own, where the document
  // is formatted unscaled.
  const int screenPpi = richdoc::DVScreenPixelsPerInch;
  for (const int ppi : {screenPpi, 2 * screenPpi}) {
    for (const TSplitCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.Name << " at " << ppi);
      richdoc::DVScreenPixelsPerInch = ppi;
      Print->Clear();
      TDVTableItemInfo& t = AddRows(c.Rows, c.Heading);
      if (!c.RowsSplit) t.PrintOptions &= ~DVTablePrintOpt(dvtoRowsSplit);
      if (c.MergeSpan > 0) t.Rows().MergeCells(c.MergeRow, 0, 1, c.MergeSpan, true, false);
      t.Changed();
      const int pages = Print->FormatPages();
      TDVTablePrintInfo* record = Record();
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->RepeatHeading, c.Repeats);
      const auto parts = Parts();
      EXPECT_EQ(parts.size() > 1, c.Splits);
      if (!c.Splits) continue;
      // Without repeated headings the first part starts at row 0; parts follow each other.
      int next = c.Repeats ? c.Heading : 0;
      for (const auto& [first, count] : parts) {
        EXPECT_EQ(first, next);
        next += count;
        EXPECT_NE(first, c.BandInside);
      }
      EXPECT_EQ(next, c.Rows);
      EXPECT_EQ(pages, static_cast<int>(parts.size()));
    }
  }
}

// Headings repeat only when whole: a heading cell of either column reaching into the body stops it.
TEST_F(TablePrintSplitTest, AHeadingCellOfAnyColumnSpanningIntoTheBodyIsNotRepeated) {
  for (const int col : {0, 1}) {
    SCOPED_TRACE(col);
    Print->Clear();
    TDVTableItemInfo& t = AddTable(20, 2);
    t.HeadingRowCount = 1;
    for (int r = 0; r < 20; ++r) {
      SetTableCellText(*t.GetCell(r, 0), "Row " + std::to_string(r));
      for (int c = 0; c < 2; ++c) t.GetCell(r, c)->SetColor(r == 0 ? kYellow : kBlue);
    }
    t.Rows().MergeCells(0, col, 1, 2, true, false);
    t.Changed();
    const int pages = Print->FormatPages();
    TDVTablePrintInfo* record = Record();
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->RepeatHeading);
    const auto parts = Parts();
    ASSERT_GT(parts.size(), 1u);
    EXPECT_EQ(parts[0].first, 0);
    for (const auto& part : parts) EXPECT_NE(part.first, 1) << "rows 0 and 1 stay together";
    // The pages after the first print their own rows from the top, no heading row above them.
    for (int page = 2; page <= pages; ++page) {
      DrawPage(page);
      const auto runs = Runs(PageW - PageMargin - 8);
      const auto cell =
          std::find_if(runs.begin(), runs.end(), [](const auto& run) { return run.first == kYellow || run.first == kBlue; });
      ASSERT_NE(cell, runs.end()) << page;
      EXPECT_EQ(cell->first, kBlue) << page;
    }
  }
}

// Whether the table may begin on what is left of a page: its first row and everything below its
// last row (the bottom border and spacing) must fit.
TEST_F(TablePrintSplitTest, TheFirstRowsFitOnlyWithTheTablesBottomEdge) {
  TDVTableItemInfo& t = AddRows(20, 0);
  t.BorderWidth = 6;
  t.BorderVSpacing = 5;
  t.Changed();
  Print->FormatPages();
  TDVTablePrintInfo* record = Record();
  ASSERT_NE(record, nullptr);
  const auto& info = record->Info;
  const int firstRow = info.RowStarts[0] + info.RowHeights[0];
  const int below = info.Height - (info.RowStarts.back() + info.RowHeights.back());
  ASSERT_GT(below, 6) << "the border and the spacing lie below the last row";
  EXPECT_FALSE(record->CanSplitFirst(firstRow + 1));
  EXPECT_FALSE(record->CanSplitFirst(firstRow + below));
  EXPECT_TRUE(record->CanSplitFirst(firstRow + below + 1));
}

TEST_F(TablePrintSplitTest, ATallBandOverflowsItsPageAndATableThatMayNotSplitMovesWhole) {
  // Nine rows of one merged cell are taller than the page: their part overflows uncut.
  TDVTableItemInfo& t = AddRows(20, 1);
  t.Rows().MergeCells(2, 0, 1, 9, true, false);
  t.Changed();
  Print->FormatPages();
  TDVTablePrintInfo* record = Record();
  ASSERT_NE(record, nullptr);
  bool overflowed = false;
  for (int i = 0; i < record->PartsList.Count(); ++i)
    if (record->TablePart(i)->FirstRow <= 2 && record->TablePart(i)->FirstRow + record->TablePart(i)->RowCount >= 11)
      overflowed = record->TablePart(i)->Height > Room;
  EXPECT_TRUE(overflowed);

  // A line of text, then a table that may not split: the table starts page 2, whole.
  Print->Clear();
  Print->AddText("Before", 0, 0);
  TDVTableItemInfo& whole = AddRows(5, 0);
  whole.PrintOptions &= ~DVTablePrintOpt(dvtoRowsSplit);
  for (int r = 0; r < 5; ++r) SetTableCellText(*whole.GetCell(r, 0), "a+b+c");
  whole.Changed();
  ASSERT_EQ(Print->FormatPages(), 2);
  EXPECT_LE(Record()->PartsList.Count(), 1);
  EXPECT_EQ(Print->Pages().Items(1)->StartDrawItemNo, 1);
}

// Printed colours: dvtoWhiteBackground whitens the table's and the cells' backgrounds (a table of
// no colour stays unfilled); the printer's grey mode greys them.
TEST_F(TablePrintSplitTest, BackgroundsTakeTheWhiteOptionAndTheColourMode) {
  struct TCase {
    bool White;
    TColor Table, Cell;
    int Mode;
    TColor TableShows, CellShows;
  };
  const TColor paper = richdoc::ViewBack;
  const TCase cases[] = {
      {true, kYellow, kBlue, 1, platform::clWhite, platform::clWhite},
      {true, platform::clNone, platform::clNone, 1, paper, paper},
      {false, kYellow, kBlue, 2, richdoc::ColorToGray(kYellow), richdoc::ColorToGray(kBlue)},
      {false, kYellow, kBlue, 1, kYellow, kBlue},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.White << " " << c.Mode);
    Print->Clear();
    TDVTableItemInfo& t = AddTable(1, 1);
    t.BestWidth = 100;
    t.Color = c.Table;
    t.GetCell(0, 0)->SetColor(c.Cell);
    if (c.White) t.PrintOptions |= DVTablePrintOpt(dvtoWhiteBackground);
    t.Changed();
    Print->SetColorMode(c.Mode);
    ASSERT_EQ(Print->FormatPages(), 1);
    DrawPage();
    // The table's spacing (2 screen pixels, 4 printed) around the cell, and the cell's middle.
    EXPECT_EQ(Pixel(PageMargin + 2, PageMargin + 14), c.TableShows);
    EXPECT_EQ(Pixel(PageMargin + 100, PageMargin + 14), c.CellShows);
  }
}

// The stored long table build/tools/dvfrender --page is shown on (data/table_long.dvf): two
// heading rows (a title across the three columns, then the columns' names), 40 body rows, three of
// them joined by a merged cell, coloured headings and 1-pixel cell borders. LUDRA_WRITE_FIXTURES=1
// writes it anew; otherwise it is loaded and printed.
// A4 at 192 pixels per inch, half-inch margins.
class TablePrintLongTest : public TablePrintSplitTest {
protected:
  TablePrintLongTest() : TablePrintSplitTest(1588, 2245, 96) {}
};

TEST_F(TablePrintLongTest, LongTableFixturePrintsItsHeadingRowsOnEveryPage) {
  const std::filesystem::path path = std::filesystem::path(LUDRA_TEST_DATA) / "table_long.dvf";
  if (std::getenv("LUDRA_WRITE_FIXTURES")) {
    Print->AddText("A table over several pages:", 0, 0);
    TDVTableItemInfo& t = AddTable(42, 3);
    SetTableCellText(*t.GetCell(0, 0), "Measurements");
    t.Rows().MergeCells(0, 0, 3, 1, true, false);
    const char* names[] = {"No.", "Name", "Value"};
    for (int c = 0; c < 3; ++c) SetTableCellText(*t.GetCell(1, c), names[c]);
    for (int r = 2; r < 42; ++r) {
      SetTableCellText(*t.GetCell(r, 0), std::to_string(r - 1));
      SetTableCellText(*t.GetCell(r, 1), "Item " + std::to_string(r - 1));
      SetTableCellText(*t.GetCell(r, 2), std::to_string((r - 1) * 3 / 2));
    }
    SetTableCellText(*t.GetCell(20, 1), "Merged over three rows");
    t.Rows().MergeCells(20, 1, 1, 3, true, false);
    t.HeadingRowCount = 2;
    t.BorderWidth = 2;
    t.BorderStyle = dvtbRaised;
    t.CellBorderWidth = 1;
    t.CellBorderStyle = dvtbColor;
    t.CellBorderColor = platform::clMaroon;
    t.CellPadding = 4;
    t.Color = platform::clWhite;
    t.GetCell(0, 0)->SetColor(platform::RGB(255, 220, 150));
    for (int c = 0; c < 3; ++c) t.GetCell(1, c)->SetColor(platform::RGB(255, 240, 200));
    t.GetCell(20, 1)->SetColor(platform::RGB(210, 235, 255));
    Print->AddText("After the table.", 0, 0);
    platform::TMemoryStream out;
    ASSERT_TRUE(richdoc::SaveDVFToStream(*Print, out));
    out.SaveToFile(path.string());
    Print->Clear();
  }
  platform::TMemoryStream in;
  in.LoadFromFile(path.string());
  platform::TColor color = platform::clNone;
  ASSERT_TRUE(richdoc::LoadDVFFromStream(*Print, in, color));
  ASSERT_EQ(Print->FormatPages(), 2);
  TDVTablePrintInfo* record = Record();
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->RepeatHeading);
  const auto parts = Parts();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].first, 2);
  // The first part stays on page 1 under the line above the table; page 2 goes on with part 2.
  EXPECT_EQ(Print->Pages().Items(0)->StartDrawItemNo, 0);
  EXPECT_EQ(Print->Pages().Items(1)->StartDrawItemNo, 1);
  EXPECT_EQ(Print->Pages().Items(1)->StartPart, 2);
  for (const auto& [first, count] : parts) EXPECT_TRUE(first <= 20 || first >= 23) << first;
}

}  // namespace
}  // namespace richedit
