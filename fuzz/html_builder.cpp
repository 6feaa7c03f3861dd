// fuzz-library: htmlview
// The reader and the document builder over arbitrary bytes, then a layout and a paint of what
// was built: nothing may crash, hang or run out of stack, however deep the page nests.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "SetUpOnce.h"
#include "htmlview/parser/HtmlParser.h"
#include "htmlview/layout/SectionList.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"

using namespace htmlview;

namespace {

// Made once: the window the form controls sit on, as on the viewer's panel, and the picture the
// pages are painted into. Fonts are found and opened by a first page, so each input costs only
// its own parse, layout and paint.
platform::TForm* Window = nullptr;
platform::TBitmap* Picture = nullptr;

void BuildLayOutAndPaint(std::string_view page) {
  TSectionList list;
  list.SetControlParent(Window);
  ThlParser parser;
  parser.ParseHtml(std::string(page), &list, nullptr, nullptr, nullptr, nullptr);
  int32_t curs = 0, maxWidth = 0;
  list.DoLayout(&Picture->Canvas(), 0, curs, maxWidth, 64);
  if (curs < 0 || list.Len() != curs) std::abort();
  list.DoPaint(&Picture->Canvas(), {0, 0, 64, 64}, 0);
}

// What the page's controls left in the message queue is handled before the next page, as the
// viewer's message loop would.
void HandleMessages() { platform::TUiDriver().RunUntilIdle(); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetUpOnce([] {
    Window = platform::TForm::Create<platform::TForm>(&*platform::Application);
    Picture = new platform::TBitmap;
    Picture->SetPixelFormat(platform::pf32bit);
    Picture->SetWidth(64);
    Picture->SetHeight(64);
    BuildLayOutAndPaint("<b>x</b><i>y</i><pre>z</pre><font size=7 face=x>w</font><form><input><select><option>o</select>"
                        "<select size=3><option>p</select><textarea>t</textarea></form>");
    HandleMessages();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BuildLayOutAndPaint(std::string_view(reinterpret_cast<const char*>(data), size));
  HandleMessages();
  return 0;
}
