#pragma once
// The controls of HTML forms. Each TFormControlObj wraps one platform control placed on the
// viewer's paint panel (none for hidden inputs; an image input is drawn as its section's
// picture), sizes it for the page, resets it to the values the page gave and answers the lines
// its form submits. A section holds its controls in a TFormControlList, one mark character each.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "htmlview/parser/HtmlLexerAttributes.h"
#include "platform/base/AnsiString.h"
#include "platform/base/Object.h"
#include "platform/base/StringList.h"
#include "platform/ui/forms/Component.h"

namespace platform {
class TCanvas;
class TWinControl;
class TEdit;
class TButton;
class TCheckBox;
class TRadioButton;
class TPanel;
class TListBox;
class TComboBox;
class TMemo;
}  // namespace platform

namespace htmlview {

class TSectionList;
class ThtmlForm;
class TCell;

class TFormControlObj : public platform::TObject {
public:
  // pos: the character the control stands for in its section.
  TFormControlObj(TSectionList* master, ThtmlForm& form, int pos, const TAttributeList& attrs);
  ~TFormControlObj() override;
  TFormControlObj(const TFormControlObj&) = delete;
  TFormControlObj& operator=(const TFormControlObj&) = delete;

  // The control that takes the focus and the clicks (a radio button's button); null for none.
  virtual platform::TWinControl* PlatformControl() const { return Control(); }
  // Back to the value the page gave.
  virtual void ResetValue() {}
  // The index-th submission line ("name=value"; empty for none); false past the last.
  virtual bool SubmissionLine(int index, platform::AnsiString& text) {
    (void)index, (void)text;
    return false;
  }
  // Sizes the control for the page's fonts; it goes onto the document's control parent.
  virtual void FitControl(platform::TCanvas* canvas);

  // The window layout places (a radio button's panel); null when there is none.
  platform::TWinControl* Control() const;
  int32_t Width() const;
  int32_t Height() const;
  // Whether the control's window has the keyboard focus.
  bool HasFocus() const;
  // Moves the control to x, y of the paint panel, shows it and marks it shown.
  virtual void PlaceAt(int32_t x, int32_t y);
  // Shows the control's window at that left edge (off-screen for an unpainted control).
  void ShowAtLeft(int32_t left);
  void Hide();

  ThtmlForm& Form() const { return *FForm; }
  TSectionList* MasterList() const { return FMasterList; }

