#pragma once
// The search over the content archives: the query with its toggles, the hits kept between openings
// of the search screen and the hit the reader chose.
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
