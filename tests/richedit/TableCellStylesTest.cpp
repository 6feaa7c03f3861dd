// Styles given while table cells are selected, or while a wider selection holds the table whole:
// the cells' content takes them, as one undo step that undo and redo give back to the byte.
#include <gtest/gtest.h>

#include "TableCellEditorFixture.h"
#include "richdoc/dvf/DVFFormat.h"

namespace richedit {
namespace {

class TableCellStylesTest : public TableCellEditorTest {
protected:
  // Every cell's items as paragraph style / text style, rows by "/", cells by "|".
  static std::string Styles(TDVTableItemInfo& table) {
    std::string out;
    for (int r = 0; r < table.Rows().RowCount(); ++r) {
      if (r > 0) out += "/";
      for (int c = 0; c < table.Rows().GetRow(r)->Count(); ++c) {
        if (c > 0) out += "|";
        TDVTableCellData& cell = *table.GetCell(r, c);
        for (int i = 0; i < cell.GetItemCount(); ++i)
          out += std::to_string(cell.GetItemPara(i)) + "." + std::to_string(cell.GetItemStyle(i));
      }
    }
    return out;
  }
  std::string Dvf() const { return std::string(richdoc::SaveDVFToString(Ed())); }
  void ConvertZeroToOne() {
    Edit->OnStyleConversion = Edit->OnParaStyleConversion = [](TCustomDocViewEdit*, int styleNo, int, bool,
                                                               int& newStyleNo) {
      newStyleNo = styleNo == 0 ? 1 : styleNo;
    };
  }
  // The step changed exactly what is expected; undo gives back the document before it, redo the
  // document after it, byte for byte, twice over.
  void ExpectUndoAndRedoExact(TDVTableItemInfo& table, const std::string& before, const std::string& styles) {
    EXPECT_EQ(Styles(table), styles);
    EXPECT_EQ(UndoGroups(), 1);
    const std::string after = Dvf();
    for (int round = 0; round < 2; ++round) {
      Edit->Undo();
      Pump();
      EXPECT_EQ(Dvf(), before);
      Edit->Redo();
      Pump();
      EXPECT_EQ(Dvf(), after);
      EXPECT_EQ(Styles(table), styles);
    }
  }
};

TEST_F(TableCellStylesTest, AParagraphStyleGoesToTheSelectedCellsOnly) {
  TDVTableItemInfo& table = LoadTable(2, 2);
  const std::string before = Dvf();
  table.SelectCellRange(0, 0, 1, 0);
  Edit->ApplyParagraphStyle(1);
  ExpectUndoAndRedoExact(table, before, "1.0|0.0/1.0|0.0");
  EXPECT_EQ(Ed().GetItemPara(0), 0) << "the document's own paragraphs keep theirs";
}

TEST_F(TableCellStylesTest, StyleConversionsGoToTheSelectedCells) {
  TDVTableItemInfo& table = LoadTable(2, 2);
  ConvertZeroToOne();
  const std::string before = Dvf();
  table.SelectCellRange(0, 0, 0, 1);
  Edit->ApplyTextStyleConversion(0);
  ExpectUndoAndRedoExact(table, before, "0.1|0.1/0.0|0.0");

  LoadTable(2, 2);
  TDVTableItemInfo& again = Table();
  const std::string before2 = Dvf();
  again.SelectCellRange(1, 1, 0, 0);
  Edit->ApplyParagraphStyleConversion(0);
  ExpectUndoAndRedoExact(again, before2, "0.0|0.0/0.0|1.0");
}

TEST_F(TableCellStylesTest, ATableInsideAWiderSelectionIsRestyledWithIt) {
  TDVTableItemInfo& table = LoadTable(2, 2);
  ConvertZeroToOne();
  const std::string before = Dvf();
  Ed().SelectAll();
  Edit->ApplyParagraphStyle(1);
  ExpectUndoAndRedoExact(table, before, "1.0|1.0/1.0|1.0");
  EXPECT_EQ(Ed().GetItemPara(2), 1);

  LoadTable(2, 2);
  TDVTableItemInfo& again = Table();
  const std::string before2 = Dvf();
  Ed().SelectAll();
  Edit->ApplyTextStyleConversion(0);
  ExpectUndoAndRedoExact(again, before2, "0.1|0.1/0.1|0.1");
  EXPECT_EQ(Ed().GetItemStyle(2), 1);
}

TEST_F(TableCellStylesTest, ACellRefusedByTheApplicationKeepsItsStyle) {
  TDVTableItemInfo& table = LoadTable(1, 2);
  table.OnCellEditing = [](TDVTableItemInfo*, int, int col, bool automatic, bool& allow) {
    if (automatic && col == 1) allow = false;
  };
  table.SelectCellRange(0, 0, 0, 1);
  Edit->ApplyParagraphStyle(1);
  EXPECT_EQ(Styles(table), "1.0|0.0");
}

}  // namespace
}  // namespace richedit
