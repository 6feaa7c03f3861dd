// Paste from another program: under an X server the editor shows in an SDL2 window while xclip,
// a program of its own, owns the X clipboard with Cyrillic text; Ctrl+V must insert that text at
// the caret of the empty editor in its code page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "XSmoke.h"
#include "platform/base/CodePage.h"
#include "platform/ui/forms/Form.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richedit/editor/DocViewEdit.h"

namespace richedit {
namespace {

TEST(ClipboardPasteXSmoke, PasteFromAnotherProgramInsideX) {
  const char* verdictPath = std::getenv("LUDRA_SMOKE_VERDICT");
  if (!verdictPath) GTEST_SKIP() << "runs only under the smoke test's X server";
  std::ofstream verdict(verdictPath);
  if (!platform::StartSdlInsideX(verdict, true)) return;
  platform::TUiDriver driver;
  auto* form = platform::TForm::Create<platform::TForm>(&*platform::Application);
  form->SetBorderStyle(platform::bsNone);
  form->SetBounds(100, 100, 300, 120);
  auto* sheet = new richdoc::TDVStyle(form);
  sheet->TextStyles().Items(0)->SetFontName("Arial");
  auto* edit = new TDocViewEdit(form);
  edit->SetParent(form);
  edit->SetStyle(sheet);
  edit->SetBounds(0, 0, 300, 120);
  form->Show();
  edit->SetFocus();
  platform::SettleUnderX(driver);
  // xclip stays in the background serving the selection until the server goes.
  if (std::system("printf '\\320\\237\\321\\200\\320\\270\\320\\262\\320\\265\\321\\202, X' | "
                  "xclip -selection clipboard > /dev/null 2>&1") != 0) {
    verdict << "skip: xclip could not take the clipboard";
    return;
  }
  platform::SettleUnderX(driver, 5);
  driver.KeyDown(platform::VK_LCONTROL);
  driver.Key('V');
  driver.KeyUp(platform::VK_LCONTROL);
  platform::SettleUnderX(driver);
  std::string text;
  for (int i = 0; i < edit->EditData().GetItemCount(); ++i) text += edit->EditData().GetItemTextRaw(i);
  const std::string expected = platform::Utf8ToCp1251("Привет, X");
  verdict << (text == expected ? "pass" : "fail") << ": the editor holds \"" << platform::Cp1251ToUtf8(text) << "\"";
  platform::ResetUi();
}

TEST(ClipboardPasteXSmoke, PasteFromAnotherProgram) {
  platform::ExpectPassUnderX("ClipboardPasteXSmoke.PasteFromAnotherProgramInsideX",
                             std::string(LUDRA_BINARY_DIR) + "/clipboard_paste_x_verdict.txt");
}

}  // namespace
}  // namespace richedit
