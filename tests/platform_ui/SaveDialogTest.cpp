/*
 * Drives a save dialog with scripted answers and reads back what was shown. Answers are queued
 * before Execute, which uses them in order: one for the dialog itself and, when the chosen name
 * exists and the overwrite option is set, one more for the question. The scratch folder holds a
 * single file, so old.rtf collides and new.rtf does not.
 */
#include "platform/ui/dialogs/FileDialog.h"

#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "platform/base/CodePage.h"
#include "platform/base/Path.h"
#include "platform/ui/dialogs/Dialogs.h"

namespace platform {

class SaveDialogTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    DialogScript().Reset();
    Folder = std::filesystem::path(LUDRA_BINARY_DIR) / "save-dialog-test";
    // An earlier run may have left files here, and new.rtf has to be absent for the first test.
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    std::ofstream(Folder / "old.rtf") << "x";
    Dialog.SetFilter(Ru("RTF (*.rtf)|*.rtf|Все файлы (*.*)|*.*"));
    Dialog.SetDefaultExt("rtf");
    Dialog.SetInitialDir(FromNativePath(Folder.string()));
    Dialog.SetOptions(ofOverwritePrompt);
  }
  void TearDown() override {
    std::filesystem::remove_all(Folder);
    DialogScript().Reset();
    UiTest::TearDown();
  }
  std::filesystem::path Folder;
  TSaveDialog Dialog{nullptr};
};

TEST_F(SaveDialogTest, AsksForANewNameUnderItsOwnTitleAndButton) {
  DialogScript().Answer(mrOk, "new");
  ASSERT_TRUE(Dialog.Execute());
  EXPECT_EQ(ExtractFileName(Dialog.FileName()), "new.rtf") << "the default extension is added";
  EXPECT_FALSE(FileExists(Dialog.FileName())) << "a name that does not exist yet is taken";
  const TDialogRecord& shown = DialogScript().Last();
  EXPECT_EQ(shown.Kind, "SaveDialog");
  EXPECT_EQ(shown.Caption, Ru("Сохранить как"));
  EXPECT_EQ(shown.Buttons, (std::vector<AnsiString>{Ru("Сохранить"), Ru("Отмена")}));
  DialogScript().Answer(mrCancel);
  EXPECT_FALSE(Dialog.Execute());
}

TEST_F(SaveDialogTest, AFileThatExistsIsReplacedOnlyWhenTheUserAgrees) {
  const struct {
    int Answer;
    bool Taken;
  } cases[] = {{mrNo, false}, {mrYes, true}};
  for (const auto& c : cases) {
    DialogScript().Answer(mrOk, "old.rtf");
    DialogScript().Answer(c.Answer);
    EXPECT_EQ(Dialog.Execute(), c.Taken) << c.Answer;
    // The message box is the last thing shown in both rounds: after No the save dialog does not
    // come back, and Execute returns false.
    EXPECT_EQ(DialogScript().Last().Kind, "MessageBox");
    EXPECT_NE(DialogScript().Last().Text.find("old.rtf"), AnsiString::npos);
  }
  // Without the option nothing is asked.
  Dialog.SetOptions(0);
  DialogScript().Answer(mrOk, "old.rtf");
  // Counted after queuing and before Execute, so growth by exactly one means the save dialog came
  // up with no message box behind it.
  const size_t shownBefore = DialogScript().Shown().size();
  EXPECT_TRUE(Dialog.Execute());
  EXPECT_EQ(DialogScript().Shown().size(), shownBefore + 1);
}

}  // namespace platform
