// The caret reaches a table by the keys as a user would move it: Right and Left enter the first and
// the last cell, Down and Up the top and bottom cell of the column under the caret; the edges of
// the table let it out again.
#include <gtest/gtest.h>

#include "TableCellEditorFixture.h"

namespace richedit {
namespace {

// The table fills the line (190 pixels): its second column starts 96 pixels in, past "before"
// and "after" (8 pixels a character).
struct TEnterCase {
  const char* Keys;      // from the caret at "before" 0:1, keys separated by spaces (=text: typed)
  const char* Expected;  // "r,c" of the open editor, or the document's caret "item:offs"
  bool CaretAtEnd;       // the editor's caret stands at the end of its cell
};

TEST_F(TableCellEditorTest, KeysBringTheCaretIntoTheCellsAndOutAgain) {
  const TEnterCase cases[] = {
      {"end right", "0,0", false},
      {"down", "0,0", false},
      {"end down", "0,0", false},
      {"end =xxxxxxxx down", "0,1", false},
      {"ctrl+end home up", "1,0", true},
      {"ctrl+end up", "1,0", true},
      {"ctrl+end =xxxxxxxx up", "1,1", true},
      {"ctrl+end home left", "1,1", true},
      {"end right left", "1:0", false},
      {"end right left left", "0:7", false},
      {"end right left right", "0,0", false},
      {"end down up", "1:0", false},
      {"ctrl+end home left right", "1:1", false},
      {"ctrl+end home left right right", "2:1", false},
      {"end shift+right", "1:0", false},
      {"end ctrl+right", "1:0", false},
  };
  for (const TEnterCase& c : cases) {
    SCOPED_TRACE(c.Keys);
    TDVTableItemInfo& table = LoadTable(2, 2);
    const std::string keys = c.Keys;
    for (size_t start = 0; start < keys.size();) {
      size_t end = keys.find(' ', start);
      if (end == std::string::npos) end = keys.size();
      const std::string key = keys.substr(start, end - start);
      if (key[0] == '=')
        Driver.TypeText(key.substr(1));
      else
        Press(key);
      Pump();
      start = end + 1;
    }
    const std::string expected = c.Expected;
    if (expected.find(',') != std::string::npos) {
      ASSERT_EQ(EditedCell(table), expected);
      TDVEditDVData& data = Editor()->EditData();
      const int last = data.GetItemCount() - 1;
      EXPECT_EQ(data.GetCaretOffset(), c.CaretAtEnd ? data.GetItemEndOffset(last) : data.GetItemStartOffset(0));
    } else {
      EXPECT_EQ(EditedCell(table), "none");
      EXPECT_EQ(Caret(), expected);
    }
    table.DestroyCellEditor(true);
  }
}

TEST_F(TableCellEditorTest, TypingAfterKeysIntoTheTableLandsInItsFirstCell) {
  TDVTableItemInfo& table = LoadTable(2, 2);
  for (const char* key : {"ctrl+home", "end", "right"}) {
    Press(key);
    Pump();
  }
  Driver.TypeText("X");
  Pump();
  table.DestroyCellEditor(true);
  EXPECT_EQ(CellsDump(table), "Xr0c0|r0c1/r1c0|r1c1");
  EXPECT_EQ(Text().substr(0, 6), "before");
}

// A cell's paragraph sheds its end space as the document's do; the caret stays after it.
TEST_F(TableCellEditorTest, ASpaceTypedAtTheEndOfACellsFirstParagraphStaysBeforeTheCaret) {
  TDVTableItemInfo& table = LoadTable(2, 2, true);
  for (const char* key : {"ctrl+home", "end", "right"}) {
    Press(key);
    Pump();
  }
  ASSERT_EQ(EditedCell(table), "0,0");
  Driver.TypeText("first");
  Press("enter");
  Driver.TypeText("second");
  Press("up");
  Press("end");
  Driver.TypeText(" hello");
  Pump();
  table.DestroyCellEditor(true);
  EXPECT_EQ(CellsDump(table), "first hello+second|/|");
}

TEST_F(TableCellEditorTest, ATableThatDoesNotEditLetsTheCaretStepOverIt) {
  TDVTableItemInfo& table = LoadTable(2, 2);
  table.Options &= ~DVTableOpt(dvtoEditing);
  Press("end");
  Press("right");
  Pump();
  EXPECT_EQ(EditedCell(table), "none");
  EXPECT_EQ(Caret(), "1:0");
}

}  // namespace
}  // namespace richedit
