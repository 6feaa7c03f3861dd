#pragma once
// The kit's one settings object for the whole program: options, the log file's name, the shared timer
// pool, the pattern bitmap, and whether another copy of the program was already running.
#include <memory>

#include "controlkit/base/SkinSystem.h"
#include "controlkit/base/SkinTimerPool.h"
#include "platform/base/InstanceGuard.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/ui/forms/Component.h"

namespace controlkit {

class TSkinApplication : public platform::TComponent {
public:
  explicit TSkinApplication(platform::TComponent* owner = nullptr);
  ~TSkinApplication() override;
  std::string ClassName() const override { return "TSkinApplication"; }

  // Option bits; bit 0 keeps palettes out of drawing on displays of 8 bits or fewer.
  uint32_t Options() const { return FOptions; }
  void SetOptions(uint32_t value) { FOptions = value; }

  TSkinPathPrefix LogPrefix() const { return FLogPrefix; }
  void SetLogPrefix(TSkinPathPrefix value) { FLogPrefix = value; }
  // The log file: the name as set, given ".LOG" when it has no extension (the program's name with
  // ".LOG" when blank), in the base directory of LogPrefix, or as it stands for ppFixed.
  platform::AnsiString LogFileName() const;
  void SetLogFileName(const platform::AnsiString& value) { FLogFileName = value; }
  int32_t LogMaxSize() const { return FLogMaxSize; }
  void SetLogMaxSize(int32_t value) { FLogMaxSize = value; }

  // Themes are in use only when asked for and available (never here: no visual-style library).
  bool UseXPThemes() const;
  // Switching on while themes are unavailable is ignored; a switch tells the windows.
  void SetUseXPThemes(bool value);
  // Asks for themes exactly when they are available.
  void UpdateThemes();

  uint8_t EffectDelay() const { return FEffectDelay; }
  const platform::AnsiString& MaskText() const { return FMaskText; }
  uint8_t EditMode() const { return FEditMode; }
  bool KitOnly() const { return FKitOnly; }
  int64_t TimerFrequency() const { return FTimerFrequency; }
  int CheckWidth() const { return FCheckWidth; }
  int CheckHeight() const { return FCheckHeight; }

  // Another copy of this program file held the instance name when this object was made.
  bool PrevInstance() const { return FPrevInstance; }
  TSkinTimerPool& TimerPool() { return *FTimerPool; }

  // An 8 x 8 white bitmap whose pixels of unequal column and row parity are the colour; kept and
  // handed out again while the colour stays the same.
  platform::TBitmap* PatternBitmap(platform::TColor color);

private:
  uint32_t FOptions = 0x36;
  TSkinPathPrefix FLogPrefix = ppProgram;
  platform::AnsiString FLogFileName;
  int32_t FLogMaxSize = -1;
  bool FUseXPThemes = true;
  uint8_t FEffectDelay = 3;
  platform::TColor FPatternColor = platform::clNone;
  platform::AnsiString FMaskText = "#tdl";
  bool FPrevInstance = false;
  std::unique_ptr<platform::TInstanceGuard> FInstance;
  TSkinTimerPool* FTimerPool = nullptr;
  uint8_t FEditMode = 1;
  int64_t FTimerFrequency = 0;
  int FCheckWidth = 13;
  int FCheckHeight = 13;
  std::unique_ptr<platform::TBitmap> FPattern;
  bool FKitOnly = false;
};

// The program's object, made on first use; FreeSkinApplication ends it (program end, tests).
TSkinApplication& SkinApplication();
void FreeSkinApplication();

}  // namespace controlkit
