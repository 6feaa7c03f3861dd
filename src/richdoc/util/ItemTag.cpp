/*
 * Copies and compares item tags by the one field the document's tag kind uses; the other is
 * ignored.
 */
#include "richdoc/util/ItemTag.h"

namespace richdoc {

TDVTag CopyItemTag(const TDVTag& tag, bool tagsArePChars) {
  TDVTag copy;
  if (tagsArePChars)
    copy.Text = tag.Text;
  else
    copy.Value = tag.Value;
  return copy;
}

bool AreTagsEqual(const TDVTag& a, const TDVTag& b, bool tagsArePChars) {
  if (!tagsArePChars) return a.Value == b.Value;
  return a.Text == b.Text;
}

}  // namespace richdoc
