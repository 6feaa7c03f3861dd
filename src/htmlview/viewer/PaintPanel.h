#pragma once
// TPaintPanel: the viewer's drawing surface. It paints a window through a back buffer that lives
// as long as the panel (grown, never made per paint), an off-screen bitmap straight, and hands its
// paint and mouse input to the viewer.
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/ui/forms/CustomControl.h"
#include "platform/ui/controls/Panel.h"

namespace htmlview {

class ThtmlView;

class TPaintPanel : public platform::TCustomControl {
public:
  TPaintPanel(platform::TComponent* owner, ThtmlView* viewer);
  std::string ClassName() const override { return "TPaintPanel"; }
  void WndProc(platform::TMessage& message) override;

  ThtmlView* Viewer() const { return FViewer; }
  // The off-screen bitmap painting goes through (for tests and tools).
  platform::TBitmap& BackBuffer() { return FBuffer; }

protected:
  void PaintWindow(platform::HDC dc) override;
  void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y) override;
  void MouseMove(platform::TShiftState shift, int x, int y) override;
  void MouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y) override;

private:
  ThtmlView* FViewer;
  platform::TBitmap FBuffer;
  platform::TCanvas FDirect;  // over the target DC when painting straight into a bitmap
  bool FPainting = false;
};

// The panel behind the paint panel: it shows the viewer's single-line frame. The frame is painted,
// not a window style, so switching it on focus changes no window.
class TBorderPanel : public platform::TPanel {
public:
  using platform::TPanel::TPanel;
  std::string ClassName() const override { return "TBorderPanel"; }
  bool Single() const { return FSingle; }
  void SetSingle(bool value);

protected:
  void Paint() override;

private:
  bool FSingle = false;
};

}  // namespace htmlview
