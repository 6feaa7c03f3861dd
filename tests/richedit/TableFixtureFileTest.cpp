// The stored document with a table that build/tools/dvfrender is shown on (data/table_borders.dvf):
// a paragraph, a 4 x 4 table with a raised outer border 3 pixels wide and coloured 1-pixel cell
// borders, a cell merged across two columns and one down two rows, coloured cells, and a
// paragraph after it. LUDRA_WRITE_FIXTURES=1 writes it anew; otherwise the test checks that the
// file still loads with the table as built.
#include <cstdlib>
#include <filesystem>

#include "TableItemFixture.h"
#include "platform/base/Stream.h"
#include "richdoc/dvf/DVFFormat.h"

namespace richedit {
namespace {

std::filesystem::path TableFixturePath() { return std::filesystem::path(LUDRA_TEST_DATA) / "table_borders.dvf"; }

TEST_F(TableItemTest, BordersFixtureLoadsWithItsTable) {
  if (std::getenv("LUDRA_WRITE_FIXTURES")) {
    Doc->AddText("A table with merged cells:", 0, 0);
    TDVTableItemInfo& t = AddTable(4, 4, {"Name", "Value", "Unit", "Note", "merged across", "", "m", "one",
                                          "merged down", "2.5", "kg", "two", "", "7", "s", "three"});
    t.Rows().MergeCells(1, 0, 2, 1, true, false);
    t.Rows().MergeCells(2, 0, 1, 2, true, false);
    t.BorderWidth = 3;
    t.BorderStyle = dvtbRaised;
    t.BorderColor = platform::clNavy;
    t.BorderLightColor = platform::clSkyBlue;
    t.CellBorderWidth = 1;
    t.CellBorderStyle = dvtbColor;
    t.CellBorderColor = platform::clMaroon;
    t.CellPadding = 4;
    t.Color = platform::clWhite;
    for (int c = 0; c < 4; ++c) t.GetCell(0, c)->SetColor(platform::RGB(255, 240, 200));
    t.GetCell(2, 0)->SetColor(platform::RGB(210, 235, 255));
    Doc->AddText("After the table.", 0, 0);
    platform::TMemoryStream stream;
    ASSERT_TRUE(richdoc::SaveDVFToStream(*Doc, stream));
    stream.SaveToFile(TableFixturePath().string());
  }
  platform::TMemoryStream stream;
  stream.LoadFromFile(TableFixturePath().string());
  TTableHostData copy(Sheet.get(), 400, 300);
  platform::TColor color = platform::clNone;
  ASSERT_TRUE(richdoc::LoadDVFFromStream(copy, stream, color));
  ASSERT_EQ(copy.GetItemCount(), 3);
  auto* t = dynamic_cast<TDVTableItemInfo*>(copy.GetItem(1));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->BorderStyle, dvtbRaised);
  EXPECT_EQ(t->CellBorderStyle, dvtbColor);
  EXPECT_EQ(t->GetCell(1, 0)->ColSpan(), 2);
  EXPECT_EQ(t->GetCell(2, 0)->RowSpan(), 2);
  EXPECT_EQ(t->GetCell(3, 0), nullptr);
}

}  // namespace
}  // namespace richedit
