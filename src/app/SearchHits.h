#pragma once
// The search over the content archives: the query with its toggles, the hits kept between openings
// of the search screen and the hit the reader chose.
#include <array>
#include <cstdint>

#include "platform/base/AnsiString.h"

namespace app {

using platform::AnsiString;

struct TSearchHit {
  int Section = 0;   // 1..4
  AnsiString Page;   // the entry name as the archive stores it (upper case)
  AnsiString Title;  // at most MaxHitTitle characters
};

constexpr int MaxSearchHits = 1000;
constexpr size_t MaxHitTitle = 1024;
constexpr size_t MaxQueryLength = 50;

// Used 1-based: hits 1..ResultCount are in use (hit 0 is never used).
extern std::array<TSearchHit, MaxSearchHits + 1> SearchResults;
extern int ResultCount;
// How many hits the last search found, also those past MaxSearchHits that were not kept.
extern int64_t FoundCount;
// The section the caller is in (0 from the top menu).
extern int SearchSection;
// The hit chosen (1-based), 0 when the screen closed without a choice.
extern int SelectedResult;

struct TSearchQuery {
  AnsiString Text;
  bool CurrentSectionOnly = false;  // only SearchSection
  bool CaseSensitive = false;
  bool TitlesOnly = false;
  bool AnyWord = false;  // else every word must occur
};

// Searches the archives of sections 1 to 4 (only SearchSection's with CurrentSectionOnly) and
// keeps the first MaxSearchHits hits in section order, each archive's in index order. An empty
// query leaves the hits as they are and answers false. A section whose archive cannot be opened
// or read adds nothing.
bool SearchArchives(const TSearchQuery& query);
// Forgets the hits (also the count of those found).
void ClearSearchResults();

}  // namespace app
