#include "richedit/import/RTFImportTables.h"

#include <cmath>

namespace richedit {

void TDVRTFTableSums::AddTableBorder(int32_t width) {
  FTableBorderSum += width;
  ++FTableBorderCount;
}

void TDVRTFTableSums::AddCellBorder(int32_t width) {
  FCellBorderSum += width;
  ++FCellBorderCount;
}

void TDVRTFTableSums::AddPadding(int32_t padding) {
  FPaddingSum += padding;
  ++FPaddingCount;
}

void TDVRTFTableSums::AddHorizontalSpacing(int32_t spacing) {
  if (spacing < 0) return;
  FHorizontalSum += spacing;
  FHorizontalGiven = true;
}

void TDVRTFTableSums::AddVerticalSpacing(int32_t spacing) {
  if (spacing < 0) return;
  FVerticalSum += spacing;
  FVerticalGiven = true;
}

void TDVRTFTableSums::SetFirstTopSpacing(int32_t spacing) {
  if (spacing < 0) return;
  FFirstTop = spacing;
  FVerticalGiven = true;
}

void TDVRTFTableSums::SetLastBottomSpacing(int32_t spacing) {
  if (spacing < 0) return;
  FLastBottom = spacing;
  FVerticalGiven = true;
}

TDVRTFTableMeasures TDVRTFTableSums::Finish(int rows, double pixelsPerTwip) const {
  const auto pixels = [pixelsPerTwip](double twips) { return static_cast<int>(std::lround(twips * pixelsPerTwip)); };
  // Averages over no border at all are 0, not a division by zero.
  const auto averageWidth = [&pixels](int64_t sum, int32_t count) {
    if (count <= 0) return 0;
    const double twips = static_cast<double>(sum) / count;
    const int width = pixels(twips);
    return twips > 4 && width < 1 ? 1 : width;
  };
  TDVRTFTableMeasures m;
  m.CellPadding = FPaddingCount > 0 ? pixels(static_cast<double>(FPaddingSum) / FPaddingCount) : 0;
  if (FVerticalGiven) {
    if (rows > 1) m.CellVSpacing = pixels(static_cast<double>(FVerticalSum) / (rows - 1));
    m.BorderVSpacing = pixels(static_cast<double>(FFirstTop) + FLastBottom);
  }
  if (FHorizontalGiven) {
    m.CellHSpacing = rows > 0 ? pixels(static_cast<double>(FHorizontalSum) / rows) : 0;
    m.BorderHSpacing = m.CellHSpacing;
  }
  m.CellBorderWidth = averageWidth(FCellBorderSum, FCellBorderCount);
  m.BorderWidth = averageWidth(FTableBorderSum, FTableBorderCount);
  if (PreferredWidth > 0) {
    const double border = FTableBorderCount > 0 ? static_cast<double>(FTableBorderSum) / FTableBorderCount : 0.0;
    m.BestWidth = pixels(PreferredWidth - border);
  } else if (PreferredWidth < 0) {
    m.BestWidth = PreferredWidth / 50;
  }
  if (!FHorizontalGiven && !FVerticalGiven && m.BorderWidth == m.CellBorderWidth) {
    m.BorderWidth = 0;
    m.BorderHSpacing = m.BorderVSpacing = 0;
  }
  return m;
}

}  // namespace richedit
