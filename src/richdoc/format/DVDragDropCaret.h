#pragma once
// Where data dragged over an editor would be dropped: the document, the item and the offset, and
// the bar drawn there (document coordinates of that document). The editor's root data makes the
// record on the first request and frees it when the last user lets it go; a plain view has none.
#include <cstdint>

namespace richdoc {

class TCustomDVFormattedData;

struct TDVDragDropCaretInfo {
  TCustomDVFormattedData* Data = nullptr;  // the innermost document under the point
  int32_t ItemNo = -1;
  int32_t ItemOffs = 0;
  int32_t X = 0, Y = 0, Height = 0;  // the bar
  bool Shown = false;
  int32_t RefCount = 0;
};

}  // namespace richdoc
