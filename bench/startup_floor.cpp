// The floor bench_startup measures the program against: a minimal SDL program that opens one
// borderless shaped window (an ellipse) of the size it is given, fills it, presents it once and
// reports as the program's start-up probe does. It links SDL2 and nothing of ours, so what it
// costs is what any SDL program pays for a first window.
//
//   startup_floor WIDTH HEIGHT
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: startup_floor WIDTH HEIGHT\n");
    return 2;
  }
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  if (width < 1 || height < 1 || width > 8192 || height > 8192) return 2;
  // The window surface copied to a plain window, as the program has it (no GL renderer behind).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateShapedWindow("floor", 0, 0, static_cast<unsigned>(width),
                                              static_cast<unsigned>(height), SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  if (!window) return 1;
  SDL_Surface* shape = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shape) return 1;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shape->pixels) + static_cast<ptrdiff_t>(y) * shape->pitch);
    for (int x = 0; x < width; ++x) {
      const double dx = (x - width / 2.0) / (width / 2.0), dy = (y - height / 2.0) / (height / 2.0);
      row[x] = dx * dx + dy * dy <= 1 ? 0xFF000000u : 0;
    }
  }
  SDL_WindowShapeMode mode;
  mode.mode = ShapeModeBinarizeAlpha;
  mode.parameters.binarizationCutoff = 128;
  SDL_SetWindowShape(window, shape, &mode);
  SDL_FreeSurface(shape);
  SDL_ShowWindow(window);
  SDL_SetWindowPosition(window, 0, 0);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return 1;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x40, 0x60, 0x90));
  SDL_UpdateWindowSurface(window);
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  std::printf("first paint: resident-kb=%ld media=0 speech=0 width=%d height=%d\n",
              resident * (::sysconf(_SC_PAGESIZE) / 1024), width, height);
  std::fflush(stdout);
  ::_exit(0);
}
