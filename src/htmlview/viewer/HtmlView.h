#pragma once
// ThtmlView: the control that shows a page. It parses the text it is handed into its document,
// lays it out, paints it through its paint panel, scrolls it by bar, key, wheel, drag and panning,
// selects text, follows links and reports hot spots, pictures, form submissions and meta refreshes
// through its events. It keeps the anchors of the page, the visited links and an optional history.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "htmlview/images/HtmlImages.h"
#include "htmlview/parser/HtmlParser.h"
#include "htmlview/layout/SectionList.h"
#include "platform/base/StringList.h"
#include "platform/ui/controls/Memo.h"  // TScrollStyle
#include "platform/ui/controls/ScrollBar.h"
#include "platform/ui/forms/Timer.h"

namespace htmlview {

class TPaintPanel;
class TBorderPanel;
class T32ScrollBar;
class TImageObj;

enum THTMLBorderStyle { htFocused, htNone, htSingle };

using ThtOptions = uint8_t;
enum : ThtOptions { htOverLinksActive = 0x01, htNoLinkUnderline = 0x02, htShowDummyCaret = 0x04, htShowVScroll = 0x08 };

// The posted messages: a form submission, and a pass of auto-scroll.
constexpr platform::UINT WM_FORMSUBMIT = platform::WM_USER + 100;
constexpr platform::UINT WM_MOUSESCROLL = platform::WM_USER + 102;
// Posted by the first paint of a page whose top alone is laid out: lay out the rest.
constexpr platform::UINT WM_LAYOUTREST = platform::WM_USER + 103;

// What a right click found; made for the event and freed after it.
class TRightClickParameters : public platform::TObject {
public:
  platform::AnsiString URL;
  platform::AnsiString Target;
  TImageObj* Image = nullptr;
  int ImageX = 0;
  int ImageY = 0;
  platform::AnsiString ClickWord;
};

// What the viewer was handed: a page, plain text, or a picture file (shown as a page of one image).
enum THtmlFileType { ftHtml = 0, ftText = 1, ftImage = 2 };

// Where a page was shown: the position (as GetPosition gives it) and the kind of file.
struct PositionObj {
  int32_t Pos = 0;
  THtmlFileType FileType = ftHtml;
};

// One entry of the history: the page's reference name, its title and where it was.
struct THistoryEntry {
  platform::AnsiString Name;
  platform::AnsiString Title;
  PositionObj Position;
};

using THotSpotEvent = std::function<void(platform::TObject* Sender, const platform::AnsiString& SRC)>;
using THotSpotClickEvent =
    std::function<void(platform::TObject* Sender, const platform::AnsiString& SRC, bool& Handled)>;
using TScriptEvent = std::function<void(platform::TObject* Sender, const platform::AnsiString& Name,
                                        const platform::AnsiString& Language, const platform::AnsiString& Script)>;
using TFormSubmitEvent = std::function<void(
    platform::TObject* Sender, const platform::AnsiString& Action, const platform::AnsiString& Target,
    const platform::AnsiString& EncType, const platform::AnsiString& Method,
    std::unique_ptr<platform::TStringList> Results)>;
using TProcessingEvent = std::function<void(platform::TObject* Sender, bool ProcessingOn)>;
using TMetaRefreshType = std::function<void(platform::TObject* Sender, int Delay, const platform::AnsiString& URL)>;
using TImageClickEvent = std::function<void(platform::TObject* Sender, platform::TObject* Obj,
                                            platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y)>;
using TImageOverEvent = std::function<void(platform::TObject* Sender, platform::TObject* Obj,
                                           platform::TShiftState Shift, int X, int Y)>;
using TObjectClickEvent =
    std::function<void(platform::TObject* Sender, platform::TObject* Obj, const platform::AnsiString& OnClick)>;
using TRightClickEvent = std::function<void(platform::TObject* Sender, TRightClickParameters& Parameters)>;

// A page or file name made absolute, with "\" between its parts whichever separator it was written
// with, so every spelling of one page compares equal.
platform::AnsiString ExpandName(const platform::AnsiString& name);

class ThtmlView : public platform::TWinControl {
public:
  explicit ThtmlView(platform::TComponent* owner);
  ~ThtmlView() override;
  std::string ClassName() const override { return "ThtmlView"; }
  void WndProc(platform::TMessage& message) override;
  // Hides the form controls (the paint brings back those in view) and the focus frame first.
  void Repaint() override;

