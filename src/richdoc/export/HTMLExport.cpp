#include "richdoc/data/CustomDVData.h"
#include "richdoc/export/ExportContext.h"

namespace richdoc {

bool TCustomDVData::SaveHTMLToStream(platform::TStream&, TDVHTMLSaveParams&) { return false; }
bool TCustomDVData::SaveCSSHTMLToStream(platform::TStream&, TDVHTMLSaveParams&) { return false; }

}  // namespace richdoc
