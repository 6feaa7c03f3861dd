#include "platform/ui/dialogs/FileDialog.h"

#include "platform/base/CodePage.h"
#include "platform/base/Path.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/dialogs/DialogForm.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/ListBox.h"

namespace platform {

std::vector<std::pair<AnsiString, AnsiString>> ParseFilter(const AnsiString& filter) {
  std::vector<AnsiString> parts;
  size_t start = 0;
  while (start <= filter.size() && !filter.empty()) {
    const size_t bar = std::min(filter.find('|', start), filter.size());
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<std::pair<AnsiString, AnsiString>> pairs;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
  return pairs;
}

namespace {

bool MatchOne(const char* name, const char* mask) {
  // Iterative wildcard match: remembers the last star to back-track to.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*mask == '*') {
      star = mask++;
      resume = name;
    } else if (*mask == '?' || (*mask && Cp1251UpperChar(static_cast<uint8_t>(*mask)) == Cp1251UpperChar(static_cast<uint8_t>(*name)))) {
      ++mask;
      ++name;
    } else if (star) {
      mask = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*mask == '*') ++mask;
  return *mask == '\0';
}

// A name as typed into the name box, as a path: absolute as it stands, else in dir.
AnsiString ResolveTypedName(const AnsiString& dir, const AnsiString& typed) {
  const bool absolute = (!typed.empty() && (typed[0] == '\\' || typed[0] == '/')) || (typed.size() > 1 && typed[1] == ':');
  return ExpandFileName(absolute ? typed : IncludeTrailingPathDelimiter(dir) + typed);
}

}  // namespace

bool MatchesMask(const AnsiString& name, const AnsiString& masks) {
  size_t start = 0;
  while (start <= masks.size()) {
    const size_t semi = std::min(masks.find(';', start), masks.size());
    const AnsiString mask = Trim(masks.substr(start, semi - start));
    // "*.*" takes names without a dot too, as the desktop's dialogs do.
    if (mask == "*.*" || (!mask.empty() && MatchOne(name.c_str(), mask.c_str()))) return true;
    start = semi + 1;
  }
  return false;
}

namespace {

// The folder shown lists its parent "[..]" and its folders "[name]" before the files that match
// the filter. A folder chosen (double-clicked, or named in the name box, typed or picked, when
// "Открыть" or Enter is pressed) is opened in place of closing the dialog.
class TFileDialogForm : public TDialogForm {
public:
  TFileDialogForm(TComponent* owner, TOpenDialog* dialog, bool saving) : TDialogForm(owner) {
    FDir = ExpandFileName(dialog->InitialDir().empty() ? GetCurrentDir() : dialog->InitialDir());
    FList = new TListBox(this);
    FList->SetParent(this);
    FList->OnClick = [this](TObject*) {
      const int i = FList->ItemIndex();
      if (i >= 0 && static_cast<size_t>(i) < FEntries.size()) Edit()->SetText(FEntries[static_cast<size_t>(i)].Name);
    };
    FList->OnDblClick = [this](TObject*) {
      if (FList->ItemIndex() >= 0) SetModalResult(mrOk);
    };
    FFilters = ParseFilter(dialog->Filter());
    FTypes = new TComboBox(this);
    FTypes->SetParent(this);
    FTypes->SetStyle(csDropDownList);
    for (const auto& f : FFilters) FTypes->Items()->Add(f.first);
    if (!FFilters.empty()) FTypes->SetItemIndex(std::clamp(dialog->FilterIndex(), 1, static_cast<int>(FFilters.size())) - 1);
    FTypes->OnChange = [this](TObject*) { Fill(); };
    AddEdit(ExtractFileName(dialog->FileName()));
    const AnsiString action = Ru(saving ? "Сохранить" : "Открыть");
    AddButton(action, mrOk, true);
    AddButton(Ru("Отмена"), mrCancel, false)->SetCancel(true);
    SetCaption(!dialog->Title().empty() ? dialog->Title() : saving ? Ru("Сохранить как") : action);
    SetMessage(NativeFileName(FDir), 0);
    Fill();
  }
  int Filter() const { return FTypes->ItemIndex() + 1; }
  const AnsiString& Dir() const { return FDir; }

