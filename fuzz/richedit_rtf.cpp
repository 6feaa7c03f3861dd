// fuzz-library: richedit
// RTF as it arrives from files and the clipboard, read by the editor's RTF reader with every text
// and table event bound, collecting Unicode text or not, and pictures, objects, fields, lists and
// headers taken. A read never raises, ends with one of its result codes, closes every table it
// opened, and reports no more characters than the input has bytes (no byte yields two); the list
// level a paragraph names is one that exists. Field pictures are never loaded from files. Every
// control word of the input is also looked up in the keyword table. (Reading across the reader's
// block boundary is the unit tests' business.)
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "richdoc/rtf/RTFKeywords.h"
#include "richedit/rtf/RTFReader.h"

namespace {

// What the events of the current read saw.
struct TReadCounts {
  size_t Reported = 0;
  int Tables = 0;
};

// The reader and its stream are kept from input to input, as a reader may be reused: fresh blocks
// for every input would cost more than reading it.
richedit::TDVRTFReader& Reader(TReadCounts& counts) {
  using namespace richedit;
  static TDVRTFReader reader;
  static bool bound = false;
  if (!bound) {
    bound = true;
    reader.DefCodePage = 1251;
    reader.OnNewText = [&counts](TDVRTFReader& r, const AnsiString& text, TDVRTFPosition) {
      counts.Reported += text.size();
      if (r.Depth() < 0 || r.Depth() > TDVRTFReader::MaxGroupDepth) std::abort();
      if (const TDVRTFListLevel97* level = r.ListLevelOf(r.State().Para)) {
        bool found = false;
        for (const TDVRTFList97& list : r.ListTable())
          found = found || (!list.Levels.empty() && level >= &list.Levels.front() && level <= &list.Levels.back());
        if (!found) std::abort();
      }
    };
    reader.OnNewPicture = [](TDVRTFReader& r, const TDVRTFPicture* picture, std::unique_ptr<platform::TGraphic>& graphic,
                             TDVRTFPosition, bool& inserted) {
      // A picture event carries its graphic, unless it reports a picture that did not load.
      if (!graphic && (!picture || r.BadPictures() == 0)) std::abort();
      inserted = picture != nullptr && picture->Data.size() % 2 == 0;
    };
    reader.OnNewObject = [](TDVRTFReader&, const TDVRTFObject& object, TDVRTFPosition, bool& inserted) {
      inserted = object.Data.size() % 2 == 0;
    };
    reader.OnHeaderFooter = [](TDVRTFReader& r, TDVRTFHeaderFooterType, bool, bool& supported) { supported = r.Depth() % 2 == 0; };
    reader.OnTable = [&counts](TDVRTFReader&, TDVRTFTableEventKind kind) {
      counts.Tables += kind == dvf_tbl_TableStart ? 1 : kind == dvf_tbl_TableEnd ? -1 : 0;
      if (counts.Tables < 0) std::abort();  // a table ends only after it started
    };
    reader.OnUpdateMarker = [](TDVRTFReader&) {};
    reader.OnRequiredPageBreak = [](TDVRTFReader&) {};
    reader.OnEndParsing = [](TDVRTFReader&) {};
  }
  return reader;
}

void ReadRTF(std::string_view input, bool unicode, size_t limit) {
  using namespace richedit;
  static TReadCounts counts;
  static platform::TMemoryStream stream;
  counts = TReadCounts();
  stream.Clear();
  stream.WriteBuffer(input.data(), static_cast<int64_t>(input.size()));
  stream.SetPosition(0);
  TDVRTFReader& reader = Reader(counts);
  if (unicode)
    reader.OnNewUnicodeText = [](TDVRTFReader&, const std::u16string& text, TDVRTFPosition) {
      counts.Reported += text.size();
    };
  else
    reader.OnNewUnicodeText = nullptr;
  const TDVRTFResult result = reader.ReadFromStream(stream);
  if (result > rtf_ec_HandlerFailed || result == rtf_ec_FileNotOpened || result == rtf_ec_HandlerFailed) std::abort();
  if (counts.Reported > limit) std::abort();
  if (result == rtf_ec_OK && counts.Tables != 0) std::abort();  // every open table is closed at the end
  // An empty read lets go of what this input left in the reader: libFuzzer runs every input that
  // ends with more allocations than frees once more, looking for a leak.
  stream.Clear();
  if (reader.ReadFromStream(stream) != rtf_ec_OK) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // The keyword table: whatever letters follow a backslash are found exactly or not at all. Inputs
  // repeat their words, so a word met lately is not looked up again.
  std::array<std::string_view, 128> recent{};
  for (size_t at = input.find('\\'); at != std::string_view::npos; at = input.find('\\', at + 1)) {
    size_t end = at + 1;
    size_t hash = 0;
    // A..Z and a..z, in one comparison: with bit 5 set capitals become small letters.
    while (end < input.size() && static_cast<uint8_t>((static_cast<uint8_t>(input[end]) | 0x20) - 'a') < 26)
      hash = hash * 31 + static_cast<uint8_t>(input[end++]);
    const std::string_view word = input.substr(at + 1, end - at - 1);
    std::string_view& slot = recent[hash % recent.size()];
    if (slot.data() != nullptr && slot == word) continue;
    slot = word;
    const int row = richdoc::FindRTFKeyword(word);
    if (row >= 0 && richdoc::RTFKeywords[row].Keyword != word) std::abort();
  }

  // With and without Unicode text: the size's parity picks, so that each input is read once.
  ReadRTF(input, size % 2 == 1, size);
  return 0;
}
