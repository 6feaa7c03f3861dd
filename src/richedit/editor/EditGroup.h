#pragma once
// One undo group for one edit: opened at the caret before anything moves, with the steps the edit
// takes (a caret step, a repeated key) recording into that same group; an edit that changed
// nothing (refused) leaves no group behind.
#include <cstdint>

#include "richedit/editor/EditDVData.h"

namespace richedit {

class TDVEditGroup {
public:
  TDVEditGroup(TDVEditDVData& data, uint8_t kind) : FData(data) {
    FData.BeginUndoSequence(kind, true);
    FData.SetUndoGroupMode(true);
  }
  ~TDVEditGroup() {
    FData.SetUndoGroupMode(false);
    FData.Recorder().UndoList().DropEmptyLastGroup();
  }
  TDVEditGroup(const TDVEditGroup&) = delete;
  TDVEditGroup& operator=(const TDVEditGroup&) = delete;

private:
  TDVEditDVData& FData;
};

}  // namespace richedit
