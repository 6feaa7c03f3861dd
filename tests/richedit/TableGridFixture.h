/*
 * Turns layout text into a grid and a grid back into such text, so that a test can compare whole
 * grids as strings. BuildGrid fills a TDVTableRows, the test changes it, and DescribeGrid and
 * GridIsSound then judge the result. When the grid records, TTestRecorder stores the opposite of
 * each step as a function and hands out a TTestParking for the cells or rows that a merge or
 * deletion takes out. Undo runs these functions from last to first. TableGridTest owns the style
 * sheet, the main document and the grid, each built on the one before.
 */
#pragma once
// Table grid tests: grids written and read as text, an invariant check, and an undo recorder that
// keeps the inverse of every recorded step so that an operation can be taken back and compared.
//
// Layout text: rows separated by "/", slots by spaces. A slot is "." (empty) or a cell: its text
// ("_" for none; "+" between paragraphs), then optionally ":RxC" (RowSpan x ColSpan), ",wN"
// (BestWidth) and ",hN" (BestHeight). "a:2x2 . c / . . f" is a 2x3 grid whose cell a covers four
// positions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/forms/Application.h"
#include "richdoc/data/PlainDVData.h"
#include "richdoc/styles/DVStyle.h"
#include "richedit/table/DVTableRows.h"

namespace richedit {

// A separator at the very end adds no empty part, and an empty string gives no parts at all,
// because getline finds nothing left to read. An empty last paragraph must therefore be written
// out, as in "a+_".
inline std::vector<std::string> SplitTableText(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) parts.push_back(part);
  return parts;
}

// Runs of blanks count as one separator, so the spaces that SplitTableText leaves around "/" make
// no empty slots.
inline std::vector<std::string> TableWords(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// The cell's texts joined by "+" ("_" for an empty text).
inline std::string CellLabel(const TDVTableCellData& cell) {
  std::string label;
  for (int i = 0; i < cell.GetItemCount(); ++i) {
    if (i > 0) label += "+";
    const std::string& text = cell.GetItemTextRaw(i);
    label += text.empty() ? "_" : text;
  }
  return label;
}

// Spans are written unless they are 1x1 and sizes unless they are 0, width before height. A layout
// in this short form, with single spaces, comes back from BuildGrid as the same string.
inline std::string DescribeGrid(const TDVTableRows& rows) {
  std::string out;
  for (int r = 0; r < rows.RowCount(); ++r) {
    if (r > 0) out += " / ";
    const TDVTableRow* row = rows.GetRow(r);
    for (int c = 0; c < row->Count(); ++c) {
      if (c > 0) out += " ";
      const TDVTableCellData* cell = row->GetCell(c);
      if (!cell) {
        out += ".";
        continue;
      }
      out += CellLabel(*cell);
      if (cell->RowSpan() != 1 || cell->ColSpan() != 1)
        out += ":" + std::to_string(cell->RowSpan()) + "x" + std::to_string(cell->ColSpan());
      if (cell->BestWidth() != 0) out += ",w" + std::to_string(cell->BestWidth());
      if (cell->BestHeight() != 0) out += ",h" + std::to_string(cell->BestHeight());
    }
  }
  return out;
}

// Fills a grid of the layout's size from the layout text (spans as written, even corrupt ones).
inline void BuildGrid(TDVTableRows& rows, const std::string& layout) {
  // The first row sets the column count, so a layout needs at least one row. A later row with
  // fewer slots makes slots.at() throw; extra slots in it are ignored.
  const std::vector<std::string> lines = SplitTableText(layout, '/');
  const int colCount = static_cast<int>(TableWords(lines[0]).size());
  rows.Reset(static_cast<int>(lines.size()), colCount);
  for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
    const std::vector<std::string> slots = TableWords(lines[static_cast<size_t>(r)]);
    for (int c = 0; c < colCount; ++c) {
      const std::string& slot = slots.at(static_cast<size_t>(c));
      if (slot == ".") {
        rows.GetRow(r)->PutCell(c, nullptr);
        continue;
      }
      TDVTableCellData* cell = rows.GetCell(r, c);
      const std::vector<std::string> fields = SplitTableText(slot, ',');
      const std::vector<std::string> head = SplitTableText(fields[0], ':');
      // A new cell comes with one empty text. A lone "_" keeps it as it is; for anything else it
      // is cleared first, so "a+_" ends with exactly two texts, "a" and an empty one.
      if (head[0] != "_") {
        cell->Clear();
        for (const std::string& text : SplitTableText(head[0], '+')) cell->AddText(text == "_" ? "" : text, 0, 0);
      }
      if (head.size() > 1) {
        // For "2x3" x is 1, so the row span is 2 and the column span 3.
        const size_t x = head[1].find('x');
        cell->SetRowSpan(std::stoi(head[1].substr(0, x)));
        cell->SetColSpan(std::stoi(head[1].substr(x + 1)));
      }
      for (size_t f = 1; f < fields.size(); ++f) {
        const int value = std::stoi(fields[f].substr(1));
        if (fields[f][0] == 'w')
          cell->SetBestWidth(value);
        else
          cell->SetBestHeight(value);
      }
    }
  }
}

