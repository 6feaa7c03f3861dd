#include "platform/ui/dialogs/FileDialog.h"

#include <filesystem>
#include <functional>
#include <fstream>

#include "UiFixture.h"
#include "platform/base/CodePage.h"
#include "platform/base/Path.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/dialogs/DialogForm.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/forms/Screen.h"

namespace platform {

TEST(FileFilterTest, FilterPairsAndMasks) {
  const auto pairs = ParseFilter(Ru("Wav файла (*.wav)|*.wav|Все файлы (*.*)|*.*"));
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].first, Ru("Wav файла (*.wav)"));
  EXPECT_EQ(pairs[0].second, "*.wav");
  EXPECT_EQ(pairs[1].second, "*.*");
  EXPECT_TRUE(ParseFilter("odd|").size() == 1 && ParseFilter("lonely").empty());
  const struct {
    const char* name;
    const char* masks;
    bool match;
  } cases[] = {{"music.WAV", "*.wav", true}, {"music.wav.txt", "*.wav", false}, {"README", "*.*", true},
               {"a1.bmp", "a?.bmp;*.jpg", true}, {"photo.jpg", "a?.bmp; *.jpg", true}, {"ab.bmp", "a?.bm", false},
               {"x", "", false}};
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.masks), c.match) << c.name << " " << c.masks;
  EXPECT_TRUE(MatchesMask(Ru("Звук.wav"), Ru("з*.WAV")));
}

class FileDialogTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    DialogScript().Reset();
    Dir = std::filesystem::path(LUDRA_BINARY_DIR) / "file-dialog-test";
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir / "sub.wav");
    for (const char* name : {"one.wav", "TWO.WAV", "notes.txt"}) std::ofstream(Dir / name) << "x";
  }
  void TearDown() override {
    std::filesystem::remove_all(Dir);
    DialogScript().Reset();
    UiTest::TearDown();
  }
  std::filesystem::path Dir;
};

TEST_F(FileDialogTest, ChoosesAFileOfTheFolderOrGivesUp) {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter(Ru("Wav файла (*.wav)|*.wav|Все файлы (*.*)|*.*"));
  dialog.SetInitialDir(FromNativePath(Dir.string()));
  dialog.SetOptions(ofFileMustExist);
  DialogScript().Answer(mrOk, "two.wav");
  ASSERT_TRUE(dialog.Execute());
  EXPECT_TRUE(FileExists(dialog.FileName()));
  EXPECT_EQ(ExtractFileName(dialog.FileName()), "two.wav");
  EXPECT_EQ(dialog.Files()->Count(), 1);
  EXPECT_EQ(DialogScript().Last().Kind, "OpenDialog");
  // The parent and the folders first, then the files of the filter (no text).
  EXPECT_EQ(DialogScript().Last().Items, (std::vector<AnsiString>{"[..]", "[sub.wav]", "TWO.WAV", "one.wav"}));

  DialogScript().Answer(mrOk, "missing.wav");
  EXPECT_FALSE(dialog.Execute());
  DialogScript().Answer(mrCancel, "one.wav");
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(ExtractFileName(dialog.FileName()), "two.wav");  // unchanged
}

// A folder named in the name box (typed, picked from the list, or a path) is opened in place of
// being taken as the file; ".." goes up.
TEST_F(FileDialogTest, FoldersAreBrowsedNotChosen) {
  std::ofstream(Dir / "sub.wav" / "inner.wav") << "x";
  TOpenDialog dialog(nullptr);
  dialog.SetFilter(Ru("Wav файла (*.wav)|*.wav|Все файлы (*.*)|*.*"));
  dialog.SetInitialDir(FromNativePath(Dir.string()));
  DialogScript().Answer(mrOk, "sub.wav");
  DialogScript().Answer(mrOk, "..");
  DialogScript().Answer(mrOk, "sub.wav");
  DialogScript().Answer(mrOk, "inner.wav");
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(MapPath(dialog.FileName()), (Dir / "sub.wav" / "inner.wav").string());
  EXPECT_EQ(DialogScript().Last().Items, (std::vector<AnsiString>{"[..]", "inner.wav"}));
  EXPECT_FALSE(DialogScript().HasAnswer());

  // A folder's whole path typed, then given up: no folder is ever the chosen file.
  DialogScript().Answer(mrOk, FromNativePath((Dir / "sub.wav").string()));
  DialogScript().Answer(mrCancel);
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(DialogScript().Last().Items, (std::vector<AnsiString>{"[..]", "inner.wav"}));
  EXPECT_EQ(ExtractFileName(dialog.FileName()), "inner.wav");  // unchanged
}

