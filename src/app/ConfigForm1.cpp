#include "app/ConfigForm1.h"

namespace app {

TConfigForm::TConfigForm(platform::TComponent* owner) : TForm(owner) {}

}  // namespace app
