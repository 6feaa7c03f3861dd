/*
 * Undoes elementary edits of a document: each record keeps what its change needs to be reversed
 * and hands it to a primitive of the recorder passed to Perform. Around Perform, the width checks
 * compare the paragraph's minimum width with the document's, so some results hold only if the
 * checks and Perform run in that order. Item numbers are checked in most records before anything
 * is touched, and a number that no longer fits throws errDVUndo. Records of deleted items own
 * those items until Perform moves them out or the record dies.
 */
#include "richedit/undo/UndoRecords.h"

#include <algorithm>

#include "platform/base/Exception.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/text/ItemText.h"
#include "richedit/undo/ItemProperties.h"
#include "richedit/undo/UndoErrors.h"

namespace richedit {

using platform::AnsiString;

namespace {

// A record's item must still be there.
void CheckUndoItemNo(const TDVUndoRecorder& recorder, int itemNo) {
  // With 4 items, 0 to 3 pass, while -1 and 4 throw.
  if (itemNo < 0 || itemNo >= recorder.Data().GetItemCount()) throw platform::Exception(errDVUndo);
}

// Frees held items through the list that owns the record (the document hears of each).
void FreeHeld(TDVUndoList* owner, TDVHeldItems& held) {
  // Each item is moved out or reset before the list is cleared, so nothing in it is freed twice.
  for (TDVHeldItem& h : held) {
    if (owner)
      owner->FreeHeldItem(std::move(h.Item));
    else
      h.Item.reset();
  }
  held.clear();
}

}  // namespace

// A negative ItemNo leaves both arguments as they came, so the caller must give them values
// beforehand. Without a LastAffectedItemNo (-1) the range is the single item.
void TDVUndoItemNoInfo::GetAffectedRange(int& first, int& last) const {
  if (ItemNo < 0) return;
  first = ItemNo;
  last = LastAffectedItemNo >= 0 ? LastAffectedItemNo : ItemNo;
}

// No item is changed here, so nothing is measured; the range is just recorded again.
void TDVUndoReformateRange::Perform(TDVUndoRecorder& recorder) {
  recorder.RecordReformatRange(ItemNo, LastAffectedItemNo, Root);
}

// Has to run before the primitive changes the item, since WidthCheckAfter compares against the
// OldWidth stored here.
void TDVUndoMeasuredInfo::Measure(TDVUndoRecorder& recorder) { OldWidth = recorder.ParaMinWidth(ItemNo); }

bool TDVUndoMeasuredInfo::WidthCheckAfter(TDVUndoRecorder& recorder) {
  return recorder.WidthChanged(OldWidth, recorder.ParaMinWidth(ItemNo));
}

void TDVUndoResizeInfo::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  Measure(recorder);
  recorder.ResizeControlItemPrim(ItemNo, Width, Height);
}

// The item number is checked before Measure, because measuring already reads the item's paragraph.
void TDVUndoChangeTextInfo::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  Measure(recorder);
  recorder.ChangeItemTextPrim(ItemNo, Text);
}

void TDVUndoDeleteSubstringInfo::Perform(TDVUndoRecorder& recorder) {
  Measure(recorder);
  recorder.InsertSubstringPrim(ItemNo, Position, Text);
}

void TDVUndoInsertSubstringInfo::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  Measure(recorder);
  recorder.DeleteSubstringPrim(ItemNo, Position, Length);
}

// Undoes one character per call and keeps the record for the rest. With Position 5 and Length 3 it
// removes the character at 7, then 6, then 5, after which IsUsedUp is true.
void TDVUndoTypingInfo::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  if (Length <= 0) return;
  Measure(recorder);
  // The last character of the run goes.
  recorder.UntypeCharPrim(ItemNo, Position + Length - 1, EmptyParaNo);
  // Shortened only after the primitive returns, so the position above is computed from the old
  // length and an exception leaves the run as it was.
  --Length;
}

// Unicode text holds two bytes per character, so 6 bytes count as 3; the length is checked before
// it is halved.
int TDVRedoTypingInfo::HeldCount() const {
  if (!Unicode) return static_cast<int>(Chars.size());
  richdoc::CheckUnicodeLength(Chars.size());
  return static_cast<int>(Chars.size() / 2);
}

// Puts back the character taken last, which stands at the end of Chars. If the characters at 7, 6
// and 5 were taken, End is 8 and 3 are held, so the first redo goes to 8 - 3 = 5, the next to 6
// and the last to 7.
void TDVRedoTypingInfo::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  const int held = HeldCount();
  if (held == 0) return;
  Measure(recorder);
  // Where the character goes is counted while it is still held.
  const int position = End - held;
  // A Unicode character is cut off as a whole pair of bytes; one byte less would split it.
  const size_t width = Unicode ? 2 : 1;
  const AnsiString ch = Chars.substr(Chars.size() - width);
  recorder.RetypeCharPrim(ItemNo, position, ch, TypedParaNo);
  Chars.erase(Chars.size() - width);
}

