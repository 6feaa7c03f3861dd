/*
 * Keeps two forms of the same content, the edit's text and the FLines list, and lays the text out
 * in rows. A change to the list reaches the text through LinesChanged, and an edit of the text
 * reaches the list through TextEdited; FSyncing stops either from setting off the other again.
 * Layout splits the text into rows, and the scroll code takes its row count and widest row from
 * that result. The scroll bars exist only as window styles, so changing them recreates the window.
 */
#include "platform/ui/controls/Memo.h"

#include <algorithm>

#include "platform/ui/windows/WinApi.h"

namespace platform {

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner), FLines(std::make_unique<TStringList>()) {
  StoreBounds(0, 0, 185, 89);
  SetAutoSelect(false);
  FLines->OnChange = [this](TStringList&) { LinesChanged(); };
}

// Unhooked first, as the handler captures this and must not run while the memo is being destroyed.
TMemo::~TMemo() { FLines->OnChange = nullptr; }

void TMemo::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) params.Style |= WS_VSCROLL;
  // Wrapped rows fit the box's width, so word wrap leaves out the horizontal bar.
  if ((FScrollBars == ssHorizontal || FScrollBars == ssBoth) && !FWordWrap) params.Style |= WS_HSCROLL;
}

void TMemo::SetWordWrap(bool value) {
  FWordWrap = value;
  // CreateParams reads FWordWrap for the horizontal bar, so an existing window has to be built
  // again.
  if (HandleAllocated()) RecreateWnd();
  Invalidate();
}

void TMemo::SetScrollBars(TScrollStyle value) {
  FScrollBars = value;
  if (HandleAllocated()) RecreateWnd();
}

void TMemo::SetAlignment(TAlignment value) {
  FAlignment = value;
  Invalidate();
}

// The text is lines joined by CR LF, without one after the last.
void TMemo::LinesChanged() {
  // TextEdited is filling the list from the text; writing the text back now would replace it with
  // a half-built copy.
  if (FSyncing) return;
  AnsiString text;
  for (int i = 0; i < FLines->Count(); ++i) {
    if (i > 0) text += "\r\n";
    text += FLines->Strings(i);
  }
  FSyncing = true;
  SetText(text);
  FSyncing = false;
  UpdateScrollBar();
}

void TMemo::TextEdited() {
  if (!FSyncing) {
    FSyncing = true;
    FLines->SetText(Text());
    // A text ending in a line break has an empty last line.
    if (Text().size() >= 2 && Text().compare(Text().size() - 2, 2, "\r\n") == 0) FLines->Add("");
    FSyncing = false;
  }
  UpdateScrollBar();
}

void TMemo::KeyPress(char& key) {
  if (key == '\r' && !FWantReturns) {
    // Goes past TCustomEdit to its base, so the edit's own handling of Enter is skipped.
    TStdControl::KeyPress(key);
    return;
  }
  TCustomEdit::KeyPress(key);
}

