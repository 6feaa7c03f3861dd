#pragma once
// Drawing and measuring captions with the kit's three-dimensional text effects.
#include <cstdint>

#include "controlkit/drawing/SkinCaption.h"
#include "controlkit/drawing/SkinDraw.h"
#include "platform/base/AnsiString.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/Canvas.h"

namespace controlkit {

// State flags of DrawCaptionText.
enum : uint32_t { cfEnabled = 0x02, cf3DAllowed = 0x04, cfClip = 0x08 };

// Draws the text with the caption's effect; without settings it is plain formatted text. The
// rectangle is moved by an FX caption's position; with cfClip output stays inside clip (or the
// rectangle when clip is empty).
void DrawCaptionText(platform::TCanvas& canvas, const platform::AnsiString& text, const TSkin3DCaption* caption,
                     const platform::TRect& clip, uint32_t state, uint32_t format, const platform::TRect& rect);

// Measures the caption with the font into rect (its width bounds word breaking), adding the
// style's depth and 2 x (extraDepth + 1). A rotated FX caption gets PosX/PosY that centre the
// turned text in its bounding box; other FX captions get 0, 0.
void MeasureCaption(const platform::AnsiString& text, TSkin3DCaption* caption, platform::TRect& rect, int extraDepth,
                    bool showPrefix, bool wordBreak, platform::TFont& font);

// Measures the caption within rect (one pixel narrower) and answers where the measured box sits
// in rect by the alignment.
platform::TRect PlaceCaption(TSkinAlignment alignment, const platform::AnsiString& text, TSkin3DCaption* caption,
                             const platform::TRect& rect, int extraDepth, bool showPrefix, bool wordBreak,
                             platform::TFont& font);

// True when the canvas font is a TrueType font.
bool IsTrueTypeFont(platform::TCanvas& canvas);

}  // namespace controlkit
