#pragma once
// What the document core asks of an image list (list markers and bullets draw from one): the
// size of its images, how many it holds, and drawing one. The form's image list components
// implement it; tests hand in a fake.
#include "platform/ui/forms/Component.h"

namespace platform {
class TCanvas;
}

namespace richdoc {

class TCustomImageList : public platform::TComponent {
public:
  using TComponent::TComponent;
  std::string ClassName() const override { return "TCustomImageList"; }

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int Count() const = 0;
  // Image index at (x, y); an index outside 0..Count-1 draws nothing.
  virtual void Draw(platform::TCanvas& canvas, int x, int y, int index) = 0;
};

}  // namespace richdoc
