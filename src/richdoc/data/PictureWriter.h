#pragma once
// Pictures of an exported page, written to files beside it: the default of
// TCustomDVData::SaveImage and GetNextFileName (defined with these), and the pictures image lists
// draw.
#include <cstdint>
#include <memory>

#include "platform/base/AnsiString.h"

#include "platform/base/Geometry.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Colour.h"

namespace richdoc {

class TCustomImageList;

// The extension of the pictures of an HTML page.
constexpr const char* HTMLPictureExt = ".jpg";
// The mark (platform::FileHasMark) of the picture files SaveImage's default writes: a later save
// of the page removes only pictures so marked.
constexpr const char* DVPictureFileMark = "page picture";

// Where picture files start: path + imagesPrefix, or imagesPrefix alone when it holds a drive; a
// number and the extension follow.
platform::AnsiString PictureFileStart(const platform::AnsiString& imagesPrefix, const platform::AnsiString& path);

// A metafile is written as a picture of at most this many pixels, reduced with its shape kept when
// its own size is larger (a page states the size it shows it at then): a whole page at 96 pixels
// per inch fits, while a header may claim 100 million pixels for a picture that draws nothing.
constexpr int64_t DVMaxSavedMetafilePixels = int64_t{1} << 20;

// The size in pixels a picture is written at by TCustomDVData::SaveImage's default: its own size,
// or a metafile's reduced to DVMaxSavedMetafilePixels.
platform::TSize SavedPictureSize(const platform::TGraphic& graphic);

// Image index of the list drawn on a bitmap of the list's size filled with back (white for
// clNone).
std::unique_ptr<platform::TBitmap> ImageListPicture(TCustomImageList& list, int index, platform::TColor back);

}  // namespace richdoc
