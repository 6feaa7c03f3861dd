#include "app/ProgramState.h"

#include "app/Lever1.h"
#include "transitions/forms/FormClass.h"

namespace app {

TProgramState::TProgramState() : TopMenuClass(&transitions::MakeForm<TLevel1>) {}

void TProgramState::Reset() {
  ProgramDir.clear();
  ContentRoot.clear();
  Options = TOptions{};
  History = {};
  HistoryCount = 0;
  SectionNo = 0;
  PageName.clear();
  CurrentPage.clear();
  CurrentTitle.clear();
  ViewMode = 1;
  TopMenuClass = &transitions::MakeForm<TLevel1>;
  Favourites = {};
  FavouriteCount = 0;
  SearchResults = {};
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
