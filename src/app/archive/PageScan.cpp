#include "app/archive/PageScan.h"

#include <cstring>
#include <emmintrin.h>
#include <limits>

namespace app {

namespace {

constexpr size_t NoPlace = std::numeric_limits<size_t>::max();

bool IsAngle(uint8_t b) { return b == '<' || b == '>'; }

// The first byte in [p, end) equal to one of forms (1 to 4 bytes), or end.
const uint8_t* FindAnyForm(const uint8_t* p, const uint8_t* end, const std::array<uint8_t, 4>& forms, int count) {
  if (count == 1) {
    const void* at = std::memchr(p, forms[0], static_cast<size_t>(end - p));
    return at ? static_cast<const uint8_t*>(at) : end;
  }
  // Unused slots repeat the first form.
  const auto form = [&](int i) { return static_cast<char>(forms[static_cast<size_t>(i < count ? i : 0)]); };
  const __m128i f0 = _mm_set1_epi8(form(0)), f1 = _mm_set1_epi8(form(1)), f2 = _mm_set1_epi8(form(2)),
                f3 = _mm_set1_epi8(form(3));
  for (; end - p >= 16; p += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, f0), _mm_cmpeq_epi8(x, f1)),
                                     _mm_or_si128(_mm_cmpeq_epi8(x, f2), _mm_cmpeq_epi8(x, f3)));
    if (const int mask = _mm_movemask_epi8(hit)) return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
  for (; p < end; ++p)
    for (int i = 0; i < count; ++i)
      if (*p == forms[static_cast<size_t>(i)]) return p;
  return end;
}

}  // namespace

TPageScan::TPageScan(const TWord& words, const uint8_t* fold, std::span<const uint8_t> sample) : FFold(fold) {
  std::array<uint64_t, 256> seen{};
  for (uint8_t b : sample) ++seen[b];
  // The bytes that fold to each folded byte.
  std::array<std::vector<uint8_t>, 256> formsOf;
  for (int b = 0; b < 256; ++b) formsOf[fold[b]].push_back(static_cast<uint8_t>(b));
  for (const uint8_t special : {uint8_t('<'), uint8_t('>'), uint8_t('\r'), uint8_t('\n')})
    for (int i = 0; i < words.Count; ++i)
      if (words.Items[static_cast<size_t>(i)].find(static_cast<char>(fold[special])) != AnsiString::npos)
        FUsable = false;
  for (int i = 0; i < words.Count; ++i) {
    TScanWord w;
    w.Bytes = words.Items[static_cast<size_t>(i)];
    w.Never = w.Bytes.empty();
    uint64_t best = std::numeric_limits<uint64_t>::max();
    bool anchored = false;
    for (size_t k = 0; k < w.Bytes.size(); ++k) {
      const auto& forms = formsOf[static_cast<uint8_t>(w.Bytes[k])];
      if (forms.empty()) w.Never = true;
      if (forms.empty() || forms.size() > w.Forms.size()) continue;
      uint64_t count = 0;
      for (uint8_t f : forms) count += seen[f];
      if (count >= best) continue;
      best = count;
      anchored = true;
      w.Anchor = k;
      w.FormCount = static_cast<int>(forms.size());
      std::copy(forms.begin(), forms.end(), w.Forms.begin());
    }
    if (!anchored && !w.Never) FUsable = false;
    FWords.push_back(w);
  }
}

bool TPageScan::Matches(std::string_view page, uint8_t mode) {
  FPage = reinterpret_cast<const uint8_t*>(page.data());
  FSize = page.size();
  // Tags are removed from the front one by one, so the ">" after the last tag stay and those
  // before it go.
  FTail = 0;
  if (const void* lastOpen = FSize ? ::memrchr(FPage, '<', FSize) : nullptr) {
    const size_t open = static_cast<size_t>(static_cast<const uint8_t*>(lastOpen) - FPage);
    const void* close = std::memchr(FPage + open, '>', FSize - open);
    FTail = close ? static_cast<size_t>(static_cast<const uint8_t*>(close) - FPage) + 1 : FSize;
  }
  for (const TScanWord& word : FWords) {
    const bool found = Occurs(word);
    if (mode == 2 && found) return true;
    if (mode == 1 && !found) return false;
  }
  return mode == 1;
}

