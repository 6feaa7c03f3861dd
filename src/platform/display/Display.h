#pragma once
// Chooses the display the program runs on: SDL2 when a display is present, headless when none is
// or when LUDRA_DISPLAY=headless; LUDRA_DISPLAY=sdl insists on SDL2 (falling back to headless when
// it cannot start).
#include <memory>

#include "platform/ui/windows/DisplayBackend.h"

namespace platform {

std::unique_ptr<TDisplayBackend> CreateDisplay();
// Installs the chosen display in the window system; returns its name ("sdl2" or "headless").
const char* InstallDisplay();

}  // namespace platform
