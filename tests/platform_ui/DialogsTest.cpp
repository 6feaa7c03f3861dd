#include "platform/ui/Dialogs.h"

#include "UiFixture.h"
#include "platform/base/CodePage.h"
#include "platform/ui/Screen.h"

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
  EXPECT_FALSE(DialogScript().HasAnswer());
  EXPECT_EQ(Screen->FormCount(), 0);  // the box is gone again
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
  // Cancel on a box without one is the close button: the answer is cancel.
  DialogScript().Answer(mrCancel);
  EXPECT_EQ(MessageBox(0, "x", "y", MB_OK), IDCANCEL);
}

TEST_F(DialogsTest, InputBoxGivesTheTypedTextOrTheDefault) {
  DialogScript().Answer(mrOk, Ru("Москва"));
  EXPECT_EQ(InputBox(Ru("Поиск"), Ru("Что искать:"), "abc"), Ru("Москва"));
  DialogScript().Answer(mrCancel, "zzz");
  EXPECT_EQ(InputBox(Ru("Поиск"), Ru("Что искать:"), "abc"), "abc");
  AnsiString value = "keep";
  DialogScript().Answer(mrCancel);
  EXPECT_FALSE(InputQuery("c", "p", value));
  EXPECT_EQ(value, "keep");
}

}  // namespace platform
