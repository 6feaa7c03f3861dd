// fuzz-library: htmlview
// The reader and the document builder over arbitrary bytes, then a layout and a paint of what
// was built: nothing may crash, hang or run out of stack, however deep the page nests.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "htmlview/parser/HtmlParser.h"
#include "htmlview/layout/SectionList.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"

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
  list.SetSelection(0, curs);
  std::string copy(static_cast<size_t>(list.SelectionLength()) + 1, '\0');
  list.CopySelection(copy.data(), static_cast<int>(copy.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Window = platform::TForm::Create<platform::TForm>(&*platform::Application);
  Picture = new platform::TBitmap;
  Picture->SetPixelFormat(platform::pf32bit);
  Picture->SetWidth(64);
  Picture->SetHeight(64);
  BuildLayOutAndPaint("<b>x</b><i>y</i><pre>z</pre><font size=7 face=x>w</font><input><select><option>o</select>");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BuildLayOutAndPaint(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
