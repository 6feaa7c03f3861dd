// Every recording primitive, run in an undo group on a formatted document: the change it makes,
// then undone and redone, each time restoring the exact document, the caret and a layout equal
// to a fresh format.
#include <functional>

#include "UndoFixture.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/lists/MarkerList.h"

namespace richedit {
namespace {

using platform::AnsiString;

// One row of the table: a document and caret to load, an action on the recorder, and the document
// and caret expected after it. The same row serves undo and redo, since undoing must bring back
// before and redoing must bring back after.
struct TPrimCase {
  const char* name;
  // Both loaded and compared with the dump, so it has to be spelled exactly as the dump writes it.
  const char* before;
  // Offsets count from 1 and name the place before a character: in "Hello world", 11 characters
  // long, 12 is the end of the text.
  int caretItem, caretOffs;
  // Called while an undo group is open, so whatever it records lands in that one group.
  std::function<void(TDVUndoRecorder&)> act;
  const char* after;
  // The test itself puts the caret here after the action; the primitives are not expected to move
  // it.
  int afterItem, afterOffs;
  // How many beeps the action may add, not a running total.
  int beeps;
};

// Two items for one insertion. Inserted at index 1, "yy" lands first and "xx" then pushes it to
// index 2, so the document reads "xx", "yy" and the end of "yy" is item 2, offset 3.
TDVHeldItems TwoTextItems() {
  TDVHeldItems items;
  // Taken in list order at one place: the last entry ends first.
  auto second = richdoc::CreateItemByStyleNo(1);
  // Keeps "yy" on the paragraph that "xx" starts; "xx" is left without this flag and so splits
  // away from the text before it.
  second->SetJoinsPrevious(true);
  second->ParaNo = 1;
  items.push_back({AnsiString("yy"), std::move(second)});
  auto first = richdoc::CreateItemByStyleNo(0);
  first->ParaNo = 1;
  items.push_back({AnsiString("xx"), std::move(first)});
  return items;
}

TEST_F(EditDataTest, EveryPrimitiveIsUndoneAndRedoneExactly) {
  // The actions capture this by reference, so it has to outlive the table. The loop formats after
  // every action, whatever the flag holds.
  bool full = false;
  // In the notation, a bar separates items; the leading number is the text style and the one after
  // a slash the paragraph style, left out when 0. A j joins the item to the previous one, n is a
  // line break inside a paragraph, b a page break, u Unicode text, # a checkpoint and @ a tag.
  const TPrimCase cases[] = {
      {"delete item", R"(0 "ab" | 0 "cd" #c1 | 0 "ef")", 1, 2, [&](TDVUndoRecorder& r) { r.DeleteItemPrim(1, full); },
       R"(0 "ab" | 0 "ef")", 0, 3, 0},
      {"delete items with checkpoints", R"(0 "a" | 0 "bb" #x | 1j "cc" #y! | 0 "dd")", 3, 1,
       [&](TDVUndoRecorder& r) { r.DeleteItemsPrim(1, 2, full); }, R"(0 "a" | 0 "dd")", 1, 1, 0},
      {"delete substring", R"(0 "Hello world")", 0, 12, [](TDVUndoRecorder& r) { r.DeleteSubstringPrim(0, 7, 5); },
       R"(0 "Hello ")", 0, 7, 0},
      {"delete substring to the end", R"(0 "Hello world")", 0, 1,
       [](TDVUndoRecorder& r) { r.DeleteSubstringPrim(0, 6, -1); }, R"(0 "Hello")", 0, 6, 0},
      {"delete Unicode substring", R"(0u "abcdef")", 0, 1, [](TDVUndoRecorder& r) { r.DeleteSubstringPrim(0, 2, 3); },
       R"(0u "aef")", 0, 2, 0},
      {"insert a paragraph start inside a paragraph", R"(0 "ab" | 1j "cd" | 0j "ef" | 0/1 "gh")", 0, 3,
       [&](TDVUndoRecorder& r) {
         auto item = richdoc::CreateItemByStyleNo(0);
         // Differs from the surrounding styles to show how far it spreads: "cd" and "ef", joined
         // behind the new paragraph start, take style 2, while "gh" starts its own paragraph and
         // keeps 1.
         item->ParaNo = 2;
         AnsiString text("X");
         r.InsertItemPrim(1, text, full, false, std::move(item));
       },
       R"(0 "ab" | 0/2 "X" | 1/2j "cd" | 0/2j "ef" | 0/1 "gh")", 1, 2, 0},
      {"insert items", R"(0 "ab" | 0j "cd")", 0, 3,
       [&](TDVUndoRecorder& r) { r.InsertItemsPrim(1, TwoTextItems(), full, false); },
       R"(0 "ab" | 0/1 "xx" | 1/1j "yy" | 0/1j "cd")", 2, 3, 0},
      {"insert substring", R"(0 "Hllo")", 0, 2, [](TDVUndoRecorder& r) { r.InsertSubstringPrim(0, 2, "e"); },
       R"(0 "Hello")", 0, 3, 0},
      {"join a paragraph", R"(0 "ab" | 0/1 "cd" | 0/1j "ef")", 1, 1,
       [&](TDVUndoRecorder& r) { r.SetJoinsPreviousPrim(1, true, full, -1); }, R"(0 "ab" | 0j "cd" | 0j "ef")", 1, 1,
       0},
      {"join a line with a page break", R"(0 "ab" | 0nb "cd")", 1, 1,
       [&](TDVUndoRecorder& r) { r.SetJoinsPreviousPrim(1, true, full, -1); }, R"(0 "ab" | 0j "cd")", 1, 1, 0},
      {"split off a paragraph", R"(0 "ab" | 0j "cd" | 0j "ef")", 1, 1,
       [&](TDVUndoRecorder& r) { r.SetJoinsPreviousPrim(1, false, full, 1); }, R"(0 "ab" | 0/1 "cd" | 0/1j "ef")", 1,
       1, 0},
      {"line break in a paragraph", R"(0 "ab" | 0 "cd")", 1, 1,
       [&](TDVUndoRecorder& r) { r.SetNewLineInParaPrim(1, true, full); }, R"(0 "ab" | 0n "cd")", 1, 1, 0},
      {"paragraph style of a range", R"(0 "ab" | 0j "cd" | 0 "ef")", 0, 1,
       [&](TDVUndoRecorder& r) { r.SetParaNoRange(0, 1, full, 1); }, R"(0/1 "ab" | 0/1j "cd" | 0 "ef")", 0, 1, 0},
      {"paragraph styles from a list", R"(0 "ab" | 0j "cd")", 0, 1,
       [&](TDVUndoRecorder& r) { r.SetParaNosFromList(0, {2, 2}, full); }, R"(0/2 "ab" | 0/2j "cd")", 0, 1, 0},
      {"page break", R"(0 "ab" | 0 "cd")", 1, 1, [](TDVUndoRecorder& r) { r.SetPageBreakPrim(1, true); },
       R"(0 "ab" | 0b "cd")", 1, 1, 0},
      {"tag", R"(0 "ab" @3)", 0, 1, [](TDVUndoRecorder& r) { r.SetItemTagPrim(0, richdoc::TDVTag{7, {}}); },
       R"(0 "ab" @7)", 0, 1, 0},
      {"text style", R"(0 "ab" | 0j "cd")", 1, 2, [](TDVUndoRecorder& r) { r.SetItemStyleNoPrim(1, 1); },
       R"(0 "ab" | 1j "cd")", 1, 2, 0},
      {"associated text style", R"(0 "a" | -12j "")", 0, 1,
       [](TDVUndoRecorder& r) { r.SetAssociatedTextStyleNoPrim(1, 1); }, R"(0 "a" | -12j "" ~1)", 0, 1, 0},
      {"extra integer property", R"(0 "a" | -12j "")", 0, 1,
       [](TDVUndoRecorder& r) { r.SetExtraIntPropertyPrim(1, richdoc::dvipSpacing, 4); }, R"(0 "a" | -12j "" sp4)", 0,
       1, 0},
      {"add checkpoint", R"(0 "ab" | 0 "cd")", 0, 1,
       [](TDVUndoRecorder& r) {
         auto cp = std::make_unique<richdoc::TDVCPInfo>();
         cp->Name = "n";
         r.AddCheckpointPrim(1, std::move(cp));
       },
       R"(0 "ab" | 0 "cd" #n)", 0, 1, 0},
      {"add trailing checkpoint", R"(0 "ab")", 0, 1,
       [](TDVUndoRecorder& r) {
         auto cp = std::make_unique<richdoc::TDVCPInfo>();
         cp->Name = "end";
         // The index -1 names no item: the checkpoint goes behind the last one.
         r.AddCheckpointPrim(-1, std::move(cp));
       },
       R"(0 "ab" #end)", 0, 1, 0},
      {"delete checkpoint", R"(0 "ab" #a | 0 "cd" #b!)", 0, 1, [](TDVUndoRecorder& r) { r.DeleteCheckpointPrim(1); },
       R"(0 "ab" #a | 0 "cd")", 0, 1, 0},
      {"move checkpoint", R"(0 "ab" #a! | 0j "cd" #b)", 0, 1, [](TDVUndoRecorder& r) { r.MoveCheckpointPrim(0, 1); },
       R"(0 "ab" | 0j "cd" #a!)", 0, 1, 0},
      {"change text", R"(0 "ab" | 0j "cd")", 0, 1, [](TDVUndoRecorder& r) { r.ChangeItemTextPrim(1, "longer text"); },
       R"(0 "ab" | 0j "longer text")", 0, 1, 0},
      {"merge with the next item", R"(0 "ab" | 0j "cd" #k @4)", 0, 3, [](TDVUndoRecorder& r) { r.MergeWithNextItem(0); },
       R"(0 "abcd" #k)", 0, 3, 0},
      {"merge an empty item into one of another style", R"(0 "" | 1j "cd" @4)", 0, 1,
       [](TDVUndoRecorder& r) { r.MergeWithNextItem(0); }, R"(1 "cd" @4)", 0, 1, 0},
      {"merge an empty 8-bit item into a Unicode one", R"(0 "ab" | 0 "" #p! | 0ju "cd")", 2, 1,
       [](TDVUndoRecorder& r) { r.MergeWithNextItem(1); }, R"(0 "ab" | 0u "cd" #p!)", 1, 1, 0},
      {"reformat range", R"(0 "ab")", 0, 2, [](TDVUndoRecorder& r) { r.RecordReformatRange(0, 0, false); },
       R"(0 "ab")", 0, 2, 0},
  };
  for (const TPrimCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.before, c.caretItem, c.caretOffs);
    // Proves that the row survives loading unchanged; otherwise the later comparisons with before
    // would mean nothing.
    ASSERT_EQ(Dump(), c.before);
    const std::string caretBefore = Caret();
    const std::string linesBefore = Lines();
    // The counter runs on across rows, so only the difference belongs to this one.
    const int beeps = Beeps();
    ASSERT_TRUE(Ed().BeginUndoSequence(dvukInsert, false));
    c.act(Rec());
    // The editing operations reformat and place the caret after their change.
    Ed().Format(false);
    Ed().SetSelectionBounds(c.afterItem, c.afterOffs, c.afterItem, c.afterOffs);
    // Must have the same item:offset form that Caret() returns.
    const std::string caretAfter = std::to_string(c.afterItem) + ":" + std::to_string(c.afterOffs);
    EXPECT_EQ(Dump(), c.after);
    EXPECT_EQ(Caret(), caretAfter);
    EXPECT_EQ(Beeps() - beeps, c.beeps);
    ASSERT_TRUE(Ed().CanUndo());
    const std::string linesAfter = Lines();
    // The second round undoes what the first redo recorded, so a detail lost while turning a
    // record into its opposite and back shows up here.
    for (int round = 0; round < 2; ++round) {
      Ed().Undo();
      EXPECT_EQ(Dump(), c.before) << "undo " << round;
      EXPECT_EQ(Caret(), caretBefore) << "undo " << round;
      EXPECT_EQ(Lines(), linesBefore) << "undo " << round;
      // The whole action is one group, so a single undo has to exhaust the list.
      EXPECT_FALSE(Ed().CanUndo());
      ASSERT_TRUE(Ed().CanRedo());
      Ed().Redo();
      EXPECT_EQ(Dump(), c.after) << "redo " << round;
      EXPECT_EQ(Caret(), caretAfter) << "redo " << round;
      EXPECT_EQ(Lines(), linesAfter) << "redo " << round;
      EXPECT_FALSE(Ed().CanRedo());
    }
    ExpectLinesOfFullFormat();
    // Drops this row's group, so that the next row's check for an empty undo list counts only its
    // own.
    Ed().ClearUndo();
  }
}

}  // namespace
}  // namespace richedit

