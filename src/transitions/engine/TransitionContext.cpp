/*
 * Keeps the one context object of the process in a function-local static, built at the first call.
 * The accessors reach it through Instance, which hands out the owning pointer itself so that
 * ResetTransitionContext can replace the object.
 */
#include "transitions/engine/TransitionContext.h"

#include "transitions/engine/FlickerFreeTransition.h"
#include "transitions/pixels/TranslucentFill.h"

namespace transitions {

// Both are defined here, where the types behind the unique_ptr members are complete; the header
// only declares them.
TTransitionContext::TTransitionContext() = default;
TTransitionContext::~TTransitionContext() = default;

TTranslucencyTables& TTransitionContext::TranslucencyTables() {
  if (!FTranslucencyTables) FTranslucencyTables = std::make_unique<TTranslucencyTables>();
  return *FTranslucencyTables;
}

namespace {

std::unique_ptr<TTransitionContext>& Instance() {
  static std::unique_ptr<TTransitionContext> context = std::make_unique<TTransitionContext>();
  return context;
}

}  // namespace

TTransitionContext& TransitionContext() { return *Instance(); }

TFlickerFreeTransition& FlickerFreeTransition() {
  auto& effect = TransitionContext().FlickerFree;
  if (!effect) {
    // It has no owner component, so the context's pointer alone decides when it is freed.
    effect = std::make_unique<TFlickerFreeTransition>(nullptr);
    effect->SetFlickerFreeWhenDisabled(true);
  }
  return *effect;
}

// References obtained earlier from TransitionContext or FlickerFreeTransition are dangling after
// this call.
void ResetTransitionContext() {
  // The shared effect is freed first: unpreparing it still reads the context.
  TransitionContext().FlickerFree.reset();
  Instance() = std::make_unique<TTransitionContext>();
}

}  // namespace transitions
