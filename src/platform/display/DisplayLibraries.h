#pragma once
// SDL2 and Xlib for the SDL2 back end, opened on first use (platform/base/LazyLibrary.h): a
// program that never opens a window (a conversion, the headless tests) starts without mapping
// them and the fifty libraries they stand on. For use inside platform/display only: this header
// brings SDL's, XLibraries.h Xlib's (apart, since Xlib's macros take names the back end uses), and
// the names of their functions are redefined to be looked up on first call, so no header of
// theirs may come after these.
#include <SDL2/SDL.h>
#include <SDL2/SDL_shape.h>

#include "platform/base/LazyLibrary.h"

namespace platform {

// Opens SDL2 and Xlib if they are not open yet: false when one of them is missing.
bool DisplayLibrariesPresent();
// The address of one of their functions, opening them on the first call; raises Exception when
// the libraries or the function are missing.
void* DisplaySymbol(const char* name);

}  // namespace platform

#define SDL_CaptureMouse LUDRA_LAZY(DisplaySymbol, SDL_CaptureMouse)
#define SDL_CreateColorCursor LUDRA_LAZY(DisplaySymbol, SDL_CreateColorCursor)
#define SDL_CreateRGBSurfaceWithFormat LUDRA_LAZY(DisplaySymbol, SDL_CreateRGBSurfaceWithFormat)
#define SDL_CreateShapedWindow LUDRA_LAZY(DisplaySymbol, SDL_CreateShapedWindow)
#define SDL_CreateSystemCursor LUDRA_LAZY(DisplaySymbol, SDL_CreateSystemCursor)
#define SDL_CreateWindow LUDRA_LAZY(DisplaySymbol, SDL_CreateWindow)
#define SDL_DestroyWindow LUDRA_LAZY(DisplaySymbol, SDL_DestroyWindow)
#define SDL_EventState LUDRA_LAZY(DisplaySymbol, SDL_EventState)
#define SDL_FillRect LUDRA_LAZY(DisplaySymbol, SDL_FillRect)
#define SDL_FreeCursor LUDRA_LAZY(DisplaySymbol, SDL_FreeCursor)
#define SDL_FreeSurface LUDRA_LAZY(DisplaySymbol, SDL_FreeSurface)
#define SDL_GetCurrentVideoDriver LUDRA_LAZY(DisplaySymbol, SDL_GetCurrentVideoDriver)
#define SDL_GetDisplayBounds LUDRA_LAZY(DisplaySymbol, SDL_GetDisplayBounds)
#define SDL_GetDisplayUsableBounds LUDRA_LAZY(DisplaySymbol, SDL_GetDisplayUsableBounds)
#define SDL_GetWindowFlags LUDRA_LAZY(DisplaySymbol, SDL_GetWindowFlags)
#define SDL_GetWindowID LUDRA_LAZY(DisplaySymbol, SDL_GetWindowID)
#define SDL_GetWindowPosition LUDRA_LAZY(DisplaySymbol, SDL_GetWindowPosition)
#define SDL_GetWindowSize LUDRA_LAZY(DisplaySymbol, SDL_GetWindowSize)
#define SDL_GetWindowSurface LUDRA_LAZY(DisplaySymbol, SDL_GetWindowSurface)
#define SDL_HideWindow LUDRA_LAZY(DisplaySymbol, SDL_HideWindow)
#define SDL_InitSubSystem LUDRA_LAZY(DisplaySymbol, SDL_InitSubSystem)
#define SDL_LockSurface LUDRA_LAZY(DisplaySymbol, SDL_LockSurface)
#define SDL_MapRGB LUDRA_LAZY(DisplaySymbol, SDL_MapRGB)
#define SDL_MinimizeWindow LUDRA_LAZY(DisplaySymbol, SDL_MinimizeWindow)
#define SDL_PollEvent LUDRA_LAZY(DisplaySymbol, SDL_PollEvent)
#define SDL_QuitSubSystem LUDRA_LAZY(DisplaySymbol, SDL_QuitSubSystem)
#define SDL_RestoreWindow LUDRA_LAZY(DisplaySymbol, SDL_RestoreWindow)
#define SDL_SetCursor LUDRA_LAZY(DisplaySymbol, SDL_SetCursor)
#define SDL_SetHint LUDRA_LAZY(DisplaySymbol, SDL_SetHint)
#define SDL_SetTextInputRect LUDRA_LAZY(DisplaySymbol, SDL_SetTextInputRect)
#define SDL_SetWindowAlwaysOnTop LUDRA_LAZY(DisplaySymbol, SDL_SetWindowAlwaysOnTop)
#define SDL_SetWindowOpacity LUDRA_LAZY(DisplaySymbol, SDL_SetWindowOpacity)
#define SDL_SetWindowPosition LUDRA_LAZY(DisplaySymbol, SDL_SetWindowPosition)
#define SDL_SetWindowShape LUDRA_LAZY(DisplaySymbol, SDL_SetWindowShape)
#define SDL_SetWindowSize LUDRA_LAZY(DisplaySymbol, SDL_SetWindowSize)
#define SDL_SetWindowTitle LUDRA_LAZY(DisplaySymbol, SDL_SetWindowTitle)
#define SDL_ShowCursor LUDRA_LAZY(DisplaySymbol, SDL_ShowCursor)
#define SDL_ShowWindow LUDRA_LAZY(DisplaySymbol, SDL_ShowWindow)
#define SDL_StartTextInput LUDRA_LAZY(DisplaySymbol, SDL_StartTextInput)
#define SDL_UnlockSurface LUDRA_LAZY(DisplaySymbol, SDL_UnlockSurface)
#define SDL_UpdateWindowSurfaceRects LUDRA_LAZY(DisplaySymbol, SDL_UpdateWindowSurfaceRects)
#define SDL_WaitEventTimeout LUDRA_LAZY(DisplaySymbol, SDL_WaitEventTimeout)
#define SDL_free LUDRA_LAZY(DisplaySymbol, SDL_free)
