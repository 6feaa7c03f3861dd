#pragma once
// The form behind the message boxes, the input box and the file chooser: a message with an icon,
// an optional edit and a centred row of buttons. Enter presses the default button, Escape the
// cancel one. Run shows it modally, answering from the dialog script when a test queued an answer.
#include <vector>

#include "platform/ui/forms/Form.h"

namespace platform {

class TButton;
class TEdit;

class TDialogForm : public TForm {
public:
  explicit TDialogForm(TComponent* owner);
  std::string ClassName() const override { return "TDialogForm"; }
  void WndProc(TMessage& message) override;

  // The icon is one of MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK or 0.
  void SetMessage(const AnsiString& text, int icon);
  TButton* AddButton(const AnsiString& caption, int modalResult, bool isDefault);
  TEdit* AddEdit(const AnsiString& text);
  TEdit* Edit() const { return FEdit; }
  // What Escape and the close box answer; mrNone: they do nothing.
  void SetCancelResult(int value) { FCancelResult = value; }
  // Shows the form modally and records it under kind; returns the modal result.
  int Run(const AnsiString& kind);

protected:
  void Paint() override;
  // Places the controls and sizes the form; a derived form with controls of its own extends it.
  virtual void Arrange();
  // Room the derived form needs between the message and the buttons.
  virtual TSize ContentSize() { return {0, 0}; }
  virtual void PlaceContent(const TRect& /*area*/) {}
  // The value recorded (and typed from a scripted answer).
  virtual AnsiString Value() const;
  virtual void SetValue(const AnsiString& value);
  // The entries of a list the dialog offers, recorded with it.
  virtual std::vector<AnsiString> Items() const { return {}; }
  TRect MessageRect() const { return FMessageRect; }
  // Takes the next answer a test queued, to be given from inside the modal loop as a user's would;
  // a dialog that stays open after an answer takes one more.
  void AnswerFromScript();

private:
  void PreviewKey(WORD& key);

  AnsiString FMessage;
  int FIcon = 0;
  std::vector<TButton*> FButtons;
  TEdit* FEdit = nullptr;
  int FCancelResult = mrCancel;
  TRect FMessageRect;
  int FScriptedResult = mrNone;
  AnsiString FScriptedValue;
};

// Draws one of the four message icons in a 32 x 32 square at (x, y).
void DrawMessageIcon(HDC dc, int x, int y, int icon);

}  // namespace platform
