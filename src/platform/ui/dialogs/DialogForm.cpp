/*
 * Builds, lays out and runs a modal dialog made of a message, an icon, an optional edit and a row
 * of buttons. The parts are added first; Run then arranges them, posts itself messages for the
 * first focus and for a queued script answer, and enters the modal loop, where WndProc handles
 * both. Escape, Enter, the close box and the script each work through a button click or a modal
 * result. Once the loop ends, Run records what was shown and answered.
 */
#include "platform/ui/dialogs/DialogForm.h"

#include <algorithm>

#include "platform/gfx/drawing/Brush.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/drawing/GdiBrush.h"
#include "platform/gfx/drawing/GdiPen.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/windows/WinApi.h"

namespace platform {

namespace {

// Posted to itself by a dialog that answers from the script, so the answer comes from inside
// the modal loop as a user's would.
constexpr UINT WM_SCRIPTED_ANSWER = WM_APP + 0x3A0;
// Posted before the modal loop starts: the first control can take the focus once the form shows.
constexpr UINT WM_FOCUS_FIRST = WM_APP + 0x3A1;
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMaxTextWidth = 400;

}  // namespace

TDialogForm::TDialogForm(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsDialog);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetColor(clBtnFace);
  // Lets the form see keys before the focused control, which PreviewKey relies on for Escape and
  // Enter.
  SetKeyPreview(true);
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) { PreviewKey(key); };
}

void TDialogForm::SetMessage(const AnsiString& text, int icon) {
  FMessage = text;
  FIcon = icon;
}

TButton* TDialogForm::AddButton(const AnsiString& caption, int modalResult, bool isDefault) {
  auto* b = new TButton(this);
  b->SetParent(this);
  b->SetCaption(caption);
  b->SetModalResult(modalResult);
  b->SetDefault(isDefault);
  // The order of calls sets both the left-to-right order in Arrange and the order of the captions
  // in the record.
  FButtons.push_back(b);
  return b;
}

TEdit* TDialogForm::AddEdit(const AnsiString& text) {
  FEdit = new TEdit(this);
  FEdit->SetParent(this);
  FEdit->SetText(text);
  return FEdit;
}

AnsiString TDialogForm::Value() const { return FEdit ? FEdit->Text() : AnsiString(); }

void TDialogForm::SetValue(const AnsiString& value) {
  if (FEdit) FEdit->SetText(value);
}

void TDialogForm::PreviewKey(WORD& key) {
  if (key == VK_ESCAPE) {
    // With mrNone nothing is answered, yet the key is still consumed below.
    if (FCancelResult != mrNone) SetModalResult(FCancelResult);
    key = 0;
  } else if (key == VK_RETURN) {
    auto* focused = dynamic_cast<TButton*>(ActiveControl());
    // A focused button wins over the default one, so Enter on Cancel cancels. The default is used
    // when the focus is elsewhere, as in the edit.
    if (!focused) {
      auto it = std::find_if(FButtons.begin(), FButtons.end(), [](TButton* b) { return b->Default(); });
      focused = it == FButtons.end() ? nullptr : *it;
    }
    if (focused) focused->Click();
    key = 0;
  }
}

