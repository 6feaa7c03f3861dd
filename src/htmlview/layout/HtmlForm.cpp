/*
 * Collects a form's controls in the order they are inserted, and that order decides the submitted
 * lines and the steps between radio buttons. Radio groups are not stored: each operation finds
 * them again by comparing names without regard to case. Whatever changes the checked button
 * through a click or a reset ends by recomputing the tab stops.
 */
#include "htmlview/layout/HtmlForm.h"

#include <map>

#include "htmlview/layout/FormControls.h"
#include "htmlview/layout/SectionList.h"
#include "platform/base/StringList.h"
#include "platform/ui/controls/RadioButton.h"

namespace htmlview {

ThtmlForm::ThtmlForm(TSectionList* master, const TAttributeList& attrs) : FMasterList(master) {
  for (int i = 0; i < attrs.Count(); ++i) {
    const TAttribute& a = attrs.Items(i);
    switch (a.Symbol) {
      // Only the first four characters are kept, in the case the page used.
      case MethodAttr: FMethod = a.Text.substr(0, 4); break;
      case ActionAttr: FAction = a.Text; break;
      case TargetAttr: FTarget = a.Text; break;
      case EncTypeAttr: FEncType = a.Text; break;
      default: break;
    }
  }
}

ThtmlForm::~ThtmlForm() {
  // The last made goes first: its window leaves the end of the panel's children, not the middle.
  while (!FControlList.empty()) FControlList.pop_back();
}

ThtmlForm& ThtmlForm::Create(TSectionList* master, const TAttributeList& attrs) {
  // The form lives on the heap, so the reference stays valid after ownership moves into the
  // master's list.
  std::unique_ptr<ThtmlForm> form(new ThtmlForm(master, attrs));
  ThtmlForm& ref = *form;
  master->HtmlFormList().push_back(std::move(form));
  return ref;
}

TFormControlObj& ThtmlForm::InsertControl(std::unique_ptr<TFormControlObj> control) {
  TFormControlObj& ref = *control;
  if (!dynamic_cast<THiddenFormControlObj*>(&ref)) ++FNonHiddenCount;
  FControlList.push_back(std::move(control));
  // The document's list gets a plain pointer; ownership stays with FControlList.
  if (FMasterList) FMasterList->FormControlList().push_back(&ref);
  return ref;
}

void ThtmlForm::Submit(const platform::AnsiString& extra) {
  if (!FMasterList || !FMasterList->OnFormSubmit) return;
  auto results = std::make_unique<platform::TStringList>();
  for (auto& control : FControlList) {
    platform::AnsiString line;
    // A control is asked for index 0, 1, 2 and so on until it returns false. An empty line is
    // skipped without ending the loop, so an unselected option does not hide later ones.
    for (int index = 0; control->SubmissionLine(index, line); ++index) {
      if (!line.empty()) results->Add(line);
      line.clear();
    }
  }
  if (!extra.empty()) results->Add(extra);
  // The handler takes ownership of the list.
  FMasterList->OnFormSubmit(FAction, FTarget, FEncType, FMethod, std::move(results));
}

void ThtmlForm::ResetControls() {
  FControlsReset = true;
  for (auto& control : FControlList) control->ResetValue();
  // Resetting may change which buttons are checked, so the stops are computed after all controls
  // are reset.
  UpdateRadioTabStops();
}

void ThtmlForm::RadioClicked(const TRadioButtonFormControlObj& clicked) {
  for (auto& control : FControlList) {
    auto* radio = dynamic_cast<TRadioButtonFormControlObj*>(control.get());
    // The clicked button is left as it is; only the others of its group are unchecked.
    if (radio && radio != &clicked && platform::SameText(radio->Name, clicked.Name)) radio->SetChecked(false);
  }
  UpdateRadioTabStops();
}

void ThtmlForm::RadioStep(const TRadioButtonFormControlObj& from, bool forward) {
  std::vector<TRadioButtonFormControlObj*> group;
  size_t at = 0;
  for (auto& control : FControlList) {
    auto* radio = dynamic_cast<TRadioButtonFormControlObj*>(control.get());
    if (!radio || !platform::SameText(radio->Name, from.Name)) continue;
    if (radio == &from) at = group.size();
    // The starting button joins even when disabled, so that at is a valid index into group.
    if (radio == &from || (radio->RadioButton() && radio->RadioButton()->Enabled())) group.push_back(radio);
  }
  if (group.size() < 2) return;
  // Adding the size before subtracting 1 keeps the unsigned index from wrapping below zero: in a
  // group of three, stepping back from 0 gives 2. With at least two members, next is never the
  // starting button, so it has passed the check for a button above.
  TRadioButtonFormControlObj* next = group[forward ? (at + 1) % group.size() : (at + group.size() - 1) % group.size()];
  platform::TRadioButton* button = next->RadioButton();
  if (button->CanFocus()) button->SetFocus();
  button->SetChecked(true);  // as a click: the group follows
}

void ThtmlForm::UpdateRadioTabStops() {
  // Each group's stop, keyed by its name in upper case: the first button until a checked one.
  std::map<platform::AnsiString, TRadioButtonFormControlObj*> stops;
  for (auto& control : FControlList) {
    auto* radio = dynamic_cast<TRadioButtonFormControlObj*>(control.get());
    if (!radio || !radio->RadioButton()) continue;
    auto [it, first] = stops.try_emplace(platform::AnsiUpperCase(radio->Name), radio);
    // A checked button replaces an unchecked stop, but not a checked one, so the first checked
    // button wins.
    if (!first && radio->Checked() && !it->second->Checked()) it->second = radio;
  }
  for (auto& control : FControlList)
    if (auto* radio = dynamic_cast<TRadioButtonFormControlObj*>(control.get()); radio && radio->RadioButton())
      radio->RadioButton()->SetTabStop(stops[platform::AnsiUpperCase(radio->Name)] == radio);
}

}  // namespace htmlview
