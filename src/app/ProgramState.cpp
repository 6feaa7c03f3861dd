#include "app/ProgramState.h"

#include "app/Lever1.h"
#include "transitions/forms/FormClass.h"

namespace app {

TProgramState::TProgramState() : TopMenuClass(&transitions::MakeForm<TLevel1>) {}

void TProgramState::Reset() {
  ProgramDir.clear();
  ContentRoot.clear();
  Options = TOptions{};
  // Only the entries in use hold anything.
  for (int i = 1; i <= HistoryCount && i <= HistoryCapacity; ++i) History[static_cast<size_t>(i)] = THistoryEntry();
  HistoryCount = 0;
  SectionNo = 0;
  PageName.clear();
  CurrentPage.clear();
  CurrentTitle.clear();
  ViewMode = 1;
  TopMenuClass = &transitions::MakeForm<TLevel1>;
  for (int i = 1; i <= FavouriteCount && i <= MaxFavourites; ++i) Favourites[static_cast<size_t>(i)] = TFavourite();
  FavouriteCount = 0;
  for (int i = 1; i <= ResultCount && i <= MaxSearchHits; ++i) SearchResults[static_cast<size_t>(i)] = TSearchHit();
  ResultCount = 0;
  FoundCount = 0;
  SearchSection = 0;
  SelectedResult = 0;
  QuizState = TQuizState{};
}

TProgramState& Program() {
  static TProgramState state;
  return state;
}

}  // namespace app
