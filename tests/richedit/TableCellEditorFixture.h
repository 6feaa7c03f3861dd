#pragma once
// Cell editor tests: an editor whose document is a paragraph "before", a table and a paragraph
// "after" (items 0, 1 and 2), with cell editors opened by the table's own calls and driven by
// keys, the mouse and the message queue as a user would.
#include <memory>
#include <string>

#include "DocViewEditFixture.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "richedit/table/DVTableCellData.h"
#include "richedit/celledit/DVTableInplaceEdit.h"
#include "richedit/table/DVTableItemInfo.h"

namespace richedit {

class TableCellEditorTest : public DocViewEditTest {
protected:
  void SetUp() override {
    DocViewEditTest::SetUp();
    TDVTableItemInfo::Register();
  }

  // The document before | table | after; cells hold "r<row>c<col>" unless empty.
  TDVTableItemInfo& LoadTable(int rows, int cols, bool empty = false) {
    Edit->ClearDocument();
    Edit->AddTextParagraph("before", 0);
    auto table = std::make_unique<TDVTableItemInfo>(rows, cols);
    TDVTableItemInfo& added = *table;
    added.Color = platform::clWhite;
    for (int r = 0; r < rows && !empty; ++r)
      for (int c = 0; c < cols; ++c) {
        TDVTableCellData& cell = *added.GetCell(r, c);
        cell.Clear();
        cell.AddText("r" + std::to_string(r) + "c" + std::to_string(c), 0, 0);
      }
    InsertTable(Ed(), std::move(table));
    Edit->AddTextParagraph("after", 0);
    Edit->FormatDocument();
    Ed().SetSelectionBounds(0, 1, 0, 1);
    Ed().Recorder().Clear();
    Driver.RunUntilIdle();
    return added;
  }

  // Appends table to data as its own paragraph.
  static TDVTableItemInfo& InsertTable(richdoc::TCustomDVData& data, std::unique_ptr<TDVTableItemInfo> table) {
    TDVTableItemInfo& added = *table;
    platform::AnsiString text;
    table->NotifyInserting(&data, text);
    data.AddItem(text, std::move(table));
    added.NotifyInserted(&data, data.GetItemCount() - 1);
    return added;
  }

  // The document's table (1 x 2) with a table of one cell holding "inner" in its cell (0, 0).
  struct NestedTables {
    TDVTableItemInfo* Outer;
    TDVTableItemInfo* Inner;
  };
  NestedTables LoadNested() {
    TDVTableItemInfo& outer = LoadTable(1, 2);
    TDVTableCellData& cell = *outer.GetCell(0, 0);
    cell.Clear();
    auto inner = std::make_unique<TDVTableItemInfo>(1, 1);
    TDVTableCellData& innerCell = *inner->GetCell(0, 0);
    innerCell.Clear();
    innerCell.AddText("inner", 0, 0);
    TDVTableItemInfo& added = InsertTable(cell, std::move(inner));
    outer.Changed();
    Edit->FormatDocument();
    Pump();
    return {&outer, &added};
  }

  TDVTableItemInfo& Table() const { return static_cast<TDVTableItemInfo&>(*Ed().GetItem(1)); }

  // The open editor of the table, null when none.
  TDVTableInplaceEdit* Editor(const TDVTableItemInfo& table) const {
    int row = -1, col = -1;
    return table.GetEditedCell(row, col);
  }
  TDVTableInplaceEdit* Editor() const { return Editor(Table()); }
  std::string EditedCell(const TDVTableItemInfo& table) const {
    int row = -1, col = -1;
    return table.GetEditedCell(row, col) ? std::to_string(row) + "," + std::to_string(col) : "none";
  }

  // The text of a cell's content (where it lives now), items joined by "+".
  static std::string CellText(TDVTableCellData& cell) {
    richdoc::TCustomDVData& data = *cell.GetActiveData();
    std::string out;
    for (int i = 0; i < data.GetItemCount(); ++i) {
      if (i > 0) out += "+";
      out += data.GetItemTextRaw(i);
    }
    return out;
  }
  // Every cell's text, rows by "/", cells by "|".
  std::string CellsDump(TDVTableItemInfo& table) const {
    std::string out;
    for (int r = 0; r < table.Rows().RowCount(); ++r) {
      if (r > 0) out += "/";
      for (int c = 0; c < table.Rows().GetRow(r)->Count(); ++c) {
        if (c > 0) out += "|";
        if (TDVTableCellData* cell = table.GetCell(r, c)) out += CellText(*cell);
      }
    }
    return out;
  }
  void Pump() { Driver.RunUntilIdle(); }

  // The screen before and after the editor of table's cell (row, col) opened: inside the editor's
  // rim (the caret's columns aside) the pixels that differ, and those of colour after it opened.
  struct TUnderEditor {
    int Differing = 0, OfColour = 0;
    std::shared_ptr<platform::TDib> After;
    platform::TPoint Origin;  // the editor's top-left on the screen
  };
  TUnderEditor OpenEditorAndCompare(TDVTableItemInfo& table, int row, int col, platform::TColor colour) {
    TUnderEditor out;
    Edit->Invalidate();
    Pump();
    const auto before = Driver.Screenshot();
    table.EditCell(row, col);
    if (!Editor()) {
      ADD_FAILURE() << "no editor opened";
      return out;
    }
    Editor()->Invalidate();
    Pump();
    out.After = Driver.Screenshot();
    const platform::TRect box = Editor()->BoundsRect();
    out.Origin = Edit->ClientToScreen({box.Left, box.Top});
    platform::TPoint caret;
    EXPECT_TRUE(platform::GetCaretPos(&caret));
    for (int y = 1; y < box.Height() - 1; ++y)
      for (int x = 1; x < box.Width() - 1; ++x) {
        if (x >= caret.X - 1 && x <= caret.X + 2) continue;
        const platform::TColor pixel = out.After->PixelColor(out.Origin.X + x, out.Origin.Y + y);
        if (before->PixelColor(out.Origin.X + x, out.Origin.Y + y) != pixel) ++out.Differing;
        if (pixel == platform::ColorToRGB(colour)) ++out.OfColour;
      }
    return out;
  }
};

}  // namespace richedit