// Returns start and length pairs into Text(), without the line breaks. For "ab\r\ncd" they are {0,
// 2} and {4, 2}; "ab\r\n" gives {0, 2} and {4, 0}, and empty text gives {0, 0}, so there is at
// least one row.
std::vector<TCustomEdit::TLine> TMemo::Layout() {
  std::vector<TLine> lines;
  const AnsiString& text = Text();
  const int n = static_cast<int>(text.size());
  const int width = TextRect().Width();
  int start = 0;
  for (;;) {
    int end = start;
    while (end < n && text[static_cast<size_t>(end)] != '\r' && text[static_cast<size_t>(end)] != '\n') ++end;
    // Wraps a paragraph at word boundaries; a word wider than the box is cut where it must be.
    int from = start;
    while (FWordWrap && width > 0 && from < end && TextWidth(text.substr(static_cast<size_t>(from), static_cast<size_t>(end - from))) > width) {
      // Starts with one character even if that is too wide, so each pass moves forward and the
      // loop ends.
      int fit = from + 1;
      while (fit < end && TextWidth(text.substr(static_cast<size_t>(from), static_cast<size_t>(fit + 1 - from))) <= width) ++fit;
      int cut = fit;
      // Looks back from the fit for a space or the start of a word. If "one two t" is all that
      // fits of "one two three", fit is 9 and the cut falls at 8, before "three". Spaces at the
      // cut stay on the upper row.
      for (int i = fit; i > from; --i)
        if (text[static_cast<size_t>(i)] == ' ' || text[static_cast<size_t>(i) - 1] == ' ') {
          cut = i;
          while (cut < end && text[static_cast<size_t>(cut)] == ' ') ++cut;
          break;
        }
      lines.push_back({from, cut - from});
      from = cut;
    }
    lines.push_back({from, end - from});
    if (end >= n) break;
    // CR LF counts as one break, and a CR or LF by itself also ends a line.
    start = end + ((end + 1 < n && text[static_cast<size_t>(end)] == '\r' && text[static_cast<size_t>(end) + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

void TMemo::UpdateScrollBar() {
  if (!HandleAllocated()) return;
  const bool vertical = FScrollBars == ssVertical || FScrollBars == ssBoth;
  const bool horizontal = (FScrollBars == ssHorizontal || FScrollBars == ssBoth) && !FWordWrap;
  // Leaves before Layout, which measures the whole text, when there is no bar to update.
  if (!vertical && !horizontal) return;
  const std::vector<TLine> lines = Layout();
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (vertical) {
    si.nMax = static_cast<int>(lines.size()) - 1;
    si.nPage = static_cast<UINT>(std::max(1, TextRect().Height() / LineHeight()));
    si.nPos = FTopLine;
    SetScrollInfo(Handle(), SB_VERT, &si, true);
  }
  if (horizontal) {
    int widest = 0;
    // The horizontal bar works in pixels, the vertical one in rows.
    for (const TLine& l : lines) widest = std::max(widest, TextWidth(Text().substr(static_cast<size_t>(l.Start), static_cast<size_t>(l.Length))));
    si.nMax = widest;
    si.nPage = static_cast<UINT>(std::max(1, TextRect().Width()));
    si.nPos = FScrollX;
    SetScrollInfo(Handle(), SB_HORZ, &si, true);
  }
}

void TMemo::WndProc(TMessage& message) {
  if (message.Msg == WM_VSCROLL || message.Msg == WM_MOUSEWHEEL) {
    const int rows = static_cast<int>(Layout().size());
    const int page = std::max(1, TextRect().Height() / LineHeight());
    const int top = message.Msg == WM_MOUSEWHEEL ? FTopLine - GET_WHEEL_DELTA_WPARAM(message.WParam) / WHEEL_DELTA * 3
                                                 : ScrollRequestTarget(message.WParam, FTopLine, 1, page, rows);
    // The last page stays full: 20 rows with a page of 5 allow a top row of at most 15.
    FTopLine = std::clamp(top, 0, std::max(0, rows - page));
    UpdateScrollBar();
    Invalidate();
    return;
  }
  if (message.Msg == WM_HSCROLL) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(Handle(), SB_HORZ, &si);
    // Derived from the range UpdateScrollBar stored, so nMax 500 and nPage 200 give a last
    // position of 301.
    const int last = std::max(0, si.nMax - static_cast<int>(si.nPage) + 1);
    FScrollX = std::clamp(ScrollRequestTarget(message.WParam, FScrollX, TextWidth("W"), TextRect().Width(), last), 0, last);
    UpdateScrollBar();
    Invalidate();
    return;
  }
  TCustomEdit::WndProc(message);
}

void TMemo::CreateWnd() {
  TCustomEdit::CreateWnd();
  // Needs the handle made by the base call; earlier updates returned without doing anything.
  UpdateScrollBar();
}

}  // namespace platform
