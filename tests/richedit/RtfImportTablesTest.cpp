// RTF tables read into a document: our own table export read back gives the table's grid, texts and
// exact sizes; the import's settings and page breaks reach the table; list paragraphs in cells
// get markers counted in document order; damaged rows (cell
// boundaries out of order or missing, more cells than the row defines, very many boundaries) still
// give a sound grid that keeps every text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "RtfImportTableDump.h"
#include "TableExportFixture.h"
#include "platform/base/Stream.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/lists/MarkerList.h"
#include "richdoc/rtf/RTFExport.h"
#include "richdoc/rtf/RTFReaderProperties.h"
#include "richedit/import/RTFImport.h"

namespace richedit {
namespace {

class RtfImportTablesTest : public TableExportTest {
protected:
  // Reads rtf into a new document of the same style sheet (before a paragraph of tail when one is
  // given); the result code must be OK.
  TTableHostData& Read(const std::string& rtf, const char* tail = nullptr) {
    Copy = std::make_unique<TTableHostData>(Sheet.get(), 400, 300);
    if (tail) Copy->AddText(tail, 0, 0);
    platform::TMemoryStream stream;
    stream.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
    stream.SetPosition(0);
    richdoc::TDVRTFReaderProperties settings;
    settings.SetAutoHideTableGridLines(HideGridLines);
    if (MakeLists) settings.SetParaStyleMode(richdoc::dvrsAddIfNeeded);
    TDVRTFImport import(settings);
    import.PictureItemMaker = PictureItemMaker;
    const TDVRTFImportResult r = import.ReadRTFIntoData(stream, *Copy, 0);
    EXPECT_EQ(r.Code, rtf_ec_OK);
    return *Copy;
  }
  TDVTableItemInfo& TableAt(int itemNo) {
    auto* t = dynamic_cast<TDVTableItemInfo*>(Copy->GetItem(itemNo));
    if (!t) throw std::runtime_error("no table at " + std::to_string(itemNo));
    return *t;
  }
  // Every slot is covered by exactly one cell.
  static void ExpectSoundGrid(const TDVTableItemInfo& t) {
    int mRow = 0, mCol = 0;
    for (int r = 0; r < t.Rows().RowCount(); ++r)
      for (int c = 0; c < t.Rows().GetColCount(); ++c) EXPECT_NO_THROW(t.Rows().GetMainCell(r, c, mCol, mRow));
  }

