/*
 * Loads pages into the viewer control and looks after links, visited names, history, form
 * submissions and display properties. The loaders end in LoadString or LoadFile, which set the
 * current file, have Parse fill the section list and the anchor list, and leave scrolling and the
 * refresh event to FinishLoad. FProcessing is on while Parse runs, and LoadFromFile,
 * LoadImageFile, Clear and several setters return at once during that time. A history snapshot has
 * to be taken before the page or its position changes. Property setters that affect the shown page
 * end in a repaint or a new layout.
 */
#include "htmlview/viewer/HtmlView.h"

#include <algorithm>

#include "htmlview/viewer/PaintPanel.h"
#include "htmlview/viewer/T32ScrollBar.h"
#include "htmlview/viewer/Url.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/base/Path.h"
#include "platform/base/ScopeGuard.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/windows/WinApi.h"

namespace htmlview {

using platform::AnsiString;

namespace {

// Both intervals are in milliseconds, the unit of TTimer.
constexpr uint32_t HoverInterval = 200;
constexpr uint32_t AutoScrollInterval = 100;

// Splits "name#anchor": the name keeps the part before the first "#", the anchor (at most 255
// characters) is what follows it.
AnsiString SplitAnchor(AnsiString& name) {
  const size_t hash = name.find('#');
  if (hash == AnsiString::npos) return {};
  AnsiString anchor = name.substr(hash + 1, 255);
  name.erase(hash);
  return anchor;
}

}  // namespace

// An empty name stays empty instead of being expanded; FinishLoad and PushHistory test for an
// empty FCurrentFile to recognise a page without a name.
AnsiString ExpandName(const AnsiString& name) {
  if (name.empty()) return {};
  AnsiString full = platform::ExpandFileName(name);
  std::replace(full.begin(), full.end(), '/', '\\');
  return full;
}

// Builds the child controls first, then the section list that is attached to the paint panel, and
// calls InitDocument last because it needs the section list and the default fonts. The section
// list's callbacks capture this and look up the viewer's own events when they fire, so handlers
// assigned after construction are still reached.
ThtmlView::ThtmlView(platform::TComponent* owner) : platform::TWinControl(owner) {
  StoreBounds(Left(), Top(), 150, 150);
  FParser = std::make_unique<ThlParser>();

  FBorderPanel = new TBorderPanel(this);
  FBorderPanel->SetBevelInner(platform::bvNone);
  FBorderPanel->SetBevelOuter(platform::bvNone);
  FBorderPanel->SetCtl3D(false);
  FBorderPanel->SetParentColor(true);
  FBorderPanel->SetParent(this);
  FBorderPanel->SetAlign(platform::alClient);

  FPaintPanel = new TPaintPanel(this, this);
  FPaintPanel->SetParent(this);
  FPaintPanel->SetBounds(1, 1, 148, 148);

  FVScrollBar = new T32ScrollBar(this);
  FVScrollBar->SetVisible(false);
  FVScrollBar->SetTabStop(false);
  FVScrollBar->SetSmallChange(16);
  FVScrollBar->OnScroll32 = [this](platform::TScrollCode code, int32_t trackPos) { VScroll(code, trackPos); };
  FVScrollBar->SetParent(this);
  // The width is taken from the bar itself and replaces the default of FScrollWidth.
  FScrollWidth = FVScrollBar->Width();

  FHScrollBar = new platform::TScrollBar(this);
  FHScrollBar->SetKind(platform::sbHorizontal);
  FHScrollBar->SetVisible(false);
  FHScrollBar->SetTabStop(false);
  FHScrollBar->SetSmallChange(15);
  FHScrollBar->OnScroll = [this](platform::TObject*, platform::TScrollCode, int& pos) {
    if (CanFocus()) SetFocus();
    HScroll(pos);
  };
  FHScrollBar->SetParent(this);

  FSectionList = std::make_unique<TSectionList>(this);
  FSectionList->OnBackgroundChange = [this](platform::TObject*) {
    FPaintPanel->SetColor(FSectionList->Background() | 0x02000000);
  };
  // Without a window there is nothing to invalidate, so the handle is checked before it is used.
  FSectionList->OnInvalidate = [this](const platform::TRect& r) {
    if (FPaintPanel->HandleAllocated()) platform::InvalidateRect(FPaintPanel->Handle(), &r, false);
  };
  FSectionList->SetControlParent(FPaintPanel);
  FSectionList->OnFormSubmit = [this](const AnsiString& action, const AnsiString& target, const AnsiString& encType,
                                      const AnsiString& method, std::unique_ptr<platform::TStringList> results) {
    SubmitForm(action, target, encType, method, std::move(results));
  };
  FSectionList->OnFormControlEnter = [this](TFormControlObj* control) { FormControlEnter(control); };
  FSectionList->OnObjectClick = [this](platform::TObject* obj, const AnsiString& onClick) {
    if (OnObjectClick) OnObjectClick(this, obj, onClick);
  };
  FSectionList->OnScript = [this](platform::TObject*, const AnsiString& name, const AnsiString& language,
                                  const AnsiString& script) {
    if (OnScript) OnScript(this, name, language, script);
  };

  // PositionTo looks anchors up with Find, which needs a sorted list. With dupIgnore a second
  // anchor of the same name is dropped, so the first one wins.
  FNameList.SetSorted(true);
  FNameList.SetDuplicates(platform::dupIgnore);

  FHoverTimer = new platform::TTimer(this);
  FHoverTimer->SetEnabled(false);
  FHoverTimer->SetInterval(HoverInterval);
  FHoverTimer->OnTimer = [this](platform::TObject*) { HoverTimerTimer(); };

  FAutoScrollTimer = new platform::TTimer(this);
  FAutoScrollTimer->SetEnabled(false);
  FAutoScrollTimer->SetInterval(AutoScrollInterval);
  FAutoScrollTimer->OnTimer = [this](platform::TObject*) { AutoScrollStep(); };

  for (int n = 1; n <= 5; ++n)
    platform::Screen->SetCursors(static_cast<platform::TCursor>(n), ViewerContext().Cursor(n));
  InitDocument();
  // Up to this point SetBorderStyle and SethtOptions store their value without laying out.
  FCreating = false;
}

ThtmlView::~ThtmlView() {
  // The document's form controls live on the paint panel: they go before it does.
  FSectionList.reset();
}

// --- Loading -----------------------------------------------------------------------------------

void ThtmlView::LoadFromStream(platform::TMemoryStream& stream, const AnsiString& name) {
  // FinishLoad keeps the scroll position when the name is the same as before; a stream goes back
  // to the top left even then.
  const auto& bytes = stream.Bytes();
  LoadString(AnsiString(bytes.begin(), bytes.end()), name, ftHtml);
  ScrollTo(0);
  // HScroll takes its position by reference, so the zero has to be in a variable.
  int left = 0;
  HScroll(left);
}

// Joins the lines with a line break between them and none after the last. An empty list gives
// empty text, which LoadString ignores, so the shown page stays.
void ThtmlView::LoadFromStrings(const platform::TStringList& strings, const AnsiString& name) {
  AnsiString text;
  for (int i = 0; i < strings.Count(); ++i) {
    if (i) text += "\r\n";
    text += strings[i];
  }
  LoadString(text, name, ftHtml);
}

// Notes where the reader was, loads, and records a history step only if the file or its kind has
// changed; reloading the same page adds none. If LoadFile throws, the history is left as it was.
void ThtmlView::LoadFromFile(const AnsiString& name) {
  if (FProcessing || name.empty()) return;
  const THistoryEntry before = CurrentEntry();
  LoadFile(name, ftHtml);
  if (before.Name != FCurrentFile || before.Position.FileType != FCurrentFileType) PushHistory(before);
}

void ThtmlView::LoadImageFile(const AnsiString& name) {
  if (FProcessing || name.empty()) return;
  const THistoryEntry before = CurrentEntry();
  LoadFile(name, ftImage);
  if (before.Name != FCurrentFile || before.Position.FileType != FCurrentFileType) PushHistory(before);
}

// Empty text leaves the shown page alone. FCurrentFile is set before Parse, so event handlers that
// run during parsing already see the new name, and FRefreshDelay is cleared first because
// HandleMeta may set it while parsing.
void ThtmlView::LoadString(const AnsiString& text, const AnsiString& name, THtmlFileType type) {
  if (text.empty()) return;
  AnsiString file = name;
  const AnsiString anchor = SplitAnchor(file);
  FRefreshDelay = 0;
  const AnsiString oldFile = FCurrentFile;
  FCurrentFile = ExpandName(file);
  FCurrentFileType = type;
  Parse(text, type);
  FinishLoad(oldFile, anchor, false);
}

void ThtmlView::LoadFile(const AnsiString& name, THtmlFileType type) {
  AnsiString file = name;
  const AnsiString anchor = SplitAnchor(file);
  FRefreshDelay = 0;
  // This check comes before FCurrentFile changes, so a missing file leaves the current page and
  // its name in place.
  if (!platform::FileExists(file)) throw platform::EInOutError("Can't locate file: " + file);
  const AnsiString oldFile = FCurrentFile;
  FCurrentFile = ExpandName(file);
  FCurrentFileType = type;
  if (type == ftImage) {
    // A picture is shown through a generated page with a single image. That page is parsed as
    // HTML, while FCurrentFileType stays ftImage so that the history can tell the two apart.
    Parse("<IMG SRC=\"" + file + "\">", ftHtml);
  } else {
    platform::TMemoryStream stream;
    stream.LoadFromFile(file);
    const auto& bytes = stream.Bytes();
    Parse(AnsiString(bytes.begin(), bytes.end()), type);
  }
  FinishLoad(oldFile, anchor, true);
}

// Marks visited links before the repaint, then chooses the position: the anchor if it is found,
// otherwise the top for a new page. Reloading the same file without an anchor keeps the scroll
// position. Text without a name cannot be compared with the page before it, so it counts as new.
void ThtmlView::FinishLoad(const AnsiString& oldFile, const AnsiString& anchor, bool fromFile) {
  CheckVisitedLinks();
  const bool jumped = !anchor.empty() && PositionTo(anchor);
  if (!jumped && (FCurrentFile != oldFile || (!fromFile && FCurrentFile.empty()))) {
    ScrollTo(0);
    int left = 0;
    HScroll(left);
  }
  FPaintPanel->Invalidate();
  SetProcessing(false);
  // This comes last, when processing is off, so the handler may load the next page directly;
  // LoadFromFile would return without doing anything while FProcessing is set.
  if (FRefreshDelay > 0 && OnMetaRefresh) OnMetaRefresh(this, FRefreshDelay, FRefreshURL);
}

void ThtmlView::InitDocument() {
  FSectionList->Clear();
  // A new document starts from the default background, whereas the font setters pass the section
  // list's present background to keep the page's own colour.
  ApplyFonts(FBackground);
  FSectionList->SetUnLine((FOptions & htNoLinkUnderline) ? platform::TFontStyles{} : platform::TFontStyles{platform::fsUnderline});
  // Handed over again for each document, so a handler assigned since the last load takes effect
  // here.
  FSectionList->OnImageRequest = OnImageRequest;
  // The entries refer to sections of the document just cleared, so both lists have to be emptied
  // together.
  FNameList.Clear();
}

void ThtmlView::ApplyFonts(platform::TColor background) {
  FSectionList->ApplyFonts(FFontName, FPreFontName, FCharSet, FFontColor, FHotSpotColor, FVisitedColor, FOverColor,
                           (FOptions & htOverLinksActive) != 0, background, FFontSize);
}

void ThtmlView::Parse(const AnsiString& text, THtmlFileType type) {
  if (FProcessing) return;
  SetProcessing(true);
  // Switches processing off on every way out, including an exception from the parser; otherwise
  // later loads would be refused.
  platform::TScopeGuard processing([this] { SetProcessing(false); });
  InitDocument();
  ViewerContext().BitmapList().AgeAll();
  // Each page starts again from the margins set as properties.
  FMarginWidthX = FMarginWidth;
  FMarginHeightX = FMarginHeight;
  FDocHeight = 0;
  FCaretPos = 0;
  FSelAnchor = -1;
  if (OnSoundRequest) OnSoundRequest(this, "", 1, false);
  FParser->SetSender(this);
  if (type == ftText) {
    FParser->ParsePlainText(text, FSectionList.get(), &FNameList);
  } else {
    FParser->ParseHtml(
        text, FSectionList.get(),
        [this](platform::TObject*, const AnsiString& httpEq, const AnsiString& name, const AnsiString& content) {
          HandleMeta(httpEq, name, content);
        },
        OnSoundRequest, OnInclude, &FNameList);
  }
  if (FSectionList->Count() > 0) {
    FTitle = FParser->Title();
    FBase = FParser->Base();
    FBaseTarget = FParser->BaseTarget();
    // The part a screen shows (where the view stands, for a reload of the same page) first.
    DoLayout(Clamp32(int64_t{GetScrollTop()} + Height()));
    FPaintPanel->Invalidate();
  }
}

// Passes every tag to OnMeta, then reads a refresh. "5; URL=next.htm" gives a delay of 5 and the
// address "next.htm"; without a semicolon the whole content is read as the number. A delay that is
// negative or not a number is ignored.
void ThtmlView::HandleMeta(const AnsiString& httpEq, const AnsiString& name, const AnsiString& content) {
  if (OnMeta) OnMeta(this, httpEq, name, content);
  if (!OnMetaRefresh || !platform::SameText(httpEq, "refresh")) return;
  const size_t semi = content.find(';');
  const AnsiString number = platform::Trim(content.substr(0, semi));
  int delay = static_cast<int>(platform::StrToIntDef(number, -1));
  if (delay < 0) return;
  // FinishLoad takes 0 to mean that there is no refresh, so an immediate one is stored as 1.
  if (delay == 0) delay = 1;
  FRefreshDelay = delay;
  // Pos counts from 1, so adding 3 gives the zero-based index just after "URL=". In the example
  // above it returns 4, and the address starts at index 7. Only the search uses upper case; the
  // address keeps its spelling.
  const int at = platform::Pos("URL=", platform::UpperCase(content));
  FRefreshURL = at > 0 ? content.substr(static_cast<size_t>(at) + 3) : AnsiString();
}

void ThtmlView::SetProcessing(bool value) {
  // Returning when nothing changes means OnProcessing reports real switches only, even though both
  // Parse and FinishLoad turn processing off.
  if (value == FProcessing) return;
  FProcessing = value;
  if (OnProcessing && !(ComponentState() & platform::csLoading)) OnProcessing(this, value);
}

// Empties the page and resets scrolling and selection. The visited list, the history and the
// current file name are kept.
void ThtmlView::Clear() {
  if (FProcessing) return;
  FHoverTimer->SetEnabled(false);
  InitDocument();
  FTitle.clear();
  FBase.clear();
  FBaseTarget.clear();
  FDocHeight = 0;
  FMaxHorzExtent = 0;
  FVScrollBar->SetParams32(0, 0, 0, 0);
  FVScrollBar->SetVisible(false);
  FHScrollBar->SetVisible(false);
  FCaretPos = 0;
  FSelAnchor = -1;
  if (OnSoundRequest) OnSoundRequest(this, "", 1, false);
  FPaintPanel->Invalidate();
}

// --- Links, anchors, visited list, history ------------------------------------------------------

AnsiString ThtmlView::ResolveLinkPath(const AnsiString& src) {
  // Slashes are unified first, so the tests below need to look for backslashes only.
  AnsiString path = UrlToServerPath(platform::Trim(src), FServerRoot);
  std::replace(path.begin(), path.end(), '/', '\\');
  if (!path.empty() && path[0] == '\\') return ExpandName(path);
  // A path with a drive is returned unchanged. Others are joined to the folder of the base or,
  // without one, of the current file: "b.htm" on "C:\docs\a.htm" becomes "C:\docs\b.htm". The base
  // "DosPath" turns this joining off.
  const bool drive = path.size() >= 2 && path[1] == ':';
  const bool unc = path.rfind("\\\\", 0) == 0;
  if (!drive && !unc && !platform::SameText(FBase, "DosPath")) {
    const AnsiString dir = FBase.empty() ? platform::ExtractFilePath(FCurrentFile) : UrlToPath(FBase);
    return ExpandName(dir + path);
  }
  return path;
}

bool ThtmlView::PositionTo(AnsiString dest) {
  // An anchor's position is known only once its section is laid out, and a fresh load may have
  // laid out just the first screen.
  FinishLayout();
  if (!dest.empty() && dest[0] == '#') dest.erase(0, 1);
  dest = platform::AnsiUpperCase(dest);
  int index = -1;
  if (dest.empty() || !FNameList.Find(dest, index)) return false;
  const auto* section = dynamic_cast<const TSectionBase*>(FNameList.Objects(index));
  // An entry that has no section behind it leads to the top of the page.
  ScrollTo(section ? section->YValue : 0);
  int left = 0;
  HScroll(left);
  AddVisitedLink(FCurrentFile + "#" + dest);
  return true;
}

// Offers the link to OnHotSpotClick first and follows it only if the handler leaves it unhandled.
// Links within the page scroll, HTML files and pictures load, and other kinds of file do nothing
// here.
void ThtmlView::FollowHotSpot() {
  if (OnHotSpotClick) {
    bool handled = false;
    OnHotSpotClick(this, FURL, handled);
    if (handled) return;
  }
  // Taken before any scrolling, so that the history records the place the reader left.
  const THistoryEntry before = CurrentEntry();
  if (!FURL.empty() && FURL[0] == '#') {
    if (PositionTo(FURL)) {
      PushHistory(before);
      AddVisitedLink(FCurrentFile + FURL);
    }
    return;
  }
  AnsiString file = FURL;
  const size_t hash = file.find('#');
  AnsiString anchor;
  if (hash != AnsiString::npos) {
    anchor = file.substr(hash);
    file.erase(hash);
  }
  const AnsiString path = ResolveLinkPath(file);
  // Only the first five characters of the extension count, enough for ".HTML" and ".JPEG".
  const AnsiString ext = platform::UpperCase(platform::ExtractFileExt(path)).substr(0, 5);
  if (ext == ".HTM" || ext == ".HTML") {
    // LoadFromFile records its own history step; a jump within the current file has to do so here.
    if (path != FCurrentFile) {
      LoadFromFile(path + anchor);
    } else {
      PositionTo(anchor);
      PushHistory(before);
    }
    AddVisitedLink(path + anchor);
  } else if (ext == ".BMP" || ext == ".GIF" || ext == ".JPG" || ext == ".JPEG" || ext == ".PNG") {
    LoadImageFile(path);
  }
}

// Gives links the same full form as the names in FVisited, so that the two can be compared.
AnsiString ThtmlView::FullLinkName(const AnsiString& url) {
  if (!url.empty() && url[0] == '#') return FCurrentFile + url;
  return ResolveLinkPath(url);
}

// Keeps FVisited without repeats, newest first. A new name also marks the matching links on the
// shown page; a known one only moves to the front, and the oldest entries beyond the limit are
// dropped. A limit of 0 turns the list off.
void ThtmlView::AddVisitedLink(const AnsiString& name) {
  if (FVisitedMaxCount <= 0) return;
  const int index = FVisited.IndexOf(name);
  if (index == 0) return;
  if (index < 0) {
    for (TFontObj* link : FSectionList->LinkList())
      if (platform::SameText(FullLinkName(link->UrlTarget().Url), name)) link->SetVisited(true);
  } else {
    FVisited.Delete(index);
  }
  FVisited.Insert(0, name);
  while (FVisited.Count() > FVisitedMaxCount) FVisited.Delete(FVisited.Count() - 1);
}

// The links of a freshly parsed page carry no marks yet, so each is compared with the whole
// visited list. AddVisitedLink takes care of names added later.
void ThtmlView::CheckVisitedLinks() {
  if (FVisitedMaxCount <= 0 || FVisited.Count() == 0) return;
  for (TFontObj* link : FSectionList->LinkList()) {
    const AnsiString full = FullLinkName(link->UrlTarget().Url);
    for (int i = 0; i < FVisited.Count(); ++i)
      if (platform::SameText(FVisited[i], full)) {
        link->SetVisited(true);
        break;
      }
  }
}

THistoryEntry ThtmlView::CurrentEntry() const { return {FCurrentFile, FTitle, {GetPosition(), FCurrentFileType}}; }

// With B and A in the history and B on show, going to C first updates B's entry and then puts C in
// front, giving C, B, A. A step that changes neither file, kind nor position is not recorded.
void ThtmlView::PushHistory(const THistoryEntry& before) {
  if (FHistoryMaxCount < 1 || FCurrentFile.empty()) return;
  const THistoryEntry current = CurrentEntry();
  if (before.Name == current.Name && before.Position.FileType == current.Position.FileType &&
      before.Position.Pos == current.Position.Pos)
    return;
  if (!FHistory.empty() && !before.Name.empty()) {
    // The stored entry has the position from when it was added; this replaces it with the one the
    // reader left from.
    FHistory[static_cast<size_t>(FHistoryIndex)] = before;
    // The entries newer than the one left ("forward") go.
    FHistory.erase(FHistory.begin(), FHistory.begin() + FHistoryIndex);
  }
  FHistoryIndex = 0;
  FHistory.insert(FHistory.begin(), current);
  // Each call adds at most one entry and lowering the limit empties the list, so removing one
  // entry is enough.
  if (static_cast<int>(FHistory.size()) > FHistoryMaxCount) FHistory.erase(FHistory.begin() + FHistoryMaxCount);
  if (OnHistoryChange) OnHistoryChange(this);
}

// --- Form submission -----------------------------------------------------------------------------

void ThtmlView::SubmitForm(const AnsiString& action, const AnsiString& target, const AnsiString& encType,
                           const AnsiString& method, std::unique_ptr<platform::TStringList> results) {
  if (!OnFormSubmit) return;  // without a handler, forms do nothing
  // Each submission travels with its own values: a second one before the first is delivered
  // neither replaces nor repeats it.
  TPendingSubmit pending;
  pending.Id = FNextSubmitId++;
  pending.Action = action;
  pending.Target = target;
  pending.EncType = encType;
  pending.Method = method;
  pending.Results = std::move(results);
  // The id is copied because pending is moved away before the message is posted.
  const platform::WPARAM id = pending.Id;
  FPendingSubmits.push_back(std::move(pending));
  // Posting lets the click finish first. A handler that loads a new page clears the form controls,
  // which must not happen while one of them is still handling the click.
  platform::PostMessage(Handle(), WM_FORMSUBMIT, id, 0);
}

void ThtmlView::DeliverFormSubmit(platform::WPARAM id) {
  auto it = std::find_if(FPendingSubmits.begin(), FPendingSubmits.end(),
                         [id](const TPendingSubmit& p) { return p.Id == id; });
  if (it == FPendingSubmits.end()) return;
  // The entry leaves the queue before the handler runs, so a handler that causes another
  // submission can change the queue freely.
  TPendingSubmit pending = std::move(*it);
  FPendingSubmits.erase(it);
  // The handler may have been removed since the message was posted; the submission is then
  // dropped.
  if (OnFormSubmit)
    OnFormSubmit(this, pending.Action, pending.Target, pending.EncType, pending.Method, std::move(pending.Results));
}

// --- Properties ----------------------------------------------------------------------------------

void ThtmlView::SetViewImages(bool value) {
  if (value == FViewImages || FProcessing) return;
  FViewImages = value;
  FSectionList->SetShowImages(value);
  if (FSectionList->Count() == 0) return;
  const platform::TCursor old = platform::Screen->Cursor();
  platform::Screen->SetCursor(platform::crHourGlass);
  // Showing or hiding pictures can change the space they take, so a repaint alone would not do.
  ReLayout();
  platform::Screen->SetCursor(old);
  FPaintPanel->Invalidate();
}

void ThtmlView::SetDefBackground(platform::TColor value) {
  if (FProcessing) return;
  FBackground = value;
  FSectionList->SetBackground(value);
  FPaintPanel->Invalidate();
}

void ThtmlView::SetBorderStyle(THTMLBorderStyle value) {
  FBorderStyle = value;
  if (!FCreating) ReLayout();
}

// Raising the limit keeps the entries. Lowering it empties the whole history, even if the entries
// would still fit, and reports the change.
void ThtmlView::SetHistoryMaxCount(int value) {
  if (value < 0 || value == FHistoryMaxCount) return;
  const bool lower = value < FHistoryMaxCount;
  FHistoryMaxCount = value;
  if (!lower) return;
  FHistory.clear();
  FHistoryIndex = 0;
  if (OnHistoryChange) OnHistoryChange(this);
}

void ThtmlView::SetDefFontName(const AnsiString& value) {
  if (platform::SameText(value, FFontName)) return;
  FFontName = value;
  // Passing the present background keeps the colour of the shown page while the fonts change.
  ApplyFonts(FSectionList->Background());
  ReLayout();
}

void ThtmlView::SetDefPreFontName(const AnsiString& value) {
  if (platform::SameText(value, FPreFontName)) return;
  FPreFontName = value;
  ApplyFonts(FSectionList->Background());
  ReLayout();
}

void ThtmlView::SetDefFontSize(int value) {
  // Sizes below 6 are raised to 6.
  FFontSize = std::max(value, 6);
  ApplyFonts(FSectionList->Background());
  ReLayout();
}

// Colours do not affect the size of text, so this setter and the three after it repaint without a
// new layout.
void ThtmlView::SetDefFontColor(platform::TColor value) {
  FFontColor = value;
  FSectionList->SetFontColor(value);
  FPaintPanel->Invalidate();
}

void ThtmlView::SetDefHotSpotColor(platform::TColor value) {
  FHotSpotColor = value;
  FSectionList->SetLinkColor(value);
  FPaintPanel->Invalidate();
}

void ThtmlView::SetDefVisitedLinkColor(platform::TColor value) {
  FVisitedColor = value;
  FSectionList->SetVisitedColor(value);
  FPaintPanel->Invalidate();
}

void ThtmlView::SetDefOverLinkColor(platform::TColor value) {
  FOverColor = value;
  // The names differ between the classes: the section list's SetHotSpotColor takes FOverColor,
  // while FHotSpotColor goes to its SetLinkColor.
  FSectionList->SetHotSpotColor(value);
  FPaintPanel->Invalidate();
}

// Zero forgets all visited names and unmarks the links. A lower limit drops the oldest names, but
// links already marked on the shown page stay marked.
void ThtmlView::SetVisitedMaxCount(int value) {
  value = std::max(value, 0);
  if (value == FVisitedMaxCount) return;
  FVisitedMaxCount = value;
  if (value == 0) {
    FVisited.Clear();
    for (TFontObj* link : FSectionList->LinkList()) link->SetVisited(false);
    FPaintPanel->Invalidate();
    return;
  }
  while (FVisited.Count() > value) FVisited.Delete(FVisited.Count() - 1);
}

void ThtmlView::SetImageCacheCount(int value) {
  // Values outside 0 to 20 are moved to the nearer end, so 25 is stored as 20.
  FImageCacheCount = std::clamp(value, 0, 20);
  ViewerContext().BitmapList().SetMaxAge(FImageCacheCount);
}

void ThtmlView::SetNoSelect(bool value) {
  FNoSelect = value;
  if (!value) return;
  // Turning selection off also removes the present one; -1 stands for no selection, as in Parse
  // and Clear.
  FSectionList->SetSelection(-1, -1);
  FSelAnchor = -1;
  FPaintPanel->Invalidate();
}

void ThtmlView::SetScrollBars(platform::TScrollStyle value) {
  if (value == FScrollBars) return;
  FScrollBars = value;
  // Before the window exists or while the component is loading, only the value is stored.
  if (!(ComponentState() & platform::csLoading) && HandleAllocated()) ReLayout();
}

void ThtmlView::SetCharSet(platform::TFontCharset value) {
  FCharSet = value;
  FSectionList->SetCharset(value);
  FSectionList->Refresh();
  ReLayout();
}

void ThtmlView::SetMarginHeight(int value) {
  if (value == FMarginHeight || value < 0 || FProcessing) return;
  // Values above 200 are cut to 200, and negative ones were refused above. The working copy
  // FMarginHeightX changes too, so the new margin applies to the shown page at once.
  FMarginHeight = std::min(value, 200);
  FMarginHeightX = FMarginHeight;
  const platform::TCursor old = platform::Screen->Cursor();
  platform::Screen->SetCursor(platform::crHourGlass);
  ReLayout();
  platform::Screen->SetCursor(old);
}

void ThtmlView::SetMarginWidth(int value) {
  if (value == FMarginWidth || value < 0 || FProcessing) return;
  FMarginWidth = std::min(value, 200);
  FMarginWidthX = FMarginWidth;
  const platform::TCursor old = platform::Screen->Cursor();
  platform::Screen->SetCursor(platform::crHourGlass);
  ReLayout();
  platform::Screen->SetCursor(old);
}

void ThtmlView::SetServerRoot(const AnsiString& value) {
  FServerRoot = platform::Trim(value);
  // The root is kept without its closing backslash: "C:\web\" is stored as "C:\web".
  if (!FServerRoot.empty() && FServerRoot.back() == '\\') FServerRoot.pop_back();
}

// The options are stored as well as applied, because InitDocument and ApplyFonts read them again
// for the next document.
void ThtmlView::SethtOptions(ThtOptions value) {
  FOptions = value;
  FSectionList->SetLinksActive((value & htOverLinksActive) != 0);
  FSectionList->SetUnLine((value & htNoLinkUnderline) ? platform::TFontStyles{} : platform::TFontStyles{platform::fsUnderline});
  if (!FCreating) ReLayout();
}

}  // namespace htmlview
