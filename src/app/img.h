#pragma once
// The picture viewer: one enlarged picture an article links to.
#include "platform/ui/controls/Image.h"
#include "platform/ui/forms/Form.h"

namespace app {

class TimageForm : public platform::TForm {
public:
  explicit TimageForm(platform::TComponent* owner);
  std::string ClassName() const override { return "TimageForm"; }

  platform::TImage* Image1 = nullptr;  // the picture, filling the frame
};

}  // namespace app