  std::unique_ptr<TTableHostData> Copy;
  bool HideGridLines = false;
  bool MakeLists = false;
  TDVRTFImport::TPictureItemMaker PictureItemMaker;
};

TEST_F(RtfImportTablesTest, OwnExportReadsBackToTheSameGridAndSizes) {
  const TDVTableItemInfo& original = AddSample();
  Read(richdoc::DocumentToRTF(*Doc, false));
  ASSERT_EQ(Copy->GetItemCount(), 3);  // no empty paragraph after the table
  EXPECT_EQ(Copy->GetItemTextRaw(0), "Before");
  EXPECT_EQ(Copy->GetItemTextRaw(Copy->GetItemCount() - 1), "After");
  TDVTableItemInfo& t = TableAt(1);
  EXPECT_EQ(ImportedGrid(t), ImportedGrid(original));
  EXPECT_EQ(ImportedGrid(t), "Name & <Title> Value:1x2 . / A \"quoted\":2x1 1 _ / . 2 x+y");
  ExpectSoundGrid(t);
  // The writer's own words carry the sizes in pixels.
  EXPECT_EQ(t.BestWidth, -80);
  EXPECT_EQ(t.GetCell(1, 1)->BestWidth(), 40);
  EXPECT_EQ(t.GetCell(2, 2)->BestWidth(), -50);
  EXPECT_EQ(t.GetCell(2, 2)->VAlign(), dvcBottom);
  EXPECT_EQ(t.GetCell(1, 1)->Color(), kYellow);
  EXPECT_EQ(t.HeadingRowCount, 1);
  EXPECT_EQ(t.CellPadding, 3);
  EXPECT_FALSE(t.GetCell(1, 2)->VisibleBorders().Left());
  EXPECT_TRUE(t.GetCell(1, 2)->VisibleBorders().Top());
  EXPECT_EQ(t.BorderColor, kRed);
  EXPECT_EQ(t.BorderStyle, dvtbColor);
  // Laid out, the imported table spans its columns as the original does.
  Copy->Format(true);
  EXPECT_EQ(t.Layout().ColWidths.size(), 3u);
}

TEST_F(RtfImportTablesTest, SettingsAndPageBreaksReachTheTable) {
  HideGridLines = true;
  Read("{\\rtf1\\ansi before\\par\\page\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\pard after\\par}");
  ASSERT_EQ(Copy->GetItemCount(), 3);
  TDVTableItemInfo& t = TableAt(1);
  EXPECT_TRUE(t.HasOption(dvtoHideGridLines));
  EXPECT_TRUE(t.PageBreakBefore());
  EXPECT_FALSE(Copy->GetItem(2)->PageBreakBefore());
  EXPECT_EQ(ImportedGrid(t), "a");
}

TEST_F(RtfImportTablesTest, ListParagraphsInCellsGetTheirMarkersCountedInDocumentOrder) {
  // Both list forms, as lists are read when paragraph styles may be added (as docedit reads).
  struct TCase {
    const char* Head;
    const char* Para;
    const char* Counters;
  };
  const TCase cases[] = {
      {"{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
       "{\\levelnumbers\\'01;}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}",
       "\\ls1 ", "1. 2. 3."},
      {"", "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}", "1. 2. 3."},
  };
  MakeLists = true;
  for (const TCase& c : cases) {
    const std::string para = c.Para;
    Read(std::string("{\\rtf1\\ansi ") + c.Head + "\\pard" + para + "one\\par\\trowd\\cellx2000\\pard\\intbl" + para +
         "two\\cell\\row\\pard" + para + "three\\par\\pard after\\par}");
    ASSERT_EQ(Copy->GetItemCount(), 6) << c.Para;  // marker, one, table, marker, three, after
    TDVTableItemInfo& t = TableAt(2);
    const TDVTableCellData& cell = *t.GetCell(0, 0);
    ASSERT_EQ(cell.GetItemCount(), 2) << c.Para;
    EXPECT_EQ(cell.GetItem(0)->StyleNo, richdoc::dvsListMarker);
    EXPECT_EQ(cell.GetItemTextRaw(1), "two");
    EXPECT_EQ(Copy->GetItemTextRaw(5), "after");
    const richdoc::TDVMarkerList* list = Copy->GetMarkers(false);
    ASSERT_NE(list, nullptr);
    std::string counters;
    for (int i = 0; i < list->Count(); ++i) counters += (i ? " " : "") + list->Items(i)->DisplayString;
    EXPECT_EQ(counters, c.Counters) << c.Para;
    EXPECT_EQ(list->Items(1), cell.GetItem(0));
    // A cell emptied, or the table deleted, takes its markers out of the list.
    if (c.Para[0] == '\\') {
      t.GetCell(0, 0)->Clear();
    } else {
      Copy->DeleteItems(2, 1);
    }
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Items(1)->DisplayString, "2.");
  }
}

TEST_F(RtfImportTablesTest, AListParagraphAfterANumberedListInACellIsNumberedAsItsOwnListSays) {
  const char* const lists =
      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
      "{\\levelnumbers\\'01;}}\\listid1}{\\list\\listtemplateid2{\\listlevel\\levelnfc0\\levelstartat5"
      "{\\leveltext\\'02\\'00);}{\\levelnumbers\\'01;}}\\listid2}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}";
  const struct {
    const char* Body;
    const char* Shows;
  } cases[] = {
      {"\\ls1 ", "3."},  // the cell's list goes on
      {"\\ls2 ", "5)"},  // the second list of the table, from 5
      {"{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart3\\pnindent360{\\pntxta .}}", "III."},
  };
  MakeLists = true;
  for (const auto& c : cases) {
    for (const char* tail : {static_cast<const char*>(nullptr), "tail"}) {  // at the end, or before a paragraph
      SCOPED_TRACE(std::string(c.Body) + (tail ? " before a paragraph" : ""));
      Read(std::string("{\\rtf1\\ansi ") + lists +
           "\\trowd\\cellx2000\\pard\\intbl\\ls1 a\\par\\ls1 b\\cell\\row\\pard" + c.Body + "body\\par}",
           tail);
      ASSERT_EQ(Copy->GetItemCount(), tail ? 4 : 3);  // table, marker, body (, tail)
      const TDVTableCellData& cell = *TableAt(0).GetCell(0, 0);
      ASSERT_EQ(cell.GetItemCount(), 4);
      EXPECT_EQ(static_cast<const richdoc::TDVMarkerItemInfo*>(cell.GetItem(2))->DisplayString, "2.");
      ASSERT_EQ(Copy->GetItem(1)->StyleNo, richdoc::dvsListMarker);
      EXPECT_EQ(static_cast<const richdoc::TDVMarkerItemInfo*>(Copy->GetItem(1))->DisplayString, c.Shows);
      EXPECT_EQ(Copy->GetItemTextRaw(2), "body");
    }
  }
}

TEST_F(RtfImportTablesTest, DamagedRowsGiveASoundGridThatKeepsEveryText) {
  struct TCase {
    const char* Rows;
    const char* Grid;
  };
  const TCase cases[] = {
      // Boundaries going backwards: each cell still gets a column of its own.
      {"\\trowd\\cellx2000\\cellx1000\\cellx500\\pard\\intbl a\\cell b\\cell c\\cell\\row", "a b c"},
      // No \\cellx at all.
      {"\\trowd\\pard\\intbl a\\cell b\\cell\\row", "a b"},
      // More cells than the row defines: each is a column of its own.
      {"\\trowd\\cellx1000\\pard\\intbl a\\cell b\\cell c\\cell\\row", "a b c"},
      {"\\trowd\\cellx1000\\pard\\intbl a\\cell b\\cell\\row\\trowd\\cellx1000\\cellx2000\\pard\\intbl c\\cell d\\cell\\row",
       "a b / c d"},
      // A merge down with nothing above is a cell of its own; the merge across joins it.
      {"\\trowd\\clvmrg\\cellx1000\\clmrg\\cellx2000\\pard\\intbl a\\cell b\\cell\\row", "a+b:1x2 ."},
      // A merge across at the row's start is a cell of its own.
      {"\\trowd\\clmrg\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row", "a b"},
      // A merge down under a cell of another width stays a cell of its own.
      {"\\trowd\\cellx2000\\pard\\intbl a\\cell\\row\\trowd\\clvmrg\\cellx1000\\cellx2000\\pard\\intbl b\\cell c\\cell\\row",
       "a:1x2 . / b c"},
  };
  for (const TCase& c : cases) {
    Read(std::string("{\\rtf1\\ansi ") + c.Rows + "}");
    ASSERT_EQ(Copy->GetItemCount(), 1) << c.Rows;
    EXPECT_EQ(ImportedGrid(TableAt(0)), c.Grid) << c.Rows;
    ExpectSoundGrid(TableAt(0));
  }
}

// A row holds at most MaxRTFRowCells cells: the text of any further cell goes on in the last one,
// whether the row defines one or as many as it may. While the row is read, a cell past
// the most it may define is read into the document of the last cell it may (its picture shows
// where), not into a document of its own until the row's end.
TEST_F(RtfImportTablesTest, CellsPastTheMostARowHoldsGoOnInItsLastCell) {
  const int extra = 3, cells = static_cast<int>(MaxRTFRowCells) + extra;
  std::set<const richdoc::TCustomDVData*> readInto;
  PictureItemMaker = [&readInto](richdoc::TCustomDVData& data, std::unique_ptr<platform::TGraphic>&,
                                 const TDVRTFPicture*) {
    readInto.insert(&data);
    return std::unique_ptr<richdoc::TCustomDVItemInfo>();
  };
  for (const int defined : {1, cells}) {
    SCOPED_TRACE(defined);
    readInto.clear();
    std::string rtf = "{\\rtf1\\ansi \\trowd";
    for (int c = 1; c <= defined; ++c) rtf += "\\cellx" + std::to_string(c * 20);
    rtf += "\\pard\\intbl ";
    for (int c = 0; c < cells; ++c) rtf += "t" + std::to_string(c) + "{\\pict\\dibitmap0 0102}\\cell ";
    Read(rtf + "\\row}");
    EXPECT_EQ(readInto.size(), MaxRTFRowCells);
    TDVTableItemInfo& t = TableAt(0);
    // The row keeps as many cells as it may (the reader's own bound), each a column.
    const int columns = t.Rows().GetColCount();
    ASSERT_EQ(columns, static_cast<int>(MaxRTFRowCells));
    const TDVTableCellData& last = *t.GetCell(0, columns - 1);
    ASSERT_EQ(last.GetItemCount(), cells - columns + 1);
    for (int i = 0; i < last.GetItemCount(); ++i) {
      EXPECT_EQ(last.GetItemTextRaw(i), "t" + std::to_string(columns - 1 + i));
      EXPECT_TRUE(last.GetItem(i)->StartsParagraph());
    }
  }
}

// Cells past the row's last \\cellx: each a column as wide as the last defined cell, drawn as it is.
TEST_F(RtfImportTablesTest, CellsPastTheLastBoundaryAreColumnsLikeTheLastCell) {
  Read("{\\rtf1\\ansi \\trowd\\clbrdrb\\brdrs\\brdrw15\\cellx3000\\pard\\intbl A\\cell\\pard\\intbl B\\cell"
       "\\pard\\intbl C\\cell\\row}");
  ASSERT_EQ(Copy->GetItemCount(), 1);
  TDVTableItemInfo& t = TableAt(0);
  EXPECT_EQ(ImportedGrid(t), "A B C");
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(t.GetCell(0, c)->BestWidth(), 200) << c;  // 3000 twips at 96 pixels per inch
    EXPECT_TRUE(t.GetCell(0, c)->VisibleBorders().Bottom()) << c;
    EXPECT_FALSE(t.GetCell(0, c)->VisibleBorders().Top()) << c;
  }
}

