#pragma once
// What a table and the editor holding it ask of each other. The editor's document data answers
// the table (a table in a plain view, in a printed page or in an undo list has no host); the
// table answers the editor's operations on what it selects inside itself.
#include <cstdint>
#include <functional>

#include "platform/ui/forms/ControlTypes.h"

namespace richdoc {
class TCustomDVData;
class TCustomDocView;
}  // namespace richdoc

namespace richedit {

class TDVUndoRecorder;

// The editor's style conversion, set by the editor control for the call that converts: the new
// style number for an old one (userData from the caller; appliedToText: the style of text in the
// document, not the current style). newStyleNo comes in as the old number.
using TDVStyleConversionProc =
    std::function<void(int32_t oldStyleNo, int32_t userData, bool appliedToText, int32_t& newStyleNo)>;

// An item holding an inner selection (a table's selected cells) that can delete what it selects.
class TDVInnerSelectionEraser {
public:
  virtual ~TDVInnerSelectionEraser() = default;
  virtual bool CanEraseInnerSelection() const = 0;
  virtual void EraseInnerSelection() = 0;
};

// An item whose own documents take the styles given to it (a table's cells): with selectedOnly
// only those of its inner selection, as one undo group of their own; otherwise all of them, into
// the group of the edit that selected the item whole. Each answers whether a document changed.
class TDVInnerStyler {
public:
  virtual ~TDVInnerStyler() = default;
  virtual bool ApplyStyleConversionToCells(int32_t userData, bool selectedOnly,
                                           const TDVStyleConversionProc& conversion) = 0;
  virtual bool ApplyParaStyleToCells(int32_t paraNo, bool selectedOnly) = 0;
  virtual bool ApplyParaStyleConversionToCells(int32_t userData, bool selectedOnly,
                                               const TDVStyleConversionProc& conversion) = 0;
};

class TDVTableHost {
public:
  virtual ~TDVTableHost() = default;
  // The document's undo and redo.
  virtual TDVUndoRecorder& TableUndo() = 0;
  // Whether the editor allows a change now (asked as before any change of the document).
  virtual bool TableCanChange() = 0;
  // change as one undo group of item itemNo's properties; then the item's lines are formatted
  // again, the control repainted and the change reported.
  virtual void TableUndoGroup(int itemNo, const std::function<void()>& change) = 0;
  // Live spelling restarts at offset of item itemNo.
  virtual void TableRespell(int itemNo, int offset) = 0;
  // A recorded change is done: it is reported and the control repainted.
  virtual void TableChangeDone() = 0;
  // The editor follows links rather than editing (force: even when it is not read-only), or
  // edits again.
  virtual void TableHyperlinkMode(bool on, bool force) = 0;
  // A cell editor's mouse moves and releases, in the host view's coordinates.
  virtual void TableMouseMove(platform::TShiftState shift, int x, int y) = 0;
  virtual void TableMouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y) = 0;
  // The view showing the document (null when none): a cell editor lies in it.
  virtual richdoc::TCustomDocView* TableView() = 0;
};

// The host of the document data, null when data is no editor's.
TDVTableHost* TableHostOf(const richdoc::TCustomDVData* data);

}  // namespace richedit
