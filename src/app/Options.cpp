#include "app/Options.h"

#include <algorithm>

#include "platform/base/CodePage.h"
#include "platform/base/IniFile.h"

namespace app {

using namespace platform;

TOptions::TOptions() : Agent(Ru("[Не использов")), MusicPach("[Defaults]") {}

AnsiString ProgramDir;
AnsiString ContentRoot;
bool Hint = true, ExHint = true, AnimWin = true, DeskTop = false, OnlyCopy = true, Trey = false, OnSound = true;
uint16_t EffectVol = 50, MusicVol = 50, HideWind = 0, Speesh = 0;
AnsiString Agent = Ru("[Не использов");
AnsiString MusicPach = "[Defaults]";

namespace {

// The keys in the order they are read, each with its field and its program-wide variable.
struct FlagKey {
  const char* key;
  bool TOptions::*field;
  bool* global;
};
struct NumberKey {
  const char* key;
  uint16_t TOptions::*field;
  uint16_t* global;
  int32_t max;  // a percentage, or a position only the 16-bit variable limits
};
struct StringKey {
  const char* key;
  AnsiString TOptions::*field;
  AnsiString* global;
};

const FlagKey FlagKeys[] = {
    {"Hint", &TOptions::Hint, &Hint},          {"ExHint", &TOptions::ExHint, &ExHint},
    {"AnimWin", &TOptions::AnimWin, &AnimWin}, {"DeskTop", &TOptions::DeskTop, &DeskTop},
    {"OnlyCopy", &TOptions::OnlyCopy, &OnlyCopy}, {"Trey", &TOptions::Trey, &Trey},
    {"OnSound", &TOptions::OnSound, &OnSound},
};
const NumberKey NumberKeys[] = {
    {"EffectVol", &TOptions::EffectVol, &EffectVol, 100},
    {"MusicVol", &TOptions::MusicVol, &MusicVol, 100},
    {"HideWind", &TOptions::HideWind, &HideWind, 100},
    {"Speesh", &TOptions::Speesh, &Speesh, 65535},
};
const StringKey StringKeys[] = {
    {"Agent", &TOptions::Agent, &Agent},
    {"MusicPach", &TOptions::MusicPach, &MusicPach},
};

}  // namespace

TOptions ReadOptions(const AnsiString& fileName) {
  TOptions o;
  TIniFile ini(fileName);
  for (const FlagKey& k : FlagKeys) o.*k.field = ini.ReadBool(OptionsSection, k.key, o.*k.field);
  for (const NumberKey& k : NumberKeys)
    o.*k.field = static_cast<uint16_t>(std::clamp(ini.ReadInteger(OptionsSection, k.key, o.*k.field), 0, k.max));
  for (const StringKey& k : StringKeys) o.*k.field = ini.ReadString(OptionsSection, k.key, o.*k.field);
  return o;
}

void ApplyOptions(const TOptions& o) {
  for (const FlagKey& k : FlagKeys) *k.global = o.*k.field;
  for (const NumberKey& k : NumberKeys) *k.global = o.*k.field;
  for (const StringKey& k : StringKeys) *k.global = o.*k.field;
}

void ResetGlobals() {
  ApplyOptions(TOptions{});
  ProgramDir.clear();
  ContentRoot.clear();
}

AnsiString OptionsFileName() { return ProgramDir + "\\config.ini"; }

}  // namespace app
