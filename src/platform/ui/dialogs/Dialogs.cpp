/*
 * Shows message boxes and input prompts through TDialogForm, and keeps the script that can answer
 * them along with the log of dialogs shown. The message functions reduce their arguments to a
 * title, an icon and a button list for RunMessageForm, while InputQuery sets up its own form with
 * an edit. A running form takes the oldest queued answer from DialogScript and adds its record
 * there when it closes.
 */
#include "platform/ui/dialogs/Dialogs.h"

#include <algorithm>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/dialogs/DialogForm.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/forms/Form.h"

namespace platform {

// --- the script ------------------------------------------------------------------------------------

void TDialogScript::Answer(int modalResult, const AnsiString& value) { FAnswers.push_back({modalResult, value}); }

// Refers to the stored record itself, so copy what is needed before calling Reset.
const TDialogRecord& TDialogScript::Last() const {
  if (FShown.empty()) throw EInvalidOperation("No dialog was shown");
  return FShown.back();
}

// Both lists go together: an answer left in the queue would be given to the next dialog shown.
void TDialogScript::Reset() {
  FAnswers.clear();
  FShown.clear();
}

// Each answer serves one dialog, oldest first. With an empty queue the caller's variable is left
// untouched.
bool TDialogScript::TakeAnswer(TAnswer& answer) {
  if (FAnswers.empty()) return false;
  answer = FAnswers.front();
  FAnswers.pop_front();
  return true;
}

TDialogScript& DialogScript() {
  // Created on first use and shared by the whole program, so answers and records carry over
  // between dialogs until Reset.
  static TDialogScript script;
  return script;
}

// --- the message form ------------------------------------------------------------------------------

namespace {

struct TButtonSpec {
  const char* Caption;  // UTF-8
  int Result;
};

// Russian captions of the standard buttons, in TMsgDlgBtn order.
constexpr TButtonSpec kButtons[] = {{"Да", mrYes},         {"Нет", mrNo},          {"OK", mrOk},
                                    {"Отмена", mrCancel},  {"Прервать", mrAbort},  {"Повтор", mrRetry},
                                    {"Пропустить", mrIgnore}, {"Все", mrAll},      {"Нет для всех", mrNoToAll},
                                    {"Да для всех", mrYesToAll}, {"Справка", mrNone}};

std::vector<TMsgDlgBtn> BoxButtons(UINT type) {
  // The low four bits select the button set, and an unknown value falls back to a lone OK. The
  // order listed is the order on screen, and the default button's index counts along it.
  switch (type & 0xF) {
    case MB_OKCANCEL: return {mbOK, mbCancel};
    case MB_ABORTRETRYIGNORE: return {mbAbort, mbRetry, mbIgnore};
    case MB_YESNOCANCEL: return {mbYes, mbNo, mbCancel};
    case MB_YESNO: return {mbYes, mbNo};
    case MB_RETRYCANCEL: return {mbRetry, mbCancel};
    default: return {mbOK};
  }
}

int RunMessageForm(const AnsiString& kind, const AnsiString& caption, const AnsiString& text, int icon,
                   const std::vector<TMsgDlgBtn>& buttons, size_t defaultButton) {
  TDialogForm* form = TForm::Create<TDialogForm>(&*Application);
  // Frees the form on every way out, including an exception from Run.
  std::unique_ptr<TDialogForm> owner(form);
  form->SetCaption(caption);
  form->SetMessage(text, icon);
  int cancelResult = mrNone;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const TButtonSpec& entry = kButtons[buttons[i]];
    TButton* b = form->AddButton(Ru(entry.Caption), entry.Result, i == defaultButton);
    // A lone OK doubles as the cancel button, so Escape can close a plain notice. Beside other
    // buttons, OK does not get that role.
    if (entry.Result == mrCancel || (buttons.size() == 1 && entry.Result == mrOk)) {
      b->SetCancel(true);
      cancelResult = entry.Result;
    }
  }
  // Without a cancel button (Yes / No) Escape and the close box do nothing, as on the desktop.
  form->SetCancelResult(cancelResult);
  return form->Run(kind);
}

}  // namespace

int MessageBox(HWND /*owner*/, const AnsiString& text, const AnsiString& caption, UINT type) {
  const std::vector<TMsgDlgBtn> buttons = BoxButtons(type);
  // Bits 8 to 11 give the default button counted from 0, and too high a number means the last one.
  // MB_DEFBUTTON2 is 0x100 and gives 1, but with only an OK button it is cut to 0.
  const size_t def = std::min<size_t>((type >> 8) & 0xF, buttons.size() - 1);
  const int result = RunMessageForm("MessageBox", caption.empty() ? Ru("Ошибка") : caption, text,
                                    static_cast<int>(type & 0xF0), buttons, def);
  // Modal results and the box's answers share their numbers.
  return result == mrNone ? IDCANCEL : result;
}

int MessageDlg(const AnsiString& msg, TMsgDlgType type, TMsgDlgButtons buttons, int /*helpContext*/) {
  static const char* const kTitles[] = {"Предупреждение", "Ошибка", "Информация", "Подтверждение", ""};
  static const int kIcons[] = {MB_ICONEXCLAMATION, MB_ICONHAND, MB_ICONASTERISK, MB_ICONQUESTION, 0};
  std::vector<TMsgDlgBtn> list;
  // Walks the enum rather than the caller's set, so the buttons appear in TMsgDlgBtn order however
  // the set was built. The first one found becomes the default.
  for (int b = mbYes; b <= mbHelp; ++b)
    if (buttons & MsgDlgButton(static_cast<TMsgDlgBtn>(b))) list.push_back(static_cast<TMsgDlgBtn>(b));
  // An empty set would give a dialog without a button to answer it.
  if (list.empty()) list.push_back(mbOK);
  // Titles and icons are both indexed by type, so the two tables must follow the order of
  // TMsgDlgType.
  const AnsiString title = type == mtCustom ? Application->Title() : Ru(kTitles[type]);
  return RunMessageForm("MessageDlg", title, msg, kIcons[type], list, 0);
}

void ShowMessage(const AnsiString& msg) {
  // Recorded under the same kind as MessageDlg, so a script reading the log cannot tell the two
  // apart by Kind.
  RunMessageForm("MessageDlg", Application->Title(), msg, 0, {mbOK}, 0);
}

bool InputQuery(const AnsiString& caption, const AnsiString& prompt, AnsiString& value) {
  TDialogForm* form = TForm::Create<TDialogForm>(&*Application);
  std::unique_ptr<TDialogForm> owner(form);
  form->SetCaption(caption);
  form->SetMessage(prompt, 0);
  TEdit* edit = form->AddEdit(value);
  form->AddButton("OK", mrOk, true);
  form->AddButton(Ru("Отмена"), mrCancel, false)->SetCancel(true);
  form->SetCancelResult(mrCancel);
  if (form->Run("InputBox") != mrOk) return false;
  // The edit is still alive here because owner holds the form until the function returns. Any
  // other result leaves the caller's value unchanged.
  value = edit->Text();
  return true;
}

AnsiString InputBox(const AnsiString& caption, const AnsiString& prompt, const AnsiString& defaultValue) {
  AnsiString value = defaultValue;
  return InputQuery(caption, prompt, value) ? value : defaultValue;
}

}  // namespace platform
