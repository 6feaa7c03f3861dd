#pragma once
// The editor's options and its read-only state, as the editor control publishes them and its
// document data consults them (the control keeps them in the data).
#include <cstdint>

namespace richedit {

using TDVEditorOptions = uint16_t;
enum : TDVEditorOptions {
  dvoClearTagOnStyleApp = 1u << 0,
  dvoCtrlJumps = 1u << 1,
  dvoDoNotWantReturns = 1u << 2,
  dvoDoNotWantShiftReturns = 1u << 3,
  dvoWantTabs = 1u << 4,
  dvoAutoSwitchLang = 1u << 5,
  dvoHideReadOnlyCaret = 1u << 6,  // a read-only editor shows no caret (it still moves)
  dvoNoImageResize = 1u << 7,
  dvoNoCaretHighlightJumps = 1u << 8,
};
constexpr TDVEditorOptions DVDefaultEditorOptions = dvoCtrlJumps | dvoWantTabs;

struct TDVEditorSettings {
  TDVEditorOptions Options = DVDefaultEditorOptions;
  bool ReadOnly = false;
};

}  // namespace richedit
