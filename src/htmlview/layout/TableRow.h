#pragma once
// TCellList: one table row, its cells in column order. A slot may be empty (a column span of a
// cell before it covers it).
#include <cstdint>
#include <memory>
#include <vector>

#include "htmlview/layout/CellObj.h"
#include "platform/gfx/drawing/Colour.h"

namespace htmlview {

class TCellList {
public:
  TCellList() = default;
  // From the TR tag's BGCOLOR.
  explicit TCellList(const TAttributeList& attributes);

  void Add(std::unique_ptr<TCellObj> cell) { Cells.push_back(std::move(cell)); }
  int Count() const { return static_cast<int>(Cells.size()); }
  // The cell in slot i; null for an empty slot or one past the end.
  TCellObj* Items(int i) const {
    return i >= 0 && i < Count() ? Cells[static_cast<size_t>(i)].get() : nullptr;
  }

  std::vector<std::unique_ptr<TCellObj>> Cells;
  int32_t RowHeight = 0;
  bool BkGnd = false;
  platform::TColor BkColor = platform::clNone;
};

}  // namespace htmlview
