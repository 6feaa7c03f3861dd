#pragma once
// The horizontal picture scroll bar: the options screen's volume and transparency sliders.
#include "app/PictureScrollBar.h"

namespace app {

class TDZScrollBarGor : public TPictureScrollBar {
public:
  explicit TDZScrollBarGor(platform::TComponent* owner) : TPictureScrollBar(owner, true) {}
  std::string ClassName() const override { return "TDZScrollBarGor"; }
};

}  // namespace app
