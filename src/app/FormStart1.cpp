#include "app/FormStart1.h"

namespace app {

TFormStart::TFormStart(platform::TComponent* owner) : TForm(owner) {}

}  // namespace app
