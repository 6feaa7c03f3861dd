#include "app/Lever1.h"

namespace app {

TLevel1::TLevel1(platform::TComponent* owner) : TForm(owner) {}

}  // namespace app