// The grid's invariants, checked without the grid's own index: equal rows, spans inside the grid,
// every position covered by exactly one cell, cells linked to their rows, and GetMainCell agreeing.
inline ::testing::AssertionResult GridIsSound(const TDVTableRows& rows) {
  const int rowCount = rows.RowCount();
  const int colCount = rows.GetColCount();
  // Positions are numbered row by row: with 3 columns, position 1,2 has index 1 * 3 + 2 = 5. At
  // the same index, corner keeps the row and column of the cell that covers it.
  std::vector<const TDVTableCellData*> cover(static_cast<size_t>(rowCount * colCount), nullptr);
  std::vector<std::pair<int, int>> corner(cover.size());
  for (int r = 0; r < rowCount; ++r) {
    const TDVTableRow* row = rows.GetRow(r);
    if (row->Count() != colCount) return ::testing::AssertionFailure() << "row " << r << " has " << row->Count();
    if (row->Rows() != &rows) return ::testing::AssertionFailure() << "row " << r << " not linked";
    for (int c = 0; c < colCount; ++c) {
      const TDVTableCellData* cell = row->GetCell(c);
      if (!cell) continue;
      if (cell->Row() != row || cell->ParkedIn()) return ::testing::AssertionFailure() << "cell " << r << "," << c << " not linked";
      if (cell->GetItemCount() < 1) return ::testing::AssertionFailure() << "cell " << r << "," << c << " has no item";
      // This check must come before the marking below: a span past the last row would index
      // outside cover, and one past the last column would spill into the next row.
      if (cell->RowSpan() < 1 || cell->ColSpan() < 1 || r + cell->RowSpan() > rowCount ||
          c + cell->ColSpan() > colCount)
        return ::testing::AssertionFailure() << "cell " << r << "," << c << " spans past the grid";
      for (int rr = r; rr < r + cell->RowSpan(); ++rr)
        for (int cc = c; cc < c + cell->ColSpan(); ++cc) {
          const size_t at = static_cast<size_t>(rr * colCount + cc);
          if (cover[at]) return ::testing::AssertionFailure() << "position " << rr << "," << cc << " covered twice";
          cover[at] = cell;
          corner[at] = {r, c};
        }
    }
  }
  for (int r = 0; r < rowCount; ++r)
    for (int c = 0; c < colCount; ++c) {
      const size_t at = static_cast<size_t>(r * colCount + c);
      if (!cover[at]) return ::testing::AssertionFailure() << "position " << r << "," << c << " uncovered";
      // Both start at -1, which no corner has, so a GetMainCell that leaves them unset fails. It
      // takes the row first but gives back the column first.
      int mCol = -1, mRow = -1;
      if (rows.GetMainCell(r, c, mCol, mRow) != cover[at] || mRow != corner[at].first || mCol != corner[at].second)
        return ::testing::AssertionFailure() << "GetMainCell wrong at " << r << "," << c;
    }
  return ::testing::AssertionSuccess();
}

