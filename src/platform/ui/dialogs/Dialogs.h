#pragma once
// Modal message boxes and the input box, built as forms of our own (Russian captions, the four
// classic icons). Every dialog shown is recorded; a test queues the answer to the next dialog
// through DialogScript(), and the dialog then shows as usual and presses that answer itself.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

// Button sets and options of MessageBox (MB_OK and the icons are with the messages).
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = uint16_t;
constexpr TMsgDlgButtons MsgDlgButton(TMsgDlgBtn b) { return static_cast<TMsgDlgButtons>(1u << b); }
constexpr TMsgDlgButtons mbYesNo = MsgDlgButton(mbYes) | MsgDlgButton(mbNo);
constexpr TMsgDlgButtons mbYesNoCancel = mbYesNo | MsgDlgButton(mbCancel);
constexpr TMsgDlgButtons mbOKCancel = MsgDlgButton(mbOK) | MsgDlgButton(mbCancel);
constexpr TMsgDlgButtons mbAbortRetryIgnore = MsgDlgButton(mbAbort) | MsgDlgButton(mbRetry) | MsgDlgButton(mbIgnore);

// The system's message box: the answer is IDOK, IDYES, ... (IDCANCEL when closed otherwise).
int MessageBox(HWND owner, const AnsiString& text, const AnsiString& caption, UINT type);
// The library's message dialog: the answer is a modal result (mrYes, mrOk, ...).
int MessageDlg(const AnsiString& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
// An information box titled with the application's title.
void ShowMessage(const AnsiString& msg);
// A box with a prompt and an edit; InputBox gives the default back when cancelled.
AnsiString InputBox(const AnsiString& caption, const AnsiString& prompt, const AnsiString& defaultValue);
bool InputQuery(const AnsiString& caption, const AnsiString& prompt, AnsiString& value);

// What a dialog showed and how it ended.
struct TDialogRecord {
  AnsiString Kind;  // "MessageBox", "MessageDlg", "InputBox", "OpenDialog", "SaveDialog"
  AnsiString Caption;
  AnsiString Text;
  std::vector<AnsiString> Buttons;  // captions, left to right
  int Icon = 0;                     // MB_ICON... (0 none)
  int Result = 0;                   // the modal result the dialog ended with
  AnsiString Value;                 // text entered (input box, file name)
  std::vector<AnsiString> Items;    // what a list in the dialog offered (the file chooser's files)
};

class TDialogScript {
public:
  // The next dialog presses the button with this modal result (after typing value into its edit,
  // when it has one).
  void Answer(int modalResult, const AnsiString& value = {});
  bool HasAnswer() const { return !FAnswers.empty(); }
  const std::vector<TDialogRecord>& Shown() const { return FShown; }
  const TDialogRecord& Last() const;
  void Reset();

  // Used by the dialogs.
  struct TAnswer {
    int ModalResult = 0;
    AnsiString Value;
  };
  bool TakeAnswer(TAnswer& answer);
  void Record(TDialogRecord record) { FShown.push_back(std::move(record)); }

private:
  std::deque<TAnswer> FAnswers;
  std::vector<TDialogRecord> FShown;
};

TDialogScript& DialogScript();

}  // namespace platform
