#pragma once
// Free-standing routines every screen uses.
#include <string_view>

#include "platform/base/AnsiString.h"

namespace controlkit {
class TSkinCustomControl;
}
namespace platform {
class TGraphic;
class TTimer;
class TWinControl;
}

namespace app {

using platform::AnsiString;

// Every occurrence of oldText replaced by newText, left to right, without overlap and without
// rescanning replaced text. An empty oldText leaves source unchanged.
AnsiString ReplaceAll(std::string_view source, std::string_view oldText, std::string_view newText);

// True when another running copy of the program holds the name "ludr_dor". The first call
// takes the name for the rest of this process's life (so later calls here report it taken).
// When the name cannot be checked at all, the answer is false. Finding it held elsewhere, it
// knocks, so that copy comes forward.
bool CheckSingleInstance();
// True when another copy knocked since the last call (only while this process holds the name).
bool AnotherCopyKnocked();

// Sets the window's outline to the pixels of the graphic that differ from its top-left pixel's
// colour (the graphic's top-left corner at the window's). An empty graphic leaves the window whole.
void RegionFromBitmap(platform::TWinControl* window, platform::TGraphic* graphic);

// Layered windows and the like are always available here.
bool IsWindows2000OrLater();

// One frame of a skinned button's hover animation: direction 1 steps the list index towards the
// last picture of the panel's image list, 2 back towards 0; at either end the timer is disabled.
// Other directions, and a panel without an image list, do nothing.
void AnimateButtonStep(int direction, controlkit::TSkinCustomControl* panel, platform::TTimer* timer);

// Lets go of the mouse capture and starts moving the window with the pointer, as a drag on its
// caption would (a borderless window dragged by a strip or its background).
void DragWindow(platform::TWinControl* window);

// Sizes the panel to the first picture of its image list and moves it to (left, top).
void FitPanelToImage(controlkit::TSkinCustomControl* panel, int left, int top);

}  // namespace app
