#pragma once
// Plain-text export of a document: the items of a range with CR LF before every item that
// starts a line, in 8 bits (code pages) or UTF-16LE.
#include "platform/base/AnsiString.h"

namespace platform {
class TStream;
}

namespace richdoc {

class TCustomDVData;

struct TDVTextExportOptions {
  bool WriteBOM = false;       // U+FEFF first (Unicode output only)
  bool Unicode = false;        // UTF-16LE instead of 8-bit text
  bool TextOnly = false;       // non-text items other than tabs are left out
  bool SelectionOnly = false;  // the data's save range instead of the whole document
  int LineWidth = 80;          // characters a line break item is drawn with
};

// The text as SaveTextToStream writes it.
platform::AnsiString DocumentToText(TCustomDVData& data, const platform::AnsiString& path,
                                    const TDVTextExportOptions& options);

}  // namespace richdoc
