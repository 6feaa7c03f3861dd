#pragma once
// The options dialog: six toggles, two volume sliders, a transparency slider and the music-file
// chooser. Toggles and transparency are written to the options file the moment they change; the
// volumes apply at once and are written when the dialog is closed with ExitButt. A file that cannot
// be written is told in a message box and the dialog still closes. The caller shows
// it modally, frees it once hidden and then applies DeskTop to the main window.
#include <functional>
#include <memory>

#include "platform/ui/forms/Form.h"

namespace platform {
class TIniFile;
class TOpenDialog;
}  // namespace platform
namespace controlkit {
class TSkinBitmapList;
class TSkinPanelFill;
}  // namespace controlkit
namespace transitions {
class TFormTransitions;
}

namespace app {

class TDZScrollBarGor;
class TSkinButton;

class TConfigForm : public platform::TForm {
public:
  // Builds the dialog from the options in force and the pictures in "\pdata\" (a missing picture
  // leaves its place plain; a missing button list raises the loader's error).
  explicit TConfigForm(platform::TComponent* owner);
  ~TConfigForm() override;
  std::string ClassName() const override { return "TConfigForm"; }

  // The toggles show picture 2 of SkinBitmapList1 when on, 0 when off.
  controlkit::TSkinPanelFill* HintPanel = nullptr;
  controlkit::TSkinPanelFill* ExHintPanel = nullptr;
  controlkit::TSkinPanelFill* AnimWinPanel = nullptr;
  controlkit::TSkinPanelFill* TreyPanel = nullptr;
  controlkit::TSkinPanelFill* DeskTopPanel = nullptr;
  controlkit::TSkinPanelFill* OnlyCopyPanel = nullptr;
  controlkit::TSkinBitmapList* SkinBitmapList1 = nullptr;
  TDZScrollBarGor* DZScrollBarGor1 = nullptr;  // transparency
  TDZScrollBarGor* DZScrollBarGor2 = nullptr;  // music volume
  TDZScrollBarGor* DZScrollBarGor3 = nullptr;  // click volume
  TSkinButton* IzmButt = nullptr;   // "Izm.bml"
  TSkinButton* ExitButt = nullptr;  // "clos.bml"
  platform::TOpenDialog* OpenDialog1 = nullptr;
  transitions::TFormTransitions* FormTransitions1 = nullptr;

  // False until the dialog is built: the sliders' handlers do nothing before.
  bool Ready() const { return FReady; }

  void HintPanelClick(platform::TObject* sender);
  void ExHintPanelClick(platform::TObject* sender);
  void AnimWinPanelClick(platform::TObject* sender);
  void TreyPanelClick(platform::TObject* sender);
  void DeskTopPanelClick(platform::TObject* sender);
  void OnlyCopyPanelClick(platform::TObject* sender);
  void DZScrollBarGor1Change(platform::TObject* sender);
  void DZScrollBarGor2Change(platform::TObject* sender);
  void DZScrollBarGor3Change(platform::TObject* sender);
  // Chooses the music file; it is stored only once it opened and plays.
  void IzmButtClick(platform::TObject* sender);
  void ExitButtClick(platform::TObject* sender);

  // The toggles' pictures, in "\pdata\".
  static constexpr const char* ToggleListFile = "TConfigForm.SkinBitmapList1.bml";

private:
  void FormCreate();
  // Flips a plain option, shows it and writes it.
  void Toggle(controlkit::TSkinPanelFill* panel, bool& option, const char* key);
  // Runs a write of the options file; one that fails is told to the reader, not raised.
  void Store(const std::function<void()>& write);
  // Puts the main window's shaped hints and the application's hints in step with the options.
  static void ApplyHints();

  std::unique_ptr<platform::TIniFile> FIni;
  bool FReady = false;
  bool FWriteFailed = false;  // and told
};

// What the music chooser says when the program has no sound device to play on.
platform::AnsiString NoSoundDeviceMessage();

}  // namespace app
