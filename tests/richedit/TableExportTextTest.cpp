// A table written as plain text: each cell's text, the column separator between the positions of
// a row, the row separator after every row.
#include <gtest/gtest.h>

#include "richdoc/export/TextExport.h"
#include "richdoc/text/ItemText.h"
#include "TableExportFixture.h"

namespace richedit {
namespace {

TEST_F(TableExportTest, TextMatchesTheGoldenFile) {
  AddSample();
  ExpectGolden("table_export.txt", richdoc::DocumentToText(*Doc, platform::AnsiString(), {}));
}

TEST_F(TableExportTest, TextSeparatesCellsAndRows) {
  TDVTableItemInfo& t = AddTable(2, 3, {"a", "b", "c", "d", "e", "f"});
  t.TextColSeparator = "|";
  t.TextRowSeparator = ";\r\n";
  EXPECT_EQ(t.AsText(80, Doc.get()), "a|b|c;\r\nd|e|f;\r\n");
  // A position covered by a merged cell still gets its separator (the merged cell holds two
  // paragraphs).
  t.Rows().MergeCells(0, 0, 2, 1, true, false);
  EXPECT_EQ(t.AsText(80, Doc.get()), "a\r\nb||c;\r\nd|e|f;\r\n");
  // In Unicode text the separators are UTF-16 too.
  richdoc::TDVTextExportOptions unicode;
  unicode.Unicode = true;
  const std::string wide = richdoc::DocumentToText(*Doc, platform::AnsiString(), unicode);
  EXPECT_NE(wide.find(std::string("|\0c\0;\0\r\0\n\0", 10)), std::string::npos);
}

// In Unicode text a cell's characters that the code page lacks come through as they are.
TEST_F(TableExportTest, UnicodeTextKeepsCharactersOutsideTheCodePage) {
  richdoc::TFontInfo& wide = *Sheet->TextStyles().Add();
  wide.Assign(Sheet->TextStyles().Items(0));
  wide.SetUnicode(true);
  const int wideStyle = Sheet->TextStyles().Count() - 1;
  TDVTableItemInfo& t = AddTable(1, 2, {"", "b"});
  t.TextColSeparator = "|";
  t.TextRowSeparator = ";";
  TDVTableCellData& cell = *t.GetCell(0, 0);
  cell.Clear();
  cell.AddText(richdoc::WideToRawUnicode(u"\u03A9\u0416"), wideStyle, 0);  // Greek Omega, Cyrillic Zhe
  Doc->Format(true);
  richdoc::TDVTextExportOptions unicode;
  unicode.Unicode = true;
  EXPECT_EQ(richdoc::RawUnicodeToWide(richdoc::DocumentToText(*Doc, platform::AnsiString(), unicode)),
            u"\u03A9\u0416|b;");
  // 8-bit text keeps what the code page has.
  EXPECT_EQ(t.AsText(80, Doc.get()), "?\xC6|b;");
}

}  // namespace
}  // namespace richedit
