#pragma once
// Pictures of an exported page, written to files beside it: the default of
// TCustomDVData::SaveImage and GetNextFileName (defined with these), and the pictures image lists
// draw.
#include <memory>

#include "platform/base/AnsiString.h"

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Colour.h"

namespace richdoc {

class TCustomImageList;

// The extension of the pictures of an HTML page.
constexpr const char* HTMLPictureExt = ".jpg";

// Where picture files start: path + imagesPrefix, or imagesPrefix alone when it holds a drive; a
// number and the extension follow.
platform::AnsiString PictureFileStart(const platform::AnsiString& imagesPrefix, const platform::AnsiString& path);

// Image index of the list drawn on a bitmap of the list's size filled with back (white for
// clNone).
std::unique_ptr<platform::TBitmap> ImageListPicture(TCustomImageList& list, int index, platform::TColor back);

}  // namespace richdoc