  int Pos = 0;
  platform::AnsiString Value, Name, OnClickText;
  // Set when the control was painted at its place; cleared when the document scrolls.
  bool ShowIt = false;
  // Check boxes and radio buttons stand on the text baseline; other controls end at the line's
  // bottom.
  bool BaseLine = false;
  // Where the last layout put it: X in layout coordinates, Y from its section's top.
  int32_t DrawX = 0, DrawY = 0;

protected:
  // Creates the window as T owned by this object, out of sight until placed.
  template <class T>
  T* MakeControl(int32_t width, int32_t height);
  // Focus and click events of a window of this control.
  void WireEvents(platform::TWinControl* control);
  // The document's object-click handler, with this control and its ONCLICK text.
  void ObjectClick();
  // The page's fixed-pitch font at 10 points.
  void UseFixedFont(platform::TWinControl* control) const;
  // Values set from code (a reset) are no clicks.
  bool FQuiet = false;

private:
  TSectionList* FMasterList = nullptr;
  ThtmlForm* FForm = nullptr;
  platform::TComponent FHolder{nullptr};  // owns the window unless its parent freed it first
  platform::TWinControl* FControl = nullptr;
  std::vector<platform::TWinControl*> FWired;  // FControl or its child
};

class TEditFormControlObj : public TFormControlObj {
public:
  TEditFormControlObj(TSectionList* master, ThtmlForm& form, int pos, const TAttributeList& attrs, bool password);
  platform::TEdit* Edit() const;
  // Width in characters (SIZE; 20 by default).
  int EditSize() const { return FEditSize; }
  void ResetValue() override;
  bool SubmissionLine(int index, platform::AnsiString& text) override;
  void FitControl(platform::TCanvas* canvas) override;

private:
  int FEditSize = 20;
};

enum TButtonKind { bkSubmit, bkReset, bkButton };

class TButtonFormControlObj : public TFormControlObj {
public:
  TButtonFormControlObj(TSectionList* master, ThtmlForm& form, int pos, const TAttributeList& attrs, TButtonKind kind);
  platform::TButton* Button() const;
  TButtonKind Kind() const { return FKind; }
  void FitControl(platform::TCanvas* canvas) override;

private:
  void ButtonClick();
  TButtonKind FKind = bkButton;
};

class TCheckBoxFormControlObj : public TFormControlObj {
public:
  TCheckBoxFormControlObj(TSectionList* master, ThtmlForm& form, int pos, const TAttributeList& attrs);
  platform::TCheckBox* CheckBox() const;
  void ResetValue() override;
  bool SubmissionLine(int index, platform::AnsiString& text) override;

private:
  bool FIsChecked = false;
};

class TRadioButtonFormControlObj : public TFormControlObj {
public:
  // cell: the cell that holds it (its background colours the button's panel).
  TRadioButtonFormControlObj(TSectionList* master, ThtmlForm& form, int pos, const TAttributeList& attrs, TCell* cell);
  platform::TWinControl* PlatformControl() const override;
  platform::TRadioButton* RadioButton() const;
  // The panel takes the colour of its cell, or of the document's background.
  void PlaceAt(int32_t x, int32_t y) override;
  bool Checked() const;
  void SetChecked(bool value);
  TCell* Cell() const { return FCell; }
  void ResetValue() override;
  bool SubmissionLine(int index, platform::AnsiString& text) override;

private:
  platform::TRadioButton* FButton = nullptr;  // child of the panel
  TCell* FCell = nullptr;
  bool FIsChecked = false;
};

class THiddenFormControlObj : public TFormControlObj {
public:
  using TFormControlObj::TFormControlObj;
  bool SubmissionLine(int index, platform::AnsiString& text) override;
  void FitControl(platform::TCanvas*) override {}
};

class TImageFormControlObj : public TFormControlObj {
public:
  using TFormControlObj::TFormControlObj;
  // A click at x, y inside the picture: the object click, then the form is submitted with the
  // point.
  void ImageClick(int32_t x, int32_t y);
  bool SubmissionLine(int index, platform::AnsiString& text) override;
  void FitControl(platform::TCanvas*) override {}
  int32_t XPos() const { return FXPos; }
  int32_t YPos() const { return FYPos; }

private:
  int32_t FXPos = -1, FYPos = -1;  // -1: no click
};

// An OPTION of a SELECT.
class TOptionObj : public platform::TObject {
public:
  TOptionObj(const platform::AnsiString& value, bool selected) : Value(value), Selected(selected) {}
  platform::AnsiString Value;  // VALUE, or the option's text when it has none
  bool Selected = false;
};

class TListBoxFormControlObj : public TFormControlObj {
public:
  TListBoxFormControlObj(TSectionList* master, ThtmlForm& form, int pos, const TAttributeList& attrs);
  platform::TListBox* ListBox() const;
  // An OPTION: its text, its VALUE when it has one, and SELECTED.
  void AddOption(const platform::AnsiString& text, const platform::AnsiString& value, bool hasValue, bool selected);
  const platform::TStringList& Options() const { return FOptions; }
  TOptionObj& Option(int index) const;
  bool Multiple() const { return FMultiple; }
  void ResetValue() override;
  bool SubmissionLine(int index, platform::AnsiString& text) override;
  void FitControl(platform::TCanvas* canvas) override;

protected:
  // The combo box's constructor: no list box.
  struct TNoList {};
  TListBoxFormControlObj(TSectionList* master, ThtmlForm& form, int pos, const TAttributeList& attrs, TNoList);
  // Whether option index is the one (or one of those) submitted.
  virtual bool Chosen(int index) const;

  platform::TStringList FOptions;  // text with a TOptionObj each (owned)
  int FRows = -1;                  // SIZE; -1: decided at sizing
  int FWidthChars = 3;             // the widest option's length
  bool FMultiple = false;
};

class TComboFormControlObj : public TListBoxFormControlObj {
public:
  TComboFormControlObj(TSectionList* master, ThtmlForm& form, int pos, const TAttributeList& attrs);
  platform::TComboBox* ComboBox() const;
  void ResetValue() override;
  void FitControl(platform::TCanvas* canvas) override;

protected:
  bool Chosen(int index) const override;
};

class TTextAreaFormControlObj : public TFormControlObj {
public:
  TTextAreaFormControlObj(TSectionList* master, ThtmlForm& form, int pos, const TAttributeList& attrs);
  platform::TMemo* Memo() const;
  // A line of the element's text.
  void AddLine(const platform::AnsiString& line);
  int Rows() const { return FRows; }
  int Cols() const { return FCols; }
  void ResetValue() override;
  bool SubmissionLine(int index, platform::AnsiString& text) override;
  void FitControl(platform::TCanvas* canvas) override;

private:
  platform::TStringList FTheText;
  int FRows = 5, FCols = 30;
};

// The controls of one section in text order (not owned), looked up by character position.
class TFormControlList {
public:
  void Add(TFormControlObj* control) { FItems.push_back(control); }
  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  TFormControlObj* Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
  // The control at character pos, or null.
  TFormControlObj* FindControl(int pos) const;
  // The controls at character positions from to to - 1, in text order.
  std::span<TFormControlObj* const> Between(int from, int to) const;
  // Its height and whether it stands on the baseline (0 without a control there).
  int32_t GetHeightAt(int pos, bool& baseLine) const;
  int32_t GetWidthAt(int pos) const;
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  std::vector<TFormControlObj*> FItems;
};

}  // namespace htmlview
