#pragma once
// The read-only rich-document view: it owns its document data and background, paints the
// formatted document (or, without a style sheet, a note saying one is missing), forwards the
// mouse and keys to the data, scrolls while a selection is dragged past its edges, delivers
// deferred events and copies the selection. TDocView is its published form.
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/ui/forms/ControlTypes.h"
#include "richdoc/format/DVSoftPageBreak.h"
#include "richdoc/view/DVScroller.h"
#include "richdoc/view/DocViewEvents.h"

namespace platform {
class TPopupMenu;
class IDataObject;
}

namespace richdoc {

class TDVBackground;
class TDVStyle;
class TDocViewDVData;
class TCustomDVItemInfo;
class TDVCPInfo;
class TDVWordEnumThread;
class TDVRTFReaderProperties;
class TCustomDVData;

enum TDVTabNavigationType : uint8_t { dvtnNone, dvtnTab, dvtnCtrlTab };
enum TDVLiveSpellingMode : uint8_t { dvlspManualStart, dvlspOnChange };

// Starts the drag of the selection after the press that asked for it has been handled.
constexpr platform::UINT DVM_STARTDRAG = platform::WM_USER + 16;
// The live-spelling thread has marks to apply.
constexpr platform::UINT DVM_SPELLSYNC = platform::WM_USER + 17;

// Deferred events: a record posted with DVM_DEFERREDEVENT (LParam) and freed by the view.
constexpr platform::UINT DVM_DEFERREDEVENT = platform::WM_USER + 15;
struct TDVMessageData {
  explicit TDVMessageData(int kind) : Kind(kind) {}
  virtual ~TDVMessageData() = default;
  int Kind;
};
struct TDVDblClickMessageData : TDVMessageData {
  TDVDblClickMessageData() : TDVMessageData(0) {}
  platform::AnsiString ClickedWord;
  int StyleNo = 0;
};
struct TDVJumpMessageData : TDVMessageData {
  TDVJumpMessageData() : TDVMessageData(1) {}
  int Id = 0;
};
struct TDVMouseUpDownMessageData : TDVMessageData {
  explicit TDVMouseUpDownMessageData(bool up) : TDVMessageData(up ? 2 : 3) {}
  int X = 0, Y = 0, ItemNo = -1;
  platform::TShiftState Shift = 0;
  platform::TMouseButton Button = platform::mbLeft;
};
struct TDVClickMessageData : TDVMessageData {
  explicit TDVClickMessageData(bool dbl) : TDVMessageData(dbl ? 5 : 4) {}
};
struct TDVMouseMoveMessageData : TDVMessageData {
  TDVMouseMoveMessageData() : TDVMessageData(6) {}
  int X = 0, Y = 0, ItemNo = -1;
  platform::TShiftState Shift = 0;
};

struct TDVDNDMessageData : TDVMessageData {
  // Kind 7: dropped (Object is the source); kind 8: the drag ended (Object is the target).
  explicit TDVDNDMessageData(bool endDrag) : TDVMessageData(endDrag ? 8 : 7) {}
  int X = 0, Y = 0;
  platform::TObject* Object = nullptr;
};

class TCustomDocView;

// Makes the document data of a view: TDocViewDVData::Create, or an editor's data class.
using TDocViewDVDataClass = std::unique_ptr<TDocViewDVData> (*)(TCustomDocView* view);

class TCustomDocView : public TDVScroller, public TDocViewEvents {
public:
  explicit TCustomDocView(platform::TComponent* owner);
  ~TCustomDocView() override;
  std::string ClassName() const override { return "TCustomDocView"; }

