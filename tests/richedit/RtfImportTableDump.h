#pragma once
// Tables read from RTF, written as text for comparisons: the grid with each cell's texts and span
// ("a:1x2 . / b c": rows separated by "/", "." a slot covered by a merged cell, "+" between a
// cell's items, "_" an empty text, a nested table in brackets), and the table's and a cell's own
// properties.
#include <cstdio>
#include <string>

#include "platform/base/CodePage.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"
#include "richedit/table/DVTableItemInfo.h"

namespace richedit {

inline std::string ImportedColor(platform::TColor c) {
  if (c == platform::clNone) return "none";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c));
  return buf;
}

inline std::string ImportedGrid(const TDVTableItemInfo& table);

// The cell's items: texts in UTF-8 joined by "+" ("_" for an empty text), nested tables in brackets.
inline std::string ImportedCellText(const richdoc::TCustomDVData& cell) {
  std::string label;
  for (int i = 0; i < cell.GetItemCount(); ++i) {
    if (i > 0) label += "+";
    const richdoc::TCustomDVItemInfo& item = *cell.GetItem(i);
    if (const auto* nested = dynamic_cast<const TDVTableItemInfo*>(&item)) {
      label += "[" + ImportedGrid(*nested) + "]";
      continue;
    }
    const std::string& raw = cell.GetItemTextRaw(i);
    const std::string wide = richdoc::IsUnicodeItem(item.ItemOptions)
                                 ? raw
                                 : richdoc::AnsiToRawUnicode(cell.GetStyleCodePage(item.StyleNo), raw);
    const std::string text = platform::Utf16ToUtf8(richdoc::RawUnicodeToWide(wide));
    label += text.empty() ? "_" : text;
  }
  return label;
}

inline std::string ImportedGrid(const TDVTableItemInfo& table) {
  std::string out;
  const TDVTableRows& rows = table.Rows();
  for (int r = 0; r < rows.RowCount(); ++r) {
    if (r > 0) out += " / ";
    for (int c = 0; c < rows.GetRow(r)->Count(); ++c) {
      if (c > 0) out += " ";
      const TDVTableCellData* cell = rows.GetCell(r, c);
      if (!cell) {
        out += ".";
        continue;
      }
      out += ImportedCellText(*cell);
      if (cell->RowSpan() != 1 || cell->ColSpan() != 1)
        out += ":" + std::to_string(cell->RowSpan()) + "x" + std::to_string(cell->ColSpan());
    }
  }
  return out;
}

inline std::string DescribeImportedTable(const TDVTableItemInfo& t) {
  return std::to_string(t.Rows().RowCount()) + "x" + std::to_string(t.Rows().GetColCount()) + " width " +
         std::to_string(t.BestWidth) + " heading " + std::to_string(t.HeadingRowCount) + " border " +
         std::to_string(t.BorderWidth) + "/" + std::to_string(t.BorderStyle) + " " + ImportedColor(t.BorderColor) + " " +
         ImportedColor(t.BorderLightColor) + " cellborder " + std::to_string(t.CellBorderWidth) + "/" +
         std::to_string(t.CellBorderStyle) + " padding " + std::to_string(t.CellPadding) + " spacing " +
         std::to_string(t.CellHSpacing) + "," + std::to_string(t.CellVSpacing) + "," + std::to_string(t.BorderHSpacing) +
         "," + std::to_string(t.BorderVSpacing) + " color " + ImportedColor(t.Color) +
         (t.HasOption(dvtoHideGridLines) ? " nogrid" : "");
}

inline std::string DescribeImportedCell(const TDVTableCellData& cell) {
  const richdoc::TDVBooleanRect& b = cell.VisibleBorders();
  return std::to_string(cell.RowSpan()) + "x" + std::to_string(cell.ColSpan()) + " w" +
         std::to_string(cell.BestWidth()) + " h" + std::to_string(cell.BestHeight()) + " valign " +
         std::to_string(cell.VAlign()) + " color " + ImportedColor(cell.Color()) + " borders " +
         (b.Left() ? "l" : "") + (b.Top() ? "t" : "") + (b.Right() ? "r" : "") + (b.Bottom() ? "b" : "") + " " +
         ImportedColor(cell.BorderColor()) + " " + ImportedColor(cell.BorderLightColor());
}

}  // namespace richedit
