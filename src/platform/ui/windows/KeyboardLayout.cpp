/*
 * Keeps one keyboard layout for the whole process and maps layouts to code pages, character sets
 * and XKB names through a fixed table. A lookup takes the language from the handle's low word and
 * searches for its row; a missing row gives a fallback value, not an error. A switch replaces the
 * shared layout first and then tells one window about it.
 */
#include "platform/ui/windows/KeyboardLayout.h"

#include <algorithm>
#include <string>

#include "platform/base/CodePages.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/WinApi.h"

namespace platform {

namespace {

struct TLanguage {
  std::string_view XkbName;
  LANGID Language;
  int CodePage;
  uint8_t Charset;
};

// The languages of the common layouts with the ANSI code page and character set their locale
// names.
constexpr TLanguage kLanguages[] = {
    {"ru", 0x0419, 1251, RUSSIAN_CHARSET},    {"ua", 0x0422, 1251, RUSSIAN_CHARSET},
    {"by", 0x0423, 1251, RUSSIAN_CHARSET},    {"bg", 0x0402, 1251, RUSSIAN_CHARSET},
    {"rs", 0x0C1A, 1251, RUSSIAN_CHARSET},    {"mk", 0x042F, 1251, RUSSIAN_CHARSET},
    {"kz", 0x043F, 1251, RUSSIAN_CHARSET},    {"us", 0x0409, 1252, ANSI_CHARSET},
    {"gb", 0x0809, 1252, ANSI_CHARSET},       {"de", 0x0407, 1252, ANSI_CHARSET},
    {"fr", 0x040C, 1252, ANSI_CHARSET},       {"es", 0x0C0A, 1252, ANSI_CHARSET},
    {"it", 0x0410, 1252, ANSI_CHARSET},       {"pt", 0x0816, 1252, ANSI_CHARSET},
    {"nl", 0x0413, 1252, ANSI_CHARSET},       {"se", 0x041D, 1252, ANSI_CHARSET},
    {"no", 0x0414, 1252, ANSI_CHARSET},       {"dk", 0x0406, 1252, ANSI_CHARSET},
    {"fi", 0x040B, 1252, ANSI_CHARSET},       {"pl", 0x0415, 1250, EASTEUROPE_CHARSET},
    {"cz", 0x0405, 1250, EASTEUROPE_CHARSET}, {"sk", 0x041B, 1250, EASTEUROPE_CHARSET},
    {"hu", 0x040E, 1250, EASTEUROPE_CHARSET}, {"ro", 0x0418, 1250, EASTEUROPE_CHARSET},
    {"hr", 0x041A, 1250, EASTEUROPE_CHARSET}, {"si", 0x0424, 1250, EASTEUROPE_CHARSET},
    {"gr", 0x0408, 1253, GREEK_CHARSET},      {"tr", 0x041F, 1254, TURKISH_CHARSET},
    {"il", 0x040D, 1255, HEBREW_CHARSET},     {"ara", 0x0401, 1256, ARABIC_CHARSET},
    {"ir", 0x0429, 1256, ARABIC_CHARSET},     {"lt", 0x0427, 1257, BALTIC_CHARSET},
    {"lv", 0x0426, 1257, BALTIC_CHARSET},     {"ee", 0x0425, 1257, BALTIC_CHARSET},
    {"vn", 0x042A, 1258, VIETNAMESE_CHARSET}, {"th", 0x041E, 874, THAI_CHARSET},
    {"jp", 0x0411, 932, SHIFTJIS_CHARSET},    {"cn", 0x0804, 936, GB2312_CHARSET},
    {"kr", 0x0412, 949, HANGEUL_CHARSET},     {"tw", 0x0404, 950, CHINESEBIG5_CHARSET},
    {"am", 0x042B, 0, DEFAULT_CHARSET},       {"ge", 0x0437, 0, DEFAULT_CHARSET},
    {"in", 0x0439, 0, DEFAULT_CHARSET},
};

// The language fills both halves of the handle, so this is 0x04190419.
constexpr HKL kStartLayout = MakeKeyboardLayout(0x0419);

// Returns a reference, so the switch and the reset assign through it to the one stored layout.
HKL& Current() {
  static HKL layout = kStartLayout;
  return layout;
}

const TLanguage* Find(LANGID language) {
  for (const TLanguage& l : kLanguages)
    if (l.Language == language) return &l;
  return nullptr;
}

}  // namespace

HKL GetKeyboardLayout(DWORD /*threadId*/) { return Current(); }

// A row may itself hold 0, which is returned as it is; only a language outside the table falls
// back to the system code page. 0x04190419 has the low word 0x0419 and gives 1251.
int KeyboardLayoutCodePage(HKL layout) {
  const TLanguage* l = Find(KeyboardLayoutLanguage(layout));
  return l ? l->CodePage : GetACP();
}

uint8_t KeyboardLayoutCharset(HKL layout) {
  const TLanguage* l = Find(KeyboardLayoutLanguage(layout));
  return l ? l->Charset : DEFAULT_CHARSET;
}

HKL KeyboardLayoutOfXkbName(std::string_view name) {
  // With neither character present, find_first_of gives npos and min falls back to the full
  // length. "de(nodeadkeys)" is cut at 2, leaving "de".
  name = name.substr(0, std::min(name.find_first_of("(:"), name.size()));
  for (const TLanguage& l : kLanguages)
    if (l.XkbName == name) return MakeKeyboardLayout(l.Language);
  return 0;
}

void SwitchKeyboardLayout(HKL layout) {
  // KeyboardLayoutOfXkbName gives 0 for an unknown name, so passing that on keeps the current
  // layout.
  if (layout == 0 || layout == Current()) return;
  // Stored before the message goes out, so a handler that asks for the layout already gets the new
  // one.
  Current() = layout;
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  if (target) SendMessage(target, WM_INPUTLANGCHANGE, KeyboardLayoutCharset(layout), static_cast<LPARAM>(layout));
}

void ResetKeyboardLayout() { Current() = kStartLayout; }

}  // namespace platform
