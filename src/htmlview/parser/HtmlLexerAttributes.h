#pragma once
// The attributes of the last tag whose attributes the reader keeps.
#include <cstdint>
#include <vector>

#include "htmlview/parser/HtmlSymbols.h"
#include "platform/base/AnsiString.h"

namespace htmlview {

// Every number a page gives (lengths, counts, list starts) is held to this size either way, as the
// browsers of the time held lengths to a few tens of thousands of pixels; sums of them stay in range.
constexpr int32_t MaxAttributeValue = 32767;

struct TAttribute {
  Symb Symbol = UnknownAttr;
  int32_t Value = 0;        // the value read as a number (0 when it is none), within +-MaxAttributeValue
  platform::AnsiString Text;  // the value as written, entities decoded in quoted values
};

class TAttributeList {
public:
  void Clear() { FItems.clear(); }
  void Add(TAttribute attribute) { FItems.push_back(std::move(attribute)); }
  int Count() const { return static_cast<int>(FItems.size()); }
  const TAttribute& Items(int index) const { return FItems.at(static_cast<size_t>(index)); }

  // The first attribute with the given symbol; false (and nullptr) when there is none.
  bool Find(Symb symbol, const TAttribute*& found) const {
    for (const TAttribute& a : FItems)
      if (a.Symbol == symbol) {
        found = &a;
        return true;
      }
    found = nullptr;
    return false;
  }

private:
  std::vector<TAttribute> FItems;
};

}  // namespace htmlview
