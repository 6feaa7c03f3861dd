#include "htmlview/layout/HtmlForm.h"

#include "htmlview/layout/FormControls.h"
#include "htmlview/layout/SectionList.h"
#include "platform/base/StringList.h"

namespace htmlview {

ThtmlForm::ThtmlForm(TSectionList* master, const TAttributeList& attrs) : FMasterList(master) {
  for (int i = 0; i < attrs.Count(); ++i) {
    const TAttribute& a = attrs.Items(i);
    switch (a.Symbol) {
      case MethodAttr: FMethod = a.Text.substr(0, 4); break;
      case ActionAttr: FAction = a.Text; break;
      case TargetAttr: FTarget = a.Text; break;
      case EncTypeAttr: FEncType = a.Text; break;
      default: break;
    }
  }
}

ThtmlForm::~ThtmlForm() = default;

ThtmlForm& ThtmlForm::Create(TSectionList* master, const TAttributeList& attrs) {
  std::unique_ptr<ThtmlForm> form(new ThtmlForm(master, attrs));
  ThtmlForm& ref = *form;
  master->HtmlFormList().push_back(std::move(form));
  return ref;
}

TFormControlObj& ThtmlForm::InsertControl(std::unique_ptr<TFormControlObj> control) {
  TFormControlObj& ref = *control;
  if (!dynamic_cast<THiddenFormControlObj*>(&ref)) ++FNonHiddenCount;
  FControlList.push_back(std::move(control));
  if (FMasterList) FMasterList->FormControlList().push_back(&ref);
  return ref;
}

void ThtmlForm::Submit(const platform::AnsiString& extra) {
  if (!FMasterList || !FMasterList->OnFormSubmit) return;
  auto results = std::make_unique<platform::TStringList>();
  for (auto& control : FControlList) {
    platform::AnsiString line;
    for (int index = 0; control->SubmissionLine(index, line); ++index) {
      if (!line.empty()) results->Add(line);
      line.clear();
    }
  }
  if (!extra.empty()) results->Add(extra);
  FMasterList->OnFormSubmit(FAction, FTarget, FEncType, FMethod, std::move(results));
}

void ThtmlForm::ResetControls() {
  FControlsReset = true;
  for (auto& control : FControlList) control->ResetValue();
}

void ThtmlForm::RadioClicked(const TRadioButtonFormControlObj& clicked) {
  for (auto& control : FControlList) {
    auto* radio = dynamic_cast<TRadioButtonFormControlObj*>(control.get());
    if (radio && radio != &clicked && platform::SameText(radio->Name, clicked.Name)) radio->SetChecked(false);
  }
}

}  // namespace htmlview
