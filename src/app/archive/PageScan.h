#pragma once
// Looks for a search's words in a page's text as the search defines it (the page's lines ended by
// CR LF, its tags removed, every byte mapped through a fold table) without making that text: the
// page's own bytes are scanned for one byte of each word, the rarest, 16 at a time, and each place
// found is checked by stepping from it over tags and stray ">" in both directions. A page is
// touched only up to where its answer is known.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "app/archive/DZFile.h"

namespace app {

class TPageScan {
public:
  // words: folded already (as the query was); fold: 256 bytes; sample: bytes like the pages', whose
  // counts choose each word's rarest byte. Usable() is false when a word holds a line break or an
  // angle bracket after folding, or a byte more than four bytes fold to: such searches are left
  // to the text-making search.
  TPageScan(const TWord& words, const uint8_t* fold, std::span<const uint8_t> sample);
  bool Usable() const { return FUsable; }
  // Whether the page matches: mode 1 every word occurs, mode 2 any word.
  bool Matches(std::string_view page, uint8_t mode);

private:
  struct TScanWord {
    std::string_view Bytes;
    size_t Anchor = 0;                 // the offset of the byte scanned for
    std::array<uint8_t, 4> Forms{};    // the page bytes that fold to it
    int FormCount = 0;
    bool Never = false;                // empty, or holds a byte nothing folds to
  };

  bool Occurs(const TScanWord& word);
  bool MatchesAt(const TScanWord& word, size_t at);
  bool InTag(size_t at);
  size_t PrevKept(size_t at) const;
  size_t NextKept(size_t at) const;

  std::vector<TScanWord> FWords;
  const uint8_t* FFold;
  bool FUsable = true;
  // The page under way.
  const uint8_t* FPage = nullptr;
  size_t FSize = 0;
  size_t FTail = 0;       // where the text after the last tag begins (its ">" are kept)
  size_t FStateAt = 0;    // InTag's memory: whether the bytes from FStateAt on start inside a tag
  bool FInTag = false;
};

}  // namespace app
