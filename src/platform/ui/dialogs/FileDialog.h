#pragma once
// The file-open dialog: our own chooser listing the files of a folder that match the chosen
// filter ("Wav файла (*.wav)|*.wav|Все файлы (*.*)|*.*"), with a name box. A scripted answer's
// value is the typed name. The save dialog is the same chooser asking for a name to save under.
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/StringList.h"
#include "platform/ui/forms/Component.h"

namespace platform {

using TOpenOptions = uint32_t;
enum : TOpenOptions {
  ofReadOnly = 0x1,
  ofOverwritePrompt = 0x2,
  ofHideReadOnly = 0x4,
  ofNoChangeDir = 0x8,
  ofAllowMultiSelect = 0x200,
  ofPathMustExist = 0x800,
  ofFileMustExist = 0x1000,
};

// The description / mask pairs of a filter string.
std::vector<std::pair<AnsiString, AnsiString>> ParseFilter(const AnsiString& filter);
// Whether a file name matches one of the ";"-separated masks (* and ?, any case).
bool MatchesMask(const AnsiString& name, const AnsiString& masks);

class TOpenDialog : public TComponent {
public:
  explicit TOpenDialog(TComponent* owner);
  ~TOpenDialog() override;
  std::string ClassName() const override { return "TOpenDialog"; }

  const AnsiString& Filter() const { return FFilter; }
  void SetFilter(const AnsiString& value) { FFilter = value; }
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int value) { FFilterIndex = value; }
  const AnsiString& FileName() const { return FFileName; }
  void SetFileName(const AnsiString& value) { FFileName = value; }
  const AnsiString& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const AnsiString& value) { FInitialDir = value; }
  const AnsiString& Title() const { return FTitle; }
  void SetTitle(const AnsiString& value) { FTitle = value; }
  const AnsiString& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const AnsiString& value) { FDefaultExt = value; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions value) { FOptions = value; }
  TStringList* Files() { return FFiles.get(); }

  // Shows the chooser; true when a file was chosen (FileName and Files hold it).
  virtual bool Execute();

protected:
  bool FSaving = false;  // the save dialog's chooser: its title, its button, its record

private:
  AnsiString FFilter;
  int FFilterIndex = 1;
  AnsiString FFileName;
  AnsiString FInitialDir;
  AnsiString FTitle;
  AnsiString FDefaultExt;
  TOpenOptions FOptions = ofHideReadOnly;
  std::unique_ptr<TStringList> FFiles;
};

class TSaveDialog : public TOpenDialog {
public:
  explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) { FSaving = true; }
  std::string ClassName() const override { return "TSaveDialog"; }
  // With ofOverwritePrompt a name of a file that exists is taken only once the user agrees to
  // replace it.
  bool Execute() override;
};

}  // namespace platform
