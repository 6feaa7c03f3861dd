/*
 * Carries out the actions that the screens' buttons share, mostly through the global BackForm and
 * the container it holds. Top menu and article screen are created by that container and replace
 * its current screen, while the dialogs and the section menu are forms of their own, created with
 * Application. BackForm can be null, so it is tested before use.
 */
#include "app/ScreenActions.h"

#include "app/BackForm1.h"
#include "app/ConfigForm1.h"
#include "app/FormStart1.h"
#include "app/Lever1.h"
#include "app/Options.h"
#include "app/ProgramState.h"
#include "app/SkinButton.h"
#include "app/Ulevel2.h"
#include "app/neny.h"
#include "platform/ui/forms/Application.h"
#include "transitions/forms/FormContainer.h"

namespace app {

using namespace platform;

void CloseProgram() {
  if (BackForm) BackForm->Close();
}

void MinimizeProgram(TSkinButton* button) {
  if (BackForm) BackForm->MinimizeApp();
  if (button) button->SetListIndex(0);
}

// A nested message loop: the caller stays suspended here while handlers run. The form must be
// hidden, not freed, by them, because Visible() is read again after each message.
void WaitWhileVisible(TForm* form) {
  while (form->Visible() && !Application->Terminated()) Application->HandleMessage();
}

void ShowOptions() {
  auto* dialog = TForm::Create<TConfigForm>(&*Application);
  dialog->ShowModal();
  dialog->Free();
  // Read after ShowModal returns, so a DeskTop value changed meanwhile takes effect at once.
  if (BackForm) BackForm->SetFormStyle(Program().Options.DeskTop ? fsStayOnTop : fsNormal);
}

void ShowAbout() {
  auto* about = TForm::Create<TFormStart>(&*Application);
  about->Show();
  WaitWhileVisible(about);
  about->Free();
}

void ShowHelp(TForm* screen) { OpenHelp(screen->Handle()); }

namespace {

// Callers must have checked BackForm and its container, which are dereferenced here untested.
void ShowInContainer(TForm* form, bool withTransition) {
  BackForm->MainFormContainer->ShowFormEx(form, true, 0, nullptr,
                                          withTransition ? BackForm->RandomTransition() : nullptr);
}

}  // namespace

// Passing false does not suppress the effect: with AnimWin set, a random one still plays.
void ShowTopMenu(bool withTransition) {
  if (!BackForm || !BackForm->MainFormContainer) return;
  ShowInContainer(BackForm->MainFormContainer->CreateForm<TLevel1>(), withTransition || Program().Options.AnimWin);
}

void ShowArticleScreen() {
  if (!BackForm || !BackForm->MainFormContainer) return;
  ShowInContainer(BackForm->MainFormContainer->CreateForm<TLevel2>(), Program().Options.AnimWin);
}

void ShowSectionMenu(int left, int top) {
  auto* menu = TForm::Create<TMenuForm>(&*Application);
  menu->SetBounds(left, top, menu->Width(), menu->Height());
  menu->Show();
}

}  // namespace app
