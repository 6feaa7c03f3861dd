#pragma once
// The program's state in one place: the settings read at start-up, the navigation the article
// screens share, the favourites, the search hits and the quiz shown. The screens reach it through
// Program(); Reset() puts all of it back as at start-up (tests).
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "app/Favourites.h"
#include "app/Options.h"
#include "app/Quiz.h"
#include "app/SearchHits.h"
#include "platform/base/AnsiString.h"

namespace platform {
class TComponent;
class TForm;
}  // namespace platform

namespace app {

using platform::AnsiString;

// A list used 1-based, slots 1..Capacity (slot 0 is never used), each slot made the first time it
// is reached: a session fills a few of the thousands there is room for, and the program starts
// without building them all. The room for all of them is taken at the first use, so a slot stays
// where it is while later ones are made.
template <class T, int Capacity>
class TNumberedSlots {
public:
  T& operator[](size_t i) {
    if (i > static_cast<size_t>(Capacity)) throw std::out_of_range("a slot past the list's capacity");
    if (FSlots.capacity() == 0) FSlots.reserve(static_cast<size_t>(Capacity) + 1);
    if (i >= FSlots.size()) FSlots.resize(i + 1);
    return FSlots[i];
  }
  // Drops slot 1; the later slots move down one place.
  void DropFirst() {
    if (FSlots.size() > 1) FSlots.erase(FSlots.begin() + 1);
  }

private:
  std::vector<T> FSlots;
};

struct THistoryEntry {
  AnsiString Section;  // the section number as decimal text
  AnsiString Page;     // the page name
};
constexpr int HistoryCapacity = 10000;

struct TProgramState {
  TProgramState();
  TProgramState(const TProgramState&) = delete;
  TProgramState& operator=(const TProgramState&) = delete;

  // Back to the state at program start: default options, no directories, no history, no
  // favourites, no hits, no quiz drawn.
  void Reset();

  // --- Settings ---
  AnsiString ProgramDir;   // no trailing separator
  AnsiString ContentRoot;  // root of the "\data\" archives
  TOptions Options;        // the options in force

  // --- Navigation shared by the article screens ---
  // Used 1-based: entries 1..HistoryCount are in use (entry 0 is never used).
  TNumberedSlots<THistoryEntry, HistoryCapacity> History;
  int HistoryCount = 0;
  int SectionNo = 0;         // 1..4 a content section, 5 the quiz
  AnsiString PageName;       // the page a new article screen shows first
  AnsiString CurrentPage;    // the page shown, as loaded
  AnsiString CurrentTitle;   // its document title
  int ViewMode = 1;          // 1 the windowed article screen, 2 the full-screen view
  // The form class the main window shows first (the top menu); tests put a light form there.
  platform::TForm* (*TopMenuClass)(platform::TComponent* owner) = nullptr;

  // --- Favourites, as read from "vaf.dat" ---
  // Used 1-based: entries 1..FavouriteCount are in use (entry 0 is never used).
  TNumberedSlots<TFavourite, MaxFavourites> Favourites;
  int FavouriteCount = 0;

  // --- Search ---
  // Used 1-based: hits 1..ResultCount are in use (hit 0 is never used).
  TNumberedSlots<TSearchHit, MaxSearchHits> SearchResults;
  int ResultCount = 0;
  // How many hits the last search found, also those past MaxSearchHits that were not kept.
  int64_t FoundCount = 0;
  // The section the caller is in (0 from the top menu).
  int SearchSection = 0;
  // The hit chosen (1-based), 0 when the screen closed without a choice.
  int SelectedResult = 0;

  // --- The quiz shown ---
  TQuizState QuizState;
};

// The program's one state.
TProgramState& Program();

}  // namespace app
