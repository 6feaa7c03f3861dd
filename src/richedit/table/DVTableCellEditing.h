#pragma once
// What the table keeps while a cell is edited in place: the editor laid over the cell, and what
// it follows of the editor's changes. The table makes it the first time it opens an editor.
#include <cstdint>

namespace richedit {

class TDVTableInplaceEdit;

struct TDVTableCellEditing {
  TDVTableInplaceEdit* Editor = nullptr;
  // The editor is being freed; the editor's change is being followed.
  bool DestroyingEditor = false;
  bool FollowingEditor = false;
  // The minimum widths of the table's paragraph and of the editor's document when last measured.
  int32_t ParaMinWidth = 0;
  int32_t EditorMinWidth = 0;
  // The cell and selection of an editor suspended around a reformat or resize.
  struct TSaved {
    bool Valid = false;
    int Row = -1, Col = -1;
    int StartItem = 0, StartOffs = 0, EndItem = 0, EndOffs = 0;
  } Saved;
};

}  // namespace richedit
