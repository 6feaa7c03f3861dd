// Typing, Enter, Delete and Backspace: each key from a document and a caret gives the document,
// the caret and the beeps expected; undoing it gives the document back exactly, redoing it
// makes the edit again.
#include <functional>

#include "UndoFixture.h"

namespace richedit {
namespace {

// One row of the key table. Offsets count from 1 and name the place before a character, so offset
// 2 in "ac" lies between the letters and offset 3 after both.
struct TKeyCase {
  const char* Name;
  const char* Before;
  int CaretItem, CaretOffs;
  // Works on the loaded document. It may also set current styles first, or check them while the
  // edit still stands, since Run undoes and redoes it afterwards.
  std::function<void(TDVEditDVData&)> Key;
  const char* After;
  const char* CaretAfter;
  // How many beeps the key adds. A row that expects a beep also expects an unchanged document, and
  // Run skips undo and redo for it.
  int Beeps;
};

// Paragraph styles 1 (followed by style 0), 2 (read-only) and 3 (no returns), text style 2
// modify-protected.
class EnterDeleteTest : public EditDataTest {
protected:
  void SetUp() override {
    EditDataTest::SetUp();
    while (Sheet->ParaStyles().Count() < 4) Sheet->ParaStyles().Add();
    // Plain Enter at the end of a style 1 paragraph therefore starts a style 0 paragraph, while
    // Shift+Enter stays in style 1.
    Sheet->ParaStyles().Items(1)->SetNextParaNo(0);
    Sheet->ParaStyles().Items(2)->SetOptions(richdoc::dvpaoReadOnly);
    Sheet->ParaStyles().Items(3)->SetOptions(richdoc::dvpaoDoNotWantReturns);
    while (Sheet->TextStyles().Count() < 3) Sheet->TextStyles().Add();
    richdoc::TFontInfo& prot = *Sheet->TextStyles().Items(2);
    prot.SetFontName(platform::AnsiString(platform::TestFontName));
    prot.SetSize(12);
    // Backspace inside "abc" of this style must beep and leave text and caret as they were.
    prot.SetProtection(richdoc::dvprModifyProtect);
  }

