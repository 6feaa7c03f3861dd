#pragma once
// What the import of RTF tables gathers row by row for a table's own measures, and the measures a
// finished table gets from it. (The rows and cells themselves are not assembled yet: without a
// table handler the reader's cells arrive as paragraphs. This is where the table import starts.)
#include <cstdint>

namespace richedit {

// A table's measures in pixels; -1 spacing: none given.
struct TDVRTFTableMeasures {
  int CellPadding = 0;
  int CellHSpacing = -1, BorderHSpacing = -1;
  int CellVSpacing = -1, BorderVSpacing = -1;
  int BorderWidth = 0, CellBorderWidth = 0;
  int BestWidth = 0;  // pixels; negative: percent
};

class TDVRTFTableSums {
public:
  // Twips as read; negative spacings count as not given.
  void AddTableBorder(int32_t width);
  void AddCellBorder(int32_t width);
  void AddPadding(int32_t padding);
  void AddHorizontalSpacing(int32_t spacing);
  void AddVerticalSpacing(int32_t spacing);
  void SetFirstTopSpacing(int32_t spacing);
  void SetLastBottomSpacing(int32_t spacing);
  // The width of the widest row: twips, or negated fiftieths of a percent.
  int32_t PreferredWidth = 0;

  // The measures of a table of rows rows. An average over nothing is 0 (a table without borders or
  // paddings), and a border averaging above 4 twips is at least 1 pixel wide.
  TDVRTFTableMeasures Finish(int rows, double pixelsPerTwip) const;

private:
  int64_t FTableBorderSum = 0, FCellBorderSum = 0, FPaddingSum = 0;
  int32_t FTableBorderCount = 0, FCellBorderCount = 0, FPaddingCount = 0;
  int64_t FHorizontalSum = 0, FVerticalSum = 0;
  int32_t FFirstTop = 0, FLastBottom = 0;
  bool FHorizontalGiven = false, FVerticalGiven = false;
};

}  // namespace richedit
