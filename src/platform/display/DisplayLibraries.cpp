#include "platform/display/DisplayLibraries.h"

#include "platform/base/Exception.h"

namespace platform {
namespace {

TLazyLibraries& Libraries() {
  // SDL2 keeps its major version in the name; Xlib and its extension library have kept theirs at 6.
  static TLazyLibraries libraries({"libSDL2-2.0.so.0", "libX11.so.6", "libXext.so.6"});
  return libraries;
}

}  // namespace

bool DisplayLibrariesPresent() { return Libraries().Symbol("SDL_InitSubSystem") != nullptr; }

void* DisplaySymbol(const char* name) {
  if (void* symbol = Libraries().Symbol(name)) return symbol;
  throw Exception(std::string("The display libraries lack ") + name);
}

}  // namespace platform
