// Edits of list paragraphs, of the selection and of typed keys: each from a document, a caret
// (or a selection) gives the document, the caret and the beeps expected; undone it gives the
// document back exactly, redone the edit again, and every time the draw lines are those of a
// full format (marker numbers that changed are laid out again too).
#include <functional>

#include "UndoFixture.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/lists/ListLevel.h"

namespace richedit {
namespace {

struct TEditCase {
  const char* Name;
  const char* Before;
  int CaretItem, CaretOffs;
  int SelItem, SelOffs;  // the selection's other end (-1: none)
  std::function<void(TDVEditDVData&)> Edit;
  const char* After;
  const char* CaretAfter;
  int Beeps;
};

// List style 0 numbers "1.", "2.", ...; paragraph style 2 is read-only; text style 2 is
// modify-protected, 3 delete-protected, 4 protected from starting a paragraph.
class EditOperationsTest : public EditDataTest {
protected:
  void SetUp() override {
    EditDataTest::SetUp();
    richdoc::TDVListLevel& level = *Sheet->ListStyles().Add()->Levels().Add();
    level.SetListType(richdoc::dvlstDecimal);
    level.SetFormatString("%0:s.");
    while (Sheet->ParaStyles().Count() < 3) Sheet->ParaStyles().Add();
    Sheet->ParaStyles().Items(2)->SetOptions(richdoc::dvpaoReadOnly);
    const richdoc::TDVProtectOptions protections[] = {richdoc::dvprModifyProtect, richdoc::dvprDeleteProtect,
                                                      richdoc::dvprParaStartProtect};
    for (richdoc::TDVProtectOptions p : protections) {
      richdoc::TFontInfo& style = *Sheet->TextStyles().Add();
      style.SetFontName(platform::AnsiString(platform::TestFontName));
      style.SetSize(12);
      style.SetProtection(p);
    }
  }

  void Run(const TEditCase& c) {
    SCOPED_TRACE(c.Name);
    Load(c.Before, c.CaretItem, c.CaretOffs);
    if (c.SelItem >= 0) Ed().SetSelectionBounds(c.CaretItem, c.CaretOffs, c.SelItem, c.SelOffs);
    const std::string before = Dump();
    const int beeps = Beeps();
    Ed().SetCurTextStyle(std::max(0, Ed().GetItemStyle(std::max(0, Ed().GetCaretItemNo()))));
    const size_t groups = static_cast<size_t>(Rec().UndoList().Count());
    c.Edit(Ed());
    EXPECT_EQ(Dump(), c.After);
    EXPECT_EQ(Caret(), c.CaretAfter);
    EXPECT_EQ(Beeps() - beeps, c.Beeps);
    EXPECT_EQ(Lines(), FreshLines()) << "the reformat left other lines than a full one";
    if (c.Beeps > 0 || before == c.After) {
      EXPECT_EQ(static_cast<size_t>(Rec().UndoList().Count()), groups) << "a refused edit leaves no undo group";
      return;
    }
    EXPECT_EQ(static_cast<size_t>(Rec().UndoList().Count()), groups + 1) << "one undo group";
    Ed().Undo();
    EXPECT_EQ(Dump(), before) << "undo";
    EXPECT_EQ(Lines(), FreshLines()) << "undo";
    ASSERT_TRUE(Ed().CanRedo());
    Ed().Redo();
    EXPECT_EQ(Dump(), c.After) << "redo";
    EXPECT_EQ(Lines(), FreshLines()) << "redo";
  }
};

const char* const ThreeItems = R"(-11 "1." | 0j "ab" | -11 "2." | 0j "cd" | -11 "3." | 0j "ef")";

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
  };
  for (const TEditCase& c : cases) Run(c);
}

TEST_F(EditOperationsTest, CopyListMarkerCopiesTheParagraphsMarkerOnly) {
  Load(R"(-11 "1." | 0j "ab" | 0 "cd")");
  bool full = true;
  EXPECT_FALSE(Ed().CopyListMarker(2, 3, false, full)) << "a paragraph without a marker";
  EXPECT_TRUE(Ed().CopyListMarker(1, 2, false, full));
  EXPECT_FALSE(full);
  EXPECT_EQ(Dump(), R"(-11 "1." | 0j "ab" | -11 "2." | 0 "cd")") << "the copy starts a paragraph of its own";
  EXPECT_EQ(Rec().UndoList().Count(), 0) << "not recorded";
}

}  // namespace
}  // namespace richedit
