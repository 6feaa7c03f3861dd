#pragma once
// A page break a print layout found, in item terms; the view shows them with its page breaks.
#include <cstdint>

namespace richdoc {

struct TDVSoftPageBreakInfo {
  int32_t ItemNo = 0;
  int32_t Offset = 0;
  int32_t Row = -1;  // the table row it falls before, -1 none
};

}  // namespace richdoc
