// fuzz-library: richdoc
// The stored document format from any bytes: the reader either loads or returns false, and
// whatever it loaded writes out, reads back and writes out again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "richdoc/data/PlainDVData.h"
#include "richdoc/dvf/DVFFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace richdoc;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (TDVOptions options : {TDVOptions(0), TDVOptions(dvoTagsArePChars)}) {
    TPlainDVData doc(nullptr);
    doc.SetOptions(options);
    doc.SetDVFOptions(dvfoIgnoreUnknownPicFmt);
    int index = 0, count = 0;
    InsertDVF(doc, bytes, index, count);
    if (doc.GetItemCount() > 0 && count != doc.GetItemCount() - 1) std::abort();
    const std::string first = SaveDVFToString(doc);
    TPlainDVData back(nullptr);
    back.SetOptions(options);
    int backIndex = 0, backCount = 0;
    if (!InsertDVF(back, first, backIndex, backCount)) std::abort();
    if (SaveDVFToString(back) != first) std::abort();
  }
  return 0;
}