// Borders thinner than a pixel (a word processor's \\brdrw1 hairlines) are drawn a pixel wide and
// written back; paddings that every cell of a row gives alike are the row's.
TEST_F(RtfImportTablesTest, ThinBordersShowAndPaddingsEveryCellGivesAreTheRows) {
  const std::string cell = "\\clbrdrt\\brdrdb\\brdrw1\\clbrdrl\\brdrhair\\clbrdrb\\brdrs\\brdrw1\\clbrdrr\\brdrhair"
                           "\\clpadl28\\clpadfl3\\clpadt28\\clpadft3\\clpadr28\\clpadfr3\\clpadb28\\clpadfb3";
  const std::string row = "\\trowd\\trpaddl0\\trpaddfl3\\trpaddr0\\trpaddfr3" + cell + "\\cellx1500" + cell +
                          "\\cellx3000\\pard\\intbl a\\cell b\\cell\\row";
  Read("{\\rtf1\\ansi " + row + row + "}");
  const auto expectThinBorders = [this](const char* when) {
    TDVTableItemInfo& t = TableAt(0);
    EXPECT_EQ(t.CellBorderWidth, 1) << when;
    EXPECT_EQ(t.CellPadding, 2) << when;  // 28 twips
    EXPECT_TRUE(t.GetCell(1, 1)->VisibleBorders().IsEqualToValues(true, true, true, true)) << when;
  };
  expectThinBorders("opened");
  Read(richdoc::DocumentToRTF(*Copy, false));
  expectThinBorders("saved and opened again");
  // Cells that pad differently leave the row's padding as it is.
  Read("{\\rtf1\\ansi \\trowd\\trpaddl0\\trpaddfl3\\clpadl28\\clpadfl3\\cellx1500\\clpadl90\\clpadfl3\\cellx3000"
       "\\pard\\intbl a\\cell b\\cell\\row}");
  EXPECT_EQ(TableAt(0).CellPadding, 0);
}

