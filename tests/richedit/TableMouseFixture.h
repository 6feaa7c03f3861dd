#pragma once
// Table mouse tests: a table laid out from grid text (TableGridFixture.h) as item 0 of an editor
// control (DocViewEditFixture.h) or of the plain view above it, driven by the mouse through the
// headless display. Points are given in table coordinates and pressed where the table stands.
#include <memory>
#include <string>

#include "DocViewEditFixture.h"
#include "TableGridFixture.h"
#include "richedit/table/DVTableItemInfo.h"

namespace richedit {

class TableMouseTest : public DocViewEditTest {
protected:
  // Without dvtoEditing a click on a cell selects instead of opening a cell editor.
  static constexpr TDVTableOptions NoEditing = DVTableOpt(dvtoRowSizing) | DVTableOpt(dvtoColSizing) |
                                               DVTableOpt(dvtoRowSelect) | DVTableOpt(dvtoColSelect);

  // The editor (or, with plain, the view above it) holds the table and a line of text, formatted.
  TDVTableItemInfo& LoadTable(const std::string& layout, TDVTableOptions options = NoEditing, bool plain = false) {
    TDVTableItemInfo::Register();
    Host = plain ? static_cast<richdoc::TCustomDocView*>(View) : Edit;
    Host->ClearDocument();
    auto table = std::make_unique<TDVTableItemInfo>(1, 1);
    BuildGrid(table->Rows(), layout);
    table->Options = options;
    TDVTableItemInfo& added = *table;
    richdoc::TCustomDVData& data = *Host->Data();
    platform::AnsiString text;
    table->NotifyInserting(&data, text);
    data.AddItem(text, std::move(table));
    added.NotifyInserted(&data, 0);
    data.AddText("end", 0, 0);
    Host->FormatDocument();
    Ed().Recorder().Clear();
    Driver.RunUntilIdle();
    return added;
  }
  TDVTableItemInfo& Table() const { return *static_cast<TDVTableItemInfo*>(Host->Data()->GetItem(0)); }

  // A point of the table on the screen.
  platform::TPoint At(int x, int y) const {
    int left = 0, top = 0;
    Host->Data()->GetItemClientPos(0, left, top);
    return Host->ClientToScreen({left + x, top + y});
  }
  // The centre of column (row) border k (1 .. count; count is the right or bottom edge) in table
  // coordinates, -1 when there is none.
  int BorderCentre(bool column, int k) const {
    const TDVTableItemInfo& t = Table();
    const int size = column ? t.Layout().Width : t.Layout().Height;
    int prev = 0, centre = 0;
    for (int pos = 0; pos <= size; ++pos)
      if ((column ? t.FindColumnBorder(pos, prev, centre) : t.FindRowBorder(pos, prev, centre)) == k) return centre;
    return -1;
  }
  int ColBorder(int k) const { return BorderCentre(true, k); }
  int RowBorder(int k) const { return BorderCentre(false, k); }
  // A left-button drag in table coordinates, moving through the points between.
  void DragIn(platform::TPoint from, platform::TPoint to, int steps = 4) {
    Driver.Drag(At(from.X, from.Y), At(to.X, to.Y), steps);
    Driver.RunUntilIdle();
  }
  void DragIn(platform::TPoint from, platform::TPoint to, int shiftKey, int steps) {
    Driver.KeyDown(shiftKey);
    DragIn(from, to, steps);
    Driver.KeyUp(shiftKey);
  }
  // The cells' selected marks, row by row: "x" selected, "-" not, "." no cell.
  std::string Marks() const {
    std::string out;
    const TDVTableRows& rows = Table().Rows();
    for (int r = 0; r < rows.RowCount(); ++r) {
      if (r > 0) out += "/";
      for (int c = 0; c < rows.GetRow(r)->Count(); ++c) {
        const TDVTableCellData* cell = rows.GetCell(r, c);
        out += !cell ? '.' : (cell->CellMarks() & dvcsSelected) ? 'x' : '-';
      }
    }
    return out;
  }
  // The selected range as "top,left rows x cols", or "none".
  std::string Range() {
    int top = 0, rows = 0, cols = 0, left = 0;
    if (!Table().GetSelectedRange(false, top, rows, cols, left)) return "none";
    return std::to_string(top) + "," + std::to_string(left) + " " + std::to_string(rows) + "x" + std::to_string(cols);
  }

  richdoc::TCustomDocView* Host = nullptr;
};

}  // namespace richedit
