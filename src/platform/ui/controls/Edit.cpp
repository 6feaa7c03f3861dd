/*
 * Edits text held by the base class, with the selection lying between two character indexes,
 * FAnchor and FCaret. Keys, clipboard commands and edit messages end in ReplaceRange when they
 * change the text, which applies the limits, saves the undo state and reports the change. Layout
 * splits the text into lines, and caret movement, hit testing and painting all work from those
 * lines, so a multi-line descendant overrides it. After a change TextEdited must run before
 * anything that calls Layout.
 */
#include "platform/ui/controls/Edit.h"

#include <algorithm>

#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/windows/Clipboard.h"
#include "platform/ui/windows/WinApi.h"

namespace platform {

TCustomEdit::TCustomEdit(TComponent* owner) : TStdControl(owner) {
  StoreBounds(0, 0, 121, 21);
  SetColor(clWindow);
  SetCursor(crIBeam);
  FControlStyle &= ~csSetCaption;
}

void TCustomEdit::CreateParams(TCreateParams& params) {
  TStdControl::CreateParams(params);
  // Paint fills the whole client area itself, so the class needs no background.
  params.WindowClass.Background = clNone;
}

// Replaces everything from code: the caret goes to the start and the undo state is dropped, since
// it belongs to the old text. Setting an equal text changes nothing and fires no OnChange.
// MaxLength is not applied here.
void TCustomEdit::SetText(const AnsiString& value) {
  if (value == Text()) return;
  TStdControl::SetText(value);
  FAnchor = FCaret = 0;
  FScrollX = 0;
  FCanUndo = false;
  TextEdited();
  UpdateCaret();
  Change();
}

void TCustomEdit::SetPasswordChar(char value) {
  FPasswordChar = value;
  Invalidate();
}

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
  FBorderStyle = value;
  Invalidate();
}

void TCustomEdit::Change() {
  // The flag is set before the handler runs, so a handler can clear it again.
  FModified = true;
  if (OnChange) OnChange(this);
}

// Collapses the selection, so set the start before the length.
void TCustomEdit::SetSelStart(int value) {
  const int n = static_cast<int>(Text().size());
  FAnchor = FCaret = std::clamp(value, 0, n);
  ScrollToCaret();
}

void TCustomEdit::SetSelLength(int value) {
  const int n = static_cast<int>(Text().size());
  // The anchor moves to the left end first. In a 10-character text with the start at 7, a length
  // of 5 puts the caret at 10 and selects 3.
  FAnchor = SelStart();
  FCaret = std::clamp(FAnchor + value, 0, n);
  ScrollToCaret();
}

AnsiString TCustomEdit::SelText() const { return Text().substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength())); }

// Needs 0 <= start <= end <= the text size. FReadOnly is not tested here: the key, clipboard and
// undo handlers do that, so code can still edit a read-only box through SetSelText.
void TCustomEdit::ReplaceRange(int start, int end, const AnsiString& with) {
  AnsiString text = Text();
  AnsiString insert = with;
  // A single line takes only what comes before the first line break: "ab\r\ncd" inserts "ab". With
  // no break the search gives npos, and min falls back to the full size.
  if (!MultiLine()) insert = insert.substr(0, std::min(insert.find_first_of("\r\n"), insert.size()));
  if (FMaxLength > 0) {
    // The replaced range counts as free: a limit of 10, a text of 8 and a range of 3 leave room
    // for 5. A text already over the limit gives a negative room, taken as 0.
    const int room = FMaxLength - (static_cast<int>(text.size()) - (end - start));
    insert.resize(static_cast<size_t>(std::clamp(room, 0, static_cast<int>(insert.size()))));
  }
  if (insert.empty() && start == end) return;
  FUndoText = text;
  FUndoCaret = FCaret;
  FCanUndo = true;
  text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), insert);
  // The base version is called because the override would reset the caret and the undo state.
  TStdControl::SetText(text);
  FAnchor = FCaret = start + static_cast<int>(insert.size());
  FWantX = -1;
  TextEdited();
  ScrollToCaret();
  // Comes last, so that handlers see the new text, caret and scroll position together.
  Change();
}

// Swaps the current text and caret with the saved ones and leaves FCanUndo set, which is why a
// second call redoes the edit.
void TCustomEdit::Undo() {
  if (!FCanUndo || FReadOnly) return;
  const AnsiString redo = Text();
  const int redoCaret = FCaret;
  TStdControl::SetText(FUndoText);
  FAnchor = FCaret = std::min(FUndoCaret, static_cast<int>(FUndoText.size()));
  FUndoText = redo;
  FUndoCaret = redoCaret;
  TextEdited();
  ScrollToCaret();
  Change();
}

