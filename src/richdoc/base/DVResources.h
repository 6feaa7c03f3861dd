#pragma once
// The pictures the document core brings with it: the hand cursor used when the system has none,
// the mirrored arrow shown over the left margin (line selection), and the picture drawn instead
// of one that cannot be read.
#include <memory>
#include <string_view>

#include "platform/ui/windows/WinTypes.h"

namespace platform {
class TBitmap;
}

namespace richdoc {

// "DV_JUMP_CURSOR", "DV_FLIPARROW_CURSOR", and the table's "DV_SELECTROW_CURSOR" and
// "DV_SELECTCOL_CURSOR": a new cursor each call; 0 for other names.
platform::HCURSOR LoadDVCursor(std::string_view name);
// "DV_BAD_PICTURE": a new bitmap each call; null for other names.
std::unique_ptr<platform::TBitmap> LoadDVBitmap(std::string_view name);

}  // namespace richdoc
