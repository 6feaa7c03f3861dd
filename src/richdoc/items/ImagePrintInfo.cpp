/*
 * Divides the printed piece of an item between pages. InitSplit has to run first: it makes one
 * part covering the whole piece, and each successful SplitLast cuts the last part in two. Part
 * heights are in device pixels and image bands in item rows, with RowAt converting between them.
 */
#include "richdoc/items/ImagePrintInfo.h"

#include <algorithm>

#include "platform/base/Rounding.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/items/CustomItemInfo.h"

namespace richdoc {

// The piece's Height is the item's box with spacing, scaled to the device: the ratio of the two
// converts rows and device pixels.
int TDVMultiImagePrintInfo::SpacingY() const {
  const int own = FItem.GetHeightWithSpacing();
  return own > 0 ? platform::MulDiv(FItem.GetVertSpacing(), Height, own) : 0;
}

int TDVMultiImagePrintInfo::MinHeightY() const {
  const int own = FItem.GetHeightWithSpacing();
  return FItem.MinHeightOnPage > 0 && own > 0 ? platform::MulDiv(FItem.MinHeightOnPage, Height, own) : 0;
}

int TDVMultiImagePrintInfo::RowAt(int y) const {
  const int rows = FItem.GetHeight();
  const int deviceRows = Height - 2 * SpacingY();
  if (rows <= 0 || deviceRows <= 0) return 0;
  // With 100 rows, a Height of 420 and spacing of 10, y = 210 gives 200 * 100 / 400 = row 50. The
  // clamp maps a y inside the spacing to the first or last edge.
  return std::clamp(platform::MulDiv(y - SpacingY(), rows, deviceRows), 0, rows);
}

bool TDVMultiImagePrintInfo::InitSplit() {
  PartsList.Clear();
  auto part = std::make_unique<TDVImagePrintPart>();
  part->Height = Height;
  part->ImgTop = 0;
  part->ImgHeight = std::max(0, FItem.GetHeight());
  PartsList.Add(std::move(part));
  return FItem.GetItemFlagForStyle(dvisfSplitOnPages, nullptr) && Height > 0;
}

bool TDVMultiImagePrintInfo::CanSplitFirst(int available) {
  const int minHeight = MinHeightY();
  return minHeight > 0 && available >= minHeight && Height - available >= minHeight;
}

bool TDVMultiImagePrintInfo::SplitLast(int available) {
  if (PartsList.Count() == 0) throw EDocViewError("Internal printing error");
  TDVImagePrintPart& last = *ImagePart(PartsList.Count() - 1);
  if (available >= last.Height) return false;
  int cut = available;
  if (const int minHeight = MinHeightY(); minHeight > 0) {
    // Cuts earlier than the page allows if the rest would be too low: with 1000 left, 950
    // available and a minimum of 100, the cut is at 900.
    cut = std::min(cut, last.Height - minHeight);
    if (cut < minHeight) return false;
  }
  if (cut <= 0) return false;
  int top = 0;  // the last part's top in the piece
  for (int i = 0; i + 1 < PartsList.Count(); ++i) top += PartsList.Items(i)->Height;
  auto rest = std::make_unique<TDVImagePrintPart>();
  rest->Height = last.Height - cut;
  rest->ImgTop = RowAt(top + cut);
  // Needs the last part's old ImgHeight, so it has to come before that is shortened below.
  rest->ImgHeight = last.ImgTop + last.ImgHeight - rest->ImgTop;
  last.Height = cut;
  last.ImgHeight = rest->ImgTop - last.ImgTop;
  PartsList.Add(std::move(rest));
  return true;
}

}  // namespace richdoc
