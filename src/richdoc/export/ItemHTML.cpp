// The HTML pieces of the core item kinds, asked for by the HTML writers.
#include "richdoc/export/ExportContext.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/BulletItemInfo.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/lists/MarkerItem.h"

namespace richdoc {

void TDVBreakItemInfo::SaveHTML(TDVHTMLItemContext&) const {}
void TDVTabItemInfo::SaveHTML(TDVHTMLItemContext&) const {}
void TDVControlItemInfo::SaveHTML(TDVHTMLItemContext&) const {}
void TDVGraphicItemInfo::SaveHTML(TDVHTMLItemContext&) const {}
void TDVBulletItemInfo::SaveHTML(TDVHTMLItemContext&) const {}
void TDVMarkerItemInfo::SaveHTML(TDVHTMLItemContext&) const {}

}  // namespace richdoc
