#pragma once
// ThtmlTable: the section of an HTML table. It owns its rows of cells and a caption, works out
// its grid (spans), its column widths from the cells' minimum and maximum widths and from pixel
// and percent widths, lays out rows and cells, paints backgrounds and 3-D borders, and passes
// hit tests, cursor, find and copy on to its cells.
#include <cstdint>
#include <memory>
#include <vector>

#include "htmlview/layout/CellObj.h"
#include "htmlview/layout/HtmlTables.h"
#include "htmlview/layout/SectionBase.h"
#include "htmlview/layout/TableColumns.h"
#include "htmlview/layout/TableRow.h"

namespace htmlview {

class ThtmlTable : public TSectionBase {
public:
  static constexpr int MaxCols = 200;

  // level: the list level the table sits at (its layout does not depend on it);
  // justify: the builder's alignment, which ALIGN overrides;
  // outerCell: the cell the table sits in (for its colour); attributes: the TABLE tag's.
  ThtmlTable(TSectionList* master, int level, TCell* outerCell, TJustify justify, const TAttributeList& attributes);
  ~ThtmlTable() override;

  void AddRow(std::unique_ptr<TCellList> row) { FRows.push_back(std::move(row)); }
  // Whether the grid (column and row spans worked out) has more than MaxCols columns: then the
  // table cannot be laid out, and its layout raises EProcessError.
  bool TooWide();
  // Frees the rows and the caption of a table that is too wide (or known to become so): nothing of
  // it would be shown. Its layout still raises.
  void DropCells();
  std::vector<std::unique_ptr<TCellList>>& Rows() { return FRows; }
  TCellObj& Caption() { return *FCaption; }
  bool TopCaption() const { return FTopCaption; }
  void SetTopCaption(bool value) { FTopCaption = value; }

  bool Border() const { return FBorder; }
  int32_t CellPadding() const { return FCellPadding; }
  int32_t CellSpacing() const { return FCellSpacing; }
  TJustify Justify() const { return FJustify; }
  bool Floating() const { return FFloating; }
  int32_t SpecWidth() const { return FSpecWidth; }  // pixels, or tenths of a percent
  bool WidthAsPercent() const { return FWidthAsPercent; }
  int32_t SpecHeight() const { return FSpecHeight; }
  bool HeightAsPercent() const { return FHeightAsPercent; }
  int32_t HSpace() const { return FHSpace; }
  int32_t VSpace() const { return FVSpace; }
  bool BkGnd() const { return FBkGnd; }
  platform::TColor BkColor() const { return FBkColor; }
  bool HasBorderColor() const { return FHasBorderColor; }
  platform::TColor BorderColor() const { return FBorderColor; }

  // After the first measurement or layout.
  int NumCols() const { return FNumCols; }
  const TIntArray& Widths() const { return FWidths; }
  int32_t TableWidth() const { return FTableWidth; }
  int32_t TableHeight() const { return FTableHeight; }
  int32_t CaptionHeight() const { return FCaptionHeight; }
  // Where the table starts in its cell, and its rows within the table.
  int32_t Indent() const { return FIndent; }
  int32_t RowsX() const { return FRowsX; }

