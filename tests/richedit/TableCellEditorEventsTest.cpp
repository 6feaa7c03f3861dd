// The cell editor as a guest of its document: events reach the document's view later through its
// queue, tables inside cells open editors inside editors, and a read-only host refuses changes.
#include <gtest/gtest.h>

#include "TableCellEditorFixture.h"

namespace richedit {
namespace {

// The click and the jump are checked differently: the driver's click runs the queue itself, while
// DoJump only queues its event, so that half needs a Pump before the handler is heard.
TEST_F(TableCellEditorTest, ClicksAndJumpsInACellReachTheDocumentsViewThroughItsQueue) {
  TDVTableItemInfo& table = LoadTable(1, 2);
  int clicks = 0;
  std::vector<int> jumps;
  Edit->OnClick = [&](platform::TObject* sender) {
    // The sender is the document's view and not the cell editor, so a handler set on the view need
    // not know that a cell was being edited.
    EXPECT_EQ(sender, Edit);
    ++clicks;
  };
  Edit->OnJump = [&](platform::TObject* sender, int id) {
    EXPECT_EQ(sender, Edit);
    jumps.push_back(id);
  };
  table.EditCell(0, 1);
  TDVTableInplaceEdit* editor = Editor();
  ASSERT_NE(editor, nullptr);
  Pump();
  Driver.Click(editor->ClientToScreen({4, 4}));
  EXPECT_EQ(clicks, 1);  // the queue ran inside the click
  EXPECT_EQ(EditedCell(table), "0,1");

  editor->EditData().DoJump(3);
  EXPECT_TRUE(jumps.empty());  // not fired by the editor itself
  Pump();
  EXPECT_EQ(jumps, std::vector<int>{3});
  table.DestroyCellEditor(true);
}

TEST_F(TableCellEditorTest, AnEditorInsideAnEditorClosesCleanlyWithTheOuterOne) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "commit" : "clearing");
    NestedTables t = LoadNested();
    Edit->FormatDocument();
    Pump();
    // Only the inner cell is asked for, yet both editors open: the outer one takes the content of
    // its cell, inner table included, and the inner editor becomes its child.
    t.Inner->EditCell(0, 0);
    TDVTableInplaceEdit* outerEditor = Editor(*t.Outer);
    TDVTableInplaceEdit* innerEditor = Editor(*t.Inner);
    ASSERT_NE(outerEditor, nullptr);
    ASSERT_NE(innerEditor, nullptr);
    EXPECT_EQ(EditedCell(*t.Outer), "0,0");
    EXPECT_EQ(innerEditor->Parent(), outerEditor);
    // The inner table belongs to whichever document holds it now: the outer editor's while that is
    // open, the outer cell again once it has closed.
    EXPECT_EQ(t.Inner->MainDVData(), &outerEditor->EditData());
    EXPECT_EQ(Edit->GetInnermostEditor(), innerEditor);
    Pump();
    Driver.TypeText("x");
    EXPECT_EQ(CellText(*t.Inner->GetCell(0, 0)), "xinner");
    // A new line grows the inner table, the outer cell and the outer table in turn.
    const int outerHeight = t.Outer->GetHeight();
    // The caret stands after the typed "x", so Enter splits "xinner" there; the dump shows the
    // paragraph break as "+".
    Press("enter");
    Pump();
    EXPECT_EQ(Editor(*t.Inner), innerEditor);
    EXPECT_EQ(CellText(*t.Inner->GetCell(0, 0)), "x+inner");
    // One more line of text is 16 pixels here, and the whole of it must arrive at the outer table.
    EXPECT_EQ(t.Outer->GetHeight(), outerHeight + 16);
    EXPECT_EQ(outerEditor->Height(), t.Outer->GetCell(0, 0)->Height);

    // Only the outer editor is told to close, and the inner one must go with it. The typed text
    // stays with either value of the flag: false does not roll it back.
    t.Outer->DestroyCellEditor(commit);
    EXPECT_EQ(Editor(*t.Outer), nullptr);
    EXPECT_EQ(Editor(*t.Inner), nullptr);
    EXPECT_EQ(Edit->GetInplaceEditor(), nullptr);
    EXPECT_EQ(t.Inner->MainDVData(), t.Outer->GetCell(0, 0));
    EXPECT_EQ(CellText(*t.Inner->GetCell(0, 0)), "x+inner");
    Pump();
  }
}

TEST_F(TableCellEditorTest, ClosingTheDocumentWithAnEditorOpenGivesTheContentBack) {
  NestedTables t = LoadNested();
  Edit->FormatDocument();
  t.Inner->EditCell(0, 0);
  ASSERT_NE(Editor(*t.Inner), nullptr);
  // Each table hears its editor end with the content back in the cell, before the tables go.
  std::string innerText = "none";
  // No cell has -1 items, so a handler that never ran is told apart from one that found the cell
  // empty.
  int outerItems = -1;
  t.Inner->OnCellEndEdit = [&](TDVTableItemInfo* sender, int row, int col, bool) {
    innerText = CellText(*sender->GetCell(row, col));
  };
  t.Outer->OnCellEndEdit = [&](TDVTableItemInfo* sender, int row, int col, bool) {
    outerItems = sender->GetCell(row, col)->GetItemCount();
  };
  // The tables go with the document, so the handlers copy what they see into locals and neither
  // table is touched after this call.
  Edit->ClearDocument();
  EXPECT_EQ(Edit->GetInplaceEditor(), nullptr);
  EXPECT_EQ(Edit->ControlCount(), 0);
  EXPECT_EQ(innerText, "inner");
  // The one item is the inner table, back in the outer cell.
  EXPECT_EQ(outerItems, 1);
}