  // Loading. The stream is read from its start; the caller keeps it.
  void LoadFromStream(platform::TMemoryStream& stream, const platform::AnsiString& name);
  void LoadFromStrings(const platform::TStringList& strings, const platform::AnsiString& name);
  void LoadFromFile(const platform::AnsiString& name);
  void LoadImageFile(const platform::AnsiString& name);
  virtual void Clear();

  const platform::AnsiString& GetDocumentTitle() const { return FTitle; }
  const platform::AnsiString& GetLinkUnderMouse() const { return FURL; }
  const platform::AnsiString& CurrentFile() const { return FCurrentFile; }
  THtmlFileType CurrentFileType() const { return FCurrentFileType; }
  const platform::AnsiString& Base() const { return FBase; }
  const platform::AnsiString& BaseTarget() const { return FBaseTarget; }

  // Scrolling and selection.
  int32_t GetScrollTop() const;
  void SetScrollTop(int32_t y);
  int32_t GetMaxScrollTop();
  int32_t GetScrollLeft() const;
  // The section at the view top in the high word, the offset into it in the low word.
  int32_t GetPosition() const;
  void SetPosition(int32_t value);
  platform::AnsiString GetSelectedText();
  void CopySelectionToClipboard();
  // A load lays out the page's first screen; the rest follows after its first paint, or as soon
  // as anything asks for what lies below (these accessors, scrolling, anchors, the mouse).
  int32_t DocumentHeight() {
    FinishLayout();
    return FDocHeight;
  }
  int32_t MaxHorzExtent() {
    FinishLayout();
    return FMaxHorzExtent;
  }

  // Links.
  virtual platform::AnsiString ResolveLinkPath(const platform::AnsiString& src);
  virtual void FollowHotSpot();
  // Scrolls to the anchor ("#" optional); false when the page has no such anchor.
  bool PositionTo(platform::AnsiString dest);
  const platform::TStringList& AnchorList() const { return FNameList; }
  const platform::TStringList& Visited() const { return FVisited; }
  // The newest entry first.
  const std::vector<THistoryEntry>& History() const { return FHistory; }
  int HistoryIndex() const { return FHistoryIndex; }
  bool Processing() const { return FProcessing; }

  // The document's forms hand a submission over here; it reaches OnFormSubmit after the click.
  void SubmitForm(const platform::AnsiString& action, const platform::AnsiString& target,
                  const platform::AnsiString& encType, const platform::AnsiString& method,
                  std::unique_ptr<platform::TStringList> results);

  // Access for tools and tests.
  TSectionList& SectionList() {
    FinishLayout();
    return *FSectionList;
  }
  TPaintPanel* PaintPanel() const { return FPaintPanel; }
  T32ScrollBar* VScrollBar() {
    FinishLayout();
    return FVScrollBar;
  }
  platform::TScrollBar* HScrollBar() {
    FinishLayout();
    return FHScrollBar;
  }
  TBorderPanel* BorderPanel() const { return FBorderPanel; }
  platform::TTimer* HoverTimer() const { return FHoverTimer; }