bool TPageScan::Occurs(const TScanWord& word) {
  if (word.Never || word.Bytes.size() > FSize) return false;
  FStateAt = 0;
  FInTag = false;
  const uint8_t* end = FPage + FSize;
  for (const uint8_t* p = FPage; (p = FindAnyForm(p, end, word.Forms, word.FormCount)) != end; ++p)
    if (MatchesAt(word, static_cast<size_t>(p - FPage))) return true;
  return false;
}

// at holds the word's anchor byte: the word is there if at is kept and the kept bytes before and
// after it spell the rest. The word holds no line break or angle bracket, so every byte it
// matches is an ordinary one.
bool TPageScan::MatchesAt(const TScanWord& word, size_t at) {
  if (word.Anchor > at || InTag(at)) return false;
  size_t k = at;
  for (size_t i = word.Anchor; i-- > 0;) {
    k = PrevKept(k);
    if (k == NoPlace || FFold[FPage[k]] != static_cast<uint8_t>(word.Bytes[i])) return false;
  }
  k = at;
  for (size_t i = word.Anchor + 1; i < word.Bytes.size(); ++i) {
    k = NextKept(k);
    if (k == NoPlace || FFold[FPage[k]] != static_cast<uint8_t>(word.Bytes[i])) return false;
  }
  return true;
}

// Inside a tag is where the last angle bracket before is "<". Calls for one word go forward, so
// the bytes between two calls are looked at once (backwards, to the nearest bracket).
bool TPageScan::InTag(size_t at) {
  for (size_t i = at; i > FStateAt;) {
    const uint8_t b = FPage[--i];
    if (IsAngle(b)) {
      FInTag = b == '<';
      break;
    }
  }
  FStateAt = at;
  return FInTag;
}

// The kept byte before the kept ordinary byte at, or NoPlace. Outside a tag the byte before is
// never "<"; a ">" before is kept after the last tag, else it is dropped along with the tag it
// closes: the tag opened at the first "<" after the ">" before it, and if none stands between,
// the ">" was a stray one.
size_t TPageScan::PrevKept(size_t at) const {
  while (at > 0) {
    const size_t before = at - 1;
    const uint8_t b = FPage[before];
    if (!IsAngle(b) || before >= FTail) return before;
    if (b == '<') return NoPlace;  // cannot happen outside a tag
    const void* prevClose = before ? ::memrchr(FPage, '>', before) : nullptr;
    const size_t from = prevClose ? static_cast<size_t>(static_cast<const uint8_t*>(prevClose) - FPage) + 1 : 0;
    const void* open = std::memchr(FPage + from, '<', before - from);
    at = open ? static_cast<size_t>(static_cast<const uint8_t*>(open) - FPage) : before;
  }
  return NoPlace;
}

// The kept byte after the kept ordinary byte at, or NoPlace: tags are stepped over to their ">"
// (a "<" never closed removes the rest), and a stray ">" before the last tag's end is dropped.
size_t TPageScan::NextKept(size_t at) const {
  for (size_t next = at + 1; next < FSize;) {
    const uint8_t b = FPage[next];
    if (!IsAngle(b) || next >= FTail) return next;
    if (b == '>') {
      ++next;
      continue;
    }
    const void* close = std::memchr(FPage + next, '>', FSize - next);
    if (!close) return NoPlace;
    next = static_cast<size_t>(static_cast<const uint8_t*>(close) - FPage) + 1;
  }
  return NoPlace;
}

}  // namespace app
