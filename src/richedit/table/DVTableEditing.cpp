// In-place cell editing: an editor laid over one cell takes the cell's content while it is open.
#include "richedit/table/DVTableItemInfo.h"

namespace richedit {

void TDVTableItemInfo::StartCellEditing(int /*itemNo*/, int /*row*/, int /*col*/, bool /*skipEvent*/,
                                        bool /*rememberClick*/, bool /*caretToEnd*/, bool /*caretToStart*/,
                                        bool /*jumpMode*/) {}
void TDVTableItemInfo::EditCellUnchecked(int /*row*/, int /*col*/, bool /*force*/) {}
bool TDVTableItemInfo::EditCellByCommand(int /*kind*/, int /*x*/) { return false; }
void TDVTableItemInfo::DestroyCellEditor(bool /*commit*/) {}
void TDVTableItemInfo::FinishCellEditing(bool /*editorGoing*/) {}
void TDVTableItemInfo::SuspendCellEditing() {}
void TDVTableItemInfo::ResumeCellEditing() {}
TDVTableInplaceEdit* TDVTableItemInfo::GetEditedCell(int& /*row*/, int& /*col*/) const { return nullptr; }
bool TDVTableItemInfo::NextCell(int /*row*/, int /*col*/, bool /*quiet*/, int& /*col2*/, int& /*row2*/,
                                int /*direction*/) const {
  return false;
}
platform::TWinControl* TDVTableItemInfo::GetInplaceEditor() const { return nullptr; }
void TDVTableItemInfo::SetEditorSelectedLook(bool /*on*/) {}
bool TDVTableItemInfo::EditorBusy() const { return false; }
void TDVTableItemInfo::EditorMouseDown(platform::TMouseButton /*button*/, platform::TShiftState /*shift*/, int /*x*/,
                                       int /*y*/) {}

}  // namespace richedit
