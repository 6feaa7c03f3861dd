#pragma once
// The vertical picture scroll bar beside the article, search and favourites views.
#include "app/PictureScrollBar.h"

namespace app {

class TDZScrollBar : public TPictureScrollBar {
public:
  explicit TDZScrollBar(platform::TComponent* owner) : TPictureScrollBar(owner, false) {}
  std::string ClassName() const override { return "TDZScrollBar"; }
};

}  // namespace app
