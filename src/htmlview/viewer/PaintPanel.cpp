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
  // Into an off-screen 32-bit bitmap (the view painted into a picture) nothing shows half drawn:
  // the page is drawn straight into it, without the buffer's fill and copy. The DC's own state is
  // kept as it was.
  if (dc->IsMemoryDC() && dc->BitsPerPixel() == 32 && !ViewerContext().ThePalette()) {
    const int saved = platform::SaveDC(dc);
    FDirect.SetHandle(dc);
    platform::TScopeGuard restore([this, dc, saved] {
      FDirect.SetHandle(nullptr);
      platform::RestoreDC(dc, saved);
    });
    FViewer->PaintBackground(FDirect, clip);
    FViewer->PaintDocument(FDirect, clip);
    return;
  }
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
  // The viewer's panel and bars lie over this one and paint every pixel of theirs: their areas
  // are left to them (a paint into a bitmap draws every control in turn, each over the last).
  platform::HDC dc = Canvas()->Handle();
  const int saved = platform::SaveDC(dc);
  if (platform::TWinControl* parent = Parent()) {
    bool above = false;
    for (int i = 0; i < parent->ControlCount(); ++i) {
      platform::TControl* control = parent->Controls(i);
      if (above && control->IsWindowed() && control->Visible()) {
        const platform::TRect r = control->BoundsRect().Offset(-Left(), -Top());
        platform::ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
      }
      above = above || control == this;
    }
  }
  platform::TPanel::Paint();
  platform::RestoreDC(dc, saved);
  Canvas()->Refresh();  // what the canvas had selected went with the restore
  if (!FSingle) return;
  platform::TCanvas& canvas = *Canvas();
  canvas.Brush()->SetColor(platform::clWindowFrame);
  canvas.FrameRect(ClientRect());
}

}  // namespace htmlview
