/*
 * Takes a row's background from its tag's attributes; without a BGCOLOR that parses, the defaults
 * stay.
 */
#include "htmlview/layout/TableRow.h"

#include "htmlview/parser/ParseColour.h"

namespace htmlview {

TCellList::TCellList(const TAttributeList& attributes) {
  const TAttribute* a = nullptr;
  uint32_t colour = 0;
  if (attributes.Find(BgColorAttr, a) && ParseColour(a->Text, colour)) {
    BkColor = colour;
    BkGnd = true;
  }
}

}  // namespace htmlview
