// fuzz-library: platform_base
// The ini reader: parse, read every key of every section, write one, and check that the text
// written reads back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/base/IniFile.h"
#include "platform/base/StringList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform;
  TIniFile ini("");  // in memory only
  ini.SetText(std::string_view(reinterpret_cast<const char*>(data), size));
  const char* sections[] = {"Options", "", "a"};
  TStringList keys;
  for (const char* section : sections) {
    ini.ReadSection(section, keys);
    for (int i = 0; i < keys.Count(); ++i) {
      ini.ReadString(section, keys[i], "");
      ini.ReadInteger(section, keys[i], 0);
      if (!ini.ValueExists(section, keys[i])) std::abort();
    }
  }
  ini.WriteBool("Options", "Hint", true);
  if (!ini.ReadBool("Options", "Hint", false)) std::abort();

  AnsiString text = ini.Text();
  TIniFile again("");
  again.SetText(text);
  if (again.Text() != text) std::abort();
  again.EraseSection("Options");
  again.DeleteKey("a", "b");
  return 0;
}
