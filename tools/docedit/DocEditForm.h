#pragma once
// docedit's window: a resizable form holding a menu bar and the editor. It keeps the name of the
// file the document is saved to (none for a new document: saving asks for one), asks whether to
// save a modified document before it closes, shows every load and save error in a message box
// (and on standard error), and reaches the editor's operations through its menu: saving, undo,
// select all, the style sheet's text and paragraph styles, tables and their rows, columns and
// cells (greyed while the caret is in no table), pictures from files (BMP, JPEG, PNG, GIF). F10, or Alt with a menu's underlined letter,
// opens a menu from the keyboard.
#include "platform/ui/forms/Form.h"

namespace platform {
class TMainMenu;
class TMenuBar;
class TMenuItem;
}  // namespace platform
namespace richedit {
class TDocViewEdit;
class TDVTableItemInfo;
}  // namespace richedit

namespace docedit {

class TDocEditForm : public platform::TForm {
public:
  explicit TDocEditForm(platform::TComponent* owner);
  std::string ClassName() const override { return "TDocEditForm"; }

  richedit::TDocViewEdit* Editor() const { return FEditor; }
  platform::TMenuBar* MenuBar() const { return FMenuBar; }
  platform::TMainMenu* Menu() const { return FMenu; }
  // The menu item under the top item (both found by their captions without "&"), or null.
  platform::TMenuItem* MenuItem(const platform::AnsiString& top, const platform::AnsiString& caption) const;

  // Loads the file; a file that does not exist yet (of a format docedit can save) gives an empty
  // document that saving creates. Throws EInOutError as LoadDocument does; true when the file is
  // damaged and was opened with what it holds.
  bool Open(const platform::AnsiString& file);
  const platform::AnsiString& FileName() const { return FFileName; }
  // Where saving writes from now on (--save-as).
  void SetFileName(const platform::AnsiString& file);

  // Saves to the file name, asking for one first when there is none; false when nothing was
  // saved (the question cancelled, or the error shown).
  bool Save();
  // Asks for a name (a file that exists is replaced only when the user agrees) and saves there.
  bool SaveAs();
  // A modified document is saved, or not, or the close is called off, as the user answers.
  bool CloseQuery() override;
  // Prints the message on standard error and shows it in a message box.
  void ShowError(const platform::AnsiString& message);

private:
  void BuildMenu();
  // The style items list the sheet as it is when a menu opens (an RTF file may have added to it).
  void ListStyles();
  void InsertTable();
  void InsertPicture();
  // Where a table command leaves the caret: the cell covering (Row, Col) of the grid it made (held
  // to the grid); SameCell: the cell being edited before, whose caret comes back to its place.
  struct TTableCaret {
    int Row, Col;
    bool SameCell;
  };
  // The table the caret is in (or whose cells are selected) with the selected rectangle of cells
  // (the cell being edited when none is selected); null when there is none.
  richedit::TDVTableItemInfo* CommandTable(int& top, int& rows, int& cols, int& left) const;
  // The table menu's commands are greyed while there is no table for them to work on.
  void EnableTableCommands();
  // Runs a table operation on the command's table, given its selected rectangle of cells; a beep
  // when there is none. The document is laid out again and the caret goes on in the cell the
  // operation answers, so that typing and the next command reach the table.
  void WithTable(const std::function<TTableCaret(richedit::TDVTableItemInfo&, int top, int rows, int cols, int left)>& run);
  void PutCaretInCell(richedit::TDVTableItemInfo& table, const TTableCaret& caret, int startItem, int startOffs,
                      int endItem, int endOffs);
  void UpdateCaption();

  richedit::TDocViewEdit* FEditor = nullptr;
  platform::TMainMenu* FMenu = nullptr;
  platform::TMenuBar* FMenuBar = nullptr;
  platform::TMenuItem* FTextStyles = nullptr;
  platform::TMenuItem* FParaStyles = nullptr;
  platform::TMenuItem* FTableCommands = nullptr;
  platform::AnsiString FFileName;
};

}  // namespace docedit
