#pragma once
// One undo record: a change of a document that knows how to take itself back. Performing a record
// calls the opposite recording primitive with the values it saved, and that primitive records the
// opposite record into the other list, so undo and redo share one piece of code. Other parts of
// the editor (the table's cell and property changes) derive their records from this class; what
// a record answers here steers how its group is reformatted after it was performed.
#include <cstdint>

namespace richedit {

class TDVUndoList;
class TDVUndoRecorder;

// What a record does; stored with it. Only typing (11) is tested by the lists.
enum TDVUndoAction : uint8_t {
  dvuaReformatRange = 0,
  dvuaDeleteItem = 1,
  dvuaDeleteItems = 2,
  dvuaDeleteSubstring = 3,
  dvuaInsertItem = 4,
  dvuaInsertItems = 5,
  dvuaInsertSubstring = 6,
  dvuaNewLine = 7,
  dvuaBR = 8,
  dvuaParagraphs = 9,
  dvuaPageBreak = 10,
  dvuaTyping = 11,
  dvuaTag = 12,
  dvuaStyleNo = 13,
  dvuaCheckpoint = 14,
  dvuaModifyItem = 15,
  dvuaChangeText = 16,
};

class TDVUndoInfo {
public:
  TDVUndoInfo() = default;
  explicit TDVUndoInfo(TDVUndoAction action) : Action(action) {}
  virtual ~TDVUndoInfo() = default;
  TDVUndoInfo(const TDVUndoInfo&) = delete;
  TDVUndoInfo& operator=(const TDVUndoInfo&) = delete;

  // Before performing: the change may shrink the document's widest paragraph, so the document's
  // minimum width must be measured anew. After performing: a paragraph's minimum width changed
  // across the document's.
  virtual bool WidthCheckBefore(TDVUndoRecorder& /*recorder*/) { return false; }
  virtual bool WidthCheckAfter(TDVUndoRecorder& /*recorder*/) { return false; }
  // The group needs reformatting at all; the outer root document must format all its lines.
  virtual bool NeedsFormat() const { return true; }
  virtual bool NeedsRootFormat() const { return false; }
  // Carries out the inverse change through the recorder's primitives, which record the opposite
  // record into the list the recorder records to.
  virtual void Perform(TDVUndoRecorder& /*recorder*/) {}
  // The items the record touches (left alone when it touches none).
  virtual void GetAffectedRange(int& /*first*/, int& /*last*/) const {}
  // Items added (+) or removed (-) by performing.
  virtual int CountChange() const { return 0; }
  // As the first record of its group, after performing: nothing is left to perform, so the group
  // goes (a typing record lives on while characters remain).
  virtual bool IsUsedUp() const { return true; }

  TDVUndoAction Action = dvuaReformatRange;
  // The list the record was added to; through it the record reaches the document to free what it
  // holds.
  TDVUndoList* Owner = nullptr;
};

}  // namespace richedit
