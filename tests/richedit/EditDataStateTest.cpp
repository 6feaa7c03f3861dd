// The editable document data's own state beside its items: clearing, the current styles, the
// caret's positions, paragraph checkpoints, the drop caret, and the hook through which every
// operation reaches the innermost cell editor.
#include "UndoFixture.h"
#include "richdoc/items/TabItemInfo.h"

namespace richedit {
namespace {

// An item holding an editor over one of its documents, as a table holds its cell editor.
class TEditingItem : public richdoc::TDVRectItemInfo {
public:
  TEditingItem() { StyleNo = -61; }
  platform::TWinControl* GetInplaceEditor() const override { return Editor; }
  void DestroyInplaceEditor() override { ++Finished; }
  platform::TWinControl* Editor = nullptr;
  int Finished = 0;
};

TEST_F(EditDataTest, ClearingTheDocumentEmptiesTheListsAndResetsTheStyles) {
  Load(R"(0 "ab" | 0 "cd")");
  Ed().BeginUndoSequence(dvukInsert, false);
  Rec().InsertSubstringPrim(0, 1, "x");
  Ed().Format(false);
  Ed().Undo();
  ASSERT_TRUE(Ed().CanRedo());
  Ed().SetCurTextStyle(1);
  Ed().SetCurParaStyle(1);
  Ed().Clear();
  EXPECT_FALSE(Ed().CanUndo());
  EXPECT_FALSE(Ed().CanRedo());
  EXPECT_EQ(Ed().CurrentStyles().TextStyleNo, 0);
  EXPECT_EQ(Ed().CurrentStyles().ParaStyleNo, 0);
}

TEST_F(EditDataTest, ClearingTheDrawLinesForgetsTheCaretTheTypingTagAndTheResizer) {
  Load(R"(0 "ab" @4)", 0, 2);
  Ed().CaretState().Positions.push_back({8, 0, 1});
  Ed().CaretState().CaretDrawItemNo = 0;
  Ed().CaretState().CaretOffs = 0;
  Ed().UpdateTypingTag();
  ASSERT_TRUE(Ed().TypingTag().Has());
  EXPECT_EQ(Ed().TypingTag().Get().Value, 4);
  Ed().Resizer().Set(std::make_unique<TDVResizerSlot::TResizer>());
  Ed().ClearDrawLines();
  EXPECT_TRUE(Ed().IsUnformatted());
  EXPECT_TRUE(Ed().CaretState().Positions.empty());
  EXPECT_EQ(Ed().CaretState().CaretDrawItemNo, -1);
  EXPECT_EQ(Ed().CaretState().CaretOffs, -1);
  EXPECT_FALSE(Ed().TypingTag().Has());
  EXPECT_EQ(Ed().Resizer().Get(), nullptr);
}

TEST_F(EditDataTest, RemovingUnusedStylesKeepsTheCurrentOnes) {
  Load(R"(0 "ab")");
  Ed().SetCurTextStyle(1);
  Ed().SetCurParaStyle(2);
  std::vector<bool> text(3, false), para(3, false);
  Ed().MarkStylesInUse(text, para);
  EXPECT_EQ(text, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(para, (std::vector<bool>{true, false, true}));
}

TEST_F(EditDataTest, TheSingleSelectedItemIsOneCoveredWhole) {
  Load(R"(0 "ab" | -12j "" | 0j "cd")");
  struct {
    int si, so, ei, eo, expected;
  } cases[] = {
      {1, 0, 1, 1, 1},  // the tab itself
      {0, 3, 2, 1, 1},  // from the end of the text before to the start of the text after
      {0, 1, 0, 3, 0},  // a whole text item
      {0, 2, 0, 3, -1},
      {0, 1, 1, 1, -1},
  };
  for (const auto& c : cases) {
    Ed().SetSelectionBounds(c.si, c.so, c.ei, c.eo);
    EXPECT_EQ(Ed().GetSingleSelectedItem(), c.expected) << c.si << ":" << c.so << "-" << c.ei << ":" << c.eo;
  }
}

TEST_F(EditDataTest, ASearchStartsAtTheCaret) {
  Load(R"(0 "ab" | -12j "" | 0j "cd")");
  struct {
    int item, offs;
    bool down;
    const char* expected;
  } cases[] = {
      {0, 2, true, "0:2"},  {0, 3, true, "1:0"},  {1, 1, true, "2:1"},  {2, 3, true, "2:3"},
      {2, 1, false, "1:1"}, {1, 0, false, "0:3"}, {0, 1, false, "0:1"}, {2, 2, false, "2:2"},
  };
  for (const auto& c : cases) {
    Ed().SetSelectionBounds(c.item, c.offs, c.item, c.offs);
    int itemNo = -1, offs = -1;
    Ed().GetSearchStart(c.down, itemNo, offs);
    EXPECT_EQ(std::to_string(itemNo) + ":" + std::to_string(offs), c.expected)
        << c.item << ":" << c.offs << (c.down ? " down" : " up");
  }
}

TEST_F(EditDataTest, AParagraphCheckpointMovesToAnItemOfItsParagraph) {
  Load(R"(0 "ab" #p! | 0j "cd" | 0j "ef" #q | 0 "gh" #r!)");
  EXPECT_TRUE(Ed().ParaHoldsParaCheckpoint(2));
  EXPECT_FALSE(Ed().HasParaCheckpoint(2));
  Ed().BeginUndoSequence(dvukDelete, false);
  EXPECT_TRUE(Ed().MoveParaCheckpointAway(0, false));
  EXPECT_EQ(Dump(), R"(0 "ab" | 0j "cd" #p! | 0j "ef" #q | 0 "gh" #r!)");
  // Neither neighbour of a one-item paragraph can take it.
  EXPECT_FALSE(Ed().MoveParaCheckpointAway(3, false));
  EXPECT_TRUE(Ed().MoveParaCheckpointAway(2, false));  // no paragraph checkpoint: nothing to move
  Ed().Format(false);
  Ed().Undo();
  EXPECT_EQ(Dump(), R"(0 "ab" #p! | 0j "cd" | 0j "ef" #q | 0 "gh" #r!)");
}

TEST_F(EditDataTest, TheDropCaretLivesWhileReferenced) {
  Load(R"(0 "ab")");
  EXPECT_EQ(Ed().GetDragDropCaretInfo(), nullptr);
  Ed().AddDropCaretRef();
  Ed().AddDropCaretRef();
  richdoc::TDVDragDropCaretInfo* info = Ed().GetDragDropCaretInfo();
  ASSERT_NE(info, nullptr);
  Ed().ReleaseDropCaretRef();
  EXPECT_EQ(Ed().GetDragDropCaretInfo(), info);
  Ed().ReleaseDropCaretRef();
  EXPECT_EQ(Ed().GetDragDropCaretInfo(), nullptr);
}

TEST_F(EditDataTest, EditorOperationsGoToTheInnermostCellEditor) {
  Load(R"(0 "ab" | 0 "cd")");
  EXPECT_EQ(&Ed().InnermostEditData(), &Ed());
  // A cell editor over the second item's document, chosen as the view's in-place editor.
  auto* cell = new TEditTestView(Form);
  cell->SetParent(Form);
  cell->SetStyle(Sheet);
  cell->SetBounds(0, 0, 100, 40);
  cell->Ed().AddItemAsIs("cell", richdoc::CreateItemByStyleNo(0));
  cell->FormatDocument();
  auto holder = std::make_unique<TEditingItem>();
  TEditingItem* item = holder.get();
  item->Editor = cell;
  Ed().AddItemAsIs("", std::move(holder));
  Editor->FormatDocument();
  Editor->SetChosenData(&cell->Ed(), item);
  EXPECT_EQ(&Ed().InnermostEditData(), &cell->Ed());

  cell->Ed().SetSelectionBounds(0, 5, 0, 5);
  cell->Ed().BeginUndoSequence(dvukInsert, false);
  cell->Ed().Recorder().InsertSubstringPrim(0, 5, "!");
  cell->Ed().Format(false);
  EXPECT_TRUE(Ed().CanUndo());  // asked of the outer editor, answered by the cell's
  EXPECT_FALSE(Ed().Recorder().UndoList().Count() > 0);
  Ed().Undo();
  EXPECT_EQ(cell->Ed().GetItemTextRaw(0), "cell");
  EXPECT_TRUE(Ed().CanRedo());

  // Opening a group in the outer document that finishes in-place editing closes the cell editor.
  Ed().BeginUndoSequence(dvukInsert, true);
  EXPECT_EQ(item->Finished, 1);
  Editor->ReleaseChosenData(&cell->Ed());
  EXPECT_EQ(&Ed().InnermostEditData(), &Ed());
}

TEST_F(EditDataTest, ItemsHeldByUndoRecordsAreReportedAsTheyGo) {
  std::vector<std::string> destroyed;
  Editor->OnItemAction = [&](platform::TObject*, richdoc::TDVItemAction action, richdoc::TCustomDVItemInfo*,
                             platform::AnsiString& text, richdoc::TCustomDVData*) {
    if (action == richdoc::dviaDestroying) destroyed.push_back(std::string(text) + "|");
  };
  Load(R"(0 "ab" | 0 "cd" | 0 "ef")");
  destroyed.clear();
  bool full = false;
  Ed().BeginUndoSequence(dvukDelete, false);
  Rec().DeleteItemsPrim(1, 2, full);
  EXPECT_TRUE(destroyed.empty());  // held, not freed
  Ed().ClearUndo();
  EXPECT_EQ(destroyed, (std::vector<std::string>{"|", "|"}));
  Editor->OnItemAction = nullptr;
}

}  // namespace
}  // namespace richedit
