// A table written as RTF: the golden output, the words of merged cells, widths and nesting, and
// our own reader reading it back into the same grid of cell texts.
#include <gtest/gtest.h>

#include "richdoc/rtf/RTFExport.h"
#include "RtfReadEvents.h"
#include "TableExportFixture.h"

namespace richedit {
namespace {

// The cells' texts of the outermost table the events show, row by row (paragraphs joined by "\n").
std::vector<std::vector<std::string>> GridText(const std::vector<std::string>& events) {
  std::vector<std::vector<std::string>> grid(1);
  std::string cell;
  int depth = 0;
  for (const std::string& e : events) {
    if (e == "table start") ++depth;
    if (e == "table end") --depth;
    if (depth != 1) continue;
    if (e == "table cell") {
      grid.back().push_back(cell);
      cell.clear();
    } else if (e == "table row") {
      grid.emplace_back();
    } else if (e.size() >= 2 && e[1] == ':') {
      if (e[0] == 'N' && !cell.empty()) cell += "\n";
      cell += e.substr(2);
    }
  }
  if (grid.back().empty()) grid.pop_back();
  return grid;
}

size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

TEST_F(TableExportTest, RTFMatchesTheGoldenFile) {
  AddSample();
  ExpectGolden("table_export.rtf", richdoc::DocumentToRTF(*Doc, false));
}

TEST_F(TableExportTest, RTFReadBackGivesTheSameGrid) {
  AddSample();
  const rtf_test::TRtfRead read = rtf_test::ReadRtf(richdoc::DocumentToRTF(*Doc, false));
  ASSERT_EQ(read.Result, rtf_ec_OK);
  // Row 0: the cell merged across two columns is one cell; row 2 starts with the position the cell
  // merged down covers.
  const std::vector<std::vector<std::string>> expected = {
      {"Name & <Title>", "Value"}, {"A \"quoted\"", "1", ""}, {"", "2", "x\ny"}};
  EXPECT_EQ(GridText(read.Events), expected);
}

// The events outside every table, with "table" standing for a whole table.
std::vector<std::string> OutsideTables(const std::vector<std::string>& events) {
  std::vector<std::string> outside;
  int depth = 0;
  for (const std::string& e : events) {
    if (e == "table start" && depth++ == 0) outside.push_back("table");
    if (e == "table end") --depth;
    if (depth == 0 && e != "table end") outside.push_back(e);
  }
  return outside;
}

TEST_F(TableExportTest, RTFHasNoEmptyParagraphAfterATable) {
  // The rows end the table's paragraph: the text after it is the next paragraph, read back as such.
  AddSample();
  Doc->AddText("Last", 0, 0);
  Doc->Format(true);
  const std::string rtf = richdoc::DocumentToRTF(*Doc, false);
  EXPECT_NE(rtf.find("\\row}\r\n\\pard"), std::string::npos);
  EXPECT_EQ(rtf.find("\\row}\r\n\\par "), std::string::npos);
  const rtf_test::TRtfRead read = rtf_test::ReadRtf(rtf);
  ASSERT_EQ(read.Result, rtf_ec_OK);
  EXPECT_EQ(OutsideTables(read.Events), (std::vector<std::string>{"N:Before", "table", "N:After", "N:Last"}));
}

TEST_F(TableExportTest, RTFWordsOfMergesWidthsAndHeadings) {
  AddSample();
  const std::string rtf = richdoc::DocumentToRTF(*Doc, false);
  EXPECT_EQ(Count(rtf, "\\clvmgf"), 1u);
  EXPECT_EQ(Count(rtf, "\\clvmrg"), 1u);
  EXPECT_EQ(Count(rtf, "\\cellx"), 8u);  // 2 + 3 + 3: one for the cell across two columns
  EXPECT_EQ(Count(rtf, "\\trhdr"), 1u);
  EXPECT_EQ(Count(rtf, "\\trwWidth4000\\trftsWidth2"), 3u);  // 80 percent in fiftieths
  EXPECT_EQ(Count(rtf, "\\clwWidth2500\\clftsWidth2"), 1u);  // a cell of 50 percent
  EXPECT_EQ(Count(rtf, "\\docviewcbw40\\docviewcbh0"), 1u);  // a cell 40 pixels wide
  EXPECT_EQ(Count(rtf, "\\docviewtbw-80"), 3u);
  EXPECT_EQ(Count(rtf, "\\row}"), 3u);
  EXPECT_EQ(Count(rtf, "\\trautofit1"), 0u);
  EXPECT_EQ(Count(rtf, "\\trqc"), 0u);

  // Options: rows that fit their content, cells' pixel widths in twips; a centred paragraph
  // centres the rows.
  TDVTableItemInfo& t = *dynamic_cast<TDVTableItemInfo*>(Doc->GetItem(1));
  t.Options |= DVTableOpt(dvtoRTFAllowAutofit) | DVTableOpt(dvtoRTFSaveCellPixelBestWidth);
  t.ParaNo = 1;
  ASSERT_EQ(Sheet->ParaStyles().Items(1)->Alignment(), richdoc::dvaCenter);
  const std::string options = richdoc::DocumentToRTF(*Doc, false);
  EXPECT_EQ(Count(options, "\\trautofit1"), 3u);
  EXPECT_EQ(Count(options, "\\clwWidth600\\clftsWidth3\\docviewcbw40"), 1u);
  EXPECT_EQ(Count(options, "\\trowd\\trqc\\trgaph"), 3u);

  // An automatic width; a table in a cell is written one level deeper.
  Doc->Clear();
  TDVTableItemInfo& outer = AddTable(1, 1, {"out"});
  auto inner = std::make_unique<TDVTableItemInfo>(1, 2);
  SetTableCellText(*inner->GetCell(0, 0), "in1");
  SetTableCellText(*inner->GetCell(0, 1), "in2");
  TDVTableCellData& host = *outer.GetCell(0, 0);
  platform::AnsiString text;
  inner->NotifyInserting(&host, text);
  host.AddItem(text, std::move(inner));
  Doc->Format(true);
  const std::string nested = richdoc::DocumentToRTF(*Doc, false);
  EXPECT_EQ(Count(nested, "\\trftsWidth1"), 2u);
  EXPECT_EQ(Count(nested, "{\\*\\nesttableprops\\trowd\\trgaph"), 1u);
  EXPECT_NE(nested.find("\\trleft0\\itap2"), std::string::npos);
  EXPECT_NE(nested.find("\\trleft0\\itap1"), std::string::npos);
  EXPECT_EQ(Count(nested, "\\nestcell}"), 2u);
  EXPECT_EQ(Count(nested, "\\nestrow}"), 1u);
  EXPECT_EQ(Count(nested, "\\cell}"), 1u);  // the outer cell
  const rtf_test::TRtfRead read = rtf_test::ReadRtf(nested);
  ASSERT_EQ(read.Result, rtf_ec_OK);
  EXPECT_EQ(Count(::testing::PrintToString(read.Events), "table start"), 2u);
}

}  // namespace
}  // namespace richedit
