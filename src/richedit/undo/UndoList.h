#pragma once
// The undo and the redo list of an editable document. Every change is recorded as a group of
// records; undoing a group performs its records backwards into the other list, so redo is the
// same machinery run the other way. Successive typed characters at one place grow one typing
// record instead of making a group each.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/AnsiString.h"
#include "richedit/undo/UndoInfo.h"

namespace richdoc {
class TCustomDVData;
class TCustomDVItemInfo;
}

namespace richedit {

class TDVUndoRecorder;

// Undo kinds: what opened a group (stored; callers pass it).
enum : uint8_t {
  dvukDelete = 1,
  dvukInsert = 2,
  dvukParaStyle = 3,
  dvukEnter = 4,
  dvukTyping = 7,
  dvukTextStyle = 9,
  dvukItemProps = 13,
};

// One group: records in the order they were made, and the caret to restore once it is undone.
class TDVUndoInfos {
public:
  int Count() const { return static_cast<int>(FRecords.size()); }
  TDVUndoInfo* Items(int index) const { return FRecords[static_cast<size_t>(index)].get(); }
  TDVUndoInfo* First() const { return FRecords.empty() ? nullptr : FRecords.front().get(); }
  TDVUndoInfo* Add(std::unique_ptr<TDVUndoInfo> record);
  // Nothing is left to perform: no record, or a first record that is used up.
  bool IsEmpty() const;
  // Its only record is a typing record (it never takes others).
  bool IsSingleTyping() const;

  platform::AnsiString Caption;
  uint8_t UndoKind = 0;
  int32_t CaretItemNo = 0;
  int32_t CaretOffs = 0;

private:
  std::vector<std::unique_ptr<TDVUndoInfo>> FRecords;
};

class TDVUndoList {
public:
  // document: the root document whose items the records hold (they are freed through it).
  explicit TDVUndoList(richdoc::TCustomDVData* document) : FDocument(document) {}
  ~TDVUndoList();
  TDVUndoList(const TDVUndoList&) = delete;
  TDVUndoList& operator=(const TDVUndoList&) = delete;

  richdoc::TCustomDVData* Document() const { return FDocument; }
  int Count() const { return static_cast<int>(FGroups.size()); }
  TDVUndoInfos* Groups(int index) const { return FGroups[static_cast<size_t>(index)].get(); }
  TDVUndoInfos* LastGroup() const { return FGroups.empty() ? nullptr : FGroups.back().get(); }
  void Clear();

  // Groups kept at most; -1 unlimited; 0 records nothing. A lower limit trims at the next group.
  int32_t Limit() const { return FLimit; }
  void SetLimit(int32_t value) { FLimit = value; }
  // While above 0, successive changes join the current group.
  int32_t GroupModeCount() const { return FGroupMode; }
  void SetGroupMode(bool on) { FGroupMode += on ? 1 : -1; }

  // Opens a group unless the list is in group mode with a group to join; false with limit 0.
  bool BeginGroup(uint8_t kind, const platform::AnsiString& caption, int caretItemNo, int caretOffs);
  // Appends to the last group and becomes the record's owner. EDocViewError on an empty list or a
  // typing group.
  TDVUndoInfo* AddRecord(std::unique_ptr<TDVUndoInfo> record);
  // Appends a group made elsewhere (a table's cell changes) and owns its records.
  void AddGroup(std::unique_ptr<TDVUndoInfos> group);
  // The first count groups (all for -1) move, in order, to the end of dest (a cell editor's lists
  // travel so).
  void MoveGroupsTo(TDVUndoList& dest, int count = -1);
  // Outside group mode, drops a last group that holds no record.
  void DropEmptyLastGroup();
  // One typed character at position of item itemNo: it joins the typing run ending there. A run it
  // opens in an empty item keeps emptyParaNo, the paragraph style the item had (-1: none).
  void AddTyping(int itemNo, int position, bool unicode, int32_t emptyParaNo);
  // One character taken away by undoing typing (ch: one byte, or two bytes of UTF-16), which stood
  // before position; it joins the run of characters taken away just after it. typedParaNo: the
  // paragraph style the item had while it held the run, when taking the character left it empty
  // (-1: it did not).
  void AddRedoTyping(const platform::AnsiString& ch, int itemNo, int position, int32_t typedParaNo);
  // Performs the last group backwards into the other list of recorder; EDocViewError when empty.
  void UndoLastGroup(TDVUndoRecorder& recorder);
  void RedoLastGroup(TDVUndoRecorder& recorder);
  uint8_t LastGroupKind() const { return FGroups.empty() ? 0 : FGroups.back()->UndoKind; }

  // Frees an item an undo record held: the document hears of it first.
  void FreeHeldItem(std::unique_ptr<richdoc::TCustomDVItemInfo> item);

private:
  void DropLastGroupIfEmpty();
  void PerformLast(TDVUndoRecorder& recorder, bool undo);

  richdoc::TCustomDVData* FDocument;
  int32_t FLimit = -1;
  int32_t FGroupMode = 0;
  std::vector<std::unique_ptr<TDVUndoInfos>> FGroups;
};

}  // namespace richedit
