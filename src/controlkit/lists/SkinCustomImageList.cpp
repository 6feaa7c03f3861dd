/*
 * Copies the default pixel format before the base class copies the items, because Add hands that
 * default to new items.
 */
#include "controlkit/lists/SkinCustomImageList.h"

namespace controlkit {

void TSkinCustomImageList::Assign(const platform::TPersistent* source) {
  if (auto* other = dynamic_cast<const TSkinCustomImageList*>(source)) FDefaultPixelFormat = other->FDefaultPixelFormat;
  TSkinCustomContainer::Assign(source);
}

}  // namespace controlkit
