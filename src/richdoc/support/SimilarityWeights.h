#pragma once
// The two scores that style matching adds up: how close two numbers are and how close two
// colours are, each scaled by a weight. Higher is closer; far apart numbers score below zero.
#include "platform/gfx/drawing/Colour.h"

namespace richdoc {

// round((1 - |a - b| / |a|) * weight), or round((1 - |b|) * weight) when a is 0; halves to even;
// kept within the int range.
int IntSimilarityWeight(int a, int b, int weight);

// Both clNone: 3 * weight + extra; one clNone: 0. Otherwise, on the RGB values, minus
// |difference| * weight div 255 for each of red, green and blue, plus extra when both colours are
// light (a channel above 64) or both are dark.
int ColorSimilarityWeight(platform::TColor a, platform::TColor b, int weight, int extra);

}  // namespace richdoc