namespace richedit {
namespace {

// List markers leave the document's marker list with their items and rejoin it in their place,
// numbered again.
TEST_F(EditDataTest, ListMarkersLeaveAndRejoinTheirListWithTheirItems) {
  // The sheet needs a list style with a level before markers are made for a list.
  Sheet->ListStyles().Add()->Levels().Add();
  Load(R"(0 "intro")");
  for (const char* text : {"one", "two", "three"}) {
    // Each pass adds a marker and its text, so the items run: 0 the intro, 1 and 2 for "one", 3
    // and 4 for "two", 5 and 6 for "three".
    auto marker = richdoc::TDVMarkerItemInfo::CreateForList(0, 0, 1, false);
    Ed().AddItem("", std::move(marker));
    Ed().AddText(text, 0, -1);
  }
  Editor->FormatDocument();
  // Fetches the marker list anew on every call, as deleting and undoing change it; without a list
  // the result is an empty string.
  auto counters = [&] {
    std::string out;
    const richdoc::TDVMarkerList* list = Ed().GetMarkers(false);
    for (int i = 0; list && i < list->Count(); ++i) out += std::to_string(list->Items(i)->Counter) + " ";
    return out;
  };
  ASSERT_EQ(counters(), "1 2 3 ");
  const std::string before = Dump();
  bool full = false;
  Ed().BeginUndoSequence(dvukDelete, false);
  Rec().DeleteItemsPrim(1, 4, full);  // the first two list paragraphs
  Ed().Format(false);
  // The marker of "three" is the one left, and its counter drops from 3 to 1.
  EXPECT_EQ(counters(), "1 ");
  Ed().Undo();
  EXPECT_EQ(Dump(), before);
  // Read without a call to Format after the undo, so the undo itself must leave the markers back
  // in order and renumbered.
  EXPECT_EQ(counters(), "1 2 3 ");
  ExpectLinesOfFullFormat();
  Ed().Redo();
  EXPECT_EQ(counters(), "1 ");
}

}  // namespace
}  // namespace richedit
