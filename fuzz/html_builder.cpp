// fuzz-library: htmlview
// The reader and the document builder over arbitrary bytes, then a layout and a paint of what
// was built: nothing may crash, hang or run out of stack, however deep the page nests.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "htmlview/parser/HtmlParser.h"
#include "htmlview/layout/SectionList.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"

using namespace htmlview;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  // Form controls sit on a window, as on the viewer's panel.
  static platform::TForm* const window = platform::TForm::Create<platform::TForm>(&*platform::Application);
  TSectionList list;
  list.SetControlParent(window);
  ThlParser parser;
  parser.ParseHtml(page, &list, nullptr, nullptr, nullptr, nullptr);
  platform::TBitmap bitmap;
  bitmap.SetPixelFormat(platform::pf32bit);
  bitmap.SetWidth(64);
  bitmap.SetHeight(64);
  int32_t curs = 0, maxWidth = 0;
  list.DoLayout(&bitmap.Canvas(), 0, curs, maxWidth, 64);
  if (curs < 0 || list.Len() != curs) std::abort();
  list.DoPaint(&bitmap.Canvas(), {0, 0, 64, 64}, 0);
  list.SetSelection(0, curs);
  std::string copy(static_cast<size_t>(list.SelectionLength()) + 1, '\0');
  list.CopySelection(copy.data(), static_cast<int>(copy.size()));
  return 0;
}