  // Properties.
  bool ViewImages() const { return FViewImages; }
  void SetViewImages(bool value);
  platform::TColor DefBackground() const { return FBackground; }
  void SetDefBackground(platform::TColor value);
  THTMLBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(THTMLBorderStyle value);
  int HistoryMaxCount() const { return FHistoryMaxCount; }
  void SetHistoryMaxCount(int value);
  const platform::AnsiString& DefFontName() const { return FFontName; }
  void SetDefFontName(const platform::AnsiString& value);
  const platform::AnsiString& DefPreFontName() const { return FPreFontName; }
  void SetDefPreFontName(const platform::AnsiString& value);
  int DefFontSize() const { return FFontSize; }
  void SetDefFontSize(int value);
  platform::TColor DefFontColor() const { return FFontColor; }
  void SetDefFontColor(platform::TColor value);
  platform::TColor DefHotSpotColor() const { return FHotSpotColor; }
  void SetDefHotSpotColor(platform::TColor value);
  platform::TColor DefVisitedLinkColor() const { return FVisitedColor; }
  void SetDefVisitedLinkColor(platform::TColor value);
  platform::TColor DefOverLinkColor() const { return FOverColor; }
  void SetDefOverLinkColor(platform::TColor value);
  int VisitedMaxCount() const { return FVisitedMaxCount; }
  void SetVisitedMaxCount(int value);
  int ImageCacheCount() const { return FImageCacheCount; }
  void SetImageCacheCount(int value);
  bool NoSelect() const { return FNoSelect; }
  void SetNoSelect(bool value);
  platform::TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(platform::TScrollStyle value);
  platform::TFontCharset CharSet() const { return FCharSet; }
  void SetCharSet(platform::TFontCharset value);
  int MarginHeight() const { return FMarginHeight; }
  void SetMarginHeight(int value);
  int MarginWidth() const { return FMarginWidth; }
  void SetMarginWidth(int value);
  const platform::AnsiString& ServerRoot() const { return FServerRoot; }
  void SetServerRoot(const platform::AnsiString& value);
  ThtOptions htOptions() const { return FOptions; }
  void SethtOptions(ThtOptions value);

  // Events.
  THotSpotEvent OnHotSpotCovered;
  THotSpotClickEvent OnHotSpotClick;
  TGetImageEvent OnImageRequest;
  TScriptEvent OnScript;
  TFormSubmitEvent OnFormSubmit;
  platform::TNotifyEvent OnHistoryChange;
  TProcessingEvent OnProcessing;
  TIncludeType OnInclude;
  TSoundType OnSoundRequest;
  TMetaType OnMeta;
  TMetaRefreshType OnMetaRefresh;
  TImageClickEvent OnImageClick;
  TImageOverEvent OnImageOver;
  TObjectClickEvent OnObjectClick;
  TRightClickEvent OnRightClick;
  platform::TMouseEvent OnMouseDouble;

  // Called by the paint panel.
  virtual void PaintDocument(platform::TCanvas& canvas, const platform::TRect& clip);
  virtual void PanelMouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y);
  virtual void PanelMouseMove(platform::TShiftState shift, int x, int y);
  virtual void PanelMouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y);
  void PanelDoubleClick(platform::TShiftState shift, int x, int y);
  void PaintBackground(platform::TCanvas& canvas, const platform::TRect& clip);
  bool LayingOut() const { return FLayingOut; }
  void UpdateBorder();
  void SetBorderFrame(bool single);

protected:
  void KeyDown(platform::WORD& key, platform::TShiftState shift) override;
  void Resize() override;
  void DoEnter() override;
  void DoExit() override;

