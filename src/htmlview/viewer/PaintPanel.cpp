#include "htmlview/viewer/PaintPanel.h"

#include <algorithm>

#include "htmlview/viewer/HtmlView.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/base/ScopeGuard.h"
#include "platform/gfx/bitmaps/Blit.h"
#include "platform/ui/windows/WinApi.h"

namespace htmlview {

TPaintPanel::TPaintPanel(platform::TComponent* owner, ThtmlView* viewer)
    : platform::TCustomControl(owner), FViewer(viewer) {
  FBuffer.SetPixelFormat(platform::pf32bit);
  FBuffer.SetSize(1, 1);
}

void TPaintPanel::WndProc(platform::TMessage& message) {
  switch (message.Msg) {
    case platform::WM_ERASEBKGND:
      message.Result = 1;  // the paint covers every pixel
      return;
    case platform::WM_LBUTTONDBLCLK:
      if (message.WParam & platform::MK_LBUTTON) {
        FViewer->PanelDoubleClick(platform::KeysToShiftState(message.WParam), platform::GET_X_LPARAM(message.LParam),
                                  platform::GET_Y_LPARAM(message.LParam));
        return;
      }
      break;
    default: break;
  }
  platform::TCustomControl::WndProc(message);
}

void TPaintPanel::PaintWindow(platform::HDC dc) {
  if (FPainting || FViewer->LayingOut()) return;
  FPainting = true;
  platform::TScopeGuard painting([this] { FPainting = false; });
  FViewer->UpdateBorder();
  platform::TRect clip;
  platform::GetClipBox(dc, &clip);
  clip = clip.Intersect(ClientRect());
  if (clip.IsEmpty()) return;
  // The buffer only grows: a paint never makes a bitmap of its own.
  if (FBuffer.Width() < clip.Width() || FBuffer.Height() < clip.Height())
    FBuffer.SetSize(std::max(FBuffer.Width(), clip.Width()), std::max(FBuffer.Height(), clip.Height()));
  platform::TCanvas& canvas = FBuffer.Canvas();
  platform::HDC memory = canvas.Handle();
  {
    platform::SetWindowOrgEx(memory, clip.Left, clip.Top, nullptr);
    platform::TScopeGuard origin([memory] { platform::SetWindowOrgEx(memory, 0, 0, nullptr); });
    FViewer->PaintBackground(canvas, clip);
    FViewer->PaintDocument(canvas, clip);
  }
  platform::HPALETTE oldPalette = 0;
  if (platform::HPALETTE palette = ViewerContext().ThePalette()) {
    oldPalette = platform::SelectPalette(dc, palette, false);
    platform::RealizePalette(dc);
  }
  platform::BitBlt(dc, clip.Left, clip.Top, clip.Width(), clip.Height(), memory, 0, 0, platform::SRCCOPY);
  if (oldPalette) platform::SelectPalette(dc, oldPalette, false);
}

void TPaintPanel::MouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y) {
  FViewer->PanelMouseDown(button, shift, x, y);
}

void TPaintPanel::MouseMove(platform::TShiftState shift, int x, int y) { FViewer->PanelMouseMove(shift, x, y); }

void TPaintPanel::MouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y) {
  FViewer->PanelMouseUp(button, shift, x, y);
}

void TBorderPanel::SetSingle(bool value) {
  if (value == FSingle) return;
  FSingle = value;
  Invalidate();
}

void TBorderPanel::Paint() {
  platform::TPanel::Paint();
  if (!FSingle) return;
  platform::TCanvas& canvas = *Canvas();
  canvas.Brush()->SetColor(platform::clWindowFrame);
  canvas.FrameRect(ClientRect());
}

}  // namespace htmlview
