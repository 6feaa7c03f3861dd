/*
 * Keeps the program-wide settings object, which SkinApplication makes on first use and
 * FreeSkinApplication destroys. Its constructor sets up the timer pool and, outside design mode,
 * claims the instance name that tells whether another copy is running. The rest works out the log
 * file's path, switches themes and caches one pattern bitmap.
 */
#include "controlkit/base/SkinApplication.h"

#include "controlkit/base/SkinTheme.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/windows/WinApi.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"

namespace controlkit {

namespace {

std::unique_ptr<TSkinApplication>& GlobalApplication() {
  static std::unique_ptr<TSkinApplication> app;
  return app;
}

// The system check-box picture holds 4 x 3 glyphs of 13 x 13 pixels.
constexpr int CheckBoxesWidth = 52;
constexpr int CheckBoxesHeight = 39;

}  // namespace

TSkinApplication::TSkinApplication(platform::TComponent* owner) : platform::TComponent(owner) {
  FCheckWidth = CheckBoxesWidth / 4;
  FCheckHeight = CheckBoxesHeight / 3;
  platform::QueryPerformanceFrequency(&FTimerFrequency);
  FTimerPool = new TSkinTimerPool(this);
  FTimerPool->BeginLoading();
  FTimerPool->SetMinInterval(50);
  FTimerPool->EndLoading();
  // At design time no instance name is claimed, so PrevInstance stays false.
  if (ComponentState() & platform::csDesigning) return;
  // One name per program file, whatever its directory or letter case.
  const platform::AnsiString name = platform::AnsiUpperCase(platform::ExtractFileName(ProgramFileName()));
  FInstance = std::make_unique<platform::TInstanceGuard>(name);
  FPrevInstance = FInstance->State() == platform::igsHeldElsewhere;
}

TSkinApplication::~TSkinApplication() = default;

// With the name "trace" and ppProgram this gives the program's directory plus "trace.LOG". Unless
// the prefix is ppFixed, a directory inside the set name is dropped.
platform::AnsiString TSkinApplication::LogFileName() const {
  platform::AnsiString name = FLogFileName;
  if (IsBlank(name)) name = platform::ChangeFileExt(ProgramFileName(), ".LOG");
  else if (platform::ExtractFileExt(name).empty()) name += ".LOG";
  if (FLogPrefix == ppFixed) return name;
  return GetBaseDirectory(FLogPrefix, true) + platform::ExtractFileName(name);
}

bool TSkinApplication::UseXPThemes() const { return FUseXPThemes && ThemesAvailable(); }

void TSkinApplication::SetUseXPThemes(bool value) {
  if (value == FUseXPThemes || (value && !ThemesAvailable())) return;
  // Stored before the messages go out, so windows that ask during WM_THEMECHANGED see the new
  // choice.
  FUseXPThemes = value;
  const TSkinThemeLibrary& lib = ThemeLibrary();
  if ((ComponentState() & platform::csDesigning) || !lib.Present) return;
  if (platform::Screen)
    for (int i = 0; i < platform::Screen->FormCount(); ++i)
      if (platform::Screen->Forms(i)->HandleAllocated())
        platform::SendMessage(platform::Screen->Forms(i)->Handle(), platform::WM_THEMECHANGED, 0, 0);
  // A library without this entry skips the call, but the broadcast below still happens. Switching
  // off leaves the properties alone when FKitOnly is set.
  if (auto* setProperties = reinterpret_cast<void (*)(uint32_t)>(lib.Entry("SetThemeAppProperties"))) {
    if (value) setProperties(3);
    else if (!FKitOnly) setProperties(0);
  }
  BroadcastThemeChange();
}

// Writes the field directly: unlike SetUseXPThemes, it sends no messages to the windows.
void TSkinApplication::UpdateThemes() { FUseXPThemes = ThemesAvailable(); }

platform::TBitmap* TSkinApplication::PatternBitmap(platform::TColor color) {
  // The pointer test matters for clNone, the starting colour, which would otherwise match before a
  // bitmap exists.
  if (FPattern && color == FPatternColor) return FPattern.get();
  if (!FPattern) {
    FPattern = std::make_unique<platform::TBitmap>();
    FPattern->SetPixelFormat(platform::pf32bit);
    FPattern->SetSize(8, 8);
  }
  // The same bitmap is repainted for a new colour, so a pointer handed out earlier shows the new
  // pattern too. This object keeps ownership.
  const auto& dib = FPattern->Dib();
  dib->Fill(platform::clWhite);
  const uint32_t value = dib->ColorToValue(platform::ColorToRGB(color));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (x % 2 != y % 2) dib->SetPixelValue(x, y, value);
  FPatternColor = color;
  return FPattern.get();
}

TSkinApplication& SkinApplication() {
  auto& app = GlobalApplication();
  if (!app) app = std::make_unique<TSkinApplication>();
  return *app;
}

// References obtained earlier dangle after this; the next SkinApplication call makes a fresh
// object with default settings.
void FreeSkinApplication() { GlobalApplication().reset(); }

}  // namespace controlkit