  // The document data, made on first use through the data-class slot (so that a derived view's
  // class is the one made).
  TDocViewDVData* Data() const;
  virtual TDocViewDVDataClass GetDataClass() const;
  TDVStyle* Style() const { return FStyle; }
  void SetStyle(TDVStyle* value);
  // The document colour: clNone takes the style sheet's (clWindow without one).
  platform::TColor Color() const { return FColor; }
  void SetColor(platform::TColor value);
  platform::TColor EffectiveColor() const;
  TDVOptions Options() const { return FOptions; }
  void SetOptions(TDVOptions value) { FOptions = value; }
  bool AllowSelection() const { return (FOptions & dvoAllowSelection) != 0; }
  void SetAllowSelection(bool value) { SetOptionBit(dvoAllowSelection, value); }
  bool SingleClick() const { return (FOptions & dvoSingleClick) != 0; }
  void SetSingleClick(bool value) { SetOptionBit(dvoSingleClick, value); }
  TDVFOptions DVFOptions() const { return FDVFOptions; }
  void SetDVFOptions(TDVFOptions value) { FDVFOptions = value; }
  uint32_t DocumentState() const { return FState; }
  void SetDocumentState(uint32_t value) { FState = value; }
  int32_t LeftMargin() const { return FLeftMargin; }
  void SetLeftMargin(int32_t value) { FLeftMargin = value; }
  int32_t RightMargin() const { return FRightMargin; }
  void SetRightMargin(int32_t value) { FRightMargin = value; }
  int32_t TopMargin() const { return FTopMargin; }
  void SetTopMargin(int32_t value) { FTopMargin = value; }
  int32_t BottomMargin() const { return FBottomMargin; }
  void SetBottomMargin(int32_t value) { FBottomMargin = value; }
  int32_t MinTextWidth() const { return FMinTextWidth; }
  void SetMinTextWidth(int32_t value) { FMinTextWidth = value; }
  int32_t MaxTextWidth() const { return FMaxTextWidth; }
  void SetMaxTextWidth(int32_t value) { FMaxTextWidth = value; }
  const platform::AnsiString& Delimiters() const { return FDelimiters; }
  void SetDelimiters(const platform::AnsiString& value) { FDelimiters = value; }
  platform::TTextLayout VAlign() const { return FVAlign; }
  void SetVAlign(platform::TTextLayout value);
  int32_t FirstJumpNo() const;
  void SetFirstJumpNo(int32_t value);
  TDVTabNavigationType TabNavigation() const { return FTabNavigation; }
  void SetTabNavigation(TDVTabNavigationType value) { FTabNavigation = value; }
  TCPEventKind CPEventKind() const { return FCPEventKind; }
  void SetCPEventKind(TCPEventKind value) { FCPEventKind = value; }
  TDVBackground* Background() const { return FBackground.get(); }
  platform::TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(platform::TPopupMenu* value) { FPopupMenu = value; }
  void SetBiDiMode(TDVBiDiMode value) override;

  // What the application uses.
  void ClearDocument();
  void AddTextParagraph(const platform::AnsiString& text, int styleNo, int paraNo = 0);
  void AddTextItem(const platform::AnsiString& text, int styleNo);
  void FormatDocument();
  platform::AnsiString GetItemText(int itemNo) const;
  void SetItemText(int itemNo, const platform::AnsiString& text);
  int GetItemStyle(int itemNo) const;
  TCustomDVItemInfo* GetItem(int itemNo) const;
  int GetItemCount() const;
  int GetDocumentHeight() const;
  int GetItemStartOffset(int itemNo) const;
  int GetItemEndOffset(int itemNo) const;
  bool StartsParagraph(int itemNo) const;

  void Deselect();
  void SelectAll();
  void SelectRange(int startItem, int startOffs, int endItem, int endOffs);
  bool HasSelection() const;
  platform::AnsiString GetSelectedText(bool unicode = false) const;
  bool CopySelectionToClipboard();

  // The settings of reading RTF into the view, made on first use; setting null frees them, any
  // other value is copied in.
  virtual TDVRTFReaderProperties* GetRTFReadProperties();
  bool HasRTFReadProperties() const { return FRTFReadProperties != nullptr; }
  void SetRTFReadProperties(const TDVRTFReaderProperties* value);
  // An item's extra integer property by index; false when the item has none.
  bool ReadItemIntProperty(int itemNo, int index, int32_t& value) const;
  // Takes every document-view event of source, and its mouse, key and click handlers.
  void CopyEventHandlers(const TCustomDocView& source);
  // Page breaks a print layout found, in document order (drawn with dvoShowPageBreaks); Clear
  // frees them and repaints when there were some.
  const std::vector<TDVSoftPageBreakInfo>* SoftPageBreaks() const { return FSoftPageBreaks.get(); }
  void SetSoftPageBreaks(std::vector<TDVSoftPageBreakInfo> breaks);
  void ClearSoftPageBreaks();
  // Replays a mouse move at the cursor when it is over the client area.
  void GenerateMouseMove();

  // Live spelling: StartLiveSpelling starts the word thread when OnSpellingCheck is assigned and
  // a style sheet is set; StopLiveSpelling ends it.
  TDVLiveSpellingMode LiveSpellingMode() const { return FLiveSpellingMode; }
  void SetLiveSpellingMode(TDVLiveSpellingMode value) { FLiveSpellingMode = value; }
  void StartLiveSpelling();
  void StopLiveSpelling();
  TDVWordEnumThread* WordEnumThread() const { return FWordEnumThread.get(); }
  // After an edit: the paused thread goes on (after a delay) from what it was told to recheck.
  void ResumeLiveSpelling();
  // The word at the caret was left after being typed into: its item is checked again.
  void RecheckModifiedWord(TCustomDVData* data, int itemNo);
  // The thread goes back to a position it already passed.
  void RecheckLiveSpellingFrom(TCustomDVData* data, int itemNo, int offset);
  // A character was typed, or count characters deleted, at position of an item: its marks move
  // with the text and a mark the edit touched goes (the thread is sent back there).
  void AdjustMisspellingsOnInsert(TCustomDVData* data, int itemNo, char16_t ch, int position);
  void AdjustMisspellingsOnDelete(TCustomDVData* data, int itemNo, int count, int position);
  // A table cell is taken out of the document: the thread stops using it.
  void NotifyCellRemoved(TCustomDVData* cell);