  bool CloseQuery() override {
    if (ModalResult() == mrOk) {
      const AnsiString typed = Trim(Edit()->Text());
      // Nothing named: the dialog stays open, as nothing was chosen.
      if (typed.empty()) {
        AnswerFromScript();
        return false;
      }
      const AnsiString path = ResolveTypedName(FDir, typed);
      if (DirectoryExists(path)) {
        OpenFolder(path);
        return false;
      }
    }
    return TDialogForm::CloseQuery();
  }

protected:
  std::vector<AnsiString> Items() const override {
    std::vector<AnsiString> items;
    for (int i = 0; i < FList->Count(); ++i) items.push_back(FList->Items()->Strings(i));
    return items;
  }
  TSize ContentSize() override { return {360, 8 * 16 + 4 + 8 + 21}; }
  void PlaceContent(const TRect& area) override {
    FList->SetBounds(area.Left, area.Top, area.Width(), area.Height() - 21 - 8);
    FTypes->SetBounds(area.Left, area.Bottom - 21, area.Width(), 21);
  }

private:
  struct TEntry {
    AnsiString Name;  // as the name box takes it
    bool Folder = false;
  };

  void OpenFolder(const AnsiString& path) {
    FDir = ExcludeTrailingPathDelimiter(path);
    if (FDir.empty()) FDir = path;  // the root
    Edit()->SetText("");
    SetMessage(NativeFileName(FDir), 0);
    Fill();
    Arrange();
    Invalidate();
    // A test answers each step as a user would.
    AnswerFromScript();
  }

  void Fill() {
    const AnsiString masks = FTypes->ItemIndex() >= 0 ? FFilters[static_cast<size_t>(FTypes->ItemIndex())].second : AnsiString("*.*");
    FEntries.clear();
    const AnsiString dir = IncludeTrailingPathDelimiter(FDir);
    if (ExpandFileName(dir + "..") != ExpandFileName(dir)) FEntries.push_back({"..", true});
    std::vector<TEntry> files;
    for (const AnsiString& name : ListDirectory(FDir)) {
      if (DirectoryExists(dir + name)) FEntries.push_back({name, true});
      else if (MatchesMask(name, masks)) files.push_back({name, false});
    }
    FEntries.insert(FEntries.end(), files.begin(), files.end());
    FList->Items()->BeginUpdate();
    FList->Items()->Clear();
    for (const TEntry& e : FEntries) FList->Items()->Add(e.Folder ? "[" + e.Name + "]" : e.Name);
    FList->Items()->EndUpdate();
    // A new listing has no row chosen: the row the last one had chosen is another entry now, and
    // the name box, which shows the chosen row, is empty.
    FList->SetItemIndex(-1);
  }

  AnsiString FDir;
  TListBox* FList = nullptr;
  TComboBox* FTypes = nullptr;
  std::vector<std::pair<AnsiString, AnsiString>> FFilters;
  std::vector<TEntry> FEntries;  // as listed
};

}  // namespace

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner), FFiles(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() {
  auto* form = TForm::Create<TFileDialogForm>(&*Application, this, FSaving);
  std::unique_ptr<TFileDialogForm> owner(form);
  if (form->Run(FSaving ? "SaveDialog" : "OpenDialog") != mrOk) return false;
  const AnsiString typed = Trim(form->Edit()->Text());
  if (typed.empty()) return false;
  AnsiString name = ResolveTypedName(form->Dir(), typed);
  if (ExtractFileExt(name).empty() && !FDefaultExt.empty() && !FileExists(name)) name += "." + FDefaultExt;
  if ((FOptions & ofFileMustExist) && !FileExists(name)) return false;
  FFileName = name;
  FFilterIndex = form->Filter();
  FFiles->Clear();
  FFiles->Add(name);
  return true;
}

bool TSaveDialog::Execute() {
  if (!TOpenDialog::Execute()) return false;
  if (!(Options() & ofOverwritePrompt) || !FileExists(FileName())) return true;
  const AnsiString question = ExtractFileName(FileName()) + Ru(" уже существует.\nЗаменить его?");
  return MessageBox(0, question, Title().empty() ? Ru("Сохранить как") : Title(),
                    MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace platform
