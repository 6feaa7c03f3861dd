// fuzz-library: richedit
// The stored document format from any bytes, loaded as a whole document with every record kind
// taken in (background, layout, style sheet, properties, pictures, controls, image lists): the
// reader either loads or returns false, and whatever it loaded writes out, reads back and writes
// out again to the same bytes. Tables are taken in too. What loads is then laid out in a view
// 400 pixels wide and its first 300 pixels painted, where hostile lengths and nesting would hang,
// overflow or run out of stack.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "PaintLoaded.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "richdoc/background/DVBackground.h"
#include "richdoc/data/PlainDVData.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/support/CustomImageList.h"
#include "richedit/table/DVTableItemInfo.h"

namespace {

using namespace richdoc;

struct TImageList : TCustomImageList {
  TImageList() : TCustomImageList(nullptr) { SetTag(1); }
  int Width() const override { return 8; }
  int Height() const override { return 8; }
  int Count() const override { return 4; }
  void Draw(platform::TCanvas&, int, int, int) override {}
};

class TFuzzData : public TPlainDVData {
public:
  using TPlainDVData::TPlainDVData;
  TCustomImageList* DoDVFImageListNeeded(int32_t tag) override { return tag == 1 ? &FList : nullptr; }

private:
  TImageList FList;
};

constexpr TDVFOptions Load = dvfoLoadBack | dvfoLoadLayout | dvfoLoadDocProperties | dvfoIgnoreUnknownPicFmt |
                             dvfoIgnoreUnknownCtrls | dvfoConvLargeImageIdxToZero | dvfoConvUnknownStylesToZero;
constexpr TDVFOptions Save = dvfoSavePicturesBody | dvfoSaveControlsBody | dvfoSaveBack | dvfoSaveTextStyles |
                             dvfoSaveParaStyles | dvfoSaveLayout | dvfoSaveDocProperties;

// Loads bytes into a fresh document over a fresh sheet and writes it out again.
bool RoundTrip(std::string_view bytes, TDVOptions options, TDVFOptions binary, std::string& out) {
  TDVStyle sheet(nullptr);
  TFuzzData doc(&sheet);
  doc.SetOptions(options);
  doc.SetDVFOptions(Load | Save | binary);
  doc.SetState(dvstMainViewDocument);
  TDVBackground background;
  TDVFLayout layout;
  TDVFInsertion ins;
  ins.Index = 0;
  ins.WholeDocument = true;
  ins.Background = &background;
  ins.Layout = &layout;
  const bool ok = InsertDVF(doc, bytes, ins);
  if (doc.GetItemCount() > 0 && ins.Count != doc.GetItemCount() - 1) std::abort();
  TDVFSaveOptions save;
  save.Background = &background;
  save.Layout = &layout;
  save.Color = ins.Color;
  out = SaveDVFToString(doc, save);
  return ok;
}

// Loads bytes into a view of its own, lays it out and paints what shows.
void LayOutAndPaint(std::string_view bytes) {
  PaintLoaded([bytes](TBitmapHostData& view) {
    view.DVFOptions = Load;
    TDVFInsertion ins;
    ins.Index = 0;
    ins.WholeDocument = true;
    InsertDVF(view, bytes, ins);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetUpPaintingOnce([] {
    richedit::TDVTableItemInfo::Register();
    LayOutAndPaint("-8 1 3\r\n0 1 0 0 0 0\r\nx\r\n");
  });
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  int round = 0;
  for (TDVOptions options : {TDVOptions(0), TDVOptions(dvoTagsArePChars)}) {
    const TDVFOptions binary = round++ % 2 ? TDVFOptions(dvfoSaveBinary) : TDVFOptions(0);
    std::string first, second;
    RoundTrip(bytes, options, binary, first);
    if (!RoundTrip(first, options, binary, second)) std::abort();
    if (second != first) std::abort();
  }
  LayOutAndPaint(bytes);
  return 0;
}
