#include "app/funk.h"

#include <memory>

#include "platform/base/InstanceGuard.h"

namespace app {

AnsiString ReplaceAll(std::string_view source, std::string_view oldText, std::string_view newText) {
  if (oldText.empty()) return AnsiString(source);
  AnsiString out;
  out.reserve(source.size());
  size_t from = 0;
  size_t at;
  while ((at = source.find(oldText, from)) != std::string_view::npos) {
    out.append(source.substr(from, at - from));
    out.append(newText);
    from = at + oldText.size();
  }
  out.append(source.substr(from));
  return out;
}

bool CheckSingleInstance() {
  // Held until the process ends, never released.
  static std::unique_ptr<platform::TInstanceGuard> held;
  if (held) return true;
  auto guard = std::make_unique<platform::TInstanceGuard>("ludr_dor");
  if (guard->State() == platform::igsHeldElsewhere) return true;
  if (guard->State() == platform::igsAcquired) held = std::move(guard);
  return false;
}

bool IsWindows2000OrLater() { return true; }

}  // namespace app
