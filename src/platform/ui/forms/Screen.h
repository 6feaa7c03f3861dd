/*
 * Pairs the screen object with a holder that is used like a pointer to it. The holder's arrow and
 * star create the object when there is none, while Get and the bool test leave it uncreated. Forms
 * and controls are referenced, not owned, so a form has to go through RemoveForm before it is
 * freed.
 */
#pragma once
// The screen as the application sees it: size, work area, pixels per inch, the cursor (a global
// override) and the cursor table, the forms and the active form and control.
#include <map>
#include <vector>

#include "platform/ui/forms/Component.h"
#include "platform/ui/forms/ControlTypes.h"

namespace platform {

class TForm;
class TWinControl;

class TScreen : public TComponent {
public:
  TScreen();
  std::string ClassName() const override { return "TScreen"; }

  int Width() const;
  int Height() const;
  TRect WorkAreaRect() const;
  int WorkAreaLeft() const { return WorkAreaRect().Left; }
  int WorkAreaTop() const { return WorkAreaRect().Top; }
  int WorkAreaWidth() const { return WorkAreaRect().Width(); }
  int WorkAreaHeight() const { return WorkAreaRect().Height(); }
  int PixelsPerInch() const { return 96; }

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  HCURSOR Cursors(TCursor index) const;
  void SetCursors(TCursor index, HCURSOR cursor);

  int FormCount() const { return static_cast<int>(FForms.size()); }
  // A bad index throws std::out_of_range; a negative one turns into a huge size_t and throws as
  // well.
  TForm* Forms(int index) const { return FForms.at(static_cast<size_t>(index)); }
  int CustomFormCount() const { return FormCount(); }
  TForm* CustomForms(int index) const { return Forms(index); }
  TForm* ActiveForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const { return FActiveControl; }

  void AddForm(TForm* form);
  void RemoveForm(TForm* form);
  void SetActiveForm(TForm* form);
  void SetActiveControl(TWinControl* control);

  TNotifyEvent OnActiveFormChange;
  TNotifyEvent OnActiveControlChange;

private:
  // crDefault means no override: the windows choose their own cursors.
  TCursor FCursor = crDefault;
  std::map<TCursor, HCURSOR> FCursors;
  // AddForm appends and activation moves to the front.
  std::vector<TForm*> FForms;
  TForm* FActiveForm = nullptr;
  TWinControl* FActiveControl = nullptr;
};

class TScreenHolder {
public:
  TScreen* operator->() const { return &Instance(); }
  TScreen& operator*() const { return Instance(); }
  explicit operator bool() const { return Get() != nullptr; }
  TScreen* Get() const;
  TScreen& Instance() const;
};
extern TScreenHolder Screen;

}  // namespace platform
