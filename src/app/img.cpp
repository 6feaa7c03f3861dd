#include "app/img.h"

namespace app {

TimageForm::TimageForm(platform::TComponent* owner) : TForm(owner) {}

}  // namespace app
