/*
 * Runs a query over the section archives in turn and gathers the hits in the shared program state.
 * FoundCount goes on counting once the storage limit is reached, so it can exceed ResultCount.
 */
#include "app/SearchHits.h"

#include <memory>

#include "app/ProgramState.h"
#include "app/archive/DZFile.h"
#include "app/Navigation.h"
#include "platform/base/Exception.h"

namespace app {

using namespace platform;


void ClearSearchResults() {
  Program().ResultCount = 0;
  Program().FoundCount = 0;
}

bool SearchArchives(const TSearchQuery& query) {
  TProgramState& state = Program();
  if (query.Text.empty()) return false;
  ClearSearchResults();
  const uint8_t mode = query.AnyWord ? 2 : 1;
  for (int s = FirstSection; s <= LastSection; ++s) {
    if (query.CurrentSectionOnly && s != state.SearchSection) continue;
    std::unique_ptr<TStringList> lines;
    // A search archive of its own: the article views keep theirs open meanwhile.
    TDZFile archive;
    try {
      archive.Open(SectionFileName(s));
      lines = archive.Search(query.Text, mode, query.CaseSensitive, query.TitlesOnly);
      archive.Close();
    } catch (const EInOutError&) {
      // Search can fail after Open has succeeded, which leaves the archive open here.
      if (archive.Active()) archive.Close();
      continue;
    }
    for (int i = 0; i < lines->Count(); ++i) {
      ++state.FoundCount;
      if (state.ResultCount >= MaxSearchHits) continue;
      const AnsiString& line = lines->Strings(i);
      const size_t bar = line.find('|');
      // The increment comes first, so hits fill slots 1 to 1000 and slot 0 stays unused.
      TSearchHit& hit = state.SearchResults[static_cast<size_t>(++state.ResultCount)];
      hit.Section = s;
      // "A|B" gives page "A" and title "B"; without a bar the whole line becomes the page.
      hit.Page = line.substr(0, bar);
      hit.Title = bar == AnsiString::npos ? AnsiString() : line.substr(bar + 1, MaxHitTitle);
    }
  }
  return true;
}

}  // namespace app
