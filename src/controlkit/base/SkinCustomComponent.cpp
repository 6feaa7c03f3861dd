/*
 * Closes the update bracket, a flag and not a counter, so one EndUpdate ends nested brackets too.
 */
#include "controlkit/base/SkinCustomComponent.h"

namespace controlkit {

void TSkinCustomComponent::EndUpdate(bool notify) {
  FUpdating = 0;
  if (notify) Changed();
}

void TSkinCustomComponent::Changed() {
  if (FUpdating != 1 && OnChange) OnChange(this);
}

}  // namespace controlkit
