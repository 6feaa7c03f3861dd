/*
 * Keeps groups of undo records and performs the newest one. Changes open a group with BeginGroup
 * and then add records, or go through AddTyping and AddRedoTyping, which first try to grow the run
 * at the end of the list. Undo and redo share PerformLast, which starts a sequence on the recorder
 * for the opposite list, runs the group's records from last to first, and then repairs layout and
 * caret. The newest group sits at the back of FGroups, and joining, replacing and performing look
 * only there.
 */
#include "richedit/undo/UndoList.h"

#include <algorithm>

#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richedit/undo/UndoErrors.h"
#include "richedit/undo/UndoRecorder.h"
#include "richedit/undo/UndoRecords.h"

namespace richedit {

using platform::AnsiString;
using richdoc::EDocViewError;

// --- a group ----------------------------------------------------------------------------------

TDVUndoInfo* TDVUndoInfos::Add(std::unique_ptr<TDVUndoInfo> record) {
  FRecords.push_back(std::move(record));
  return FRecords.back().get();
}

// The class test comes first because IsUsedUp answers true by default: asking an ordinary record
// would report a group still waiting to be performed as empty.
bool TDVUndoInfos::IsEmpty() const {
  const TDVUndoInfo* first = First();
  if (!first) return true;
  // Only records that shrink one performance at a time can still hold something.
  if (dynamic_cast<const TDVUndoTypingInfo*>(first) || dynamic_cast<const TDVRedoTypingInfo*>(first) ||
      dynamic_cast<const TDVCompositeUndo*>(first))
    return first->IsUsedUp();
  return false;
}

bool TDVUndoInfos::IsSingleTyping() const { return Count() == 1 && First()->Action == dvuaTyping; }

// --- the list ---------------------------------------------------------------------------------

TDVUndoList::~TDVUndoList() { Clear(); }

// The destructor relies on this too: records reach FDocument through their Owner, so they must go
// while the list is still whole.
void TDVUndoList::Clear() {
  // Records free the items they hold through the document: one by one, newest first.
  while (!FGroups.empty()) FGroups.pop_back();
}

bool TDVUndoList::BeginGroup(uint8_t kind, const AnsiString& caption, int caretItemNo, int caretOffs) {
  if (FLimit == 0) return false;
  // Even in group mode a typing group is not joined, since AddRecord refuses to add to one.
  const bool makeNew = FGroupMode < 1 || FGroups.empty() || FGroups.back()->IsSingleTyping();
  if (!makeNew) return true;
  // At or above the limit (it may have been lowered since), the oldest groups go.
  if (FLimit > 0) {
    // Leaves room for the new group: with a limit of 3 and 5 groups, 5 + 1 - 3 = 3 go, and the new
    // one brings the count back to 3.
    const size_t surplus = FGroups.size() >= static_cast<size_t>(FLimit) ? FGroups.size() + 1 - static_cast<size_t>(FLimit) : 0;
    FGroups.erase(FGroups.begin(), FGroups.begin() + static_cast<std::ptrdiff_t>(surplus));
  }
  auto group = std::make_unique<TDVUndoInfos>();
  group->UndoKind = kind;
  group->Caption = caption;
  group->CaretItemNo = caretItemNo;
  group->CaretOffs = caretOffs;
  if (!FGroups.empty() && FGroups.back()->Count() == 0) {
    // An empty group is replaced; its caption and caret stay.
    const TDVUndoInfos& empty = *FGroups.back();
    group->Caption = empty.Caption;
    group->CaretItemNo = empty.CaretItemNo;
    group->CaretOffs = empty.CaretOffs;
    FGroups.pop_back();
  }
  FGroups.push_back(std::move(group));
  return true;
}

// A caller must have had true from BeginGroup; with limit 0 no group is opened and an empty list
// throws here.
TDVUndoInfo* TDVUndoList::AddRecord(std::unique_ptr<TDVUndoInfo> record) {
  if (FGroups.empty()) throw EDocViewError(errDVUndoEmptyList);
  if (FGroups.back()->IsSingleTyping()) throw EDocViewError(errDVUndoIncorrectAdding);
  record->Owner = this;
  return FGroups.back()->Add(std::move(record));
}

// The records still point at the list they came from, so each gets this one as Owner. The limit is
// not applied here; BeginGroup trims when it next makes a group.
void TDVUndoList::AddGroup(std::unique_ptr<TDVUndoInfos> group) {
  for (int i = 0; i < group->Count(); ++i) group->Items(i)->Owner = this;
  FGroups.push_back(std::move(group));
}

void TDVUndoList::MoveGroupsTo(TDVUndoList& dest, int count) {
  const auto n = static_cast<ptrdiff_t>(count < 0 ? FGroups.size() : std::min<size_t>(static_cast<size_t>(count), FGroups.size()));
  // Moved-from slots hold null until the erase below removes them.
  for (ptrdiff_t i = 0; i < n; ++i) dest.AddGroup(std::move(FGroups[static_cast<size_t>(i)]));
  FGroups.erase(FGroups.begin(), FGroups.begin() + n);
}

void TDVUndoList::DropEmptyLastGroup() {
  // In group mode an empty group stays, because later changes are still to join it.
  if (FGroupMode < 1) DropLastGroupIfEmpty();
}

void TDVUndoList::DropLastGroupIfEmpty() {
  if (!FGroups.empty() && FGroups.back()->Count() == 0) FGroups.pop_back();
}

void TDVUndoList::AddTyping(int itemNo, int position, bool unicode, int32_t emptyParaNo) {
  if (FLimit == 0) return;
  DropLastGroupIfEmpty();
  if (TDVUndoInfos* group = LastGroup()) {
    auto* typing = dynamic_cast<TDVUndoTypingInfo*>(group->First());
    // A run at position 1 with length 1 takes a character typed at 2. Its caret offset grows as
    // well, so it stays just before the last character, where undoing that character puts the
    // caret.
    if (typing && typing->ItemNo == itemNo && typing->Position + typing->Length == position) {
      ++typing->Length;
      ++group->CaretOffs;
      return;
    }
  }
  BeginGroup(dvukTyping, AnsiString(), itemNo, position);
  auto typing = std::make_unique<TDVUndoTypingInfo>(itemNo, position, unicode);
  typing->EmptyParaNo = emptyParaNo;
  AddRecord(std::move(typing));
}

void TDVUndoList::AddRedoTyping(const AnsiString& ch, int itemNo, int position, int32_t typedParaNo) {
  DropLastGroupIfEmpty();
  if (TDVUndoInfos* group = LastGroup()) {
    auto* redo = dynamic_cast<TDVRedoTypingInfo*>(group->First());
    // Characters are taken from the end backwards: with End 4 and one held, the next must come
    // from position 3. Chars therefore holds them last first, so "abc" is kept as "cba".
    if (redo && redo->ItemNo == itemNo && redo->End - redo->HeldCount() == position) {
      redo->Chars += ch;
      if (typedParaNo >= 0) redo->TypedParaNo = typedParaNo;
      --group->CaretOffs;
      return;
    }
  }
  if (!BeginGroup(dvukTyping, AnsiString(), itemNo, position)) return;
  auto redo = std::make_unique<TDVRedoTypingInfo>(itemNo, position, ch, ch.size() > 1);
  redo->TypedParaNo = typedParaNo;
  AddRecord(std::move(redo));
}

void TDVUndoList::UndoLastGroup(TDVUndoRecorder& recorder) { PerformLast(recorder, true); }

void TDVUndoList::RedoLastGroup(TDVUndoRecorder& recorder) { PerformLast(recorder, false); }

namespace {

// Performs the records of group from last to first on the recorder's document, then reformats
// what they touched and puts the caret where it was when the group was opened.
void PerformUndoGroup(TDVUndoInfos& group, TDVUndoRecorder& recorder) {
  richdoc::TCustomDVFormattedData& data = recorder.Data();
  data.Deselect(nullptr, true);
  // The range starts inverted so that the first record naming items sets both ends. If none does,
  // the swap below turns it into the whole document, such as 9 and 0 into 0 and 9.
  int first = data.GetItemCount() - 1, last = 0, delta = 0;
  bool formatNeeded = false, fullCheck = false, rootFormat = false;
  for (int i = group.Count() - 1; i >= 0; --i) {
    TDVUndoInfo* record = group.Items(i);
    formatNeeded = formatNeeded || record->NeedsFormat();
    rootFormat = rootFormat || record->NeedsRootFormat();
    int f = first, l = last;
    record->GetAffectedRange(f, l);
    // Items added by records performed earlier push the later ones down, so the end of the range
    // moves with them.
    if (delta > 0) l += delta;
    const int change = record->CountChange();
    if (change > 0) l += change;
    delta += change;
    first = std::min(first, f);
    last = std::max(last, l);
  }
  if (last < first) std::swap(first, last);
  first = std::max(first, 0);
  last = std::max(last, first);
  // When removals outweigh the range it is widened: first 5, last 5 and delta -3 give last 8,
  // before the clamp to the last item.
  if (last + delta < first) last = first - delta;
  last = std::min(last, data.GetItemCount() - 1);

  // The draw lines to reformat, taken before the items change.
  int firstLine = 0, lastLine = data.DrawLines().Count() - 1;
  if (data.GetItemCount() > 0 && last >= first) {
    int paraFirst = first, paraLast = last;
    data.GetParaRangeForReformat(paraFirst, paraLast);
    int offs = 0, line = 0;
    if (data.ItemPosToDrawLinePos(paraFirst, data.GetItemStartOffset(paraFirst), line, offs)) firstLine = line;
    if (data.ItemPosToDrawLinePos(paraLast, data.GetItemEndOffset(paraLast), line, offs)) lastLine = line;
  }

  int depth = 0, carried = 0;
  for (int i = group.Count() - 1; i >= 0; --i) {
    TDVUndoInfo* record = group.Items(i);
    // The record is asked before fullCheck is looked at, so its measuring runs even when a full
    // check is already due.
    if (depth == 0 && formatNeeded) fullCheck = record->WidthCheckBefore(recorder) || fullCheck;
    // Running backwards, a closing terminator comes first and the opening one ends the bracket.
    // Widths are checked only outside brackets, so the closing one's measured width is carried to
    // the outermost opening one for its check afterwards.
    if (auto* terminator = dynamic_cast<TDVUndoModifyItemTerminator*>(record)) {
      if (!terminator->Opening) {
        if (depth == 0) carried = terminator->MeasuredWidth();
        ++depth;
      } else if (--depth == 0) {
        terminator->SetMeasuredWidth(carried);
      }
    }
    record->Perform(recorder);
    if (depth == 0 && formatNeeded) fullCheck = record->WidthCheckAfter(recorder) || fullCheck;
  }

  if (data.GetItemCount() > 0) {
    // Performing may have removed items, so the range is clamped again before items are touched.
    first = data.ClampItemNo(first);
    last = data.ClampItemNo(last);
    data.ExpandToParaSection(first, last, first, last);
    for (int i = first; i <= last; ++i) data.GetItem(i)->DropMisspellingMarks();
    recorder.Host().AfterGroupPerformed(first, last);
  }
  if (formatNeeded) {
    const int before = data.DocumentMinWidth();
    // Everything is formatted only if the newly measured minimum width really differs; otherwise
    // the lines found earlier are enough, with delta telling how the item count changed.
    if (fullCheck && data.GetDocumentMinWidth(data.GetCanvas(), nullptr) != before)
      data.Format(false);
    else
      data.ReformatLines(firstLine, lastLine, delta);
  }
  // A performed record may have opened a cell editor; the host's selection is then left alone.
  if (!recorder.Host().IsInplaceEditorActive())
    data.SetSelectionBounds(group.CaretItemNo, group.CaretOffs, group.CaretItemNo, group.CaretOffs);
  data.InvalidateControl();
  if (rootFormat)
    if (auto* root = dynamic_cast<richdoc::TCustomDVFormattedData*>(data.GetOuterRootData())) root->Format(false);
}

}  // namespace

void TDVUndoList::PerformLast(TDVUndoRecorder& recorder, bool undo) {
  if (FGroups.empty()) throw EDocViewError(errDVUndoBufferEmpty);
  // The group stays in the list while it runs, keeping its records alive.
  TDVUndoInfos* group = FGroups.back().get();
  if (undo)
    recorder.BeginRedoSequence(group->UndoKind, group->Caption);
  else
    recorder.BeginUndoSequence(group->UndoKind, true, group->Caption);
  PerformUndoGroup(*group, recorder);
  // The performed group may have gone while its records ran (a cleared list): find it again.
  if (FGroups.empty() || FGroups.back().get() != group) return;
  const TDVUndoInfo* first = group->First();
  const bool shrinks = dynamic_cast<const TDVUndoTypingInfo*>(first) || dynamic_cast<const TDVRedoTypingInfo*>(first) ||
                       dynamic_cast<const TDVCompositeUndo*>(first);
  // Typing gives back one character at a time; every other group is undone whole.
  if (!shrinks || group->IsEmpty()) {
    FGroups.pop_back();
    return;
  }
  // The caret follows the shrinking run: after a typed character is undone at offset 3, the next
  // undo puts it at 2.
  group->CaretOffs += dynamic_cast<const TDVUndoTypingInfo*>(first) ? -1 : 1;
}

void TDVUndoList::FreeHeldItem(std::unique_ptr<richdoc::TCustomDVItemInfo> item) {
  if (!item) return;
  if (FDocument) {
    AnsiString text;
    // The document is told while the item still exists; components get a further notice, with -1
    // for the item number.
    FDocument->ItemAction(richdoc::dviaDestroying, item.get(), text, FDocument);
    if (item->StyleNo == richdoc::dvsComponent)
      FDocument->DoControlAction(richdoc::dvcaDestroyInUndoList, -1, item.get());
  }
  item.reset();
}

}  // namespace richedit