  // Loads the row's document, presses the key, compares document, caret, beeps and line layout,
  // then goes one step back and one step forward through the undo list.
  void Run(const TKeyCase& c) {
    SCOPED_TRACE(c.Name);
    Load(c.Before, c.CaretItem, c.CaretOffs);
    // Taken after Load, so that undo is compared with what the document really dumped and not with
    // the text of the row.
    const std::string before = Dump(), caretBefore = Caret();
    // The beep count runs on from row to row, so only the difference belongs to this key.
    const int beeps = Beeps();
    // Typing uses the current text style, which is set here to the caret item's. The inner max
    // guards against a negative caret item, the outer one against items with negative styles:
    // after the break item of style -1 the current style becomes 0, and the typed "x" is a style 0
    // item.
    Ed().SetCurTextStyle(std::max(0, Ed().GetItemStyle(std::max(0, Ed().GetCaretItemNo()))));
    c.Key(Ed());
    EXPECT_EQ(Dump(), c.After);
    EXPECT_EQ(Caret(), c.CaretAfter);
    EXPECT_EQ(Beeps() - beeps, c.Beeps);
    // Must come before the undo below, because it judges the lines left by the key's own partial
    // reformat.
    ExpectLinesOfFullFormat("the partial reformat left other lines than a full one");
    // A refused key or one that changes nothing has no edit to take back, so asking for CanUndo
    // would fail. Backspace before the first item is such a row: no beep, yet the same document.
    if (c.Beeps > 0 || before == c.After) return;
    // An ASSERT, so that Undo isn't called with nothing to undo. It leaves Run only, and the next
    // rows still run.
    ASSERT_TRUE(Ed().CanUndo());
    // A single Undo has to restore everything, which shows that the key made one group even where
    // it split, joined or deleted several items.
    Ed().Undo();
    EXPECT_EQ(Dump(), before) << "undo";
    EXPECT_EQ(Caret(), caretBefore) << "undo puts the caret back";
    ASSERT_TRUE(Ed().CanRedo());
    Ed().Redo();
    EXPECT_EQ(Dump(), c.After) << "redo";
  }
};

void Type(TDVEditDVData& d, const char* text) { d.TypeText(platform::AnsiString(text)); }

TEST_F(EnterDeleteTest, KeysChangeTheDocumentAsOneUndoGroup) {
  const TKeyCase cases[] = {
      {"type a character", R"(0 "ac")", 0, 2, [](TDVEditDVData& d) { Type(d, "b"); }, R"(0 "abc")", "0:3", 0},
      {"type several characters: the caret goes after them", R"(0 "ad")", 0, 2,
       [](TDVEditDVData& d) { Type(d, "bc"); }, R"(0 "abcd")", "0:4", 0},
      {"type in another style: a new item", R"(0 "ac")", 0, 2,
       [](TDVEditDVData& d) {
         // Set inside the key, since Run has just made the caret item's style current. The typed
         // "b" can't join text of style 0, so "ac" is cut into three items on one line.
         d.SetCurTextStyle(1);
         Type(d, "b");
       },
       R"(0 "a" | 1j "b" | 0j "c")", "1:2", 0},
      {"type after a picture-less break item: a new item", R"(0 "a" | -1 "")", 1, 1,
       [](TDVEditDVData& d) { Type(d, "x"); }, R"(0 "a" | -1 "" | 0 "x")", "2:2", 0},
      {"type in a read-only paragraph", R"(0/2 "ab")", 0, 2, [](TDVEditDVData& d) { Type(d, "x"); }, R"(0/2 "ab")",
       "0:2", 1},
      {"Enter inside text splits it", R"(0 "abcd" @5)", 0, 3, [](TDVEditDVData& d) { d.PressEnter(false); },
       R"(0 "ab" @5 | 0 "cd" @5)", "1:1", 0},
      {"Shift+Enter inside text: a new line", R"(0 "abcd")", 0, 3, [](TDVEditDVData& d) { d.PressEnter(true); },
       R"(0 "ab" | 0n "cd")", "1:1", 0},
      {"Enter at the end: a new empty paragraph", R"(0 "ab" | 0 "cd")", 0, 3,
       [](TDVEditDVData& d) { d.PressEnter(false); }, R"(0 "ab" | 0 "" | 0 "cd")", "1:1", 0},
      {"Enter at the end of tagged text: the new line takes the tag", R"(0 "ab" @5)", 0, 3,
       [](TDVEditDVData& d) { d.PressEnter(false); }, R"(0 "ab" @5 | 0 "" @5)", "1:1", 0},
      {"Enter at the start: an empty paragraph before", R"(0 "ab" | 0 "cd")", 1, 1,
       [](TDVEditDVData& d) { d.PressEnter(false); }, R"(0 "ab" | 0 "" | 0 "cd")", "2:1", 0},
      {"Enter between joined items: a break before the next", R"(0 "ab" | 1j "cd")", 1, 1,
       [](TDVEditDVData& d) { d.PressEnter(false); }, R"(0 "ab" | 1 "cd")", "1:1", 0},
      {"Enter at the end of a paragraph whose style names the next one", R"(0/1 "ab")", 0, 3,
       [](TDVEditDVData& d) {
         d.PressEnter(false);
         // Checked here because the current paragraph style is not part of the dump that Run
         // compares.
         EXPECT_EQ(d.CurrentStyles().ParaStyleNo, 0);
       },
       R"(0/1 "ab" | 0 "")", "1:1", 0},
      {"Shift+Enter keeps the paragraph style", R"(0/1 "ab")", 0, 3,
       [](TDVEditDVData& d) {
         d.PressEnter(true);
         EXPECT_EQ(d.CurrentStyles().ParaStyleNo, 1);
       },
       R"(0/1 "ab" | 0/1n "")", "1:1", 0},
      {"Enter in a paragraph that wants no returns", R"(0/3 "ab")", 0, 2, [](TDVEditDVData& d) { d.PressEnter(false); },
       R"(0/3 "ab")", "0:2", 1},
      {"Backspace deletes the character before", R"(0 "abc")", 0, 3, [](TDVEditDVData& d) { d.PressBackspace(false); },
       R"(0 "ac")", "0:2", 0},
      {"Backspace at a paragraph start joins the paragraphs", R"(0 "ab" | 0 "cd")", 1, 1,
       [](TDVEditDVData& d) { d.PressBackspace(false); }, R"(0 "abcd")", "0:3", 0},
      {"Backspace at the start of another style continues the line", R"(0 "ab" | 1 "cd")", 1, 1,
       [](TDVEditDVData& d) { d.PressBackspace(false); }, R"(0 "ab" | 1j "cd")", "0:3", 0},
      {"Backspace in an empty paragraph deletes it", R"(0 "ab" | 0 "")", 1, 1,
       [](TDVEditDVData& d) { d.PressBackspace(false); }, R"(0 "ab")", "0:3", 0},
      {"Backspace after an empty paragraph deletes that one", R"(0 "" | 0/1 "cd")", 1, 1,
       [](TDVEditDVData& d) { d.PressBackspace(false); }, R"(0/1 "cd")", "0:1", 0},
      {"Backspace at a page break removes only the break", R"(0 "ab" | 0b "cd")", 1, 1,
       [](TDVEditDVData& d) { d.PressBackspace(false); }, R"(0 "ab" | 0 "cd")", "1:1", 0},
      {"Backspace taking a whole line keeps its checkpoint on the empty line", R"(0 "ab" | 0 "c" #c)", 1, 2,
       [](TDVEditDVData& d) { d.PressBackspace(false); }, R"(0 "ab" | 0 "" #c)", "1:1", 0},
      {"Backspace before the first item does nothing", R"(0 "ab")", 0, 1,
       [](TDVEditDVData& d) { d.PressBackspace(false); }, R"(0 "ab")", "0:1", 0},
      {"Ctrl+Backspace deletes the word", R"(0 "ab cd")", 0, 6, [](TDVEditDVData& d) { d.PressBackspace(true); },
       R"(0 "ab ")", "0:4", 0},
      {"Ctrl+Backspace over trailing spaces takes the whole text", R"(0 "ab  ")", 0, 5,
       [](TDVEditDVData& d) { d.PressBackspace(true); }, R"(0 "")", "0:1", 0},
      {"Backspace taking a whole joined item", R"(0 "ab" | 1j "c" | 0j "de")", 1, 2,
       [](TDVEditDVData& d) { d.PressBackspace(false); }, R"(0 "abde")", "0:3", 0},
      {"Backspace at the start of a paragraph holding a paragraph checkpoint", R"(0 "ab" | 0 "cd" #p!)", 1, 1,
       [](TDVEditDVData& d) { d.PressBackspace(false); }, R"(0 "ab" | 0 "cd" #p!)", "1:1", 1},
      {"Backspace in a modify-protected item", R"(2 "abc")", 0, 3, [](TDVEditDVData& d) { d.PressBackspace(false); },
       R"(2 "abc")", "0:3", 1},
      {"Delete deletes the character after", R"(0 "abc")", 0, 2, [](TDVEditDVData& d) { d.PressDelete(); },
       R"(0 "ac")", "0:2", 0},
      {"Delete at a paragraph end joins the next paragraph", R"(0 "ab" | 0 "cd")", 0, 3,
       [](TDVEditDVData& d) { d.PressDelete(); }, R"(0 "abcd")", "0:3", 0},
      {"Delete at the end of the last item does nothing", R"(0 "ab")", 0, 3, [](TDVEditDVData& d) { d.PressDelete(); },
       R"(0 "ab")", "0:3", 0},
      {"Delete in an empty last paragraph removes it", R"(0 "ab" | 0 "")", 1, 1,
       [](TDVEditDVData& d) { d.PressDelete(); }, R"(0 "ab")", "0:3", 0},
      {"Delete before a joined item takes its first character", R"(0 "ab" | 1j "cd")", 0, 3,
       [](TDVEditDVData& d) { d.PressDelete(); }, R"(0 "ab" | 1j "d")", "0:3", 0},
  };
  for (const TKeyCase& c : cases) Run(c);
}

// Typing one character per call extends a single record, but undo still goes back character by
// character.
TEST_F(EnterDeleteTest, TypedCharactersAtOnePlaceAreOneTypingRun) {
  Load(R"(0 "ad")", 0, 2);
  Type(Ed(), "b");
  Type(Ed(), "c");
  EXPECT_EQ(Dump(), R"(0 "abcd")");
  EXPECT_EQ(Caret(), "0:4");
  // One record stands for both characters. The two undos below shorten "abcd" to "abd" and then to
  // "ad", so a record count is not a count of undo steps.
  EXPECT_EQ(Rec().UndoList().Count(), 1);
  Ed().Undo();
  EXPECT_EQ(Dump(), R"(0 "abd")");
  Ed().Undo();
  EXPECT_EQ(Dump(), R"(0 "ad")");
  EXPECT_EQ(Caret(), "0:2");
  Ed().Redo();
  Ed().Redo();
  EXPECT_EQ(Dump(), R"(0 "abcd")");
}

TEST_F(EnterDeleteTest, TypingAWrappingParagraphKeepsTheLinesOfAFullFormat) {
  // 8 pixels a character in a 200-pixel view: the text wraps; typing moves words between lines.
  Load(R"(0 "aaaa bbbb cccc dddd eeee ffff gggg")", 0, 5);
  // Twelve separate calls make twelve partial reformats, each starting from the lines the one
  // before left. The text grows from 34 to 46 characters, and the caret moves from 5 to 17.
  for (int i = 0; i < 12; ++i) Type(Ed(), "x");
  EXPECT_EQ(Dump(), R"(0 "aaaaxxxxxxxxxxxx bbbb cccc dddd eeee ffff gggg")");
  EXPECT_EQ(Caret(), "0:17");
  ExpectLinesOfFullFormat();
}

}  // namespace
}  // namespace richedit