// "Открыть" with an empty name box keeps the dialog open: nothing was chosen.
TEST_F(FileDialogTest, AnEmptyNameIsNotAnAnswer) {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter(Ru("Wav файла (*.wav)|*.wav"));
  dialog.SetInitialDir(FromNativePath(Dir.string()));
  DialogScript().Answer(mrOk, "  ");
  DialogScript().Answer(mrOk, "one.wav");
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(ExtractFileName(dialog.FileName()), "one.wav");
  EXPECT_FALSE(DialogScript().HasAnswer());
}

// A folder opened by a double click lists its entries with none chosen, so the row under the
// pointer is not lit with an empty name box, and a click on it names its file.
TEST_F(FileDialogTest, AFolderOpensWithNoRowChosen) {
  std::ofstream(Dir / "sub.wav" / "inner.wav") << "x";
  TOpenDialog dialog(nullptr);
  dialog.SetFilter(Ru("Wav файла (*.wav)|*.wav"));
  dialog.SetInitialDir(FromNativePath(Dir.string()));
  auto& ws = WindowSystem();
  auto list = [] {
    TForm* form = Screen->ActiveForm();
    for (int i = 0; form && i < form->ControlCount(); ++i)
      if (auto* l = dynamic_cast<TListBox*>(form->Controls(i))) return l;
    return static_cast<TListBox*>(nullptr);
  };
  // The second row, where "[sub.wav]" stands and then "inner.wav".
  auto secondRow = [&list] {
    const TRect r = list()->ItemRect(1);
    TPoint p{r.Left + 20, (r.Top + r.Bottom) / 2};
    ClientToScreen(list()->Handle(), &p);
    return p;
  };
  auto click = [&ws](TPoint p) {
    ws.InjectMouseMove(p);
    ws.InjectMouseButton(0, true, p);
    ws.InjectMouseButton(0, false, p);
  };
  int chosenInFolder = 0;
  AnsiString nameInFolder = "?", nameClicked;
  // One step a tick, each once the last one's input has been handled, as a user's hand follows.
  std::vector<std::function<void()>> steps;
  size_t next = 0;
  SetTimer(0, 0, 100, [&steps, &next](HWND, UINT, UINT_PTR id, DWORD) {
    if (next + 1 >= steps.size()) KillTimer(0, id);
    if (next < steps.size()) steps[next++]();
  });
  auto name = [] { return static_cast<TDialogForm*>(Screen->ActiveForm())->Edit()->Text(); };
  steps = {[&] {
           ASSERT_NE(list(), nullptr);
           click(secondRow());
           click(secondRow());  // a double click opens the folder
         },
         [&] {
           chosenInFolder = list()->ItemIndex();
           nameInFolder = name();
           click(secondRow());
         },
         [&] {
           nameClicked = name();
           // Enter takes the name; with none there Escape ends the dialog, which would stay open.
           const WORD key = nameClicked.empty() ? VK_ESCAPE : VK_RETURN;
           ws.InjectKey(key, true);
           ws.InjectKey(key, false);
         }};
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(chosenInFolder, -1);
  EXPECT_EQ(nameInFolder, "");
  EXPECT_EQ(nameClicked, "inner.wav");
  EXPECT_EQ(MapPath(dialog.FileName()), (Dir / "sub.wav" / "inner.wav").string());
}

}  // namespace platform
