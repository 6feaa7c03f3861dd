#pragma once
// Small drawing services of the viewer: the 3-D frame round controls and rules, pictures drawn
// through their transparency masks, and text wrapped into a rectangle.
#include "platform/base/AnsiString.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"

namespace htmlview {

// A one-pixel frame just inside [x1, x2) x [y1, y2): sunken has the top and left edges in the
// button shadow and the bottom and right ones in the button highlight, raised the other way.
// On a white background (or the window colour when that is white) silver stands for the
// highlight. y2 is clamped to 3000 and y1 to -200, so huge frames cost nothing off screen.
void DrawFrame3D(platform::TCanvas& canvas, int x1, int y1, int x2, int y2, bool raised, platform::TColor background);

// The picture stretched into dest; where the mask is 1 the canvas shows through (on devices of
// more than one bit per pixel; a monochrome one gets the whole picture).
void DrawMaskedPicture(platform::TCanvas& canvas, const platform::TRect& dest, platform::TBitmap& picture,
                       platform::TBitmap* mask);

// The text word-wrapped at spaces into the rectangle with the canvas's font, lines as high as
// the letter "A"; no line starts at or below the bottom. Returns the lines drawn.
int DrawWrappedText(platform::TCanvas& canvas, const platform::TRect& rect, const platform::AnsiString& text);

}  // namespace htmlview