TEST_F(TableCellEditorTest, AReadOnlyViewsCellEditorRefusesEveryChange) {
  View->ClearDocument();
  View->AddTextParagraph("view", 0);
  auto owned = std::make_unique<TDVTableItemInfo>(1, 1);
  TDVTableItemInfo& table = InsertTable(*View->Data(), std::move(owned));
  View->FormatDocument();
  // A view's document is no editor's: the table opens no editor there itself.
  table.EditCell(0, 0);
  EXPECT_EQ(Editor(table), nullptr);

  auto editor = std::make_unique<TDVTableInplaceEdit>(nullptr);
  editor->SetParent(View);
  editor->SetHost(View->Data());
  editor->SetCell(0, 0, table.CellPadding, &table);
  editor->FormatDocument();
  // The editor's own flag stays off; the refusal comes from the host it was given, which
  // BeforeChange consults.
  EXPECT_FALSE(editor->GetReadOnly());
  // Counted before the first refused change; the check below asks for at least one beep over all
  // the attempts, not one for each.
  const int beeps = Beeps();
  EXPECT_FALSE(editor->BeforeChange(false));
  editor->InsertTextAtCaret("typed");
  editor->SetVisible(true);
  editor->SetFocus();
  Driver.TypeText("k");
  EXPECT_GT(Beeps(), beeps);
  for (int i = 0; i < editor->EditData().GetItemCount(); ++i) EXPECT_EQ(editor->EditData().GetItemTextRaw(i), "");
  // The editor is ended before the cell is read, because the content is in the editor while it is
  // open.
  editor.reset();
  EXPECT_EQ(CellText(*table.GetCell(0, 0)), "");
}

TEST_F(TableCellEditorTest, AClickInTheDocumentOutsideTheTableClosesTheEditorWithTheCellsText) {
  TDVTableItemInfo& table = LoadTable(1, 2);
  table.EditCell(0, 0);
  ASSERT_NE(Editor(), nullptr);
  Pump();
  Driver.TypeText("z");
  Driver.Click(Edit->ClientToScreen({12, 8}));  // on "before"
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(CellsDump(table), "zr0c0|r0c1");
  EXPECT_EQ(Ed().GetCaretItemNo(), 0);
  // Typing in the cell and closing it by the click leave a single undo group in the document.
  EXPECT_EQ(UndoGroups(), 1);
}

TEST_F(TableCellEditorTest, APressSoonAfterTheOneThatOpenedTheEditorIsADoubleClick) {
  TDVTableItemInfo& table = LoadTable(1, 1);
  std::vector<std::string> words;
  Edit->OnDVDblClick = [&](platform::TObject* sender, const platform::AnsiString& word, int) {
    EXPECT_EQ(sender, Edit);
    words.emplace_back(word);
  };
  table.StartCellEditing(-1, 0, 0, false, true, false, true, false);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_NE(Editor()->StartClickTime, 0u);
  // The opening press itself, passed on by the table, places the caret and is no double click.
  table.EditorMouseDown(platform::mbLeft, 0, table.CellPadding + 8 * 2 + 1, table.CellPadding + 4);
  Driver.Release(Editor()->ClientToScreen({table.CellPadding + 8 * 2 + 1, table.CellPadding + 4}));
  Pump();
  EXPECT_TRUE(words.empty());
  EXPECT_EQ(Editor()->EditData().GetCaretOffset(), 3);
  // This is a single click, but the press that opened the editor counts as the first of the pair,
  // so the word is reported; the start time is then cleared.
  Driver.Click(Editor()->ClientToScreen({table.CellPadding + 4, table.CellPadding + 4}));
  Pump();
  EXPECT_EQ(words, std::vector<std::string>{"r0c0"});
  EXPECT_EQ(Editor()->StartClickTime, 0u);
}

TEST_F(TableCellEditorTest, ASuspendedEditorComesBackOnItsCellWithItsSelection) {
  TDVTableItemInfo& table = LoadTable(2, 2);
  table.EditCell(1, 1);
  // A selection away from the start of the text, so that a reopened editor with a mere default
  // caret would fail the comparison.
  Editor()->EditData().SetSelectionBounds(0, 2, 0, 4);
  table.SuspendCellEditing();
  EXPECT_EQ(Editor(), nullptr);
  table.ResumeCellEditing();
  ASSERT_EQ(EditedCell(table), "1,1");
  int startItem = -1, startOffs = -1, endItem = -1, endOffs = -1;
  Editor()->EditData().GetSelectionItemRange(false, startItem, startOffs, endItem, endOffs);
  EXPECT_EQ(std::vector<int>({startItem, startOffs, endItem, endOffs}), std::vector<int>({0, 2, 0, 4}));
  table.ResumeCellEditing();  // nothing saved any more
  EXPECT_EQ(EditedCell(table), "1,1");
}

}  // namespace
}  // namespace richedit