  // Drag and drop of the data: the drop target asks the view. The read-only view accepts no
  // format; the editor does.
  virtual bool OleCanAcceptFormat(platform::UINT /*format*/) { return false; }
  virtual bool OleDragEnter(int /*x*/, int /*y*/) { return true; }
  virtual bool OleDragOver(int /*x*/, int /*y*/) { return true; }
  virtual void OleDragLeave() {}
  // Effect is the one the target chose; the view answers the one it applied.
  virtual platform::DWORD OleDrop(platform::IDataObject* /*data*/, bool /*moveAllowed*/, int /*x*/, int /*y*/,
                                  platform::DWORD /*effect*/) {
    return 0;
  }
  // The effects a drag of the selection allows (the read-only view: copy).
  virtual platform::DWORD OleDragEffects() const;

  static bool IsCopyShortcut(platform::WORD key, platform::TShiftState shift);
  static bool IsCutShortcut(platform::WORD key, platform::TShiftState shift);
  static bool IsPasteShortcut(platform::WORD key, platform::TShiftState shift);

  // The auto-scroll timer of a drag: every 100 ms (300 ms slow) the view moves by the steps the
  // last mouse move asked for (vertical in units, horizontal in pixels); a drag of data over an
  // editor sets the vertical direction (-1, 0, 1) itself.
  void StartScrollTimer(bool slow = false);
  void StopScrollTimer();
  void SetScrollDirection(int direction) { FScrollVStep = direction; }
  int AutoScrollVStep() const { return FScrollVStep; }
  int AutoScrollHStep() const { return FScrollHStep; }
  bool AutoScrollRunning() const { return FTimerRunning; }

  void SetVScrollUnit(int value) override;

protected:
  void Paint() override;
  void Notification(platform::TComponent* component, platform::TOperation operation) override;
  void WndProc(platform::TMessage& message) override;
  void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y) override;
  void MouseMove(platform::TShiftState shift, int x, int y) override;
  void MouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y) override;
  void DblClick() override;
  void KeyDown(platform::WORD& key, platform::TShiftState shift) override;
  void DoVScrolled() override;
  void DoHScrolled() override;
  void ResetPositions() override;
  void AfterCreateWindowRange() override;
  virtual void ClearFormatting();
  virtual void RefreshWithEnclosing(bool refresh);
  virtual void AdjustPopupMenuPos(platform::TPoint&) {}
  // Deferred drag-and-drop events (kinds 7 and 8).
  virtual void DragDrop(platform::TObject* source, int x, int y);
  virtual void DoEndDrag(platform::TObject* target, int x, int y);
  // The data was just made (on first use): a derived view connects itself to it here.
  virtual void DataMade(TDocViewDVData& /*data*/) {}
  // The data, null while it is not made yet.
  TDocViewDVData* MadeData() const { return FData.get(); }

private:
  void SetOptionBit(TDVOptions bit, bool value) { FOptions = value ? (FOptions | bit) : (FOptions & ~bit); }
  void PaintNoStyleBox();
  void AutoScrollTick();
  void DeferredEvent(platform::LPARAM record);
  void HoverAtCursor();
  void StartOleDrag();

  mutable std::unique_ptr<TDocViewDVData> FData;
  std::unique_ptr<TDVRTFReaderProperties> FRTFReadProperties;
  std::unique_ptr<std::vector<TDVSoftPageBreakInfo>> FSoftPageBreaks;
  bool FSlowScroll = false;
  std::unique_ptr<TDVBackground> FBackground;
  TDVStyle* FStyle = nullptr;
  platform::TColor FColor = platform::clNone;
  TDVOptions FOptions = 0xFD25;
  TDVFOptions FDVFOptions = 0xC043;
  uint32_t FState = 0x0503;
  int32_t FLeftMargin = 5, FRightMargin = 5, FTopMargin = 5, FBottomMargin = 5;
  int32_t FMinTextWidth = 0, FMaxTextWidth = 0;
  platform::AnsiString FDelimiters;
  platform::TTextLayout FVAlign = platform::tlTop;
  TDVTabNavigationType FTabNavigation = dvtnTab;
  TCPEventKind FCPEventKind = cpeNone;
  platform::TPopupMenu* FPopupMenu = nullptr;
  int FScrollVStep = 0;
  int FScrollHStep = 0;
  bool FTimerRunning = false;
  bool FFormatted = false;
  TDVLiveSpellingMode FLiveSpellingMode = dvlspManualStart;
  std::unique_ptr<TDVWordEnumThread> FWordEnumThread;
};

// The published view (the favourites and search screens hold one each).
class TDocView : public TCustomDocView {
public:
  using TCustomDocView::TCustomDocView;
  std::string ClassName() const override { return "TDocView"; }
};

}  // namespace richdoc
