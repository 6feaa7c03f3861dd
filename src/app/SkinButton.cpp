/*
 * Builds the skinned buttons, menu entries and toggles, and loads single pictures for the screens.
 * Hovering only sets a direction and starts the button's timer; each tick then runs Step, which
 * moves the picture. A picture already in memory can skip its file through the one offer slot kept
 * in Program().
 */
#include "app/SkinButton.h"

#include "app/BackForm1.h"
#include "app/Options.h"
#include "app/ProgramState.h"
#include "app/funk.h"
#include "controlkit/controls/SkinBevel.h"
#include "platform/base/AnsiString.h"
#include "platform/base/Exception.h"

namespace app {

using namespace platform;

TSkinButton::TSkinButton(TWinControl* parent, const TSkinButtonSetup& setup) : TSkinPanelFill(parent) {
  SetName(setup.Name);
  FBitmapList = new controlkit::TSkinBitmapList(this);
  FBitmapList->LoadFromFile(PDataFileName(setup.ListFile));
  FTimer = new TTimer(this);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(ButtonInterval);
  // Step is virtual, so this handler also drives the Step of TMenuEntry.
  FTimer->OnTimer = [this](TObject*) { Step(); };
  SetParent(parent);
  Bevel()->SetMode(controlkit::bmCustom);
  FillObject()->SetStyle(controlkit::sfBitmapList);
  SetImageList(FBitmapList);
  // Both sizes must be positive: 85 by 0 falls back to the picture's size, which needs the image
  // list set above.
  if (setup.Width > 0 && setup.Height > 0) SetBounds(setup.Left, setup.Top, setup.Width, setup.Height);
  else FitPanelToImage(this, setup.Left, setup.Top);
  if (!setup.Hint.empty()) {
    SetHint(setup.Hint);
    SetShowHint(true);
  }
}

void TSkinButton::MouseEnter() {
  if (FPlaysClickSound) PlayClickSound();
  FDirection = 1;
  FTimer->SetEnabled(true);
  TSkinPanelFill::MouseEnter();
}

void TSkinButton::MouseExit() {
  // The picture index is left alone, so the way back starts from whichever picture was reached.
  FDirection = 2;
  FTimer->SetEnabled(true);
  TSkinPanelFill::MouseExit();
}

void TSkinButton::Step() { AnimateButtonStep(FDirection, this, FTimer); }

// Number 3 loads "r3.bml"; the two zeros make the entry take its picture's size.
TMenuEntry::TMenuEntry(TWinControl* parent, int number, int left, int top)
    : TSkinButton(parent, {"", "r" + IntToStr(number) + ".bml", left, top, 0, 0, {}}) {
  SetTag(number);
  SetCursor(crHandPoint);
  Timer()->SetInterval(EntryInterval);
  SetListIndex(RestPicture);
}

// From picture 1 four ticks reach 5, and a fifth finds the end and stops the timer, about 250 ms
// in all. Leaving at 3 goes back through 2 to 1.
void TMenuEntry::Step() {
  const int index = ListIndex();
  if (Direction() == 1) {
    if (index >= LitPicture) Timer()->SetEnabled(false);
    else SetListIndex(index + 1);
  } else if (Direction() == 2) {
    if (index <= RestPicture) Timer()->SetEnabled(false);
    else SetListIndex(index - 1);
  }
}

void OfferPdataBitmap(const AnsiString& name, std::unique_ptr<TBitmap> bitmap) {
  TProgramState& state = Program();
  state.OfferedBitmapName = bitmap ? name : AnsiString();
  state.OfferedBitmap = std::move(bitmap);
}

std::unique_ptr<TBitmap> LoadPdataBitmap(const AnsiString& name) {
  // The offer is for the next load only, whichever picture it asks for.
  TProgramState& state = Program();
  // Moving the bitmap out empties the slot even when the names differ; an offer not taken is then
  // freed on return.
  std::unique_ptr<TBitmap> offered = std::move(state.OfferedBitmap);
  const bool taken = offered && state.OfferedBitmapName == name;
  state.OfferedBitmapName.clear();
  if (taken) return offered;
  auto bitmap = std::make_unique<TBitmap>();
  try {
    bitmap->LoadFromFile(PDataFileName(name));
  } catch (const EFOpenError&) {
    // A fresh bitmap leaves nothing of the failed load behind, and callers get a non-null result
    // either way.
    bitmap = std::make_unique<TBitmap>();
  } catch (const EDataError&) {
    bitmap = std::make_unique<TBitmap>();
  }
  return bitmap;
}

// Sets neither a click handler nor a list index; both are left to the caller.
controlkit::TSkinPanelFill* MakeToggle(TWinControl* parent, controlkit::TSkinBitmapList* list, int left, int top,
                                       const AnsiString& hint) {
  auto* panel = new controlkit::TSkinPanelFill(parent);
  panel->SetParent(parent);
  panel->Bevel()->SetMode(controlkit::bmCustom);
  panel->FillObject()->SetStyle(controlkit::sfBitmapList);
  panel->SetImageList(list);
  FitPanelToImage(panel, left, top);
  panel->SetHint(hint);
  return panel;
}

}  // namespace app
