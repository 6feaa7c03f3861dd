// Inserting text, text files and stored documents at the caret, paragraph and text styles given to
// the selection, and hyperlink mode. Every edit is undone to the document before it and redone to
// the document after it.
#include <cstdio>
#include <functional>

#include "UndoFixture.h"
#include "platform/base/Stream.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/lists/ListLevel.h"
#include "richdoc/rtf/RTFReaderProperties.h"
#include "richdoc/styles/DVStyle.h"

namespace richedit {
namespace {

// Text styles: 0 plain, 1 a hyperlink, 2 Unicode, 3 plain in another size. Paragraph styles 0 to 2.
class InsertStyleTest : public EditDataTest {
protected:
  void SetUp() override {
    EditDataTest::SetUp();
    while (Sheet->TextStyles().Count() < 4) Sheet->TextStyles().Add();
    for (int i = 2; i < 4; ++i) {
      richdoc::TFontInfo& f = *Sheet->TextStyles().Items(i);
      f.SetFontName(platform::AnsiString(platform::TestFontName));
      // Style 2 gets size 12 and style 3 size 10.
      f.SetSize(i == 2 ? 12 : 10);
    }
    Sheet->TextStyles().Items(2)->SetUnicode(true);
    while (Sheet->ParaStyles().Count() < 3) Sheet->ParaStyles().Add();
    // The conversion the tests install: every style becomes the user data's.
    Ed().StyleConversion() = [](int32_t, int32_t userData, bool, int32_t& newStyleNo) {
      // Ignores the old style, so in these tests the argument of a style conversion is simply the
      // style that comes out.
      newStyleNo = userData;
    };
  }

  // Runs edit on the document as loaded with the caret (or the selection start..caret), checks the
  // document and caret after it, undoes and redoes it.
  void Check(const char* name, const std::string& before, int startItem, int startOffs, int caretItem, int caretOffs,
             const std::function<void()>& edit, const std::string& after, const std::string& caretAfter) {
    // Check ends with the edit redone, or returns early if nothing changed. Callers rely on both
    // when they look at the undo state after it.
    SCOPED_TRACE(name);
    Load(before, caretItem, caretOffs);
    // Load sets a bare caret; a selection is made only if its start differs. The caret is the
    // selection's moving end, so a start behind the caret in the text order gives a forward
    // selection and a start after it a backward one.
    if (startItem != caretItem || startOffs != caretOffs)
      Ed().SetSelectionBounds(startItem, startOffs, caretItem, caretOffs);
    // Taken after loading and selecting, as the state that undo must bring back.
    const std::string dumped = Dump(), caretBefore = Caret();
    edit();
    EXPECT_EQ(Dump(), after);
    EXPECT_EQ(Caret(), caretAfter);
    EXPECT_EQ(Lines(), FreshLines()) << "the partial reformat left other lines than a full one";
    // Without a change there is nothing to undo. Returning here also leaves the undo list
    // untouched for callers that then expect CanUndo to be false.
    if (after == dumped) return;
    ASSERT_TRUE(Ed().CanUndo());
    // One Undo must bring back the whole document, so an edit that fell apart into two groups
    // would fail here.
    Ed().Undo();
    EXPECT_EQ(Dump(), dumped) << "undo";
    EXPECT_EQ(Caret(), caretBefore) << "undo puts the caret back";
    ASSERT_TRUE(Ed().CanRedo());
    Ed().Redo();
    EXPECT_EQ(Dump(), after) << "redo";
  }

  // Text inserted as the editor control does it: in an undo group of insertion.
  void InsertText(const std::string& text, bool unicode, bool caretBefore = false) {
    // Opens the group first, so that all paragraphs and items made by one insertion are undone
    // together.
    Ed().BeginUndoSequence(dvukInsert, true);
    if (unicode)
      Ed().InsertUnicodeTextAtCaret(Utf16(text), false, caretBefore);
    else
      Ed().InsertTextAtCaret(platform::AnsiString(text), false, caretBefore);
  }

