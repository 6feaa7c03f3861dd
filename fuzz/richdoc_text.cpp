// fuzz-library: richdoc
// Item text as it arrives from files and the clipboard: a byte-order mark skipped, conversions
// both ways, display forms, line breaks, URL escapes and the HTML and RTF escapes, on 8-bit and
// raw Unicode strings of any length (odd ones included). Editing an odd Unicode string may only
// raise the core's own error.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/base/Stream.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/text/DisplayText.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/LineBreak.h"
#include "richdoc/text/TextEncoding.h"
#include "richdoc/util/HTMLUtils.h"
#include "richdoc/rtf/RTFUtils.h"
#include "richdoc/util/StrUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace richdoc;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  char* text = bytes.data();
  int count = static_cast<int>(bytes.size());
  SkipUnicodeBOM(text, count);
  if (count < 0 || count > static_cast<int>(size)) std::abort();
  const std::string_view s(text, static_cast<size_t>(count));

  for (int codePage : {0, 1251, 1252, 932, 65001}) {
    const AnsiString raw = AnsiToRawUnicode(codePage, s);
    if (raw.size() % 2 != 0) std::abort();
    RawUnicodeToAnsi(codePage, s);
    CanConvertToCodePage(codePage, s);
  }
  RawUnicodeToHTML(s, THTMLSpaces::Kept);
  RawUnicodeToHTML(s, THTMLSpaces::Plain, true);
  if (DecodeURLEscapes(s).size() > s.size()) std::abort();
  MakeHTMLText(s, false);
  MakeRTFFieldText(s);
  SymbolTextToHTML(s, dvioUnicode);
  ExpandTabsW(s, 4);
  platform::TMemoryStream rtf;
  WriteRawUnicodeToRTF(rtf, s, 1251, false, true);

  for (TDVItemOptions options : {TDVItemOptions(0), TDVItemOptions(dvioUnicode)}) {
    const int length = ItemTextLength(s, options);
    GetDisplayText(s, options, dvdtAllCaps | dvdtAtLineEnd | dvdtRemoveZeroWidthSpaces);
    const int from = size > 0 ? data[0] % (length + 2) : 0;
    if (ItemTextLength(ItemTextCopy(s, from, 3, options), options) > 3) std::abort();
    IsItemCharSpace(s, from, options);
    AnsiString edited(s);
    try {
      ItemTextDelete(edited, from, 2, options);
      ItemTextInsert(s.substr(0, 2), edited, from, options);
    } catch (const EDocViewError&) {
      if (!IsUnicodeItem(options)) std::abort();
    }
  }

  const std::u16string wide = RawUnicodeToWide(s);
  const int pos = size > 1 ? data[1] % (static_cast<int>(wide.size()) + 2) : 0;
  for (bool skip : {false, true}) {
    const int at = FindLineBreak(wide, pos, skip);
    if (at < 0 || at > pos) std::abort();
  }
  return 0;
}
