#pragma once
// The keyboard layout the user types with: a language (the layout handle's low word) whose ANSI
// code page and font character set the editor follows. The display reports a switch (on X, a
// change of the XKB group); until then the layout is the system code page's language, Russian.
#include <cstdint>
#include <string_view>

#include "platform/ui/windows/WinTypes.h"

namespace platform {

using HKL = uintptr_t;
using LANGID = uint16_t;

constexpr HKL MakeKeyboardLayout(LANGID language) { return (HKL{language} << 16) | language; }
constexpr LANGID KeyboardLayoutLanguage(HKL layout) { return static_cast<LANGID>(layout & 0xFFFF); }

// The current layout (every thread shares it).
HKL GetKeyboardLayout(DWORD threadId);
// The layout's ANSI code page, 0 for a language written without one (Armenian, Georgian, the
// Indic scripts...); and the character set its text takes in fonts.
int KeyboardLayoutCodePage(HKL layout);
uint8_t KeyboardLayoutCharset(HKL layout);
// The layout of an XKB layout name ("us", "ru", "de(nodeadkeys)" reads as "de"); 0 for a name the
// table does not know.
HKL KeyboardLayoutOfXkbName(std::string_view name);
// The user switched layouts: it becomes current and the focused window (else the active one) gets
// WM_INPUTLANGCHANGE with the character set and the layout. Nothing happens when it is current.
void SwitchKeyboardLayout(HKL layout);
// Back to the starting layout (for tests).
void ResetKeyboardLayout();

}  // namespace platform
