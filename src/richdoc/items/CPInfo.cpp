/*
 * Copies a checkpoint's values, passing the tag through CopyItemTag; list links and item stay
 * untouched.
 */
#include "richdoc/items/CPInfo.h"

namespace richdoc {

void TDVCPInfo::Assign(const TDVCPInfo& source, bool tagsArePChars) {
  Name = source.Name;
  RaiseEvent = source.RaiseEvent;
  Tag = CopyItemTag(source.Tag, tagsArePChars);
  Persistent = source.Persistent;
}

}  // namespace richdoc
