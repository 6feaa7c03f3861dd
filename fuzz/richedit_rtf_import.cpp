// fuzz-library: richedit
// RTF read into a document by the editor's import, tables included: the read never raises and ends
// with one of its result codes, every table it builds (nested ones too) has a sound grid (each
// position covered by exactly one cell, no cell without an item), and the items it reports are
// the document's. The document is then laid out in a view 400 pixels wide and its first 300
// pixels painted, where hostile lengths and nesting would hang, overflow or run out of stack.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "PaintLoaded.h"
#include "platform/base/Stream.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/rtf/RTFReaderProperties.h"
#include "richedit/import/RTFImport.h"
#include "richedit/table/DVTableItemInfo.h"

namespace {

void CheckTables(const richdoc::TCustomDVData& data, int depth) {
  if (depth > 100) std::abort();
  for (int i = 0; i < data.GetItemCount(); ++i) {
    const auto* table = dynamic_cast<const richedit::TDVTableItemInfo*>(data.GetItem(i));
    if (!table) continue;
    const richedit::TDVTableRows& rows = table->Rows();
    if (rows.IsEmpty()) std::abort();
    int mRow = 0, mCol = 0;
    for (int r = 0; r < rows.RowCount(); ++r) {
      if (rows.GetRow(r)->Count() != rows.GetColCount()) std::abort();
      for (int c = 0; c < rows.GetColCount(); ++c) {
        try {
          rows.GetMainCell(r, c, mCol, mRow);
        } catch (const richdoc::EDocViewError&) {
          std::abort();
        }
        if (const richedit::TDVTableCellData* cell = rows.GetCell(r, c)) {
          if (cell->GetItemCount() == 0) std::abort();
          CheckTables(*cell, depth + 1);
        }
      }
    }
  }
}

// Reads the RTF into a view of its own, checks what was built, lays it out and paints what shows.
void ImportLayOutAndPaint(const uint8_t* data, size_t size) {
  PaintLoaded([data, size](TBitmapHostData& doc) {
    richdoc::TDVRTFReaderProperties settings;
    // The size's parity picks the style modes, so that each input is read once.
    if (size % 2 == 1) {
      settings.SetTextStyleMode(richdoc::dvrsAddIfNeeded);
      settings.SetParaStyleMode(richdoc::dvrsAddIfNeeded);
      settings.SetUnicodeMode(richdoc::dvruMixed);
    }
    platform::TMemoryStream stream;
    stream.WriteBuffer(data, static_cast<int64_t>(size));
    stream.SetPosition(0);
    richedit::TDVRTFImport import(settings);
    const richedit::TDVRTFImportResult r = import.ReadRTFIntoData(stream, doc, 0);
    // Code 11 would be an exception out of the import itself.
    if (r.Code >= richedit::rtf_ec_HandlerFailed || r.Code == richedit::rtf_ec_FileNotOpened) std::abort();
    if (r.Count != doc.GetItemCount()) std::abort();
    CheckTables(doc, 0);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetUpPaintingOnce([] {
    static const char first[] = "{\\rtf1 x}";
    ImportLayOutAndPaint(reinterpret_cast<const uint8_t*>(first), sizeof first - 1);
  });
  ImportLayOutAndPaint(data, size);
  return 0;
}
