#pragma once
// Table undo tests: a table laid out from grid text (TableGridFixture.h) put into an editor's
// document, and a dump of its grid, cell contents and cell properties to compare states.
#include <memory>
#include <string>

#include "TableGridFixture.h"
#include "UndoFixture.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "richedit/table/DVTableItemInfo.h"

namespace richedit {

class TableUndoTest : public EditDataTest {
protected:
  // The editor's document holds this table (item 0) and a line of text, formatted.
  TDVTableItemInfo& LoadTable(const std::string& layout) {
    TDVTableItemInfo::Register();
    Editor->ClearDocument();
    auto table = std::make_unique<TDVTableItemInfo>(1, 1);
    BuildGrid(table->Rows(), layout);
    TDVTableItemInfo& added = *table;
    platform::AnsiString text;
    table->NotifyInserting(&Ed(), text);
    Ed().AddItem(text, std::move(table));
    added.NotifyInserted(&Ed(), Ed().GetItemCount() - 1);
    // A line below the table: where it stands shows the table's height.
    Ed().AddText("end", 0, 0);
    Editor->FormatDocument();
    Driver.RunUntilIdle();
    return added;
  }

  TDVTableItemInfo& Table() const { return *static_cast<TDVTableItemInfo*>(Ed().GetItem(0)); }

  // The grid with contents and sizes, then every cell's other properties.
  static std::string State(const TDVTableItemInfo& table) {
    std::string out = DescribeGrid(table.Rows()) + " |";
    const TDVTableRows& rows = table.Rows();
    for (int r = 0; r < rows.RowCount(); ++r)
      for (int c = 0; c < rows.GetRow(r)->Count(); ++c) {
        const TDVTableCellData* cell = rows.GetCell(r, c);
        if (!cell) continue;
        const richdoc::TDVBooleanRect& b = cell->VisibleBorders();
        out += " " + std::to_string(cell->Color()) + "/" + std::to_string(cell->BorderColor()) + "/" +
               std::to_string(cell->BorderLightColor()) + "/v" + std::to_string(cell->VAlign()) + "/b" +
               std::to_string(b.Left()) + std::to_string(b.Top()) + std::to_string(b.Right()) +
               std::to_string(b.Bottom()) + "/bg" + std::to_string(cell->BackgroundStyle()) +
               (cell->BackgroundImage() ? "+img" + std::to_string(cell->BackgroundImage()->Width()) : "");
      }
    return out;
  }

  int UndoGroups() const { return Rec().UndoList().Count(); }

  // A small picture of the given width.
  static std::unique_ptr<platform::TBitmap> Picture(int width) {
    auto bitmap = std::make_unique<platform::TBitmap>();
    bitmap->SetSize(width, 3);
    return bitmap;
  }
};

}  // namespace richedit
