// The editor control under keys and characters as a user types them: typing, the structural keys,
// undo and redo by every shortcut, caret moves leaving the document, tabs, the change gate,
// read-only mode, characters outside the code page and input-method results.
#include "DocViewEditFixture.h"
#include "platform/base/ScopeGuard.h"
#include "platform/ui/windows/KeyboardLayout.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/support/DrawLineInfo.h"
#include "richdoc/text/TextEncoding.h"

namespace richedit {
namespace {

struct TEditorKeyCase {
  const char* Name;
  const char* Doc;
  int CaretItem, CaretOffs;
  std::vector<std::string> Keys;  // a chord, or "type:TEXT"
  const char* TextAfter;
  const char* CaretAfter;
};

class DocViewEditKeysTest : public DocViewEditTest {
protected:
  // "clickend" clicks right of the end of the caret's screen line.
  void Run(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) {
      if (k.rfind("type:", 0) == 0) {
        Driver.TypeText(k.substr(5));
      } else if (k == "clickend") {
        const richdoc::TDVDrawLineInfo& line = *Ed().DrawLines().GetItem(Ed().CaretState().CaretDrawItemNo);
        Driver.Click(Edit->ClientToScreen({Edit->ClientWidth() - 2, line.Top + line.Height / 2 - Ed().GetVScrollPos()}));
        Driver.RunUntilIdle();
      } else {
        Press(k);
      }
    }
  }
  // The case's document, keys, and the text and caret after them.
  void Expect(const TEditorKeyCase& c) {
    SCOPED_TRACE(c.Name);
    Load(c.Doc, c.CaretItem, c.CaretOffs);
    Run(c.Keys);
    EXPECT_EQ(Text(), c.TextAfter);
    EXPECT_EQ(Caret(), c.CaretAfter);
  }
};

TEST_F(DocViewEditKeysTest, KeysEditTheDocument) {
  const TEditorKeyCase cases[] = {
      {"typing", R"(0 "ab")", 0, 2, {"type:xyz"}, "axyzb", "0:5"},
      {"backspace", R"(0 "abc")", 0, 3, {"backspace"}, "ac", "0:2"},
      {"delete", R"(0 "abc")", 0, 2, {"delete"}, "ac", "0:2"},
      {"enter splits the paragraph", R"(0 "abcd")", 0, 3, {"enter"}, "ab | cd", "1:1"},
      {"shift+enter breaks the line", R"(0 "abcd")", 0, 3, {"shift+enter"}, "ab / cd", "1:1"},
      {"backspace at a paragraph start joins", R"(0 "ab" | 0 "cd")", 1, 1, {"backspace"}, "abcd", "0:3"},
      {"ctrl+z takes typed characters back one by one", R"(0 "ab")", 0, 3, {"type:cd", "ctrl+z"}, "abc", "0:4"},
      {"ctrl+z twice takes the run back", R"(0 "ab")", 0, 3, {"type:cd", "ctrl+z", "ctrl+z"}, "ab", "0:3"},
      {"ctrl+y redoes", R"(0 "ab")", 0, 3, {"type:cd", "ctrl+z", "ctrl+y"}, "abcd", "0:5"},
      {"shift+ctrl+z redoes", R"(0 "ab")", 0, 3, {"type:cd", "ctrl+z", "shift+ctrl+z"}, "abcd", "0:5"},
      {"alt+backspace undoes", R"(0 "abc")", 0, 4, {"backspace", "alt+backspace"}, "abc", "0:4"},
      {"shift+alt+backspace redoes", R"(0 "abc")", 0, 4, {"backspace", "alt+backspace", "shift+alt+backspace"}, "ab",
       "0:3"},
      {"undo of enter", R"(0 "abcd")", 0, 3, {"enter", "ctrl+z"}, "abcd", "0:3"},
      {"left, right, home, end", R"(0 "abcd")", 0, 3, {"left", "left", "right", "end", "type:!", "home", "type:^"},
       "^abcd!", "0:2"},
      {"down and up", R"(0 "abcd" | 0 "efgh")", 0, 3, {"down", "type:1", "up", "type:2"}, "abc2d | ef1gh", "0:5"},
      {"ctrl+tab inserts a tab", R"(0 "ab")", 0, 2, {"ctrl+tab"}, "a + <tab> + b", "1:1"},
  };
  for (const TEditorKeyCase& c : cases) Expect(c);
}

// A line sheds its end space from the layout; the caret after a space typed there stays after
// it, at the end of every kind of line.
TEST_F(DocViewEditKeysTest, ASpaceTypedAtALineEndStaysBeforeTheCaret) {
  const std::vector<std::string> twoParagraphs = {"type:first", "enter", "type:second", "up"};
  auto then = [&](std::vector<std::string> keys) {
    std::vector<std::string> all = twoParagraphs;
    all.insert(all.end(), keys.begin(), keys.end());
    return all;
  };
  const TEditorKeyCase cases[] = {
      {"End in an earlier paragraph", "", 0, 1, then({"end", "type: hello"}), "first hello | second", "0:12"},
      {"a click at its end", "", 0, 1, then({"clickend", "type: hello"}), "first hello | second", "0:12"},
      {"words typed one by one", "", 0, 1, then({"end", "type: a", "type: b"}), "first a b | second", "0:10"},
      {"two spaces", "", 0, 1, then({"end", "type:  x"}), "first  x | second", "0:9"},
      {"the space alone", "", 0, 1, then({"end", "type: "}), "first  | second", "0:7"},
      {"the last paragraph", "", 0, 1, {"type:first", "end", "type: hello"}, "first hello", "0:12"},
      {"a wrapped line", R"(0 "aaaa bbbb cccc dddd eeee ffff" | 0 "z")", 0, 1, {"end", "type:xy z"},
       "aaaa bbbb cccc ddddxy z eeee ffff | z", "0:24"},
  };
  for (const TEditorKeyCase& c : cases) Expect(c);
}

TEST_F(DocViewEditKeysTest, ASelectionGoesBeforeWhatReplacesIt) {
  Load(R"(0 "abcd")", 0, 2);
  Press("shift+right");
  Press("shift+right");
  EXPECT_EQ(std::string(Ed().GetSelectedText(false)), "bc");
  Driver.TypeText("X");
  EXPECT_EQ(Text(), "aXd");
  EXPECT_EQ(UndoGroups(), 2) << "the deletion at key-down, the typing at key-press";
  Press("ctrl+z");
  Press("ctrl+z");
  EXPECT_EQ(Text(), "abcd");

  Load(R"(0 "abcd")", 0, 2);
  Press("shift+end");
  Press("backspace");
  EXPECT_EQ(Text(), "a");
  Load(R"(0 "abcd")", 0, 2);
  Press("shift+right");
  Press("ctrl+c");
  EXPECT_EQ(Text(), "abcd") << "copying changes nothing";
  Press("ctrl+x");
  EXPECT_EQ(Text(), "acd");
  EXPECT_EQ(std::string(platform::TClipboard().AsText()), "b");
  Load(R"(0 "abcd")", 0, 2);
  Press("shift+right");
  Press("shift+delete");
  EXPECT_EQ(Text(), "acd") << "Shift+Delete cuts";
}

TEST_F(DocViewEditKeysTest, AnEditSetsModifiedAndEmptiesTheRedoList) {
  Load(R"(0 "ab")", 0, 3);
  int changes = 0;
  Edit->OnChange = [&](platform::TObject*) { ++changes; };
  Driver.TypeText("c");
  EXPECT_TRUE(Edit->Modified());
  EXPECT_EQ(changes, 1);
  Press("ctrl+z");
  EXPECT_EQ(RedoGroups(), 1) << "the undone group waits in the redo list";
  EXPECT_TRUE(Edit->CanRedo());
  Driver.TypeText("d");
  EXPECT_EQ(RedoGroups(), 0);
  EXPECT_EQ(Text(), "abd");
}

TEST_F(DocViewEditKeysTest, UndoWithNothingToUndoBeepsInsteadOfRaising) {
  Load(R"(0 "ab")");
  const int before = Beeps();
  Press("ctrl+z");
  EXPECT_EQ(Beeps(), before + 1);
  EXPECT_EQ(Text(), "ab");
}

TEST_F(DocViewEditKeysTest, TheChangingEventClosesTheGate) {
  Load(R"(0 "ab")", 0, 2);
  Edit->OnChanging = [](TCustomDocViewEdit*, bool& canEdit) { canEdit = false; };
  const int before = Beeps();
  Driver.TypeText("x");
  Press("backspace");
  Press("delete");
  Press("enter");
  EXPECT_EQ(Text(), "ab");
  EXPECT_EQ(Beeps(), before + 4) << "each refusal beeps";
  EXPECT_FALSE(Edit->Modified());
  Edit->OnChanging = nullptr;
  Driver.TypeText("x");
  Edit->OnChanging = [](TCustomDocViewEdit*, bool& canEdit) { canEdit = false; };
  Press("ctrl+z");
  EXPECT_EQ(Text(), "ab") << "undo does not ask the gate";
}

TEST_F(DocViewEditKeysTest, AReadOnlyEditorRefusesEditsAndUndoBeepsTheSystemBeep) {
  Load(R"(0 "ab")", 0, 2);
  Driver.TypeText("x");
  Edit->SetReadOnly(true);
  EXPECT_TRUE(Edit->HyperlinkMode()) << "links are live without Ctrl";
  Sheet->SetUseSound(false);  // the refusal beep is the sheet's; undo's is the system's
  const int before = Beeps();
  Driver.TypeText("y");
  Press("ctrl+z");
  EXPECT_EQ(Text(), "axb");
  EXPECT_EQ(Beeps(), before + 1);
  Edit->SetReadOnly(false);
  EXPECT_FALSE(Edit->HyperlinkMode());
  Press("ctrl+z");
  EXPECT_EQ(Text(), "ab");
}

TEST_F(DocViewEditKeysTest, TabsFollowTheSheetAndTheOptions) {
  Load(R"(0 "ab")", 0, 2);
  Sheet->SetSpacesInTab(4);
  Press("tab");
  EXPECT_EQ(Text(), "a    b");
  Load(R"(0 "ab")", 0, 2);
  Sheet->SetSpacesInTab(0);
  Press("tab");
  EXPECT_EQ(Text(), "a + <tab> + b");
  Load(R"(0 "ab")", 0, 2);
  Edit->SetEditorOptions(dvoCtrlJumps);
  Press("tab");
  EXPECT_EQ(Text(), "ab") << "without dvoWantTabs a plain Tab is not the document's";
  Press("ctrl+tab");
  EXPECT_EQ(Text(), "a + <tab> + b");
}

TEST_F(DocViewEditKeysTest, ReturnsCanBeRefused) {
  Load(R"(0 "abcd")", 0, 3);
  Edit->SetEditorOptions(dvoWantTabs | dvoDoNotWantShiftReturns);
  Press("shift+enter");
  EXPECT_EQ(Text(), "abcd");
  Edit->SetEditorOptions(dvoWantTabs | dvoDoNotWantReturns);
  const int before = Beeps();
  Press("enter");
  EXPECT_EQ(Text(), "abcd");
  EXPECT_EQ(Beeps(), before + 1) << "plain Enter beeps at key-press time";
}

TEST_F(DocViewEditKeysTest, LeavingTheDocumentIsReported) {
  std::vector<TDVGetOutDirection> out;
  Edit->OnCaretGetOut = [&](TCustomDocViewEdit*, TDVGetOutDirection d) { out.push_back(d); };
  Load(R"(0 "ab" | 0 "cd")", 1, 2);
  Press("end");
  Press("down");
  Load(R"(0 "ab" | 0 "cd")", 0, 1);
  Press("left");
  Press("up");
  EXPECT_EQ(out, (std::vector<TDVGetOutDirection>{dvdBottom, dvdDown, dvdLeft, dvdUp}));
}

// In a right-to-left view Left moves as Right does and reports leaving to the right, and the
// other way round; the view keeps the focus through the change of direction.
TEST_F(DocViewEditKeysTest, ArrowsSwapInARightToLeftView) {
  std::vector<TDVGetOutDirection> out;
  Edit->OnCaretGetOut = [&](TCustomDocViewEdit*, TDVGetOutDirection d) { out.push_back(d); };
  Edit->SetBiDiMode(richdoc::dvbdRightToLeft);
  Load(R"(0 "abc")", 0, 2);
  Press("left");
  EXPECT_EQ(Caret(), "0:3");
  Press("right");
  Press("right");
  EXPECT_EQ(Caret(), "0:1");
  Press("right");
  for (int k = 0; k < 4; ++k) Press("left");
  EXPECT_EQ(Caret(), "0:4");
  EXPECT_EQ(out, (std::vector<TDVGetOutDirection>{dvdLeft, dvdRight}));
}

// A character the current style's code page cannot hold goes into the style's Unicode
// counterpart, which the sheet gets when it has none; text that fits stays in the 8-bit style.
TEST_F(DocViewEditKeysTest, CharactersOutsideTheCodePageAndInputMethodResults) {
  const auto utf8 = [this] {
    std::string out;
    for (int i = 0; i < Ed().GetItemCount(); ++i) out += (i > 0 ? "+" : "") + ItemUtf8(i);
    return out;
  };
  const int styles = Sheet->TextStyles().Count();
  Load(R"(0 "ab")", 0, 2);
  Driver.TypeText("ж");
  EXPECT_EQ(utf8(), "aжb");
  Driver.TypeText("α");  // not in code page 1251
  EXPECT_EQ(utf8(), "aж+α+b");
  ASSERT_EQ(Sheet->TextStyles().Count(), styles + 1);
  const richdoc::TFontInfo& counterpart = *Sheet->TextStyles().Items(styles);
  EXPECT_TRUE(counterpart.Unicode());
  EXPECT_TRUE(counterpart.IsEqualEx(*Sheet->TextStyles().Items(0), richdoc::dvfiUnicode));
  EXPECT_EQ(Ed().GetItemStyle(1), styles);
  EXPECT_EQ(Edit->GetCurrentTextStyle(), styles);
  Driver.ComposeText("при", false);
  EXPECT_EQ(utf8(), "aж+α+b") << "text being composed is not the document's yet";
  Driver.ComposeText("привет", true);
  EXPECT_EQ(utf8(), "aж+αпривет+b");
  Press("ctrl+z");
  EXPECT_EQ(utf8(), "aж+α+b") << "the result is one insertion";

  // The counterpart found again: in another place, and for a result the 8-bit style cannot hold.
  Load(R"(0 "cd")", 0, 2);
  Driver.ComposeText("中文", true);
  EXPECT_EQ(utf8(), "c+中文+d");
  EXPECT_EQ(Ed().GetItemStyle(1), styles);
  EXPECT_EQ(Sheet->TextStyles().Count(), styles + 1);
}

TEST_F(DocViewEditKeysTest, AUnicodeDefaultStyleTakesCharactersOutsideTheCodePage) {
  richdoc::TFontInfo* u = Sheet->TextStyles().Add();
  u->Assign(Sheet->TextStyles().Items(0));
  u->SetUnicode(true);
  const int unicodeStyle = Sheet->TextStyles().Count() - 1;
  Sheet->SetDefUnicodeStyle(unicodeStyle);
  Load(R"(0 "ab")", 0, 2);
  Driver.TypeText("α");
  ASSERT_EQ(Ed().GetItemCount(), 3);
  EXPECT_EQ(Ed().GetItemStyle(1), unicodeStyle);
  EXPECT_EQ(std::string(Ed().GetItemTextRaw(1)), std::string("\xB1\x03", 2));
  EXPECT_EQ(Edit->GetCurrentTextStyle(), unicodeStyle);
}

// A layout without an 8-bit code page types in the default Unicode style, a digit too (it
// arrives in the code page); with the usual layout the 8-bit style stays.
TEST_F(DocViewEditKeysTest, ALayoutWithoutACodePageTypesADigitInTheUnicodeStyle) {
  richdoc::TFontInfo* u = Sheet->TextStyles().Add();
  u->Assign(Sheet->TextStyles().Items(0));
  u->SetUnicode(true);
  const int unicodeStyle = Sheet->TextStyles().Count() - 1;
  Sheet->SetDefUnicodeStyle(unicodeStyle);
  const platform::TScopeGuard usual([] { platform::ResetKeyboardLayout(); });
  for (const char* layout : {"am", "us"}) {
    SCOPED_TRACE(layout);
    platform::SwitchKeyboardLayout(platform::KeyboardLayoutOfXkbName(layout));
    Load(R"(0 "ab")", 0, 2);
    Driver.KeyDown('5');
    Driver.TypeText("5");
    Driver.KeyUp('5');
    const bool unicode = std::string(layout) == "am";
    ASSERT_EQ(Ed().GetItemCount(), unicode ? 3 : 1);
    EXPECT_EQ(Edit->GetCurrentTextStyle(), unicode ? unicodeStyle : 0);
    if (unicode) EXPECT_EQ(std::string(Ed().GetItemTextRaw(1)), std::string("5\0", 2));
    else EXPECT_EQ(Text(), "a5b");
  }
}

TEST_F(DocViewEditKeysTest, AMenuAtTheCaretOnAMisspelledWordOpensBelowItsLine) {
  Load(R"(0 "ab" | 0 "cdef gh")", 1, 3);
  platform::TPoint p{7, 9};
  Edit->AdjustPopupMenuPos(p);
  EXPECT_EQ(p, platform::TPoint(7, 9)) << "no mark there";
  Ed().GetItem(1)->AddMisspelling(1, 4);
  Edit->AdjustPopupMenuPos(p);
  const richdoc::TDVDrawLineInfo& line = *Ed().DrawLines().GetItem(1);
  EXPECT_EQ(p, platform::TPoint(7, Edit->ClientToScreen({0, line.Top + line.Height}).Y));
}

TEST_F(DocViewEditKeysTest, CtrlMakesLinksLiveWhileHeld) {
  Load(R"(0 "ab")", 0, 2);
  Driver.KeyDown(platform::VK_LCONTROL);
  EXPECT_TRUE(Edit->HyperlinkMode());
  Driver.KeyUp(platform::VK_LCONTROL);
  EXPECT_FALSE(Edit->HyperlinkMode());
  Edit->SetEditorOptions(dvoWantTabs);
  Driver.KeyDown(platform::VK_LCONTROL);
  EXPECT_FALSE(Edit->HyperlinkMode()) << "without dvoCtrlJumps";
  Driver.KeyUp(platform::VK_LCONTROL);
}

TEST_F(DocViewEditKeysTest, AnotherInputLanguageMakesAStyleOfItsCharsetCurrent) {
  Load(R"(0 "ab")", 0, 2);
  const int styles = Sheet->TextStyles().Count();
  EXPECT_EQ(platform::SendMessage(Edit->Handle(), platform::WM_INPUTLANGCHANGE, 161, 0), 0) << "not asked for";
  Edit->SetEditorOptions(dvoCtrlJumps | dvoWantTabs | dvoAutoSwitchLang);
  EXPECT_EQ(platform::SendMessage(Edit->Handle(), platform::WM_INPUTLANGCHANGE, 161, 0), 1);
  ASSERT_EQ(Sheet->TextStyles().Count(), styles + 1);
  EXPECT_EQ(Edit->GetCurrentTextStyle(), styles);
  EXPECT_EQ(Sheet->TextStyles().Items(styles)->Charset(), 161);
  EXPECT_FALSE(Sheet->TextStyles().Items(styles)->Standard());
  Edit->SetCurrentTextStyle(0);
  EXPECT_EQ(platform::SendMessage(Edit->Handle(), platform::WM_INPUTLANGCHANGE, 161, 0), 1);
  EXPECT_EQ(Sheet->TextStyles().Count(), styles + 1) << "the style made before is found";
  EXPECT_EQ(Edit->GetCurrentTextStyle(), styles);
}

TEST_F(DocViewEditKeysTest, SwitchingTheKeyboardLayoutReachesTheFocusedEditor) {
  Load(R"(0 "ab")", 0, 2);
  Edit->SetEditorOptions(dvoCtrlJumps | dvoWantTabs | dvoAutoSwitchLang);
  Edit->SetFocus();
  platform::SwitchKeyboardLayout(platform::KeyboardLayoutOfXkbName("gr"));
  EXPECT_EQ(Sheet->TextStyles().Items(Edit->GetCurrentTextStyle())->Charset(), 161);
  EXPECT_EQ(richdoc::GetKeyboardCodePage(), 1253);
  // A layout written without an ANSI code page has none: the editor types it as Unicode.
  platform::SwitchKeyboardLayout(platform::KeyboardLayoutOfXkbName("am"));
  EXPECT_EQ(richdoc::GetKeyboardCodePage(), 0);
  platform::ResetKeyboardLayout();
  EXPECT_EQ(richdoc::GetKeyboardCodePage(), 1251);
}

TEST_F(DocViewEditKeysTest, MessagesAndProperties) {
  Load(R"(0 "ab")", 0, 2);
  EXPECT_EQ(platform::SendMessage(Edit->Handle(), platform::WM_GETDLGCODE, 0, 0), 0x80 | 0x01 | 0x04 | 0x02);
  Edit->SetEditorOptions(dvoDoNotWantReturns);
  EXPECT_EQ(platform::SendMessage(Edit->Handle(), platform::WM_GETDLGCODE, 0, 0), 129);
  EXPECT_THROW(Edit->SetTabNavigation(richdoc::dvtnTab), richdoc::EDocViewError);
  EXPECT_EQ(Edit->UndoLimit(), -1);
  EXPECT_EQ(Edit->AcceptDragDropFormats(), 0xBF);
  EXPECT_EQ(Edit->Cursor(), platform::crIBeam);
  EXPECT_EQ(platform::SendMessage(Edit->Handle(), EM_CANUNDO, 0, 0), 0);
  Driver.TypeText("x");
  EXPECT_EQ(platform::SendMessage(Edit->Handle(), EM_CANUNDO, 0, 0), 1);
  EXPECT_EQ(platform::SendMessage(Edit->Handle(), EM_UNDO, 0, 0), 1);
  EXPECT_EQ(Text(), "ab");
  EXPECT_EQ(platform::SendMessage(Edit->Handle(), EM_REDO, 0, 0), 1);
  EXPECT_EQ(Text(), "axb");
}

// A link under the caret is lit as under the mouse, unless the option says not to.
TEST_F(DocViewEditKeysTest, TheCaretOnALinkLightsIt) {
  Load(R"(0 "plain" | 1 "link")", 0, 3);
  EXPECT_EQ(Ed().HoverJumpId(), -1);
  Press("down");
  const int id = Ed().GetItem(1)->JumpID;
  ASSERT_GE(id, 0);
  EXPECT_TRUE(Ed().HoverLit());
  EXPECT_EQ(Ed().HoverJumpId(), id);
  Press("up");
  EXPECT_FALSE(Ed().HoverLit());
  EXPECT_EQ(Ed().HoverJumpId(), -1);

  Edit->SetEditorOptions(Edit->EditorOptions() | dvoNoCaretHighlightJumps);
  Press("down");
  EXPECT_FALSE(Ed().HoverLit());
}

// End, Enter, a letter in a numbered item of an opened document: the letter goes into the new
// item (End stops before the line's last space, which Enter takes along into the new item: an
// item of one space at a line's end keeps a place for the caret).
TEST_F(DocViewEditKeysTest, EnterAtTheEndOfAListItemTypesIntoTheNewItem) {
  for (const int offs : {9, 10, 1}) {
    SCOPED_TRACE(offs);
    LoadRTFDocument("rtfimport_lo_article.rtf");
    const int item = ItemOfText("Меркурий ");
    ASSERT_GT(item, 0);
    ASSERT_EQ(Ed().GetItemStyle(item - 1), richdoc::dvsListMarker);
    Ed().SetSelectionBounds(item, offs, item, offs);
    Driver.RunUntilIdle();
    Press("end");
    Press("enter");
    Driver.TypeText("Z");
    EXPECT_EQ(ItemOfText("Меркурий"), item);
    EXPECT_EQ(Ed().GetItemStyle(item + 1), richdoc::dvsListMarker);
    EXPECT_EQ(ItemOfText("Z "), item + 2) << "the typing lands in the new item, after its marker";
    EXPECT_EQ(Caret(), std::to_string(item + 2) + ":2");
  }
}

// A letter typed into the empty item Enter made in a list gives the item the current paragraph
// style; undoing the letter gives the item back the style it had, redoing gives it the typed one.
TEST_F(DocViewEditKeysTest, UndoneTypingGivesAnEmptyItemBackItsParagraphStyle) {
  LoadRTFDocument("rtfimport_lo_article.rtf");
  const int item = ItemOfText("Луна");
  ASSERT_GT(item, 0);
  Ed().SetSelectionBounds(item, 5, item, 5);
  Driver.RunUntilIdle();
  Press("end");
  Press("enter");
  const int empty = item + 2;
  ASSERT_EQ(Caret(), std::to_string(empty) + ":1");
  ASSERT_EQ(Ed().GetItemLength(empty), 0);
  const int listStyle = Ed().GetItem(empty)->ParaNo, heading = Ed().GetItem(0)->ParaNo;
  ASSERT_NE(heading, listStyle);
  Edit->SetCurrentParaStyle(heading);
  Driver.TypeText("Z");
  ASSERT_EQ(ItemUtf8(empty), "Z");
  EXPECT_EQ(Ed().GetItem(empty)->ParaNo, heading);
  Press("ctrl+z");
  ASSERT_EQ(ItemUtf8(empty), "");
  EXPECT_EQ(Ed().GetItem(empty)->ParaNo, listStyle);
  Press("ctrl+y");
  ASSERT_EQ(ItemUtf8(empty), "Z");
  EXPECT_EQ(Ed().GetItem(empty)->ParaNo, heading);
}

}  // namespace
}  // namespace richedit