  // ASCII with \u2028 and \u2029 written as \x01 and \x02.
  static platform::AnsiString Utf16(const std::string& ascii) {
    std::u16string wide;
    // The cast is right for ASCII only: where char is signed, a byte above 127 would turn into a
    // wrong UTF-16 unit.
    for (const char c : ascii) wide.push_back(c == '\x01' ? u'\u2028' : c == '\x02' ? u'\u2029' : char16_t(c));
    // Packs the UTF-16 units into a byte string, the form InsertUnicodeTextAtCaret takes, with two
    // bytes for each character.
    return richdoc::WideToRawUnicode(wide);
  }
};

struct TTextCase {
  const char* Name;
  const char* Text;
  // Chooses between the 8-bit and the UTF-16 insertion. The two differ for a vertical tab, which
  // stays text in the first and starts a new line in the second.
  bool Unicode;
  // With 4 a tab becomes four spaces in the text; with 0 it becomes an item of style -12.
  int SpacesInTab;
  const char* After;
  const char* CaretAfter;
};

// Each row goes in between the letters of "xy". For "a\r\nb" the "a" joins "x", the pair of
// separators makes one new paragraph, and "b" joins the "y" that was cut off, which leaves the
// caret at 1:2.
TEST_F(InsertStyleTest, InsertedTextIsCutAtEachSeparator) {
  // Two literals are written in two parts, as "a\x01" "b", because b is a hexadecimal digit and
  // would otherwise be read as part of the escape.
  const TTextCase cases[] = {
      {"plain text joins the caret item", "ab", false, 0, R"(0 "xaby")", "0:4"},
      {"CR LF is one paragraph break", "a\r\nb", false, 0, R"(0 "xa" | 0 "by")", "1:2"},
      {"LF CR is one paragraph break", "a\n\rb", false, 0, R"(0 "xa" | 0 "by")", "1:2"},
      {"CR CR makes an empty paragraph", "a\r\rb", false, 0, R"(0 "xa" | 0 "" | 0 "by")", "2:2"},
      {"LF alone", "a\nb", false, 0, R"(0 "xa" | 0 "by")", "1:2"},
      {"a break at the start splits at the caret", "\rb", false, 0, R"(0 "x" | 0 "by")", "1:2"},
      {"a break at the end leaves the caret at the new paragraph", "a\r", false, 0, R"(0 "xa" | 0 "y")", "1:1"},
      {"form feed: a paragraph with a page break", "a\fb", false, 0, R"(0 "xa" | 0b "by")", "1:2"},
      {"vertical tab is text in 8-bit text", "a\vb", false, 0, R"(0 "xa\x0Bby")", "0:5"},
      {"a tab with four spaces in a tab", "a\tb", false, 4, R"(0 "xa    by")", "0:8"},
      {"a tab item without spaces in a tab", "a\tb", false, 0, R"(0 "xa" | -12j "" | 0j "by")", "2:2"},
      {"a tab after a paragraph break starts the paragraph", "a\n\tb", false, 0,
       R"(0 "xa" | -12 "" | 0j "by")", "2:2"},
      {"UTF-16 text in an 8-bit style", "ab", true, 0, R"(0 "xaby")", "0:4"},
      {"UTF-16 CR LF", "a\r\nb", true, 0, R"(0 "xa" | 0 "by")", "1:2"},
      {"UTF-16 vertical tab: a new line", "a\vb", true, 0, R"(0 "xa" | 0n "by")", "1:2"},
      {"U+2028: a new line", "a\x01" "b", true, 0, R"(0 "xa" | 0n "by")", "1:2"},
      {"U+2029: a new paragraph", "a\x02" "b", true, 0, R"(0 "xa" | 0 "by")", "1:2"},
      {"UTF-16 form feed", "a\fb", true, 0, R"(0 "xa" | 0b "by")", "1:2"},
      {"UTF-16 tab item", "a\tb", true, 0, R"(0 "xa" | -12j "" | 0j "by")", "2:2"},
  };
  for (const TTextCase& c : cases) {
    // Set for every row, also to 0, so that the four spaces of one row don't carry over to the
    // next.
    Sheet->SetSpacesInTab(c.SpacesInTab);
    Check(c.Name, R"(0 "xy")", 0, 2, 0, 2, [&] { InsertText(c.Text, c.Unicode); }, c.After, c.CaretAfter);
  }
}

TEST_F(InsertStyleTest, InsertedTextTakesTheCurrentStyles) {
  Check("into a Unicode style: the text becomes UTF-16", R"(0 "xy")", 0, 2, 0, 2,
        [&] {
          // Style 2 differs from the style of "xy", so neither end can merge: "x" and "y" stay
          // items of their own, and the 8-bit input is stored as UTF-16, shown by the u.
          Ed().SetCurTextStyle(2);
          InsertText("a\rb", false);
        },
        R"(0 "x" | 2ju "a" | 2u "b" | 0j "y")", "2:2");
  Check("new paragraphs take the current paragraph style", R"(0/1 "xy")", 0, 2, 0, 2,
        [&] {
          // The current paragraph style applies from the first break on. The "a" joins "x" in
          // style 1, while "b" starts a style 2 paragraph and takes "y" along into it.
          Ed().SetCurParaStyle(2);
          InsertText("a\rb", false);
        },
        R"(0/1 "xa" | 0/2 "by")", "1:2");
  // The text goes in as usual, but the caret stays at offset 2, between "x" and "a".
  Check("the caret may stay before the text", R"(0 "xy")", 0, 2, 0, 2, [&] { InsertText("a\rb", false, true); },
        R"(0 "xa" | 0 "by")", "0:2");
  Check("into an empty document item", R"(0 "")", 0, 1, 0, 1, [&] { InsertText("a\r\nb", false); },
        R"(0 "a" | 0 "b")", "1:2");
  // Items with different tags don't merge even in the same style, so the untagged "ab" cuts "xy"
  // in two and both halves keep tag 7.
  Check("text has no tag of its own", R"(0 "xy" @7)", 0, 2, 0, 2, [&] { InsertText("ab", false); },
        R"(0 "x" @7 | 0j "ab" | 0j "y" @7)", "1:3");
  Check("with the typing tag the first piece takes the caret item's", R"(0 "xy" @7)", 0, 2, 0, 2,
        [&] {
          // Takes over the caret item's tag, and the true passed below makes the insertion use it.
          // Only the first piece gets it: "ab" merges into "x", while "c" has no tag and so stays
          // apart from "y".
          Ed().UpdateTypingTag();
          Ed().BeginUndoSequence(dvukInsert, true);
          Ed().InsertTextAtCaret(platform::AnsiString("ab\rc"), true, false);
        },
        R"(0 "xab" @7 | 0 "c" | 0j "y" @7)", "1:2");
}

TEST_F(InsertStyleTest, TextInsertedInAListContinuesTheList) {
  richdoc::TDVListLevel& level = *Sheet->ListStyles().Add()->Levels().Add();
  level.SetListType(richdoc::dvlstDecimal);
  level.SetFormatString("%0:s.");
  // Markers are items too, so item 1 is the text "xy". Two breaks add two markers, the paragraph
  // of "z" moves from 2 to 4, and the caret lands in item 5 between "c" and "y". Undo has to bring
  // back the old marker numbers as well.
  Check("every new paragraph is led by a copy of the marker", R"(-11 "1." | 0j "xy" | -11 "2." | 0j "z")", 1, 2, 1,
        2, [&] { InsertText("a\rb\rc", false); },
        R"(-11 "1." | 0j "xa" | -11 "2." | 0j "b" | -11 "3." | 0j "cy" | -11 "4." | 0j "z")", "5:2");
}

TEST_F(InsertStyleTest, ListParagraphsOfInsertedTextAreNumberedOnward) {
  richdoc::TDVListLevel& level = *Sheet->ListStyles().Add()->Levels().Add();
  level.SetListType(richdoc::dvlstDecimal);
  level.SetFormatString("%0:s.");
  struct TCase {
    const char* Name;
    const char* Text;
    const char* After;
    const char* Caret;
  };
  // The marker is the first item of its paragraph, so a page break is carried by the marker and
  // not by the text after it. In the last row five breaks make six paragraphs of two items each,
  // which puts the caret into item 11.
  const TCase cases[] = {
      {"a page break starts the marker's paragraph on a new page", "a\fb",
       R"(-11 "1." | 0j "xa" | -11b "2." | 0j "by" | -11 "3." | 0j "z")", "3:2"},
      {"an empty paragraph keeps its marker", "a\r\rb",
       R"(-11 "1." | 0j "xa" | -11 "2." | 0j "" | -11 "3." | 0j "by" | -11 "4." | 0j "z")", "5:2"},
      {"many paragraphs go in at once", "a\rb\rc\rd\re\rf",
       R"(-11 "1." | 0j "xa" | -11 "2." | 0j "b" | -11 "3." | 0j "c" | -11 "4." | 0j "d" | -11 "5." | 0j "e" | )"
       R"(-11 "6." | 0j "fy" | -11 "7." | 0j "z")",
       "11:2"},
  };
  for (const TCase& c : cases)
    Check(c.Name, R"(-11 "1." | 0j "xy" | -11 "2." | 0j "z")", 1, 2, 1, 2, [&] { InsertText(c.Text, false); }, c.After,
          c.Caret);
}

TEST_F(InsertStyleTest, EmptyAndOddTextChangeNothing) {
  Load(R"(0 "xy")", 0, 2);
  InsertText("", false);
  EXPECT_EQ(Dump(), R"(0 "xy")");
  // Three bytes can't be whole UTF-16 units. The call has to throw before it touches the document.
  EXPECT_THROW(Ed().InsertUnicodeTextAtCaret(platform::AnsiString("abc"), false, false), richdoc::EDocViewError);
  EXPECT_EQ(Dump(), R"(0 "xy")");
  // A byte-order mark alone is no text.
  Ed().InsertUnicodeTextAtCaret(platform::AnsiString("\xFF\xFE", 2), false, false);
  EXPECT_EQ(Dump(), R"(0 "xy")");
}

// A document nested where page breaks are not allowed (as a table cell).
class TNoPageBreakData : public TDVEditDVData {
public:
  using TDVEditDVData::TDVEditDVData;
  // Has the signature that TDocViewDVDataClass expects, so that the view can build its data
  // through a plain function pointer.
  static std::unique_ptr<richdoc::TDocViewDVData> Create(richdoc::TCustomDocView* view) {
    return std::make_unique<TNoPageBreakData>(view);
  }
  bool PageBreaksAllowed() const override { return false; }
};

class TNoPageBreakView : public TEditTestView {
public:
  using TEditTestView::TEditTestView;
  // Makes the view create TNoPageBreakData as its document.
  richdoc::TDocViewDVDataClass GetDataClass() const override { return &TNoPageBreakData::Create; }
};

TEST_F(InsertStyleTest, FormFeedWithoutPageBreaksIsAParagraphBreak) {
  auto* view = new TNoPageBreakView(Form);
  view->SetParent(Form);
  view->SetStyle(Sheet);
  view->SetBounds(0, 0, 200, 100);
  Driver.RunUntilIdle();
  TDVEditDVData& ed = view->Ed();
  ed.AddText("xy", 0, 0);
  view->FormatDocument();
  // Equal ends make an empty selection, which is a caret between "x" and "y".
  ed.SetSelectionBounds(0, 2, 0, 2);
  ed.InsertTextAtCaret(platform::AnsiString("a\fb"), false, false);
  ASSERT_EQ(ed.GetItemCount(), 2);
  // The form feed still splits the paragraph, but without the page break it sets in an ordinary
  // document.
  EXPECT_FALSE(ed.GetItem(1)->PageBreakBefore());
  EXPECT_TRUE(ed.IsParaStart(1));
}

TEST_F(InsertStyleTest, TextFromAStreamOrAFile) {
  Check("zero characters become question marks", R"(0 "xy")", 0, 2, 0, 2,
        [&] {
          platform::TMemoryStream stream;
          // The length is given because the string would otherwise end at its zero byte.
          stream.WriteString(std::string("a\0b", 3));
          // Writing leaves the position at the end, and reading starts from the current position.
          stream.SetPosition(0);
          Ed().BeginUndoSequence(dvukInsert, true);
          EXPECT_TRUE(Ed().InsertTextFromStream(stream, false, false));
        },
        R"(0 "xa?by")", "0:5");
  Check("OEM text is read in the ANSI code page", R"(0 "xy")", 0, 2, 0, 2,
        [&] {
          platform::TMemoryStream stream;
          stream.WriteString("\x80\xA0\xF0");  // capital A, small a, capital Io in code page 866
          stream.SetPosition(0);
          Ed().BeginUndoSequence(dvukInsert, true);
          // The true asks for the conversion. In code page 1251 the three letters are C0, E0 and
          // A8, which the dump writes as escapes; the caret moves by three, from 2 to 5.
          EXPECT_TRUE(Ed().InsertTextFromStream(stream, true, false));
        },
        R"(0 "x\xC0\xE0\xA8y")", "0:5");
  Load(R"(0 "xy")", 0, 2);
  platform::TMemoryStream empty;
  // An empty stream counts as success and a file that can't be opened as failure; neither changes
  // the document.
  EXPECT_TRUE(Ed().InsertTextFromStream(empty, false, false));
  EXPECT_FALSE(Ed().InsertTextFromFile("/nonexistent/text.txt", false, false));
  EXPECT_EQ(Dump(), R"(0 "xy")");
  const std::string path = ::testing::TempDir() + "insert-style-test.txt";
  {
    // The inner block closes the file before it is opened again for reading.
    platform::TFileStream file(platform::AnsiString(path), platform::fmCreate);
    file.WriteString("a\r\nb");
  }
  Ed().BeginUndoSequence(dvukInsert, true);
  EXPECT_TRUE(Ed().InsertTextFromFile(platform::AnsiString(path), false, false));
  EXPECT_EQ(Dump(), R"(0 "xa" | 0 "by")");
  EXPECT_EQ(Caret(), "1:2");
  std::remove(path.c_str());
}

// --- stored documents -------------------------------------------------------------------------

TEST_F(InsertStyleTest, DVFGoesInAsOneUndoGroup) {
  Load(R"(0 "PQ" | 0/1 "RS" | 3/1j "T")");
  // The bytes are kept apart from the document, which the following checks load anew. They hold
  // two paragraphs: "PQ", then "RS" with "T" in another text style.
  const platform::AnsiString dvf = richdoc::SaveDVFToString(Ed());
  ASSERT_FALSE(dvf.empty());
  auto insert = [&](const platform::AnsiString& bytes, bool expected) {
    platform::TMemoryStream stream;
    stream.WriteString(bytes);
    stream.SetPosition(0);
    EXPECT_EQ(Ed().InsertDVFAtCaret(stream), expected);
  };
  // The first item merges with the text before the caret, and the cut-off "y" continues the last
  // inserted paragraph, taking its paragraph style 1.
  Check("into the middle of text", R"(0 "xy")", 0, 2, 0, 2, [&] { insert(dvf, true); },
        R"(0 "xPQ" | 0/1 "RS" | 3/1j "T" | 0/1j "y")", "2:2");
  Check("at the end of a paragraph", R"(0 "xy" | 0 "z")", 0, 3, 0, 3, [&] { insert(dvf, true); },
        R"(0 "xyPQ" | 0/1 "RS" | 3/1j "T" | 0 "z")", "2:2");
  Check("into an empty item", R"(0 "")", 0, 1, 0, 1, [&] { insert(dvf, true); },
        R"(0 "PQ" | 0/1 "RS" | 3/1j "T")", "2:2");
  // Check has just redone the insertion, so this is the kind of the redone group.
  EXPECT_EQ(Ed().UndoKind(), dvukInsert);

  // Damaged data: what was read before the damage stays, and undo takes it back.
  const int beeps = Beeps();
  Load(R"(0 "xy")", 0, 2);
  // Three missing bytes spoil the last item, so "T" is not inserted. The items read before it
  // stay, and "PQ" remains beside "x" instead of merging as it does after a complete read.
  insert(dvf.substr(0, dvf.size() - 3), false);
  EXPECT_EQ(Beeps() - beeps, 1);
  EXPECT_EQ(Dump(), R"(0 "x" | 0j "PQ" | 0/1 "RS" | 0/1j "y")");
  EXPECT_EQ(Lines(), FreshLines());
  ASSERT_TRUE(Ed().CanUndo());
  Ed().Undo();
  EXPECT_EQ(Dump(), R"(0 "xy")");
}

TEST_F(InsertStyleTest, RTFGoesInAsOneUndoGroup) {
  richdoc::TDVRTFReaderProperties* settings = Editor->GetRTFReadProperties();
  // Text and paragraphs read then use existing styles of the sheet and add none, which is why the
  // expected dumps show style 0 throughout.
  settings->SetTextStyleMode(richdoc::dvrsUseSpecified);
  settings->SetParaStyleMode(richdoc::dvrsUseSpecified);
  auto insert = [&](const std::string& rtf, bool expected) {
    platform::TMemoryStream stream;
    stream.WriteString(rtf);
    stream.SetPosition(0);
    EXPECT_EQ(Ed().InsertRTFAtCaret(stream), expected);
  };
  Check("two paragraphs into the middle of text", R"(0 "xy")", 0, 2, 0, 2,
        [&] { insert(R"({\rtf1\ansi PQ\par RS})", true); }, R"(0 "xPQ" | 0 "RSy")", "1:3");
  EXPECT_EQ(Ed().UndoKind(), dvukInsert);
  // The line word gives a new line within the paragraph (n), the page word a paragraph with a page
  // break before it (b).
  Check("a page break and a new line", R"(0 "xy")", 0, 3, 0, 3,
        [&] { insert(R"({\rtf1\ansi P\line Q\par\page R})", true); }, R"(0 "xyP" | 0n "Q" | 0b "R")", "2:2");
  Load(R"(0 "xy")", 0, 2);
  platform::TMemoryStream empty;
  EXPECT_TRUE(Ed().InsertRTFAtCaret(empty));
  insert("{\\rtf1 unclosed", false);
  Editor->SetRTFReadProperties(nullptr);
}

// --- styles -----------------------------------------------------------------------------------

TEST_F(InsertStyleTest, ParagraphStylesGoToWholeParagraphs) {
  // As the editor control applies them: in an undo group of paragraph styles.
  auto apply = [&](int32_t value, bool conversion) {
    Ed().BeginUndoSequence(dvukParaStyle, true);
    Ed().ApplyParaStyle(value, conversion);
  };
  // The joined "cd" belongs to the paragraph that "ab" starts, so both items change. The caret
  // given as 1:1 comes out as 0:3, the same place seen from the item before.
  Check("the caret's paragraph", R"(0 "ab" | 3j "cd" | 0 "ef")", 1, 1, 1, 1, [&] { apply(1, false); },
        R"(0/1 "ab" | 3/1j "cd" | 0 "ef")", "0:3");
  Check("every paragraph the selection touches", R"(0 "ab" | 0 "cd" | 0 "ef")", 0, 2, 1, 2,
        [&] { apply(2, false); }, R"(0/2 "ab" | 0/2 "cd" | 0 "ef")", "1:2");
  Check("the style it has already", R"(0/1 "ab")", 0, 1, 0, 1, [&] { apply(1, false); },
        R"(0/1 "ab")", "0:1");
  // The group was opened before the styles were applied, but it must leave no entry behind if
  // every paragraph had the style already.
  EXPECT_FALSE(Ed().CanUndo()) << "no undo group for a change of nothing";
  // Each paragraph converted from its own style; undo gives each its own back.
  Ed().StyleConversion() = [](int32_t old, int32_t, bool, int32_t& n) { n = (old + 1) % 3; };
  // The handler turns 1 into 2 and 2 into 0. The second paragraph is converted too, though the
  // selection only reaches its start.
  Check("a conversion", R"(0/1 "ab" | 0/2 "cd" | 0 "ef")", 0, 1, 1, 1, [&] { apply(0, true); },
        R"(0/2 "ab" | 0 "cd" | 0 "ef")", "1:1");
}

TEST_F(InsertStyleTest, TextStyleConversionSplitsAtTheSelection) {
  // No group is opened here, unlike for paragraph styles: the call has to make its own, or the
  // single Undo in Check would not restore the document.
  auto convert = [&](int32_t to) { Ed().ApplyTextStyleConversion(to); };
  // Offsets 3 to 5 enclose "cd". All three pieces keep tag 4, and the caret goes to the end of the
  // middle one.
  Check("the middle of a word: three items", R"(0 "abcdef" @4)", 0, 3, 0, 5, [&] { convert(3); },
        R"(0 "ab" @4 | 3j "cd" @4 | 0j "ef" @4)", "1:3");
  Check("backwards: the caret stays at the start", R"(0 "abcdef")", 0, 5, 0, 3, [&] { convert(3); },
        R"(0 "ab" | 3j "cd" | 0j "ef")", "1:1");
  // The first piece remains the start of its paragraph, so page break and checkpoint stay with it.
  // The selection reaches the end of the text, so there is no third piece.
  Check("the head keeps the place in the paragraph and the checkpoint", R"(0 "x" | 0b "abcd" #c)", 1, 3, 1, 5,
        [&] { convert(3); }, R"(0 "x" | 0b "ab" #c | 3j "cd")", "2:3");
  Check("to a Unicode style the text is re-encoded", R"(0 "abcd")", 0, 2, 0, 4, [&] { convert(2); },
        R"(0 "a" | 2ju "bc" | 0j "d")", "1:3");
  // Once the styles agree, the three items merge. The caret after "cd" becomes 0:5, past four
  // characters.
  Check("back to the neighbours' style: one item again", R"(0 "ab" | 3j "cd" | 0j "ef")", 1, 1, 1, 3,
        [&] { convert(0); }, R"(0 "abcdef")", "0:5");
  // The tab keeps its own style number -12 and records the text style separately, shown as ~3.
  Check("across items, a tab's text style too", R"(0 "ab" | -12j "" | 0j "cd")", 0, 2, 2, 2, [&] { convert(3); },
        R"(0 "a" | 3j "b" | -12j "" ~3 | 3j "c" | 0j "d")", "3:2");
  Check("the style the text has already", R"(0 "abcd")", 0, 2, 0, 4, [&] { convert(0); }, R"(0 "abcd")", "0:4");
  EXPECT_EQ(Ed().CurrentStyles().TextStyleNo, 0);
  EXPECT_FALSE(Ed().CanUndo()) << "no undo group for a change of nothing";

  Check("an empty caret item takes the style", R"(0 "ab" | 0 "")", 1, 1, 1, 1,
        [&] {
          convert(3);
          EXPECT_EQ(Ed().CurrentStyles().TextStyleNo, 3);
        },
        R"(0 "ab" | 3 "")", "1:1");
  // With a bare caret inside text there is nothing to convert, but the next typed characters will
  // use the new style.
  Load(R"(0 "ab")", 0, 2);
  convert(3);
  EXPECT_EQ(Dump(), R"(0 "ab")");
  EXPECT_EQ(Ed().CurrentStyles().TextStyleNo, 3) << "only the current style changes";
}

TEST_F(InsertStyleTest, ConversionClearsTagsWhenAsked) {
  // Only the converted "bc" loses tag 4; the pieces cut off on either side keep it.
  Ed().EditorSettings().Options |= dvoClearTagOnStyleApp;
  Check("the converted text loses the tag", R"(0 "abcd" @4)", 0, 2, 0, 4,
        [&] { Ed().ApplyTextStyleConversion(3); }, R"(0 "a" @4 | 3j "bc" | 0j "d" @4)", "1:3");
}

// --- hyperlink mode ---------------------------------------------------------------------------

TEST_F(InsertStyleTest, HyperlinkModeBuildsAndDropsTheJumps) {
  Load(R"(0 "go " | 1j "here" | 0j " or " | 1j "there")");
  // Leaves the mode first, so that the counts below come from EnterHyperlinkMode and not from
  // jumps collected earlier.
  Ed().LeaveHyperlinkMode();
  EXPECT_TRUE(Ed().Jumps().empty());
  EXPECT_EQ(Ed().GetState() & richdoc::dvstCollectJumps, 0u);
  // Returns the number of jumps found, one for each of the two items in hyperlink style 1.
  EXPECT_EQ(Ed().EnterHyperlinkMode(false), 2);
  EXPECT_EQ(Ed().Jumps().size(), 2u);
  EXPECT_NE(Ed().GetState() & richdoc::dvstCollectJumps, 0u);
  Ed().LeaveHyperlinkMode();
  EXPECT_TRUE(Ed().Jumps().empty());

  // From here on entering needs the force argument, and leaving no longer clears the jumps.
  Ed().EditorSettings().ReadOnly = true;
  EXPECT_EQ(Ed().EnterHyperlinkMode(false), 0) << "read-only: nothing unless forced";
  EXPECT_TRUE(Ed().Jumps().empty());
  EXPECT_EQ(Ed().EnterHyperlinkMode(true), 2);
  Ed().LeaveHyperlinkMode();
  EXPECT_EQ(Ed().Jumps().size(), 2u) << "a read-only editor stays in the mode";
}

}  // namespace
}  // namespace richedit