void TCustomEdit::SetSelText(const AnsiString& value) { ReplaceRange(SelStart(), SelStart() + SelLength(), value); }

void TCustomEdit::SelectAll() {
  FAnchor = 0;
  FCaret = static_cast<int>(Text().size());
  ScrollToCaret();
}

void TCustomEdit::ClearSelection() {
  if (SelLength() > 0) SetSelText("");
}

void TCustomEdit::CopyToClipboard() {
  // A password never leaves the box.
  if (FPasswordChar || SelLength() == 0) return;
  Clipboard()->SetAsText(SelText());
}

void TCustomEdit::CutToClipboard() {
  if (FPasswordChar || FReadOnly || SelLength() == 0) return;
  // The copy must come first, as clearing empties the selection it reads.
  CopyToClipboard();
  ClearSelection();
}

void TCustomEdit::PasteFromClipboard() {
  if (FReadOnly || !Clipboard()->HasFormat(CF_TEXT)) return;
  SetSelText(Clipboard()->AsText());
}

void TCustomEdit::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_CUT: CutToClipboard(); return;
    case WM_COPY: CopyToClipboard(); return;
    case WM_PASTE: PasteFromClipboard(); return;
    case WM_CLEAR:
      if (!FReadOnly) ClearSelection();
      return;
    case EM_GETSEL:
      message.Result = MAKELONG(static_cast<WORD>(SelStart()), static_cast<WORD>(SelStart() + SelLength()));
      return;
    case EM_SETSEL: {
      const int n = static_cast<int>(Text().size());
      // WParam is unsigned, so the cast is what lets -1 come out negative. A start of 0 with an
      // end of -1 selects the whole text.
      const int from = static_cast<int>(static_cast<intptr_t>(message.WParam));
      const int to = static_cast<int>(message.LParam);
      FAnchor = from < 0 ? FCaret : std::clamp(from, 0, n);
      FCaret = to < 0 ? n : std::clamp(to, 0, n);
      ScrollToCaret();
      return;
    }
    case EM_REPLACESEL: {
      const char* s = reinterpret_cast<const char*>(message.LParam);
      // A null string counts as empty and so deletes the selection.
      SetSelText(s ? s : "");
      return;
    }
    case EM_LIMITTEXT: SetMaxLength(static_cast<int>(message.WParam)); return;
    case EM_CANUNDO: message.Result = FCanUndo; return;
    case WM_UNDO:
    case EM_UNDO:
      message.Result = FCanUndo;
      Undo();
      return;
    case WM_GETDLGCODE:
      // Asking for all keys keeps a dialog from using Enter and Tab for itself while a multi-line
      // edit has the focus.
      message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL | (MultiLine() ? DLGC_WANTALLKEYS : 0);
      return;
    case WM_SETFOCUS:
      TStdControl::WndProc(message);
      CreateCaret(Handle(), 0, 1, LineHeight());
      // Must be set before SelectAll and UpdateCaret, which would otherwise leave the new caret
      // unplaced. The system has one caret shared between windows, so it is created on focus and
      // destroyed when the focus goes.
      FHasCaret = true;
      if (FAutoSelect && !MultiLine()) SelectAll();
      UpdateCaret();
      ShowCaret(Handle());
      return;
    case WM_KILLFOCUS:
      TStdControl::WndProc(message);
      if (FHasCaret) DestroyCaret();
      FHasCaret = false;
      return;
    default:
      break;
  }
  TStdControl::WndProc(message);
}

// Leaves 2 pixels for the sunken edge and 1 for a margin: a client area of 121 by 21 gives 115 by
// 15. The edge part has to match what Paint draws.
TRect TCustomEdit::TextRect() const {
  TRect r = ClientRect();
  if (FBorderStyle == bsSingle) r = r.Inflate(-2, -2);
  return r.Inflate(-1, -1);
}

// An empty text still gives one line of length 0. Overrides must return at least one line too,
// because callers index the result without checking.
std::vector<TCustomEdit::TLine> TCustomEdit::Layout() { return {TLine{0, static_cast<int>(Text().size())}}; }

AnsiString TCustomEdit::DisplayText(int start, int length) const {
  if (FPasswordChar) return AnsiString(static_cast<size_t>(length), FPasswordChar);
  return Text().substr(static_cast<size_t>(start), static_cast<size_t>(length));
}

int TCustomEdit::LineOf(const std::vector<TLine>& lines, int index) const {
  for (size_t i = 0; i < lines.size(); ++i) {
    const TLine& l = lines[i];
    const bool last = i + 1 == lines.size();
    if (index < l.Start + l.Length || (index == l.Start + l.Length && (last || lines[i + 1].Start > index)))
      return static_cast<int>(i);
  }
  return static_cast<int>(lines.size()) - 1;
}

