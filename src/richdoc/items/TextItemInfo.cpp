/*
 * Answers flag queries for a text run by looking up its StyleNo in the style sheet given.
 */
#include "richdoc/items/TextItemInfo.h"

#include "richdoc/styles/DVStyle.h"

namespace richdoc {

bool TDVTextItemInfo::GetItemFlagForStyle(int kind, const TDVStyle* style) const {
  if (kind == dvisfSplitOnPages) return true;
  // Without a usable style every flag except dvisfSplitOnPages is false.
  if (!style || StyleNo < 0 || StyleNo >= style->TextStyles().Count()) return false;
  const TFontInfo& font = *style->TextStyles().Items(StyleNo);
  switch (kind) {
    case dvisfHyperlink:
    case dvisfActive:
    case dvisfJump: return font.Jump();
    case dvisfHoverSensitive: return font.Jump() && const_cast<TDVStyle*>(style)->IsStyleHoverSensitive(StyleNo);
    default: return false;
  }
}

}  // namespace richdoc
