#pragma once
// What the standard controls share: a windowed, self-painting base that moves the focus on Tab,
// repaints on focus changes and measures and draws its caption in its own font; and the classic
// 3-D drawing helpers they paint with.
#include "platform/ui/forms/CustomControl.h"
#include "platform/ui/windows/SystemMetrics.h"

namespace platform {

class TStdControl : public TCustomControl {
public:
  explicit TStdControl(TComponent* owner);
  std::string ClassName() const override { return "TStdControl"; }
  void WndProc(TMessage& message) override;

protected:
  void KeyDown(WORD& key, TShiftState shift) override;
  // Selects the control's font into its canvas and gives the canvas DC.
  HDC PrepareCanvas();
  int TextWidth(const AnsiString& text);
  int LineHeight();
  // The caption's colour: greyed when the control is disabled.
  TColor TextColor() const;
};

// Moves the focus from a control to the next (or previous) control of its form that can take it,
// in tab order, wrapping round. Returns the control focused (or null).
TWinControl* SelectNextControl(TWinControl* from, bool forward);
// The first control inside a parent, in tab order, that can take the focus, or null.
TWinControl* FirstTabStop(TWinControl* parent);

// The new first row (or pixel column) a WM_VSCROLL / WM_HSCROLL request asks for, before clamping.
int ScrollRequestTarget(WPARAM request, int current, int line, int page, int last);

// Fills a rectangle in a colour (system colours allowed).
void FillSolid(HDC dc, const TRect& r, TColor color);
// A push button's face: raised, or sunken while pressed.
void DrawButtonFace(HDC dc, TRect r, bool pressed);
// The small arrow of scroll bar and combo buttons, centred in r; direction 0 up, 1 down, 2 left, 3 right.
void DrawArrow(HDC dc, const TRect& r, int direction, TColor color);
// Draws single-line text in r with DrawText flags, transparent, in a colour.
void DrawCaption(HDC dc, const AnsiString& text, TRect r, uint32_t format, TColor color);

}  // namespace platform