void TDVUndoStyleNoInfo::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  Measure(recorder);
  recorder.SetItemStyleNoPrim(ItemNo, Previous);
}

// Uses the inherited Previous field, but for the associated text style instead of the item's own
// style.
void TDVUndoAssociatedTextStyleNoInfo::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  Measure(recorder);
  recorder.SetAssociatedTextStyleNoPrim(ItemNo, Previous);
}

void TDVUndoExtraIntProperty::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  Measure(recorder);
  recorder.SetExtraIntPropertyPrim(ItemNo, Prop, Previous);
}

// --- items ------------------------------------------------------------------------------------

TDVUndoDeleteItemInfo::~TDVUndoDeleteItemInfo() {
  // Perform moves the item out, so only an item still held is freed here.
  if (Held.Item) {
    if (Owner)
      Owner->FreeHeldItem(std::move(Held.Item));
    else
      Held.Item.reset();
  }
}

// Runs once the item is back: FullFmt settles it at once, otherwise the paragraph must now need
// more width than the whole document did.
bool TDVUndoDeleteItemInfo::WidthCheckAfter(TDVUndoRecorder& recorder) {
  return FullFmt || recorder.ParaMinWidth(ItemNo) > recorder.DocMinWidth();
}

void TDVUndoDeleteItemInfo::Perform(TDVUndoRecorder& recorder) {
  // ItemNo may equal the item count, unlike in CheckUndoItemNo, because an item can be put back
  // after the last one.
  if (!Held.Item || ItemNo < 0 || ItemNo > recorder.Data().GetItemCount()) throw platform::Exception(errDVUndo);
  bool full = false;
  recorder.InsertItemPrim(ItemNo, Held.Text, full, true, std::move(Held.Item));
}

TDVUndoDeleteItemsInfo::~TDVUndoDeleteItemsInfo() { FreeHeld(Owner, Held); }

// Before Perform, Last is -1 and the range reaches one past the held count; afterwards it is
// exact. With First 3 and two held items that is 3 to 5, then 3 to 4.
void TDVUndoDeleteItemsInfo::GetAffectedRange(int& first, int& last) const {
  first = First;
  last = Last >= 0 ? Last : First + static_cast<int>(Held.size());
}

bool TDVUndoDeleteItemsInfo::WidthCheckAfter(TDVUndoRecorder& recorder) {
  return FullFmt || (Last >= First && recorder.Data().GetRangeMinWidth(First, Last) > recorder.DocMinWidth());
}

// Moves all held items back in one call. CountChange reads Held, so it gives the real count only
// before this runs.
void TDVUndoDeleteItemsInfo::Perform(TDVUndoRecorder& recorder) {
  if (First < 0 || First > recorder.Data().GetItemCount()) throw platform::Exception(errDVUndo);
  // Counted before the move, since Held cannot be relied on for its size afterwards.
  const int count = static_cast<int>(Held.size());
  bool full = false;
  recorder.InsertItemsPrim(First, std::move(Held), full, true);
  Held.clear();
  // Last is inclusive: First 3 and two items give 4. With no items it falls below First, which
  // WidthCheckAfter tests before asking for a range.
  Last = First + count - 1;
}

// Asked while the item is still there. Equality counts too, because a paragraph exactly as wide as
// the document's minimum may be the one that sets it.
bool TDVUndoInsertItemInfo::WidthCheckBefore(TDVUndoRecorder& recorder) {
  return recorder.ParaMinWidth(ItemNo) >= recorder.DocMinWidth();
}

void TDVUndoInsertItemInfo::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  bool full = false;
  recorder.DeleteItemPrim(ItemNo, full);
}

// The larger end wins: items 5 to 7 with LastAffectedItemNo 9 give 5 to 9, and with -1 they give 5
// to 7.
void TDVUndoInsertItemsInfo::GetAffectedRange(int& first, int& last) const {
  first = ItemNo;
  last = std::max(ItemNo + Count - 1, LastAffectedItemNo);
}

bool TDVUndoInsertItemsInfo::WidthCheckBefore(TDVUndoRecorder& recorder) {
  return recorder.Data().GetRangeMinWidth(ItemNo, ItemNo + Count - 1) >= recorder.DocMinWidth();
}

