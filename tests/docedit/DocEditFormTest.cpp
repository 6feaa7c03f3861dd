// docedit's window, headless: the close question, saving with and without a name, errors shown
// in message boxes, a file that does not exist yet, Ctrl+A, the layout after a resize and the
// menu's reach into the editor's styles, pictures and table operations.
#include "DocEditForm.h"

#include <fcntl.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "DocFiles.h"
#include "platform/base/Clock.h"
#include "platform/base/CodePage.h"
#include "platform/base/Path.h"
#include "platform/display/Display.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Png.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/MenuBar.h"
#include "platform/ui/forms/PopupMenu.h"
#include "platform/ui/windows/KeyboardLayout.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/text/ItemText.h"
#include "richedit/celledit/DVTableInplaceEdit.h"
#include "richedit/editor/DocViewEdit.h"
#include "richedit/table/DVTableItemInfo.h"

namespace docedit {
namespace {

namespace fs = std::filesystem;
using platform::AnsiString;
using platform::DialogScript;
using platform::Ru;

class DocEditFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetUi();
    richedit::TDVTableItemInfo::Register();
    DialogScript().Reset();
    Folder = fs::path(LUDRA_BINARY_DIR) / "docedit-form-test";
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Form = platform::TForm::Create<TDocEditForm>(&*platform::Application);
  }
  void TearDown() override {
    DialogScript().Reset();
    platform::ResetUi();
    fs::remove_all(Folder);
  }
  AnsiString PathOf(const char* name) const { return platform::FromNativePath((Folder / name).string()); }
  void Show() {
    Form->Show();
    Form->Editor()->FormatDocument();
    Form->Editor()->SetFocus();
    Driver.RunUntilIdle();
  }
  void Type(const std::string& utf8) {
    Driver.TypeText(utf8);
    Driver.RunUntilIdle();
  }
  void Chord(int modifier, int key) {
    Driver.KeyDown(modifier);
    Driver.Key(key);
    Driver.KeyUp(modifier);
    Driver.RunUntilIdle();
  }
  // What the window manager's close does.
  void CloseFromOutside() {
    platform::PostMessage(Form->Handle(), platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
    Driver.RunUntilIdle();
  }
  std::string Saved(const AnsiString& file) const {
    std::ifstream in(platform::NativeFileName(file), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The text the file's document reads as, through docedit's own load.
  std::string Reloaded(const AnsiString& file) {
    auto* other = platform::TForm::Create<TDocEditForm>(&*platform::Application);
    other->Open(file);
    other->Editor()->SelectAll();
    const std::string text = platform::Cp1251ToUtf8(other->Editor()->GetSelectedText());
    delete other;
    return text;
  }
  richedit::TDVTableItemInfo* FirstTable() const {
    richdoc::TDocViewDVData& data = *Form->Editor()->Data();
    for (int i = 0; i < data.GetItemCount(); ++i)
      if (auto* table = dynamic_cast<richedit::TDVTableItemInfo*>(data.GetItem(i))) return table;
    return nullptr;
  }
  void Run(const char* top, const char* caption) {
    platform::TMenuItem* item = Form->MenuItem(Ru(top), Ru(caption));
    ASSERT_NE(item, nullptr) << top << " / " << caption;
    item->Click();
    Driver.RunUntilIdle();
  }

  platform::TVirtualClockScope Clock;
  platform::TUiDriver Driver;
  fs::path Folder;
  TDocEditForm* Form = nullptr;
};

TEST_F(DocEditFormTest, ClosingAModifiedDocumentAsksWhetherToSaveIt) {
  const struct {
    int Answer;
    bool Closes;
    bool Saves;
  } cases[] = {{platform::mrCancel, false, false}, {platform::mrNo, true, false}, {platform::mrYes, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Answer);
    Form->Open(PathOf("doc.rtf"));
    Show();
    Type("abc");
    DialogScript().Answer(c.Answer);
    CloseFromOutside();
    const platform::TDialogRecord& asked = DialogScript().Last();
    EXPECT_EQ(asked.Kind, "MessageBox");
    EXPECT_EQ(asked.Buttons, (std::vector<AnsiString>{Ru("Да"), Ru("Нет"), Ru("Отмена")}));
    EXPECT_NE(asked.Text.find("doc.rtf"), AnsiString::npos);
    EXPECT_EQ(Form->Visible(), !c.Closes);
    EXPECT_EQ(platform::FileExists(PathOf("doc.rtf")), c.Saves);
    if (c.Saves) {
      EXPECT_EQ(Reloaded(PathOf("doc.rtf")), "abc");
    }
    fs::remove(Folder / "doc.rtf");
    Form->Editor()->SetModified(false);
    Form->Close();
    DialogScript().Reset();
  }
  // An unmodified document closes without a question.
  Show();
  CloseFromOutside();
  EXPECT_FALSE(Form->Visible());
  EXPECT_TRUE(DialogScript().Shown().empty());
}

TEST_F(DocEditFormTest, SavingANewDocumentAsksForANameAndKeepsIt) {
  Show();
  Type("Привет");
  // Cancelled: nothing is written and the document stays modified.
  DialogScript().Answer(platform::mrCancel);
  Chord(platform::VK_LCONTROL, 'S');
  EXPECT_EQ(DialogScript().Last().Kind, "SaveDialog");
  EXPECT_TRUE(Form->FileName().empty());
  EXPECT_TRUE(Form->Editor()->Modified());
  DialogScript().Answer(platform::mrOk, PathOf("first"));
  Chord(platform::VK_LCONTROL, 'S');
  EXPECT_EQ(Form->FileName(), PathOf("first.rtf")) << "the name takes the default extension";
  EXPECT_EQ(Reloaded(PathOf("first.rtf")), "Привет");
  EXPECT_FALSE(Form->Editor()->Modified());
  EXPECT_NE(Form->Caption().find("first.rtf"), AnsiString::npos);
  // The next Ctrl+S saves there without asking; "Сохранить как" asks again (as text this time).
  Type("!");
  const size_t asked = DialogScript().Shown().size();
  Chord(platform::VK_LCONTROL, 'S');
  EXPECT_EQ(DialogScript().Shown().size(), asked);
  EXPECT_EQ(Reloaded(PathOf("first.rtf")), "Привет!");
  DialogScript().Answer(platform::mrOk, PathOf("second.txt"));
  Run("Файл", "Сохранить как...");
  EXPECT_EQ(Form->FileName(), PathOf("second.txt"));
  const std::string text = Saved(PathOf("second.txt"));
  EXPECT_TRUE(text.find('!') != std::string::npos && text.find("rtf") == std::string::npos) << text;
}

// Russian letters reach a text file in code page 1251, typed (on any layout, into 8-bit or Unicode
// text) or read from RTF, and come back when the text file is opened.
TEST_F(DocEditFormTest, RussianTextSavedAsTextKeepsItsLetters) {
  const std::string word = Ru("Привет");
  Show();
  richdoc::TFontInfo& normal = *Form->Editor()->Style()->TextStyles().Items(0);
  for (const char* layout : {"ru", "us"})
    for (const bool unicode : {false, true}) {
      SCOPED_TRACE(std::string(layout) + (unicode ? " Unicode" : " 8-bit"));
      Form->Open(PathOf("typed.rtf"));
      normal.SetUnicode(unicode);
      platform::SwitchKeyboardLayout(platform::KeyboardLayoutOfXkbName(layout));
      Type("Привет");
      SaveDocument(*Form->Editor(), PathOf("typed.txt"));
      EXPECT_EQ(Saved(PathOf("typed.txt")), word);
    }
  EXPECT_EQ(Reloaded(PathOf("typed.txt")), "Привет");
  std::ofstream(Folder / "cp.rtf") << "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}";
  Form->Open(PathOf("cp.rtf"));
  SaveDocument(*Form->Editor(), PathOf("cp.txt"));
  EXPECT_EQ(Saved(PathOf("cp.txt")), word);
}

// Letters the current style's code page has no room for (Greek, CJK), typed from the keyboard, go
// into the style's Unicode counterpart, which the sheet gets once: they show and save as typed,
// and undo takes them back one by one as any typing.
TEST_F(DocEditFormTest, LettersOutsideTheStylesCodePageAreTypedShownAndSavedAsTyped) {
  const std::string typed = "Greek Ω α, CJK 中文";
  const auto text = [](richedit::TCustomDocViewEdit& editor) {
    richdoc::TDocViewDVData& data = *editor.Data();
    std::string out;
    for (int i = 0; i < data.GetItemCount(); ++i) {
      if (i > 0 && data.IsParaStart(i)) out += "|";
      const std::string raw = data.GetItemTextRaw(i);
      out += richdoc::IsUnicodeItem(data.GetItem(i)->ItemOptions) ? platform::Utf16ToUtf8(richdoc::RawUnicodeToWide(raw))
                                                                   : platform::Cp1251ToUtf8(raw);
    }
    return out;
  };
  Show();
  richedit::TCustomDocViewEdit& editor = *Form->Editor();
  const int styles = editor.Style()->TextStyles().Count();
  Type("Greek ");
  Type("Ω α, CJK 中文");
  EXPECT_EQ(text(editor), typed);
  EXPECT_EQ(editor.Style()->TextStyles().Count(), styles + 1) << "one Unicode counterpart of the style";
  EXPECT_TRUE(editor.Style()->TextStyles().Items(editor.GetCurrentTextStyle())->Unicode());
  for (const char* name : {"typed.dvf", "typed.rtf"}) {
    SCOPED_TRACE(name);
    SaveDocument(editor, PathOf(name));
    auto* other = platform::TForm::Create<TDocEditForm>(&*platform::Application);
    other->Open(PathOf(name));
    EXPECT_EQ(text(*other->Editor()), typed);
    delete other;
  }
  SaveDocument(editor, PathOf("typed.htm"));
  EXPECT_NE(Saved(PathOf("typed.htm")).find("Greek &#937; &#945;, CJK &#20013;&#25991;"), std::string::npos);

  int undone = 0;
  for (; undone < 20 && text(editor) != "Greek "; ++undone) Chord(platform::VK_CONTROL, 'Z');
  EXPECT_EQ(undone, 11) << "each character typed, the first with its item";
  for (int k = 0; k < undone; ++k) Chord(platform::VK_CONTROL, 'Y');
  EXPECT_EQ(text(editor), typed);
  Type("!");
  EXPECT_EQ(text(editor), typed + "!");
  EXPECT_EQ(editor.Style()->TextStyles().Count(), styles + 1);
}

// RTF another program puts on the clipboard pastes into a new document with the text and look the
// same RTF opens with from a file: \u characters (Cyrillic with a font of no charset, LibreOffice's
// table), bold, italic and colour in styles made for them, not the sheet's nearest ones. (The
// first pasted paragraph joins the one at the caret and keeps its paragraph style.)
TEST_F(DocEditFormTest, PastedRTFArrivesAsTheFileOpens) {
  const auto textAndLook = [this](const AnsiString& file) {
    return std::regex_replace(Saved(file), std::regex(R"(\\pard(\\(?!plain)[a-z]+-?[0-9]*)* ?)"), "\\pard ",
                              std::regex_constants::format_first_only);
  };
  std::ifstream table(std::string(LUDRA_SOURCE_DIR) + "/tests/richedit/data/rtfimport_lo_table.rtf", std::ios::binary);
  std::stringstream tableRtf;
  tableRtf << table.rdbuf();
  const std::string cases[] = {
      R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}\f0 )"
      R"(\u1055?\u1088?\u1080?\u1074?\u1077?\u1090? {\b bold} {\i italic} {\cf1 red}\par})",
      tableRtf.str()};
  for (const std::string& rtf : cases) {
    SCOPED_TRACE(rtf.substr(0, 60));
    ASSERT_GT(rtf.size(), 100u);
    std::ofstream(Folder / "source.rtf", std::ios::binary) << rtf;
    auto* opened = platform::TForm::Create<TDocEditForm>(&*platform::Application);
    opened->Open(PathOf("source.rtf"));
    SaveDocument(*opened->Editor(), PathOf("opened.rtf"));
    delete opened;
    auto* pasted = platform::TForm::Create<TDocEditForm>(&*platform::Application);
    pasted->Show();
    platform::WindowSystem().Backend().SetForeignClipboard({{"text/rtf", rtf}});
    pasted->Editor()->Paste();
    SaveDocument(*pasted->Editor(), PathOf("pasted.rtf"));
    delete pasted;
    EXPECT_EQ(textAndLook(PathOf("pasted.rtf")), textAndLook(PathOf("opened.rtf")));
  }
}

TEST_F(DocEditFormTest, LoadAndSaveErrorsAreShownInAMessageBox) {
  Show();
  Type("x");
  Form->SetFileName(PathOf("no-such-folder/x.rtf"));
  DialogScript().Answer(platform::mrOk);
  EXPECT_FALSE(Form->Save());
  const platform::TDialogRecord& shown = DialogScript().Last();
  EXPECT_EQ(shown.Kind, "MessageBox");
  EXPECT_EQ(shown.Icon, static_cast<int>(platform::MB_ICONERROR));
  EXPECT_NE(shown.Text.find("x.rtf"), AnsiString::npos) << shown.Text;
  // Said in Russian, the system's reason too.
  EXPECT_NE(shown.Text.find(Ru("Не удалось сохранить")), AnsiString::npos) << shown.Text;
  EXPECT_NE(shown.Text.find(Ru("нет такого файла или папки")), AnsiString::npos) << shown.Text;
  EXPECT_EQ(shown.Text.find("Cannot"), AnsiString::npos) << shown.Text;
  EXPECT_TRUE(Form->Editor()->Modified());
  // A name of no format docedit knows, chosen in the save dialog, is refused the same way.
  DialogScript().Answer(platform::mrOk, PathOf("x.doc"));
  DialogScript().Answer(platform::mrOk);
  EXPECT_FALSE(Form->SaveAs());
  EXPECT_EQ(DialogScript().Last().Kind, "MessageBox");
  EXPECT_NE(DialogScript().Last().Text.find(Ru("Не удалось сохранить")), AnsiString::npos) << DialogScript().Last().Text;
  EXPECT_NE(DialogScript().Last().Text.find(Ru("docedit не знает такого формата")), AnsiString::npos);
  EXPECT_EQ(Form->FileName(), PathOf("no-such-folder/x.rtf"));
  // A file that is not a document fails to open; one cut short opens with what it holds.
  std::ofstream(Folder / "bad.rtf") << "{\\rtf1 \\'zz}";  // not hexadecimal after \'
  EXPECT_THROW(Form->Open(PathOf("bad.rtf")), platform::EInOutError);
  std::ofstream(Folder / "cut.rtf") << "{\\rtf1 cut short";
  EXPECT_TRUE(Form->Open(PathOf("cut.rtf")));
  EXPECT_EQ(Form->Editor()->Data()->GetItemText(0), "cut short");
}

// A document file cut short opens with what it holds before the cut and is said to be damaged:
// cut before the line end of its first text, the text without the table after it; cut inside the
// text, the text as far as it goes.
TEST_F(DocEditFormTest, ADocumentCutShortOpensWhatItHoldsAndIsDamaged) {
  std::ifstream in(fs::path(LUDRA_SOURCE_DIR) / "tests/richedit/data/table_borders.dvf", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::ofstream(Folder / "whole.dvf", std::ios::binary) << bytes;
  EXPECT_FALSE(Form->Open(PathOf("whole.dvf")));
  EXPECT_EQ(Form->Editor()->Data()->GetItemCount(), 3);
  std::ofstream(Folder / "cut.dvf", std::ios::binary) << bytes.substr(0, 47);
  EXPECT_TRUE(Form->Open(PathOf("cut.dvf")));
  ASSERT_EQ(Form->Editor()->Data()->GetItemCount(), 1);
  EXPECT_EQ(Form->Editor()->Data()->GetItemText(0), "A table with merged cells:");
  std::ofstream(Folder / "cut.dvf", std::ios::binary | std::ios::trunc) << bytes.substr(0, 40);
  EXPECT_TRUE(Form->Open(PathOf("cut.dvf")));
  ASSERT_EQ(Form->Editor()->Data()->GetItemCount(), 1);
  EXPECT_EQ(Form->Editor()->Data()->GetItemText(0), "A table with merged");
  // Damage of another kind is refused as before.
  std::ofstream(Folder / "bad.dvf", std::ios::binary) << "-8 1 3\r\n0 1x 0 0 0 0\r\nx\r\n";
  EXPECT_THROW(Form->Open(PathOf("bad.dvf")), platform::EInOutError);
}

// A number in an RTF file that does not fit 32 bits: the message says which word and where.
TEST_F(DocEditFormTest, AnRTFNumberTooLargeIsNamedWithItsPlace) {
  std::ofstream(Folder / "big.rtf") << "{\\rtf1 text\\par \\fs99999999999 x}";
  try {
    Form->Open(PathOf("big.rtf"));
    FAIL() << "opened";
  } catch (const platform::EInOutError& e) {
    const AnsiString message = e.what();
    EXPECT_NE(message.find(Ru("в байте 16 слово \\fs несёт число, которое не умещается в 32 бита")), AnsiString::npos)
        << platform::Cp1251ToUtf8(message);
  }
}

// A pipe named as an HTML page is refused at once, as under the other formats' names. (The test
// holds the pipe's other end, so that a save opening it to read could not wait for ever.)
TEST_F(DocEditFormTest, SavingAsAPageOverAPipeIsRefusedAtOnce) {
  Show();
  Type("x");
  for (const char* name : {"pipe.htm", "pipe.dvf"}) {
    ASSERT_EQ(::mkfifo((Folder / name).c_str(), 0644), 0);
    const int end = ::open((Folder / name).c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(end, 0);
    Form->SetFileName(PathOf(name));
    DialogScript().Answer(platform::mrOk);
    EXPECT_FALSE(Form->Save()) << name;
    ::close(end);
    const platform::TDialogRecord& shown = DialogScript().Last();
    EXPECT_EQ(shown.Kind, "MessageBox") << name;
    EXPECT_NE(shown.Text.find(Ru("Не удалось сохранить")), AnsiString::npos) << shown.Text;
    EXPECT_NE(shown.Text.find("It is not a plain file"), AnsiString::npos) << shown.Text;
    EXPECT_TRUE(fs::is_fifo(Folder / name));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 2);
}

TEST_F(DocEditFormTest, AFileThatDoesNotExistYetOpensEmptyAndSavingCreatesIt) {
  Form->Open(PathOf("new.rtf"));
  Show();
  EXPECT_EQ(Form->FileName(), PathOf("new.rtf"));
  EXPECT_FALSE(platform::FileExists(PathOf("new.rtf")));
  Type("created");
  Chord(platform::VK_LCONTROL, 'S');
  EXPECT_TRUE(DialogScript().Shown().empty());
  EXPECT_EQ(Reloaded(PathOf("new.rtf")), "created");
  EXPECT_THROW(Form->Open(PathOf("new.doc")), platform::EInOutError);
}

TEST_F(DocEditFormTest, CtrlASelectsTheWholeDocument) {
  std::ofstream(Folder / "two.rtf") << "{\\rtf1\\ansi first\\par second\\par third}";
  Form->Open(PathOf("two.rtf"));
  Show();
  ASSERT_FALSE(Form->Editor()->HasSelection());
  Chord(platform::VK_LCONTROL, 'A');
  EXPECT_EQ(platform::Cp1251ToUtf8(Form->Editor()->GetSelectedText()).substr(0, 5), "first");
  const std::string all = platform::Cp1251ToUtf8(Form->Editor()->GetSelectedText());
  EXPECT_EQ(all.substr(all.size() - 5), "third");
}

TEST_F(DocEditFormTest, TheMenuBarSitsAboveTheEditorWhichFillsTheResizedWindow) {
  Show();
  for (const platform::TRect bounds : {Form->BoundsRect(), platform::TRect{10, 10, 910, 710}}) {
    Form->SetBoundsRect(bounds);
    Driver.RunUntilIdle();
    const platform::TRect bar = Form->MenuBar()->BoundsRect(), editor = Form->Editor()->BoundsRect();
    EXPECT_EQ(bar.Top, 0);
    EXPECT_GT(bar.Height(), 10);
    EXPECT_EQ(bar.Width(), Form->ClientWidth());
    EXPECT_EQ(editor.Top, bar.Bottom);
    EXPECT_EQ(editor.Width(), Form->ClientWidth());
    EXPECT_EQ(editor.Bottom, Form->ClientHeight());
  }
  // F10 opens the first menu.
  Driver.Key(platform::VK_F10);
  Driver.RunUntilIdle();
  EXPECT_TRUE(Form->MenuBar()->DropDownMenu()->IsOpen());
}

// Every menu is reached from the keyboard: F10 opens "Файл", Left and Right go round the bar, and
// Alt with a menu's underlined letter (on either layout's letter of that key) opens that menu.
TEST_F(DocEditFormTest, TheMenusAreReachedFromTheKeyboard) {
  Show();
  platform::TPopupMenu& menu = *Form->MenuBar()->DropDownMenu();
  // The drop-down opens under its top item: where it stands tells which menu it is.
  auto open = [&]() -> std::string {
    if (!menu.IsOpen()) return "closed";
    const int left = menu.ItemScreenRect(0, 0).Left;
    for (const char* top : {"Файл", "Правка", "Формат", "Вставка", "Таблица"}) {
      const int index = Form->Menu()->Items()->IndexOf(Form->Menu()->Items()->Find(Ru(top)));
      const int barLeft = Form->MenuBar()->ClientToScreen(Form->MenuBar()->ItemRect(index).TopLeft()).X;
      if (left >= barLeft && left < barLeft + 8) return top;
    }
    return "?";
  };
  Driver.Key(platform::VK_F10);
  Driver.RunUntilIdle();
  EXPECT_EQ(open(), "Файл");
  const struct {
    int Key;
    const char* Opens;
  } steps[] = {{platform::VK_RIGHT, "Правка"}, {platform::VK_RIGHT, "Формат"},
               {platform::VK_RIGHT, "Формат"},  // its first item, lit, opens its styles beside it
               {platform::VK_RIGHT, "Вставка"},  {platform::VK_RIGHT, "Таблица"},
               {platform::VK_RIGHT, "Файл"},     {platform::VK_LEFT, "Таблица"}};
  for (const auto& step : steps) {
    Driver.Key(step.Key);
    Driver.RunUntilIdle();
    EXPECT_EQ(open(), step.Opens);
  }
  Driver.Key(platform::VK_ESCAPE);
  Driver.RunUntilIdle();
  EXPECT_EQ(open(), "closed");
  // "&Вставка" is D on the Latin layout's keys, "&Правка" G and "Фор&мат" V. F7 and the keypad's
  // point, whose key codes are the codes of v and n, open nothing.
  for (const auto& [key, opens] : {std::pair<int, const char*>{'D', "Вставка"}, {'G', "Правка"}, {'V', "Формат"},
                                   {platform::VK_F1 + 6, "closed"}, {platform::VK_DECIMAL, "closed"}}) {
    Chord(platform::VK_MENU, key);
    EXPECT_EQ(open(), opens);
    Driver.Key(platform::VK_ESCAPE);
    Driver.RunUntilIdle();
  }
  EXPECT_TRUE(Form->Editor()->Data()->GetItemCount() <= 1 && Form->Editor()->Data()->GetItemText(0).empty())
      << "the keys went to the menus, not into the document";
}

// The menus worked by the keys alone, in the text and in a table's cell. A menu opened by F10,
// Left or Right lights its first enabled item, so Enter runs it; an underlined letter runs its item
// (or opens its sub-menu) by the key the letter is on, whichever layout types it ("&Таблица" is n
// on the Latin layout and т on the Russian), and the letter is not typed into the document.
TEST_F(DocEditFormTest, TheMenusAreWorkedByArrowsEnterAndUnderlinedLetters) {
  using namespace platform;
  // A key as a keyboard sends it: down, the character it types on the layout, up.
  auto press = [&](int key, char16_t typed = 0) {
    TInputState& input = WindowSystem().Input();
    input.InjectKey(key, true);
    if (typed) input.InjectChar(typed);
    input.InjectKey(key, false);
    Driver.RunUntilIdle();
  };
  const struct {
    const char* What;
    std::vector<std::pair<int, char16_t>> Keys;
    bool InCell;  // the keys are pressed in the first cell of a table
    int Tables, Rows;  // the top-level tables after them, and the first one's rows
  } cases[] = {
      {"F10, Left twice, Enter", {{VK_F10, 0}, {VK_LEFT, 0}, {VK_LEFT, 0}, {VK_RETURN, 0}}, false, 1, 3},
      {"F10, Left twice, n", {{VK_F10, 0}, {VK_LEFT, 0}, {VK_LEFT, 0}, {'N', u'n'}}, false, 1, 3},
      {"F10, Left twice, т", {{VK_F10, 0}, {VK_LEFT, 0}, {VK_LEFT, 0}, {'N', u'т'}}, false, 1, 3},
      {"in a cell: F10, Left, Enter", {{VK_F10, 0}, {VK_LEFT, 0}, {VK_RETURN, 0}}, true, 1, 4},
      {"in a cell: F10, Left, н", {{VK_F10, 0}, {VK_LEFT, 0}, {'Y', u'н'}}, true, 1, 4},
  };
  Show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Form->Editor()->ClearDocument();
    Form->Editor()->FormatDocument();
    Driver.RunUntilIdle();
    if (c.InCell) {
      Run("Вставка", "Таблица");
      ASSERT_NE(FirstTable(), nullptr);
      FirstTable()->EditCell(0, 0);
      Driver.RunUntilIdle();
    }
    for (const auto& [key, typed] : c.Keys) press(key, typed);
    EXPECT_FALSE(Form->MenuBar()->DropDownMenu()->IsOpen());
    int tables = 0;
    for (int i = 0; i < Form->Editor()->Data()->GetItemCount(); ++i)
      tables += dynamic_cast<richedit::TDVTableItemInfo*>(Form->Editor()->Data()->GetItem(i)) != nullptr;
    EXPECT_EQ(tables, c.Tables);
    if (FirstTable()) {
      EXPECT_EQ(FirstTable()->Rows().RowCount(), c.Rows);
    }
    const AnsiString text = PathOf("keys.txt");
    SaveDocument(*Form->Editor(), text);
    const std::string saved = platform::Cp1251ToUtf8(Saved(text));
    EXPECT_EQ(saved.find_first_not_of(" \t\r\n"), std::string::npos) << "typed into the document: " << saved;
  }
  // A sub-menu by its letter: "Фор&мат", then т of "Стиль &текста", lit at its first style.
  Form->Editor()->ClearDocument();
  Form->Editor()->FormatDocument();
  Type("styled");
  Form->Editor()->SelectAll();
  Chord(VK_MENU, 'V');
  press('N', u'т');
  press(VK_DOWN);
  press(VK_RETURN);
  EXPECT_EQ(Form->Editor()->Data()->GetItemStyle(0), 1);
  EXPECT_EQ(platform::Cp1251ToUtf8(Form->Editor()->Data()->GetItemText(0)), "styled");
}

TEST_F(DocEditFormTest, TheMenuAppliesTheSheetsStyles) {
  Show();
  Type("styled");
  Form->Editor()->SelectAll();
  // The style lists are read from the sheet as a menu opens.
  ASSERT_TRUE(Form->MenuBar()->DropDown(2));
  Form->MenuBar()->DropDownMenu()->CloseMenu();
  const richdoc::TDVStyle& sheet = *Form->Editor()->Style();
  platform::TMenuItem* text = Form->MenuItem(Ru("Формат"), Ru("Стиль текста"));
  platform::TMenuItem* para = Form->MenuItem(Ru("Формат"), Ru("Стиль абзаца"));
  ASSERT_EQ(text->Count(), sheet.TextStyles().Count());
  ASSERT_EQ(para->Count(), sheet.ParaStyles().Count());
  ASSERT_GE(text->Count(), 2);
  text->Items(1)->Click();
  Driver.RunUntilIdle();
  EXPECT_EQ(Form->Editor()->Data()->GetItemStyle(0), 1);
  if (para->Count() >= 2) {
    para->Items(1)->Click();
    EXPECT_EQ(Form->Editor()->Data()->GetItemPara(0), 1);
  }
  Form->Editor()->Undo();
  EXPECT_EQ(Form->Editor()->Data()->GetItemStyle(0), 1) << "each change is its own undo step";
}

// The RTF import adds a style for each look it meets, all under the name every new style has: a
// name the sheet holds more than once is followed by the style's number and looks, so that no two
// entries read alike; a name only one style has stands as it is.
TEST_F(DocEditFormTest, StylesOfOneNameAreToldApartInTheMenu) {
  Form->Open(platform::FromNativePath(std::string(LUDRA_SOURCE_DIR) + "/tests/richedit/data/rtfimport_lo_table.rtf"));
  Show();
  ASSERT_TRUE(Form->MenuBar()->DropDown(2));
  Form->MenuBar()->DropDownMenu()->CloseMenu();
  const richdoc::TDVStyle& sheet = *Form->Editor()->Style();
  const struct {
    const char* Menu;
    const richdoc::TCustomDVInfos& Styles;
  } lists[] = {{"Стиль текста", sheet.TextStyles()}, {"Стиль абзаца", sheet.ParaStyles()}};
  std::set<AnsiString> textCaptions;
  for (const auto& list : lists) {
    SCOPED_TRACE(list.Menu);
    const platform::TMenuItem* menu = Form->MenuItem(Ru("Формат"), Ru(list.Menu));
    ASSERT_EQ(menu->Count(), list.Styles.Count());
    std::set<AnsiString> captions;
    int repeated = 0;
    for (int i = 0; i < menu->Count(); ++i) {
      const AnsiString& name = list.Styles.Styles(i)->StyleName();
      const AnsiString& caption = menu->Items(i)->Caption();
      captions.insert(caption);
      int named = 0;
      for (int j = 0; j < list.Styles.Count(); ++j) named += list.Styles.Styles(j)->StyleName() == name;
      if (named == 1) {
        EXPECT_EQ(caption, name);
      } else {
        ++repeated;
        EXPECT_EQ(caption.rfind(name + " " + std::to_string(i) + " (", 0), 0u) << caption;
      }
    }
    EXPECT_EQ(captions.size(), static_cast<size_t>(menu->Count())) << "two entries read alike";
    EXPECT_GE(repeated, 2);
    if (&list == &lists[0]) textCaptions = captions;
  }
  // The table's bold figures: a text style's looks are its font, size and emphasis.
  EXPECT_TRUE(std::any_of(textCaptions.begin(), textCaptions.end(), [](const AnsiString& caption) {
    return caption.find(Ru("(Liberation Serif 12, жирный)")) != AnsiString::npos;
  }));
}

TEST_F(DocEditFormTest, TheMenuInsertsAPictureFromAFileOrSaysWhyNot) {
  Show();
  platform::TBitmap picture;
  picture.SetSize(12, 8);
  picture.Canvas().SetPixels(0, 0, platform::clRed);
  picture.SaveToFile(PathOf("dot.bmp"));
  const std::vector<uint8_t> png = platform::EncodePng(*picture.Dib());
  std::ofstream(Folder / "dot.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  // One red pixel: a two-colour table, a graphic control without transparency, one image.
  static const char gif[] =
      "GIF89a\x01\0\x01\0\x80\0\0\xFF\0\0\0\0\0!\xF9\x04\0\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;";
  std::ofstream(Folder / "dot.gif", std::ios::binary).write(gif, sizeof gif - 1);
  std::ofstream(Folder / "fake.bmp") << "not a picture";
  std::ofstream(Folder / "fake.png") << "not a picture";
  std::ofstream(Folder / "dot.tif") << "II*";
  const richdoc::TDocViewDVData& data = *Form->Editor()->Data();
  auto pictures = [&data] {
    int n = 0;
    for (int i = 0; i < data.GetItemCount(); ++i) n += data.GetItemStyle(i) == richdoc::dvsPicture;
    return n;
  };
  int inserted = 0;
  for (const char* name : {"dot.bmp", "dot.png", "dot.gif"}) {
    SCOPED_TRACE(name);
    DialogScript().Answer(platform::mrOk, PathOf(name));
    Run("Вставка", "Рисунок из файла...");
    EXPECT_EQ(pictures(), ++inserted);
    const auto* item = dynamic_cast<const richdoc::TDVGraphicItemInfo*>(Form->Editor()->GetCaretItem());
    ASSERT_NE(item, nullptr);
    auto* bitmap = dynamic_cast<platform::TBitmap*>(item->Image());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Canvas().Pixels(0, 0), platform::clRed);
  }
  // Files that are no picture, or of a kind docedit does not read, are refused in Russian.
  for (const char* name : {"fake.bmp", "fake.png", "dot.tif"}) {
    SCOPED_TRACE(name);
    DialogScript().Answer(platform::mrOk, PathOf(name));
    DialogScript().Answer(platform::mrOk);
    Run("Вставка", "Рисунок из файла...");
    EXPECT_EQ(DialogScript().Last().Kind, "MessageBox");
    EXPECT_NE(DialogScript().Last().Text.find(name), AnsiString::npos);
    EXPECT_NE(DialogScript().Last().Text.find(Ru("Не удалось вставить рисунок")), AnsiString::npos);
    EXPECT_EQ(pictures(), inserted);
  }
  EXPECT_NE(DialogScript().Last().Text.find(Ru("Неизвестный формат рисунка (.tif)")), AnsiString::npos)
      << DialogScript().Last().Text;
}

// The window manager shows the caption as it stands: after Save As of a new document the new
// file's name, after a Save As that failed the name the document had before.
TEST_F(DocEditFormTest, TheTitleShownNamesTheFileSavedTo) {
  // The headless display, which keeps the titles it is told of.
  platform::ResetUi();
  setenv("LUDRA_DISPLAY", "headless", 1);
  ASSERT_STREQ(platform::InstallDisplay(), "headless");
  auto& display = static_cast<platform::THeadlessDisplay&>(platform::WindowSystem().Backend());
  Form = platform::TForm::Create<TDocEditForm>(&*platform::Application);
  Show();
  Type("x");
  auto shown = [&] { return display.ShownTitle(Form->Handle()); };
  EXPECT_EQ(shown(), "docedit - " + Ru("(новый документ)"));
  DialogScript().Answer(platform::mrOk, PathOf("no-such-folder/lost.rtf"));
  DialogScript().Answer(platform::mrOk);
  Run("Файл", "Сохранить как...");
  EXPECT_EQ(DialogScript().Last().Kind, "MessageBox");
  EXPECT_EQ(shown(), "docedit - " + Ru("(новый документ)"));
  DialogScript().Answer(platform::mrOk, PathOf("kept.rtf"));
  Run("Файл", "Сохранить как...");
  EXPECT_EQ(shown(), "docedit - kept.rtf");
  EXPECT_EQ(shown(), Form->Caption());
}

TEST_F(DocEditFormTest, TheMenuReachesTheTableOperations) {
  Show();
  Run("Вставка", "Таблица");
  richedit::TDVTableItemInfo* table = FirstTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Rows().RowCount(), 3);
  EXPECT_EQ(table->Rows().GetColCount(), 3);
  table->EditCell(0, 0);
  Driver.RunUntilIdle();
  Run("Таблица", "Вставить строку ниже");
  table->EditCell(0, 0);
  Run("Таблица", "Вставить столбец справа");
  EXPECT_EQ(table->Rows().RowCount(), 4);
  EXPECT_EQ(table->Rows().GetColCount(), 4);
  table->SelectCellRange(0, 0, 1, 1);
  Run("Таблица", "Объединить ячейки");
  ASSERT_NE(table->GetCell(0, 0), nullptr);
  EXPECT_EQ(table->GetCell(0, 0)->RowSpan(), 2);
  EXPECT_EQ(table->GetCell(0, 0)->ColSpan(), 2);
  table->SelectCellRange(0, 0, 0, 0);
  Run("Таблица", "Разбить ячейку");
  EXPECT_EQ(table->GetCell(0, 0)->ColSpan(), 1);
  EXPECT_NE(table->GetCell(1, 1), nullptr);
  table->SelectCellRange(1, 0, 1, 0);
  Run("Таблица", "Удалить строки");
  EXPECT_EQ(table->Rows().RowCount(), 2);
  table->SelectCellRange(0, 2, 0, 1);
  Run("Таблица", "Удалить столбцы");
  EXPECT_EQ(table->Rows().GetColCount(), 2);
  // Each is one step back.
  Form->Editor()->Undo();
  Driver.RunUntilIdle();
  EXPECT_EQ(table->Rows().GetColCount(), 4);
}

// Cells of unequal widths merged and split again from the table menu, row by row: the table is
// laid out as it was.
TEST_F(DocEditFormTest, MergedCellsSplitAgainLeaveTheColumnsAsTheyWere) {
  Form->Open(platform::FromNativePath(std::string(LUDRA_SOURCE_DIR) + "/tests/richedit/data/rtfimport_lo_table.rtf"));
  Show();
  richedit::TDVTableItemInfo* table = FirstTable();
  ASSERT_NE(table, nullptr);
  const std::vector<int32_t> widths = table->Layout().ColWidths;
  const int width = table->Layout().Width;
  ASSERT_EQ(widths.size(), 2u);
  ASSERT_NE(widths[0], widths[1]);
  for (int row = 0; row < table->Rows().RowCount(); ++row) {
    SCOPED_TRACE(row);
    table->SelectCellRange(row, 0, 0, 1);
    Run("Таблица", "Объединить ячейки");
    ASSERT_EQ(table->GetCell(row, 0)->ColSpan(), 2);
    table->SelectCellRange(row, 0, 0, 0);
    Run("Таблица", "Разбить ячейку");
    ASSERT_EQ(table->GetCell(row, 0)->ColSpan(), 1);
    EXPECT_EQ(table->Layout().ColWidths, widths);
    EXPECT_EQ(table->Layout().Width, width);
  }
}

// Clicked into cell "1" of a LibreOffice table (a heading row, then Земля 1 and Марс 2), each
// command of the table menu leaves the caret in a cell of the table: what is typed next lands
// there, and the same command again works without another click.
TEST_F(DocEditFormTest, TableCommandsKeepTheCaretInTheTable) {
  const struct {
    const char* Command;
    int Row, Col;  // the cell the caret goes on in
    int Rows, Cols;  // the grid after the command given twice
  } cases[] = {
      {"Вставить строку ниже", 1, 1, 5, 2},   {"Вставить строку выше", 2, 1, 5, 2},
      {"Вставить столбец справа", 1, 1, 3, 4}, {"Вставить столбец слева", 1, 2, 3, 4},
      {"Разбить ячейку", 1, 1, 3, 2},          {"Удалить строки", 1, 1, 1, 2},
      {"Удалить столбцы", 1, 0, 3, 0},
  };
  const AnsiString file =
      platform::FromNativePath(std::string(LUDRA_SOURCE_DIR) + "/tests/richedit/data/rtfimport_lo_table.rtf");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Command);
    Form->Open(file);
    Show();
    richedit::TDVTableItemInfo* table = FirstTable();
    ASSERT_NE(table, nullptr);
    const int items = Form->Editor()->Data()->GetItemCount();
    int left = 0, top = 0;
    ASSERT_TRUE(table->GetClientPos(left, top));
    const richedit::TDVTableCellData& one = *table->GetCell(1, 1);
    Driver.Click(Form->Editor()->ClientToScreen({left + one.Left + one.Width - 3, top + one.Top + 4}));
    Driver.RunUntilIdle();
    Run("Таблица", c.Command);
    int row = -1, col = -1;
    richedit::TDVTableInplaceEdit* editor = table->GetEditedCell(row, col);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(row, c.Row);
    EXPECT_EQ(col, c.Col);
    Type("N");
    const std::string typed = platform::Cp1251ToUtf8(editor->EditData().GetItemText(0));
    EXPECT_NE(typed.find('N'), std::string::npos) << typed;
    // The caret came back to its place in the cell it stayed in: after the "1".
    if (c.Row == 1 && c.Col == 1 && std::string(c.Command) != "Удалить строки") {
      EXPECT_EQ(typed, "1N");
    }
    EXPECT_EQ(Form->Editor()->Data()->GetItemCount(), items) << "nothing typed outside the table";
    Run("Таблица", c.Command);
    EXPECT_EQ(table->Rows().RowCount(), c.Rows);
    EXPECT_EQ(table->Rows().GetColCount(), c.Cols);
    Form->Editor()->SetModified(false);
  }
}

