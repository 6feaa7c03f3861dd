// The caret's moves: from a document and a caret, a move gives the caret expected and whether it
// reported leaving the document; Shift moves extend the selection from where it was.
#include <functional>

#include "UndoFixture.h"

namespace richedit {
namespace {

// One row of the table of moves: Load builds Doc with the caret at CaretItem:CaretOffs, Move runs
// on the editor's data, and the result is held against CaretAfter and Leaves. Name only labels a
// failure.
struct TMoveCase {
  const char* Name;
  const char* Doc;
  // Offsets in text count the gaps between characters from 1: in "abc", 1 is before a and 4 is
  // after c. A break item also has an offset 0, in front of it.
  int CaretItem, CaretOffs;
  std::function<bool(TDVEditDVData&)> Move;
  const char* CaretAfter;
  // What Move must return. True does not mean that the caret stood still: shift+up on the first
  // line goes from 0:3 to 0:1 and still reports leaving.
  bool Leaves;
};

class CaretMoveTest : public EditDataTest {};

TEST_F(CaretMoveTest, MovesPutTheCaretWhereExpected) {
  auto left = [](bool ctrl) { return [ctrl](TDVEditDVData& d) { return d.MoveCaretLeft(false, ctrl); }; };
  auto right = [](bool ctrl) { return [ctrl](TDVEditDVData& d) { return d.MoveCaretRight(false, ctrl); }; };
  // The second move runs only when the first returned false, so a first step that leaves the
  // document ends the pair there and yields true.
  auto twice = [](std::function<bool(TDVEditDVData&)> move) {
    return [move](TDVEditDVData& d) { return move(d) || move(d); };
  };
  // The home and end moves are wrapped in lambdas that return false themselves, so for those rows
  // Leaves checks nothing and only the caret counts. In the wrapped paragraph the second line
  // starts at offset 21, so going down from column 3 of the first line gives 21 + 2 = 23.
  const TMoveCase cases[] = {
      {"right in text", R"(0 "abc")", 0, 1, right(false), "0:2", false},
      {"right at the document end stays", R"(0 "abc")", 0, 4, right(false), "0:4", true},
      {"left at the document start stays", R"(0 "abc")", 0, 1, left(false), "0:1", true},
      {"right into the next paragraph", R"(0 "ab" | 0 "cd")", 0, 3, right(false), "1:1", false},
      {"left into the previous paragraph", R"(0 "ab" | 0 "cd")", 1, 1, left(false), "0:3", false},
      {"left over a picture-less break", R"(0 "ab" | -1 "" | 0 "cd")", 2, 1, twice(left(false)), "1:0", false},
      {"ctrl+left to the word start", R"(0 "abc  def")", 0, 8, left(true), "0:6", false},
      {"ctrl+left twice to the text start", R"(0 "abc  def")", 0, 8, twice(left(true)), "0:1", false},
      {"ctrl+right over the word and its spaces", R"(0 "abc  def")", 0, 1, right(true), "0:6", false},
      {"ctrl+right to the text end", R"(0 "abc  def")", 0, 6, right(true), "0:9", false},
      {"home", R"(0 "abc")", 0, 3, [](TDVEditDVData& d) { d.MoveCaretHome(false, false); return false; }, "0:1", false},
      {"end", R"(0 "abc")", 0, 2, [](TDVEditDVData& d) { d.MoveCaretEnd(false, false); return false; }, "0:4", false},
      {"ctrl+end", R"(0 "ab" | 0 "cd")", 0, 1, [](TDVEditDVData& d) { d.MoveCaretEnd(false, true); return false; },
       "1:3", false},
      {"ctrl+home", R"(0 "ab" | 0 "cd")", 1, 2, [](TDVEditDVData& d) { d.MoveCaretHome(false, true); return false; },
       "0:1", false},
      {"down keeps the column", R"(0 "abcd" | 0 "efgh")", 0, 3, [](TDVEditDVData& d) { return d.MoveCaretDown(false, false); },
       "1:3", false},
      {"up keeps the column", R"(0 "abcd" | 0 "efgh")", 1, 4, [](TDVEditDVData& d) { return d.MoveCaretUp(false, false); },
       "0:4", false},
      {"down to a shorter line goes to its end", R"(0 "abcd" | 0 "e")", 0, 4,
       [](TDVEditDVData& d) { return d.MoveCaretDown(false, false); }, "1:2", false},
      {"up on the first line leaves and stays", R"(0 "abcd" | 0 "efgh")", 0, 3,
       [](TDVEditDVData& d) { return d.MoveCaretUp(false, false); }, "0:3", true},
      {"shift+up on the first line goes to its start", R"(0 "abcd" | 0 "efgh")", 0, 3,
       [](TDVEditDVData& d) { return d.MoveCaretUp(true, false); }, "0:1", true},
      {"down on the last line leaves", R"(0 "abcd" | 0 "efgh")", 1, 2,
       [](TDVEditDVData& d) { return d.MoveCaretDown(false, false); }, "1:2", true},
      {"down through a wrapped paragraph", R"(0 "aaaa bbbb cccc dddd eeee ffff gggg")", 0, 3,
       [](TDVEditDVData& d) { return d.MoveCaretDown(false, false); }, "0:23", false},
  };
  // Each row loads its document afresh, so no row depends on where an earlier one left the caret.
  for (const TMoveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(c.Doc, c.CaretItem, c.CaretOffs);
    EXPECT_EQ(c.Move(Ed()), c.Leaves);
    EXPECT_EQ(Caret(), c.CaretAfter);
    EXPECT_EQ(std::to_string(Ed().GetCaretItemNo()) + ":" + std::to_string(Ed().GetCaretOffset()), c.CaretAfter)
        << "the caret's own position and the selection's end agree";
  }
}

// With no gap, the offset where the line wraps is both the end of one line and the start of the
// next. The item offset alone cannot tell them apart, so the test looks at the drawn line the
// caret belongs to.
TEST_F(CaretMoveTest, ACaretPlacedWhereALineWrapsStandsAtTheNextLinesStart) {
  const struct {
    const char* Doc;
    int Gap;  // characters between the first line's end and the second line's start
  } cases[] = {
      {R"(0 "aaaa bbbb cccc dddd eeee ffff gggg")", 1},   // wrapped at a space, which neither line shows
      {R"(0 "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa")", 0},  // a word too long for a line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Doc);
    Load(c.Doc);
    const richdoc::TDVDrawLines& lines = Ed().DrawLines();
    ASSERT_GE(lines.Count(), 2);
    const int wrap = lines.Items(1)->Offs;  // the second line's first character
    // Offs + Length is the offset just after the first line's last character. In the first
    // document that is 1 + 19 = 20 while the second line starts at 21, which leaves the one space
    // between them.
    ASSERT_EQ(wrap - (lines.Items(0)->Offs + lines.Items(0)->Length), c.Gap);
    Ed().PlaceCaretAtItem(0, wrap, false);
    const TDVCaretState& caret = Ed().CaretState();
    EXPECT_EQ(caret.CaretDrawItemNo, 1);
    // This CaretOffs is an index into Positions, not an offset in the item. It is checked before
    // the cast, since a negative value would turn into a huge index.
    ASSERT_GE(caret.CaretOffs, 0);
    EXPECT_EQ(caret.Positions[static_cast<size_t>(caret.CaretOffs)].DrawItemNo, 1);
    EXPECT_EQ(Caret(), "0:" + std::to_string(wrap));
  }
}

TEST_F(CaretMoveTest, PageUpLooksThreeQuartersOfAViewUpAndPageDownPutsTheCaretsLineAtTheTop) {
  // Line tops are compared with the scroll position below, so both have to be in pixels.
  Editor->SetVScrollUnit(1);  // scrolled to the pixel
  std::string doc;
  for (int i = 0; i < 80; ++i) doc += std::string(i ? " | " : "") + "0 \"p" + std::to_string(i) + "\"";
  Load(doc);
  const richdoc::TDVDrawLines& lines = Ed().DrawLines();
  // With one line to each paragraph, a line's index is also its item number, which lets the
  // results of lineAt be compared with GetCaretItemNo.
  ASSERT_EQ(lines.Count(), 80);
  auto lineAt = [&](int y) {
    int line = 0;
    while (line + 1 < lines.Count() && lines.Items(line + 1)->Top <= y) ++line;
    return line;
  };
  // The second round starts from a view that is already scrolled, and it leaves enough document
  // above for the page up that follows. The expected line is worked out before each move, because
  // the move changes the scroll position.
  for (int i = 0; i < 2; ++i) {
    // A page is three quarters of a view: nothing between the old view and the new top is skipped.
    const int below = lineAt(Ed().GetVScrollPos() + Ed().GetViewHeight() * 3 / 4);
    Ed().MoveCaretPageDown(false);
    EXPECT_EQ(Ed().GetCaretItemNo(), below);
    EXPECT_EQ(Ed().GetVScrollPos(), lines.Items(Ed().GetCaretItemNo())->Top);
  }
  const int caretLine = Ed().GetCaretItemNo();
  const int y = Ed().GetVScrollPos() - Ed().GetViewHeight() * 3 / 4;
  ASSERT_GT(y, 0);
  const int expected = lineAt(y);
  ASSERT_LT(expected, caretLine);
  Ed().MoveCaretPageUp(false);
  EXPECT_EQ(Ed().GetCaretItemNo(), expected);
}

TEST_F(CaretMoveTest, ShiftMovesExtendTheSelection) {
  Load(R"(0 "abcd" | 0 "efgh")", 0, 2);
  Ed().MoveCaretRight(true, false);
  Ed().MoveCaretRight(true, false);
  EXPECT_EQ(std::string(Ed().GetSelectedText(false)), "bc");
  // The caret is at 0:4 here and goes down in the same column to 1:4, so the rest of the first
  // line, the paragraph break and "efg" join the selection.
  Ed().MoveCaretDown(true, false);
  EXPECT_EQ(std::string(Ed().GetSelectedText(false)), "bcd\r\nefg");
  // Without shift the selection goes, and the caret steps one character from its own end, 1:4 to
  // 1:3, rather than jumping to the selection's start.
  Ed().MoveCaretLeft(false, false);
  EXPECT_FALSE(Ed().HasSelection());
  EXPECT_EQ(Caret(), "1:3");
}

TEST_F(CaretMoveTest, ShiftMovesInParagraphModeSelectWholeParagraphs) {
  Sheet->SetSelectionMode(richdoc::dvsmParagraph);
  // Writes the range as anchor-caret without sorting it, so a backward selection shows its later
  // position first, as in "2:3-1:1".
  auto selection = [this] {
    int si = 0, so = 0, ei = 0, eo = 0;
    Ed().GetSelectionItemRange(false, si, so, ei, eo);
    return std::to_string(si) + ":" + std::to_string(so) + "-" + std::to_string(ei) + ":" + std::to_string(eo);
  };
  // The anchor must be set while the caret is still at its old place, and the selection extended
  // once it has moved. The extending step is where paragraph mode widens the range to whole
  // paragraphs.
  auto shift = [this](bool (TDVEditDVData::*move)(bool, bool)) {
    Ed().StartSelectionAtCaret();
    (Ed().*move)(true, false);
    Ed().ExtendSelectionToCaret();
  };
  Load(R"(0 "aa" | 0 "bb" | 0 "cc" | 0 "dd")", 1, 2);
  shift(&TDVEditDVData::MoveCaretRight);
  EXPECT_EQ(selection(), "1:2-1:3") << "inside one paragraph the selection goes by character";
  // The caret steps from 1:3 to 2:1. The anchor then goes back from 1:2 to its paragraph's start,
  // and the caret goes forward to 2:3.
  shift(&TDVEditDVData::MoveCaretRight);
  EXPECT_EQ(selection(), "1:1-2:3") << "crossing into the next paragraph takes both whole";
  shift(&TDVEditDVData::MoveCaretRight);
  EXPECT_EQ(selection(), "1:1-3:3") << "then each step takes the next paragraph";
  EXPECT_EQ(Caret(), "3:3");
  shift(&TDVEditDVData::MoveCaretUp);
  EXPECT_EQ(selection(), "1:1-2:3") << "and back";

  // Backwards the caret stays at the selection's start.
  Load(R"(0 "aa" | 0 "bb" | 0 "cc" | 0 "dd")", 2, 2);
  // Going up from 2:2 turns the direction round: the anchor moves to the end of its paragraph,
  // 2:3, and the caret to the start of the one above.
  shift(&TDVEditDVData::MoveCaretUp);
  EXPECT_EQ(selection(), "2:3-1:1");
  EXPECT_EQ(Caret(), "1:1");
  shift(&TDVEditDVData::MoveCaretLeft);
  EXPECT_EQ(selection(), "2:3-0:1");
  EXPECT_EQ(Caret(), "0:1");
}

TEST_F(CaretMoveTest, SelectingPartOfAnItemPutsTheCaretAtItsFarEnd) {
  Load(R"(0 "abcdef")", 0, 1);
  // Three characters from offset 2 cover b, c and d and end at offset 5. The last argument chooses
  // the end that gets the caret: false the far one, true the start.
  Ed().SelectItemPart(0, 2, 3, false);
  EXPECT_EQ(std::string(Ed().GetSelectedText(false)), "bcd");
  EXPECT_EQ(Ed().GetCaretOffset(), 5);
  Ed().SelectItemPart(0, 2, 3, true);
  EXPECT_EQ(Ed().GetCaretOffset(), 2);
}

TEST_F(CaretMoveTest, TheCaretTakesTheStylesOfItsItem) {
  Load(R"(0 "ab" | 1/1 "cd")", 0, 2);
  Ed().MoveCaretDown(false, false);
  EXPECT_EQ(Ed().CurrentStyles().TextStyleNo, 1);
  EXPECT_EQ(Ed().CurrentStyles().ParaStyleNo, 1);
  EXPECT_EQ(Ed().CaretState().CaretHeight, Ed().DrawLines().GetItem(1)->Height + 2);
}

TEST_F(CaretMoveTest, AFormatKeepingThePositionKeepsTheCaretOnItsCharacter) {
  Load(R"(0 "aaaa bbbb cccc dddd eeee ffff gggg")", 0, 24);
  Editor->SetBounds(0, 120, 120, 160);
  // Offset 24 stands before the last e of "eeee". It must survive a new layout for the width of
  // 120 set just before.
  Ed().FormatDrawLines(true, true, false, false, nullptr, 0, false);
  EXPECT_EQ(Caret(), "0:24");
  EXPECT_EQ(Ed().GetCaretOffset(), 24);
  Ed().Format(false);
  EXPECT_EQ(Caret(), "0:1") << "a full format starts again at the document start";
}

TEST_F(CaretMoveTest, AnEmptyDocumentHasNoCaret) {
  Editor->ClearDocument();
  Editor->FormatDocument();
  EXPECT_EQ(Ed().GetCaretItemNo(), -1);
  EXPECT_EQ(Ed().CaretState().CaretHeight, 0);
  // With no item to stand on, a move has nowhere to go and reports leaving.
  EXPECT_TRUE(Ed().MoveCaretRight(false, false));
}

}  // namespace
}  // namespace richedit