private:
  // Loading.
  void LoadString(const platform::AnsiString& text, const platform::AnsiString& name, THtmlFileType type);
  void LoadFile(const platform::AnsiString& name, THtmlFileType type);
  void FinishLoad(const platform::AnsiString& oldFile, const platform::AnsiString& anchor, bool fromFile);
  void Parse(const platform::AnsiString& text, THtmlFileType type);
  void HandleMeta(const platform::AnsiString& httpEq, const platform::AnsiString& name,
                  const platform::AnsiString& content);
  void SetProcessing(bool value);
  void InitDocument();
  // The default fonts and colours into the document.
  void ApplyFonts(platform::TColor background);

  // Links, visited list and history.
  platform::AnsiString FullLinkName(const platform::AnsiString& url);
  void AddVisitedLink(const platform::AnsiString& name);
  void CheckVisitedLinks();
  // The state before a load or jump goes into the history, the current one in front of it.
  void PushHistory(const THistoryEntry& before);
  THistoryEntry CurrentEntry() const;
  void DeliverFormSubmit(platform::WPARAM id);
  void FormControlEnter(TFormControlObj* control);

  // Layout and scrolling. DoLayout lays out the page, or with `until` given its part down to that
  // document Y; FinishLayout lays out the rest; LayOutDownTo does when the part ends above bottom.
  void DoLayout(int32_t until = INT32_MAX);
  void FinishLayout();
  void LayOutDownTo(int32_t bottom);
  void TakeLayout(int32_t height, int32_t maxWidth);
  void ReLayout();
  void ArrangeScrollBars();
  void ScrollTo(int32_t y);
  void ScrollBy(int32_t newPos);
  void VScroll(platform::TScrollCode code, int32_t trackPos);
  void HScroll(int& pos);
  int32_t PanelHeight() const;
  int32_t PanelWidth() const;

  // Mouse.
  platform::TPoint PointerInPanel() const;
  void ExtendSelection(int y, int x);
  int32_t CharPosAt(int x, int y);
  platform::AnsiString WordAt(int x, int y, int32_t& start, int32_t& end);
  void SetPanelCursor(platform::TCursor cursor);
  void StartAutoScroll();
  void AutoScrollStep();
  void StopAutoScroll();
  void EndPanning();
  void HoverTimerTimer();

  std::unique_ptr<ThlParser> FParser;
  TBorderPanel* FBorderPanel = nullptr;
  TPaintPanel* FPaintPanel = nullptr;
  T32ScrollBar* FVScrollBar = nullptr;
  platform::TScrollBar* FHScrollBar = nullptr;
  std::unique_ptr<TSectionList> FSectionList;
  platform::TStringList FNameList;  // upper-cased anchor names, each with its Y
  std::vector<THistoryEntry> FHistory;
  int FHistoryIndex = 0;
  platform::TStringList FVisited;
  platform::TTimer* FHoverTimer = nullptr;
  platform::TTimer* FAutoScrollTimer = nullptr;
  // Every submission posted and not yet delivered, each with its own values.
  struct TPendingSubmit {
    platform::WPARAM Id = 0;
    platform::AnsiString Action, Target, EncType, Method;
    std::unique_ptr<platform::TStringList> Results;
  };
  std::deque<TPendingSubmit> FPendingSubmits;
  platform::WPARAM FNextSubmitId = 1;

  // Document state.
  platform::AnsiString FCurrentFile;
  THtmlFileType FCurrentFileType = ftHtml;
  platform::AnsiString FTitle;
  platform::AnsiString FBase;
  platform::AnsiString FBaseTarget;
  platform::AnsiString FURL;
  platform::AnsiString FTarget;
  int FRefreshDelay = 0;
  platform::AnsiString FRefreshURL;
  int32_t FDocHeight = 0;
  int32_t FMaxHorzExtent = 0;
  bool FProcessing = false;
  bool FLayingOut = false;
  bool FLayoutRestPosted = false;
  bool FCreating = true;
  int32_t FScrollWidth = 16;
  int FMarginWidthX = 10;
  int FMarginHeightX = 5;

  // Mouse and selection state.
  int32_t FCaretPos = 0;
  int32_t FSelAnchor = -1;
  bool FLeftButtonDown = false;
  bool FSelecting = false;
  bool FMouseScrolling = false;
  bool FPanning = false;
  int FPanStartY = 0;
  bool FHotSpotFollowed = false;

  // Properties.
  bool FViewImages = true;
  platform::TColor FBackground = platform::clBtnFace;
  THTMLBorderStyle FBorderStyle = htFocused;
  int FHistoryMaxCount = 0;
  platform::AnsiString FFontName = "Times New Roman";
  platform::AnsiString FPreFontName = "Courier New";
  int FFontSize = 12;
  platform::TColor FFontColor = platform::clBtnText;
  platform::TColor FHotSpotColor = platform::clBlue;
  platform::TColor FVisitedColor = platform::clPurple;
  platform::TColor FOverColor = platform::clBlue;
  int FVisitedMaxCount = 50;
  int FImageCacheCount = 5;
  bool FNoSelect = false;
  platform::TScrollStyle FScrollBars = platform::ssBoth;
  platform::TFontCharset FCharSet = platform::DEFAULT_CHARSET;
  int FMarginHeight = 5;
  int FMarginWidth = 10;
  platform::AnsiString FServerRoot;
  ThtOptions FOptions = 0;
};

}  // namespace htmlview
