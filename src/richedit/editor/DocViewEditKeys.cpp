// The editor's keyboard: the key-down map (undo, redo and clipboard shortcuts, the keys that leave
// the selection alone, caret moves, Enter, Delete and Backspace), typed characters and tabs,
// characters outside the code page, input-method results and the input language.
#include <string>

#include "platform/ui/windows/WinApi.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"
#include "richedit/editor/CaretMover.h"
#include "richedit/editor/DocViewEdit.h"

namespace richedit {

using namespace platform;

namespace {

bool IsCtrlKey(WORD key) { return key == VK_CONTROL || key == VK_LCONTROL || key == VK_RCONTROL; }

// Keys that neither edit nor move: modifiers, locks, function, system, browser and media keys.
bool IsInertKey(WORD key) {
  return key == VK_SHIFT || key == VK_MENU || key == VK_PAUSE || key == VK_CAPITAL || key == VK_ESCAPE ||
         key == VK_SNAPSHOT || (key >= 91 && key <= 93) || (key >= 112 && key <= 135) || key == VK_NUMLOCK ||
         key == VK_SCROLL || (key >= 160 && key <= 183) || key == 229 || key >= 246;
}

// The caret's screen line is the document's first (last).
bool CaretOnEdgeLine(TDVEditDVData& data, bool last) {
  const int line = data.CaretState().CaretDrawItemNo;
  if (line < 0 || line >= data.DrawLines().Count()) return true;
  int first = 0, end = 0;
  data.GetScreenLineBounds(line, first, end);
  return last ? end >= data.DrawLines().Count() - 1 : first == 0;
}

}  // namespace

platform::LRESULT TCustomDocViewEdit::DialogCode() const {
  LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (!(EditorOptions() & dvoDoNotWantReturns)) code |= DLGC_WANTALLKEYS;
  if (EditorOptions() & dvoWantTabs) code |= DLGC_WANTTAB;
  return code;
}

bool TCustomDocViewEdit::CaretGetOut(TDVGetOutDirection direction) {
  if (OnCaretGetOut) OnCaretGetOut(this, direction);
  return true;
}

// Characters arrive in the system code page whatever the layout, and those outside it as
// WM_UNICHAR, so the translation of keys to Unicode is never needed. A layout without an 8-bit
// code page types in Unicode, also the characters it shares with the code page (digits, Latin):
// the sheet's default Unicode style is made current before the key's character comes.
bool TCustomDocViewEdit::UnicodeKeyDown(WORD /*key*/) {
  FCharHandled = false;
  if (richdoc::GetKeyboardCodePage() == 0) SelectDefaultUnicodeStyle();
  return false;
}

void TCustomDocViewEdit::KeyDown(WORD& key, TShiftState shift) {
  TDVEditDVData& data = EditData();
  data.EnsureCaretItem();
  if (key == VK_RETURN && (EditorOptions() & dvoDoNotWantReturns)) key = 0;
  const bool sh = (shift & ssShift) != 0, ctrl = (shift & ssCtrl) != 0, alt = (shift & ssAlt) != 0;
  // Ctrl+Y redoes as well, as in most editors.
  if ((key == 'Z' && ctrl && !sh && !alt) || (key == VK_BACK && alt && !sh)) {
    Undo();
    key = 0;
    return;
  }
  if ((key == 'Z' && ctrl && sh && !alt) || (key == 'Y' && ctrl && !sh && !alt) || (key == VK_BACK && alt && sh)) {
    Redo();
    key = 0;
    return;
  }
  TCustomDocView::KeyDown(key, shift);
  if (key == 0) return;
  if (key == VK_ESCAPE && data.CancelResize()) {
    key = 0;
    return;
  }

  bool repaint = false;
  if (key == VK_BACK || key == VK_DELETE) {
    // A selection of table cells counts: the keys empty the cells.
    if (data.HasSelection(false, true)) {
      if (key == VK_DELETE && sh) {
        SendMessage(Handle(), WM_CUT, 0, 0);
      } else if (BeforeChange(false)) {
        EraseSelection();
        key = 0;
        Invalidate();
      }
      return;
    }
  } else if (IsCtrlKey(key) || IsInertKey(key)) {
    if (IsCtrlKey(key) && (EditorOptions() & dvoCtrlJumps) && !HyperlinkMode()) {
      EnterHyperlinkMode(false);
      GenerateMouseMove();
    }
    return;
  } else if (key >= VK_PRIOR && key <= VK_DOWN) {
    if (WordEnumThread()) RecheckModifiedWord(data.GetSourceData(), data.GetCaretItemNo());
    if (sh)
      data.StartSelectionAtCaret();
    else
      CollapseSelection();
    repaint = true;
  } else {
    if (IsCopyShortcut(key, shift)) {
      key = 0;
      return;
    }
    if (IsCutShortcut(key, shift)) {
      SendMessage(Handle(), WM_CUT, 0, 0);
      key = 0;
      return;
    }
    if (IsPasteShortcut(key, shift)) {
      SendMessage(Handle(), WM_PASTE, 0, 0);
      key = 0;
      return;
    }
    // The character this key types replaces the selection: the selection goes now.
    if (!ctrl && !alt && key != VK_INSERT && key != VK_TAB && data.HasSelection()) {
      if (!BeforeChange(false)) return;
      EraseSelection();
    }
  }

  switch (key) {
    case VK_BACK:
      if (BeforeChange(false)) data.PressBackspace(ctrl);
      key = 0;
      return;
    case VK_DELETE:
      if (BeforeChange(false)) data.PressDelete();
      key = 0;
      return;
    case VK_RETURN:
      if (!(sh && (EditorOptions() & dvoDoNotWantShiftReturns)) && BeforeChange(false) && data.PressEnter(sh)) Invalidate();
      key = 0;
      return;
    case VK_TAB:
      if (ctrl)
        PostMessage(Handle(), WM_CHAR, '\t', 0);
      else if (!(EditorOptions() & dvoWantTabs))
        FCharHandled = true;  // plain Tab is not for the document then
      break;
    case VK_PRIOR: data.MoveCaretPageUp(sh); break;
    case VK_NEXT: data.MoveCaretPageDown(sh); break;
    case VK_HOME: {
      const bool edge = ctrl || CaretOnEdgeLine(data, false);
      data.MoveCaretHome(sh, ctrl);
      if (edge) CaretGetOut(dvdTop);
      break;
    }
    case VK_END: {
      const bool edge = ctrl || CaretOnEdgeLine(data, true);
      data.MoveCaretEnd(sh, ctrl);
      if (edge) CaretGetOut(dvdBottom);
      break;
    }
    case VK_UP:
      if (data.MoveCaretUp(sh, ctrl)) CaretGetOut(dvdUp);
      break;
    case VK_DOWN:
      if (data.MoveCaretDown(sh, ctrl)) CaretGetOut(dvdDown);
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      const bool rtl = BiDiMode() == richdoc::dvbdRightToLeft;
      const bool left = (key == VK_LEFT) != rtl;
      if (left ? data.MoveCaretLeft(sh, ctrl) : data.MoveCaretRight(sh, ctrl)) CaretGetOut(left ? dvdLeft : dvdRight);
      break;
    }
    default:
      if (repaint) Invalidate();
      return;
  }
  if (sh && key != VK_TAB) data.ExtendSelectionToCaret();
  if (repaint) Invalidate();
  DoCaretMove();
}

