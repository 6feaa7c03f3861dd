/*
 * Builds the editor window and turns menu choices and keys into operations on one editor. The
 * constructor creates the menu, its bar and the editor, and BuildMenu fills the tree; the style
 * lists and the enabled state of the table commands are worked out afresh when a menu drops down,
 * so nothing has to track them in between. Table commands share one path: CommandTable finds the
 * table and rectangle, WithTable runs the operation and lays out again, PutCaretInCell reopens a
 * cell. Saving has one path too: SaveAs sets FFileName and hands over to Save, which writes to
 * that name.
 */
#include "DocEditForm.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "DocFiles.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/dialogs/FileDialog.h"
#include "platform/ui/forms/MenuBar.h"
#include "platform/ui/forms/PopupMenu.h"
#include "platform/ui/windows/SystemMetrics.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/styles/ParaInfo.h"
#include "richedit/celledit/DVTableInplaceEdit.h"
#include "richedit/editor/DocViewEdit.h"
#include "richedit/table/DVTableItemInfo.h"

namespace docedit {

using platform::AnsiString;
using platform::Ru;

namespace {

// Each entry is a label and its pattern, split by a bar, with semicolons between alternative
// masks. RTF comes first, in step with the default extension SaveAs sets.
constexpr const char* SaveFilter =
    "RTF (*.rtf)|*.rtf|DVF (*.dvf)|*.dvf|HTML (*.htm; *.html)|*.htm;*.html|Текст (*.txt)|*.txt";
// The second entry lets the user pick a file of any kind, so InsertPicture has to cope with one
// that does not load as a picture.
constexpr const char* PictureFilter =
    "Рисунки (*.bmp; *.jpg; *.jpeg; *.png; *.gif)|*.bmp;*.jpg;*.jpeg;*.png;*.gif|Все файлы (*.*)|*.*";
// The table "Таблица" inserts: rows and columns of this width (twips), every border drawn.
constexpr int NewTableRows = 3, NewTableCols = 3, NewTableCellWidth = 2000;

// An ampersand in the caption marks the access key, and a caption of "-" makes a separator.
// Leaving out run gives an item without a click handler, which is how the top menus and the two
// style submenus are made.
platform::TMenuItem* AddItem(platform::TMenuItem* parent, const char* caption, std::function<void()> run = nullptr,
                             platform::TShortCut shortCut = 0) {
  auto* item = new platform::TMenuItem(nullptr);
  item->SetCaption(Ru(caption));
  item->SetShortCut(shortCut);
  // An empty std::function throws when called, so the handler is set only when there is something
  // to run.
  if (run) item->OnClick = [run = std::move(run)](platform::TObject*) { run(); };
  parent->Add(item);
  return item;
}

// What tells a style from others of its name: a text style's font, size and emphasis, a
// paragraph style's alignment and indents.
AnsiString StyleLooks(const richdoc::TCustomDVInfo& style) {
  AnsiString looks;
  // A value of 0 means there is no number to show: a centred paragraph adds just the word, while a
  // left indent of 20 adds "отступ слева 20". The comma goes in only once there is text before it.
  const auto add = [&looks](const char* word, int32_t value = 0) {
    if (!looks.empty()) looks += ", ";
    looks += Ru(word);
    if (value != 0) looks += " " + std::to_string(value);
  };
  if (const auto* font = dynamic_cast<const richdoc::TFontInfo*>(&style)) {
    looks = font->FontName() + " " + std::to_string(font->Size());
    static const struct {
      platform::TFontStyles Bit;
      const char* Word;
    } emphasis[] = {{platform::fsBold, "жирный"},
                    {platform::fsItalic, "курсив"},
                    {platform::fsUnderline, "подчёркнутый"},
                    {platform::fsStrikeOut, "зачёркнутый"}};
    for (const auto& e : emphasis)
      if (font->Style() & e.Bit) add(e.Word);
  } else if (const auto* para = dynamic_cast<const richdoc::TParaInfo*>(&style)) {
    static const char* const alignments[] = {"по левому краю", "по правому краю", "по центру", "по ширине"};
    // An alignment past the end of the table is held to its last entry, index 3, so the lookup
    // cannot run off the array.
    add(alignments[std::min<size_t>(para->Alignment(), std::size(alignments) - 1)]);
    if (para->LeftIndent() != 0) add("отступ слева", para->LeftIndent());
    if (para->RightIndent() != 0) add("отступ справа", para->RightIndent());
    if (para->FirstIndent() != 0) add("первая строка", para->FirstIndent());
  }
  return looks;
}

// The names the styles go by in the menu. The RTF import adds a style for each look it meets, each
// under the name every new style has ("Font Style", "Paragraph Style"): a name the sheet holds
// more than once is followed by the style's number and looks, so that each entry says which style
// it gives.
std::vector<AnsiString> StyleCaptions(const richdoc::TCustomDVInfos& styles) {
  // Names are counted in a pass of their own so that the first style of a repeated name is marked
  // as well as the later ones. A sheet of "Heading", "Font Style", "Font Style" gives "Heading",
  // "Font Style 1 (...)" and "Font Style 2 (...)".
  std::map<AnsiString, int> uses;
  for (int i = 0; i < styles.Count(); ++i) ++uses[styles.Styles(i)->StyleName()];
  // Captions stay in sheet order, one for each style, because ListStyles looks them up by style
  // index.
  std::vector<AnsiString> captions;
  for (int i = 0; i < styles.Count(); ++i) {
    const richdoc::TCustomDVInfo& style = *styles.Styles(i);
    const AnsiString& name = style.StyleName();
    if (name.empty())
      captions.push_back(Ru("Стиль ") + std::to_string(i));
    else if (uses[name] > 1)
      captions.push_back(name + " " + std::to_string(i) + " (" + StyleLooks(style) + ")");
    else
      captions.push_back(name);
  }
  return captions;
}

// The RTF of an empty table with every cell border drawn, inserted through the editor's RTF
// insertion as any pasted table is.
std::string NewTableRtf() {
  std::string rtf = "{\\rtf1\\ansi";
  for (int r = 0; r < NewTableRows; ++r) {
    rtf += "\\trowd\\trgaph108";
    // \cellx takes the cell's right edge measured from the left, not its width, so c counts from
    // 1: the edges are 2000, 4000 and 6000. The row needs one \cell below for each \cellx here.
    for (int c = 1; c <= NewTableCols; ++c)
      rtf += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" + std::to_string(c * NewTableCellWidth);
    rtf += "\\pard\\intbl";
    for (int c = 0; c < NewTableCols; ++c) rtf += "\\cell";
    rtf += "\\row";
  }
  return rtf + "}";
}

// The reason the system gave for a file it would not create (the text after the quoted name), in
// Russian for the common ones: ", нет такого файла или папки"; empty when it gave none.
AnsiString SystemReason(const AnsiString& message) {
  // The last closing quote is searched for, so the same characters inside a file name do not cut
  // the message early. From 'Cannot create "a.rtf". Permission denied' the three characters of the
  // mark are skipped, "Permission denied" is left, and the result is ", нет прав на запись".
  const size_t end = message.rfind("\". ");
  if (end == AnsiString::npos) return {};
  const AnsiString reason = message.substr(end + 3);
  static const struct {
    const char* System;
    const char* Russian;
  } reasons[] = {{"No such file or directory", "нет такого файла или папки"},
                 {"Permission denied", "нет прав на запись"},
                 {"Read-only file system", "файловая система только для чтения"},
                 {"No space left on device", "на диске нет места"},
                 {"Is a directory", "под этим именем папка"},
                 {"Not a directory", "часть пути не папка"},
                 {"File exists", "файл с этим именем уже есть"}};
  for (const auto& r : reasons)
    if (reason == r.System) return ", " + Ru(r.Russian);
  // A reason outside the table is passed on untranslated in brackets. The result carries its own
  // leading punctuation, so Save can append it whether or not it is empty.
  return reason.empty() ? AnsiString() : " (" + reason + ")";
}

}  // namespace

TDocEditForm::TDocEditForm(platform::TComponent* owner) : TForm(owner) {
  SetBounds(40, 40, 720, 520);
  // With key preview the form's OnKeyDown runs before the focused editor gets the key, which the
  // menu shortcuts below depend on.
  SetKeyPreview(true);
  FMenu = new platform::TMainMenu(this);
  FMenuBar = new platform::TMenuBar(this);
  FMenuBar->SetParent(this);
  FMenuBar->SetMenu(FMenu);
  FEditor = MakeEditor(this);
  // A style chosen from the menu is the style the selected text takes.
  FEditor->OnStyleConversion = [](richedit::TCustomDocViewEdit*, int, int userData, bool, int& newStyleNo) {
    // ListStyles hands the chosen style's index to ApplyTextStyleConversion, and it arrives here
    // as userData. The text's present style is ignored, so differently styled pieces of a
    // selection all end in the one chosen.
    newStyleNo = userData;
  };
  BuildMenu();
  // BuildMenu has to run before this can fire, since both calls use the menu items it stores in
  // FTextStyles, FParaStyles and FTableCommands.
  FMenuBar->DropDownMenu()->OnPopup = [this](platform::TObject*) {
    ListStyles();
    EnableTableCommands();
  };
  OnKeyDown = [this](platform::TObject*, platform::WORD& key, platform::TShiftState shift) {
    // Setting key to 0 in each handled case marks it as used, so the editor does not act on the
    // same keystroke too.
    if (FMenu->IsShortCut(key, shift)) {
      key = 0;
    } else if (key == platform::VK_F10 && !(shift & (platform::ssCtrl | platform::ssAlt | platform::ssShift))) {
      FMenuBar->DropDown(0);
      key = 0;
    } else if ((shift & platform::ssAlt) && !(shift & (platform::ssCtrl | platform::ssShift)) &&
               FMenuBar->OpenByAccessKey(key)) {
      key = 0;  // Alt with a menu's underlined letter opens that menu
    }
  };
  UpdateCaption();
}

platform::TMenuItem* TDocEditForm::MenuItem(const AnsiString& top, const AnsiString& caption) const {
  // The lookup is two levels deep only, and an unknown top caption ends it with null before the
  // second search.
  const platform::TMenuItem* parent = FMenu->Items()->Find(top);
  return parent ? parent->Find(caption) : nullptr;
}

void TDocEditForm::BuildMenu() {
  using platform::ShortCut;
  using platform::ssCtrl;
  platform::TMenuItem* root = FMenu->Items();
  platform::TMenuItem* file = AddItem(root, "&Файл");
  AddItem(file, "&Сохранить", [this] { Save(); }, ShortCut('S', ssCtrl));
  AddItem(file, "Сохранить &как...", [this] { SaveAs(); });
  AddItem(file, "-");
  AddItem(file, "&Выход", [this] { Close(); });

  platform::TMenuItem* edit = AddItem(root, "&Правка");
  AddItem(edit, "&Отменить", [this] { FEditor->Undo(); });
  AddItem(edit, "&Повторить", [this] { FEditor->Redo(); });
  AddItem(edit, "-");
  AddItem(edit, "Выделить &всё", [this] {
    FEditor->SelectAll();
    FEditor->Invalidate();
  }, ShortCut('A', ssCtrl));

  platform::TMenuItem* format = AddItem(root, "Фор&мат");
  // These two stay empty here; ListStyles fills them each time a menu opens.
  FTextStyles = AddItem(format, "Стиль &текста");
  FParaStyles = AddItem(format, "Стиль &абзаца");

  platform::TMenuItem* insert = AddItem(root, "&Вставка");
  AddItem(insert, "&Таблица", [this] { InsertTable(); });
  AddItem(insert, "&Рисунок из файла...", [this] { InsertPicture(); });

  // Each command answers the cell the caret goes on in: the cell it was in, where the command
  // moved it (the merged cell, what a split leaves in place), or, after a deletion, the cell now
  // at the first deleted place.
  using richedit::TDVTableItemInfo;
  platform::TMenuItem* table = FTableCommands = AddItem(root, "&Таблица");
  AddItem(table, "Вставить строку &выше", [this] {
    WithTable([](TDVTableItemInfo& t, int top, int, int, int left) {
      // The new row takes index top and pushes the old one down, so the caret follows its cell to
      // top + 1. The column command on the left does the same with left + 1.
      t.InsertRows(top, 1, top);
      return TTableCaret{top + 1, left, true};
    });
  });
  AddItem(table, "Вставить строку &ниже", [this] {
    WithTable([](TDVTableItemInfo& t, int top, int rows, int, int left) {
      // The new row goes after the whole selection and names its last row as the neighbour: with
      // top 1 and rows 2 it is inserted at 3 beside row 2. Nothing above it moves, so the caret
      // stays at top.
      t.InsertRows(top + rows, 1, top + rows - 1);
      return TTableCaret{top, left, true};
    });
  });
  AddItem(table, "Вставить столбец &слева", [this] {
    WithTable([](TDVTableItemInfo& t, int top, int, int, int left) {
      t.InsertColumns(left, 1, left);
      return TTableCaret{top, left + 1, true};
    });
  });
  AddItem(table, "Вставить столбец с&права", [this] {
    WithTable([](TDVTableItemInfo& t, int top, int, int cols, int left) {
      t.InsertColumns(left + cols, 1, left + cols - 1);
      return TTableCaret{top, left, true};
    });
  });
  AddItem(table, "-");
  AddItem(table, "&Объединить ячейки", [this] {
    WithTable([](TDVTableItemInfo& t, int top, int rows, int cols, int left) {
      // MergeCells takes the column count before the row count, while the rectangle handed to
      // these lambdas runs top, rows, cols, left. Both are plain ints, so swapped arguments would
      // still compile.
      t.MergeCells(top, left, cols, rows, false);
      return TTableCaret{top, left, true};
    });
  });
  AddItem(table, "&Разбить ячейку", [this] {
    WithTable([](TDVTableItemInfo& t, int top, int, int, int left) {
      t.SplitCell(top, left);
      return TTableCaret{top, left, true};
    });
  });
  AddItem(table, "-");
  AddItem(table, "Удалить стр&оки", [this] {
    WithTable([](TDVTableItemInfo& t, int top, int rows, int, int left) {
      // The cell that was edited may be gone, so SameCell is false and the old caret offsets are
      // dropped. The index may now lie past the end; PutCaretInCell holds it to the grid.
      t.DeleteRows(top, rows, true);
      return TTableCaret{top, left, false};
    });
  });
  AddItem(table, "Удалить стол&бцы", [this] {
    WithTable([](TDVTableItemInfo& t, int top, int, int cols, int left) {
      t.DeleteColumns(left, cols, true);
      return TTableCaret{top, left, false};
    });
  });
}

void TDocEditForm::ListStyles() {
  const richdoc::TDVStyle* sheet = FEditor->Style();
  const struct {
    platform::TMenuItem* Parent;
    const richdoc::TCustomDVInfos& Styles;
    int Current;
    bool Text;
  } lists[] = {{FTextStyles, sheet->TextStyles(), FEditor->GetCurrentTextStyle(), true},
               {FParaStyles, sheet->ParaStyles(), FEditor->GetCurrentParaStyle(), false}};
  for (const auto& list : lists) {
    list.Parent->Clear();
    const std::vector<AnsiString> captions = StyleCaptions(list.Styles);
    for (int i = 0; i < list.Styles.Count(); ++i) {
      auto* item = new platform::TMenuItem(nullptr);
      item->SetCaption(captions[static_cast<size_t>(i)]);
      item->SetRadioItem(true);
      item->SetChecked(i == list.Current);
      // The click comes long after this function has returned, so the handler copies i and text
      // and must not hold on to list, which refers to a local array.
      const bool text = list.Text;
      item->OnClick = [this, i, text](platform::TObject*) {
        if (text) FEditor->ApplyTextStyleConversion(i);
        else FEditor->ApplyParagraphStyle(i);
      };
      list.Parent->Add(item);
    }
  }
}

void TDocEditForm::EnableTableCommands() {
  int top = 0, rows = 0, cols = 0, left = 0;
  // Only whether a table is found matters here; the rectangle is discarded. Asking through
  // CommandTable keeps the greying in agreement with what WithTable will accept.
  const bool inTable = CommandTable(top, rows, cols, left) != nullptr;
  for (int i = 0; i < FTableCommands->Count(); ++i) FTableCommands->Items(i)->SetEnabled(inTable);
}

void TDocEditForm::InsertTable() {
  const std::string rtf = NewTableRtf();
  platform::TMemoryStream stream;
  stream.Write(rtf.data(), static_cast<int64_t>(rtf.size()));
  // Writing leaves the position at the end of the stream, so it is wound back for the import to
  // read from the start.
  stream.SetPosition(0);
  // The table goes in where the caret is, a cell's editor included; the caret is left after it.
  richedit::TDVEditDVData& data = FEditor->GetInnermostEditor()->EditData();
  if (!FEditor->InsertRTFStream(stream)) return;
  // What is typed next goes into the new table's first cell, not below the table.
  for (int i = std::min(data.GetCaretItemNo(), data.GetItemCount() - 1); i >= 0; --i)
    if (auto* table = dynamic_cast<richedit::TDVTableItemInfo*>(data.GetItem(i))) {
      table->EditCell(0, 0);
      return;
    }
}

void TDocEditForm::InsertPicture() {
  platform::TOpenDialog dialog(nullptr);
  dialog.SetTitle(Ru("Вставить рисунок"));
  dialog.SetFilter(Ru(PictureFilter));
  dialog.SetOptions(platform::ofFileMustExist);
  if (!FFileName.empty()) dialog.SetInitialDir(platform::ExtractFileDir(FFileName));
  if (!dialog.Execute()) return;
  try {
    // A null picture is skipped without a message; errors reach the user only as exceptions,
    // caught below.
    if (std::unique_ptr<platform::TGraphic> picture = LoadPictureFile(dialog.FileName()))
      FEditor->InsertPictureItem(AnsiString(), std::move(picture), 0);
  } catch (const platform::Exception& e) {
    ShowError(Ru("Не удалось вставить рисунок ") + dialog.FileName() + ": " + e.what());
  }
}

richedit::TDVTableItemInfo* TDocEditForm::CommandTable(int& top, int& rows, int& cols, int& left) const {
  richdoc::TDocViewDVData& data = *FEditor->Data();
  // Three places are tried in order: the chosen item, the item holding an inner selection, then
  // the item at the caret. Each cast gives null for anything but a table, which leads on to the
  // next.
  auto* table = dynamic_cast<richedit::TDVTableItemInfo*>(data.GetChosenItem());
  if (!table) table = dynamic_cast<richedit::TDVTableItemInfo*>(data.GetInnerSelectionItem());
  if (!table) table = dynamic_cast<richedit::TDVTableItemInfo*>(FEditor->GetCaretItem());
  // The output arguments are to be used only when the result is not null.
  return table && table->GetSelectedRange(true, top, rows, cols, left) ? table : nullptr;
}

void TDocEditForm::WithTable(const std::function<TTableCaret(richedit::TDVTableItemInfo&, int, int, int, int)>& run) {
  richdoc::TDocViewDVData& data = *FEditor->Data();
  int top = 0, rows = 0, cols = 0, left = 0;
  richedit::TDVTableItemInfo* table = CommandTable(top, rows, cols, left);
  if (!table) {
    data.Beep();
    return;
  }
  // The caret in the cell being edited, to be put back when the command keeps that cell.
  int editRow = -1, editCol = -1;
  bool editing = false;
  // These are read before the command runs, because the operation may close the cell's editor and
  // its selection would go with it. A start item of -1 stands for no caret to restore.
  int startItem = -1, startOffs = 0, endItem = -1, endOffs = 0;
  if (richedit::TDVTableInplaceEdit* editor = table->GetEditedCell(editRow, editCol)) {
    editing = true;
    editor->EditData().GetSelectionItemRange(false, startItem, startOffs, endItem, endOffs);
  }
  // This is the answer if the operation throws: the assignment below is then never made, and the
  // caret goes back to the selection's top-left cell.
  TTableCaret caret{top, left, true};
  try {
    caret = run(*table, top, rows, cols, left);
  } catch (const richdoc::EDocViewError&) {
    data.Beep();  // the table refused (a cell of no such row, a merge it cannot make)
  }
  // The table's operations leave the laying out to their caller.
  data.FormatDrawLines(true, true, true, false, FEditor->Canvas(), 0, false);
  FEditor->Invalidate();
  // This must follow the layout above, as it opens a cell editor in the table as it now stands.
  PutCaretInCell(*table, caret, editing ? startItem : -1, startOffs, endItem, endOffs);
}

void TDocEditForm::PutCaretInCell(richedit::TDVTableItemInfo& table, const TTableCaret& caret, int startItem,
                                  int startOffs, int endItem, int endOffs) {
  int row = 0, col = 0;
  if (table.GetEditedCell(row, col)) return;  // a refused command left the editor open
  const richedit::TDVTableRows& grid = table.Rows();
  if (grid.RowCount() == 0) return;
  // The clamps need a range that is not empty, hence the two checks for zero. If rows 2 and 3 of a
  // four-row table are deleted, caret.Row is 2, two rows remain, and the caret goes to row 1.
  row = std::clamp(caret.Row, 0, grid.RowCount() - 1);
  const int slots = grid.GetRow(row)->Count();
  if (slots == 0) return;  // the last columns went
  col = std::clamp(caret.Col, 0, slots - 1);
  int mainRow = -1, mainCol = -1;
  // A position covered by a merged cell has no cell of its own to edit, so it is traded for the
  // one covering it: if (0, 0) spans two columns, (0, 1) leads to (0, 0). The outputs come column
  // first, then row.
  if (!grid.GetMainCell(row, col, mainCol, mainRow)) return;
  table.EditCell(mainRow, mainCol);
  // Here row and col are merely outputs again; the cell opened is the one at mainRow and mainCol.
  richedit::TDVTableInplaceEdit* editor = table.GetEditedCell(row, col);
  if (!editor || !caret.SameCell || startItem < 0) return;
  richedit::TDVEditDVData& cell = editor->EditData();
  // The item numbers were taken before the command, which may have changed the cell's content, so
  // they are checked against the cell as it is now. If they no longer fit, the caret stays where
  // EditCell put it.
  if (startItem < cell.GetItemCount() && endItem >= 0 && endItem < cell.GetItemCount())
    cell.SetSelectionBounds(startItem, startOffs, endItem, endOffs);
}

bool TDocEditForm::Open(const AnsiString& file) {
  KindOf(file);  // a name docedit cannot save under fails before anything is read
  bool damaged = false;
  if (platform::FileExists(file)) {
    damaged = LoadDocument(*FEditor, file);
  } else {
    FEditor->ClearDocument();
    FEditor->FormatDocument();
    FEditor->ClearUndo();
    FEditor->SetModified(false);
  }
  // The name is taken over last, so a load that throws leaves the earlier file name and caption in
  // place.
  SetFileName(file);
  return damaged;
}

void TDocEditForm::SetFileName(const AnsiString& file) {
  // KindOf is called for its exception on an unknown extension; being ahead of the assignment, it
  // leaves the old name standing. An empty name passes as that of a new document.
  if (!file.empty()) KindOf(file);
  FFileName = file;
  UpdateCaption();
}

void TDocEditForm::UpdateCaption() {
  SetCaption("docedit - " + (FFileName.empty() ? Ru("(новый документ)") : platform::ExtractFileName(FFileName)));
}

bool TDocEditForm::Save() {
  // SaveAs calls back into Save once it has set a name, so the second call goes on to the writing
  // below.
  if (FFileName.empty()) return SaveAs();
  try {
    SaveDocument(*FEditor, FFileName);
  } catch (const platform::EFCreateError& e) {
    // EFCreateError is caught ahead of the general Exception, which would otherwise take it and
    // lose the translated reason.
    ShowError(Ru("Не удалось сохранить ") + FFileName + ": " + Ru("файл не создаётся") + SystemReason(e.Message()));
    return false;
  } catch (const platform::Exception& e) {
    ShowError(Ru("Не удалось сохранить ") + FFileName + ". " + e.what());
    return false;
  }
  // Reached only after a successful write, so a failed save leaves the document modified and
  // CloseQuery still asks about it.
  FEditor->SetModified(false);
  std::printf("docedit: saved %s\n", platform::Cp1251ToUtf8(FFileName).c_str());
  // Flushed so that a program reading the output through a pipe sees the line at once.
  std::fflush(stdout);
  return true;
}

bool TDocEditForm::SaveAs() {
  platform::TSaveDialog dialog(nullptr);
  dialog.SetFilter(Ru(SaveFilter));
  // A name typed without an extension gets .rtf, since SetFileName throws on one whose format it
  // cannot tell.
  dialog.SetDefaultExt("rtf");
  dialog.SetOptions(platform::ofOverwritePrompt);
  if (!FFileName.empty()) {
    dialog.SetInitialDir(platform::ExtractFileDir(FFileName));
    dialog.SetFileName(platform::ExtractFileName(FFileName));
  }
  if (!dialog.Execute()) return false;
  // Save writes to FFileName, so the new name must be set before the write is known to work. This
  // copy puts the old one back if it fails, and later saves go on to the earlier file.
  const AnsiString previous = FFileName;
  try {
    SetFileName(dialog.FileName());
  } catch (const platform::Exception& e) {
    ShowError(Ru("Не удалось сохранить ") + dialog.FileName() + ". " + e.what());
    return false;
  }
  if (Save()) return true;
  SetFileName(previous);
  return false;
}

bool TDocEditForm::CloseQuery() {
  if (!TForm::CloseQuery()) return false;
  if (!FEditor->Modified()) return true;
  const AnsiString name = FFileName.empty() ? Ru("новом документе") : platform::ExtractFileName(FFileName);
  switch (platform::MessageBox(Handle(), Ru("Сохранить изменения в ") + name + "?", "docedit",
                               platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION)) {
    // Save's result decides the close: a failed write or a cancelled file dialog returns false and
    // keeps the window open with the document in it.
    case platform::IDYES: return Save();
    case platform::IDNO: return true;
    default: return false;
  }
}

void TDocEditForm::ShowError(const AnsiString& message) {
  // The message is in code page 1251, as the message box receives it, and is converted to UTF-8
  // for the terminal only.
  std::fprintf(stderr, "docedit: %s\n", platform::Cp1251ToUtf8(message).c_str());
  platform::MessageBox(Handle(), message, "docedit", platform::MB_OK | platform::MB_ICONERROR);
}

}  // namespace docedit
