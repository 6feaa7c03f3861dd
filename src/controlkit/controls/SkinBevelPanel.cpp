/*
 * Gives a panel a bevel border and, when asked, a size grip in its corner. The bevel in effect is
 * the one the base class returns or, failing that, the panel's own, and layout and painting both
 * reach it through GetFaceBevel. In bmWindows mode CreateParams turns the border into a window
 * style, so a changed bevel or 3D setting has to recreate the window. In the other modes the bevel
 * is painted on the canvas. A flat panel with its own bevel shows it at run time only while
 * focused or hovered.
 */
#include "controlkit/controls/SkinBevelPanel.h"

#include "platform/ui/windows/SystemMetrics.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowStyles.h"

namespace controlkit {

using platform::TRect;

TSkinCustomBevelPanel::TSkinCustomBevelPanel(platform::TComponent* owner)
    : TSkinCustomPanel(owner), FBevel(std::make_unique<TSkinBevel>()) {
  // Set before the handler is attached, so this first change cannot reach DoChange during
  // construction.
  FBevel->SetSystemBorder(true);
  FBevel->OnChange = [this](platform::TObject* sender) { DoChange(sender); };
}

// The handler captures this, so it is detached before the members and base classes are torn down.
TSkinCustomBevelPanel::~TSkinCustomBevelPanel() { FBevel->OnChange = nullptr; }

// Never returns null, because FBevel lives as long as the panel; callers here use the result
// unchecked.
TSkinBevel* TSkinCustomBevelPanel::GetFaceBevel() {
  if (TSkinBevel* bevel = TSkinCustomPanel::GetFaceBevel()) return bevel;
  return FBevel.get();
}

TRect TSkinCustomBevelPanel::GetSizeArea() {
  const TRect inner = GetFaceBevel()->InnerRect(ClientRect());
  // With 17-pixel scroll bars and an inner rectangle of {2, 2, 198, 98}, the result is {181, 81,
  // 198, 98}.
  return {inner.Right - platform::GetSystemMetrics(platform::SM_CXHSCROLL),
          inner.Bottom - platform::GetSystemMetrics(platform::SM_CYVSCROLL), inner.Right, inner.Bottom};
}

void TSkinCustomBevelPanel::DoChange(platform::TObject* sender) {
  if (sender != FBevel.get()) return TSkinCustomPanel::DoChange(sender);
  // Border styles are read only when a window is created, so a live window is rebuilt unless
  // FNoHandleUpdate asks for a plain refresh.
  if (FNoHandleUpdate || !HandleAllocated())
    Refresh();
  else
    RecreateWnd();
}

void TSkinCustomBevelPanel::InvalidateWithChildren() {
  if ((ComponentState() & platform::csLoading) || !HandleAllocated()) return TSkinCustomPanel::InvalidateWithChildren();
  RecreateWnd();
}

void TSkinCustomBevelPanel::MouseEnter() {
  TSkinCustomPanel::MouseEnter();
  if (!FocusedFlag() && Flat()) PaintHotFrame();
}

void TSkinCustomBevelPanel::CreateParams(platform::TCreateParams& params) {
  TSkinCustomPanel::CreateParams(params);
  if (GetFaceBevel()->Mode() != bmWindows) return;
  if (Ctl3D())
    params.ExStyle |= platform::WS_EX_CLIENTEDGE;
  else
    params.Style |= platform::WS_BORDER;
}

void TSkinCustomBevelPanel::AlignControls(platform::TControl* control, TRect& rect) {
  // Shrinks the rectangle before the base class places the children, which keeps aligned controls
  // off the bevel.
  rect = GetFaceBevel()->InnerRect(rect);
  TSkinCustomPanel::AlignControls(control, rect);
}

void TSkinCustomBevelPanel::PaintHotFrame() {
  if (GetFaceBevel()->Mode() == bmWindows) return TSkinCustomPanel::PaintHotFrame();
  GetFaceBevel()->PaintBevel(*Canvas(), ClientRect(), true);
}

void TSkinCustomBevelPanel::RepaintBorderStrips() {
  const int ext = GetFaceBevel()->Ext(), extR = GetFaceBevel()->ExtR();
  const int w = Width(), h = Height();
  const TRect strips[] = {{0, 0, w, ext}, {0, ext, ext, h}, {ext, h - extR - 1, w, h}, {w - extR, ext, w, h - extR}};
  for (const TRect& strip : strips) {
    if (NeedsParentBackground() && DrawBackground(*Canvas(), strip, 0, {0, 0})) continue;
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(strip);
  }
}

void TSkinCustomBevelPanel::PaintNormalFrame() {
  if (TSkinCustomPanel::GetFaceBevel()) {
    GetFaceBevel()->PaintBevel(*Canvas(), ClientRect(), true);
    return;
  }
  // Past this point the panel is flat and idle, so what remains is to wipe the frame that
  // PaintHotFrame left.
  if (FocusedFlag() || !Flat() || MouseOverFlag()) return;
  if (GetFaceBevel()->Mode() == bmWindows)
    TSkinCustomPanel::PaintNormalFrame();
  else
    RepaintBorderStrips();
}

void TSkinCustomBevelPanel::Paint() {
  if (ComponentState() & platform::csLoading) return;
  PaintBackground();
  const bool designing = (ComponentState() & platform::csDesigning) != 0;
  if (designing && ShowsDesignFrame() && !SizeGrip()) {
    Canvas()->Pen()->SetStyle(platform::psDash);
    Canvas()->Brush()->SetStyle(platform::bsClear);
    Canvas()->Rectangle(ClientRect());
  }
  if (FocusedFlag() || !Flat() || designing || TSkinCustomPanel::GetFaceBevel())
    GetFaceBevel()->PaintBevel(*Canvas(), ClientRect(), false);
  else
    PaintNormalFrame();
  if (SizeGrip()) {
    // The grip: diagonal ridges in the corner, light above shadow.
    const TRect grip = GetSizeArea();
    // A 17-pixel grip gives d = 3, 7, 11 and 15, so four ridges. Both lines of a ridge rise at 45
    // degrees, the shadow one pixel to the right of the highlight.
    for (int d = 3; d < grip.Width() - 1; d += 4) {
      Canvas()->Pen()->SetColor(platform::clBtnHighlight);
      Canvas()->MoveTo(grip.Right - d - 1, grip.Bottom - 1);
      Canvas()->LineTo(grip.Right, grip.Bottom - d - 2);
      Canvas()->Pen()->SetColor(platform::clBtnShadow);
      Canvas()->MoveTo(grip.Right - d, grip.Bottom - 1);
      Canvas()->LineTo(grip.Right, grip.Bottom - d - 1);
    }
  }
}

void TSkinCustomBevelPanel::WndProc(platform::TMessage& message) {
  // Recreating the window makes CreateParams choose again between the client edge and the plain
  // border.
  if (message.Msg == platform::CM_CTL3DCHANGED && GetFaceBevel()->Mode() == bmWindows && HandleAllocated()) {
    RecreateWnd();
    return;
  }
  TSkinCustomPanel::WndProc(message);
}

}  // namespace controlkit
