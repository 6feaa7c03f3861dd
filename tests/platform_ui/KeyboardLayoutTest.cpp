/*
 * Checks how XKB layout names map to a language, code page and character set, and how a layout
 * switch is announced. The second test uses a recording window, which must hold the focus before
 * the switch because the message goes to the focused window.
 */
#include "platform/ui/windows/KeyboardLayout.h"

#include "UiFixture.h"
#include "platform/base/CodePages.h"

namespace platform {

class KeyboardLayoutTest : public UiTest {};

TEST_F(KeyboardLayoutTest, XkbNamesGiveLanguageCodePageAndCharset) {
  struct TCase {
    const char* Name;
    LANGID Language;
    int CodePage;
    uint8_t Charset;
  };
  // A variant in brackets does not change the language. Armenian has no ANSI code page, hence 0
  // and the default character set.
  const TCase cases[] = {{"ru", 0x0419, 1251, RUSSIAN_CHARSET},
                         {"us", 0x0409, 1252, ANSI_CHARSET},
                         {"de(nodeadkeys)", 0x0407, 1252, ANSI_CHARSET},
                         {"gr", 0x0408, 1253, GREEK_CHARSET},
                         {"am", 0x042B, 0, DEFAULT_CHARSET}};
  for (const TCase& c : cases) {
    const HKL layout = KeyboardLayoutOfXkbName(c.Name);
    EXPECT_EQ(KeyboardLayoutLanguage(layout), c.Language) << c.Name;
    EXPECT_EQ(KeyboardLayoutCodePage(layout), c.CodePage) << c.Name;
    EXPECT_EQ(KeyboardLayoutCharset(layout), c.Charset) << c.Name;
  }
  EXPECT_EQ(KeyboardLayoutOfXkbName("xx"), 0u);
  EXPECT_EQ(KeyboardLayoutCodePage(GetKeyboardLayout(0)), 1251) << "the start layout is the system code page's";
}

TEST_F(KeyboardLayoutTest, ASwitchIsToldToTheFocusedWindowOnce) {
  TRecorder rec;
  const HWND w = MakeWindow(rec, WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  SetFocus(w);
  const HKL greek = KeyboardLayoutOfXkbName("gr");
  SwitchKeyboardLayout(greek);
  SwitchKeyboardLayout(greek);  // no change: nothing told
  SwitchKeyboardLayout(0);      // an unknown layout changes nothing
  // Three calls but one message: only the first changes the layout. The message carries the
  // character set in wParam and the layout in lParam.
  ASSERT_EQ(rec.Count(WM_INPUTLANGCHANGE), 1);
  for (const MSG& m : rec.Log)
    if (m.message == WM_INPUTLANGCHANGE) {
      EXPECT_EQ(m.wParam, WPARAM{GREEK_CHARSET});
      EXPECT_EQ(static_cast<HKL>(m.lParam), greek);
    }
  EXPECT_EQ(GetKeyboardLayout(0), greek);
}

}  // namespace platform
