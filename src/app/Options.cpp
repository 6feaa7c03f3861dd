/*
 * Fills a TOptions from an ini file through three tables, one per value type, that pair a key with
 * a member pointer. ReadOptions only returns the result; nothing is in force until ApplyOptions
 * copies it into the program's state. The path functions read ProgramDir at each call, so it has
 * to be set before they are used.
 */
#include "app/Options.h"

#include <algorithm>

#include "app/ProgramState.h"
#include "platform/base/CodePage.h"
#include "platform/base/IniFile.h"

namespace app {

using namespace platform;

TOptions::TOptions() : Agent(Ru("[Не использов")), MusicPach("[Defaults]") {}

namespace {

// The keys in the order they are read, each with its field.
struct FlagKey {
  const char* key;
  bool TOptions::*field;
};
struct NumberKey {
  const char* key;
  uint16_t TOptions::*field;
  int32_t max;  // a percentage, or a position only the 16-bit variable limits
};
struct StringKey {
  const char* key;
  AnsiString TOptions::*field;
};

const FlagKey FlagKeys[] = {
    {"Hint", &TOptions::Hint},         {"ExHint", &TOptions::ExHint},     {"AnimWin", &TOptions::AnimWin},
    {"DeskTop", &TOptions::DeskTop},   {"OnlyCopy", &TOptions::OnlyCopy}, {"Trey", &TOptions::Trey},
    {"OnSound", &TOptions::OnSound},
};
const NumberKey NumberKeys[] = {
    {"EffectVol", &TOptions::EffectVol, 100},
    {"MusicVol", &TOptions::MusicVol, 100},
    {"HideWind", &TOptions::HideWind, 100},
    {"Speesh", &TOptions::Speesh, 65535},
};
const StringKey StringKeys[] = {
    {"Agent", &TOptions::Agent},
    {"MusicPach", &TOptions::MusicPach},
};

}  // namespace

TOptions ReadOptions(const AnsiString& fileName) {
  TOptions o;
  TIniFile ini(fileName);
  // Each field still holds its constructor default here, so passing it as the fallback keeps the
  // defaults in TOptions alone.
  for (const FlagKey& k : FlagKeys) o.*k.field = ini.ReadBool(OptionsSection, k.key, o.*k.field);
  // The clamp comes before the narrowing cast: 65536 for "Speesh" becomes 65535 instead of
  // wrapping to 0, and -5 becomes 0.
  for (const NumberKey& k : NumberKeys)
    o.*k.field = static_cast<uint16_t>(std::clamp(ini.ReadInteger(OptionsSection, k.key, o.*k.field), 0, k.max));
  for (const StringKey& k : StringKeys) o.*k.field = ini.ReadString(OptionsSection, k.key, o.*k.field);
  return o;
}

void ApplyOptions(const TOptions& o) { Program().Options = o; }

AnsiString OptionsFileName() { return Program().ProgramDir + "\\config.ini"; }

AnsiString OptionsWriteFailedMessage() { return Ru("Не удалось записать файл настроек config.ini."); }

AnsiString PDataFileName(std::string_view name) { return Program().ProgramDir + "\\pdata\\" + AnsiString(name); }

}  // namespace app
