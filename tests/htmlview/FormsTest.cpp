/*
 * Runs HTML form controls through a document as a reader would meet them: a section is built with
 * text and controls, added to the list, laid out and painted onto a bitmap, then clicked and typed
 * into through simulated input. Submissions end in the OnFormSubmit handler, which stores their
 * lines for the tests to compare. Controls get their size in layout but their place and visibility
 * in painting, so tests that use real input call Show first. Other tests read the sizes, marks,
 * colours, focus handling and ownership of the controls directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TableTestDoc.h"
#include "htmlview/layout/FormControls.h"
#include "htmlview/layout/HtmlForm.h"
#include "htmlview/layout/Section.h"
#include "htmlview/layout/SectionList.h"
#include "platform/base/Clock.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/TestFont.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/Memo.h"
#include "platform/ui/controls/RadioButton.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/windows/WinApi.h"

using namespace htmlview;
using platform::AnsiString;
using tabletest::Attr;
using tabletest::Attrs;

namespace {

using TLines = std::vector<std::string>;

// An attribute as written, without a number.
TAttribute Txt(Symb symbol, const char* text) { return Attr(symbol, 0, text); }

// A document in the test font (12 points: glyphs 8 x 16, ascent 13, descent 3, lines of 18;
// the controls' 10 points: glyphs 6 x 13) whose controls sit on a borderless form at the screen's
// origin, so paint, client and screen points agree.
class FormsTest : public ::testing::Test {
protected:
  // Builds the window before the list, because the list needs it as the parent of its controls.
  // The window's font is set to 16 high, which the buttons use; the other controls have the
  // smaller 10-point font.
  void SetUp() override {
    platform::ResetUi();
    Window = platform::TForm::Create<platform::TForm>(&*platform::Application);
    Window->SetBorderStyle(platform::bsNone);
    Window->SetBoundsRect({0, 0, 400, 300});
    Window->Font()->SetName(AnsiString(platform::TestFontName));
    Window->Font()->SetHeight(16);
    Window->Show();
    List = std::make_unique<TSectionList>();
    const AnsiString face(platform::TestFontName);
    List->ApplyFonts(face, face, platform::DEFAULT_CHARSET, platform::clBlack, platform::clBlue, platform::clPurple,
                     platform::clRed, false, platform::clWhite, 12);
    List->SetControlParent(Window);
    // The handler receives the finished lines and only records them, so a test can tell a
    // submission without lines (an empty entry in Submits) from no submission at all (Submits
    // itself empty).
    List->OnFormSubmit = [this](const AnsiString& action, const AnsiString& target, const AnsiString& encType,
                                const AnsiString& method, std::unique_ptr<platform::TStringList> results) {
      TLines lines;
      for (int i = 0; i < results->Count(); ++i) lines.push_back(results->Strings(i));
      Submits.push_back(lines);
      LastCall = action + "|" + target + "|" + encType + "|" + method;
    };
    // The canvas is as large as the window, so a rectangle of 400 x 300 painted here covers the
    // window's whole client area.
    Bitmap.SetPixelFormat(platform::pf32bit);
    Bitmap.SetWidth(400);
    Bitmap.SetHeight(300);
  }
  // The document goes first, while the window that its controls are parented to still exists.
  void TearDown() override {
    List.reset();
    platform::ResetUi();
  }

  // The form is created for the list and handed out by reference. Clearing the list empties its
  // form list too, so the reference must not be used after that.
  ThtmlForm& NewForm(std::initializer_list<TAttribute> attrs = {}) {
    return ThtmlForm::Create(List.get(), Attrs(attrs));
  }
  // A paragraph under construction; Close adds it to the document.
  TSection& Para(const char* text = "") {
    // Starts a new section in Open with the list's own font, so text measures 8 x 16 as the
    // expected positions assume. Call Close before the next Para, or the unfinished section is
    // replaced and lost.
    TMyFont font;
    font.SetName(List->FontName());
    font.SetNormalSize(List->FontSize(), 12);
    Open = std::make_unique<TSection>(List.get(), 0, font, nullptr, jsLeft);
    Text(text);
    return *Open;
  }
  // Source moves on by the length of the text, and by one for a control, so that successive pieces
  // of a section get increasing source positions.
  void Text(const char* text) {
    TokenObj t;
    t.AddRun(text, std::strlen(text), Source);
    Source += static_cast<int32_t>(std::strlen(text));
    Open->AddText(t, false);
  }
  // The cast to a reference throws std::bad_cast when the attributes led to another class than the
  // test names, so a wrong choice of control ends the test here instead of in a later expectation.
  template <class T = TFormControlObj>
  T& Add(ThtmlForm& form, Symb which, std::initializer_list<TAttribute> attrs, bool noBreak = false) {
    TFormControlObj* c = Open->AddFormControl(which, form, Attrs(attrs), List.get(), Source++, noBreak);
    EXPECT_NE(c, nullptr);
    return dynamic_cast<T&>(*c);
  }
  // The reference is taken before the move. Ownership passes to the list but the section itself
  // stays where it is, so the result can still be inspected; Open is null afterwards and needs
  // another Para.
  TSection& Close() {
    TSection& s = *Open;
    List->Add(std::move(Open));
    return s;
  }
  // Returns the height of the laid out document. Widths and heights of controls are valid after
  // this; their windows are placed only by painting.
  int32_t LayOut(int width = 400) {
    int32_t curs = 0, maxWidth = 0;
    return List->DoLayout(&Bitmap.Canvas(), 0, curs, maxWidth, width);
  }
  void Paint() { List->DoPaint(&Bitmap.Canvas(), {0, 0, 400, 300}, 0); }
  // Layout has to come before painting, which uses the positions it computed. Running until idle
  // then lets pending window messages finish, so the controls can take clicks.
  void Show() {
    LayOut();
    Paint();
    Driver.RunUntilIdle();
  }
  // The default point (5, 5) lies inside even the smallest control here, a check box or radio
  // button 13 wide.
  void ClickOn(platform::TControl* c, int x = 5, int y = 5) { Driver.Click(c->ClientToScreen({x, y})); }

  platform::TVirtualClockScope Clock;
  platform::TUiDriver Driver;
  platform::TForm* Window = nullptr;
  std::unique_ptr<TSectionList> List;
  std::unique_ptr<TSection> Open;
  // Any start would do for these tests; what counts is that the positions rise.
  int32_t Source = 100;
  platform::TBitmap Bitmap;
  // One entry for each submission, in order. LastCall below keeps just the latest action, target,
  // encoding and method, joined by bars.
  std::vector<TLines> Submits;
  std::string LastCall;
};

// Changes each kind of control by mouse or keyboard, submits through the button, resets, and
// submits again from code. The two results together show which lines depend on the state and which
// on the button.
TEST_F(FormsTest, FilledFormSubmitsItsLinesAndResetRestoresTheDefaults) {
  ThtmlForm& form = NewForm({Txt(ActionAttr, "quiz.htm"), Txt(MethodAttr, "POST"), Txt(TargetAttr, "main")});
  Para("Name ");
  auto& edit = Add<TEditFormControlObj>(form, InputSy, {Txt(NameAttr, "who"), Txt(ValueAttr, "me")});
  Add(form, InputSy, {Txt(TypeAttr, "hidden"), Txt(NameAttr, "page"), Txt(ValueAttr, "7")});
  // Two names differing in case make one group.
  auto& r1 = Add<TRadioButtonFormControlObj>(
      form, InputSy, {Txt(TypeAttr, "radio"), Txt(NameAttr, "q1"), Txt(ValueAttr, "a"), Attr(CheckedAttr, 0)});
  auto& r2 = Add<TRadioButtonFormControlObj>(form, InputSy,
                                             {Txt(TypeAttr, "RADIO"), Txt(NameAttr, "Q1"), Txt(ValueAttr, "b")});
  auto& r3 = Add<TRadioButtonFormControlObj>(form, InputSy,
                                             {Txt(TypeAttr, "radio"), Txt(NameAttr, "q2"), Txt(ValueAttr, "c")});
  // No VALUE is given, so the box submits "ok=on" once it is checked and no line while it is not.
  auto& check = Add<TCheckBoxFormControlObj>(form, InputSy, {Txt(TypeAttr, "checkbox"), Txt(NameAttr, "ok")});
  auto& combo = Add<TComboFormControlObj>(form, SelectSy, {Txt(NameAttr, "pick")});
  // The third argument tells whether the option has a VALUE, the fourth whether it is SELECTED.
  // "One" has no VALUE and therefore submits its text.
  combo.AddOption("One", "", false, false);
  combo.AddOption("Two", "2", true, false);
  combo.AddOption("Three", "3", true, false);
  auto& submit =
      Add<TButtonFormControlObj>(form, InputSy, {Txt(TypeAttr, "submit"), Txt(NameAttr, "go"), Txt(ValueAttr, "Send")});
  auto& reset = Add<TButtonFormControlObj>(form, InputSy, {Txt(TypeAttr, "reset")});
  Close();
  Show();

  ClickOn(r2.RadioButton());
  ClickOn(r3.RadioButton());
  ClickOn(check.CheckBox());
  ClickOn(edit.Edit());
  // Selecting the old text makes the typing replace it; otherwise "Ann" would be inserted into
  // "me".
  edit.Edit()->SelectAll();
  Driver.TypeText("Ann");
  // Five pixels from the right edge is the arrow that opens the list.
  ClickOn(combo.ComboBox(), combo.ComboBox()->Width() - 5);
  ASSERT_TRUE(combo.ComboBox()->DroppedDown());
  platform::TListBox* drop = combo.ComboBox()->DropList();
  // Rows count from 0, so 2 is "Three". The rectangle is in the drop list's own coordinates, which
  // ClickOn turns into screen points.
  const platform::TRect row = drop->ItemRect(2);
  ClickOn(drop, row.Left + 4, row.Top + 4);
  EXPECT_EQ(combo.ComboBox()->ItemIndex(), 2);
  EXPECT_FALSE(r1.Checked());
  ClickOn(submit.Button());

  ASSERT_EQ(Submits.size(), 1u);
  // Lines come in document order, with the hidden input in its place. The group sends the name as
  // spelled on the checked button, "Q1" and not "q1". The clicked submit button adds its own line,
  // the reset button none.
  EXPECT_EQ(Submits[0], (TLines{"who=Ann", "page=7", "Q1=b", "q2=c", "ok=on", "pick=3", "go=Send"}));
  // The third field is the encoding, which is empty because the form has no such attribute.
  EXPECT_EQ(LastCall, "quiz.htm|main||POST");

  // Reset returns to what the attributes said: the text "me", r1 checked, and the first option,
  // since none was SELECTED.
  ClickOn(reset.Button());
  EXPECT_EQ(edit.Edit()->Text(), "me");
  EXPECT_TRUE(r1.Checked());
  EXPECT_FALSE(r2.Checked());
  EXPECT_FALSE(r3.Checked());
  EXPECT_FALSE(check.CheckBox()->Checked());
  EXPECT_EQ(combo.ComboBox()->ItemIndex(), 0);
  // Submitting from code involves no button, so the "go" line is missing this time.
  form.Submit();
  ASSERT_EQ(Submits.size(), 2u);
  // A single choice without SELECTED submits its first option, by its text when it has no VALUE.
  EXPECT_EQ(Submits[1], (TLines{"who=me", "page=7", "q1=a", "pick=One"}));
}

// Enter in a single-line edit submits the form directly, so no button counts as pressed and "go=x"
// is not sent, though the form has a submit button.
TEST_F(FormsTest, EnterInAnEditSubmitsWithoutTheButtonLine) {
  ThtmlForm& form = NewForm();
  Para();
  auto& edit = Add<TEditFormControlObj>(form, InputSy, {Txt(NameAttr, "q")});
  Add(form, InputSy, {Txt(TypeAttr, "submit"), Txt(NameAttr, "go"), Txt(ValueAttr, "x")});
  auto& memo = Add<TTextAreaFormControlObj>(form, TextAreaSy, {Txt(NameAttr, "t")});
  memo.AddLine("first");
  memo.AddLine("second");
  Close();
  Show();
  // The text area needs the focus first, since keys go to the focused control.
  ClickOn(memo.Memo());
  Driver.Key(platform::VK_RETURN);  // the text area takes the line break and submits nothing
  EXPECT_TRUE(Submits.empty());
  ClickOn(edit.Edit());
  Driver.TypeText("cats");
  Driver.Key(platform::VK_RETURN);
  ASSERT_EQ(Submits.size(), 1u);
  // The Return typed earlier went in before "first", so the value begins with a line break. Lines
  // are joined by CR LF.
  EXPECT_EQ(Submits[0], (TLines{"q=cats", "t=\r\nfirst\r\nsecond"}));
  // Without attributes the action, target and encoding are empty and the method is reported as
  // "Get".
  EXPECT_EQ(LastCall, "|||Get");
}

TEST_F(FormsTest, SubmissionLinesOfEachKind) {
  ThtmlForm& form = NewForm();
  Para();
  // A checked box without VALUE sends "on"; an unchecked one sends nothing.
  Add(form, InputSy, {Txt(TypeAttr, "checkbox"), Txt(NameAttr, "c1"), Attr(CheckedAttr, 0)});
  Add(form, InputSy, {Txt(TypeAttr, "checkbox"), Txt(NameAttr, "c2"), Txt(ValueAttr, "v")});
  // MULTIPLE makes a list box that sends one line for each selected option: "a" by its text, "c"
  // by its VALUE "C", and nothing for "b".
  auto& multi = Add<TListBoxFormControlObj>(form, SelectSy, {Txt(NameAttr, "m"), Attr(MultipleAttr, 0)});
  multi.AddOption("a", "", false, true);
  multi.AddOption("b", "", false, false);
  multi.AddOption("c", "C", true, true);
  // A SIZE of 3 gives a list box even without MULTIPLE. It holds a single choice, so just one "s"
  // line may appear.
  auto& single = Add<TListBoxFormControlObj>(form, SelectSy, {Txt(NameAttr, "s"), Attr(SizeAttr, 3, "3")});
  single.AddOption("x", "", false, true);
  single.AddOption("y", "", false, true);  // the last SELECTED is current
  auto& wrapped = Add<TTextAreaFormControlObj>(form, TextAreaSy, {Txt(NameAttr, "w"), Txt(WrapAttr, "Soft")});
  wrapped.AddLine("one");
  wrapped.AddLine("two");
  Add(form, InputSy, {Txt(TypeAttr, "password"), Txt(NameAttr, "p"), Txt(ValueAttr, "secret")});
  Close();
  Show();
  // The extra text is added as it stands, after the lines of the controls.
  form.Submit("extra=1");
  ASSERT_EQ(Submits.size(), 1u);
  // The memo's lines are the lines as given: its wrapping adds none and keeps every break.
  EXPECT_EQ(Submits[0], (TLines{"c1=on", "m=a", "m=C", "s=y", "w=one\r\ntwo", "p=secret", "extra=1"}));
}

// An image input has no window of its own. A click is found through the section's LinkAt, which
// yields the control and the point within the picture, and ImageClick then submits with that
// point.
TEST_F(FormsTest, ImageInputSubmitsItsClickPointOnce) {
  ThtmlForm& form = NewForm();
  Para("ab");
  // The size is given so that layout needs no loaded picture, and so that the point (7, 9) used
  // below lies within the 40 x 30 area.
  auto& image = Add<TImageFormControlObj>(
      form, InputSy, {Txt(TypeAttr, "image"), Txt(NameAttr, "map"), Attr(WidthAttr, 40), Attr(HeightAttr, 30)});
  auto& bare = Add<TImageFormControlObj>(form, InputSy, {Txt(TypeAttr, "image")});
  TSection& s = Close();
  // The input is its section's picture.
  ASSERT_EQ(s.Images().size(), 2u);
  EXPECT_EQ(s.Images()[0]->FormControl, &image);
  // Each image input takes one mark character in the text, the same mark as a picture.
  EXPECT_EQ(s.Buff(), std::string("ab") + ImageMark + ImageMark);
  LayOut();
  TLinkHit hit;
  const TImageObj& picture = *s.Images()[0];
  // The hit is asked for in document coordinates, so the picture's own position is added; the
  // answer has it taken off again and must be 7 and 9.
  ASSERT_TRUE(s.LinkAt(picture.DrawX + 7, picture.DrawY + 9, hit));
  EXPECT_EQ(hit.FormControl, &image);
  EXPECT_EQ(hit.ControlX, 7);
  EXPECT_EQ(hit.ControlY, 9);
  image.ImageClick(hit.ControlX, hit.ControlY);
  bare.ImageClick(3, 4);
  form.Submit();
  ASSERT_EQ(Submits.size(), 3u);
  // With a NAME the point is sent as "map.x" and "map.y"; without one, as plain "x" and "y". The
  // second submission holds no "map" lines, so the first click is already forgotten by then.
  EXPECT_EQ(Submits[0], (TLines{"map.x=7", "map.y=9"}));
  EXPECT_EQ(Submits[1], (TLines{"x=3", "y=4"}));
  EXPECT_TRUE(Submits[2].empty());  // each click is sent once
}

// Each row gives a tag with its attributes, the class expected for it and whether the text gets a
// mark. Type names are matched in any case, an unfamiliar type such as "date" becomes an edit, and
// SELECT becomes a list box from SIZE 2 on or with MULTIPLE.
TEST_F(FormsTest, TheTagAndTypePickTheClassAndTheMark) {
  struct TCase {
    Symb Which;
    const char* Type;
    bool Multiple;
    int Size;
    const char* Class;
    bool Marked;
  } cases[] = {
      {InputSy, "", false, 0, "edit", true},         {InputSy, "text", false, 0, "edit", true},
      {InputSy, "Password", false, 0, "edit", true}, {InputSy, "date", false, 0, "edit", true},
      {InputSy, "submit", false, 0, "button", true}, {InputSy, "RESET", false, 0, "button", true},
      {InputSy, "button", false, 0, "button", true}, {InputSy, "checkbox", false, 0, "check", true},
      {InputSy, "radio", false, 0, "radio", true},   {InputSy, "hidden", false, 0, "hidden", false},
      {SelectSy, "", false, 0, "combo", true},       {SelectSy, "", false, 1, "combo", true},
      {SelectSy, "", false, 2, "list", true},        {SelectSy, "", true, 0, "list", true},
      {TextAreaSy, "", false, 0, "memo", true},
  };
  ThtmlForm& form = NewForm();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Type) + " " + c.Class);
    Para("x");
    TAttributeList list;
    // A row without a type, a false Multiple or a Size of 0 leaves the attribute out, which is
    // different from writing it with a zero value.
    if (*c.Type) list.Add(Txt(TypeAttr, c.Type));
    if (c.Multiple) list.Add(Attr(MultipleAttr, 0));
    if (c.Size) list.Add(Attr(SizeAttr, c.Size, std::to_string(c.Size).c_str()));
    // The last argument asks for no line break around the control, so the expected mark is
    // NoBreakControlMark.
    TFormControlObj* control = Open->AddFormControl(c.Which, form, list, List.get(), 50, true);
    ASSERT_NE(control, nullptr);
    const std::string cls = dynamic_cast<TComboFormControlObj*>(control)         ? "combo"
                            : dynamic_cast<TListBoxFormControlObj*>(control)     ? "list"
                            : dynamic_cast<TEditFormControlObj*>(control)        ? "edit"
                            : dynamic_cast<TButtonFormControlObj*>(control)      ? "button"
                            : dynamic_cast<TCheckBoxFormControlObj*>(control)    ? "check"
                            : dynamic_cast<TRadioButtonFormControlObj*>(control) ? "radio"
                            : dynamic_cast<THiddenFormControlObj*>(control)      ? "hidden"
                            : dynamic_cast<TTextAreaFormControlObj*>(control)    ? "memo"
                                                                                 : "?";
    // The casts above are tried in order and the first match names the class.
    EXPECT_EQ(cls, c.Class);
    EXPECT_EQ(Open->Buff(), c.Marked ? std::string("x") + NoBreakControlMark : "x");
    EXPECT_EQ(Open->FormControls().Count(), c.Marked ? 1 : 0);
    if (c.Marked) {
      // Each case has its own section starting with "x", so the mark and its control are at index
      // 1.
      EXPECT_EQ(Open->FormControls().FindControl(1), control);
    }
    Close();
  }
  // The form and the list both hold the hidden input as well: 15 rows give 15 controls, of which
  // 14 are not hidden.
  EXPECT_EQ(static_cast<int>(form.ControlList().size()), static_cast<int>(std::size(cases)));
  EXPECT_EQ(form.NonHiddenCount(), static_cast<int>(std::size(cases)) - 1);
  EXPECT_EQ(List->FormControlList().size(), std::size(cases));
}

// Expected sizes are characters times 6 or rows times 13, plus a fixed margin for each kind of
// control. Layout must run first, because it sets the sizes.
TEST_F(FormsTest, ControlsAreSizedFromTheirFonts) {
  // Controls measure in the 10-point test font: "A" is 6 wide and 13 high.
  ThtmlForm& form = NewForm();
  Para();
  auto& e1 = Add<TEditFormControlObj>(form, InputSy, {Txt(SizeAttr, "40,2")});
  auto& e2 = Add<TEditFormControlObj>(form, InputSy, {Txt(SizeAttr, "wide")});
  auto& e3 = Add<TEditFormControlObj>(form, InputSy, {Attr(SizeAttr, 5, "5")});
  auto& list = Add<TListBoxFormControlObj>(form, SelectSy, {Attr(SizeAttr, 3, "3")});
  list.AddOption("abcdef", "", false, false);
  auto& few = Add<TListBoxFormControlObj>(form, SelectSy, {Attr(MultipleAttr, 0)});
  for (const char* o : {"a", "b"}) few.AddOption(o, "", false, false);
  auto& combo = Add<TComboFormControlObj>(form, SelectSy, {});
  combo.AddOption("ab", "", false, false);
  auto& memo = Add<TTextAreaFormControlObj>(form, TextAreaSy, {Attr(RowsAttr, 2), Attr(ColsAttr, 10)});
  auto& plain = Add<TTextAreaFormControlObj>(form, TextAreaSy, {});
  Close();
  LayOut();
  // SIZE is read up to the first character that is no digit: "40,2" gives 40 characters, 6 * 40 +
  // 5 = 245. "wide" has no number and falls back to 20 characters, 125 wide.
  EXPECT_EQ(e1.Width(), 6 * 40 + 5);
  EXPECT_EQ(e2.Width(), 6 * 20 + 5);
  EXPECT_EQ(e3.Width(), 6 * 5 + 5);
  EXPECT_EQ(list.ListBox()->ClientHeight(), 13 * 3);
  // The width follows the longest option, "abcdef": 6 * 6 + 15 = 51.
  EXPECT_EQ(list.ListBox()->ClientWidth(), 6 * 6 + 15);
  // Without a SIZE the list is as high as its two options.
  EXPECT_EQ(few.ListBox()->ClientHeight(), 13 * 2);
  EXPECT_EQ(few.ListBox()->ClientWidth(), 6 * 3 + 15);  // at least three characters
  // "ab" is below the minimum of three characters, so the width is 6 * 3 + 30 = 48.
  EXPECT_EQ(combo.ComboBox()->ClientWidth(), 6 * 3 + 30);
  EXPECT_EQ(memo.Memo()->ClientHeight(), 13 * 2 + 5);
  EXPECT_EQ(memo.Memo()->ClientWidth(), 6 * 10 + 5);
  // A text area without ROWS and COLS has 5 rows and 30 columns, 70 high and 185 wide.
  EXPECT_EQ(plain.Memo()->ClientHeight(), 13 * 5 + 5);
  EXPECT_EQ(plain.Memo()->ClientWidth(), 6 * 30 + 5);
  // Without a WRAP attribute long lines are not wrapped, so a horizontal scroll bar is needed too.
  EXPECT_TRUE(plain.Memo()->WordWrap() == false && plain.Memo()->ScrollBars() == platform::ssBoth);
}

// Window sizes are held to 0x7FFF, which is 32767. The product itself, 6 * 999999999, does not fit
// a 32-bit integer, so the limit has to take effect before or without such a multiplication.
TEST_F(FormsTest, HugeRowAndCharacterCountsAreHeldToAWindowsReach) {
  ThtmlForm& form = NewForm();
  Para();
  auto& edit = Add<TEditFormControlObj>(form, InputSy, {Attr(SizeAttr, 999999999, "999999999")});
  auto& list = Add<TListBoxFormControlObj>(form, SelectSy, {Attr(SizeAttr, 999999999, "999999999")});
  auto& memo = Add<TTextAreaFormControlObj>(form, TextAreaSy, {Attr(RowsAttr, 999999999), Attr(ColsAttr, 999999999)});
  Close();
  LayOut();
  EXPECT_EQ(edit.Width(), 0x7FFF);
  EXPECT_EQ(list.ListBox()->ClientHeight(), 0x7FFF);
  EXPECT_EQ(memo.Memo()->ClientHeight(), 0x7FFF);
  EXPECT_EQ(memo.Memo()->ClientWidth(), 0x7FFF);
}

// Submit and reset buttons have default captions; VALUE supplies the caption of the plain one.
TEST_F(FormsTest, ButtonsTakeTheirCaptionsAndSize) {
  ThtmlForm& form = NewForm();
  Para();
  auto& submit = Add<TButtonFormControlObj>(form, InputSy, {Txt(TypeAttr, "submit")});
  auto& reset = Add<TButtonFormControlObj>(form, InputSy, {Txt(TypeAttr, "reset")});
  auto& other = Add<TButtonFormControlObj>(form, InputSy, {Txt(TypeAttr, "button"), Txt(ValueAttr, "Go on")});
  Close();
  LayOut();
  EXPECT_EQ(submit.Button()->Caption(), "Submit");
  EXPECT_EQ(reset.Button()->Caption(), "Reset");
  EXPECT_EQ(other.Button()->Caption(), "Go on");
  // The buttons take the paint panel's font: 8 x 16.
  EXPECT_EQ(other.Width(), 5 * 8 + 20);
  // "Go on" has five characters with its space, so the width is 60 and the height 24.
  EXPECT_EQ(other.Height(), 16 + 8);
  // A plain button is no submit button, so clicking it sends nothing.
  ClickOn(other.Button());
  EXPECT_TRUE(Submits.empty());
}

// The line holds "ab" (16 wide), the edit (6 * 5 + 5 = 35), "cd" (16) and the check box (13). Its
// positions are checked after layout, and the windows after painting and after scrolling.
TEST_F(FormsTest, ControlsStandOnTheirLineAndPaintingPlacesThem) {
  ThtmlForm& form = NewForm();
  Para("ab");
  auto& edit = Add<TEditFormControlObj>(form, InputSy, {Attr(SizeAttr, 5, "5")});
  Text("cd");
  auto& check = Add<TCheckBoxFormControlObj>(form, InputSy, {Txt(TypeAttr, "checkbox")});
  TSection& s = Close();
  const int32_t height = LayOut();
  // The 20-high edit ends at the line's bottom and reaches 2 above the text's 18.
  ASSERT_EQ(s.Lines().size(), 1u);
  EXPECT_EQ(s.Lines()[0].SpaceBefore, 2);
  EXPECT_EQ(height, 20);
  EXPECT_EQ(edit.DrawX, 16);
  EXPECT_EQ(edit.DrawY, 0);
  // The check box stands on the baseline (2 + 15 from the top), after "ab", the edit and "cd".
  EXPECT_EQ(check.DrawX, 16 + 35 + 16);
  EXPECT_EQ(check.DrawY, 2 + 15 - 13);
  int32_t mn = 0, mx = 0;
  // The narrowest width is that of the widest piece that cannot be split, the edit; the largest is
  // the whole line unbroken, 16 + 35 + 16 + 13 = 80.
  s.MeasureWidths(&Bitmap.Canvas(), mn, mx);
  EXPECT_EQ(mn, 35);  // no control is broken
  EXPECT_EQ(mx, 16 + 35 + 16 + 13);
  // Before the first painting the edit may be hidden or parked above the window; either is
  // accepted, as long as the reader cannot see it.
  EXPECT_FALSE(edit.Edit()->Visible() && edit.Edit()->Top() >= 0);
  Paint();
  EXPECT_TRUE(edit.ShowIt);
  EXPECT_TRUE(edit.Edit()->Visible());
  // The window now takes the position and size that layout computed.
  EXPECT_EQ(edit.Edit()->BoundsRect(), platform::TRect(16, 0, 16 + 35, 20));
  EXPECT_EQ(check.CheckBox()->BoundsRect().TopLeft(), platform::TPoint(67, 4));

  // Scrolled away: painting does not reach them, so they are hidden.
  List->SetScrollOffset(100);
  EXPECT_FALSE(edit.ShowIt);
  // ShowIt is already off from the scrolling; this painting of the top ten rows at offset 100 lies
  // below the 20-high line, so it does not turn it on again and the windows are hidden.
  List->DoPaint(&Bitmap.Canvas(), {0, 0, 400, 10}, 0);
  EXPECT_FALSE(edit.Edit()->Visible());
  EXPECT_FALSE(check.CheckBox()->Visible());
}

// The section passed to AddFormControl decides the colour: the first button belongs to the list
// and follows the document's background, the second belongs to a cell with its own.
TEST_F(FormsTest, ARadioButtonTakesTheColourOfItsCell) {
  ThtmlForm& form = NewForm();
  TCell cell(List.get());
  cell.SetBkColor(platform::clYellow);
  Para();
  auto& plain = Add<TRadioButtonFormControlObj>(form, InputSy, {Txt(TypeAttr, "radio")});
  auto* inCell = dynamic_cast<TRadioButtonFormControlObj*>(
      Open->AddFormControl(InputSy, form, Attrs({Txt(TypeAttr, "radio")}), &cell, 7, false));
  ASSERT_NE(inCell, nullptr);
  Close();
  // Set after the buttons were made, so the document's colour has to be picked up at layout or
  // painting, not at creation.
  List->SetBackground(platform::clAqua);
  Show();
  EXPECT_EQ(plain.Control()->Color(), platform::clAqua);
  EXPECT_EQ(inCell->Control()->Color(), platform::clYellow);
  EXPECT_EQ(plain.Width(), 13);
  EXPECT_EQ(plain.Height(), 14);
}

// Layout and painting must work without a parent window. Painting still marks the edit with
// ShowIt, but it gets no parent and no window handle.
TEST_F(FormsTest, WithoutAPanelNoControlIsShown) {
  List->SetControlParent(nullptr);
  ThtmlForm& form = NewForm();
  Para();
  auto& edit = Add<TEditFormControlObj>(form, InputSy, {});
  Close();
  Show();
  EXPECT_TRUE(edit.ShowIt);
  EXPECT_EQ(edit.Edit()->Parent(), nullptr);
  EXPECT_FALSE(edit.Edit()->HandleAllocated());
}

TEST_F(FormsTest, FocusKeepsUnpaintedControlsReachableOffScreen) {
  ThtmlForm& form = NewForm();
  Para();
  auto& first = Add<TEditFormControlObj>(form, InputSy, {});
  auto& second = Add<TEditFormControlObj>(form, InputSy, {});
  Close();
  std::vector<TFormControlObj*> entered;
  // Records each entry, so that a single focus change that is reported twice would be noticed.
  List->OnFormControlEnter = [&](TFormControlObj* c) { entered.push_back(c); };
  Show();
  // Scrolled and not painted since: the focus arriving shows them all at left -4000, so that
  // Tab can reach them, and keeps them there.
  List->SetScrollOffset(5);
  first.Edit()->SetFocus();
  Driver.RunUntilIdle();
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0], &first);
  // Hiding would normally remove controls that were not painted. While one of them has the focus
  // they stay visible but off screen.
  List->HideControls();
  EXPECT_TRUE(second.Edit()->Visible());
  EXPECT_EQ(second.Edit()->Left(), -4000);
  // The focus gone, the unpainted controls are hidden.
  Window->SetFocus();
  // The hiding happens in messages that follow the loss of focus, so they must run before the
  // check.
  Driver.RunUntilIdle();
  EXPECT_FALSE(first.Edit()->Visible());
  EXPECT_FALSE(second.Edit()->Visible());
}

// Layout runs again on the same controls when the width changes. It must not load the attributes'
// values a second time, or the reader's input would be lost.
TEST_F(FormsTest, ANewLayoutKeepsWhatTheReaderEntered) {
  ThtmlForm& form = NewForm();
  Para();
  auto& edit = Add<TEditFormControlObj>(form, InputSy, {Txt(NameAttr, "q"), Txt(ValueAttr, "start")});
  auto& check = Add<TCheckBoxFormControlObj>(form, InputSy, {Txt(TypeAttr, "checkbox"), Txt(NameAttr, "c")});
  Close();
  Show();
  edit.Edit()->SetText("typed");
  check.CheckBox()->SetChecked(true);
  LayOut(300);  // the viewer's width changed
  EXPECT_EQ(edit.Edit()->Text(), "typed");
  EXPECT_TRUE(check.CheckBox()->Checked());
  // The defaults are still kept apart from the current state, so a reset after typing finds
  // "start" and the unchecked box again.
  form.ResetControls();
  EXPECT_EQ(edit.Edit()->Text(), "start");
  EXPECT_FALSE(check.CheckBox()->Checked());
}

// CHECKED attributes, layout and resets also change the state of these controls, but only the
// reader's clicks may reach OnObjectClick.
TEST_F(FormsTest, ObjectClicksComeFromTheReaderOnly) {
  ThtmlForm& form = NewForm();
  Para();
  auto& check = Add<TCheckBoxFormControlObj>(
      form, InputSy, {Txt(TypeAttr, "checkbox"), Attr(CheckedAttr, 0), Txt(OnClickAttr, "tick()")});
  auto& radio = Add<TRadioButtonFormControlObj>(form, InputSy, {Txt(TypeAttr, "radio"), Txt(NameAttr, "r")});
  // "R" and "r" are one group, so the click on the other button unchecks this one. That change is
  // not reported, which is why two clicks give two entries.
  Add(form, InputSy, {Txt(TypeAttr, "radio"), Txt(NameAttr, "R"), Attr(CheckedAttr, 0)});
  Close();
  std::vector<std::pair<platform::TObject*, std::string>> clicks;
  List->OnObjectClick = [&](platform::TObject* obj, const AnsiString& onClick) { clicks.emplace_back(obj, onClick); };
  Show();
  // Setting up the checked controls has raised no event.
  EXPECT_TRUE(clicks.empty());
  ClickOn(check.CheckBox());
  ClickOn(radio.RadioButton());
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0], std::make_pair(static_cast<platform::TObject*>(&check), std::string("tick()")));
  EXPECT_EQ(clicks[1].first, &radio);
  // Putting both back is no click.
  form.ResetControls();
  // The click had cleared the box, and the reset checks it again without a third entry.
  EXPECT_TRUE(check.CheckBox()->Checked());
  EXPECT_FALSE(radio.Checked());
  EXPECT_EQ(clicks.size(), 2u);
}

// The handler is optional. Both ways to submit, Enter in the edit and a call from code, must cope
// with an empty one.
TEST_F(FormsTest, WithoutAHandlerSubmittingDoesNothing) {
  List->OnFormSubmit = nullptr;
  ThtmlForm& form = NewForm();
  Para();
  auto& edit = Add<TEditFormControlObj>(form, InputSy, {Txt(NameAttr, "q")});
  Close();
  Show();
  ClickOn(edit.Edit());
  Driver.Key(platform::VK_RETURN);
  form.Submit("x=1");
  EXPECT_TRUE(Submits.empty());
}

TEST_F(FormsTest, ClearingTheDocumentFreesTheControls) {
  ThtmlForm& form = NewForm();
  Para();
  auto& edit = Add<TEditFormControlObj>(form, InputSy, {});
  Close();
  Show();
  // The edit has the focus when the document is cleared, so the controls are also removed from
  // under an active one.
  edit.Edit()->SetFocus();
  Driver.RunUntilIdle();
  const int before = Window->ControlCount();
  EXPECT_EQ(before, 1);
  // The references to the form and the edit must not be used from here on. Pending messages run
  // before the count, so none is left that would still need the control.
  List->Clear();
  Driver.RunUntilIdle();
  EXPECT_EQ(Window->ControlCount(), 0);
  EXPECT_TRUE(List->HtmlFormList().empty());
  EXPECT_TRUE(List->FormControlList().empty());
}

}  // namespace
