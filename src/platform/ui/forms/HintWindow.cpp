/*
 * Shows a hint in a topmost popup. A caller measures the text with CalcHintRect, moves the result
 * to where it is wanted and passes it to ActivateHint, which shows the window; Paint then draws
 * the caption.
 */
#include "platform/ui/forms/HintWindow.h"

#include <algorithm>

#include "platform/gfx/text/Text.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/windows/WinApi.h"

namespace platform {

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
  StoreVisible(false);
  SetColor(clInfoBk);
  Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // Assigned rather than added, so no child bits from the base class remain.
  params.Style = WS_POPUP | WS_BORDER;
  params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  params.WndParent = 0;
  params.WindowClass.style |= CS_SAVEBITS;
}

TRect THintWindow::CalcHintRect(int maxWidth, const AnsiString& hint, void*) {
  TRect r{0, 0, maxWidth, 0};
  Canvas()->Font()->Assign(*Font());
  DrawText(Canvas()->Handle(), hint.c_str(), -1, &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  // Leaves room for the border and for the 2 pixel inset at which Paint starts the text.
  r.Right += 6;
  r.Bottom += 2;
  return r;
}

void THintWindow::ActivateHint(TRect rect, const AnsiString& hint) {
  SetCaption(hint);
  // Kept on the screen: a hint near the bottom or right edge moves in.
  const int w = rect.Width(), h = rect.Height();
  // On a screen 1024 wide, a hint 100 wide at 1000 moves to 924. A hint wider than the screen
  // starts at 0.
  rect.Left = std::max(0, std::min(rect.Left, Screen->Width() - w));
  rect.Top = std::max(0, std::min(rect.Top, Screen->Height() - h));
  SetBounds(rect.Left, rect.Top, w, h);
  SetWindowPos(Handle(), HWND_TOPMOST, rect.Left, rect.Top, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate();
}

void THintWindow::ReleaseHandle() { DestroyHandle(); }

void THintWindow::Paint() {
  TRect r = ClientRect();
  r.Left += 2;
  r.Top += 2;
  Canvas()->Font()->Assign(*Font());
  HDC dc = Canvas()->Handle();
  // DrawText goes straight to the DC, so the canvas must have its font ready there first.
  Canvas()->RequiredState(TCanvas::csFontValid);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Font()->Color()));
  DrawText(dc, Caption().c_str(), -1, &r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}

void THintWindow::WndProc(TMessage& message) {
  if (message.Msg == WM_NCHITTEST) {
    // Lets the mouse through to the window underneath.
    message.Result = HTTRANSPARENT;
    return;
  }
  TCustomControl::WndProc(message);
}

}  // namespace platform
