#include "richdoc/support/ThemeLibrary.h"

namespace richdoc {

void* TDVThemeLibrary::Entry(std::string_view name) const {
  for (size_t i = 0; i < DVThemeFunctionNames.size(); ++i)
    if (DVThemeFunctionNames[i] == name) return Entries[i];
  return nullptr;
}

const TDVThemeLibrary& DVThemeLibrary() {
  // No loader of system libraries exists here: the library is reported missing.
  static const TDVThemeLibrary library;
  return library;
}

bool DVThemesAvailable() {
  const TDVThemeLibrary& lib = DVThemeLibrary();
  auto* isThemeActive = reinterpret_cast<bool (*)()>(lib.Entry("IsThemeActive"));
  return lib.Loaded && isThemeActive && isThemeActive();
}

}  // namespace richdoc
