/*
 * Keeps the one TScreen behind the global holder and carries out its cursor, form-list and
 * activation changes. The sizes are asked of the window system on each call, while the forms and
 * the active form and control are remembered as plain pointers. Changing the active form also
 * reorders the form list, and both activation setters raise their event only on a real change.
 */
#include "platform/ui/forms/Screen.h"

#include <algorithm>
#include <memory>

#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {

TScreenHolder Screen;

namespace {

std::unique_ptr<TScreen>& ScreenInstance() {
  static auto* instance = new std::unique_ptr<TScreen>();  // never destroyed at exit (see Application)
  return *instance;
}

}  // namespace

TScreen* TScreenHolder::Get() const { return ScreenInstance().get(); }

TScreen& TScreenHolder::Instance() const {
  auto& instance = ScreenInstance();
  if (!instance) instance = std::make_unique<TScreen>();
  return *instance;
}

// The next use through Instance builds a fresh TScreen with an empty form list; pointers to the
// old one dangle.
void ResetScreenInstance() { ScreenInstance().reset(); }

TScreen::TScreen() : TComponent(nullptr) {
  // The standard cursors of the table; applications add their own under positive indexes.
  const std::pair<TCursor, int> standard[] = {
      {crDefault, IDC_ARROW}, {crArrow, IDC_ARROW},      {crCross, IDC_CROSS},     {crIBeam, IDC_IBEAM},
      {crSizeNESW, IDC_SIZENESW}, {crSizeNS, IDC_SIZENS}, {crSizeNWSE, IDC_SIZENWSE}, {crSizeWE, IDC_SIZEWE},
      {crUpArrow, IDC_UPARROW}, {crHourGlass, IDC_WAIT},  {crDrag, IDC_ARROW},      {crNoDrop, IDC_NO},
      {crHSplit, IDC_SIZEWE},   {crVSplit, IDC_SIZENS},   {crMultiDrag, IDC_ARROW}, {crSQLWait, IDC_WAIT},
      {crNo, IDC_NO},           {crAppStart, IDC_APPSTARTING}, {crHelp, IDC_HELP}, {crHandPoint, IDC_HAND},
      {crSizeAll, IDC_SIZEALL}};
  for (const auto& [index, id] : standard) FCursors[index] = LoadCursor(0, id);
  FCursors[crNone] = 0;
}

int TScreen::Width() const { return WindowSystem().Screen().Size().cx; }
int TScreen::Height() const { return WindowSystem().Screen().Size().cy; }
TRect TScreen::WorkAreaRect() const { return WindowSystem().Screen().WorkArea(); }

void TScreen::SetCursor(TCursor value) {
  FCursor = value;
  if (value != crDefault) {
    ::platform::SetCursor(Cursors(value));
    return;
  }
  // Back to the windows' own cursors: ask the window under the pointer again.
  TPoint p;
  GetCursorPos(&p);
  int hit = HTCLIENT;
  // WM_SETCURSOR carries the hit-test code in the low word and the mouse message in the high word.
  if (HWND hwnd = WindowSystem().Tree().WindowFromPoint(p, &hit))
    SendMessage(hwnd, WM_SETCURSOR, hwnd, MAKELPARAM(hit, static_cast<int>(WM_MOUSEMOVE)));
}

HCURSOR TScreen::Cursors(TCursor index) const {
  auto it = FCursors.find(index);
  // The constructor fills crDefault and no method erases entries, so this fallback is found.
  if (it == FCursors.end()) it = FCursors.find(crDefault);
  return it->second;
}

void TScreen::SetCursors(TCursor index, HCURSOR cursor) {
  // A zero handle stores the present default cursor under the index; only crNone may hold zero.
  if (cursor == 0 && index != crNone) FCursors[index] = Cursors(crDefault);
  else FCursors[index] = cursor;
}

void TScreen::AddForm(TForm* form) {
  if (std::find(FForms.begin(), FForms.end(), form) == FForms.end()) FForms.push_back(form);
}

void TScreen::RemoveForm(TForm* form) {
  // The form leaves the list before the events below run, so their handlers no longer find it. The
  // active control must still be alive here, as it is asked for its form.
  std::erase(FForms, form);
  if (FActiveForm == form) SetActiveForm(nullptr);
  if (FActiveControl && FActiveControl->GetParentForm() == form) SetActiveControl(nullptr);
}

void TScreen::SetActiveForm(TForm* form) {
  if (form == FActiveForm) return;
  FActiveForm = form;
  if (form) {
    // The active form moves to the front of the list, as the most recently used.
    std::erase(FForms, form);
    // With A, B, C listed, activating C gives C, A, B, so indexes into Forms shift. A form not yet
    // listed is added too.
    FForms.insert(FForms.begin(), form);
  }
  if (OnActiveFormChange) OnActiveFormChange(this);
}

void TScreen::SetActiveControl(TWinControl* control) {
  if (control == FActiveControl) return;
  FActiveControl = control;
  if (OnActiveControlChange) OnActiveControlChange(this);
}

}  // namespace platform
