// A table written as plain text: each cell's text, the column separator between the positions of
// a row, the row separator after every row.
#include <gtest/gtest.h>

#include "richdoc/export/TextExport.h"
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

}  // namespace
}  // namespace richedit
