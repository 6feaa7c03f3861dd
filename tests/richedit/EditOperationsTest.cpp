// Edits of list paragraphs, of the selection and of typed keys: each from a document, a caret
// (or a selection) gives the document, the caret and the beeps expected; undone it gives the
// document back exactly, redone the edit again, and every time the draw lines are those of a
// full format (marker numbers that changed are laid out again too).
#include <functional>

#include "UndoFixture.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/WordPainter.h"
#include "richedit/editor/EditGroup.h"
#include "richedit/editor/SelectionEraser.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/lists/ListLevel.h"

namespace richedit {
namespace {

// One row of a test table, carried out by Run. Text offsets count from 1: in "ab" 1 is before the
// a and 3 after the b, while a break or a tab has just 0 (before) and 1 (after).
struct TEditCase {
  const char* Name;
  const char* Before;
  int CaretItem, CaretOffs;
  // This end may lie before the caret's end, as in the "backwards" case. It is the end where the
  // caret still stands after a refused erase.
  int SelItem, SelOffs;  // the selection's other end (-1: none)
  // Must leave one undo group when it changes the document, and none when it beeps or changes
  // nothing.
  std::function<void(TDVEditDVData&)> Edit;
  const char* After;
  const char* CaretAfter;
  // New beeps expected during Edit. A count above zero also marks the edit as refused, so Run then
  // skips its undo and redo part.
  int Beeps;
};

// List style 0 numbers "1.", "2.", ...; paragraph style 2 is read-only; text style 2 is
// modify-protected, 3 delete-protected, 4 protected from starting a paragraph, 5 Unicode.
class EditOperationsTest : public EditDataTest {
protected:
  // The cases name styles by index, so the order in which styles are added here is part of every
  // expected document. Inserting one in the middle would change the meaning of the numbers in the
  // tables.
  void SetUp() override {
    EditDataTest::SetUp();
    richdoc::TDVListLevel& level = *Sheet->ListStyles().Add()->Levels().Add();
    level.SetListType(richdoc::dvlstDecimal);
    level.SetFormatString("%0:s.");
    while (Sheet->ParaStyles().Count() < 3) Sheet->ParaStyles().Add();
    Sheet->ParaStyles().Items(2)->SetOptions(richdoc::dvpaoReadOnly);
    while (Sheet->TextStyles().Count() < 6) Sheet->TextStyles().Add();
    // Entry i belongs to text style 2 + i; the last, 0, leaves style 5 unprotected.
    const richdoc::TDVProtectOptions protections[] = {richdoc::dvprModifyProtect, richdoc::dvprDeleteProtect,
                                                      richdoc::dvprParaStartProtect, 0};
    for (int i = 0; i < 4; ++i) {
      richdoc::TFontInfo& style = *Sheet->TextStyles().Items(2 + i);
      // All four styles share one font and size, so they differ in protection and, for style 5, in
      // being Unicode.
      style.SetFontName(platform::AnsiString(platform::TestFontName));
      style.SetSize(12);
      style.SetProtection(protections[i]);
    }
    Sheet->TextStyles().Items(5)->SetUnicode(true);
  }

