// The undo of text edited in cells: a cell editor's groups replayed in the editor reopened on the
// cell, and the groups styles left in many cells replayed by a hidden editor.
#include <algorithm>

#include "platform/base/Exception.h"
#include "platform/base/ScopeGuard.h"
#include "platform/ui/windows/WinApi.h"
#include "richedit/celledit/DVTableInplaceEdit.h"
#include "richedit/editor/EditDVData.h"
#include "richedit/table/DVTableHost.h"
#include "richedit/table/DVTableItemInfo.h"
#include "richedit/table/DVTableUndo.h"
#include "richedit/undo/UndoErrors.h"

namespace richedit {

// --- text edited in a cell ----------------------------------------------------------------------------

void TDVUndoCellModify::Perform(TDVUndoRecorder& recorder) {
  TDVTableItemInfo& table = UndoTable(recorder, ItemNo);
  int row = -1, col = -1;
  TDVTableInplaceEdit* editor = table.GetEditedCell(row, col);
  if (!editor || row != Row || col != Col) {
    table.StartCellEditing(ItemNo, Row, Col, true, false, false, true, false);
    editor = table.GetEditedCell(row, col);
  }
  if (!editor || row != Row || col != Col || !editor->HandleAllocated()) throw platform::Exception(errDVUndo);
  if (Inner) {
    TDVUndoRecorder& target = editor->EditData().Recorder();
    Inner->MoveGroupsTo(IsRedo ? target.RedoList() : target.UndoList());
  }
  TDVEditDVData& data = editor->EditData();
  if (CaretItemNo >= 0 && CaretItemNo < data.GetItemCount())
    data.SetSelectionBounds(CaretItemNo, CaretOffs, CaretItemNo, CaretOffs);
  // Nothing is typed into the editor before it has undone (redone) the groups.
  editor->StoreReadOnly(true);
  platform::PostMessage(editor->Handle(), IsRedo ? DVM_CELLREDO : DVM_CELLUNDO, 0, 0);
}

void TDVUndoMultiCellsModify::Perform(TDVUndoRecorder& recorder) {
  TDVTableItemInfo& table = UndoTable(recorder, ItemNo);
  TDVUndoMultiCellsModify* opposite = nullptr;
  if (TDVUndoList* list = recorder.GetRecordingList()) {
    auto made = std::make_unique<TDVUndoMultiCellsModify>(ItemNo, !IsRedo,
                                                         std::make_unique<TDVUndoList>(&recorder.Data()));
    opposite = made.get();
    list->AddRecord(std::move(made));
  }
  if (!Inner) return;
  // A hidden editor replays each cell's groups; it goes at the end, also on failure.
  TDVTableInplaceEdit editor(nullptr);
  const platform::TScopeGuard forget([&editor] { editor.ForgetCell(); });
  if (TDVTableHost* host = TableHostOf(&recorder.Data()); host && host->TableView())
    editor.SetParent(host->TableView());
  editor.SetHost(&recorder.Data());
  TDVEditDVData& data = editor.EditData();
  TDVUndoRecorder& own = data.Recorder();
  while (Inner->Count() > 0 && !RowList.empty() && !ColList.empty() && !CountList.empty()) {
    const int row = RowList.front(), col = ColList.front();
    const int count = std::clamp<int>(CountList.front(), 0, Inner->Count());
    TDVTableCellData& cell = UndoCell(table, row, col);
    data.Clear();
    MoveCellItems(data, cell);
    editor.SetCell(row, col, table.CellPadding, &table);
    editor.FormatDocument();
    // The first count groups are this cell's.
    TDVUndoList& replay = IsRedo ? own.RedoList() : own.UndoList();
    Inner->MoveGroupsTo(replay, count);
    while (replay.Count() > 0) {
      if (IsRedo)
        replay.RedoLastGroup(own);
      else
        replay.UndoLastGroup(own);
    }
    TDVUndoList& result = IsRedo ? own.UndoList() : own.RedoList();
    if (opposite) {
      opposite->RowList.push_back(row);
      opposite->ColList.push_back(col);
      opposite->CountList.push_back(result.Count());
      result.MoveGroupsTo(*opposite->Inner);
    } else {
      result.Clear();
    }
    MoveCellItems(cell, data);
    if (cell.GetItemCount() == 0) cell.AddText("", 0, 0);
    RowList.erase(RowList.begin());
    ColList.erase(ColList.begin());
    CountList.erase(CountList.begin());
  }
  table.Changed();
}

}  // namespace richedit
