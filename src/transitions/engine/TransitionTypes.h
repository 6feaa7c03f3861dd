#pragma once
// The enumerations and event types of the transition effects.
#include <cstdint>
#include <functional>

#include "platform/base/Object.h"

namespace transitions {

class TTransitionEffect;

enum TTEPassSettingType { teOnePass, teTwoPasses, tePaletteDependent };

// Of a fixed type, so that any number read from outside is a value of it (checked where it is set).
enum TTEEffectDirection : int {
  tedNone, tedRight, tedLeft, tedDown, tedUp, tedDownRight, tedDownLeft, tedUpRight, tedUpLeft, tedIn, tedOut
};
// A set of directions: bit n stands for the direction of value n.
using TTEEffectDirections = uint32_t;
constexpr TTEEffectDirections DirectionBit(TTEEffectDirection d) { return TTEEffectDirections{1} << d; }
// Right or left: the effect works along the picture's width.
constexpr bool IsHorizontal(TTEEffectDirection d) { return d == tedRight || d == tedLeft; }

using TTEAbortQueryEvent =
    std::function<void(platform::TObject* sender, TTransitionEffect* transition, bool& abort)>;

}  // namespace transitions