// A record that keeps rows and cells the grid parks.
class TTestParking : public TDVTableParking {
public:
  explicit TTestParking(richdoc::TCustomDVData* data) : FData(data) {}
  richdoc::TCustomDVData* GetParkingData() override { return FData; }
  void TakeRow(std::unique_ptr<TDVTableRow> row) override { Rows.push_back(std::move(row)); }
  // Relies on merged cells arriving in the order in which RecordMerge listed them: each fills the
  // next entry of Merged. With no entry left, as for deleted columns, a cell goes to Cells.
  void TakeCell(std::unique_ptr<TDVTableCellData> cell) override {
    if (NextMerged < Merged.size())
      Merged[NextMerged++].Cell = std::move(cell);
    else
      Cells.push_back(std::move(cell));
  }

  std::vector<std::unique_ptr<TDVTableRow>> Rows;
  std::vector<std::unique_ptr<TDVTableCellData>> Cells;
  std::vector<TDVTableMergedCell> Merged;
  size_t NextMerged = 0;

private:
  richdoc::TCustomDVData* FData;
};

// Records every step as its inverse; Undo runs them backwards with recording off.
class TTestRecorder : public TDVTableRecorder {
public:
  explicit TTestRecorder(richdoc::TCustomDVData* data) : FData(data) {}
  int UndoItemNo() override { return FReplaying ? -1 : 7; }
  void RecordTerminator(int, bool opening) override { Log.push_back(opening ? "open" : "close"); }
  void RecordSpan(int, int row, int col, bool isColSpan, int oldSpan) override {
    Log.push_back("span");
    // The step keeps copies of the position and the old value and looks the cell up when it runs,
    // because another cell object may be in that slot by then.
    Push([=](TDVTableRows& g) {
      if (isColSpan)
        g.GetCell(row, col)->SetColSpan(oldSpan);
      else
        g.GetCell(row, col)->SetRowSpan(oldSpan);
    });
  }
  void RecordCellIntProperty(int, int row, int col, const char* name, int32_t oldValue) override {
    // Copied because the step runs later, when the caller's character pointer may no longer be
    // valid.
    const std::string prop = name;
    Log.push_back(prop);
    Push([=](TDVTableRows& g) {
      if (prop == "BestWidth")
        g.GetCell(row, col)->SetBestWidth(oldValue);
      else
        g.GetCell(row, col)->SetBestHeight(oldValue);
    });
  }
  void RecordCellProperties(int, int row, int col, const TDVTableCellProps& old) override {
    Log.push_back("props");
    Push([=](TDVTableRows& g) {
      TDVTableCellData* cell = g.GetCell(row, col);
      cell->SetColor(old.Color);
      cell->SetBestWidth(old.BestWidth);
      cell->SetBestHeight(old.BestHeight);
      cell->SetVAlign(static_cast<TDVCellVAlign>(old.VAlign));
    });
  }
  void RecordInsertCell(int, int row, int col) override {
    Log.push_back("cell");
    // Throws after logging but before Push, so recording can fail midway with the earlier steps
    // still there to undo.
    if (ThrowOnInsertCell) throw std::runtime_error("recording failed");
    Push([=](TDVTableRows& g) { g.DeleteCellSlots(row, col, 1, 1); });
  }
  void RecordInsertEmptyCells(int, int row, int col, int rowCount, int colCount) override {
    Log.push_back("empty");
    Push([=](TDVTableRows& g) { g.DeleteCellSlots(row, col, rowCount, colCount); });
  }
  void RecordInsertRows(int, int index, int count) override {
    Log.push_back("rows");
    Push([=](TDVTableRows& g) { g.FreeRows(index, count); });
  }
  void RecordFreeEmptyCells(int, int row, int col, int rowCount, int colCount) override {
    Log.push_back("free");
    Push([=](TDVTableRows& g) { g.CreateCells(row, col, rowCount, colCount); });
  }
  void RecordSpreadOverEmptyCells(int, int row, int col, int colSpan) override {
    Log.push_back("spread");
    Push([=](TDVTableRows& g) { g.UnspreadOverEmptyCells(row, col, colSpan); });
  }
  void RecordSplitCellHorz(int, int row, int col, int atRow, int32_t oldBestHeight, bool) override {
    Log.push_back("splith");
    Push([=](TDVTableRows& g) { g.UnsplitCellHorz(row, col, oldBestHeight, atRow); });
  }
  void RecordSplitCellVert(int, int row, int col, int atCol, int32_t oldBestWidth, bool) override {
    Log.push_back("splitv");
    Push([=](TDVTableRows& g) { g.UnsplitCellVert(row, col, oldBestWidth, atCol); });
  }
  TDVTableParking* RecordMerge(int, int row, int col, int oldColSpan, int oldRowSpan, int32_t oldBestWidth, int,
                               int, const std::vector<TDVTableMergedCell>& absorbed) override {
    Log.push_back("merge");
    TTestParking* parking = NewParking();
    // The entries hold positions but no cells yet; those come through the returned parking. The
    // step reads parking->Merged when it runs and so finds them filled. The old spans arrive
    // column first, whereas UnmergeCells takes the row span first.
    for (const TDVTableMergedCell& m : absorbed) parking->Merged.push_back({m.Row, m.Col, m.ItemCount, nullptr});
    Push([=](TDVTableRows& g) { g.UnmergeCells(row, col, parking->Merged, oldRowSpan, oldColSpan, oldBestWidth); });
    return parking;
  }
  TDVTableParking* RecordDeleteRows(int, int index, int) override {
    Log.push_back("delrows");
    // Deleted rows are parked whole in Rows, while RecordDeleteCols collects single cells in
    // Cells, so each has its own Restore call.
    TTestParking* parking = NewParking();
    Push([=](TDVTableRows& g) { g.RestoreRows(index, parking->Rows); });
    return parking;
  }
  TDVTableParking* RecordDeleteCols(int, int index, int) override {
    Log.push_back("delcols");
    TTestParking* parking = NewParking();
    Push([=](TDVTableRows& g) { g.RestoreCols(index, parking->Cells); });
    return parking;
  }

