/*
 * Types, selects, clicks and uses the clipboard in a single-line edit, checking its text, caret
 * and selection. The fixture gives the edit the focus, without which the simulated keys would not
 * reach it, and counts OnChange calls. It also resets the clipboard on both sides of a test, since
 * the clipboard is shared and the password test relies on finding no text there.
 */
#include "platform/ui/controls/Edit.h"

#include "ControlFixture.h"
#include "platform/base/CodePage.h"
#include "platform/ui/windows/Clipboard.h"

namespace platform {

class EditTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    ResetClipboard();
    Edit = Make<TEdit>({10, 10, 210, 34});
    Edit->OnChange = [this](TObject*) { ++Changes; };
    Edit->SetFocus();
    FDriver.RunUntilIdle();
  }
  void TearDown() override {
    ResetClipboard();
    ControlTest::TearDown();
  }
  // The modifier is held around the key and let go afterwards, so it does not affect later typing.
  void Chord(int modifier, int vk) {
    FDriver.KeyDown(modifier);
    FDriver.Key(vk);
    FDriver.KeyUp(modifier);
  }
  TEdit* Edit = nullptr;
  int Changes = 0;
};

TEST_F(EditTest, TypingEditsInCodePage1251WithCaretKeys) {
  FDriver.TypeText("Привет");
  EXPECT_EQ(Edit->Text(), Ru("Привет"));
  EXPECT_EQ(Changes, 6);
  FDriver.Key(VK_LEFT);
  FDriver.Key(VK_LEFT);
  // Two steps left put the caret after "Прив", so Backspace takes the "в" and "!" goes in its
  // place.
  FDriver.Key(VK_BACK);
  FDriver.TypeText("!");
  EXPECT_EQ(Edit->Text(), Ru("При!ет"));
  FDriver.Key(VK_HOME);
  FDriver.Key(VK_DELETE);
  EXPECT_EQ(Edit->Text(), Ru("ри!ет"));
  // The caret stands after the character it follows: box edge 3, advance 8.
  TPoint caret;
  GetCaretPos(&caret);
  EXPECT_EQ(caret, TPoint(3, 3));
  FDriver.Key(VK_END);
  GetCaretPos(&caret);
  // Five characters remain after Delete, so the end is at 3 + 40 = 43.
  EXPECT_EQ(caret, TPoint(3 + 5 * 8, 3));
}

TEST_F(EditTest, MaxLengthSelectionAndClipboardKeys) {
  Edit->SetMaxLength(5);
  FDriver.TypeText("abcdefg");
  EXPECT_EQ(Edit->Text(), "abcde");
  FDriver.KeyDown(VK_SHIFT);
  FDriver.Key(VK_LEFT);
  FDriver.Key(VK_LEFT);
  FDriver.KeyUp(VK_SHIFT);
  EXPECT_EQ(Edit->SelText(), "de");
  Chord(VK_CONTROL, 'X');
  EXPECT_EQ(Edit->Text(), "abc");
  EXPECT_EQ(Clipboard()->AsText(), "de");
  FDriver.Key(VK_HOME);
  Chord(VK_CONTROL, 'V');
  EXPECT_EQ(Edit->Text(), "deabc");
  // "de" and "abc" already fill the limit of 5.
  Chord(VK_CONTROL, 'V');  // no room left
  EXPECT_EQ(Edit->Text(), "deabc");
  Chord(VK_CONTROL, 'A');
  EXPECT_EQ(Edit->SelLength(), 5);
  FDriver.TypeText("z");
  EXPECT_EQ(Edit->Text(), "z");
  Chord(VK_CONTROL, 'Z');  // undo, and again to redo
  EXPECT_EQ(Edit->Text(), "deabc");
  // Undo keeps one step and swaps it with the present text, so a second undo brings "z" back.
  EXPECT_EQ(SendMessage(Edit->Handle(), EM_UNDO, 0, 0), 1);
  EXPECT_EQ(Edit->Text(), "z");
}

TEST_F(EditTest, PasswordHidesTextAndStaysOffTheClipboard) {
  Edit->SetPasswordChar('*');
  FDriver.TypeText("secret");
  Chord(VK_CONTROL, 'A');
  Chord(VK_CONTROL, 'C');
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_EQ(Edit->Text(), "secret");
}

TEST_F(EditTest, EnterReachesOnKeyPressAndAClickPlacesTheCaret) {
  char seen = 0;
  Edit->OnKeyPress = [&](TObject*, char& key) { seen = key; };
  FDriver.TypeText("hello");
  FDriver.Key(VK_RETURN);
  // Enter arrives as a carriage return in the event, yet adds nothing to the text.
  EXPECT_EQ(seen, '\r');
  EXPECT_EQ(Edit->Text(), "hello");
  // x is 21, two pixels into the third character's cell, so the nearest gap is the one after two
  // characters.
  FDriver.Click(At(Edit, 3 + 2 * 8 + 2, 8));
  EXPECT_EQ(Edit->SelStart(), 2);
  EXPECT_EQ(Edit->SelLength(), 0);
  Edit->SetReadOnly(true);
  FDriver.TypeText("x");
  EXPECT_EQ(Edit->Text(), "hello");
}

}  // namespace platform
