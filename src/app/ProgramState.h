#pragma once
// The program's state in one place: the settings read at start-up, the navigation the article
// screens share with the open section archive, the favourites, the search hits, the quiz shown,
// the sound channels and the speech voice. The screens reach it through Program(); Reset() puts
// all of it back as at start-up (tests).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/Favourites.h"
#include "app/Options.h"
#include "app/Quiz.h"
#include "app/SearchHits.h"
#include "platform/base/AnsiString.h"

namespace platform {
class TBitmap;
class TComponent;
class TForm;
class TInstanceGuard;
class TSpeechEngine;
}  // namespace platform
namespace audio {
class TDSMixerChannel;
}

namespace app {

class TDZFile;
class TPageNavigator;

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
  ~TProgramState();
  TProgramState(const TProgramState&) = delete;
  TProgramState& operator=(const TProgramState&) = delete;

  // Back to the state at program start: default options, no directories, no history, no archive
  // open, no navigators, no favourites, no hits, no quiz drawn, no sound channels, no voice, the
  // single-instance name not held.
  void Reset();

  // --- Start-up ---
  // The single-instance name once this copy holds it; kept until the program ends.
  std::unique_ptr<platform::TInstanceGuard> InstanceGuard;
  // A "\pdata\" picture read already, handed to the next LoadPdataBitmap that asks for it by name.
  AnsiString OfferedBitmapName;
  std::unique_ptr<platform::TBitmap> OfferedBitmap;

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
  // The section archive the article views read, and its section (0 while none is open).
  std::unique_ptr<TDZFile> OpenedArchive;
  int OpenedSection = 0;
  // Each article view's navigator while it exists, indexed by TNavigatorKind (slot 0 unused).
  TPageNavigator* Navigators[3] = {};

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

  // --- Sound and speech, opened by the main window ---
  // The music and click channels; they belong to their mixers, which the main window owns.
  audio::TDSMixerChannel* MusicChannel = nullptr;
  audio::TDSMixerChannel* ClickChannel = nullptr;
  std::unique_ptr<platform::TSpeechEngine> Speech;  // null: no voice selected
  AnsiString SpeechMode;                            // the selected voice's name
};

// The program's one state.
TProgramState& Program();

}  // namespace app