// The colour table's entries as written, "" for the automatic one.
std::vector<std::string> RTFColorTable(const std::string& rtf) {
  const size_t from = rtf.find("{\\colortbl"), to = rtf.find('}', from);
  std::vector<std::string> entries;
  if (from == std::string::npos || to == std::string::npos) return entries;
  std::string entry;
  for (size_t at = from + 10; at < to; ++at)
    if (rtf[at] == ';') {
      entries.push_back(entry);
      entry.clear();
    } else {
      entry += rtf[at];
    }
  return entries;
}

// Every border style is written in words our reader takes back to that style, width and colours:
// outset and inset sides, which carry no colour, are the raised and lowered borders, not black
// lines. The colours they are drawn in (the system's) are in the colour table once, as every other
// colour, so a save of the file read back is the same bytes.
TEST_F(RtfImportTablesTest, BorderStylesWidthsAndColoursReadBackAsSaved) {
  const struct TCase {
    TDVTableBorderStyle Table, Cells;
    platform::TColor Color, Light;
  } cases[] = {
      {dvtbRaised, dvtbLowered, kRed, kGreen},
      {dvtbLowered, dvtbRaised, kRed, kGreen},
      {dvtbColor, dvtbColor, kRed, kRed},
      {dvtbRaisedColor, dvtbLoweredColor, kRed, kGreen},
      {dvtbRaised, dvtbColor, platform::clBtnShadow, platform::clBtnShadow},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "table style " << int(c.Table) << ", cells " << int(c.Cells));
    Doc->Clear();
    TDVTableItemInfo& t = AddTable(2, 2, {"a", "b", "c", "d"});
    t.BorderStyle = c.Table;
    t.BorderWidth = 3;
    t.CellBorderStyle = c.Cells;
    t.CellBorderWidth = 1;
    t.BorderColor = t.CellBorderColor = c.Color;
    t.BorderLightColor = t.CellBorderLightColor = c.Light;
    Doc->Format(true);
    const std::string saved = richdoc::DocumentToRTF(*Doc, false);
    const std::vector<std::string> colors = RTFColorTable(saved);
    EXPECT_EQ(std::set<std::string>(colors.begin(), colors.end()).size(), colors.size()) << saved;

    Read(saved);
    const TDVTableItemInfo& read = TableAt(0);
    EXPECT_EQ(read.BorderStyle, c.Table);
    EXPECT_EQ(read.CellBorderStyle, c.Cells);
    EXPECT_EQ(read.BorderWidth, 3);
    EXPECT_EQ(read.CellBorderWidth, 1);
    if (c.Table != dvtbRaised && c.Table != dvtbLowered) {
      EXPECT_EQ(read.BorderColor, c.Color);
      EXPECT_EQ(read.BorderLightColor, c.Light);
    }
    if (c.Cells != dvtbRaised && c.Cells != dvtbLowered)
      for (const TDVTableCellData* cell : {read.GetCell(0, 0), read.GetCell(1, 1)}) {
        EXPECT_EQ(platform::ColorToRGB(cell->BorderColor()), platform::ColorToRGB(c.Color));
        EXPECT_EQ(platform::ColorToRGB(cell->BorderLightColor()), platform::ColorToRGB(c.Light));
      }
    Copy->Format(true);
    EXPECT_EQ(richdoc::DocumentToRTF(*Copy, false), saved);
  }
}

