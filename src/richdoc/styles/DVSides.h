#pragma once
// Four values, one per side: what the rectangle of lengths and the rectangle of flags share.
#include "platform/ui/forms/Persistent.h"

namespace richdoc {

template <typename Self, typename T>
class TDVSides : public platform::TPersistent {
public:
  // From another object of the same kind; anything else as TPersistent does.
  void Assign(const platform::TPersistent* source) override {
    const auto* other = dynamic_cast<const Self*>(source);
    if (!other) {
      TPersistent::Assign(source);
      return;
    }
    const TDVSides& sides = *other;
    FTop = sides.FTop;
    FLeft = sides.FLeft;
    FRight = sides.FRight;
    FBottom = sides.FBottom;
  }
  bool IsEqual(const Self& other) const {
    const TDVSides& sides = other;
    return FTop == sides.FTop && FLeft == sides.FLeft && FRight == sides.FRight && FBottom == sides.FBottom;
  }
  void SetAll(T value) { FTop = FLeft = FRight = FBottom = value; }

  T Top() const { return FTop; }
  void SetTop(T value) { FTop = value; }
  T Left() const { return FLeft; }
  void SetLeft(T value) { FLeft = value; }
  T Right() const { return FRight; }
  void SetRight(T value) { FRight = value; }
  T Bottom() const { return FBottom; }
  void SetBottom(T value) { FBottom = value; }

protected:
  T FTop{};
  T FLeft{};
  T FRight{};
  T FBottom{};
};

}  // namespace richdoc
