#pragma once
// Live spelling: a background thread that walks the view's document (sub-documents included, in
// document order), cuts each text item into words by the characters of the item's encoding and
// asks the view's OnSpellingCheck handler about each. Misspelled words are marked on their items
// on the interface thread: the worker queues each mark and posts DVM_SPELLSYNC to the view, and
// pausing applies whatever is queued before it returns.
//
// The worker reads the document without a lock; the interface thread keeps it still by pausing
// the worker before it changes the document (Pause waits until the worker has acknowledged) and
// continuing it afterwards. Nothing sleeps: the worker waits on one event for a continue, a pause
// or the end, and a delayed continue waits until 50 ms pass without another.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/base/SyncObjs.h"
#include "platform/base/Thread.h"
#include "platform/ui/windows/WinTypes.h"

namespace richdoc {

class TCustomDocView;
class TCustomDVData;

class TDVWordEnumThread : public platform::TThread {
public:
  enum : int { wsWorking = 0, wsStopRequested = 1, wsStopAcknowledged = 2, wsFinished = 3 };

  // Not running until the first ContinueDelayed.
  TDVWordEnumThread() = default;
  // Finishes the walk and joins the worker.
  ~TDVWordEnumThread() override;

  // Interface-thread operations.
  void Attach(TCustomDocView* view);
  // Waits until the worker stands still and applies the queued marks. Reset: the resume position
  // is dropped and the current item's marks and checked bit are cleared.
  void Pause(bool reset);
  // Applies a pending resume position and lets the worker go on once 50 ms pass without another
  // call (a running worker is paused first).
  void ContinueDelayed();
  // Ends the worker and joins it; the state becomes finished.
  void Finish();
  void SetResumePosition(TCustomDVData* data, int itemNo, int offset);
  void RestartAtItem(TCustomDVData* data, int itemNo);
  bool IsPassed(TCustomDVData* data, int itemNo);
  void NoteDataDestroyed(TCustomDVData* data);
  // Applies the marks the worker queued (the view calls it on DVM_SPELLSYNC).
  void Synchronize();
  // Set when the walk reached the end of the document and waits for the next edit.
  bool Idle() const { return FIdle; }

  int State() const { return FState; }
  bool ModifiedWord() const { return FModifiedWord; }
  void SetModifiedWord(bool value) { FModifiedWord = value; }
  bool MarkedWordsOnly() const { return FMarkedWordsOnly; }
  void SetMarkedWordsOnly(bool value) { FMarkedWordsOnly = value; }

protected:
  void Execute() override;
  void TerminatedSet() override { FWake.SetEvent(); }

private:
  struct TMark {
    TCustomDVData* Data;
    int ItemNo;
    int Start;
    int Length;
  };
  // One step of the walk: one word, or a move to the next item or document.
  void Step();
  bool NextWord();
  void StartItem();
  void EndOfData();
  void ApplyResumePosition();
  void Reattach();
  void ClearItemMarks(TCustomDVData* data, int itemNo);
  // The characters of an item's text: bytes of an 8-bit item, UTF-16 units of a Unicode one.
  static std::u16string ItemChars(const TCustomDVData& data, int itemNo);

  TCustomDocView* FView = nullptr;
  platform::HWND FWindow = 0;
  platform::AnsiString FDelimiters;
  bool FStarted = false;

  std::atomic<int> FState = wsWorking;
  std::atomic<bool> FDelaying = false;
  std::atomic<bool> FIdle = false;
  platform::TEvent FWake;  // a continue, a pause or the end
  platform::TEvent FAck;   // the worker acknowledged a pause
  std::atomic<bool> FParked = false;

  // The walk (the worker's while it runs; the interface thread's while it is paused).
  std::atomic<TCustomDVData*> FData = nullptr;
  std::atomic<int> FItemNo = 0;
  std::atomic<bool> FItemScanStarted = false;
  std::u16string FText;
  size_t FScan = 0;
  int FWordOffs = 0;
  int FWordLen = 0;
  bool FRestartFromTop = false;
  bool FModifiedWord = false;
  bool FMarkedWordsOnly = false;
  std::vector<std::pair<int, int>> FItemMarks;  // marks of the current item (marked-words-only)
  TCustomDVData* FResumeData = nullptr;
  int FResumeItem = -1;
  int FResumeOffs = -1;

  std::mutex FQueueLock;  // the queue, and the item marks while the worker reads them
  std::vector<TMark> FQueue;
};

}  // namespace richdoc