void TCustomDocViewEdit::KeyUp(WORD& key, TShiftState shift) {
  if (IsCtrlKey(key)) {
    LeaveHyperlinkMode();
    GenerateMouseMove();
  }
  TCustomDocView::KeyUp(key, shift);
}

void TCustomDocViewEdit::TypeCharacter(char ch) { EditData().KeyPress(ch); }

void TCustomDocViewEdit::TypeUnicodeCharacter(char16_t ch) {
  EditData().TypeText(richdoc::WideToRawUnicode(std::u16string(1, ch)));
}

void TCustomDocViewEdit::KeyPress(char& key) {
  const auto c = static_cast<unsigned char>(key);
  if (c == '\r' && (EditorOptions() & dvoDoNotWantReturns)) {
    EditData().Beep();
    key = 0;
    return;
  }
  if ((c < 32 || c == 127) && c != '\t') {
    TCustomDocView::KeyPress(key);
    return;
  }
  FTyping = true;
  const bool allowed = BeforeChange(false);
  FTyping = false;
  if (!allowed) {
    key = 0;
    return;
  }
  TCustomDocView::KeyPress(key);
  if (key == 0) return;
  EraseSelection();
  if (key == '\t') {
    const int spaces = Style()->SpacesInTab();
    if (spaces <= 0)
      InsertTabItem();
    else
      InsertTextAtCaret(AnsiString(static_cast<size_t>(spaces), ' '));
  } else {
    TypeCharacter(key);
  }
  key = 0;
}

