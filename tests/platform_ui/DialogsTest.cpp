/*
 * Tests message boxes and input boxes in two ways. With DialogScript an answer is queued before
 * the call, the dialog takes it at once, and Last() tells what would have been shown. With no
 * answer queued the modal loop really runs, and a timer injects the input that ends it. The script
 * is shared by the whole process, so the fixture resets it before and after each test.
 */
#include "platform/ui/dialogs/Dialogs.h"

#include "UiFixture.h"
#include "platform/base/CodePage.h"
#include "platform/ui/forms/Screen.h"

namespace platform {

class DialogsTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    DialogScript().Reset();
  }
  void TearDown() override {
    DialogScript().Reset();
    UiTest::TearDown();
  }
};

TEST_F(DialogsTest, MessageBoxShowsItsButtonsAndReturnsTheAnswer) {
  DialogScript().Answer(mrNo);
  EXPECT_EQ(MessageBox(0, Ru("Сохранить изменения?"), Ru("Людра"), MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  const TDialogRecord& shown = DialogScript().Last();
  EXPECT_EQ(shown.Kind, "MessageBox");
  EXPECT_EQ(shown.Caption, Ru("Людра"));
  EXPECT_EQ(shown.Text, Ru("Сохранить изменения?"));
  EXPECT_EQ(shown.Buttons, (std::vector<AnsiString>{Ru("Да"), Ru("Нет"), Ru("Отмена")}));
  EXPECT_EQ(shown.Icon, static_cast<int>(MB_ICONQUESTION));
  // The call used up its one answer; one left over would be taken by the next dialog.
  EXPECT_FALSE(DialogScript().HasAnswer());
  EXPECT_EQ(Screen->FormCount(), 0);  // the box is gone again
  DialogScript().Answer(mrYes);
  EXPECT_EQ(Application->MessageBox(Ru("Ещё раз?"), Ru("Людра"), MB_YESNO), IDYES);
  EXPECT_EQ(DialogScript().Last().Text, Ru("Ещё раз?"));
}

TEST_F(DialogsTest, MessageDlgTitlesByTypeAndShowMessageUsesTheTitle) {
  Application->SetTitle(Ru("Людра"));
  DialogScript().Answer(mrOk);
  EXPECT_EQ(MessageDlg(Ru("Слишком много столбцов"), mtError, MsgDlgButton(mbOK)), mrOk);
  EXPECT_EQ(DialogScript().Last().Caption, Ru("Ошибка"));
  EXPECT_EQ(DialogScript().Last().Icon, static_cast<int>(MB_ICONHAND));
  DialogScript().Answer(mrOk);
  ShowMessage(Ru("Вы ответили на 7 из 30 вопросов!"));
  EXPECT_EQ(DialogScript().Last().Caption, Ru("Людра"));
  EXPECT_EQ(DialogScript().Last().Buttons, (std::vector<AnsiString>{"OK"}));
}

TEST_F(DialogsTest, InputBoxGivesTheTypedTextOrTheDefault) {
  DialogScript().Answer(mrOk, Ru("Москва"));
  EXPECT_EQ(InputBox(Ru("Поиск"), Ru("Что искать:"), "abc"), Ru("Москва"));
  // Text typed before Cancel is dropped, so the default "abc" comes back and not "zzz".
  DialogScript().Answer(mrCancel, "zzz");
  EXPECT_EQ(InputBox(Ru("Поиск"), Ru("Что искать:"), "abc"), "abc");
  AnsiString value = "keep";
  DialogScript().Answer(mrCancel);
  // InputQuery reports Cancel by its result and leaves the caller's value as it was.
  EXPECT_FALSE(InputQuery("c", "p", value));
  EXPECT_EQ(value, "keep");
}

// Without a script the box waits for the user: a timer stands in for one, pressing keys and
// clicking while the modal loop runs.
TEST_F(DialogsTest, TheUserAnswersWithTheKeyboardOrTheMouse) {
  auto later = [](std::function<void()> act) {
    // The timer is set before the box opens and fires inside its modal loop. It kills itself
    // first, so act runs once.
    SetTimer(0, 0, 100, [act](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(0, id);
      act();
    });
  };
  auto& ws = WindowSystem();
  later([&] {
    ws.InjectKey(VK_ESCAPE, true);
    ws.InjectKey(VK_ESCAPE, false);
  });
  EXPECT_EQ(MessageBox(0, "?", "t", MB_YESNOCANCEL), IDCANCEL);
  later([&] {
    ws.InjectKey(VK_ESCAPE, true);  // Escape on a lone OK is OK
    ws.InjectKey(VK_ESCAPE, false);
  });
  EXPECT_EQ(MessageBox(0, "!", "t", MB_OK), IDOK);
  later([&] {
    ws.InjectKey(VK_ESCAPE, true);  // no Cancel button: ignored
    ws.InjectKey(VK_ESCAPE, false);
    ws.InjectKey(VK_RETURN, true);
    ws.InjectKey(VK_RETURN, false);
  });
  // MB_DEFBUTTON2 makes No the default, so Enter answers IDNO after Escape has done nothing.
  EXPECT_EQ(MessageBox(0, "?", "t", MB_YESNO | MB_DEFBUTTON2), IDNO);
  later([&] {
    // The second of two 75-pixel buttons 6 apart, centred in the box.
    TForm* box = Screen->ActiveForm();
    ASSERT_NE(box, nullptr);
    // The two buttons and their gap take 156 pixels. In a box 300 wide the first starts at 72, the
    // second at 72 + 81 = 153, and the click lands at 183, 30 pixels into it and 22 above the
    // bottom edge.
    TPoint p{(box->ClientWidth() - (2 * 75 + 6)) / 2 + 75 + 6 + 30, box->ClientHeight() - 12 - 10};
    ClientToScreen(box->Handle(), &p);
    ws.InjectMouseMove(p);
    ws.InjectMouseButton(0, true, p);
    ws.InjectMouseButton(0, false, p);
  });
  EXPECT_EQ(MessageDlg(Ru("Удалить?"), mtConfirmation, mbYesNo), mrNo);
}

}  // namespace platform