// The table menu's commands are greyed while the caret is in no table, and a click on one then
// does nothing, not even beep; they are there again with the caret in a cell or cells selected.
TEST_F(DocEditFormTest, TableCommandsAreGreyedWhileTheCaretIsInNoTable) {
  Show();
  Type("A");
  Run("Вставка", "Таблица");
  richedit::TDVTableItemInfo* table = FirstTable();
  ASSERT_NE(table, nullptr);
  platform::TMenuItem* root = Form->Menu()->Items();
  const int tableMenu = root->IndexOf(root->Find(Ru("Таблица")));
  const platform::TMenuItem& commands = *root->Items(tableMenu);
  // How many of the commands are enabled, the menu dropped down.
  auto enabled = [&] {
    EXPECT_TRUE(Form->MenuBar()->DropDown(tableMenu));
    Driver.RunUntilIdle();
    int count = 0;
    for (int i = 0; i < commands.Count(); ++i) count += !commands.Items(i)->IsLine() && commands.Items(i)->Enabled();
    return count;
  };
  Chord(platform::VK_CONTROL, platform::VK_HOME);
  EXPECT_EQ(enabled(), 0);
  const int beeps = platform::WindowSystem().BeepCount();
  const platform::TRect first = Form->MenuBar()->DropDownMenu()->ItemScreenRect(0, 0);
  Driver.Click({(first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2});
  Driver.RunUntilIdle();
  EXPECT_EQ(platform::WindowSystem().BeepCount(), beeps);
  EXPECT_EQ(table->Rows().RowCount(), 3);
  Form->MenuBar()->DropDownMenu()->CloseMenu();
  table->EditCell(0, 0);
  Driver.RunUntilIdle();
  EXPECT_EQ(enabled(), 8);
  Form->MenuBar()->DropDownMenu()->CloseMenu();
  table->SelectCellRange(0, 0, 1, 1);
  Driver.RunUntilIdle();
  EXPECT_EQ(enabled(), 8);
  Form->MenuBar()->DropDownMenu()->CloseMenu();
}

}  // namespace
}  // namespace docedit