namespace richedit {
namespace {

TEST_F(CaretMoveTest, AnEmptyEditableDocumentGetsAnItemForTheCaret) {
  Editor->ClearDocument();
  Editor->FormatDocument();
  // Set before the item is made, since the new item takes its text style from the current one.
  Ed().SetCurTextStyle(1);
  Ed().EnsureCaretItem();
  ASSERT_EQ(Ed().GetItemCount(), 1);
  EXPECT_EQ(Ed().GetItemStyle(0), 1);
  EXPECT_EQ(Ed().GetCaretItemNo(), 0);
  Ed().EnsureCaretItem();
  EXPECT_EQ(Ed().GetItemCount(), 1) << "a document with items is left alone";
}

TEST_F(CaretMoveTest, ASelectionAnchoredAtTheCaretFollowsIt) {
  Load(R"(0 "abcd" | 0 "efgh")", 0, 2);
  Ed().Deselect(nullptr, false);
  Ed().StartSelectionAtCaret();  // without it a deselected document has no anchor to keep
  // From 0:2 the caret goes to 1:2, one character into the second paragraph, hence "bcd", the
  // break and "e".
  Ed().MoveCaretDown(true, false);
  Ed().ExtendSelectionToCaret();
  EXPECT_EQ(std::string(Ed().GetSelectedText(false)), "bcd\r\ne");
  Ed().StartSelectionAtCaret();  // a selection is there: the anchor stays
  Ed().MoveCaretRight(true, false);
  Ed().ExtendSelectionToCaret();
  EXPECT_EQ(std::string(Ed().GetSelectedText(false)), "bcd\r\nef");
}

}  // namespace
}  // namespace richedit
