// fuzz-library: richedit
// RTF as it arrives from files and the clipboard, read by the editor's RTF reader with every text
// and table event bound, once collecting Unicode text and once without, and once more with the
// input moved across the reader's block boundary. A read never raises, ends with one of its result
// codes, and reports no more characters than the input has bytes (no byte yields two). Every
// control word of the input is also looked up in the keyword table.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/base/Stream.h"
#include "richdoc/rtf/RTFKeywords.h"
#include "richedit/rtf/RTFReader.h"

namespace {

void ReadRTF(std::string_view input, bool unicode, size_t limit) {
  using namespace richedit;
  platform::TMemoryStream stream;
  stream.WriteBuffer(input.data(), static_cast<int64_t>(input.size()));
  stream.SetPosition(0);
  TDVRTFReader reader;
  reader.DefCodePage = 1251;
  size_t reported = 0;
  reader.OnNewText = [&](TDVRTFReader& r, const AnsiString& text, TDVRTFPosition) {
    reported += text.size();
    if (r.Depth() < 0 || r.Depth() > TDVRTFReader::MaxGroupDepth) std::abort();
  };
  if (unicode)
    reader.OnNewUnicodeText = [&](TDVRTFReader&, const std::u16string& text, TDVRTFPosition) { reported += text.size(); };
  int tables = 0;
  reader.OnTable = [&](TDVRTFReader&, TDVRTFTableEventKind kind) {
    tables += kind == dvf_tbl_TableStart ? 1 : kind == dvf_tbl_TableEnd ? -1 : 0;
    if (tables < 0) std::abort();  // a table ends only after it started
  };
  reader.OnUpdateMarker = [](TDVRTFReader&) {};
  reader.OnRequiredPageBreak = [](TDVRTFReader&) {};
  reader.OnEndParsing = [](TDVRTFReader&) {};
  const TDVRTFResult result = reader.ReadFromStream(stream);
  if (result > rtf_ec_HandlerFailed || result == rtf_ec_FileNotOpened || result == rtf_ec_HandlerFailed) std::abort();
  if (reported > limit) std::abort();
  if (result == rtf_ec_OK && tables != 0) std::abort();  // every open table is closed at the end
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // The keyword table: whatever letters follow a backslash are found exactly or not at all.
  for (size_t at = input.find('\\'); at != std::string_view::npos; at = input.find('\\', at + 1)) {
    size_t end = at + 1;
    while (end < input.size() && ((input[end] >= 'a' && input[end] <= 'z') || (input[end] >= 'A' && input[end] <= 'Z')))
      ++end;
    const std::string_view word = input.substr(at + 1, end - at - 1);
    const int row = richdoc::FindRTFKeyword(word);
    if (row >= 0 && richdoc::RTFKeywords[row].Keyword != word) std::abort();
  }

  ReadRTF(input, false, size);
  ReadRTF(input, true, size);
  // Line breaks are dropped between tokens: the same input, straddling the first block's end.
  std::string shifted(static_cast<size_t>(richedit::TDVRTFReader::BufferSize) - 3, '\n');
  shifted.append(input);
  ReadRTF(shifted, true, size);
  return 0;
}
