#pragma once
// Table export tests: a document of a paragraph, a 3 x 3 table and a paragraph, the table with a
// heading row, a cell merged across two columns and one down two rows, coloured and bordered
// cells, pixel and percent widths, an empty cell, text that needs escaping and a cell picture
// whose file name does; and the golden files its exports are compared with
// (data/table_export.*; LUDRA_WRITE_FIXTURES=1 writes them anew).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "TableItemFixture.h"

namespace richedit {

class TableExportTest : public TableItemTest {
protected:
  // The sample document; the table is returned.
  TDVTableItemInfo& AddSample() {
    Doc->AddText("Before", 0, 0);
    TDVTableItemInfo& t = AddTable(3, 3, {"Name & <Title>", "Value", "", "A \"quoted\"", "1", "", "", "2", "x+y"});
    t.Rows().MergeCells(0, 1, 2, 1, true, false);
    t.Rows().MergeCells(1, 0, 1, 2, true, false);
    t.HeadingRowCount = 1;
    t.BestWidth = -80;
    t.Color = platform::clWhite;
    t.BorderWidth = 2;
    t.BorderStyle = dvtbColor;
    t.BorderColor = kRed;
    t.CellBorderWidth = 1;
    t.CellBorderStyle = dvtbRaisedColor;
    t.CellBorderColor = kBlue;
    t.CellBorderLightColor = kGreen;
    t.CellPadding = 3;
    t.GetCell(1, 1)->SetColor(kYellow);
    t.GetCell(1, 1)->SetBestWidth(40);
    t.GetCell(2, 1)->SetColor(platform::clWhite);  // the table's colour: no colour of its own in HTML
    t.GetCell(2, 2)->SetBestWidth(-50);
    t.GetCell(2, 2)->SetVAlign(dvcBottom);
    richdoc::TDVBooleanRect noLeft;
    noLeft.SetLeft(false);
    t.GetCell(1, 2)->SetVisibleBorders(noLeft);
    t.Rows().GetRow(2)->SetVAlign(dvcMiddle);
    platform::TBitmap picture;
    picture.SetSize(2, 2);
    t.GetCell(1, 1)->SetBackgroundImage(&picture);
    t.GetCell(1, 1)->SetBackgroundStyle(richdoc::dvbsCentered);
    t.GetCell(1, 1)->SetBackgroundImageFileName("pics\\a \"b\" & c.bmp");
    Doc->AddText("After", 0, 0);
    Doc->Format(true);
    return t;
  }
  // Compares text with the golden file data/name (written anew with LUDRA_WRITE_FIXTURES set).
  static void ExpectGolden(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(LUDRA_TEST_DATA) / name;
    if (std::getenv("LUDRA_WRITE_FIXTURES")) {
      platform::TMemoryStream out;
      out.WriteString(text);
      out.SaveToFile(path.string());
    }
    platform::TMemoryStream in;
    in.LoadFromFile(path.string());
    EXPECT_EQ(text, std::string(reinterpret_cast<const char*>(in.Memory()), static_cast<size_t>(in.Size()))) << name;
  }
};

}  // namespace richedit