void TDialogForm::Arrange() {
  Canvas()->Font()->Assign(*Font());
  // DT_CALCRECT wraps the text at this width and writes the measured size back. An empty message
  // skips that, so the width stays 400 and the height 0.
  TRect text{0, 0, kMaxTextWidth, 0};
  if (!FMessage.empty())
    DrawText(Canvas()->Handle(), FMessage.c_str(), static_cast<int>(FMessage.size()), &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  const int textLeft = kMargin + (FIcon ? kIconSize + kMargin : 0);
  const int textHeight = std::max(text.Height(), FIcon ? kIconSize : 0);
  // Text lower than the icon is centred beside it: 13 pixels of text next to the 32 pixel icon
  // start 9 below the margin.
  FMessageRect = Bounds(textLeft, kMargin + (textHeight - text.Height()) / 2, text.Width(), text.Height());
  int y = kMargin + textHeight + kMargin;
  // The last button has no gap after it: three buttons take 3 * 81 - 6 = 237.
  const int buttonsWidth = static_cast<int>(FButtons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  const TSize content = ContentSize();
  // The widest part decides, with 220 as the least. Two buttons need only 156 + 24 = 180, so a
  // short question still gets 220.
  int width = std::max({textLeft + text.Width() + kMargin, buttonsWidth + 2 * kMargin, content.cx + 2 * kMargin, 220});
  if (FEdit) {
    FEdit->SetBounds(kMargin, y, width - 2 * kMargin, 21);
    y += 21 + kMargin;
  }
  // The derived form states its size before the width is settled and is placed after, so its area
  // can be wider than it asked for.
  if (content.cy > 0) {
    PlaceContent(Bounds(kMargin, y, width - 2 * kMargin, content.cy));
    y += content.cy + kMargin;
  }
  int x = (width - buttonsWidth) / 2;
  for (TButton* b : FButtons) {
    b->SetBounds(x, y, kButtonWidth, kButtonHeight);
    x += kButtonWidth + kButtonGap;
  }
  // These are client sizes, so the frame and title bar come on top. Here y is still the top of the
  // button row.
  SetClientWidth(width);
  SetClientHeight(y + kButtonHeight + kMargin);
}

int TDialogForm::Run(const AnsiString& kind) {
  Arrange();
  // Posted ahead of the script's answer, so the first control gets the focus before the answer
  // presses a button.
  PostMessage(Handle(), WM_FOCUS_FIRST, 0, 0);
  AnswerFromScript();
  const int result = ShowModal();
  // Filled after the loop, so user and script answers are recorded alike and Value gives the text
  // as it stood at the end.
  TDialogRecord record;
  record.Kind = kind;
  record.Caption = Caption();
  record.Text = FMessage;
  for (TButton* b : FButtons) record.Buttons.push_back(b->Caption());
  record.Icon = FIcon;
  record.Result = result;
  record.Value = Value();
  record.Items = Items();
  DialogScript().Record(std::move(record));
  return result;
}

void TDialogForm::AnswerFromScript() {
  TDialogScript::TAnswer answer;
  if (!DialogScript().TakeAnswer(answer)) return;
  // Held in members because the posted message carries no data. With no answer queued nothing is
  // posted and the dialog waits for the user.
  FScriptedResult = answer.ModalResult;
  FScriptedValue = answer.Value;
  PostMessage(Handle(), WM_SCRIPTED_ANSWER, 0, 0);
}

void TDialogForm::WndProc(TMessage& message) {
  if (message.Msg == WM_FOCUS_FIRST) {
    auto it = std::find_if(FButtons.begin(), FButtons.end(), [](TButton* b) { return b->Default(); });
    TWinControl* first = FEdit ? static_cast<TWinControl*>(FEdit) : it != FButtons.end() ? *it : nullptr;
    if (first && first->CanFocus()) first->SetFocus();
    return;
  }
  if (message.Msg == WM_SCRIPTED_ANSWER) {
    // An edit takes even an empty answer, replacing its preset text. Without an edit only a
    // non-empty value is passed on, for a derived form that overrides SetValue.
    if (!FScriptedValue.empty() || FEdit) SetValue(FScriptedValue);
    auto it = std::find_if(FButtons.begin(), FButtons.end(), [this](TButton* b) { return b->ModalResult() == FScriptedResult; });
    // A matching button is really clicked, so its click handling runs too. Otherwise the result is
    // set directly, with mrNone standing for the cancel result.
    if (it != FButtons.end()) (*it)->Click();
    else SetModalResult(FScriptedResult == mrNone ? FCancelResult : FScriptedResult);
    return;
  }
  // While modal, the close box acts like Escape and the base class does not see the message; a
  // form shown otherwise closes the usual way.
  if (message.Msg == WM_CLOSE && (FormState() & fsModal)) {
    if (FCancelResult != mrNone) SetModalResult(FCancelResult);
    return;
  }
  TForm::WndProc(message);
}

void TDialogForm::Paint() {
  TForm::Paint();
  HDC dc = Canvas()->Handle();
  if (FIcon) DrawMessageIcon(dc, kMargin, kMargin, FIcon);
  if (FMessage.empty()) return;
  Canvas()->Font()->Assign(*Font());
  // The text is drawn straight on the DC, so the font must be selected there first. It is the font
  // Arrange measured with, so the text fits FMessageRect.
  Canvas()->RequiredState(TCanvas::csFontValid);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Font()->Color()));
  TRect r = FMessageRect;
  DrawText(dc, FMessage.c_str(), static_cast<int>(FMessage.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
}

void DrawMessageIcon(HDC dc, int x, int y, int icon) {
  TColor fill = clBlue;
  char mark = 'i';
  switch (icon) {
    case MB_ICONHAND: fill = clRed; mark = 'X'; break;
    case MB_ICONQUESTION: fill = clBlue; mark = '?'; break;
    case MB_ICONEXCLAMATION: fill = clYellow; mark = '!'; break;
    default: break;
  }
  const int saved = SaveDC(dc);
  const HBRUSH brush = CreateSolidBrush(fill);
  const HPEN pen = CreatePen(PS_SOLID, 1, clBlack);
  SelectObject(dc, brush);
  SelectObject(dc, pen);
  if (icon == MB_ICONEXCLAMATION) {
    const TPoint triangle[3] = {{x + 16, y + 1}, {x + 31, y + 30}, {x + 1, y + 30}};
    Polygon(dc, triangle, 3);
  } else {
    Ellipse(dc, x, y, x + kIconSize, y + kIconSize);
  }
  // Puts the former brush and pen back first, since GDI objects must not be deleted while selected
  // into a DC.
  RestoreDC(dc, saved);
  DeleteObject(brush);
  DeleteObject(pen);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, icon == MB_ICONEXCLAMATION ? clBlack : clWhite);
  // Lowering the top by 4 moves the centred mark 2 pixels below the middle of the icon.
  TRect r{x, y + 4, x + kIconSize, y + kIconSize};
  DrawText(dc, &mark, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace platform
