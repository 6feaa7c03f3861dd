/*
 * Picks a display back end from the environment and hands its ownership to the window system's
 * screen.
 */
#include "platform/display/Display.h"

#include <cstdlib>
#include <string>

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/SdlDisplay.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {

std::unique_ptr<TDisplayBackend> CreateDisplay() {
  const char* asked = std::getenv("LUDRA_DISPLAY");
  const std::string choice = asked ? asked : "";
  if (choice == "headless") return std::make_unique<THeadlessDisplay>();
  const bool present = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  // Any choice but "headless" tries SDL2 when a display variable is set; a null result falls
  // through to headless.
  if (choice == "sdl" || present)
    if (auto sdl = TSdlDisplay::Create()) return sdl;
  return std::make_unique<THeadlessDisplay>();
}

const char* InstallDisplay() {
  auto display = CreateDisplay();
  // Read before the move, which leaves display null.
  const char* name = display->Name();
  WindowSystem().Screen().SetBackend(std::move(display));
  return name;
}

}  // namespace platform
