/*
 * Builds the controls of an HTML form from their tags' attributes, sizes and places their windows,
 * and turns their state into the lines the form submits. A window is owned by the object's holder
 * but displayed by a parent that may free it first, so code that needs the window asks Control()
 * and copes with null. Constructors make and wire the window out of sight, FitControl gives it a
 * parent and its size, and PlaceAt shows it. Submission pulls lines by rising index until
 * SubmissionLine returns false. Submitting, resetting and the grouping of radio buttons are left
 * to the form.
 */
#include "htmlview/layout/FormControls.h"

#include <algorithm>

#include "htmlview/layout/Cell.h"
#include "htmlview/layout/HtmlForm.h"
#include "htmlview/layout/SectionList.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/Memo.h"
#include "platform/ui/controls/Panel.h"
#include "platform/ui/controls/RadioButton.h"

namespace htmlview {

namespace {

constexpr int32_t HiddenTop = -400;  // controls wait out of sight until painted
constexpr int FixedFontSize = 10;

const TAttribute* FindAttr(const TAttributeList& attrs, Symb symbol) {
  const TAttribute* a = nullptr;
  attrs.Find(symbol, a);
  return a;
}

// A numeric attribute: its value when above 0, else the first number of its text (before a comma
// or blank), else def.
int Number(const TAttribute* a, int def) {
  if (!a) return def;
  if (a->Value > 0) return a->Value;
  const platform::AnsiString& t = a->Text;
  // With Value 0, the text "30,5" is cut to "30". A text that starts with a blank is cut to
  // nothing and gives def, as does "40000", which is above 0x7FFF.
  const size_t end = t.find_first_of(", ");
  const int64_t n = platform::StrToIntDef(platform::Trim(t.substr(0, end)), def);
  return n > 0 && n <= 0x7FFF ? static_cast<int>(n) : def;
}

// count cells of unit pixels plus extra, held to what a window can be: a page may ask for any
// number of rows or characters.
int Extent(int unit, int count, int extra) {
  // The product is taken in 64 bits, so a count in the billions ends at 32767 instead of
  // overflowing.
  constexpr int64_t MaxExtent = 0x7FFF;
  return static_cast<int>(std::clamp<int64_t>(int64_t{unit} * count + extra, 0, MaxExtent));
}

// Selects the control's font into the canvas for measuring.
void MeasureWith(platform::TCanvas* canvas, const platform::TWinControl* control) {
  // The canvas keeps this font afterwards; the callers measure with it right away.
  canvas->Font()->Assign(*control->Font());
}

// The first of a section's controls (in text order) at or after pos.
auto FirstControlFrom(const std::vector<TFormControlObj*>& items, int pos) {
  // The binary search relies on the items being in ascending order of Pos.
  return std::lower_bound(items.begin(), items.end(), pos, [](const TFormControlObj* c, int v) { return c->Pos < v; });
}

}  // namespace

// --- TFormControlObj ---

TFormControlObj::TFormControlObj(TSectionList* master, ThtmlForm& form, int pos, const TAttributeList& attrs)
    : Pos(pos), FMasterList(master), FForm(&form) {
  if (const TAttribute* a = FindAttr(attrs, ValueAttr)) Value = a->Text;
  if (const TAttribute* a = FindAttr(attrs, NameAttr)) Name = a->Text;
  if (const TAttribute* a = FindAttr(attrs, OnClickAttr)) OnClickText = a->Text;
}

TFormControlObj::~TFormControlObj() {
  platform::TWinControl* window = Control();
  // With the window gone, the pointers in FWired are stale as well and must not be touched.
  if (!window) return;
  // The windows go with the holder; nothing they report may reach this object any more.
  for (platform::TWinControl* control : FWired) {
    control->OnEnter = nullptr;
    control->OnExit = nullptr;
    control->OnClick = nullptr;
    control->OnKeyPress = nullptr;
    control->OnKeyDown = nullptr;
  }
  // Taken off the panel while whole, so that its form lets go of the focus it may hold.
  window->SetParent(nullptr);
}

// FControl is not cleared when the window dies, so it may be used only after this test. The test
// works because the holder is given a single component.
platform::TWinControl* TFormControlObj::Control() const {
  // The parent frees its children: a window freed that way has left the holder.
  return FHolder.ComponentCount() > 0 ? FControl : nullptr;
}

template <class T>
T* TFormControlObj::MakeControl(int32_t width, int32_t height) {
  // The holder becomes the owner here, but the window has no parent until FitControl supplies one.
  T* control = new T(&FHolder);
  control->SetBounds(0, HiddenTop, width, height);
  FControl = control;
  return control;
}

void TFormControlObj::WireEvents(platform::TWinControl* control) {
  // Remembered so that the destructor can unhook the handlers, which capture this.
  FWired.push_back(control);
  // A hidden window cannot take the focus, so on entry the controls not yet placed are shown far
  // to the left. ShowAtLeft leaves ShowIt false, so they still count as not placed.
  control->OnEnter = [this](platform::TObject*) {
    if (!FMasterList) return;
    if (FMasterList->OnFormControlEnter) FMasterList->OnFormControlEnter(this);
    // The focus may move on to any control, painted or not.
    for (TFormControlObj* c : FMasterList->FormControlList())
      if (!c->ShowIt) c->ShowAtLeft(-4000);
  };
  control->OnExit = [this](platform::TObject*) {
    if (FMasterList) FMasterList->HideControls();
  };
  // A default: the button and radio button constructors put their own handler in its place, so
  // they must do that after this call.
  control->OnClick = [this](platform::TObject*) { ObjectClick(); };
}

void TFormControlObj::ObjectClick() {
  // FQuiet holds back clicks that come from code setting the state and not from the user.
  if (!FQuiet && FMasterList && FMasterList->OnObjectClick) FMasterList->OnObjectClick(this, OnClickText);
}

void TFormControlObj::UseFixedFont(platform::TWinControl* control) const {
  // Without a name from the list the control keeps the font name it has; the size is set either
  // way.
  if (FMasterList && !FMasterList->PreFontName().empty()) control->Font()->SetName(FMasterList->PreFontName());
  control->Font()->SetSize(FixedFontSize);
}

void TFormControlObj::FitControl(platform::TCanvas*) {
  // The overrides call this first and then size the window. A parent once set is kept, so laying
  // out again does not move the window to another one.
  platform::TWinControl* control = Control();
  if (control && !control->Parent() && FMasterList && FMasterList->ControlParent())
    control->SetParent(FMasterList->ControlParent());
}

// Zero once the window is gone, so such a control takes up no room.
int32_t TFormControlObj::Width() const { return Control() ? Control()->Width() : 0; }
int32_t TFormControlObj::Height() const { return Control() ? Control()->Height() : 0; }

bool TFormControlObj::HasFocus() const {
  // For a radio button the focus sits on the button inside the panel, so the inner control is
  // asked and not the outer window.
  platform::TWinControl* control = Control() ? PlatformControl() : nullptr;
  return control && control->Focused();
}

void TFormControlObj::PlaceAt(int32_t x, int32_t y) {
  // Set even when there is no window to show, since the OnEnter handler goes by it to find
  // controls not yet placed.
  ShowIt = true;
  platform::TWinControl* control = Control();
  if (!control || !control->Parent()) return;  // never a window of its own
  control->SetBounds(x, y, control->Width(), control->Height());
  control->Show();
}

void TFormControlObj::ShowAtLeft(int32_t left) {
  platform::TWinControl* control = Control();
  if (!control || !control->Parent()) return;
  // Only the left edge moves: a control that was never placed also stays at HiddenTop.
  control->SetLeft(left);
  control->Show();
}

void TFormControlObj::Hide() {
  if (platform::TWinControl* control = Control()) control->Hide();
}

// --- TEditFormControlObj ---

TEditFormControlObj::TEditFormControlObj(TSectionList* master, ThtmlForm& form, int pos, const TAttributeList& attrs,
                                         bool password)
    : TFormControlObj(master, form, pos, attrs) {
  // FitControl later refits only the width.
  platform::TEdit* edit = MakeControl<platform::TEdit>(120, 20);
  UseFixedFont(edit);
  edit->SetText(Value);
  if (const TAttribute* a = FindAttr(attrs, MaxLengthAttr)) edit->SetMaxLength(a->Value);
  if (password) edit->SetPasswordChar('*');
  // A missing or unusable SIZE gives 20 characters.
  FEditSize = Number(FindAttr(attrs, SizeAttr), 20);
  WireEvents(edit);
  // Enter submits the form, without a button's line.
  edit->OnKeyPress = [this](platform::TObject*, char& key) {
    if (key != '\r') return;
    // Zeroing the key swallows it, so the edit does not handle Enter as well.
    key = 0;
    Form().Submit();
  };
}

platform::TEdit* TEditFormControlObj::Edit() const { return static_cast<platform::TEdit*>(Control()); }

void TEditFormControlObj::ResetValue() {
  if (platform::TEdit* edit = Edit()) edit->SetText(Value);
}

bool TEditFormControlObj::SubmissionLine(int index, platform::AnsiString& text) {
  if (index != 0) return false;
  // The text typed is sent while the window lives, else the value from the tag.
  text = Name + "=" + (Edit() ? Edit()->Text() : Value);
  return true;
}

void TEditFormControlObj::FitControl(platform::TCanvas* canvas) {
  TFormControlObj::FitControl(canvas);
  platform::TEdit* edit = Edit();
  if (!edit) return;
  MeasureWith(canvas, edit);
  // With an "A" 7 pixels wide and a size of 20, the width is 7 * 20 + 5 = 145.
  edit->SetWidth(Extent(canvas->TextWidth("A"), FEditSize, 5));
}

// --- TButtonFormControlObj ---

TButtonFormControlObj::TButtonFormControlObj(TSectionList* master, ThtmlForm& form, int pos,
                                             const TAttributeList& attrs, TButtonKind kind)
    : TFormControlObj(master, form, pos, attrs), FKind(kind) {
  platform::TButton* button = MakeControl<platform::TButton>(75, 25);
  // Indexed by kind, so the order must match TButtonKind.
  static const char* const captions[] = {"Submit", "Reset", "Button"};
  // The default stands in only when the attribute is absent; an empty VALUE gives an empty
  // caption.
  button->SetCaption(FindAttr(attrs, ValueAttr) ? Value : platform::AnsiString(captions[kind]));
  WireEvents(button);
  button->OnClick = [this](platform::TObject*) { ButtonClick(); };
}

platform::TButton* TButtonFormControlObj::Button() const { return static_cast<platform::TButton*>(Control()); }

void TButtonFormControlObj::ButtonClick() {
  // The click is reported before the form resets or submits, so a handler still finds the controls
  // as the user left them.
  ObjectClick();
  switch (FKind) {
    case bkReset: Form().ResetControls(); break;
    // A button named "go" with the value "1" adds "go=1", and one without a name adds nothing. The
    // default caption is never sent: without VALUE the line is just "go=".
    case bkSubmit: Form().Submit(Name.empty() ? platform::AnsiString() : Name + "=" + Value); break;
    case bkButton: break;
  }
}

void TButtonFormControlObj::FitControl(platform::TCanvas* canvas) {
  TFormControlObj::FitControl(canvas);
  platform::TButton* button = Button();
  if (!button) return;
  MeasureWith(canvas, button);
  // The position is kept. A caption 60 pixels wide in a font 16 high gives a button of 80 by 24.
  button->SetBounds(button->Left(), button->Top(), canvas->TextWidth(button->Caption()) + 20,
                    canvas->TextHeight("A") + 8);
}

// --- TCheckBoxFormControlObj ---

TCheckBoxFormControlObj::TCheckBoxFormControlObj(TSectionList* master, ThtmlForm& form, int pos,
                                                 const TAttributeList& attrs)
    : TFormControlObj(master, form, pos, attrs) {
  // Gives a checked box without a value something to submit, as in "name=on".
  if (Value.empty()) Value = "on";
  // The attribute's presence is enough; its value is not looked at.
  FIsChecked = FindAttr(attrs, CheckedAttr) != nullptr;
  BaseLine = true;
  platform::TCheckBox* box = MakeControl<platform::TCheckBox>(13, 13);
  WireEvents(box);
  ResetValue();
}

platform::TCheckBox* TCheckBoxFormControlObj::CheckBox() const { return static_cast<platform::TCheckBox*>(Control()); }

void TCheckBoxFormControlObj::ResetValue() {
  platform::TCheckBox* box = CheckBox();
  if (!box) return;
  // Setting the state can raise OnClick, which ObjectClick ignores while this is set.
  FQuiet = true;
  box->SetChecked(FIsChecked);
  FQuiet = false;
}

bool TCheckBoxFormControlObj::SubmissionLine(int index, platform::AnsiString& text) {
  if (index != 0) return false;
  // An unchecked box leaves text as it was passed in but still returns true: false means there are
  // no more lines, not that this one is empty.
  if (CheckBox() && CheckBox()->Checked()) text = Name + "=" + Value;
  return true;
}

// --- TRadioButtonFormControlObj ---

TRadioButtonFormControlObj::TRadioButtonFormControlObj(TSectionList* master, ThtmlForm& form, int pos,
                                                       const TAttributeList& attrs, TCell* cell)
    : TFormControlObj(master, form, pos, attrs), FCell(cell) {
  FIsChecked = FindAttr(attrs, CheckedAttr) != nullptr;
  BaseLine = true;
  // A panel of its own keeps the platform from grouping the buttons by parent: the form groups
  // them by name.
  platform::TPanel* panel = MakeControl<platform::TPanel>(13, 14);
  panel->SetBevelInner(platform::bvNone);
  panel->SetBevelOuter(platform::bvNone);
  panel->SetParentColor(false);
  // Owned by the panel and so freed with it; the holder owns just the panel.
  FButton = new platform::TRadioButton(panel);
  FButton->SetParent(panel);
  FButton->SetBounds(0, 0, 13, 14);
  // The inner button is wired because it, not the panel, gets the focus and the clicks. Its click
  // handler is then replaced to tell the form first.
  WireEvents(FButton);
  FButton->OnClick = [this](platform::TObject*) {
    if (FQuiet) return;
    Form().RadioClicked(*this);
    ObjectClick();
  };
  // The arrows go round the buttons of the name, which the platform would look for by parent.
  FButton->OnKeyDown = [this](platform::TObject*, platform::WORD& key, platform::TShiftState) {
    if (key != platform::VK_UP && key != platform::VK_DOWN && key != platform::VK_LEFT && key != platform::VK_RIGHT) return;
    // Down and right step forward, up and left step back.
    const bool forward = key == platform::VK_DOWN || key == platform::VK_RIGHT;
    // Zeroed so that the platform does not also act on the arrow.
    key = 0;
    Form().RadioStep(*this, forward);
  };
  ResetValue();
}

platform::TWinControl* TRadioButtonFormControlObj::PlatformControl() const { return RadioButton(); }

// FButton dies with its panel, so the panel's presence decides whether the pointer may be used.
platform::TRadioButton* TRadioButtonFormControlObj::RadioButton() const { return Control() ? FButton : nullptr; }

bool TRadioButtonFormControlObj::Checked() const { return RadioButton() && RadioButton()->Checked(); }

void TRadioButtonFormControlObj::SetChecked(bool value) {
  if (!RadioButton()) return;
  // Keeps the click handler from taking this for a user's choice and calling RadioClicked.
  FQuiet = true;
  RadioButton()->SetChecked(value);
  FQuiet = false;
}

// Back to what the tag's CHECKED attribute said.
void TRadioButtonFormControlObj::ResetValue() { SetChecked(FIsChecked); }

bool TRadioButtonFormControlObj::SubmissionLine(int index, platform::AnsiString& text) {
  if (index != 0) return false;
  if (Checked()) text = Name + "=" + Value;
  return true;
}

void TRadioButtonFormControlObj::PlaceAt(int32_t x, int32_t y) {
  if (platform::TWinControl* panel = Control()) {
    // The panel is made to blend in: the cell's own background comes first, then the list's, and
    // white when there is neither. Choosing at each placement picks up a colour that has changed
    // since.
    platform::TColor color = platform::clWhite;
    if (FCell && FCell->BkGnd())
      color = FCell->BkColor();
    else if (MasterList())
      color = MasterList()->Background();
    panel->SetColor(color);
  }
  TFormControlObj::PlaceAt(x, y);
}

// --- THiddenFormControlObj ---

bool THiddenFormControlObj::SubmissionLine(int index, platform::AnsiString& text) {
  if (index != 0) return false;
  // The stored value is sent as it stands, without asking for a window.
  text = Name + "=" + Value;
  return true;
}

// --- TImageFormControlObj ---

void TImageFormControlObj::ImageClick(int32_t x, int32_t y) {
  ObjectClick();
  // Both coordinates must be in place before Submit, as SubmissionLine reads them.
  FXPos = x;
  FYPos = y;
  Form().Submit();
}

bool TImageFormControlObj::SubmissionLine(int index, platform::AnsiString& text) {
  // A negative FXPos means the image was not clicked, so it adds nothing when another control
  // submits. For the name "map", a click at 12, 30 gives "map.x=12" and then "map.y=30". Index 0
  // must be asked for first, because giving out y clears the click.
  if (FXPos < 0 || index > 1) return false;
  const platform::AnsiString prefix = Name.empty() ? platform::AnsiString() : Name + ".";
  if (index == 0) {
    text = prefix + "x=" + platform::IntToStr(FXPos);
  } else {
    text = prefix + "y=" + platform::IntToStr(FYPos);
    FXPos = FYPos = -1;  // the click is used up
  }
  return true;
}

// --- TListBoxFormControlObj ---

TListBoxFormControlObj::TListBoxFormControlObj(TSectionList* master, ThtmlForm& form, int pos,
                                               const TAttributeList& attrs, TNoList)
    : TFormControlObj(master, form, pos, attrs) {
  // The list frees the TOptionObj objects that AddOption hands it.
  FOptions.SetOwnsObjects(true);
  // A SIZE that is not positive becomes -1, which makes FitControl derive the rows from the number
  // of options.
  if (const TAttribute* a = FindAttr(attrs, SizeAttr)) FRows = a->Value > 0 ? a->Value : -1;
  FMultiple = FindAttr(attrs, MultipleAttr) != nullptr;
}

// Delegates to the constructor that makes no window, which the combo box also uses, so that the
// holder gets one window and not two.
TListBoxFormControlObj::TListBoxFormControlObj(TSectionList* master, ThtmlForm& form, int pos,
                                               const TAttributeList& attrs)
    : TListBoxFormControlObj(master, form, pos, attrs, TNoList{}) {
  platform::TListBox* list = MakeControl<platform::TListBox>(120, 40);
  UseFixedFont(list);
  list->SetMultiSelect(FMultiple);
  list->SetExtendedSelect(FMultiple);
  WireEvents(list);
}

// In a combo box object the window is of another class; the cast then gives null and the code here
// that works on a list box does nothing.
platform::TListBox* TListBoxFormControlObj::ListBox() const { return dynamic_cast<platform::TListBox*>(Control()); }

void TListBoxFormControlObj::AddOption(const platform::AnsiString& text, const platform::AnsiString& value,
                                       bool hasValue, bool selected) {
  // Only recorded here: ResetValue copies the options into the window. An option without a value
  // of its own submits its text.
  FOptions.AddObject(text, new TOptionObj(hasValue ? value : text, selected));
  // The longest text, in characters, sets the width in FitControl.
  FWidthChars = std::max(FWidthChars, static_cast<int>(text.size()));
}

TOptionObj& TListBoxFormControlObj::Option(int index) const {
  return *static_cast<TOptionObj*>(FOptions.Objects(index));
}

void TListBoxFormControlObj::ResetValue() {
  platform::TListBox* list = ListBox();
  if (!list) return;
  list->Clear();
  for (int i = 0; i < FOptions.Count(); ++i) list->Items()->Add(FOptions[i]);
  list->SetItemIndex(-1);
  // In a single-choice list a later marked option replaces an earlier one, so with the second and
  // fourth marked the list ends on the fourth.
  for (int i = 0; i < FOptions.Count(); ++i) {
    if (!Option(i).Selected) continue;
    if (FMultiple)
      list->SetSelected(i, true);
    else
      list->SetItemIndex(i);
  }
  // A single-choice list with nothing marked starts on its first option; an empty list is left
  // without a choice.
  if (list->ItemIndex() < 0 && list->Count() > 0) list->SetItemIndex(0);
  list->SetTopIndex(0);
}

bool TListBoxFormControlObj::Chosen(int index) const {
  platform::TListBox* list = ListBox();
  // The window holds no rows until ResetValue has filled it, so the index is checked against the
  // window and not only against FOptions.
  if (!list || index >= list->Count()) return false;
  return FMultiple ? list->Selected(index) : list->ItemIndex() == index;
}

bool TListBoxFormControlObj::SubmissionLine(int index, platform::AnsiString& text) {
  if (index < 0 || index >= FOptions.Count()) return false;
  // Each option has its own index, so a multiple choice gives one line per chosen option. For the
  // others text is left alone and the count goes on.
  if (Chosen(index)) text = Name + "=" + Option(index).Value;
  return true;
}

void TListBoxFormControlObj::FitControl(platform::TCanvas* canvas) {
  TFormControlObj::FitControl(canvas);
  platform::TListBox* list = ListBox();
  if (!list) return;
  MeasureWith(canvas, list);
  // Without a usable SIZE, 3 options give 3 rows, 20 give 8 and none gives 1.
  const int rows = FRows > 0 ? FRows : std::clamp(FOptions.Count(), 1, 8);
  list->SetClientHeight(Extent(canvas->TextHeight("A"), rows, 0));
  list->SetClientWidth(Extent(canvas->TextWidth("A"), FWidthChars, 15));
}

// --- TComboFormControlObj ---

TComboFormControlObj::TComboFormControlObj(TSectionList* master, ThtmlForm& form, int pos, const TAttributeList& attrs)
    : TListBoxFormControlObj(master, form, pos, attrs, TNoList{}) {
  platform::TComboBox* combo = MakeControl<platform::TComboBox>(120, 21);
  combo->SetStyle(platform::csDropDownList);
  UseFixedFont(combo);
  WireEvents(combo);
}

platform::TComboBox* TComboFormControlObj::ComboBox() const { return static_cast<platform::TComboBox*>(Control()); }

void TComboFormControlObj::ResetValue() {
  platform::TComboBox* combo = ComboBox();
  if (!combo) return;
  combo->Clear();
  int current = -1;
  for (int i = 0; i < FOptions.Count(); ++i) {
    combo->Items()->Add(FOptions[i]);
    if (Option(i).Selected) current = i;
  }
  // The last marked option wins, else the first; with no options the index stays -1, meaning no
  // choice.
  if (current < 0 && FOptions.Count() > 0) current = 0;
  combo->SetItemIndex(current);
}

// A drop-down list has a single current option, so there is no multiple case; a window that is
// gone counts as nothing chosen.
bool TComboFormControlObj::Chosen(int index) const { return ComboBox() && ComboBox()->ItemIndex() == index; }

void TComboFormControlObj::FitControl(platform::TCanvas* canvas) {
  TFormControlObj::FitControl(canvas);
  platform::TComboBox* combo = ComboBox();
  if (!combo) return;
  MeasureWith(canvas, combo);
  // Only the width is fitted, from the longest option's character count.
  combo->SetClientWidth(Extent(canvas->TextWidth("A"), FWidthChars, 30));
}

// --- TTextAreaFormControlObj ---

TTextAreaFormControlObj::TTextAreaFormControlObj(TSectionList* master, ThtmlForm& form, int pos,
                                                 const TAttributeList& attrs)
    : TFormControlObj(master, form, pos, attrs) {
  // Missing, zero or negative counts leave the default rows and columns.
  if (const TAttribute* a = FindAttr(attrs, RowsAttr); a && a->Value > 0) FRows = a->Value;
  if (const TAttribute* a = FindAttr(attrs, ColsAttr); a && a->Value > 0) FCols = a->Value;
  platform::TMemo* memo = MakeControl<platform::TMemo>(185, 89);
  UseFixedFont(memo);
  const TAttribute* wrap = FindAttr(attrs, WrapAttr);
  // Just these two words, in either case, turn wrapping on. Anything else, or no attribute, leaves
  // long lines whole and so adds a horizontal scroll bar.
  if (wrap && (platform::SameText(wrap->Text, "soft") || platform::SameText(wrap->Text, "hard"))) {
    memo->SetWordWrap(true);
    memo->SetScrollBars(platform::ssVertical);
  } else {
    memo->SetWordWrap(false);
    memo->SetScrollBars(platform::ssBoth);
  }
  WireEvents(memo);
}

platform::TMemo* TTextAreaFormControlObj::Memo() const { return static_cast<platform::TMemo*>(Control()); }

// Collected here and put into the memo by ResetValue, which can therefore restore the text from
// the page at any time.
void TTextAreaFormControlObj::AddLine(const platform::AnsiString& line) { FTheText.Add(line); }

void TTextAreaFormControlObj::ResetValue() {
  platform::TMemo* memo = Memo();
  if (!memo) return;
  memo->SetLines(FTheText);
  // After the text is replaced, the caret goes to the start with nothing selected.
  memo->SetSelStart(0);
  memo->SetSelLength(0);
}

bool TTextAreaFormControlObj::SubmissionLine(int index, platform::AnsiString& text) {
  if (index != 0) return false;
  // If the window is gone, the name is still sent with an empty value.
  text = Name + "=";
  // The memo's lines are the lines as typed (its wrapping makes no lines), so every line break
  // the reader kept is sent.
  if (platform::TMemo* memo = Memo())
    for (int i = 0; i < memo->Lines()->Count(); ++i) {
      // Breaks go between lines and not after the last: "a" and "b" give "a\r\nb".
      if (i > 0) text += "\r\n";
      text += memo->Lines()->Strings(i);
    }
  return true;
}

void TTextAreaFormControlObj::FitControl(platform::TCanvas* canvas) {
  TFormControlObj::FitControl(canvas);
  platform::TMemo* memo = Memo();
  if (!memo) return;
  MeasureWith(canvas, memo);
  // With text 16 pixels high, 4 rows give 16 * 4 + 5 = 69.
  memo->SetClientHeight(Extent(canvas->TextHeight("A"), FRows, 5));
  memo->SetClientWidth(Extent(canvas->TextWidth("A"), FCols, 5));
}

// --- TFormControlList ---

TFormControlObj* TFormControlList::FindControl(int pos) const {
  const auto it = FirstControlFrom(FItems, pos);
  // The search may land on a later control, so the position must match exactly.
  return it != FItems.end() && (*it)->Pos == pos ? *it : nullptr;
}

std::span<TFormControlObj* const> TFormControlList::Between(int from, int to) const {
  // The range includes from and leaves out to: with controls at 3, 7 and 9, the range 3 to 9 holds
  // those at 3 and 7. When to is not above from, the span is empty.
  const auto first = FirstControlFrom(FItems, from);
  return {first, to > from ? FirstControlFrom(FItems, to) : first};
}

int32_t TFormControlList::GetHeightAt(int pos, bool& baseLine) const {
  const TFormControlObj* control = FindControl(pos);
  // Written on every call, so a position without a control gives false along with a height of 0.
  baseLine = control && control->BaseLine;
  return control ? control->Height() : 0;
}

int32_t TFormControlList::GetWidthAt(int pos) const {
  const TFormControlObj* control = FindControl(pos);
  return control ? control->Width() : 0;
}

}  // namespace htmlview
