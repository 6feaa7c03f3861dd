/*
 * Runs the spelling walk as a state machine shared by two threads. Execute turns FState, FIdle and
 * FDelaying into either a wait or one Step; Step takes a text item through StartItem and NextWord
 * or enters nested documents, and EndOfData climbs back out. Findings pass through FQueue, which
 * Synchronize empties. The position in FData, FItemNo and FScan belongs to one thread at a time,
 * so methods that move it need the worker stopped first; ContinueDelayed then applies the pending
 * position and restarts the walk.
 */
#include "richdoc/spell/DVWordEnumThread.h"

#include <algorithm>

#include "platform/ui/windows/WinApi.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"
#include "richdoc/util/StrUtils.h"
#include "richdoc/view/CustomDocView.h"
#include "richdoc/view/DocViewDVData.h"

namespace richdoc {

namespace {

constexpr uint32_t DelayMs = 50;
constexpr uint8_t CheckedBit = 1;
constexpr char16_t Apostrophe = u'\'';
constexpr int SymbolCharset = 2;

}  // namespace

TDVWordEnumThread::~TDVWordEnumThread() { Finish(); }

void TDVWordEnumThread::Attach(TCustomDocView* view) {
  FView = view;
  if (!view) return;
  FWindow = view->HandleAllocated() ? view->Handle() : 0;
  FDelimiters = view->Data()->GetDelimiters();
  FData = view->Data();
  FItemNo = 0;
  FItemScanStarted = false;
  FRestartFromTop = false;
  FMarkedWordsOnly = false;
  FModifiedWord = false;
  FResumeData = nullptr;
  FResumeItem = FResumeOffs = -1;
}

void TDVWordEnumThread::Pause(bool reset) {
  if (FState == wsFinished) return;
  if (reset) {
    FResumeData = nullptr;
    FResumeItem = FResumeOffs = -1;
  }
  int expected = wsWorking;
  // Only a working walk needs the handshake. The worker may be asleep on FWake, idle or in its
  // delay, so it is woken to see the request; FAck is waited for because a Step in progress still
  // reads the document.
  if (FState.compare_exchange_strong(expected, wsStopRequested)) {
    if (FStarted) {
      FWake.SetEvent();
      FAck.WaitFor(platform::INFINITE);
    } else {
      FState = wsStopAcknowledged;
    }
  }
  // Done after the stop, while the queued item numbers still fit the unchanged document.
  Synchronize();
  TCustomDVData* data = FData;
  if (reset && data && FItemNo >= 0 && FItemNo < data->GetItemCount()) {
    TCustomDVItemInfo* item = data->GetItem(FItemNo);
    item->DropMisspellingMarks();
  }
  FItemScanStarted = false;
}

void TDVWordEnumThread::ContinueDelayed() {
  if (FState == wsFinished || !FView) return;
  // A worker still running (an edit without a pause first) is stopped before its position is
  // touched, so that its end-of-document wait cannot swallow this continue.
  if (FStarted && FState == wsWorking) Pause(false);
  ApplyResumePosition();
  // FDelaying and FIdle are written before FState: a worker that saw wsWorking first could step at
  // once, without the delay.
  FDelaying = true;
  FIdle = false;
  FState = wsWorking;
  if (!FStarted) {
    FStarted = true;
    Start();
  }
  FWake.SetEvent();
}

void TDVWordEnumThread::Finish() {
  if (FState == wsFinished) return;
  // TerminatedSet signals FWake, so a sleeping worker sees the end. Marks still queued after the
  // join are dropped, not applied.
  Terminate();
  WaitFor();
  FState = wsFinished;
  std::lock_guard lock(FQueueLock);
  FQueue.clear();
}

void TDVWordEnumThread::SetResumePosition(TCustomDVData* data, int itemNo, int offset) {
  // Within one document the earliest place wins: with item 5, offset 3 pending, item 5, offset 7
  // is ignored and item 4 is taken. Another document replaces it regardless.
  const bool take = FResumeItem < 0 || data != FResumeData || itemNo < FResumeItem ||
                    (itemNo == FResumeItem && offset < FResumeOffs);
  if (!take) return;
  FResumeData = data;
  FResumeItem = itemNo;
  FResumeOffs = offset;
}

// Uses up the modified-word flag even when the walk has not come this far and will reach the item
// anyway. Marks of an item behind the walk are dropped here, because ApplyResumePosition drops
// them only when the walk stands on that item.
void TDVWordEnumThread::RestartAtItem(TCustomDVData* data, int itemNo) {
  if (!FModifiedWord) return;
  FModifiedWord = false;
  if (!IsPassed(data, itemNo)) return;
  TCustomDVData* current = FData;
  bool past = false;
  try {
    past = current->ComparePositions(FItemNo, current, itemNo, data) > 0;
  } catch (const EDocViewError&) {
    past = false;
  }
  if (past && itemNo < data->GetItemCount()) {
    TCustomDVItemInfo* item = data->GetItem(itemNo);
    item->DropMisspellingMarks();
  }
  FResumeData = data;
  FResumeItem = itemNo;
  FResumeOffs = 0;
  FMarkedWordsOnly = false;
  ApplyResumePosition();
}

bool TDVWordEnumThread::IsPassed(TCustomDVData* data, int itemNo) {
  TCustomDVData* current = FData;
  if (!current || !data) return false;
  try {
    return current->ComparePositions(FItemNo, current, itemNo, data) >= 0;
  } catch (const EDocViewError&) {
    return false;
  }
}

void TDVWordEnumThread::NoteDataDestroyed(TCustomDVData* data) {
  if (data == FData) FRestartFromTop = true;
}

void TDVWordEnumThread::Reattach() { Attach(FView); }

void TDVWordEnumThread::ApplyResumePosition() {
  if (FResumeItem < 0 || !FResumeData) {
    if (FRestartFromTop) Reattach();
    return;
  }
  TCustomDVData* data = std::exchange(FResumeData, nullptr);
  const int itemNo = std::exchange(FResumeItem, -1);
  const int offs = std::exchange(FResumeOffs, -1);
  int cmp = 0;
  // Once the walk's own document is destroyed, FData must not be used for a comparison, so the
  // pending position is taken without one.
  bool take = FRestartFromTop;
  if (!take) {
    try {
      TCustomDVData* current = FData;
      cmp = current->ComparePositions(FItemNo, current, itemNo, data);
      take = cmp >= 0;
    } catch (const EDocViewError&) {
      take = true;
    }
  }
  FRestartFromTop = false;
  if (!take || itemNo >= data->GetItemCount()) return;
  FData = data;
  FItemNo = itemNo;
  if (cmp > 0 && offs > 1 && data->GetItem(itemNo)->StyleNo >= 0) {
    // Back to the start of the word holding the character before the offset.
    FText = ItemChars(*data, itemNo);
    // In "one two" with offset 7, the character before the offset is the w at index 7 - 2 = 5;
    // with a space among the delimiters, the loop then backs up to index 4, the start of "two".
    FScan = std::min(static_cast<size_t>(offs - 2), FText.size());
    const auto delimiter = [this](char16_t c) {
      return c < 256 && FDelimiters.find(static_cast<char>(c)) != platform::AnsiString::npos;
    };
    while (FScan > 0 && !delimiter(FText[FScan - 1])) --FScan;
    FItemScanStarted = true;
    return;
  }
  if (cmp == 0 && !FMarkedWordsOnly) {
    TCustomDVItemInfo* item = data->GetItem(itemNo);
    item->DropMisspellingMarks();
  }
  FItemScanStarted = false;
}

void TDVWordEnumThread::Synchronize() {
  std::lock_guard lock(FQueueLock);
  if (FQueue.empty()) return;
  for (const TMark& mark : FQueue) {
    if (mark.ItemNo < 0 || mark.ItemNo >= mark.Data->GetItemCount()) continue;
    TCustomDVItemInfo* item = mark.Data->GetItem(mark.ItemNo);
    if (mark.Length < 0) {
      // The worker may have finished the item since it asked: its checked bit stays.
      const uint8_t checked = item->ItemState & CheckedBit;
      item->DropMisspellingMarks();
      item->ItemState |= checked;
    } else {
      item->AddMisspelling(mark.Start, mark.Length);
    }
  }
  FQueue.clear();
  if (FView) FView->Invalidate();
}

std::u16string TDVWordEnumThread::ItemChars(const TCustomDVData& data, int itemNo) {
  const platform::AnsiString& raw = data.GetItemTextRaw(itemNo);
  if (IsUnicodeItem(data.GetItem(itemNo)->ItemOptions)) return RawUnicodeToWide(raw);
  std::u16string chars;
  chars.reserve(raw.size());
  // The cast through uint8_t turns byte 0xE9 into 0x00E9; a sign-extended 0xFFE9 would slip past
  // the delimiter test.
  for (char c : raw) chars.push_back(static_cast<char16_t>(static_cast<uint8_t>(c)));
  return chars;
}

// Length -1 stands for a request to clear, because marks are changed on the interface thread. The
// queue's order puts the clearing before the marks found afterwards.
void TDVWordEnumThread::ClearItemMarks(TCustomDVData* data, int itemNo) {
  std::lock_guard lock(FQueueLock);
  FQueue.push_back({data, itemNo, 0, -1});
}

void TDVWordEnumThread::Execute() {
  while (!Terminated()) {
    const int state = FState;
    if (state == wsStopRequested) {
      FState = wsStopAcknowledged;
      FAck.SetEvent();
      continue;
    }
    if (state == wsStopAcknowledged || FIdle) {
      FWake.WaitFor(platform::INFINITE);
      continue;
    }
    if (FDelaying) {
      // Woken by another continue, a pause or the end: look again; 50 ms in peace: go on.
      if (!FWake.WaitFor(DelayMs)) FDelaying = false;
      continue;
    }
    Step();
  }
  FText.clear();
}

void TDVWordEnumThread::Step() {
  TCustomDVData* data = FData;
  if (!FView || !data) {
    FIdle = true;
    return;
  }
  const int itemNo = FItemNo;
  if (itemNo >= data->GetItemCount()) {
    EndOfData();
    return;
  }
  TCustomDVItemInfo* item = data->GetItem(itemNo);
  // Items with a negative style number, and checked ones in a full walk, are only searched for
  // nested documents. The first one is entered here; EndOfData leads on to its siblings.
  if (item->StyleNo < 0 || ((item->ItemState & CheckedBit) && !FMarkedWordsOnly)) {
    std::vector<TCustomDVData*> subs;
    item->CollectSubDocuments(subs);
    if (!subs.empty()) {
      FData = subs.front();
      FItemNo = 0;
    } else {
      FItemNo = itemNo + 1;
    }
    return;
  }
  if (!FItemScanStarted) StartItem();
  if (!NextWord()) {
    item->ItemState |= CheckedBit;
    FItemNo = itemNo + 1;
    FItemScanStarted = false;
    return;
  }
  const auto& handler = FView->OnSpellingCheck;
  if (!handler) return;
  const int styleNo = data->GetActualStyleNo(*item);
  platform::AnsiString word;
  if (IsUnicodeItem(item->ItemOptions)) {
    const std::string_view raw = data->GetItemTextRaw(itemNo);
    // Word offsets count characters from 1 and a UTF-16 unit takes two bytes: offset 5 with length
    // 3 gives 6 bytes from byte 8.
    word = RawUnicodeToAnsi(data->GetStyleCodePage(styleNo),
                            raw.substr(static_cast<size_t>(FWordOffs - 1) * 2, static_cast<size_t>(FWordLen) * 2));
  } else {
    word = data->GetItemTextRaw(itemNo).substr(static_cast<size_t>(FWordOffs - 1), static_cast<size_t>(FWordLen));
  }
  bool misspelled = false;
  // This runs on the worker: a handler that waits for the interface thread would hang if that
  // thread is itself waiting in Pause.
  handler(FView, word, misspelled, styleNo);
  if (!misspelled) return;
  {
    std::lock_guard lock(FQueueLock);
    FQueue.push_back({data, itemNo, FWordOffs, FWordLen});
  }
  if (FWindow) platform::PostMessage(FWindow, DVM_SPELLSYNC, 0, 0);
}

void TDVWordEnumThread::StartItem() {
  TCustomDVData* data = FData;
  const int itemNo = FItemNo;
  TCustomDVItemInfo* item = data->GetItem(itemNo);
  FText = ItemChars(*data, itemNo);
  bool skip = false;
  if (TDVStyle* sheet = data->GetDVStyle()) {
    const int styleNo = data->GetActualStyleNo(*item);
    if (styleNo >= 0 && styleNo < sheet->TextStyles().Count()) {
      const TFontInfo& style = *sheet->TextStyles().Items(styleNo);
      if (style.Charset() == SymbolCharset) {
        skip = true;
      } else if (style.Jump()) {
        const platform::AnsiString text = data->GetItemText(itemNo);
        skip = IsURL(text) || IsEmailAddress(text);
      }
    }
  }
  // The emptied text makes NextWord fail at once, so Step marks the item checked without asking
  // about a word.
  if (skip) {
    ClearItemMarks(data, itemNo);
    item->ItemState &= static_cast<uint8_t>(~CheckedBit);
    FText.clear();
  } else if (!FMarkedWordsOnly) {
    ClearItemMarks(data, itemNo);
    item->ItemState &= static_cast<uint8_t>(~CheckedBit);
  }
  FItemMarks.clear();
  // NextWord filters words by this snapshot; the lock is needed because Synchronize changes the
  // marks.
  if (FMarkedWordsOnly) {
    std::lock_guard lock(FQueueLock);
    if (const auto* painters = item->WordPainters())
      for (const auto& p : *painters)
        if (const auto* m = dynamic_cast<const TDVWordMisspellPainter*>(p.get()))
          FItemMarks.emplace_back(m->WordStart, m->WordLength);
  }
  FScan = 0;
  FItemScanStarted = true;
}

// Apostrophes are trimmed at both ends but kept inside. With a space but no apostrophe among the
// delimiters, "'don't' go" first gives start 1 and a stop at index 7, trimmed to 6: offset 2,
// length 5, "don't". A zero character ends the scan like the end of the text.
bool TDVWordEnumThread::NextWord() {
  const auto delimiter = [this](char16_t c) {
    return c < 256 && FDelimiters.find(static_cast<char>(c)) != platform::AnsiString::npos;
  };
  const size_t n = FText.size();
  for (;;) {
    while (FScan < n && FText[FScan] != 0 && (FText[FScan] == Apostrophe || delimiter(FText[FScan]))) ++FScan;
    if (FScan >= n || FText[FScan] == 0) return false;
    const size_t start = FScan;
    while (FScan < n && FText[FScan] != 0 && !delimiter(FText[FScan])) ++FScan;
    size_t end = FScan;
    while (end > start && FText[end - 1] == Apostrophe) --end;
    const int pos = static_cast<int>(start) + 1;
    if (FMarkedWordsOnly &&
        std::none_of(FItemMarks.begin(), FItemMarks.end(),
                     [pos](const std::pair<int, int>& m) { return m.first <= pos && pos < m.first + m.second; }))
      continue;
    FWordOffs = pos;
    FWordLen = static_cast<int>(end - start);
    return true;
  }
}

void TDVWordEnumThread::EndOfData() {
  TCustomDVData* data = FData;
  if (data == FView->Data()) {
    if (!Terminated() && FState == wsWorking) FIdle = true;
    return;
  }
  TCustomDVData* parent = data->GetParentData();
  int parentItemNo = -1;
  TCustomDVItemInfo* location = nullptr;
  data->GetParentInfo(parentItemNo, location);
  // A document with no place in a parent cannot be climbed out of; pointing past the last item of
  // the view's document makes the next step end the walk.
  if (!parent || parentItemNo < 0 || parentItemNo >= parent->GetItemCount()) {
    FData = FView->Data();
    FItemNo = FView->Data()->GetItemCount();
    return;
  }
  std::vector<TCustomDVData*> subs;
  parent->GetItem(parentItemNo)->CollectSubDocuments(subs);
  const auto it = std::find(subs.begin(), subs.end(), data);
  // Siblings follow in CollectSubDocuments order, the same order the descent used; after the last
  // one the walk goes on behind the parent's item.
  if (it != subs.end() && it + 1 != subs.end()) {
    FData = *(it + 1);
    FItemNo = 0;
  } else {
    FData = parent;
    FItemNo = parentItemNo + 1;
  }
  FItemScanStarted = false;
}

}  // namespace richdoc
