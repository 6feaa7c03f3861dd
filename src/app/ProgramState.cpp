/*
 * Holds the program's one state object, created at the first call of Program(), and resets it in
 * place. Reset() names each member itself, so a member added to the struct needs a line there that
 * matches its initial value.
 */
#include "app/ProgramState.h"

#include <algorithm>
#include <iterator>

#include "app/Lever1.h"
#include "app/archive/DZFile.h"
#include "platform/base/InstanceGuard.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/media/SpeechEngine.h"
#include "transitions/forms/FormClass.h"

namespace app {

TProgramState::TProgramState() : TopMenuClass(&transitions::MakeForm<TLevel1>) {}

TProgramState::~TProgramState() = default;

void TProgramState::Reset() {
  InstanceGuard.reset();
  OfferedBitmapName.clear();
  OfferedBitmap.reset();
  ProgramDir.clear();
  ContentRoot.clear();
  Options = TOptions{};
  // The new list replaces the old storage, so references to earlier slots end here.
  History = {};
  HistoryCount = 0;
  SectionNo = 0;
  PageName.clear();
  CurrentPage.clear();
  CurrentTitle.clear();
  ViewMode = 1;
  TopMenuClass = &transitions::MakeForm<TLevel1>;
  OpenedArchive.reset();
  OpenedSection = 0;
  // Only the pointers are cleared; the navigators themselves are not destroyed here.
  std::fill(std::begin(Navigators), std::end(Navigators), nullptr);
  Favourites = {};
  FavouriteCount = 0;
  SearchResults = {};
  ResultCount = 0;
  FoundCount = 0;
  SearchSection = 0;
  SelectedResult = 0;
  QuizState = TQuizState{};
  MusicChannel = nullptr;
  ClickChannel = nullptr;
  Speech.reset();
  SpeechMode.clear();
}

TProgramState& Program() {
  static TProgramState state;
  return state;
}

}  // namespace app
