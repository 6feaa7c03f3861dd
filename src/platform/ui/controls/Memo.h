/*
 * Declares an edit whose content can be reached both as one text and as a list of lines. The
 * overrides feed the base edit with rows from Layout and hear from it through TextEdited and
 * Scrolled, after which the scroll bars are brought up to date.
 */
#pragma once
// A multi-line edit: its text as Lines, optional word wrap at the box's width, scroll bars.
#include <memory>

#include "platform/base/StringList.h"
#include "platform/ui/controls/Edit.h"

namespace platform {

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TCustomEdit {
public:
  explicit TMemo(TComponent* owner);
  ~TMemo() override;
  std::string ClassName() const override { return "TMemo"; }
  TStringList* Lines() { return FLines.get(); }
  // Fills the owned list rather than replacing it, so the OnChange handler stays attached and
  // passes the new lines on to the text.
  void SetLines(const TStringList& value) { FLines->SetText(value.Text()); }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool value) { FWantReturns = value; }
  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;
  std::vector<TLine> Layout() override;
  bool MultiLine() const override { return true; }
  void TextEdited() override;
  void Scrolled() override { UpdateScrollBar(); }
  void KeyPress(char& key) override;
  void CreateWnd() override;

private:
  void LinesChanged();
  void UpdateScrollBar();

  std::unique_ptr<TStringList> FLines;
  bool FWordWrap = true;
  TScrollStyle FScrollBars = ssNone;
  bool FWantReturns = true;
  // True while one form of the content is being copied to the other; it breaks the loop between
  // LinesChanged and TextEdited.
  bool FSyncing = false;
};

}  // namespace platform
