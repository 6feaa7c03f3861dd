#pragma once
// Pictures of an exported page, written to files beside it: the default of
// TCustomDVData::SaveImage and GetNextFileName (defined with these), and the pictures image lists
// draw.
#include <memory>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Colour.h"

namespace richdoc {

class TCustomImageList;

// Image index of the list drawn on a bitmap of the list's size filled with back (white for
// clNone).
std::unique_ptr<platform::TBitmap> ImageListPicture(TCustomImageList& list, int index, platform::TColor back);

}  // namespace richdoc
