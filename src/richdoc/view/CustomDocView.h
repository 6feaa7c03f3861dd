#pragma once
// The read-only rich-document view: it owns its document data and background, paints the
// formatted document (or, without a style sheet, a note saying one is missing), forwards the
// mouse and keys to the data, scrolls while a selection is dragged past its edges, delivers
// deferred events and copies the selection. TDocView is its published form.
#include <functional>
#include <memory>

#include "platform/base/AnsiString.h"
#include "platform/ui/forms/ControlTypes.h"
#include "richdoc/view/DVScroller.h"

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

class TCustomDocView : public TDVScroller {
public:
  using TJumpEvent = std::function<void(platform::TObject* sender, int id)>;
  using TDVMouseMoveEvent = std::function<void(platform::TObject* sender, int id)>;
  using TDVMouseEvent = std::function<void(platform::TObject* sender, platform::TMouseButton button,
                                           platform::TShiftState shift, int itemNo, int x, int y)>;
  using TDVRightClickEvent = std::function<void(platform::TObject* sender, const platform::AnsiString& clickedWord,
                                                int styleNo, int x, int y)>;
  using TDVDblClickEvent =
      std::function<void(platform::TObject* sender, const platform::AnsiString& clickedWord, int styleNo)>;
  using TDVCheckpointVisibleEvent = std::function<void(platform::TObject* sender, TDVCPInfo* checkpoint)>;
  using TDVPaintEvent = std::function<void(platform::TObject* sender, platform::TCanvas* canvas, bool prepaint)>;
  // Called on the live-spelling thread, not synchronised: the handler must not touch the view.
  // The word comes in the code page of its text style.
  using TDVSpellingCheckEvent = std::function<void(platform::TObject* sender, const platform::AnsiString& word,
                                                   bool& misspelled, int styleNo)>;
  using TDVDragDropEvent = std::function<void(platform::TObject* sender, platform::TObject* source, int x, int y)>;
  using TDVEndDragEvent = std::function<void(platform::TObject* sender, platform::TObject* target, int x, int y)>;

  explicit TCustomDocView(platform::TComponent* owner);
  ~TCustomDocView() override;
  std::string ClassName() const override { return "TCustomDocView"; }

  TDocViewDVData* Data() const { return FData.get(); }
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

  // Live spelling: StartLiveSpelling starts the word thread when OnSpellingCheck is assigned and
  // a style sheet is set; StopLiveSpelling ends it.
  TDVLiveSpellingMode LiveSpellingMode() const { return FLiveSpellingMode; }
  void SetLiveSpellingMode(TDVLiveSpellingMode value) { FLiveSpellingMode = value; }
  void StartLiveSpelling();
  void StopLiveSpelling();
  TDVWordEnumThread* WordEnumThread() const { return FWordEnumThread.get(); }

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

  // The auto-scroll steps the last mouse move asked for (vertical in units, horizontal in pixels).
  int AutoScrollVStep() const { return FScrollVStep; }
  int AutoScrollHStep() const { return FScrollHStep; }
  bool AutoScrollRunning() const { return FTimerRunning; }

  void SetVScrollUnit(int value) override;

  TJumpEvent OnJump;
  TDVMouseMoveEvent OnDVMouseMove;
  TDVMouseEvent OnDVMouseDown;
  TDVMouseEvent OnDVMouseUp;
  TDVRightClickEvent OnDVRightClick;
  TDVDblClickEvent OnDVDblClick;
  platform::TNotifyEvent OnSelect;
  platform::TNotifyEvent OnCopy;
  TDVPaintEvent OnPaint;
  TDVCheckpointVisibleEvent OnCheckpointVisible;
  TDVSpellingCheckEvent OnSpellingCheck;
  TDVDragDropEvent OnDragDrop;
  TDVEndDragEvent OnEndDrag;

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
  // A drag of the selection ended in a move (the editor removes what moved).
  virtual void OleDragMoved() {}

private:
  void SetOptionBit(TDVOptions bit, bool value) { FOptions = value ? (FOptions | bit) : (FOptions & ~bit); }
  void PaintNoStyleBox();
  void StartAutoScroll();
  void StopAutoScroll();
  void AutoScrollTick();
  void DeferredEvent(platform::LPARAM record);
  void HoverAtCursor();
  void StartOleDrag();

  std::unique_ptr<TDocViewDVData> FData;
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