namespace richedit {
namespace {

// Keys at one place of a long wrapped paragraph (25 characters a line): after each key the draw
// lines and the items' first lines are those of a full format, while the words move between lines.
struct TWrapCase {
  // The rows hold no expected text: the check compares the lines with those of a full format, so a
  // new row needs only a start and some keys.
  const char* Name;
  // Points into strings local to the test, which must outlive the table of rows.
  const char* Before;
  int CaretItem, CaretOffs;
  const char* Keys;  // characters typed; '<' Backspace, '>' Delete
};

class WrapReformatTest : public EnterDeleteTest {
protected:
  // Writes the number of the first draw line of each item, in item order. An item whose words
  // moved to other lines without its number being updated shows up here even if the lines
  // themselves are right.
  std::string FirstLines() const {
    std::string out;
    for (int i = 0; i < Ed().GetItemCount(); ++i) out += std::to_string(Ed().GetItem(i)->DrawItemNo) + " ";
    return out;
  }
};

TEST_F(WrapReformatTest, KeysInALongParagraphLeaveTheLinesOfAFullFormat) {
  const std::string words =
      "0 \"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma tau "
      "upsilon phi chi psi omega one two three four five six seven eight nine ten\"";
  // The second item continues the paragraph, so typing in the first one must also shift the line
  // number stored in the second.
  const std::string twoItems = words + " | 0j \" eleven twelve thirteen fourteen fifteen sixteen seventeen\"";
  const TWrapCase cases[] = {
      {"a word pushed to the next line", words.c_str(), 0, 30, "xxxxxx"},
      {"a space splits a long word", words.c_str(), 0, 60, " x y"},
      {"a long word takes whole lines", words.c_str(), 0, 40, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
      {"at the start of a line", words.c_str(), 0, 26, "qq"},
      {"a line becomes shorter", words.c_str(), 0, 36, "<<<<<<"},
      {"words come back up", words.c_str(), 0, 30, ">>>>>>>>>"},
      {"Backspace over line starts", words.c_str(), 0, 80, "<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<"},
      {"Delete over line starts", words.c_str(), 0, 40, ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>"},
      {"in the last line", words.c_str(), 0, 150, "zz zz"},
      {"before a joined item", twoItems.c_str(), 0, 100, "abc def"},
  };
  for (const TWrapCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(c.Before, c.CaretItem, c.CaretOffs);
    // These rows don't go through Run, so the typing style has to be set here.
    Ed().SetCurTextStyle(0);
    // The keys act on one document in turn without reloading, so an error left by one reformat
    // would be carried into the next.
    for (const char* k = c.Keys; *k; ++k) {
      SCOPED_TRACE(std::string("key ") + *k);
      if (*k == '<')
        Ed().PressBackspace(false);
      else if (*k == '>')
        Ed().PressDelete();
      else
        Type(Ed(), std::string(1, *k).c_str());
      // Both strings are taken before FreshLines formats the document anew. FirstLines is read
      // again after that, and then gives the numbers of the full format to compare with.
      const std::string lines = Lines(), firstLines = FirstLines();
      // Stops at the first wrong key, which the traces name, since later keys would only build on
      // wrong lines.
      ASSERT_EQ(lines, FreshLines());
      ASSERT_EQ(firstLines, FirstLines());
    }
  }
}

}  // namespace
}  // namespace richedit
