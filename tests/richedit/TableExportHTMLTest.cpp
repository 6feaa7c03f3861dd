// A table written as HTML, with font tags and with CSS: the golden outputs, inline styles
// without braces, attribute values escaped, empty cells and cell colours.
#include <gtest/gtest.h>

#include "richdoc/export/HTMLExport.h"
#include "TableExportFixture.h"

namespace richedit {
namespace {

class TableExportHTMLTest : public TableExportTest {
protected:
  std::string Html(bool css) {
    richdoc::TDVHTMLSaveParams params;
    params.Options = richdoc::dvsoUseItemImageFileNames;
    return richdoc::DocumentToHTML(*Doc, params, css);
  }
};

TEST_F(TableExportHTMLTest, HTMLMatchesTheGoldenFiles) {
  AddSample();
  ExpectGolden("table_export.html", Html(false));
  ExpectGolden("table_export_css.html", Html(true));
}

TEST_F(TableExportHTMLTest, StylesHaveNoBracesAndValuesAreEscaped) {
  AddSample();
  for (bool css : {false, true}) {
    SCOPED_TRACE(css);
    const std::string html = Html(css);
    EXPECT_EQ(html.find("='{"), std::string::npos);
    EXPECT_EQ(html.find("=\"{"), std::string::npos);
    EXPECT_NE(html.find(" background=\"pics/a &quot;b&quot; &amp; c.bmp\""), std::string::npos);
    // The cell of its own colour has it; the cell in the table's colour has none.
    EXPECT_NE(html.find("<TD width=40 bgcolor=\"#FFFF00\""), std::string::npos);
    EXPECT_EQ(html.find("bgcolor=\"#FFFFFF\" "), html.rfind("bgcolor=\"#FFFFFF\" "));
  }
  // The empty cell.
  EXPECT_NE(Html(false).find("<TD><BR>\r\n</TD>"), std::string::npos);
  EXPECT_NE(Html(true).find(" style='border-color : #00FF00 #0000FF #0000FF #00FF00; border-style: solid; border-left: "
                            "none; '><BR>\r\n</TD>"),
            std::string::npos);
}

TEST_F(TableExportHTMLTest, CellBordersWithoutATableBorderKeepOneStyleAttribute) {
  // Cell borders need the browser's table border of 1, taken away again by the table's style,
  // which holds the lowered border's style too.
  TDVTableItemInfo& t = AddTable(1, 1, {"a"});
  t.BorderWidth = 0;
  t.BorderStyle = dvtbLowered;
  t.CellBorderWidth = 1;
  const std::string css = Html(true);
  EXPECT_NE(css.find(" border=1 cellpadding=1 cellspacing=2 style='border-width : 0px; border-style: inset;'>"),
            std::string::npos);
  EXPECT_EQ(css.find("<TABLE"), css.rfind("<TABLE"));
  EXPECT_NE(Html(false).find(" border=0 cellpadding=1 cellspacing=2>"), std::string::npos);
}

}  // namespace
}  // namespace richedit
