#pragma once
// The about box: a shaped picture shown over the program until clicked.
#include "platform/ui/forms/Form.h"

namespace app {

class TFormStart : public platform::TForm {
public:
  explicit TFormStart(platform::TComponent* owner);
  std::string ClassName() const override { return "TFormStart"; }
};

}  // namespace app
