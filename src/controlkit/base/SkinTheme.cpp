/*
 * Answers whether visual styles are active and spreads a theme change through the visible forms.
 * The query goes through the shared binding and its name lookup. The broadcast reaches a form's
 * direct controls first, then its windowed descendants at any depth, and the form itself last.
 */
#include "controlkit/base/SkinTheme.h"

#include "controlkit/base/SkinApplication.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/forms/WinControl.h"

namespace controlkit {

void* TSkinThemeLibrary::Entry(std::string_view name) const {
  // Position i links the two arrays, so a name and its entry must keep the same index.
  for (size_t i = 0; i < ThemeFunctionNames.size(); ++i)
    if (ThemeFunctionNames[i] == name) return Entries[i];
  return nullptr;
}

const TSkinThemeLibrary& ThemeLibrary() {
  // There is no loader of system libraries here: the binding stays empty.
  static const TSkinThemeLibrary library;
  return library;
}

bool ThemesAvailable() {
  const TSkinThemeLibrary& lib = ThemeLibrary();
  auto* isThemeActive = reinterpret_cast<bool (*)()>(lib.Entry("IsThemeActive"));
  // The order matters: the pointer is called only after it is known to be set.
  return lib.Present && isThemeActive && isThemeActive();
}

namespace {

void NotifyWindowedChildren(platform::TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    auto* child = dynamic_cast<platform::TWinControl*>(parent.Controls(i));
    if (!child) continue;
    // A child without a window gets no message, but the walk still goes on into its own children.
    if (child->HandleAllocated()) child->Perform(platform::WM_THEMECHANGED, 0, 0);
    NotifyWindowedChildren(*child);
  }
}

}  // namespace

void BroadcastThemeChange() {
  if (!platform::Screen) return;
  for (int i = 0; i < platform::Screen->FormCount(); ++i) {
    platform::TForm* form = platform::Screen->Forms(i);
    if (!form->Visible()) continue;
    for (int c = 0; c < form->ControlCount(); ++c) form->Controls(c)->Perform(CM_SKINTHEMECHANGED, 0, 0);
    NotifyWindowedChildren(*form);
    if (!SkinApplication().KitOnly()) form->Perform(platform::WM_THEMECHANGED, 0, 0);
  }
}

}  // namespace controlkit
