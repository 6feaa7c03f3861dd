/*
 * Carries out elementary edits on a formatted document and keeps what is needed to take them back.
 * A typical primitive leaves early when nothing would change, asks GetRecordingList for a target,
 * stores the old state in a record there, and then alters the items; with no target the edit still
 * happens, unrecorded. FDestination is the shared switch, set by the Begin...Sequence methods or
 * SetDestination, so a sequence has to be opened before edits that should be undoable. Larger
 * edits are built from smaller ones, so one call may append several records whose order matters.
 * The full flags tell the caller whether the stored document width may no longer hold.
 */
#include "richedit/undo/UndoRecorder.h"

#include <algorithm>

#include "platform/base/Exception.h"
#include "platform/ui/forms/Control.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/ItemFactory.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/text/ItemText.h"
#include "richedit/undo/ItemProperties.h"
#include "richedit/undo/UndoErrors.h"
#include "richedit/undo/UndoRecords.h"

namespace richedit {

using platform::AnsiString;
using richdoc::EDocViewError;
using richdoc::TCustomDVItemInfo;

TDVUndoRecorder::TDVUndoRecorder(richdoc::TCustomDVFormattedData& data, TDVUndoHost& host)
    : FData(data), FHost(host), FUndoList(&data), FRedoList(&data) {}

TDVUndoRecorder::~TDVUndoRecorder() = default;

// An undo list with a limit of 0 counts as no list, so primitives then drop or discard old state
// instead of holding it. The redo list has no such test: it receives records whenever it is the
// destination.
TDVUndoList* TDVUndoRecorder::GetRecordingList() {
  if (FDestination == dvudUndo && FUndoList.Limit() != 0) return &FUndoList;
  if (FDestination == dvudRedo) return &FRedoList;
  return nullptr;
}

// When the group does not open, the destination becomes dvudNone, not its former value, so the
// primitives that follow change the document without records until a later sequence or
// SetDestination call.
bool TDVUndoRecorder::BeginUndoSequence(uint8_t kind, bool finishInplace, const AnsiString& caption) {
  // Finishing comes before the caret is read, so the group stores the caret as it stands once the
  // in-place editor has closed.
  if (finishInplace) FHost.FinishInplaceEditing();
  int itemNo = -1, offs = 0;
  FHost.GetCaretPos(itemNo, offs);
  const bool opened = FUndoList.BeginGroup(kind, caption, itemNo, offs);
  FDestination = opened ? dvudUndo : dvudNone;
  return opened;
}

bool TDVUndoRecorder::BeginRedoSequence(uint8_t kind, const AnsiString& caption) {
  int itemNo = -1, offs = 0;
  FHost.GetCaretPos(itemNo, offs);
  const bool opened = FRedoList.BeginGroup(kind, caption, itemNo, offs);
  FDestination = opened ? dvudRedo : dvudNone;
  return opened;
}

// Only the lists are emptied; FDestination stays as it was, so an edit after this call still
// records to the same list.
void TDVUndoRecorder::Clear() {
  FUndoList.Clear();
  FRedoList.Clear();
}

int TDVUndoRecorder::DocMinWidth() const { return FData.DocumentMinWidth(); }

// An item number outside the document gives 0, so a caller may measure around an edit at the very
// end without testing the range first.
int TDVUndoRecorder::ParaMinWidth(int itemNo) const {
  if (itemNo < 0 || itemNo >= FData.GetItemCount()) return 0;
  return FData.GetParaMinWidthOnCanvas(itemNo);
}

// Only changes that can move the document's minimum width count. With a stored width of 500, 500
// to 450 is true because the widest paragraph may have shrunk, 300 to 501 is true because it now
// exceeds the rest, and 300 to 400 or 300 to 500 is false.
bool TDVUndoRecorder::WidthChanged(int oldWidth, int newWidth) const {
  const int w = DocMinWidth();
  return newWidth != oldWidth && (oldWidth >= w || newWidth > w);
}

bool TDVUndoRecorder::TagsAreStrings() const { return (FData.GetOptions() & richdoc::dvoTagsArePChars) != 0; }

// --- deleting ---------------------------------------------------------------------------------

void TDVUndoRecorder::DeleteItemPrim(int itemNo, bool& full) {
  // Measured while the item is still there. Equality means its paragraph is among those that set
  // the document's width, so removing it may narrow the document; a tie with another paragraph
  // also answers true.
  full = ParaMinWidth(itemNo) == DocMinWidth();
  // The checkpoint leaves through its own record, placed before the item's record. Taken back
  // newest first, the item returns before the checkpoint that has to be linked to it.
  if (FData.GetItemCheckpoint(itemNo)) DeleteCheckpointPrim(itemNo);
  TDVUndoList* list = GetRecordingList();
  if (!list) {
    FData.DeleteItems(itemNo, 1);
    return;
  }
  // The text is copied and the item notified while itemNo still refers to it; after ExtractItems
  // the number belongs to the following item. The record then owns the item, which is therefore
  // kept alive rather than destroyed.
  AnsiString text = FData.GetItemTextRaw(itemNo);
  FData.GetItem(itemNo)->NotifyMovedToUndo(itemNo, &FData);
  std::unique_ptr<TCustomDVItemInfo> item = std::move(FData.ExtractItems(itemNo, 1).front());
  list->AddRecord(std::make_unique<TDVUndoDeleteItemInfo>(itemNo, TDVHeldItem{std::move(text), std::move(item)}, full));
}

// An empty range returns before full is written, so the caller's value stands. Otherwise the
// checkpoints go first, each with its own record, and then the whole block goes as one record.
void TDVUndoRecorder::DeleteItemsPrim(int first, int last, bool& full) {
  if (last < first) return;
  full = FData.GetRangeMinWidth(first, last) == DocMinWidth();
  for (int i = last; i >= first; --i)
    if (FData.GetItemCheckpoint(i)) DeleteCheckpointPrim(i);
  TDVUndoList* list = GetRecordingList();
  if (!list) {
    FData.DeleteItems(first, last - first + 1);
    return;
  }
  auto record = std::make_unique<TDVUndoDeleteItemsInfo>(first, full);
  // Held last item first, as InsertItemsPrim takes them back.
  for (int i = last; i >= first; --i) {
    // Only the text is stored in this pass, with a null item as placeholder; the items arrive once
    // they have been extracted together.
    record->Held.push_back({FData.GetItemTextRaw(i), nullptr});
    FData.GetItem(i)->NotifyMovedToUndo(i, &FData);
  }
  std::vector<std::unique_ptr<TCustomDVItemInfo>> items = FData.ExtractItems(first, last - first + 1);
  // Extraction yields document order while Held runs backwards, so the index is mirrored. For
  // items 4 to 6, Held has the texts of 6, 5, 4, and items[0], which is item 4, goes to Held[2].
  for (size_t i = 0; i < items.size(); ++i) record->Held[items.size() - 1 - i].Item = std::move(items[i]);
  list->AddRecord(std::move(record));
}

// Positions and counts are in characters, not bytes; the item's options decide how many bytes a
// character takes.
void TDVUndoRecorder::DeleteSubstringPrim(int itemNo, int position, int count) {
  if (count == 0) return;
  TCustomDVItemInfo* item = FData.GetItem(itemNo);
  const AnsiString& raw = FData.GetItemTextRaw(itemNo);
  if (richdoc::IsUnicodeItem(item->ItemOptions)) richdoc::CheckUnicodeLength(raw.size());
  const int length = richdoc::ItemTextLength(raw, item->ItemOptions);
  // Clamps to the end of the text. With 6 characters and position 4, a count of -1 or of 10 both
  // become 3. A position past the end gives 0 or less, which the next test turns into no change.
  if (count < 0 || position + count - 1 > length) count = length - position + 1;
  if (count <= 0 || position < 1) return;
  AnsiString deleted = richdoc::ItemTextCopy(raw, position, count, item->ItemOptions);
  AnsiString text = raw;
  richdoc::ItemTextDelete(text, position, count, item->ItemOptions);
  if (TDVUndoList* list = GetRecordingList())
    list->AddRecord(std::make_unique<TDVUndoDeleteSubstringInfo>(itemNo, position, std::move(deleted)));
  // The item action runs on the new text before it is stored, while the item still holds the old
  // one.
  FData.ItemAction(richdoc::dviaTextModifying, item, text, &FData);
  FData.SetItemTextRaw(itemNo, text);
}

// --- inserting --------------------------------------------------------------------------------

void TDVUndoRecorder::InsertItemPrim(int itemNo, AnsiString& text, bool& full, bool notify,
                                     std::unique_ptr<TCustomDVItemInfo> item) {
  full = false;
  // An item starting a paragraph inside another one ends it there: the rest takes its style.
  int paraEnd = -1;
  // True only when the new item splits a paragraph. If a paragraph covers items 3 to 6 and the new
  // item goes in at 5, paraEnd is 6; after insertion the cut-off items are 6 and 7, hence the + 1
  // on both bounds below.
  if (item->StartsParagraph() && itemNo < FData.GetItemCount() && !FData.IsParaStart(itemNo))
    paraEnd = FindParaEnd(itemNo);
  // The checkpoint is taken off the item so that it can be added at the end through
  // AddCheckpointPrim, which gives it a record of its own. It needs the item in place before it
  // can be linked.
  std::unique_ptr<richdoc::TDVCPInfo> cp = item->ReleaseCheckpoint();
  if (TDVUndoList* list = GetRecordingList())
    list->AddRecord(std::make_unique<TDVUndoInsertItemInfo>(itemNo, paraEnd < 0 ? -1 : paraEnd + 1));
  // Ownership passes to the document in the next statement, so this plain pointer is what the
  // later steps use.
  TCustomDVItemInfo* raw = item.get();
  FData.InsertItemAt(itemNo, text, std::move(item));
  // The caller's string is refreshed from the document, so it holds the text as stored after the
  // insertion.
  text = FData.GetItemTextRaw(itemNo);
  if (notify) raw->NotifyMovedFromUndo(itemNo, &FData);
  raw->UpdatePalette(FData.GetPaletteAction());
  if (paraEnd >= 0) SetParaNoRange(itemNo + 1, paraEnd + 1, full, raw->ParaNo);
  if (cp) AddCheckpointPrim(itemNo, std::move(cp));
}

// First half of a block insertion: call it before the items go in and pass the result to
// FinishInsertItems afterwards. The pointer is not owning, the list keeps the record, and it is
// null when count is 0 or nothing records.
TDVUndoInsertItemsInfo* TDVUndoRecorder::RecordInsertItems(int itemNo, int count) {
  if (count == 0) return nullptr;
  TDVUndoList* list = GetRecordingList();
  if (!list) return nullptr;
  return static_cast<TDVUndoInsertItemsInfo*>(list->AddRecord(std::make_unique<TDVUndoInsertItemsInfo>(itemNo, count)));
}

// Second half of a block insertion, called once the items are in place. It works with item numbers
// as they are after the insertion and accepts a null record.
void TDVUndoRecorder::FinishInsertItems(int itemNo, int count, bool& full, TDVUndoInsertItemsInfo* record) {
  full = false;
  if (count == 0) return;
  const int blockLast = itemNo + count - 1;
  if (blockLast + 1 < FData.GetItemCount() && !FData.IsParaStart(blockLast + 1)) {
    // The block's last paragraph goes on into the items after it.
    const int paraEnd = FindParaEnd(blockLast);
    // For 3 items inserted at 5, blockLast is 7. If 8 and 9 continue its paragraph, 9 is stored as
    // the last affected item, and 8 and 9 take the paragraph style of 7.
    if (record) record->LastAffectedItemNo = paraEnd;
    SetParaNoRange(blockLast + 1, paraEnd, full, FData.GetItemPara(blockLast));
  }
  // Checkpoints that came in with the items are detached and added again, so that each gets an add
  // record. Detaching has to come first, since AddCheckpointPrim raises an error for an item that
  // already has one.
  for (int i = itemNo; i <= blockLast; ++i)
    if (std::unique_ptr<richdoc::TDVCPInfo> cp = FData.DetachItemCheckpoint(i)) AddCheckpointPrim(i, std::move(cp));
}

void TDVUndoRecorder::InsertItemsPrim(int itemNo, TDVHeldItems items, bool& full, bool notify) {
  full = false;
  if (items.empty()) return;
  const int count = static_cast<int>(items.size());
  TDVUndoInsertItemsInfo* record = RecordInsertItems(itemNo, count);
  // Each entry would go in at itemNo in turn: they end up in reverse order, put in at once.
  richdoc::TCustomDVData::TDVTextItems block;
  block.reserve(items.size());
  // Turns the one-by-one order into document order: entries C, B, A become the block A, B, C. The
  // texts and items are moved out, so the entries are spent afterwards.
  for (auto it = items.rbegin(); it != items.rend(); ++it) block.emplace_back(std::move(it->Text), std::move(it->Item));
  FData.InsertItemsAt(itemNo, std::move(block));
  for (int i = itemNo; i < itemNo + count; ++i) {
    if (notify) FData.GetItem(i)->NotifyMovedFromUndo(i, &FData);
    FData.GetItem(i)->UpdatePalette(FData.GetPaletteAction());
  }
  FinishInsertItems(itemNo, count, full, record);
}

void TDVUndoRecorder::InsertSubstringPrim(int itemNo, int position, std::string_view text) {
  if (text.empty()) return;
  if (itemNo < 0 || itemNo >= FData.GetItemCount() || FData.GetItem(itemNo)->StyleNo < 0)
    throw platform::Exception(errDVUndo);
  TCustomDVItemInfo* item = FData.GetItem(itemNo);
  AnsiString s = FData.GetItemTextRaw(itemNo);
  if (richdoc::IsUnicodeItem(item->ItemOptions)) {
    richdoc::CheckUnicodeLength(s.size());
    richdoc::CheckUnicodeLength(text.size());
  }
  // The record keeps only where the text went and how many characters it has, which is enough to
  // remove it again. The length is counted under the item's own options, as the text will be
  // stored in that form.
  const int length = richdoc::ItemTextLength(text, item->ItemOptions);
  if (TDVUndoList* list = GetRecordingList())
    list->AddRecord(std::make_unique<TDVUndoInsertSubstringInfo>(dvuaInsertSubstring, itemNo, position, length));
  richdoc::ItemTextInsert(text, s, position, item->ItemOptions);
  FData.SetItemTextRaw(itemNo, s);
}

// --- typing -----------------------------------------------------------------------------------

void TDVUndoRecorder::InsertCharText(int itemNo, int position, std::string_view ch, bool notify) {
  TCustomDVItemInfo* item = FData.GetItem(itemNo);
  AnsiString s = FData.GetItemTextRaw(itemNo);
  richdoc::ItemTextInsert(ch, s, position, item->ItemOptions);
  if (notify) {
    const bool unicode = richdoc::IsUnicodeItem(item->ItemOptions);
    // The host is told while the document still holds the old text, as CharTyped expects.
    FHost.CharTyped(itemNo, unicode ? richdoc::RawUnicodeChar(ch, 1) : static_cast<unsigned char>(ch[0]), position);
    FData.ItemAction(richdoc::dviaTextModifying, item, s, &FData);
  }
  FData.SetItemTextRaw(itemNo, s);
}

// Works only on an item without text, so its place in the caller matters: before a character goes
// in, or after the last one has gone. The returned number is what the typing run keeps to reverse
// the change.
int32_t TDVUndoRecorder::SetEmptyItemParaNo(int itemNo, int32_t paraNo) {
  if (paraNo < 0 || !FData.GetItemTextRaw(itemNo).empty()) return -1;
  TCustomDVItemInfo* item = FData.GetItem(itemNo);
  const int32_t former = item->ParaNo;
  item->ParaNo = paraNo;
  return former;
}

void TDVUndoRecorder::TypeCharPrim(int itemNo, int position, std::string_view ch, int32_t paraNo) {
  if (ch.empty()) return;
  // Has to precede the insertion; once the item holds the character it is no longer empty and
  // would keep its old paragraph style.
  const int32_t former = SetEmptyItemParaNo(itemNo, paraNo);
  // Typing always extends the undo list, whichever list took the last records.
  FUndoList.AddTyping(itemNo, position, richdoc::IsUnicodeItem(FData.GetItem(itemNo)->ItemOptions), former);
  InsertCharText(itemNo, position, ch, true);
}

void TDVUndoRecorder::UntypeCharPrim(int itemNo, int position, int32_t emptyParaNo) {
  const richdoc::TDVItemOptions options = FData.GetItem(itemNo)->ItemOptions;
  AnsiString text = FData.GetItemTextRaw(itemNo);
  if (richdoc::IsUnicodeItem(options)) richdoc::CheckUnicodeLength(text.size());
  // Tested before anything is changed or recorded, so a run that no longer matches the text leaves
  // the item as it was.
  if (position > richdoc::ItemTextLength(text, options)) throw platform::Exception(errDVUndo);
  const AnsiString ch = richdoc::ItemTextCopy(text, position, 1, options);
  richdoc::ItemTextDelete(text, position, 1, options);
  FData.SetItemTextRaw(itemNo, text);
  // Has to follow the removal, because only now can the item be empty.
  const int32_t typed = SetEmptyItemParaNo(itemNo, emptyParaNo);
  // The run is given the position just after the character: taking away character 3 is recorded
  // with 4.
  if (TDVUndoList* list = GetRecordingList()) list->AddRedoTyping(ch, itemNo, position + 1, typed);
}

void TDVUndoRecorder::RetypeCharPrim(int itemNo, int position, std::string_view ch, int32_t paraNo) {
  if (ch.empty()) return;
  const int32_t former = SetEmptyItemParaNo(itemNo, paraNo);
  InsertCharText(itemNo, position, ch, false);
  // Unlike TypeCharPrim, this follows the current destination. The Unicode flag comes from the
  // size of ch: two bytes mean a character of a Unicode item, one byte that of any other.
  if (TDVUndoList* list = GetRecordingList()) list->AddTyping(itemNo, position, ch.size() > 1, former);
}

// --- paragraphs and lines ---------------------------------------------------------------------

int TDVUndoRecorder::FindParaEnd(int itemNo) const {
  while (itemNo + 1 < FData.GetItemCount() && !FData.IsParaStart(itemNo + 1)) ++itemNo;
  return itemNo;
}

// Makes no record; SetParaNoRange is the recorded form. Both widths are taken over the range
// itself, before and after the change.
bool TDVUndoRecorder::ApplyParaNoToRange(int first, int last, bool& full, int paraNo) {
  full = false;
  if (last < first) return false;
  const int oldWidth = FData.GetRangeMinWidth(first, last);
  bool changed = false;
  // The walk has to go forward: a protected item that continues a line looks at the item before
  // it, which may have received paraNo only a step earlier in this loop.
  for (int i = first; i <= last; ++i) {
    TCustomDVItemInfo* item = FData.GetItem(i);
    if (item->ParaNo == paraNo) continue;
    // A style-protected paragraph keeps its style unless the item goes on a line of one that has
    // the new style already.
    if (FData.ParaHasOption(item->ParaNo, richdoc::dvpaoStyleProtect) &&
        (item->StartsParagraph() || i == 0 || FData.GetItemPara(i - 1) != paraNo))
      continue;
    item->ParaNo = paraNo;
    changed = true;
  }
  if (changed) {
    const int newWidth = FData.GetRangeMinWidth(first, last);
    const int w = DocMinWidth();
    // Broader than WidthChanged, as equal widths are not excluded. With a stored width of 500, a
    // range that stays at 500 still gives true.
    full = newWidth > w || oldWidth >= w;
  }
  return changed;
}

// The former number of each item is stored, so a range of mixed styles can be restored exactly.
// The record is appended even if protection or equal numbers leave the items unchanged.
void TDVUndoRecorder::SetParaNoRange(int first, int last, bool& full, int paraNo) {
  full = false;
  if (last < first) return;
  TDVUndoParaListInfo* record = nullptr;
  if (TDVUndoList* list = GetRecordingList()) {
    std::vector<int32_t> former;
    former.reserve(static_cast<size_t>(last - first + 1));
    for (int i = first; i <= last; ++i) former.push_back(FData.GetItemPara(i));
    record = static_cast<TDVUndoParaListInfo*>(list->AddRecord(std::make_unique<TDVUndoParaListInfo>(first, std::move(former))));
  }
  ApplyParaNoToRange(first, last, full, paraNo);
  // The result is known only after the change, while the record had to be made before it to see
  // the old numbers; hence the late write through the pointer into the list.
  if (record) record->FullFmt = full;
}

// Sets the numbers directly, without the style protection that ApplyParaNoToRange applies, since
// restoring has to reproduce the stored state. The items from first on must number at least
// paraNos.size().
void TDVUndoRecorder::SetParaNosFromList(int first, const std::vector<int32_t>& paraNos, bool& full) {
  full = false;
  if (paraNos.empty()) return;
  const int last = first + static_cast<int>(paraNos.size()) - 1;
  // Items that held one number get it back as one; items of several numbers (a paragraph style
  // conversion over paragraphs of different styles) get each its own back.
  std::vector<int32_t> former;
  former.reserve(paraNos.size());
  bool one = true;
  for (int i = first; i <= last; ++i) {
    former.push_back(FData.GetItemPara(i));
    one = one && former.back() == former.front();
  }
  // Points at the FullFmt field of whichever record type is added, so the result can be written
  // once below. Former numbers 3, 3, 3 make one TDVUndoParaInfo; 3, 3, 5 make a
  // TDVUndoParaListInfo.
  bool* recordFull = nullptr;
  if (TDVUndoList* list = GetRecordingList()) {
    if (one)
      recordFull = &static_cast<TDVUndoParaInfo*>(list->AddRecord(std::make_unique<TDVUndoParaInfo>(
                                                      first, static_cast<int>(paraNos.size()), former.front())))
                        ->FullFmt;
    else
      recordFull = &static_cast<TDVUndoParaListInfo*>(
                        list->AddRecord(std::make_unique<TDVUndoParaListInfo>(first, std::move(former))))
                        ->FullFmt;
  }
  const int oldWidth = FData.GetRangeMinWidth(first, last);
  for (int i = first; i <= last; ++i) FData.GetItem(i)->ParaNo = paraNos[static_cast<size_t>(i - first)];
  const int newWidth = FData.GetRangeMinWidth(first, last);
  const int w = DocMinWidth();
  full = newWidth != oldWidth && (newWidth > w || oldWidth >= w);
  if (recordFull) *recordFull = full;
}

// Joining gives the item, and whatever continues its paragraph, the style of the item before it.
// Separating gives them paraNo, or leaves their styles alone when it is -1. Items flagged
// dvifFullLine are left untouched.
void TDVUndoRecorder::SetJoinsPreviousPrim(int itemNo, bool joins, bool& full, int paraNo) {
  full = false;
  TCustomDVItemInfo* item = FData.GetItem(itemNo);
  if (item->GetItemFlag(richdoc::dvifFullLine)) return;
  if (!joins && !item->JoinsPrevious()) return;
  if (joins) {
    // A joined item can have neither a line break nor a page break before it, so both are cleared
    // first, each by its own recorded primitive.
    SetNewLineInParaPrim(itemNo, false, full);
    SetPageBreakPrim(itemNo, false);
  }
  // Stays -1 when no later item shares the paragraph. For item 7 followed by 8 and 9 in the same
  // paragraph it is 9, and the style change then covers 7 to 9.
  const int paraEnd = itemNo + 1 < FData.GetItemCount() && !FData.IsParaStart(itemNo + 1) ? FindParaEnd(itemNo + 1) : -1;
  if (TDVUndoList* list = GetRecordingList()) {
    auto record = std::make_unique<TDVUndoNewLineInfo>(itemNo, item->JoinsPrevious(), item->ParaNo);
    record->LastAffectedItemNo = paraEnd;
    list->AddRecord(std::move(record));
  }
  const int last = paraEnd < 0 ? itemNo : paraEnd;
  bool rangeFull = false;
  if (joins && itemNo > 0)
    SetParaNoRange(itemNo, last, rangeFull, FData.GetItemPara(itemNo - 1));
  else if (!joins && paraNo != -1)
    SetParaNoRange(itemNo, last, rangeFull, paraNo);
  // Keeps a width change already reported by the line break step, which the range step would
  // otherwise hide.
  full = full || rangeFull;
  item->SetJoinsPrevious(joins);
}

void TDVUndoRecorder::SetNewLineInParaPrim(int itemNo, bool br, bool& full) {
  full = false;
  TCustomDVItemInfo* item = FData.GetItem(itemNo);
  // A break inside a paragraph can only be given to an item that now starts one, and only be taken
  // from an item that does not. Callers wanting a break on a joined item therefore separate it
  // first, as MergeWithNextItem does.
  if (br == !item->StartsParagraph()) return;
  const int oldWidth = ParaMinWidth(itemNo);
  if (TDVUndoList* list = GetRecordingList())
    list->AddRecord(std::make_unique<TDVUndoBRInfo>(itemNo, item->NewLineInPara()));
  item->SetNewLineInPara(br);
  full = WidthChanged(oldWidth, ParaMinWidth(itemNo));
}

void TDVUndoRecorder::SetPageBreakPrim(int itemNo, bool pageBreak) {
  // When a list marker stands directly before the item, the page break belongs to the marker, so
  // the change and its record use the marker's number.
  if (itemNo > 0 && FData.GetItem(itemNo - 1)->StyleNo == richdoc::dvsListMarker) --itemNo;
  TCustomDVItemInfo* item = FData.GetItem(itemNo);
  if (pageBreak == (item->JoinsPrevious() || item->PageBreakBefore())) return;
  if (TDVUndoList* list = GetRecordingList())
    list->AddRecord(std::make_unique<TDVUndoPageBreakInfo>(itemNo, item->PageBreakBefore()));
  item->SetPageBreakBefore(pageBreak);
}

// --- item properties --------------------------------------------------------------------------

void TDVUndoRecorder::SetItemTagPrim(int itemNo, const richdoc::TDVTag& tag) {
  TCustomDVItemInfo* item = FData.GetItem(itemNo);
  const bool strings = TagsAreStrings();
  if (richdoc::AreTagsEqual(item->Tag, tag, strings)) return;
  if (TDVUndoList* list = GetRecordingList())
    list->AddRecord(std::make_unique<TDVUndoTagInfo>(itemNo, richdoc::CopyItemTag(item->Tag, strings)));
  item->Tag = richdoc::CopyItemTag(tag, strings);
}

// Applies only to items with a style number of 0 or more. The Unicode option follows the new
// style, but the stored bytes are not converted here.
void TDVUndoRecorder::SetItemStyleNoPrim(int itemNo, int32_t styleNo) {
  TCustomDVItemInfo* item = FData.GetItem(itemNo);
  if (item->StyleNo < 0 || item->StyleNo == styleNo) return;
  if (TDVUndoList* list = GetRecordingList())
    list->AddRecord(std::make_unique<TDVUndoStyleNoInfo>(itemNo, item->StyleNo));
  const richdoc::TDVStyle* style = FData.GetDVStyle();
  // Without a style sheet, or with a number outside its text styles, the style counts as not
  // Unicode.
  auto isUnicode = [&](int32_t n) {
    return style && n >= 0 && n < style->TextStyles().Count() && style->TextStyles().Items(n)->Unicode();
  };
  // Read before StyleNo is overwritten. The option is cleared only on a move from a Unicode style
  // to another kind, so an item flagged Unicode under a style that was not keeps its flag.
  const bool wasUnicode = isUnicode(FData.GetActualStyleNo(*item));
  item->StyleNo = styleNo;
  const bool nowUnicode = isUnicode(FData.GetActualStyleNo(*item));
  if (wasUnicode && !nowUnicode) item->ItemOptions &= static_cast<richdoc::TDVItemOptions>(~richdoc::dvioUnicode);
  if (nowUnicode) item->ItemOptions |= richdoc::dvioUnicode;
}

void TDVUndoRecorder::SetAssociatedTextStyleNoPrim(int itemNo, int32_t styleNo) {
  TCustomDVItemInfo* item = FData.GetItem(itemNo);
  if (item->GetAssociatedTextStyleNo() == styleNo) return;
  if (TDVUndoList* list = GetRecordingList())
    list->AddRecord(std::make_unique<TDVUndoAssociatedTextStyleNoInfo>(itemNo, item->GetAssociatedTextStyleNo()));
  item->SetAssociatedTextStyleNo(styleNo);
}

void TDVUndoRecorder::ResizeControlItemPrim(int itemNo, int width, int height) {
  auto* item = FData.CheckItemClass<richdoc::TDVControlItemInfo>(itemNo);
  platform::TControl* control = item->Control();
  // An item without a control, or one already of this size, is left alone and gets no record.
  if (!control || (control->Width() == width && control->Height() == height)) return;
  if (TDVUndoList* list = GetRecordingList())
    list->AddRecord(std::make_unique<TDVUndoResizeInfo>(itemNo, control->Width(), control->Height()));
  control->SetBounds(control->Left(), control->Top(), width, height);
}

void TDVUndoRecorder::SetExtraIntPropertyPrim(int itemNo, int prop, int32_t value) {
  TCustomDVItemInfo* item = FData.GetItem(itemNo);
  int32_t old = 0;
  // A false result means the item does not offer this property; the call then does nothing, just
  // as for an equal value.
  if (!item->GetIntProperty(prop, old) || old == value) return;
  if (TDVUndoList* list = GetRecordingList())
    list->AddRecord(std::make_unique<TDVUndoExtraIntProperty>(itemNo, prop, old));
  item->SetIntProperty(prop, value);
}

namespace {

// Null when there is no sub-object and the item itself does not implement TDVOrdinalProperties;
// callers treat that as nothing to change.
TDVOrdinalProperties* PropertyTarget(TCustomDVItemInfo* item, TDVOrdinalProperties* subObject) {
  return subObject ? subObject : dynamic_cast<TDVOrdinalProperties*>(item);
}

// A new record of recordClass about the properties of subObject of item itemNo; null (with
// nothing made) unless the class is a T.
template <class T>
std::unique_ptr<TDVUndoModifyItemProps> MakePropsRecord(TDVModifyPropsClass recordClass, int itemNo,
                                                        TDVOrdinalProperties* subObject, bool affectsWidth,
                                                        bool affectsLayout, T*& record) {
  std::unique_ptr<TDVUndoModifyItemProps> made = recordClass();
  record = dynamic_cast<T*>(made.get());
  if (!record) return nullptr;
  record->ItemNo = itemNo;
  record->SubObject = subObject;
  record->AffectsWidth = affectsWidth;
  record->AffectsLayout = affectsLayout;
  return made;
}

}  // namespace

// The result is a non-owning pointer to the record in the list. It is null when nothing changed,
// when recordClass makes another kind of record, or when no list records; in that last case the
// property has still been set.
TDVUndoModifyItemProps* TDVUndoRecorder::SetItemIntPropertyPrim(int itemNo, TDVOrdinalProperties* subObject,
                                                                 TDVModifyPropsClass recordClass, bool affectsWidth,
                                                                 bool affectsLayout, int32_t value,
                                                                 const AnsiString& name) {
  TCustomDVItemInfo* item = FData.GetItem(itemNo);
  TDVOrdinalProperties* target = PropertyTarget(item, subObject);
  int32_t old = 0;
  if (!target || !target->GetOrdProperty(name, old) || old == value) return nullptr;
  TDVUndoModifyItemIntProperty* record = nullptr;
  std::unique_ptr<TDVUndoModifyItemProps> made =
      MakePropsRecord(recordClass, itemNo, subObject, affectsWidth, affectsLayout, record);
  if (!made) return nullptr;
  record->PropName = name;
  record->Previous = old;
  std::unique_ptr<TDVUndoModifyItemProps> kept;
  if (TDVUndoList* list = GetRecordingList())
    list->AddRecord(std::move(made));
  else
    kept = std::move(made);  // answered, then freed: nothing records it
  auto* hooks = dynamic_cast<TDVOrdinalProperties*>(item);
  // The hooks always go to the item, even when the property belongs to a sub-object, which is
  // passed along so the item can tell which part changes.
  if (hooks) hooks->BeforePropertyChange(subObject);
  target->SetOrdProperty(name, value);
  if (hooks) hooks->AfterPropertyChange(subObject);
  return kept ? nullptr : record;
}

// Here the record joins the list after the change, since only then is it known whether some value
// differed. The hooks surround the whole batch and run even if no value changes.
TDVUndoModifyItemProps* TDVUndoRecorder::SetItemIntPropertiesPrim(
    int itemNo, TDVOrdinalProperties* subObject, TDVModifyPropsClass recordClass, bool affectsWidth,
    bool affectsLayout, const std::vector<std::pair<AnsiString, int32_t>>& values) {
  TCustomDVItemInfo* item = FData.GetItem(itemNo);
  TDVOrdinalProperties* target = PropertyTarget(item, subObject);
  if (!target) return nullptr;
  TDVUndoModifyItemIntProperties* record = nullptr;
  std::unique_ptr<TDVUndoModifyItemProps> made =
      MakePropsRecord(recordClass, itemNo, subObject, affectsWidth, affectsLayout, record);
  if (!made) return nullptr;
  auto* hooks = dynamic_cast<TDVOrdinalProperties*>(item);
  if (hooks) hooks->BeforePropertyChange(subObject);
  // Values are applied last to first, and the old ones are stored in that order. Given A, B, it
  // sets B then A and keeps B, A; passing that list back restores A first, then B, the exact
  // reverse.
  for (auto it = values.rbegin(); it != values.rend(); ++it) {
    int32_t old = 0;
    if (!target->GetOrdProperty(it->first, old) || old == it->second) continue;
    record->Previous.emplace_back(it->first, old);
    target->SetOrdProperty(it->first, it->second);
  }
  if (hooks) hooks->AfterPropertyChange(subObject);
  if (record->Previous.empty()) return nullptr;
  TDVUndoList* list = GetRecordingList();
  if (!list) return nullptr;
  list->AddRecord(std::move(made));
  return record;
}

void TDVUndoRecorder::RecordTerminator(int itemNo, bool opening) {
  if (TDVUndoList* list = GetRecordingList())
    list->AddRecord(std::make_unique<TDVUndoModifyItemTerminator>(itemNo, opening));
}

void TDVUndoRecorder::ChangeItemTextPrim(int itemNo, std::string_view text) {
  if (FData.GetItemTextRaw(itemNo) == text) return;
  if (TDVUndoList* list = GetRecordingList())
    list->AddRecord(std::make_unique<TDVUndoChangeTextInfo>(itemNo, FData.GetItemTextRaw(itemNo)));
  AnsiString s(text);
  FData.ItemAction(richdoc::dviaTextModifying, FData.GetItem(itemNo), s, &FData);
  FData.SetItemTextRaw(itemNo, s);
}

// Changes no item: it only leaves a record naming the range, and does nothing when no list
// records.
void TDVUndoRecorder::RecordReformatRange(int itemNo, int lastItemNo, bool root) {
  if (TDVUndoList* list = GetRecordingList()) {
    auto record = std::make_unique<TDVUndoReformateRange>(itemNo, root);
    record->LastAffectedItemNo = lastItemNo;
    list->AddRecord(std::move(record));
  }
}

// --- checkpoints ------------------------------------------------------------------------------

void TDVUndoRecorder::AddCheckpointPrim(int itemNo, std::unique_ptr<richdoc::TDVCPInfo> cp) {
  if (!cp) return;
  // The place is tested before the record is added, so an error leaves neither a record nor a
  // change behind.
  if (itemNo < 0 ? FData.NotAddedCP() != nullptr : FData.GetItemCheckpoint(itemNo) != nullptr)
    throw EDocViewError(errDVCheckpoint);
  if (TDVUndoList* list = GetRecordingList()) list->AddRecord(std::make_unique<TDVUndoAddCPInfo>(itemNo));
  if (itemNo < 0) {
    // The document creates its own trailing checkpoint, so the fields are carried over one by one
    // and cp itself is freed on return.
    FData.CreatePendingCheckpoint(cp->Name, cp->RaiseEvent, cp->Tag);
    FData.NotAddedCP()->Persistent = cp->Persistent;
    return;
  }
  FData.LinkItemCheckpoint(itemNo, std::move(cp));
}

// The checkpoint is detached first and then handed to the record; with no list to take it, it is
// destroyed here.
void TDVUndoRecorder::DeleteCheckpointPrim(int itemNo) {
  std::unique_ptr<richdoc::TDVCPInfo> cp = itemNo < 0 ? FData.TakePendingCheckpoint() : FData.DetachItemCheckpoint(itemNo);
  if (!cp) throw EDocViewError(errDVCheckpoint);
  if (TDVUndoList* list = GetRecordingList()) list->AddRecord(std::make_unique<TDVUndoDeleteCPInfo>(itemNo, std::move(cp)));
}

void TDVUndoRecorder::MoveCheckpointPrim(int from, int to) {
  const richdoc::TDVCPInfo* source = FData.GetItemCheckpoint(from);
  if (!source) return;
  // A copy goes to the new place because the source stays linked until the last step. The move
  // thus leaves up to three records: the target's old checkpoint removed, the copy added, the
  // source removed.
  auto copy = std::make_unique<richdoc::TDVCPInfo>();
  copy->Assign(*source, TagsAreStrings());
  if (FData.GetItemCheckpoint(to)) DeleteCheckpointPrim(to);
  AddCheckpointPrim(to, std::move(copy));
  DeleteCheckpointPrim(from);
}

// --- shared routines --------------------------------------------------------------------------

std::unique_ptr<TCustomDVItemInfo> TDVUndoRecorder::CloneTextItem(const TCustomDVItemInfo& source) const {
  // A negative style number does not denote a text item, so 0 is used to create one. The option
  // mask comes after Assign, which would otherwise bring the source's options back.
  std::unique_ptr<TCustomDVItemInfo> item = richdoc::CreateItemByStyleNo(source.StyleNo < 0 ? 0 : source.StyleNo);
  item->Assign(&source);
  item->ItemOptions &= richdoc::dvioJoinsPrevious | richdoc::dvioUnicode;
  item->Tag = richdoc::CopyItemTag(source.Tag, TagsAreStrings());
  return item;
}

// Item itemNo + 1 must exist. Where the two differ in Unicode storage and the next one has text,
// the first must be empty, because its text is not carried over.
void TDVUndoRecorder::MergeWithNextItem(int itemNo) {
  TCustomDVItemInfo* first = FData.GetItem(itemNo);
  TCustomDVItemInfo* next = FData.GetItem(itemNo + 1);
  bool full = false;
  if (richdoc::IsUnicodeItem(first->ItemOptions) != richdoc::IsUnicodeItem(next->ItemOptions) &&
      !FData.GetItemTextRaw(itemNo + 1).empty()) {
    // The (empty) first item goes; the next one takes its place in the paragraph.
    if (first->StartsParagraph() || first->NewLineInPara())
      SetJoinsPreviousPrim(itemNo + 1, false, full, first->ParaNo);
    // SetNewLineInParaPrim gives a break only to an item that starts a paragraph, which is why the
    // next item was separated just above.
    if (first->NewLineInPara()) SetNewLineInParaPrim(itemNo + 1, true, full);
    if (first->Checkpoint() && !next->Checkpoint()) MoveCheckpointPrim(itemNo, itemNo + 1);
    DeleteItemPrim(itemNo, full);
    return;
  }
  // An empty first item takes the tag and style of the next, so the joined text keeps the look it
  // had there.
  if (FData.GetItemTextRaw(itemNo).empty()) {
    SetItemTagPrim(itemNo, next->Tag);
    SetItemStyleNoPrim(itemNo, next->StyleNo);
  }
  // A copy, so the text does not depend on the next item's storage while the first one changes. It
  // goes in after the last character: a 2-character item receives it at position 3.
  const AnsiString tail = FData.GetItemTextRaw(itemNo + 1);
  InsertSubstringPrim(itemNo, FData.GetItemLength(itemNo) + 1, tail);
  // Has to happen before the deletion, which would remove the checkpoint with its item. If both
  // items have one, the first keeps its own and the next one's goes.
  if (next->Checkpoint() && !first->Checkpoint()) MoveCheckpointPrim(itemNo + 1, itemNo);
  DeleteItemPrim(itemNo + 1, full);
}

}  // namespace richedit
