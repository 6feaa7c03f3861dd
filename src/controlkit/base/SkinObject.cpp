/*
 * Closes the update bracket, a flag and not a counter, and sends change events.
 */
#include "controlkit/base/SkinObject.h"

namespace controlkit {

void TSkinObject::EndUpdate(bool notify) {
  FUpdating = 0;
  if (notify) Change();
}

void TSkinObject::Change() {
  if (FUpdating != 1 && OnChange) OnChange(this);
}

}  // namespace controlkit