  // Loads the case, makes the edit and compares document, caret, beeps and draw lines; then one
  // Undo must give back the loaded document and one Redo the edited one. Each call loads its own
  // document, so the cases of a table don't depend on one another.
  void Run(const TEditCase& c) {
    SCOPED_TRACE(c.Name);
    Load(c.Before, c.CaretItem, c.CaretOffs);
    // Set after Load, which places the caret itself; the second pair becomes the end where the
    // caret stands.
    if (c.SelItem >= 0) Ed().SetSelectionBounds(c.CaretItem, c.CaretOffs, c.SelItem, c.SelOffs);
    const std::string before = Dump();
    // Beeps() keeps counting over the cases of a test, so the difference is what gets compared.
    const int beeps = Beeps();
    // Typing takes the style of the caret's item unless Edit chooses another. The inner max guards
    // against a negative item number, the outer one against the negative styles of markers and
    // breaks: -11 gives text style 0.
    Ed().SetCurTextStyle(std::max(0, Ed().GetItemStyle(std::max(0, Ed().GetCaretItemNo()))));
    // The baseline is read just before the edit, so the checks below count the groups added by
    // Edit alone.
    const size_t groups = static_cast<size_t>(Rec().UndoList().Count());
    c.Edit(Ed());
    EXPECT_EQ(Dump(), c.After);
    EXPECT_EQ(Caret(), c.CaretAfter);
    EXPECT_EQ(Beeps() - beeps, c.Beeps);
    ExpectLinesOfFullFormat("the reformat left other lines than a full one");
    // An edit can also do nothing without a beep, such as erasing when there is no selection; that
    // must not leave an empty undo group either.
    if (c.Beeps > 0 || before == c.After) {
      EXPECT_EQ(static_cast<size_t>(Rec().UndoList().Count()), groups) << "a refused edit leaves no undo group";
      return;
    }
    // Exactly one more group is what lets the single Undo and the single Redo below cover the
    // whole edit.
    EXPECT_EQ(static_cast<size_t>(Rec().UndoList().Count()), groups + 1) << "one undo group";
    Ed().Undo();
    EXPECT_EQ(Dump(), before) << "undo";
    ExpectLinesOfFullFormat("undo");
    // A failure here leaves Run but not the test, so the remaining cases of the table are still
    // tried.
    ASSERT_TRUE(Ed().CanRedo());
    Ed().Redo();
    EXPECT_EQ(Dump(), c.After) << "redo";
    ExpectLinesOfFullFormat("redo");
  }
};

// Markers are items of their own: they stand at 0, 2 and 4, and the texts at 1, 3 and 5, so a
// caret in "cd" is in item 3.
const char* const ThreeItems = R"(-11 "1." | 0j "ab" | -11 "2." | 0j "cd" | -11 "3." | 0j "ef")";

// A new list paragraph adds two items, its marker and its text. Enter at 1:3 puts "2." at item 2
// and an empty text at item 3, so the caret is at 3:1, "cd" moves from item 3 to 5 and its marker
// becomes "3.".
TEST_F(EditOperationsTest, EnterAndBackspaceInListsKeepTheMarkersAndTheirNumbers) {
  auto enter = [](TDVEditDVData& d) { d.PressEnter(false); };
  const TEditCase cases[] = {
      {"Enter at the end of a list paragraph: a new numbered one", ThreeItems, 1, 3, -1, 0, enter,
       R"(-11 "1." | 0j "ab" | -11 "2." | 0j "" | -11 "3." | 0j "cd" | -11 "4." | 0j "ef")", "3:1", 0},
      {"Enter inside list text: the tail in a new numbered paragraph", ThreeItems, 3, 2, -1, 0, enter,
       R"(-11 "1." | 0j "ab" | -11 "2." | 0j "c" | -11 "3." | 0j "d" | -11 "4." | 0j "ef")", "5:1", 0},
      {"Enter at the start of list text: an empty numbered paragraph before", ThreeItems, 1, 1, -1, 0, enter,
       R"(-11 "1." | 0j "" | -11 "2." | 0j "ab" | -11 "3." | 0j "cd" | -11 "4." | 0j "ef")", "3:1", 0},
      {"Enter between items of a list paragraph: the second leads a new one",
       R"(-11 "1." | 0j "ab" | 1j "cd" | -11 "2." | 0j "ef")", 2, 1, -1, 0, enter,
       R"(-11 "1." | 0j "ab" | -11 "2." | 1j "cd" | -11 "3." | 0j "ef")", "3:1", 0},
      {"Shift+Enter in a list paragraph: a line, no marker", ThreeItems, 1, 3, -1, 0,
       [](TDVEditDVData& d) { d.PressEnter(true); },
       R"(-11 "1." | 0j "ab" | 0n "" | -11 "2." | 0j "cd" | -11 "3." | 0j "ef")", "2:1", 0},
      {"Enter in an empty list paragraph ends the list there",
       R"(-11 "1." | 0j "ab" | -11 "2." | 0j "")", 3, 1, -1, 0, enter,
       R"(-11 "1." | 0j "ab" | 0 "" | 0 "")", "3:1", 0},
      {"Backspace at a marker removes it; the list counts on without it", ThreeItems, 3, 1, -1, 0,
       [](TDVEditDVData& d) { d.PressBackspace(false); },
       R"(-11 "1." | 0j "ab" | 0 "cd" | -11 "2." | 0j "ef")", "2:1", 0},
      {"Backspace at the first marker: the next paragraphs count from 1", ThreeItems, 1, 1, -1, 0,
       [](TDVEditDVData& d) { d.PressBackspace(false); },
       R"(0 "ab" | -11 "1." | 0j "cd" | -11 "2." | 0j "ef")", "0:1", 0},
      {"Delete at the end of a list paragraph takes the next one's marker and joins its text", ThreeItems, 1, 3, -1,
       0, [](TDVEditDVData& d) { d.PressDelete(); }, R"(-11 "1." | 0j "abcd" | -11 "2." | 0j "ef")", "1:3", 0},
      {"Delete in an empty list paragraph removes it with its marker",
       R"(-11 "1." | 0j "ab" | -11 "2." | 0j "" | 0 "cd" | -11 "3." | 0j "ef")", 3, 1, -1, 0,
       [](TDVEditDVData& d) { d.PressDelete(); }, R"(-11 "1." | 0j "ab" | 0 "cd" | -11 "2." | 0j "ef")", "2:1", 0},
      {"Delete at the end of a plain paragraph before a list paragraph",
       R"(0 "xy" | -11 "1." | 0j "ab" | -11 "2." | 0j "cd")", 0, 3, -1, 0, [](TDVEditDVData& d) { d.PressDelete(); },
       R"(0 "xyab" | -11 "1." | 0j "cd")", "0:3", 0},
  };
  for (const TEditCase& c : cases) Run(c);
}

// After a successful erase the caret is where the selection began; a refused one beeps once and
// leaves document and caret as they were. Rests of the same style merge: from 0:2 to 2:2 over
// "abc", "def", "ghi" there remain "a" and "hi", joined as "ahi". Rests of different styles stay
// separate items, as "c" in style 3 and "f" in style 0 do.
TEST_F(EditOperationsTest, ErasingTheSelectionIsOneUndoGroup) {
  auto erase = [](TDVEditDVData& d) { d.EraseSelection(); };
  const TEditCase cases[] = {
      {"part of one item", R"(0 "abcdef")", 0, 2, 0, 5, erase, R"(0 "aef")", "0:2", 0},
      {"across the items of a line: the rests merge", R"(0 "abc" | 1j "def" | 0j "ghi")", 0, 2, 2, 2, erase,
       R"(0 "ahi")", "0:2", 0},
      {"across paragraphs: the last one's rest joins the first", R"(0 "abc" | 0/1 "def" | 0 "ghi")", 0, 2, 2, 3,
       erase, R"(0 "ai")", "0:2", 0},
      {"across paragraphs: the items after take the first paragraph's style", R"(0 "abc" | 0/1 "def" | 1/1j "gh")", 0, 2,
       1, 3, erase, R"(0 "af" | 1j "gh")", "0:2", 0},
      {"backwards", R"(0 "abc" | 0 "def")", 1, 2, 0, 3, erase, R"(0 "abef")", "0:3", 0},
      {"whole paragraphs leave an empty item with the end item's tag", R"(0 "abc" @7 | 0 "def" @7 | 0 "x")", 0, 1, 1,
       4, erase, R"(0 "" @7 | 0 "x")", "0:1", 0},
      {"from a paragraph start into the next: the rest leads the paragraph", R"(0 "abc" | 0/1 "def")", 0, 1, 1, 2,
       erase, R"(0/1 "ef")", "0:1", 0},
      {"a start at the head of a joined item is the end of the one before", R"(0 "ab" | 1j "cd" | 0j "ef")", 1, 1, 1,
       3, erase, R"(0 "abef")", "0:3", 0},
      {"a whole item of a line goes, the caret at the end of the one before", R"(0 "ab" | 1j "cd" | 1 "ef")", 0, 3,
       1, 3, erase, R"(0 "ab" | 1 "ef")", "0:3", 0},
      {"a delete-protected item between refuses", R"(0 "ab" | 3j "cd" | 0j "ef")", 0, 2, 2, 2, erase,
       R"(0 "ab" | 3j "cd" | 0j "ef")", "2:2", 1},
      {"a delete-protected item goes only in part", R"(0 "ab" | 3j "cd" | 0j "ef")", 1, 2, 2, 2, erase,
       R"(0 "ab" | 3j "c" | 0j "f")", "1:2", 0},
      {"a modify-protected item partly selected refuses", R"(2 "abcd")", 0, 2, 0, 3, erase, R"(2 "abcd")", "0:3", 1},
      {"a modify-protected item goes whole", R"(0 "ab" | 2j "cd" | 0j "ef")", 0, 3, 1, 3, erase, R"(0 "abef")", "0:3",
       0},
      {"a read-only paragraph touched in part refuses", R"(0 "ab" | 0/2 "cd" | 0 "ef")", 0, 2, 1, 2, erase,
       R"(0 "ab" | 0/2 "cd" | 0 "ef")", "1:2", 1},
      {"a read-only paragraph entered at the start of its second line refuses", R"(0/2 "ab" | 1/2n "cd" | 0 "ef")", 1, 1,
       2, 2, erase, R"(0/2 "ab" | 1/2n "cd" | 0 "ef")", "2:2", 1},
      {"a read-only paragraph between goes whole", R"(0 "ab" | 0/2 "cd" | 0 "ef")", 0, 3, 2, 1, erase,
       R"(0 "abef")", "0:3", 0},
      {"a selection ending at the start of a paragraph with a paragraph checkpoint refuses",
       R"(0 "ab" | 0 "cd" #p!)", 0, 2, 1, 1, erase, R"(0 "ab" | 0 "cd" #p!)", "1:1", 1},
      {"a paragraph checkpoint of an item that goes moves to the survivor", R"(0 "ab" | 1j "cd" #p! | 0 "ef")", 0, 2,
       1, 3, erase, R"(0 "a" #p! | 0 "ef")", "0:2", 0},
      {"a whole paragraph with its checkpoint keeps it on the empty item", R"(0 "ab" #p! | 0 "cd")", 0, 1, 0, 3, erase,
       R"(0 "" #p! | 0 "cd")", "0:1", 0},
      {"a marker between goes; the paragraphs after count on", ThreeItems, 1, 3, 3, 3, erase,
       R"(-11 "1." | 0j "ab" | -11 "2." | 0j "ef")", "1:3", 0},
      {"the whole text after a marker leaves an empty item", ThreeItems, 3, 1, 3, 3, erase,
       R"(-11 "1." | 0j "ab" | -11 "2." | 0j "" | -11 "3." | 0j "ef")", "3:1", 0},
      {"over a full-line item", R"(0 "ab" | -1 "" | 0 "cd")", 0, 2, 2, 2, erase, R"(0 "ad")", "0:2", 0},
      {"a full-line item alone leaves an empty line", R"(0 "ab" | -1 "" | 0 "cd")", 1, 0, 1, 1, erase,
       R"(0 "ab" | 0 "" | 0 "cd")", "1:1", 0},
      {"in Unicode text", R"(0u "abcd")", 0, 2, 0, 4, erase, R"(0u "ad")", "0:2", 0},
      {"no selection: nothing to do", R"(0 "ab")", 0, 2, -1, 0, erase, R"(0 "ab")", "0:2", 0},
  };
  for (const TEditCase& c : cases) Run(c);
}

// The query applies the same refusals as the erase, but must neither alter the document nor open
// an undo group.
TEST_F(EditOperationsTest, CanEraseSelectionAnswersWithoutChangingAnything) {
  Load(R"(0 "ab" | 3j "cd" | 0/2 "ef")");
  EXPECT_TRUE(Ed().CanEraseSelection()) << "no selection";
  Ed().SetSelectionBounds(0, 1, 0, 2);
  EXPECT_TRUE(Ed().CanEraseSelection());
  // This range covers all of item 1. The case table shows that the same protected item may lose a
  // part of its text, so it is the full cover that refuses.
  Ed().SetSelectionBounds(0, 1, 2, 1);
  EXPECT_FALSE(Ed().CanEraseSelection()) << "the delete-protected item goes whole";
  // Both ends are equal, so nothing is selected; the answer then depends on whether the caret's
  // paragraph may be edited, unlike the caret position after Load above.
  Ed().SetSelectionBounds(2, 2, 2, 2);
  EXPECT_FALSE(Ed().CanEraseSelection()) << "the caret in a read-only paragraph";
  EXPECT_EQ(Dump(), R"(0 "ab" | 3j "cd" | 0/2 "ef")");
  EXPECT_EQ(Rec().UndoList().Count(), 0);
}

// A break item that holds an inner selection, as a table holds selected cells.
class TSelectingBreak : public richdoc::TDVBreakItemInfo, public TDVInnerSelectionEraser {
public:
  bool CanEraseInnerSelection() const override { return MayErase; }
  // Counts the call instead of removing anything, which is why the break is still in the document
  // at the end of the test.
  void EraseInnerSelection() override { ++Erased; }
  bool MayErase = false;
  int Erased = 0;
};

// With an inner selection set, both the query and the erase are decided by the item that holds it.
// The test first has the item refuse, then allow, and counts the beeps in between.
TEST_F(EditOperationsTest, AnInnerSelectionIsErasedByItsItem) {
  Load(R"(0 "ab")");
  auto owned = std::make_unique<TSelectingBreak>();
  // Taken before the move below, after which owned is empty and the document holds the item.
  TSelectingBreak* holder = owned.get();
  owned->StyleNo = richdoc::dvsBreak;
  Ed().AddItemAsIs("", std::move(owned));
  Editor->FormatDocument();
  Ed().SetInnerSelectionItem(holder);
  const int beeps = Beeps();
  EXPECT_FALSE(Ed().CanEraseSelection());
  EXPECT_FALSE(Ed().EraseSelection());
  // One beep for the two calls above: asking is silent, and the refused erase beeps.
  EXPECT_EQ(Beeps() - beeps, 1);
  Ed().KeyPress('x');
  EXPECT_EQ(Beeps() - beeps, 2) << "no typing over an inner selection";
  holder->MayErase = true;
  EXPECT_TRUE(Ed().CanEraseSelection());
  EXPECT_TRUE(Ed().EraseSelection());
  // The item is asked to erase once, although the query and the erase were both called before with
  // a refusal.
  EXPECT_EQ(holder->Erased, 1);
  EXPECT_EQ(Dump(), R"(0 "ab" | -1 "")");
}

// A drop position waiting in the same document must still point at the same text after the erase.
// At 1:4 in "defg", with the selection ending at 1:3, it is one character into the rest "fg"; that
// rest joins "a" at 0:2, so the position becomes 0:3. A position in a later paragraph loses one
// item number, from 2:2 to 1:2.
TEST_F(EditOperationsTest, APendingDropPositionFollowsTheErase) {
  // The drop caret exists while it is referenced, so this reference is held until after the loop
  // to keep drop valid.
  Ed().AddDropCaretRef();
  richdoc::TDVDragDropCaretInfo& drop = *Ed().GetDragDropCaretInfo();
  drop.Data = &Ed();
  struct TDropCase {
    const char* Name;
    int SelStart, SelStartOffs, SelEnd, SelEndOffs;
    int DropItem, DropOffs;
    // False where the drop lies inside the selection; the erase is then refused and the position
    // must stay as it was.
    bool Erased;
    int AfterItem, AfterOffs;
  };
  const TDropCase cases[] = {
      {"inside the selection: refused", 0, 2, 1, 3, 1, 2, false, 1, 2},
      {"just after the selection's end: outside it", 0, 2, 1, 3, 1, 3, true, 0, 2},
      {"in the rest of the end item, merged into the start", 0, 2, 1, 3, 1, 4, true, 0, 3},
      {"in a later paragraph", 0, 2, 1, 3, 2, 2, true, 1, 2},
      {"later in the same item", 2, 1, 2, 2, 2, 3, true, 2, 2},
  };
  for (const TDropCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(R"(0 "abc" | 0 "defg" | 0 "hij")");
    Ed().SetSelectionBounds(c.SelStart, c.SelStartOffs, c.SelEnd, c.SelEndOffs);
    // Set anew for each case, because a successful erase moves it.
    drop.ItemNo = c.DropItem;
    drop.ItemOffs = c.DropOffs;
    // A click there is inside the selection exactly when a drop there is refused.
    EXPECT_EQ(Ed().IsPositionSelected(c.DropItem, c.DropOffs), !c.Erased);
    EXPECT_EQ(Ed().EraseSelection(), c.Erased);
    EXPECT_EQ(drop.ItemNo, c.AfterItem);
    EXPECT_EQ(drop.ItemOffs, c.AfterOffs);
  }
  Ed().ReleaseDropCaretRef();
}

TEST_F(EditOperationsTest, KeyPressTypesOneCharacter) {
  const TEditCase cases[] = {
      {"a character into the caret item", R"(0 "ab")", 0, 2, -1, 0, [](TDVEditDVData& d) { d.KeyPress('x'); },
       R"(0 "axb")", "0:3", 0},
      {"a character in a Unicode text style: a Unicode item", R"(0 "ab")", 0, 2, -1, 0,
       [](TDVEditDVData& d) {
         // Has to happen inside Edit, since Run first sets the current style from the caret's
         // item. Style 5 differs from the item's style 0, so "ab" is split and the x stands
         // between its halves as an item of its own.
         d.SetCurTextStyle(5);
         d.KeyPress('x');
       },
       R"(0 "a" | 5ju "x" | 0j "b")", "1:2", 0},
      {"in a read-only paragraph: refused", R"(0/2 "ab")", 0, 2, -1, 0, [](TDVEditDVData& d) { d.KeyPress('x'); },
       R"(0/2 "ab")", "0:2", 1},
      {"a new item of the typing style takes the typing tag", R"(0 "ab" @7 | -1 "")", 0, 3, -1, 0,
       [](TDVEditDVData& d) {
         // The tag is picked up while the caret is still in the item tagged 7. The caret then
         // moves behind the break, where there is no text to type into, so the key makes a new
         // item and that item gets the 7.
         d.UpdateTypingTag();
         d.PlaceCaretAtItem(1, 1, false);
         d.KeyPress('x');
         // Checked within Edit, right after the key, before Run goes on to undo and redo.
         EXPECT_FALSE(d.TypingTag().Has()) << "the change drops it";
       },
       R"(0 "ab" @7 | -1 "" | 0 "x" @7)", "2:2", 0},
  };
  for (const TEditCase& c : cases) Run(c);
}

// The empty item is filled in place rather than replaced by a new one: it stays item 1, turns to
// paragraph style 1, and the paragraph before it keeps style 0.
TEST_F(EditOperationsTest, TypingIntoAnEmptyItemGivesItTheCurrentParagraphStyle) {
  Load(R"(0 "a" | 0 "")", 1, 1);
  Ed().SetCurTextStyle(0);
  Ed().SetCurParaStyle(1);
  Ed().KeyPress('x');
  EXPECT_EQ(Dump(), R"(0 "a" | 0/1 "x")");
  EXPECT_EQ(Caret(), "1:2");
  ExpectLinesOfFullFormat();
}

// Unicode text is held as two bytes a character, low byte first, and the dump writes such bytes as
// escapes: U+0436 appears as \x36\x04. Caret offsets count characters, not bytes, so two typed
// letters move it from 2 to 4.
TEST_F(EditOperationsTest, TypedCyrillicIsUndoneAndRedoneAsOftenAsAsked) {
  Load(R"(5u "ab")", 0, 2);
  Ed().SetCurTextStyle(5);
  for (char16_t ch : {u'\u0436', u'\u044F'})  // typed one at a time, as keys come
    Ed().TypeText(richdoc::WideToRawUnicode(std::u16string(1, ch)));
  const std::string typed = Dump();
  ASSERT_EQ(typed, R"(5u "a\x36\x04\x4F\x04b")");
  ASSERT_EQ(Caret(), "0:4");
  // The second round shows that a redo leaves records which can be undone again with the same
  // result.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Ed().Undo();
    Ed().Undo();
    EXPECT_EQ(Dump(), R"(5u "ab")");
    EXPECT_EQ(Caret(), "0:2");
    Ed().Redo();
    Ed().Redo();
    EXPECT_EQ(Dump(), typed);
    EXPECT_EQ(Caret(), "0:4");
  }
}

// Marks are kept as a start, counted from 1, and a length. The x typed at offset 2 lies before
// both, so their starts go from 4 and 7 to 5 and 8 while the lengths stay 2.
TEST_F(EditOperationsTest, ATypedCharacterShiftsTheSpellingMarksAfterItAndIsAnnouncedOnce) {
  Load(R"(0 "ab cd ef")", 0, 2);
  Ed().GetItem(0)->AddMisspelling(4, 2);  // "cd"
  Ed().GetItem(0)->AddMisspelling(7, 2);  // "ef"
  int announced = 0;
  // The handler refers to a local variable, so it is taken off again before the test ends.
  Editor->OnItemAction = [&](platform::TObject*, richdoc::TDVItemAction a, richdoc::TCustomDVItemInfo*,
                             platform::AnsiString& text, richdoc::TCustomDVData*) {
    if (a != richdoc::dviaTextModifying) return;
    ++announced;
    EXPECT_EQ(std::string(text), "axb cd ef") << "the notice sees the new text";
  };
  Ed().SetCurTextStyle(0);
  Ed().KeyPress('x');
  Editor->OnItemAction = nullptr;
  EXPECT_EQ(announced, 1);
  std::vector<std::pair<int, int>> marks;
  // The list is reached through a pointer that is dereferenced below, so a null must end the test
  // here.
  ASSERT_NE(Ed().GetItem(0)->WordPainters(), nullptr);
  for (const auto& p : *Ed().GetItem(0)->WordPainters()) {
    // The cast relies on the item having no painters but the misspellings added above.
    const auto& m = static_cast<const richdoc::TDVWordMisspellPainter&>(*p);
    marks.push_back({m.WordStart, m.WordLength});
  }
  EXPECT_EQ(marks, (std::vector<std::pair<int, int>>{{5, 2}, {8, 2}}));
}

// Follows the system caret through three states: no focus, focus, and focus in a read-only editor
// that hides it. Its window tells whether this editor is showing it.
TEST_F(EditOperationsTest, TheFocusedEditorShowsTheSystemCaretUnlessReadOnlyHidesIt) {
  platform::TCaret& caret = platform::WindowSystem().Caret();
  Load(R"(0 "abcd")", 0, 2);
  Ed().PlaceCaretAtItem(0, 2, false);
  EXPECT_NE(caret.Window(), Editor->Handle()) << "no caret without the focus";
  Editor->SetFocus();
  // Lets the pending messages of the focus change be handled before the caret is placed again.
  Driver.RunUntilIdle();
  Ed().PlaceCaretAtItem(0, 3, false);
  EXPECT_EQ(caret.Window(), Editor->Handle());
  // CaretOffs indexes Positions, and is -1 when there are no draw lines; placing the caret just
  // before makes it usable here.
  const TDVCharPos& pos = Ed().CaretState().Positions[static_cast<size_t>(Ed().CaretState().CaretOffs)];
  // Positions are in document coordinates, so the scroll offset is taken off; the caret is drawn
  // one pixel to the left of the position.
  EXPECT_EQ(caret.Pos().X, pos.X + pos.Shift - 1 - Ed().GetHScrollPos());
  EXPECT_EQ(Ed().CaretState().CaretHeight, Ed().DrawLines().GetItem(0)->Height + 2);

  Ed().EditorSettings().ReadOnly = true;
  // The option stays set to the end of the test, so clearing ReadOnly later is enough to bring the
  // caret back at its next move.
  Ed().EditorSettings().Options |= dvoHideReadOnlyCaret;
  Ed().PlaceCaretAtItem(0, 2, false);
  EXPECT_NE(caret.Window(), Editor->Handle()) << "hidden in a read-only editor";
  Ed().MoveCaretRight(false, false);
  EXPECT_EQ(Caret(), "0:3") << "the caret still moves";
  Ed().EditorSettings().ReadOnly = false;
  Ed().MoveCaretRight(false, false);
  EXPECT_EQ(caret.Window(), Editor->Handle());
}

// The inserted marker names list style 1 but must count on from the markers of style 0, since
// their levels have the same type and format.
TEST_F(EditOperationsTest, AMarkerInsertedAtTheCaretJoinsTheListBefore) {
  // List style 1 is list style 0 again: a marker of it continues the numbers of list 0.
  richdoc::TDVListLevel& level = *Sheet->ListStyles().Add()->Levels().Add();
  level.SetListType(richdoc::dvlstDecimal);
  level.SetFormatString("%0:s.");
  auto insertMarker = [](TDVEditDVData& d) {
    // Closes at the end of the lambda, so the group is complete when Run counts groups. In the
    // case where nothing is inserted it must vanish without a trace.
    TDVEditGroup group(d, dvukInsert);
    // True is expected in every case, also for a caret inside text, where the document stays
    // unchanged; the result doesn't tell whether a marker was added.
    EXPECT_TRUE(d.InsertItemAtCaret(richdoc::TDVMarkerItemInfo::CreateForList(1, 0, 1, false), {}, false, false));
  };
  const TEditCase cases[] = {
      {"into an empty paragraph after a list paragraph", R"(-11 "1." | 0j "ab" | 0 "" | -11 "2." | 0j "cd")", 2, 1,
       -1, 0, insertMarker, R"(-11 "1." | 0j "ab" | -11 "2." | -11 "3." | 0j "cd")", "4:1", 0},
      {"into the empty text of a list paragraph: it replaces that marker", R"(-11 "1." | 0j "ab" | -11 "2." | 0j "")",
       3, 1, -1, 0, insertMarker, R"(-11 "1." | 0j "ab" | -11 "2.")", "2:1", 0},
      {"into text: nothing", R"(0 "ab")", 0, 2, -1, 0, insertMarker, R"(0 "ab")", "0:2", 0},
  };
  for (const TEditCase& c : cases) Run(c);
}

// The caret is normally the item's height plus 2, as the test of the focused editor shows; here
// that would exceed the limit.
TEST_F(EditOperationsTest, TheCaretOfAVeryHighLineIsHeldTo1000Pixels) {
  // Changed before Load so that the document is laid out with the large size.
  Sheet->TextStyles().Items(5)->SetSize(1500);
  Load(R"(5 "ab")", 0, 2);
  Editor->SetFocus();
  Driver.RunUntilIdle();
  Ed().PlaceCaretAtItem(0, 2, false);
  // Without an item higher than the limit the check below would prove nothing about it.
  ASSERT_GT(Ed().DrawLines().GetItem(0)->Height, 1000);
  EXPECT_EQ(Ed().CaretState().CaretHeight, 1000);
}

TEST_F(EditOperationsTest, AMarkerWhoseNumberGrewIsLaidOutAgain) {
  // The ninth paragraph becomes the tenth: "10." is wider than "9." and its text moves right.
  std::string nine;
  // Builds nine paragraphs of a marker and a text, with a separator before all but the first.
  for (int i = 1; i <= 9; ++i)
    nine += std::string(i > 1 ? " | " : "") + "-11 \"" + std::to_string(i) + ".\" | 0j \"ab\"";
  // The caret is at the end of the first paragraph's text, so Enter there raises the number of
  // every marker after it, not just the last.
  Load(nine, 1, 3);
  Ed().PressEnter(false);
  EXPECT_EQ(Dump().substr(Dump().rfind("-11")), R"(-11 "10." | 0j "ab")");
  ExpectLinesOfFullFormat();
  Ed().Undo();
  ExpectLinesOfFullFormat("undo");
  Ed().Redo();
  ExpectLinesOfFullFormat("redo");
}

// The first argument is an item of the paragraph to copy from, the second the place for the copy.
// Item 2 has no marker in its paragraph, so the first call returns false; item 1 does, and its
// copy goes in before "cd" and is numbered "2.".
TEST_F(EditOperationsTest, CopyListMarkerCopiesTheParagraphsMarkerOnly) {
  Load(R"(-11 "1." | 0j "ab" | 0 "cd")");
  // Starts as true so that the check further down shows the call itself setting it to false.
  bool full = true;
  EXPECT_FALSE(Ed().CopyListMarker(2, 3, false, full)) << "a paragraph without a marker";
  EXPECT_TRUE(Ed().CopyListMarker(1, 2, false, full));
  EXPECT_FALSE(full);
  EXPECT_EQ(Dump(), R"(-11 "1." | 0j "ab" | -11 "2." | 0 "cd")") << "the copy starts a paragraph of its own";
  // Undo can't take this copy back, as no group is opened for it here.
  EXPECT_EQ(Rec().UndoList().Count(), 0) << "not recorded";
}

}  // namespace
}  // namespace richedit
