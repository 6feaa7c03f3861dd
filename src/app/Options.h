#pragma once
// The options file "config.ini" (section "Options") and the program-wide settings read from it
// at start-up: the program directory, the content root and the options in force. The options live
// in one TOptions record; each has its own name as well (Hint, MusicVol, ...), which stands for the
// record's field.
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

// The settings every screen reads.
extern AnsiString ProgramDir;   // no trailing separator
extern AnsiString ContentRoot;  // root of the "\data\" archives
extern TOptions Options;        // the options in force
extern bool &Hint, &ExHint, &AnimWin, &DeskTop, &OnlyCopy, &Trey, &OnSound;
extern uint16_t &EffectVol, &MusicVol, &HideWind, &Speesh;
extern AnsiString &Agent, &MusicPach;

// Puts the options in force.
void ApplyOptions(const TOptions& options);
// Back to the state before start-up: default options, no directories.
void ResetGlobals();

// ProgramDir + "\config.ini".
AnsiString OptionsFileName();
// Told when the options file cannot be written.
AnsiString OptionsWriteFailedMessage();
// ProgramDir + "\pdata\" + name: the screens' pictures and button lists.
AnsiString PDataFileName(std::string_view name);

}  // namespace app