  void Undo(TDVTableRows& grid) {
    FReplaying = true;
    // Each step's row and column numbers fit the grid as it was right after that step. After two
    // inserts at row 0, the second has to be taken out before the first one's numbers fit again.
    for (auto it = FSteps.rbegin(); it != FSteps.rend(); ++it) (*it)(grid);
    FSteps.clear();
    FReplaying = false;
  }

  std::vector<std::string> Log;
  // Held by pointer, since the recorded steps keep the addresses and the vector may move its
  // elements as it grows.
  std::vector<std::unique_ptr<TTestParking>> Parkings;
  bool ThrowOnInsertCell = false;

private:
  void Push(std::function<void(TDVTableRows&)> step) {
    // During Undo nothing may be added: FSteps is being walked, and a push could invalidate the
    // iterators.
    if (!FReplaying) FSteps.push_back(std::move(step));
  }
  TTestParking* NewParking() {
    Parkings.push_back(std::make_unique<TTestParking>(FData));
    return Parkings.back().get();
  }

  richdoc::TCustomDVData* FData;
  bool FReplaying = false;
  std::vector<std::function<void(TDVTableRows&)>> FSteps;
};

class TableGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetUi();
    // Main is given the style sheet and Grid the main document, so they are made in this order and
    // released in reverse in TearDown.
    Style = std::make_unique<richdoc::TDVStyle>(nullptr);
    Main = std::make_unique<richdoc::TPlainDVData>(Style.get());
    Grid = std::make_unique<TDVTableRows>(0, nullptr, Main.get(), 0);
  }
  void TearDown() override {
    Grid.reset();
    Main.reset();
    Style.reset();
    platform::ResetUi();
  }
  // Fills the same grid object anew, so cell pointers taken from an earlier layout must be fetched
  // again.
  TDVTableRows& Build(const std::string& layout) {
    BuildGrid(*Grid, layout);
    return *Grid;
  }

  std::unique_ptr<richdoc::TDVStyle> Style;
  std::unique_ptr<richdoc::TPlainDVData> Main;
  std::unique_ptr<TDVTableRows> Grid;
};

}  // namespace richedit
