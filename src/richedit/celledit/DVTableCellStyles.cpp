// Styles given to the cells: a hidden editor takes each cell's content in turn, selects it all and
// runs the editor's own style operation on it; the cells' undo groups become one record of the
// document's undo, which replays them cell by cell.
#include <memory>

#include "platform/base/ScopeGuard.h"
#include "richedit/editor/DocViewEdit.h"
#include "richedit/editor/EditDVData.h"
#include "richedit/table/DVTableCellData.h"
#include "richedit/table/DVTableHost.h"
#include "richedit/celledit/DVTableInplaceEdit.h"
#include "richedit/table/DVTableItemInfo.h"
#include "richedit/table/DVTableUndo.h"

namespace richedit {

bool TDVTableItemInfo::ApplyToCells(TDVCellStyleKind kind, int32_t argument, bool selectedOnly,
                                    const TDVStyleConversionProc& conversion) {
  if (!HasOption(dvtoEditing) || !EditData()) return false;
  if (!selectedOnly) return RestyleCells(kind, argument, false, conversion);
  if (!HasInnerSelection() || !CanChange()) return false;
  bool changed = false;
  ChangeInUndoGroup([&] { changed = RestyleCells(kind, argument, true, conversion); });
  return changed;
}

bool TDVTableItemInfo::RestyleCells(TDVCellStyleKind kind, int32_t argument, bool selectedOnly,
                                    const TDVStyleConversionProc& conversion) {
  TDVTableHost* host = EditData();
  if (!host) return false;
  TCustomDocViewEdit* hostEditor = EditorControlOf(host);
  // The hidden editor is freed on every way out; it gives each cell its content back itself.
  TDVTableInplaceEdit editor(nullptr);
  const platform::TScopeGuard forget([&editor] { editor.ForgetCell(); });
  if (hostEditor) {
    editor.SetParent(hostEditor);
    editor.SetEditorOptions(hostEditor->EditorOptions());
    editor.SetUndoLimit(hostEditor->UndoLimit() != 0 ? -1 : 0);
  }
  editor.SetHost(MainDVData());
  TDVEditDVData& data = editor.EditData();
  data.StyleConversion() = conversion;
  TDVUndoList& groups = data.Recorder().UndoList();
  auto record = std::make_unique<TDVUndoMultiCellsModify>(UndoItemNo(), false,
                                                          std::make_unique<TDVUndoList>(&host->TableUndo().Data()));
  const bool recording = groups.Limit() != 0;
  bool changed = false;
  for (int r = 0; r < FRows->RowCount(); ++r)
    for (int c = 0; c < FRows->GetRow(r)->Count(); ++c) {
      TDVTableCellData* cell = FRows->GetCell(r, c);
      if (!cell || (selectedOnly && !(cell->CellMarks() & dvcsSelected))) continue;
      bool allow = true;
      if (OnCellEditing) OnCellEditing(this, r, c, true, allow);
      if (!allow) continue;
      data.Clear();
      MoveCellItems(data, *cell);
      editor.SetCell(r, c, CellPadding, this);
      editor.FormatDocument();
      data.SelectAll();
      switch (kind) {
        case dvcskTextConversion: data.ApplyTextStyleConversion(argument); break;
        case dvcskParaStyle:
        case dvcskParaConversion:
          data.BeginUndoSequence(dvukParaStyle, false);
          data.ApplyParaStyle(argument, kind == dvcskParaConversion);
          break;
      }
      data.Recorder().UndoList().DropEmptyLastGroup();
      // Without undo what changed is unknown: the table is laid out again all the same.
      if (!recording || groups.Count() > 0) changed = true;
      if (groups.Count() > 0) {
        record->RowList.push_back(r);
        record->ColList.push_back(c);
        record->CountList.push_back(groups.Count());
        groups.MoveGroupsTo(*record->Inner);
      }
      MoveCellItems(*cell, data);
      if (cell->GetItemCount() == 0) cell->AddText("", 0, 0);
    }
  if (!changed) return false;
  Changed();
  if (record->Inner->Count() > 0 && record->ItemNo >= 0)
    if (TDVUndoList* list = host->TableUndo().GetRecordingList()) list->AddRecord(std::move(record));
  if (kind == dvcskTextConversion) host->TableRespell(GetItemNo(), 0);
  return true;
}

}  // namespace richedit
