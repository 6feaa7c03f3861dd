/*
 * Copies the settings of a two-pass effect; a source that is null or of another type goes to the
 * base Assign, leaving these four fields untouched here.
 */
#include "transitions/engine/Pass2Options.h"

namespace transitions {

void TTEPass2OptionsType::Assign(const platform::TPersistent* source) {
  const auto* options = dynamic_cast<const TTEPass2OptionsType*>(source);
  if (!options) {
    TPersistent::Assign(source);
    return;
  }
  FDistributedTime = options->FDistributedTime;
  FReversed = options->FReversed;
  FUseSolidColor = options->FUseSolidColor;
  FSolidColor = options->FSolidColor;
}

}  // namespace transitions
