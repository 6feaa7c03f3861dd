/*
 * Keeps the application's theme state current from a window procedure, and owns the single manager
 * that does so. Both messages it reacts to still go on to the base class.
 */
#include "controlkit/base/SkinThemeManager.h"

#include <memory>

#include "controlkit/base/SkinApplication.h"
#include "platform/ui/windows/Messages.h"

namespace controlkit {

namespace {
// Holds the manager between calls. After a reset the next request builds a new one, and references
// handed out earlier are no longer valid.
std::unique_ptr<TSkinXPThemeManager>& Instance() {
  static std::unique_ptr<TSkinXPThemeManager> manager;
  return manager;
}
}  // namespace

void TSkinXPThemeManager::WndProc(platform::TMessage& message) {
  if (message.Msg == platform::WM_CREATE) {
    SkinApplication().UpdateThemes();
  } else if (message.Msg == platform::WM_THEMECHANGED && SkinApplication().UseXPThemes()) {
    SkinApplication().SetUseXPThemes(false);
    SkinApplication().SetUseXPThemes(true);
  }
  TSkinWndProcComponent::WndProc(message);
}

TSkinXPThemeManager& SkinXPThemeManager() {
  if (!Instance()) Instance() = std::make_unique<TSkinXPThemeManager>();
  return *Instance();
}

void FreeSkinXPThemeManager() { Instance().reset(); }

}  // namespace controlkit
