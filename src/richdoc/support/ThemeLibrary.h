#pragma once
// The visual-styles library binding of the document view: the entry points its themed drawing
// would call. This platform has no such library, so the binding is always empty and every themed
// path is skipped (the scroller draws its border the plain way).
#include <array>
#include <string_view>

namespace richdoc {

inline constexpr std::array<std::string_view, 9> DVThemeFunctionNames = {"IsThemeActive",
                                                                         "IsAppThemed",
                                                                         "OpenThemeData",
                                                                         "CloseThemeData",
                                                                         "DrawThemeParentBackground",
                                                                         "DrawThemeText",
                                                                         "DrawThemeEdge",
                                                                         "DrawThemeBackground",
                                                                         "IsThemeBackgroundPartiallyTransparent"};

struct TDVThemeLibrary {
  static constexpr std::string_view LibraryName = "uxtheme.dll";
  bool Loaded = false;
  std::array<void*, DVThemeFunctionNames.size()> Entries{};  // null when missing

  void* Entry(std::string_view name) const;
};

// The binding, made on first use.
const TDVThemeLibrary& DVThemeLibrary();
// The library is there and a theme is active.
bool DVThemesAvailable();

}  // namespace richdoc