void TDVUndoInsertItemsInfo::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  // Checking both ends covers the whole run, so nothing is deleted when only part of it still
  // exists.
  CheckUndoItemNo(recorder, ItemNo + Count - 1);
  bool full = false;
  recorder.DeleteItemsPrim(ItemNo, ItemNo + Count - 1, full);
}

// --- paragraphs -------------------------------------------------------------------------------

void TDVUndoNewLineInfo::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  // FullFmt itself is passed, the field WidthCheckAfter returns, so that check belongs after this
  // call.
  recorder.SetJoinsPreviousPrim(ItemNo, Joined, FullFmt, ParaNo);
}

void TDVUndoBRInfo::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  bool full = false;
  recorder.SetNewLineInParaPrim(ItemNo, BR, full);
}

void TDVUndoPageBreakInfo::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  recorder.SetPageBreakPrim(ItemNo, PageBreak);
}

// The range ends one item past the run: First 4 with three numbers gives 4 to 7, while Perform
// changes only 4 to 6.
void TDVUndoParaListInfo::GetAffectedRange(int& first, int& last) const {
  first = First;
  last = First + static_cast<int>(ParaNos.size());
}

void TDVUndoParaListInfo::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, First);
  CheckUndoItemNo(recorder, First + static_cast<int>(ParaNos.size()) - 1);
  recorder.SetParaNosFromList(First, ParaNos, FullFmt);
}

void TDVUndoParaInfo::GetAffectedRange(int& first, int& last) const {
  first = ItemNo;
  last = ItemNo + Count;
}

void TDVUndoParaInfo::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  CheckUndoItemNo(recorder, ItemNo + Count - 1);
  recorder.SetParaNoRange(ItemNo, ItemNo + Count - 1, FullFmt, ParaNo);
}

// --- tags and checkpoints ---------------------------------------------------------------------

void TDVUndoTagInfo::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  recorder.SetItemTagPrim(ItemNo, Previous);
}

void TDVUndoAddCPInfo::Perform(TDVUndoRecorder& recorder) {
  // A negative number goes to the primitive as it is; only numbers from 0 up must name an existing
  // item.
  if (ItemNo >= 0) CheckUndoItemNo(recorder, ItemNo);
  recorder.DeleteCheckpointPrim(ItemNo);
}

void TDVUndoDeleteCPInfo::Perform(TDVUndoRecorder& recorder) {
  if (ItemNo >= 0) CheckUndoItemNo(recorder, ItemNo);
  // The record gives up the checkpoint here, so it has nothing left to add a second time.
  recorder.AddCheckpointPrim(ItemNo, std::move(Checkpoint));
}

// --- item properties --------------------------------------------------------------------------

bool TDVUndoModifyItemProps::WidthCheckBefore(TDVUndoRecorder& recorder) {
  if (!AffectsWidth || !AffectsLayout) return false;
  OldWidth = recorder.ParaMinWidth(ItemNo);
  return OldWidth >= recorder.DocMinWidth();
}

bool TDVUndoModifyItemProps::WidthCheckAfter(TDVUndoRecorder& recorder) {
  if (!AffectsWidth || !AffectsLayout) return false;
  const int now = recorder.ParaMinWidth(ItemNo);
  // Only growth past the document's minimum counts: with a minimum of 300, going from 200 to 250
  // gives false, from 200 to 350 true.
  return now != OldWidth && now > recorder.DocMinWidth();
}

// Undoing walks a run backwards, so the closing mark is met first and has to be recorded as the
// opening one of the opposite run.
void TDVUndoModifyItemTerminator::Perform(TDVUndoRecorder& recorder) { recorder.RecordTerminator(ItemNo, !Opening); }

void TDVUndoModifyItemIntProperty::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  // GetRecordClass supplies the factory for the opposite record, and the record made comes back
  // through ReceiveInverse, which does nothing unless overridden.
  ReceiveInverse(recorder.SetItemIntPropertyPrim(ItemNo, SubObject, GetRecordClass(), AffectsWidth, AffectsLayout,
                                                 Previous, PropName));
}

void TDVUndoModifyItemIntProperties::Perform(TDVUndoRecorder& recorder) {
  CheckUndoItemNo(recorder, ItemNo);
  ReceiveInverse(
      recorder.SetItemIntPropertiesPrim(ItemNo, SubObject, GetRecordClass(), AffectsWidth, AffectsLayout, Previous));
}

// Undoes one group of the inner list per call; a missing or empty list is left alone, and IsUsedUp
// reports the same condition.
void TDVCompositeUndo::Perform(TDVUndoRecorder& recorder) {
  if (Inner && Inner->Count() > 0) Inner->UndoLastGroup(recorder);
}

}  // namespace richedit
