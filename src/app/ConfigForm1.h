#pragma once
// The options dialog.
#include "platform/ui/forms/Form.h"

namespace app {

class TConfigForm : public platform::TForm {
public:
  explicit TConfigForm(platform::TComponent* owner);
  std::string ClassName() const override { return "TConfigForm"; }
};

}  // namespace app
