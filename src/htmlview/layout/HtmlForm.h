#pragma once
// ThtmlForm: the controls of one FORM element. It owns them, puts them back to the values the page
// gave, and submits them as lines "name=value" through the document's form-submit handler.
#include <memory>
#include <vector>

#include "htmlview/parser/HtmlLexerAttributes.h"
#include "platform/base/AnsiString.h"
#include "platform/base/Object.h"

namespace htmlview {

class TSectionList;
class TFormControlObj;
class TRadioButtonFormControlObj;

class ThtmlForm : public platform::TObject {
public:
  // A form from the FORM tag's attributes (none for the default form of controls outside FORM);
  // it joins master's form list, which owns it.
  static ThtmlForm& Create(TSectionList* master, const TAttributeList& attrs);
  ~ThtmlForm() override;
  ThtmlForm(const ThtmlForm&) = delete;
  ThtmlForm& operator=(const ThtmlForm&) = delete;

  // Hands the document's form-submit handler a new list of every control's lines, then extra
  // (a submit button's "NAME=VALUE"; empty for none). Nothing happens without a handler.
  void Submit(const platform::AnsiString& extra = {});
  // Puts every control back to its initial value.
  void ResetControls();
  // Whether the controls were given their initial values yet (the first layout does it).
  bool ControlsReset() const { return FControlsReset; }

  // Takes the control over; it joins the document's control list too.
  TFormControlObj& InsertControl(std::unique_ptr<TFormControlObj> control);
  // Unchecks every other radio button of this form with the same name (case-insensitive).
  void RadioClicked(const TRadioButtonFormControlObj& clicked);
  // Moves the focus from a radio button to the next (or previous) of its name, round the group,
  // and checks it: the arrows of the platform's radio buttons.
  void RadioStep(const TRadioButtonFormControlObj& from, bool forward);
  // One tab stop a group of radio buttons: the checked one, or the first while none is, so Tab
  // goes from group to group and the arrows within one.
  void UpdateRadioTabStops();

  TSectionList* MasterList() const { return FMasterList; }
  const platform::AnsiString& Method() const { return FMethod; }
  const platform::AnsiString& Action() const { return FAction; }
  const platform::AnsiString& Target() const { return FTarget; }
  const platform::AnsiString& EncType() const { return FEncType; }
  const std::vector<std::unique_ptr<TFormControlObj>>& ControlList() const { return FControlList; }
  // The controls other than hidden inputs.
  int NonHiddenCount() const { return FNonHiddenCount; }

private:
  ThtmlForm(TSectionList* master, const TAttributeList& attrs);

  TSectionList* FMasterList = nullptr;
  platform::AnsiString FMethod = "Get";
  platform::AnsiString FAction, FTarget, FEncType;
  std::vector<std::unique_ptr<TFormControlObj>> FControlList;
  int FNonHiddenCount = 0;
  bool FControlsReset = false;
};

}  // namespace htmlview
