#pragma once
// The options file "config.ini" (section "Options"): the options read from it at start-up, kept
// in force in the program's state (ProgramState).
#include <cstdint>
#include <string_view>

#include "platform/base/AnsiString.h"

namespace app {

using platform::AnsiString;

constexpr const char* OptionsSection = "Options";

struct TOptions {
  bool Hint = true;      // tool-tips at all
  bool ExHint = true;    // shaped tool-tips
  bool AnimWin = true;   // animated page changes
  bool DeskTop = false;  // main window stays on top
  bool OnlyCopy = true;  // one running copy only
  bool Trey = false;     // minimise to the notification area
  bool OnSound = true;   // music and click sound
  uint16_t EffectVol = 50;  // 0..100
  uint16_t MusicVol = 50;   // 0..100
  uint16_t HideWind = 0;    // transparency 0..100, 10 or less is opaque
  uint16_t Speesh = 0;      // 1-based speech mode, 0 = no speech
  AnsiString Agent;         // kept, not used
  AnsiString MusicPach;     // the music file, used when it exists
  TOptions();
  bool operator==(const TOptions&) const = default;
};

// Reads the options file; a missing or unreadable file or key gives the default. Percentages
// are clamped to 0..100.
TOptions ReadOptions(const AnsiString& fileName);

// Puts the options in force.
void ApplyOptions(const TOptions& options);

// ProgramDir + "\config.ini".
AnsiString OptionsFileName();
// Told when the options file cannot be written.
AnsiString OptionsWriteFailedMessage();
// ProgramDir + "\pdata\" + name: the screens' pictures and button lists.
AnsiString PDataFileName(std::string_view name);

}  // namespace app