void TCustomDocViewEdit::CharMessage(TMessage& message) {
  if (FCharHandled) {
    FCharHandled = false;
    return;
  }
  TCustomDocView::WndProc(message);
}

// A character outside the keyboard's code page: typed in a Unicode style (the sheet's default one,
// or the current style's Unicode counterpart when the current style cannot hold it, is made
// current first), inserted as Unicode text otherwise.
void TCustomDocViewEdit::UnicharMessage(char32_t ch) {
  if (FCharHandled || ch == 0xFFFF || ch < 32) return;
  std::u16string text;
  if (ch > 0xFFFF) {
    text += static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
    text += static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
  } else {
    text += static_cast<char16_t>(ch);
  }
  SelectUnicodeStyleFor(richdoc::WideToRawUnicode(text));
  const richdoc::TDVStyle* sheet = Style();
  const int32_t styleNo = EditData().CurrentStyles().TextStyleNo;
  const bool unicode =
      sheet && styleNo >= 0 && styleNo < sheet->TextStyles().Count() && sheet->TextStyles().Items(styleNo)->Unicode();
  if (!unicode || text.size() > 1) {
    InsertUnicodeTextAtCaret(richdoc::WideToRawUnicode(text));
    return;
  }
  FTyping = true;
  const bool allowed = BeforeChange(false);
  FTyping = false;
  if (!allowed) return;
  EraseSelection();
  TypeUnicodeCharacter(text[0]);
}

void TCustomDocViewEdit::StartComposition() {
  SelectDefaultUnicodeStyle();
  COMPOSITIONFORM form;
  form.dwStyle = CFS_RECT;
  int x = 0, y = 0;
  TDVCaretMover(EditData()).GetCaretClientPoint(x, y);
  form.ptCurrentPos = {x, y};
  TRect area = ClientRect();
  area.Left += LeftMargin();
  area.Right -= RightMargin();
  const int32_t paraNo = GetCurrentParaStyle();
  if (Style() && paraNo >= 0 && paraNo < Style()->ParaStyles().Count()) {
    area.Left += Style()->ParaStyles().Items(paraNo)->LeftIndent();
    area.Right -= Style()->ParaStyles().Items(paraNo)->RightIndent();
  }
  form.rcArea = area;
  ImmSetCompositionWindow(Handle(), form);
}

bool TCustomDocViewEdit::CompositionMessage(TMessage& message) {
  if (!(message.LParam & GCS_RESULTSTR)) return false;
  if (!BeforeChange(false)) return true;
  std::u16string text = ImmGetCompositionString(Handle(), GCS_RESULTSTR);
  if (const size_t zero = text.find(u'\0'); zero != std::u16string::npos) text.resize(zero);
  if (!text.empty()) InsertUnicodeTextAtCaret(richdoc::WideToRawUnicode(text));
  message.Result = 0;
  return true;
}

// WParam: the new language's character set.
void TCustomDocViewEdit::InputLanguageChanged(TMessage& message) {
  richdoc::TDVStyle* sheet = Style();
  if (!(EditorOptions() & dvoAutoSwitchLang) || !sheet || EditData().GetItemCount() == 0) return;
  const int32_t current = GetCurrentTextStyle();
  if (current < 0 || current >= sheet->TextStyles().Count() || sheet->TextStyles().Items(current)->Unicode()) return;
  const auto charset = static_cast<TFontCharset>(message.WParam);
  int found = sheet->TextStyles().FindStyleWithCharset(current, charset);
  if (found < 0) {
    richdoc::TFontInfo* copy = sheet->TextStyles().Add();
    copy->Assign(sheet->TextStyles().Items(current));
    copy->SetCharset(charset);
    copy->SetStandard(false);
    found = sheet->TextStyles().Count() - 1;
  }
  SetCurrentTextStyle(found);
  message.Result = 1;
}

}  // namespace richedit
