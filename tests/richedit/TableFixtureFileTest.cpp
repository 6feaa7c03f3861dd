// The stored document with a table that build/tools/dvfrender is shown on (data/table_borders.dvf):
// a paragraph, a 4 x 4 table with a raised outer border 3 pixels wide and coloured 1-pixel cell
// borders, a cell merged across two columns and one down two rows, coloured cells, and a
// paragraph after it. LUDRA_WRITE_FIXTURES=1 writes it anew; otherwise the test checks that the
// file still loads with the table as built.
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "TableItemFixture.h"
#include "platform/base/Stream.h"
#include "richdoc/data/PlainDVData.h"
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

// The stored documents with tables cut anywhere: a cut inside a record is reported cut short, and
// what was read before it stays (the items the whole file begins with, a text cut inside as far as
// it goes); only a cut where a record starts reads as a whole, shorter document.
TEST_F(TableItemTest, EveryCutInsideARecordIsReportedCutShort) {
  for (const char* name : {"table_borders.dvf", "table_long.dvf"}) {
    SCOPED_TRACE(name);
    platform::TMemoryStream stream;
    stream.LoadFromFile((std::filesystem::path(LUDRA_TEST_DATA) / name).string());
    const std::string_view bytes(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    richdoc::TPlainDVData whole(Sheet.get());
    std::vector<size_t> starts;
    richdoc::TDVFInsertion all;
    all.WholeDocument = true;
    all.OnRecord = [&](std::string_view header, int32_t) { starts.push_back(header.data() - bytes.data()); };
    ASSERT_TRUE(richdoc::InsertDVF(whole, bytes, all));
    std::vector<size_t> clean;
    for (size_t n = 0; n < bytes.size(); ++n) {
      richdoc::TPlainDVData cut(Sheet.get());
      richdoc::TDVFInsertion ins;
      ins.WholeDocument = true;
      const bool ok = richdoc::InsertDVF(cut, bytes.substr(0, n), ins);
      EXPECT_EQ(ok, (cut.GetDVFWarnings() & richdoc::dvfwCutShort) == 0) << n;
      if (ok) clean.push_back(n);
      ASSERT_LE(cut.GetItemCount(), whole.GetItemCount()) << n;
      for (int i = 0; i < cut.GetItemCount(); ++i) {
        EXPECT_EQ(cut.GetItem(i)->StyleNo, whole.GetItem(i)->StyleNo) << n;
        const platform::AnsiString text = cut.GetItemTextRaw(i);
        if (i + 1 < cut.GetItemCount() || ok) {
          EXPECT_EQ(text, whole.GetItemTextRaw(i)) << n;
        } else {
          EXPECT_EQ(text, whole.GetItemTextRaw(i).substr(0, text.size())) << n;
        }
      }
    }
    EXPECT_EQ(clean, starts);
  }
}

}  // namespace
}  // namespace richedit
