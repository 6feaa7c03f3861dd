// docedit's tables as they are drawn, headless: after each table command, and while a cell is
// edited, the window shows what a fresh docedit opening the saved file shows (the caret aside).
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "DocEditForm.h"
#include "platform/base/Clock.h"
#include "platform/base/CodePage.h"
#include "platform/base/Path.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/Caret.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"
#include "richedit/celledit/DVTableInplaceEdit.h"
#include "richedit/editor/DocViewEdit.h"
#include "richedit/table/DVTableItemInfo.h"

namespace docedit {
namespace {

namespace fs = std::filesystem;
using platform::Ru;

// The file is the parameter: docedit saves by the name's extension, RTF when the user gives none.
class DocEditTableViewTest : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    platform::ResetUi();
    richedit::TDVTableItemInfo::Register();
    platform::DialogScript().Reset();
    Folder = fs::path(LUDRA_BINARY_DIR) / "docedit-table-view-test";
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Form = platform::TForm::Create<TDocEditForm>(&*platform::Application);
    Form->SetFileName(platform::FromNativePath((Folder / (std::string("table.") + GetParam())).string()));
    Form->Show();
    Form->Editor()->FormatDocument();
    Form->Editor()->SetFocus();
    Driver.RunUntilIdle();
  }
  void TearDown() override {
    platform::DialogScript().Reset();
    platform::ResetUi();
    fs::remove_all(Folder);
  }
  void Run(const char* top, const char* caption) {
    platform::TMenuItem* item = Form->MenuItem(Ru(top), Ru(caption));
    ASSERT_NE(item, nullptr) << top << " / " << caption;
    item->Click();
    Driver.RunUntilIdle();
  }
  richedit::TDVTableItemInfo* FirstTable() const {
    richdoc::TDocViewDVData& data = *Form->Editor()->Data();
    for (int i = 0; i < data.GetItemCount(); ++i)
      if (auto* table = dynamic_cast<richedit::TDVTableItemInfo*>(data.GetItem(i))) return table;
    return nullptr;
  }
  // The editor's part of the screen, the caret hidden.
  std::shared_ptr<platform::TDib> EditorShot(TDocEditForm& form) {
    Driver.RunUntilIdle();
    const platform::HWND caret = platform::WindowSystem().Caret().Window();
    if (caret) platform::HideCaret(caret);
    auto shot = Driver.WindowShot(form.Editor()->Handle());
    if (caret) platform::ShowCaret(caret);
    return shot;
  }
  // Saves the document, and counts the pixels in which the editor differs from a fresh docedit
  // opening the saved file in a window of the same size.
  int DifferFromFreshOpen() {
    EXPECT_TRUE(Form->Save());
    const auto shown = EditorShot(*Form);
    Form->Hide();
    auto* fresh = platform::TForm::Create<TDocEditForm>(&*platform::Application);
    fresh->Open(Form->FileName());
    fresh->Show();
    fresh->Editor()->FormatDocument();
    const auto reopened = EditorShot(*fresh);
    int differ = 0;
    for (int y = 0; y < shown->Height(); ++y)
      for (int x = 0; x < shown->Width(); ++x) differ += shown->PixelValue(x, y) != reopened->PixelValue(x, y);
    delete fresh;
    Form->Show();
    Driver.RunUntilIdle();
    return differ;
  }

  platform::TVirtualClockScope Clock;
  platform::TUiDriver Driver;
  fs::path Folder;
  TDocEditForm* Form = nullptr;
};

// A 3x3 table inserted and typed in, then the table menu's commands in turn, each after selecting
// the cells it works on (or with the caret left in a cell): the window shows after each, and while
// the cell the caret went on in is edited, what a fresh docedit opening the saved file shows.
TEST_P(DocEditTableViewTest, AfterEachTableCommandTheWindowShowsWhatAFreshOpenShows) {
  Run("Вставка", "Таблица");
  richedit::TDVTableItemInfo* table = FirstTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(DifferFromFreshOpen(), 0) << "the first cell edited";
  Driver.TypeText("x");
  EXPECT_EQ(DifferFromFreshOpen(), 0) << "typed in the first cell";
  table->EditCell(1, 1);
  EXPECT_EQ(DifferFromFreshOpen(), 0) << "b2 edited";
  const struct {
    const char* Command;
    int Top, Left, Rows, Cols;  // the cells selected first; no rows for none
  } steps[] = {
      {"Объединить ячейки", 1, 1, 1, 2}, {"Разбить ячейку", 0, 0, 0, 0},        {"Вставить строку ниже", 0, 0, 0, 0},
      {"Вставить столбец слева", 0, 0, 0, 0}, {"Объединить ячейки", 0, 0, 2, 2}, {"Вставить строку выше", 0, 0, 0, 0},
      {"Удалить строки", 1, 1, 2, 2},    {"Вставить столбец справа", 0, 0, 0, 0}, {"Удалить столбцы", 0, 2, 1, 1},
  };
  for (const auto& step : steps) {
    if (step.Rows > 0) table->SelectCellRange(step.Top, step.Left, step.Rows - 1, step.Cols - 1);
    Run("Таблица", step.Command);
    int row = -1, col = -1;
    EXPECT_NE(table->GetEditedCell(row, col), nullptr) << step.Command;
    EXPECT_EQ(DifferFromFreshOpen(), 0) << step.Command << ", the caret in cell " << row << "," << col;
  }
}

// "Вставка" - "Таблица" after a line of text: the caret goes into the new table's first cell, and
// what is typed lands there, not in a paragraph below the table.
TEST_P(DocEditTableViewTest, ANewTableTakesTheCaretIntoItsFirstCell) {
  Driver.TypeText("Intro");
  Driver.RunUntilIdle();
  Run("Вставка", "Таблица");
  richedit::TDVTableItemInfo* table = FirstTable();
  ASSERT_NE(table, nullptr);
  const int items = Form->Editor()->Data()->GetItemCount();
  Driver.TypeText("N");
  Driver.RunUntilIdle();
  int row = -1, col = -1;
  richedit::TDVTableInplaceEdit* editor = table->GetEditedCell(row, col);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(platform::Cp1251ToUtf8(editor->EditData().GetItemText(0)), "N");
  EXPECT_EQ(Form->Editor()->Data()->GetItemCount(), items) << "nothing typed outside the table";
}

INSTANTIATE_TEST_SUITE_P(Formats, DocEditTableViewTest, ::testing::Values("rtf", "dvf"));

}  // namespace
}  // namespace docedit
