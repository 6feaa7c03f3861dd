#pragma once
// A document saved as an HTML page file with its pictures beside it.
#include <cstddef>

#include "platform/base/AnsiString.h"
#include "richdoc/export/ExportContext.h"

namespace richdoc {

// Saves data as the page fileName (css: HTML 4.01 with a style sheet, else with font tags), its
// pictures written as params say (Path, ImagesPrefix). The page replaces the old one whole; once
// it is in place, the pictures of this name the old page showed and the new one does not are
// removed when a save wrote them (they carry DVPictureFileMark) and may be written, so each save
// leaves one set and the user's own pictures stay. A save that fails removes the pictures it made
// and leaves the old page and its pictures as they were. False when the document could not be
// written as HTML; EStreamError when the page could not be written (EWriteError before anything
// is written when the name holds no file that may be replaced). sizeHint: the bytes the page may
// take; the page is written into that much room taken at once instead of growing into it.
bool SaveHTMLFile(TCustomDVData& data, const platform::AnsiString& fileName, TDVHTMLSaveParams& params, bool css,
                  size_t sizeHint = 0);

}  // namespace richdoc
