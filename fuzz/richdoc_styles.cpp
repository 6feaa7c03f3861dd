// fuzz-library: richdoc
// Style data as files bring it: list-marker records (the part before a line "--"), and style
// ini keys (the part after it, or the whole input). The styles read are numbered, written as
// CSS and saved again; marker texts stay within their limit and nothing but the core's own
// error may leave the readers.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/IniFile.h"
#include "platform/base/Stream.h"
#include "platform/gfx/text/Font.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/lists/MarkerList.h"
#include "richdoc/lists/MarkerText.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/StyleIni.h"

namespace {

// Made once. Every input starts and ends with its collections empty, so what one input allocates
// it also frees (libFuzzer runs an input a second time, looking for a leak, whenever it ends with
// more blocks than it began with).
richdoc::TDVStyle& Sheet() {
  static richdoc::TDVStyle sheet(nullptr);
  return sheet;
}

void ClearSheet(richdoc::TDVStyle& sheet) {
  sheet.TextStyles().Clear();
  sheet.ParaStyles().Clear();
  sheet.ListStyles().Clear();
}

void ReadMarkers(std::string_view bytes, bool withSize, richdoc::TDVMarkerList& list) {
  platform::TMemoryStream stream;
  stream.WriteString(bytes);
  stream.SetPosition(0);
  try {
    list.LoadFromStream(stream, withSize);
  } catch (const richdoc::EDocViewError&) {
    list.Clear();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace richdoc;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find("\n--\n");
  const std::string_view records = split == std::string_view::npos ? input : input.substr(0, split);
  const std::string_view ini = split == std::string_view::npos ? input : input.substr(split + 4);

  platform::TIniFile file("");
  file.SetText(ini);
  TDVStyle& sheet = Sheet();
  ClearSheet(sheet);
  for (const char* fmt : {"%s", "T1%s"}) sheet.TextStyles().Add()->LoadFromINI(file, "S", fmt, false, 101);
  for (const char* fmt : {"%s", "P1%s"}) sheet.ParaStyles().Add()->LoadFromINI(file, "S", fmt);
  for (const char* fmt : {"%s", "L1%s"}) sheet.ListStyles().Add()->LoadFromINI(file, "S", fmt);

  for (bool withSize : {false, true}) {
    TDVMarkerList list;
    ReadMarkers(records, withSize, list);
    RecalcMarkerCounters(list, 0, sheet);
    RecalcMarkerCounters(list, list.Count() / 2, sheet);
    for (int i = 0; i < list.Count(); ++i)
      if (list.Items(i)->DisplayString.size() > DVMaxMarkerTextLength) std::abort();
    platform::TMemoryStream out;
    list.SaveToStream(out, withSize);
  }

  platform::TMemoryStream css;
  sheet.SaveCSSToStream(css, dvcssUseBaseStyles);
  platform::TIniFile saved("");
  sheet.TextStyles().Items(1)->SaveToINI(saved, "S", "%s");
  sheet.ParaStyles().Items(1)->SaveToINI(saved, "S", "%s");
  sheet.ListStyles().Items(1)->SaveToINI(saved, "S", "%s");

  const std::vector<platform::AnsiString> texts = {"1", "ii", "C"};
  if (FormatMarkerText(input, texts).size() > DVMaxMarkerTextLength) std::abort();
  platform::TFont font;
  DVStringToFont(input, font);
  ClearSheet(sheet);
  return 0;
}
