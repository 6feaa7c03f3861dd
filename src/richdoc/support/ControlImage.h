#pragma once
// Pictures of the windowed controls a document holds, for printing and off-screen drawing: the
// standard push button, edit box, memo and panel are drawn from their properties (so a hidden or
// never shown control still looks right); any other control paints itself.
#include <memory>

namespace platform {
class TBitmap;
class TCanvas;
class TWinControl;
}  // namespace platform

namespace richdoc {

// Draws the control with its top-left at (x, y).
void DrawControl(platform::TCanvas& canvas, platform::TWinControl& control, int x, int y);
// A new bitmap of the control's size with the control drawn at (0, 0).
std::unique_ptr<platform::TBitmap> ControlToBitmap(platform::TWinControl& control);

}  // namespace richdoc
