#include "transitions/engine/TransitionList.h"

#include <algorithm>

#include "platform/base/AnsiString.h"
#include "platform/base/Exception.h"
#include "transitions/engine/TransitionEffect.h"
#include "transitions/render/DisplayBitmaps.h"

namespace transitions {

using namespace platform;

TTransitionList::~TTransitionList() {
  // Each effect leaves the list as it goes.
  while (!FTransitions.empty()) FTransitions.back()->Free();
}

TTransitionEffect* TTransitionList::GetTransition(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return FTransitions[static_cast<size_t>(index)];
}

void TTransitionList::AddTransition(TTransitionEffect* effect) {
  if (!effect || effect->FOwnerList == this) return;
  // In two lists at once, the effect would leave only one of them when freed.
  if (effect->FOwnerList) effect->FOwnerList->RemoveTransition(effect);
  FTransitions.push_back(effect);
  effect->FOwnerList = this;
}

void TTransitionList::RemoveTransition(TTransitionEffect* effect) {
  if (!effect || effect->FOwnerList != this) return;
  std::erase(FTransitions, effect);
  effect->FOwnerList = nullptr;
}

const char* TTransitionList::Version() const { return RenderVersion(); }

}  // namespace transitions