TEST_F(RtfImportTablesTest, BoundariesWithinATwipAreOneAndOthersSplitTheColumns) {
  // Row 2's 1001 and 1999 are row 1's 1000 and 2000; its 3000 adds a column row 1 leaves empty.
  Read("{\\rtf1\\ansi \\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
       "\\trowd\\cellx1001\\cellx1999\\cellx3000\\pard\\intbl c\\cell d\\cell e\\cell\\row}");
  TDVTableItemInfo& t = TableAt(0);
  EXPECT_EQ(ImportedGrid(t), "a b _ / c d e");
  EXPECT_EQ(t.GetCell(0, 2)->VisibleBorders().Left(), false);
  EXPECT_EQ(t.GetCell(0, 2)->BestWidth(), 67);  // its column: 1000 twips at 96 pixels per inch
}

TEST_F(RtfImportTablesTest, BoundariesBeyondTheColumnLimitSnapToTheNearest) {
  // Every row adds new boundaries: the table stops growing at the limit.
  std::string rtf = "{\\rtf1\\ansi ";
  const int rows = 6, cells = 250;
  for (int r = 0; r < rows; ++r) {
    rtf += "\\trowd";
    for (int c = 1; c <= cells; ++c) rtf += "\\cellx" + std::to_string(c * 100 + r * 7);
    rtf += "\\pard\\intbl ";
    for (int c = 1; c <= cells; ++c) rtf += "x\\cell ";
    rtf += "\\row";
  }
  Read(rtf + "}");
  TDVTableItemInfo& t = TableAt(0);
  EXPECT_EQ(t.Rows().RowCount(), rows);
  EXPECT_EQ(t.Rows().GetColCount(), static_cast<int>(MaxRTFTableColumns));
  ExpectSoundGrid(t);
}

}  // namespace
}  // namespace richedit
