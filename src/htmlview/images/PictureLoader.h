#pragma once
// Loading page pictures: recognising the data by its first bytes, BMP and JPEG from a stream the
// application hands over, BMP, GIF and JPEG from files, the transparent colour a GIF or PNG file
// names, transparency masks, and the preparation of every picture for the viewer's colour depth.
// Bad picture data or a file that cannot be opened gives no picture; an error of this code's own
// (a range or logic error) passes on.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/base/AnsiString.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace htmlview {

class TViewerContext;

enum TImageType : int { itUnknown = 0, itBmp = 1, itGif87 = 2, itGif89 = 3, itPng = 4, itJpeg = 5 };

TImageType ImageTypeOf(const uint8_t* data, size_t size);
// From the stream's start; the position is kept.
TImageType ImageTypeOfStream(platform::TStream& stream);
// From the first 11 bytes of the file; unknown when it cannot be read.
TImageType ImageTypeOfFile(const platform::AnsiString& fileName);

// The colour a GIF89a names transparent in its first graphic control extension, which must
// follow the global colour table directly (from the first 790 bytes; the position is kept).
// None without a global table or with an index beyond it.
std::optional<platform::TColor> GifTransparentColor(platform::TStream& stream);
// The colour a PNG names transparent: for a paletted picture the palette entry its tRNS chunk
// points at, for a true-colour one black (the position is kept). None for bad data, a palette
// longer than 256 entries or an index beyond the palette.
std::optional<platform::TColor> PngTransparentColor(platform::TStream& stream);

// A bitmap over a pixel store.
std::unique_ptr<platform::TBitmap> BitmapOverDib(std::shared_ptr<platform::TDib> dib);
// A monochrome mask of the picture: 1 (white) where the pixel has the colour (taken as the
// nearest of a paletted picture's entries), 0 elsewhere.
std::unique_ptr<platform::TBitmap> MakeMask(platform::TBitmap& picture, platform::TColor transparent);
// The mask for the colour of the lower-left pixel.
std::unique_ptr<platform::TBitmap> LowerLeftMask(platform::TBitmap& picture);

struct TLoadedPicture {
  std::unique_ptr<platform::TBitmap> Picture;
  std::unique_ptr<platform::TBitmap> Mask;
};

// Page pictures above this size are treated as broken. A few bytes of run-length data can claim
// tens of millions of pixels, and every step (decoding, masking, colour reduction, drawing) costs
// time in proportion to the claim; the pictures of a page are far smaller. The decoders refuse
// such a claim before they allocate anything.
constexpr int64_t kMaxPagePicturePixels = int64_t{8} << 20;

// BMP or JPEG data of at least 20 bytes; with transp trLowerLeft a lower-left mask is made. A
// picture of more than maxPixels pixels is refused as broken.
TLoadedPicture LoadPictureFromStream(TViewerContext& context, platform::TMemoryStream* stream, int& transp,
                                     int64_t maxPixels = kMaxPagePicturePixels);
// A picture file; a ".gif" or ".png" file that names a transparent colour sets transp to
// trGifColor or trPngColor and is masked by that colour.
TLoadedPicture LoadPictureFromFile(TViewerContext& context, const platform::AnsiString& fileName, int& transp);
// A BMP, GIF or JPEG file by its content (PNG and others give none); reduce prepares it for the
// screen (a single-frame GIF never is).
std::unique_ptr<platform::TBitmap> PictureFromFile(TViewerContext& context, const platform::AnsiString& fileName,
                                                   bool reduce);
// The picture as the viewer's colour depth wants it: at 8 bits or fewer reduced to the program
// palette (the 20 static colours below 8 bits), above 8 bits pictures of 8 bits or fewer turned
// into device pictures.
std::unique_ptr<platform::TBitmap> PrepareForScreen(TViewerContext& context,
                                                    std::unique_ptr<platform::TBitmap> picture);

}  // namespace htmlview
