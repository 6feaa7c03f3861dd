#pragma once
// Colour reduction of true-colour pictures to 8 bits on a fixed palette, for screens of 256
// colours or fewer.
#include <memory>
#include <vector>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Palette.h"

namespace htmlview {

// Palette kinds.
enum : int {
  rmNone = 0,        // no reduction: a 24-bit copy
  rmWindows20 = 1,   // the system's 20 static colours
  rmNetscape = 3,    // the 216-colour cube
  rmMyPalette = 4,   // the program palette
  rmQuantize = 5,    // an octree palette of the picture itself, with the static colours
};
// Dither kinds.
enum : int { dmNearest = 0, dmFloydSteinberg = 1 };

// The 216 colours of levels 0, 51, ..., 255, index 36 x red + 6 x green + blue level.
std::vector<platform::PALETTEENTRY> NetscapePalette();
// The picture's own palette from the octree quantizer (the picture is read at 24 bits). With the
// static colours: entries 0..9 and 246..255 are the system's static colours and 236 quantized ones
// lie between; without them exactly colors entries. Entries the tree did not fill are black.
std::vector<platform::PALETTEENTRY> QuantizedPalette(platform::TBitmap& bitmap, int colors, int colorBits,
                                                     bool withStaticColors);

// A new picture of the same size: 8 bits per pixel on the palette of that kind, pixels converted
// by the dither kind (any other dither kind converts none). The source is read at 24 bits.
// rmMyPalette uses programPalette.
std::unique_ptr<platform::TBitmap> ReduceColors(platform::TBitmap& bitmap, int paletteKind, int ditherKind,
                                                platform::HPALETTE programPalette = 0);

// The viewer's preparation of a picture for a screen of colorDepth bits (8 or fewer): a bitmap
// that is not in the device format is reduced with Floyd-Steinberg onto the static colours (depth
// below 8) or the program palette; a device-format one is copied; anything else gives null.
std::unique_ptr<platform::TBitmap> ReducePicture(platform::TGraphic* picture, int colorDepth,
                                                 platform::HPALETTE programPalette);

}  // namespace htmlview
