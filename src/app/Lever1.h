#pragma once
// The top menu: the five entries of the encyclopedia and six buttons.
#include "platform/ui/forms/Form.h"

namespace app {

class TLevel1 : public platform::TForm {
public:
  explicit TLevel1(platform::TComponent* owner);
  std::string ClassName() const override { return "TLevel1"; }
};

}  // namespace app