  void AppendSelection(SelTextCount& sink) override;
  int32_t LayOut(platform::TCanvas* canvas, int32_t y, int32_t& curs, int32_t& maxWidth,
                 IndentManagerBasic& im) override;
  int32_t Paint(platform::TCanvas* canvas, const platform::TRect& clip, int32_t y, int32_t x,
                IndentManagerBasic& im) override;
  bool LinkAt(int32_t x, int32_t y, TLinkHit& hit) override;
  bool ObjectAt(int32_t x, int32_t y, platform::TObject*& obj) override;
  int32_t CursorAt(platform::TCanvas* canvas, int32_t x, int32_t y) override;
  int32_t FindText(const platform::AnsiString& text, int32_t from, bool backwards) override;
  int32_t CursorToSource(int32_t cursor) override;
  int32_t SourceToCursor(int32_t source, bool backwards) override;
  bool CursorToPoint(int32_t cursor, int32_t& x, int32_t& y) override;
  bool CharAt(int32_t cursor, char& ch) override;
  void Refresh() override;
  void MeasureWidths(platform::TCanvas* canvas, int32_t& minWidth, int32_t& maxWidth) override;

private:
  // A cell with the column it starts in, the row it starts in and its place after layout.
  struct TPlaced {
    TCellObj* Obj = nullptr;
    int Col = 0;
    int Row = 0;
    int32_t X = 0;  // the spanned columns' left, from the rows' left
  };
  void Initialize();
  // Works the grid out once: the slots that spans cover, and the number of columns.
  void PlaceSlots();
  void InsertSpanSlots(TCellList& row);
  void FillRowSpans();
  std::vector<TPlaced> RealCells() const;
  int32_t SpacingSum() const { return 2 * FCellPadding + FCellSpacing; }
  void MeasureCell(platform::TCanvas* canvas, TCellObj& cell, int32_t& mn, int32_t& mx) const;
  void GetMinMaxAbs(platform::TCanvas* canvas, TIntArray& mins, TIntArray& maxs);
  void GetMinMaxPercent(platform::TCanvas* canvas, TIntArray& mins, TIntArray& maxs, TIntArray& percents);
  bool UsesPercentArrays() const { return !FHasPixels || FSpecWidth > 0; }
  // The columns' minimum and maximum widths (and percents, with the percent-aware arrays).
  void MeasureColumns(platform::TCanvas* canvas);
  void FindColumnWidths(platform::TCanvas* canvas, int32_t room);
  void FindRowHeights(platform::TCanvas* canvas, int32_t y);
  void PlaceCells(platform::TCanvas* canvas, int32_t top, int32_t& curs);
  int32_t SpannedWidth(const TPlaced& p) const;
  int32_t RowTop(int row) const;  // from the rows' top
  // The cells in their copy and search order: caption on top, rows, caption at the bottom.
  std::vector<TCell*> CellsInOrder();
  // The cell under a document point, with the X its content starts at; null when none.
  TCell* CellAtPoint(int32_t x, int32_t y, int32_t& contentX);
  int32_t ContentX(const TPlaced& p) const;
  // The tables directly inside the cells must work their widths out again.
  void InvalidateNested();

  std::vector<std::unique_ptr<TCellList>> FRows;
  std::unique_ptr<TCellObj> FCaption;
  bool FTopCaption = true;
  bool FBorder = false;
  int32_t FCellPadding = 1;
  int32_t FCellSpacing = 2;
  TJustify FJustify = jsLeft;
  bool FFloating = false;
  int32_t FSpecWidth = 0;
  bool FWidthAsPercent = false;
  int32_t FSpecHeight = 0;
  bool FHeightAsPercent = false;
  bool FBkGnd = false;
  platform::TColor FBkColor = platform::clNone;
  bool FHasBorderColor = false;
  platform::TColor FBorderColor = platform::clNone;
  int32_t FHSpace = 5;
  int32_t FVSpace = 0;
  TCell* FOuterCell = nullptr;

  int FNumCols = 0;
  bool FSlotsPlaced = false;
  bool FInitialized = false;
  bool FHasPixels = false;
  TIntArray FWidths;
  TIntArray FColMins, FColMaxs, FColPercents;
  // The outer table layout the columns were measured in (0: none): every table around this one
  // measures it again, so nesting would multiply the work.
  uint64_t FColumnsMeasuredIn = 0;
  TIntArray FRowHeights;
  TIntArray FRowTops;  // each row's top below the first's
  std::vector<TPlaced> FPlaced;

  int32_t FTableWidth = 0;
  int32_t FRowsWidth = 0;
  int32_t FRowsX = 0;
  int32_t FCaptionHeight = 0;
  int32_t FRowsHeight = 0;
  int32_t FTableHeight = 0;
  int32_t FIndent = 0;    // X of the table in its cell at layout
  int32_t FTopY = 0;      // document Y of the table's top at layout
  int32_t FPaintX = 0;    // X of the table at the last paint
  int32_t FRowsTop = 0;   // the rows' top below the table's top
  // Column widths and row heights of the last layout, kept while the table encloses us: a table
  // lays each cell out twice, so nested tables would otherwise cost twice per level.
  bool FLayoutValid = false;
  int32_t FLastRoom = -1;
};

}  // namespace htmlview
