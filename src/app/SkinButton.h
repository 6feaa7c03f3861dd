#pragma once
// The skinned buttons of every screen: a panel that shows one picture of its own list (loaded from
// ProgramDir + "\pdata\" + the list file) and animates on hover. The pointer entering plays the
// click sound and steps the picture towards the last one on the button's timer; leaving steps it
// back. A menu entry is the same with pictures 1 (at rest) to 5 (lit) on a slower timer.
//
//   auto* back = new TSkinButton(form, {"BackButt", "Back.bml", 56, 108, 85, 23, hint});
//   back->OnClick = [](TObject*) { ... };
#include "controlkit/controls/SkinPanelFill.h"
#include "controlkit/lists/SkinBitmapList.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/ui/forms/Timer.h"

namespace app {

using platform::AnsiString;

// One button of a screen: its name, picture list, place and hint. A width or height of 0 takes
// the first picture's.
struct TSkinButtonSetup {
  AnsiString Name;
  AnsiString ListFile;  // in the "\pdata\" folder
  int Left, Top, Width, Height;
  AnsiString Hint;  // code page 1251
};

class TSkinButton : public controlkit::TSkinPanelFill {
public:
  // Owned and parented by parent; the list file must be there and readable.
  TSkinButton(platform::TWinControl* parent, const TSkinButtonSetup& setup);
  std::string ClassName() const override { return "TSkinButton"; }

  controlkit::TSkinBitmapList* BitmapList() const { return FBitmapList; }
  platform::TTimer* Timer() const { return FTimer; }
  // 1 while lighting up, 2 while going back.
  int Direction() const { return FDirection; }
  // The options screen's music-file button is silent.
  void SetPlaysClickSound(bool value) { FPlaysClickSound = value; }

  static constexpr uint32_t ButtonInterval = 35;

  void MouseEnter() override;
  void MouseExit() override;

protected:
  // One frame of the animation in the current direction; stops the timer at either end.
  virtual void Step();
  void SetDirection(int value) { FDirection = value; }

private:
  controlkit::TSkinBitmapList* FBitmapList = nullptr;
  platform::TTimer* FTimer = nullptr;
  int FDirection = 0;
  bool FPlaysClickSound = true;
};

// One of the five entries of the top menu and the section menu: Tag is its number, its list
// is "r" + number + ".bml", its size that of the first picture, and it rests on picture 1.
class TMenuEntry : public TSkinButton {
public:
  TMenuEntry(platform::TWinControl* parent, int number, int left, int top);
  std::string ClassName() const override { return "TMenuEntry"; }

  static constexpr int RestPicture = 1;
  static constexpr int LitPicture = 5;
  static constexpr uint32_t EntryInterval = 50;

protected:
  void Step() override;
};

// A toggle of a dialog: a panel showing a picture of the dialog's shared list (chosen by its list
// index), sized to the list's first picture, with its hint.
controlkit::TSkinPanelFill* MakeToggle(platform::TWinControl* parent, controlkit::TSkinBitmapList* list, int left,
                                       int top, const AnsiString& hint);

// A picture of the "\pdata\" folder, or an empty bitmap when the file is missing or unreadable
// (a screen then shows its plain colour there).
std::unique_ptr<platform::TBitmap> LoadPdataBitmap(const AnsiString& name);
// Hands a "\pdata\" picture already read to the next LoadPdataBitmap, which takes it when it asks
// for the same name (the main window's outline is the top menu's background: read once, not
// twice) and drops it otherwise. A null bitmap drops what was offered.
void OfferPdataBitmap(const AnsiString& name, std::unique_ptr<platform::TBitmap> bitmap);

}  // namespace app
