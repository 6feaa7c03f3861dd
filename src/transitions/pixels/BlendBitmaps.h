#pragma once
// Mixing two equally sized pictures into a third, frame by frame (the cross-fade draws every frame
// with it). Each channel becomes old + (new - old) x level / scale, rounded down: for 24- and
// 32-bit pictures every byte (all four of a 32-bit pixel alike) at level / 256; for 15- and 16-bit
// pictures every 5- or 6-bit field at level / 32. The pictures are taken as one run of bytes from
// the start of their lowest row to the end of their highest, so row padding is mixed as well.
//
// With a pattern (palette displays) there is no mixing: the first level cells of the 8 x 8 dither
// are switched to black and the new picture is copied onto dest through the pattern; dest must
// hold the previous frame, and the old picture is not read.
#include "platform/gfx/bitmaps/Bitmap.h"

namespace transitions {

// The processor has the vector unit the wide blend paths were first written for; effects choose
// their work pixel format by it. Probed once; a test may switch it off in the transition context.
bool HasMMX();

// Levels: 1..254 (of 256) for 24- and 32-bit pictures, 1..31 (of 32) for 15- and 16-bit ones,
// 1..63 cells with a pattern. equalPercent is the caller's share of 32-bit words that are equal in
// both pictures; every word is written whatever it says (equal words blend to themselves).
// Raises EInvalidGraphicOperation when the pictures differ in size or format, or when the format
// is not one of 15, 16, 24 and 32 bits without a pattern.
void BlendBitmaps(platform::TBitmap* dest, platform::TBitmap* newImage, platform::TBitmap* oldImage, int equalPercent,
                  int level, platform::TPixelFormat pixelFormat, platform::TBitmap* pattern);

// Of the two pictures taken as runs of 32-bit words (the padded row bytes times the height, over
// 4), the share of positions holding equal words: 0..100, rounded down; 0 for pictures of fewer
// than 4 bytes or of different sizes.
int EqualWordsPercent(platform::TBitmap* oldImage, platform::TBitmap* newImage);

}  // namespace transitions
