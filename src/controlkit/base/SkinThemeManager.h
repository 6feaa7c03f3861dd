#pragma once
// The program's theme watcher: a window-procedure component that brings the kit's theme state up
// to date when its window is made and re-announces a theme switch.
#include "controlkit/base/SkinWndProcComponent.h"

namespace controlkit {

class TSkinXPThemeManager : public TSkinWndProcComponent {
public:
  using TSkinWndProcComponent::TSkinWndProcComponent;
  std::string ClassName() const override { return "TSkinXPThemeManager"; }
  void WndProc(platform::TMessage& message) override;
};

// The one manager, made without owner on first use; FreeSkinXPThemeManager ends it.
TSkinXPThemeManager& SkinXPThemeManager();
void FreeSkinXPThemeManager();

}  // namespace controlkit
