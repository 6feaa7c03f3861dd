// The undo and redo lists: groups and their kinds, typing one character at a time, group mode,
// the limit, and the misuse a caller is told of.
#include "UndoFixture.h"
#include "richedit/undo/UndoErrors.h"
#include "richedit/undo/UndoRecords.h"

namespace richedit {
namespace {

using platform::AnsiString;

class UndoListTest : public EditDataTest {
protected:
  // Types ch at the caret as the editor does: the character goes in, the typing is recorded, the
  // line is formatted and the caret moves on.
  void Type(char ch) {
    int itemNo = -1, offs = 0;
    Ed().GetCaretPos(itemNo, offs);
    const bool unicode = richdoc::IsUnicodeItem(Ed().GetItem(itemNo)->ItemOptions);
    Rec().TypeCharPrim(itemNo, offs, ToRaw(std::string(1, ch), unicode), -1);
    Ed().Format(false);
    Ed().SetSelectionBounds(itemNo, offs + 1, itemNo, offs + 1);
  }
  // One edit outside group mode: the first item's tag becomes n.
  void TagEdit(int n) {
    Ed().BeginUndoSequence(dvukItemProps, false);
    Rec().SetItemTagPrim(0, richdoc::TDVTag{n, {}});
  }
  std::string Text0() const { return std::string(Ed().GetItemTextRaw(0)); }
};

TEST_F(UndoListTest, TypingIsUndoneAndRedoneOneCharacterAtATime) {
  for (bool unicode : {false, true}) {
    SCOPED_TRACE(unicode ? "Unicode" : "8-bit");
    Load(unicode ? R"(0u "xy")" : R"(0 "xy")", 0, 2);
    for (char ch : {'a', 'b', 'c'}) Type(ch);
    const std::string typed = unicode ? R"(0u "xabcy")" : R"(0 "xabcy")";
    ASSERT_EQ(Dump(), typed);
    EXPECT_EQ(Rec().UndoList().Count(), 1);
    EXPECT_EQ(Ed().UndoKind(), dvukTyping);
    const char* undone[] = {"xaby", "xay", "xy"};
    const char* carets[] = {"0:4", "0:3", "0:2"};
    for (int i = 0; i < 3; ++i) {
      Ed().Undo();
      EXPECT_EQ(Dump(), std::string(unicode ? "0u \"" : "0 \"") + undone[i] + "\"");
      EXPECT_EQ(Caret(), carets[i]);
    }
    EXPECT_FALSE(Ed().CanUndo());
    // Redo brings a, b and c back in this order, each at its place.
    const char* redone[] = {"xay", "xaby", "xabcy"};
    const char* redoCarets[] = {"0:3", "0:4", "0:5"};
    for (int i = 0; i < 3; ++i) {
      Ed().Redo();
      EXPECT_EQ(Dump(), std::string(unicode ? "0u \"" : "0 \"") + redone[i] + "\"");
      EXPECT_EQ(Caret(), redoCarets[i]);
    }
    EXPECT_FALSE(Ed().CanRedo());
    // The redone characters form one typing run again, undone from its end.
    EXPECT_EQ(Rec().UndoList().Count(), 1);
    Ed().Undo();
    EXPECT_EQ(Dump(), std::string(unicode ? "0u \"" : "0 \"") + "xaby\"");
    ExpectLinesOfFullFormat();
  }
}

TEST_F(UndoListTest, TypingElsewhereStartsAnotherGroup) {
  Load(R"(0 "xy")", 0, 1);
  Type('a');
  Type('b');
  Ed().SetSelectionBounds(0, 5, 0, 5);
  Type('c');
  EXPECT_EQ(Text0(), "abxyc");
  EXPECT_EQ(Rec().UndoList().Count(), 2);
  Ed().Undo();
  EXPECT_EQ(Text0(), "abxy");
  Ed().Undo();
  Ed().Undo();
  EXPECT_EQ(Text0(), "xy");
  EXPECT_EQ(Caret(), "0:1");
}

TEST_F(UndoListTest, TypingRightAfterAnUndoOrARedoGoesOnInTheUndoListsRun) {
  Load(R"(0 "xy")", 0, 2);
  Type('a');
  Type('b');
  Ed().Undo();  // the redo list took the last records
  Type('c');
  EXPECT_EQ(Text0(), "xacy");
  EXPECT_EQ(Rec().UndoList().Count(), 1);
  Rec().RedoList().Clear();
  Ed().Undo();
  Ed().Redo();  // the character redone rejoins the run, and so does the next one typed
  Type('d');
  EXPECT_EQ(Text0(), "xacdy");
  EXPECT_EQ(Rec().UndoList().Count(), 1);
  for (int i = 0; i < 3; ++i) Ed().Undo();
  EXPECT_EQ(Text0(), "xy");
  EXPECT_FALSE(Ed().CanUndo());
}

TEST_F(UndoListTest, AGroupModeEditIsUndoneWholeAndRestoresTheCaret) {
  Load(R"(0 "ab" | 0 "cd" | 0 "ef")", 1, 2);
  bool full = false;
  Ed().SetUndoGroupMode(true);
  Ed().BeginUndoSequence(dvukDelete, false);
  Rec().DeleteSubstringPrim(0, 2, 1);
  Ed().BeginUndoSequence(dvukDelete, false);  // joins the open group
  Rec().DeleteItemPrim(1, full);
  Ed().BeginUndoSequence(dvukInsert, false);
  Rec().InsertSubstringPrim(1, 1, "new ");
  Ed().SetUndoGroupMode(false);
  Ed().Format(false);
  Ed().SetSelectionBounds(1, 3, 1, 3);
  ASSERT_EQ(Dump(), R"(0 "a" | 0 "new ef")");
  EXPECT_EQ(Rec().UndoList().Count(), 1);
  EXPECT_EQ(Ed().UndoKind(), dvukDelete);
  Ed().Undo();
  EXPECT_EQ(Dump(), R"(0 "ab" | 0 "cd" | 0 "ef")");
  EXPECT_EQ(Caret(), "1:2");
  ExpectLinesOfFullFormat();
  EXPECT_EQ(Ed().RedoKind(), dvukDelete);
  Ed().Redo();
  EXPECT_EQ(Dump(), R"(0 "a" | 0 "new ef")");
  EXPECT_EQ(Caret(), "1:3");
}

TEST_F(UndoListTest, LimitZeroRecordsNothingYetEditsHappen) {
  Load(R"(0 "ab")");
  Ed().SetUndoLimit(0);
  EXPECT_FALSE(Ed().BeginUndoSequence(dvukInsert, false));
  Rec().InsertSubstringPrim(0, 3, "c");
  Type('d');
  EXPECT_EQ(Text0(), "dabc");
  EXPECT_FALSE(Ed().CanUndo());
  EXPECT_EQ(Rec().GetRecordingList(), nullptr);
}

TEST_F(UndoListTest, TheLimitKeepsTheNewestGroupsAndALoweredLimitTrimsAtTheNextGroup) {
  Load(R"(0 "ab")");
  Ed().SetUndoLimit(3);
  for (int n = 1; n <= 4; ++n) TagEdit(n);
  EXPECT_EQ(Rec().UndoList().Count(), 3);
  for (int i = 0; i < 3; ++i) Ed().Undo();
  EXPECT_FALSE(Ed().CanUndo());
  EXPECT_EQ(Ed().GetItemTag(0).Value, 1);  // the first edit stays

  // Lowered from unlimited: nothing goes at once, the next group trims down to the limit.
  Ed().ClearUndo();
  Ed().SetUndoLimit(-1);
  for (int n = 1; n <= 5; ++n) TagEdit(n + 10);
  Ed().SetUndoLimit(2);
  EXPECT_EQ(Rec().UndoList().Count(), 5);
  TagEdit(20);
  EXPECT_EQ(Rec().UndoList().Count(), 2);
  Ed().Undo();
  Ed().Undo();
  EXPECT_EQ(Ed().GetItemTag(0).Value, 14);
  EXPECT_FALSE(Ed().CanUndo());
}

TEST_F(UndoListTest, AnEmptyLastGroupIsReplacedKeepingItsCaptionAndCaret) {
  Load(R"(0 "ab")", 0, 2);
  TDVUndoList& list = Rec().UndoList();
  ASSERT_TRUE(list.BeginGroup(dvukDelete, "first", 0, 2));
  ASSERT_TRUE(list.BeginGroup(dvukInsert, "second", 0, 3));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.LastGroup()->Caption, "first");
  EXPECT_EQ(list.LastGroup()->CaretOffs, 2);
  EXPECT_EQ(list.LastGroupKind(), dvukInsert);
  list.DropEmptyLastGroup();
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(UndoListTest, MisuseIsReported) {
  Load(R"(0 "ab")");
  TDVUndoList& list = Rec().UndoList();
  auto message = [](auto&& f) {
    try {
      f();
    } catch (const richdoc::EDocViewError& e) {
      return e.Message();
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { list.AddRecord(std::make_unique<TDVUndoAddCPInfo>(0)); }), errDVUndoEmptyList);
  EXPECT_EQ(message([&] { list.UndoLastGroup(Rec()); }), errDVUndoBufferEmpty);
  list.AddTyping(0, 1, false, -1);
  EXPECT_EQ(message([&] { list.AddRecord(std::make_unique<TDVUndoAddCPInfo>(0)); }), errDVUndoIncorrectAdding);
  // A group opened in group mode after typing does not join the typing group.
  Ed().SetUndoGroupMode(true);
  EXPECT_TRUE(list.BeginGroup(dvukInsert, "", 0, 1));
  EXPECT_EQ(list.Count(), 2);
  Ed().SetUndoGroupMode(false);
  EXPECT_EQ(message([&] { Rec().DeleteCheckpointPrim(0); }), errDVCheckpoint);
  auto cp = std::make_unique<richdoc::TDVCPInfo>();
  Ed().LinkItemCheckpoint(0, std::make_unique<richdoc::TDVCPInfo>());
  EXPECT_EQ(message([&] { Rec().AddCheckpointPrim(0, std::move(cp)); }), errDVCheckpoint);
}

TEST_F(UndoListTest, AnUndoneRecordWhosePlaceIsGoneFailsWithUndoError) {
  Load(R"(0 "ab" | 0 "cd")");
  Ed().BeginUndoSequence(dvukInsert, false);
  Rec().InsertSubstringPrim(1, 1, "x");
  // The item goes behind the list's back.
  Ed().SetUndoLimit(0);
  Ed().BeginUndoSequence(dvukDelete, false);
  bool full = false;
  Rec().DeleteItemPrim(1, full);
  Ed().SetUndoLimit(-1);
  Ed().Format(false);
  EXPECT_THROW(Ed().Undo(), platform::Exception);
  EXPECT_EQ(Dump(), R"(0 "ab")");
}

TEST_F(UndoListTest, UnchangedValuesRecordNothing) {
  Load(R"(0 "ab" @5 | 0j "cd")");
  Ed().BeginUndoSequence(dvukInsert, false);
  Rec().SetItemTagPrim(0, richdoc::TDVTag{5, {}});
  bool full = false;
  Rec().SetNewLineInParaPrim(1, true, full);  // joins its previous item already
  Rec().SetItemStyleNoPrim(0, 0);
  Rec().ChangeItemTextPrim(0, "ab");
  Rec().DeleteSubstringPrim(0, 1, 0);
  Rec().InsertSubstringPrim(0, 1, "");
  EXPECT_EQ(Rec().UndoList().LastGroup()->Count(), 0);
  EXPECT_EQ(Dump(), R"(0 "ab" @5 | 0j "cd")");
}

}  // namespace
}  // namespace richedit