// Measures the displayed text, so a password box uses the width of its mask characters.
int TCustomEdit::XOf(const TLine& line, int index) { return TextWidth(DisplayText(line.Start, index - line.Start)); }

int TCustomEdit::IndexAt(int x, int y) {
  const std::vector<TLine> lines = Layout();
  const TRect box = TextRect();
  // The clamp lets points above or below the text fall on the first or last line.
  const int row = std::clamp(FTopLine + (y - box.Top) / LineHeight(), 0, static_cast<int>(lines.size()) - 1);
  const TLine& line = lines[static_cast<size_t>(row)];
  const int want = x - box.Left + FScrollX;
  // The character boundary nearest the point.
  int best = line.Start, bestDistance = std::abs(want);
  for (int i = line.Start + 1; i <= line.Start + line.Length; ++i) {
    const int d = std::abs(XOf(line, i) - want);
    // A tie stays on the left: over a first character 8 pixels wide, 4 gives the index before it
    // and 5 the one after.
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void TCustomEdit::MoveCaret(int index, bool extend) {
  FCaret = std::clamp(index, 0, static_cast<int>(Text().size()));
  if (!extend) FAnchor = FCaret;
  ScrollToCaret();
}

void TCustomEdit::ScrollToCaret() {
  if (HandleAllocated()) {
    const std::vector<TLine> lines = Layout();
    const TRect box = TextRect();
    const int row = LineOf(lines, FCaret);
    const int visibleRows = std::max(1, box.Height() / LineHeight());
    if (row < FTopLine) FTopLine = row;
    // Scrolls just far enough: with 5 visible rows from row 0, a caret on row 7 makes row 3 the
    // top one.
    if (row >= FTopLine + visibleRows) FTopLine = row - visibleRows + 1;
    const int x = XOf(lines[static_cast<size_t>(row)], FCaret);
    if (x < FScrollX) FScrollX = std::max(0, x - box.Width() / 3);
    // Leaves a third of the box free ahead of the caret, so typing does not scroll at each
    // character. For a box 90 wide and x at 200, the scroll becomes 140 and the caret shows at 60.
    if (x >= FScrollX + box.Width()) FScrollX = x - box.Width() + box.Width() / 3;
    Scrolled();
  }
  Invalidate();
  UpdateCaret();
}

void TCustomEdit::UpdateCaret() {
  if (!FHasCaret || !HandleAllocated()) return;
  const std::vector<TLine> lines = Layout();
  const int row = LineOf(lines, FCaret);
  const TRect box = TextRect();
  SetCaretPos(box.Left + XOf(lines[static_cast<size_t>(row)], FCaret) - FScrollX,
              box.Top + (row - FTopLine) * LineHeight());
}

void TCustomEdit::KeyDown(WORD& key, TShiftState shift) {
  TStdControl::KeyDown(key, shift);
  const bool extend = (shift & ssShift) != 0;
  const int n = static_cast<int>(Text().size());
  const std::vector<TLine> lines = Layout();
  const TLine& line = lines[static_cast<size_t>(LineOf(lines, FCaret))];
  switch (key) {
    case VK_LEFT:
      // Without Shift, an arrow first collapses the selection to its edge. Otherwise the caret
      // steps over a CR LF pair as one: in "a\r\nb", Left from 3 goes to 1.
      if (!extend && SelLength() > 0) MoveCaret(SelStart(), false);
      else MoveCaret(FCaret - ((FCaret >= 2 && Text()[static_cast<size_t>(FCaret) - 1] == '\n' && Text()[static_cast<size_t>(FCaret) - 2] == '\r') ? 2 : 1), extend);
      break;
    case VK_RIGHT:
      if (!extend && SelLength() > 0) MoveCaret(SelStart() + SelLength(), false);
      else MoveCaret(FCaret + ((FCaret + 1 < n && Text()[static_cast<size_t>(FCaret)] == '\r' && Text()[static_cast<size_t>(FCaret) + 1] == '\n') ? 2 : 1), extend);
      break;
    case VK_HOME: MoveCaret((shift & ssCtrl) ? 0 : line.Start, extend); break;
    case VK_END: MoveCaret((shift & ssCtrl) ? n : line.Start + line.Length, extend); break;
    case VK_UP:
    case VK_DOWN: {
      if (!MultiLine()) break;
      const int row = LineOf(lines, FCaret) + (key == VK_UP ? -1 : 1);
      if (row < 0 || row >= static_cast<int>(lines.size())) break;
      // The column is remembered on the first vertical step only, so passing through a short line
      // does not lose it. The early return below skips the reset at the end; other handled keys
      // forget the column.
      if (FWantX < 0) FWantX = XOf(line, FCaret);
      const int want = FWantX;
      const TRect box = TextRect();
      MoveCaret(IndexAt(box.Left + want - FScrollX, box.Top + (row - FTopLine) * LineHeight()), extend);
      FWantX = want;
      key = 0;
      return;
    }
    case VK_DELETE:
      if (FReadOnly) break;
      if (shift & ssShift) CutToClipboard();
      else if (SelLength() > 0) ClearSelection();
      else if (FCaret < n) ReplaceRange(FCaret, FCaret + ((FCaret + 1 < n && Text()[static_cast<size_t>(FCaret)] == '\r') ? 2 : 1), "");
      break;
    case VK_INSERT:
      if (shift & ssCtrl) CopyToClipboard();
      else if (shift & ssShift) PasteFromClipboard();
      break;
    default:
      return;
  }
  FWantX = -1;
  key = 0;
}

void TCustomEdit::KeyPress(char& key) {
  TStdControl::KeyPress(key);
  // Unsigned, so that letters above 127 in the code page pass the test for 32 and up below.
  const auto c = static_cast<uint8_t>(key);
  if (c == 0) return;
  switch (c) {
    // Control characters carry the letter's place in the alphabet: 1 is Ctrl+A, 3 is Ctrl+C, 26 is
    // Ctrl+Z.
    case 1: SelectAll(); break;
    case 3: CopyToClipboard(); break;
    case 22: PasteFromClipboard(); break;
    case 24: CutToClipboard(); break;
    case 26: Undo(); break;
    case 8:
      if (FReadOnly) break;
      if (SelLength() > 0) ClearSelection();
      else if (FCaret > 0)
        ReplaceRange(FCaret - ((FCaret >= 2 && Text()[static_cast<size_t>(FCaret) - 1] == '\n') ? 2 : 1), FCaret, "");
      break;
    case 13:
      if (MultiLine() && !FReadOnly) SetSelText("\r\n");
      break;
    default:
      if (c >= 32 && !FReadOnly) SetSelText(AnsiString(1, key));
      break;
  }
  key = 0;
}

void TCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TStdControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  FWantX = -1;
  MoveCaret(IndexAt(x, y), (shift & ssShift) != 0);
}

void TCustomEdit::MouseMove(TShiftState shift, int x, int y) {
  TStdControl::MouseMove(shift, x, y);
  // The anchor stays where the press put it, so dragging stretches the selection.
  if (ControlState() & csLButtonDown) MoveCaret(IndexAt(x, y), true);
}

void TCustomEdit::Paint() {
  HDC dc = PrepareCanvas();
  TRect r = ClientRect();
  if (FBorderStyle == bsSingle) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillSolid(dc, r, Enabled() ? Color() : clBtnFace);
  const TRect box = TextRect();
  const int saved = SaveDC(dc);
  // Keeps text that is scrolled or only partly visible from being drawn over the border.
  IntersectClipRect(dc, box.Left, box.Top, box.Right, box.Bottom);
  const std::vector<TLine> lines = Layout();
  const int h = LineHeight();
  const int selFrom = SelStart(), selTo = SelStart() + SelLength();
  const bool showSelection = Focused() && selTo > selFrom;
  SetBkMode(dc, TRANSPARENT);
  for (int row = FTopLine; row < static_cast<int>(lines.size()); ++row) {
    const int top = box.Top + (row - FTopLine) * h;
    if (top >= box.Bottom) break;
    const TLine& line = lines[static_cast<size_t>(row)];
    int left = box.Left - FScrollX;
    if (FAlignment != taLeftJustify && !FScrollX) {
      const int room = box.Width() - XOf(line, line.Start + line.Length);
      left += FAlignment == taCenter ? room / 2 : room;
    }
    // Three runs: before, inside and after the selection.
    const int cuts[4] = {line.Start, std::clamp(selFrom, line.Start, line.Start + line.Length),
                         std::clamp(selTo, line.Start, line.Start + line.Length), line.Start + line.Length};
    for (int part = 0; part < 3; ++part) {
      if (cuts[part + 1] <= cuts[part]) continue;
      const bool selected = part == 1 && showSelection;
      const int x0 = left + XOf(line, cuts[part]), x1 = left + XOf(line, cuts[part + 1]);
      if (selected) FillSolid(dc, {x0, top, x1, top + h}, clHighlight);
      const AnsiString run = DisplayText(cuts[part], cuts[part + 1] - cuts[part]);
      SetTextColor(dc, ColorToRGB(!Enabled() ? clGrayText : selected ? clHighlightText : Font()->Color()));
      TextOut(dc, x0, top, run.c_str(), static_cast<int>(run.size()));
    }
  }
  RestoreDC(dc, saved);
}

}  // namespace platform
