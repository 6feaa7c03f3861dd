#pragma once
// The visual-style library binding and the theme-change broadcast. The library is looked for once;
// when it is missing every entry point stays empty and themes are reported unavailable, which the
// kit handles by drawing its own way.
#include <array>
#include <cstdint>
#include <string_view>

namespace controlkit {

// The kit message every control of a form gets when the theme changes.
constexpr unsigned CM_SKINTHEMECHANGED = 0xB0D6;

inline constexpr std::array<std::string_view, 33> ThemeFunctionNames = {
    "DrawThemeEdge", "DrawThemeBackground", "DrawThemeParentBackground", "DrawThemeText", "DrawThemeIcon",
    "OpenThemeData", "CloseThemeData", "IsThemeBackgroundPartiallyTransparent", "GetThemeBackgroundContentRect",
    "SetWindowTheme", "SetThemeAppProperties", "IsThemePartDefined", "GetThemeColor", "GetThemeMetric",
    "GetThemeString", "GetThemeBool", "GetThemeInt", "GetThemeEnumValue", "GetThemePosition", "GetThemeFont",
    "GetThemeRect", "GetThemeFilename", "GetThemeSysColor", "GetThemeSysColorBrush", "GetThemeSysBool",
    "IsThemeActive", "IsAppThemed", "GetWindowTheme", "EnableThemeDialogTexture", "IsThemeDialogTextureEnabled",
    "EnableTheming", "GetCurrentThemeName", "GetThemePartSize"};

struct TSkinThemeLibrary {
  static constexpr std::string_view LibraryName = "UxTheme.dll";
  uintptr_t Handle = 0;
  bool Present = false;
  // One entry per name of ThemeFunctionNames, empty when absent.
  std::array<void*, ThemeFunctionNames.size()> Entries{};

  // The entry point of a function, or null.
  void* Entry(std::string_view name) const;
};

// The binding, made on first use; this platform has no visual-style library, so it is absent.
const TSkinThemeLibrary& ThemeLibrary();

// The library is there and says a theme is active.
bool ThemesAvailable();

// Tells every visible form's controls, windowed descendants and (unless the kit alone handles
// themes) the form itself that the theme changed.
void BroadcastThemeChange();

}  // namespace controlkit
