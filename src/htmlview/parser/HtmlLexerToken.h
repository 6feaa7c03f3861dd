#pragma once
// TokenObj: 8-bit text with the source position of every character, so that selection, find and
// cursor logic can map what is shown back to the page source.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <vector>

#include "platform/base/AnsiString.h"

namespace htmlview {

class TokenObj {
public:
  TokenObj() { FPositions.reserve(300); }
  // A token that starts with room for that many characters (a section's text, which is mostly
  // short, grows as it is filled).
  explicit TokenObj(size_t capacity) { FPositions.reserve(capacity); }

  void AddChar(char ch, int32_t position) {
    FText.push_back(ch);
    FPositions.push_back(position);
  }
  // Characters from consecutive source positions, the first at firstPosition.
  void AddRun(const char* chars, size_t count, int32_t firstPosition) {
    FText.append(chars, count);
    const size_t at = FPositions.size();
    FPositions.resize(at + count);
    std::iota(FPositions.begin() + static_cast<std::ptrdiff_t>(at), FPositions.end(), firstPosition);
  }
  // Characters with their own source positions, in one step (the buffer grows once, not per
  // character).
  void Append(const char* chars, const int32_t* positions, size_t count) {
    FText.append(chars, count);
    FPositions.insert(FPositions.end(), positions, positions + count);
  }
  void Clear() {
    FText.clear();
    FPositions.clear();
  }
  // Room for count more characters, grown at least twofold: a buffer filled token by token
  // grows in one step for its first token, not character by character.
  void Reserve(size_t count) {
    const size_t need = FText.size() + count;
    if (need <= FText.capacity() && need <= FPositions.capacity()) return;
    const size_t room = std::max(need, 2 * FPositions.size());
    FText.reserve(room);
    FPositions.reserve(room);
  }
  void Concat(const TokenObj& other) { Append(other.FText.data(), other.FPositions.data(), other.FText.size()); }

  const platform::AnsiString& Text() const { return FText; }
  const std::vector<int32_t>& Positions() const { return FPositions; }
  int Length() const { return static_cast<int>(FText.size()); }
  bool Empty() const { return FText.empty(); }

private:
  platform::AnsiString FText;
  std::vector<int32_t> FPositions;
};

}  // namespace htmlview
