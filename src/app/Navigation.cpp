/*
 * Holds one open section archive at a time and feeds its pages and pictures to the HTML viewer. A
 * TPageNavigator hooks the viewer, the scroll bar and a timer: a clicked link goes through
 * HotSpotClick to LoadPage, which shows the page, records it as current and adds it to the history
 * that Back walks down. Archive, history and current page live in Program(), shared by the
 * windowed and full-screen navigators. An archive has to be open before a page can load; without
 * one, ShowPage and LoadPage do nothing.
 */
#include "app/Navigation.h"

#include <algorithm>
#include <utility>

#include "app/Options.h"
#include "app/PictureScrollBar.h"
#include "app/ProgramState.h"
#include "app/Quiz.h"
#include "app/Startup.h"
#include "app/funk.h"
#include "app/img.h"
#include "htmlview/images/GifImage.h"
#include "htmlview/viewer/HtmlView.h"
#include "platform/base/CodePage.h"
#include "platform/base/Path.h"
#include "platform/base/Rounding.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/Timer.h"

namespace app {

using namespace platform;

namespace {

void Report(const AnsiString& text) { Application->MessageBox(text, ApplicationTitle, MB_OK); }

// Why section n's archive would not open, in the reader's words: the missing file by name, else
// the archive as unreadable.
AnsiString ArchiveFailure(int n) {
  const AnsiString file = SectionFileName(n);
  // The files are tried in this order, so with both missing only the .dzi is named.
  for (const char* extension : {".dzi", ".dzd"}) {
    const AnsiString part = ChangeFileExt(file, extension);
    if (!FileExists(part)) return Ru("нет файла ") + NativeFileName(part) + ".";
  }
  return Ru("архив ") + NativeFileName(ChangeFileExt(file, ".dzd")) + Ru(" не читается или повреждён.");
}

}  // namespace

// --- The section archive --------------------------------------------------------------------------

TDZFile* Archive() { return Program().OpenedArchive.get(); }
int ArchiveSection() { return Program().OpenedArchive ? Program().OpenedSection : 0; }

AnsiString SectionFileName(int n) { return Program().ContentRoot + "\\data\\" + IntToStr(n) + ".dbi"; }

bool OpenArchive(int n) {
  if (n < FirstSection || n > LastSection) {
    Report(Ru("Раздела ") + IntToStr(n) + Ru(" нет."));
    return false;
  }
  // Asking for the section already open costs nothing and keeps its archive. ArchiveSection gives
  // 0 when none is open.
  if (n == ArchiveSection()) return true;
  // The new archive is opened in a local first. If that throws, the one open before stays in use
  // with its section number, and the reader can go on with the current page.
  auto archive = std::make_unique<TDZFile>();
  try {
    archive->Open(SectionFileName(n));
  } catch (const EInOutError&) {
    Report(Ru("Не удалось открыть раздел ") + IntToStr(n) + ": " + ArchiveFailure(n));
    return false;
  }
  TProgramState& state = Program();
  if (state.OpenedArchive) state.OpenedArchive->Close();
  state.OpenedArchive = std::move(archive);
  state.OpenedSection = n;
  return true;
}

bool OpenSection(int n) {
  // SectionNo moves only after the archive has opened, so a failure leaves the reader's section
  // unchanged.
  if (!OpenArchive(n)) return false;
  Program().SectionNo = n;
  return true;
}

void CloseArchive() {
  Program().OpenedArchive.reset();
  Program().OpenedSection = 0;
}

// --- History ----------------------------------------------------------------------------------------

void PushHistory(int section, const AnsiString& page) {
  TProgramState& state = Program();
  // When the list is full the count goes one down and up again, so the new entry lands in slot
  // HistoryCapacity and the count never passes it.
  if (state.HistoryCount >= HistoryCapacity) {
    // Entries are used 1-based: the oldest is entry 1.
    state.History.DropFirst();
    state.HistoryCount = HistoryCapacity - 1;
  }
  ++state.HistoryCount;
  state.History[static_cast<size_t>(state.HistoryCount)] = {IntToStr(section), page};
}

// --- Navigators -------------------------------------------------------------------------------------

TPageNavigator::TPageNavigator(TNavigatorKind kind, TForm* form, htmlview::ThtmlView* view, TPictureScrollBar* bar,
                               TControl* backButton)
    : FKind(kind), FView(view), FBar(bar), FBackButton(backButton) {
  FView->OnHotSpotClick = [this](TObject*, const AnsiString& url, bool& handled) { HotSpotClick(url, handled); };
  FView->OnImageRequest = [this](TObject*, const AnsiString& src, TMemoryStream*& stream) {
    ImageRequest(src, stream);
  };
  FView->OnFormSubmit = [this](TObject*, const AnsiString&, const AnsiString&, const AnsiString&, const AnsiString&,
                               std::unique_ptr<TStringList> results) {
    QuizFormSubmit(FView, *results);
    // The score box took the keyboard, and the button that had it went with the old quiz.
    TakeKeys();
  };
  if (FBar) FBar->OnChange = [this](TObject*) { ScrollBarChanged(); };
  FTimer = new TTimer(form);
  FTimer->SetInterval(30);
  FTimer->OnTimer = [this](TObject*) { SyncScrollBar(); };
  FTimer->SetEnabled(true);
  // Makes this navigator the one Navigator(kind) finds; a later one of the same kind takes the
  // place over.
  Program().Navigators[kind] = this;
}

TPageNavigator::~TPageNavigator() {
  TPageNavigator*& registered = Program().Navigators[FKind];
  // Clears the slot only if it is still this one's, so destroying an old navigator does not
  // unregister its successor. The handlers below capture this and must be dropped before it goes.
  if (registered == this) registered = nullptr;
  // The viewer, bar and timer belong to the form and may outlive this by a moment.
  FTimer->OnTimer = nullptr;
  if (FBar) FBar->OnChange = nullptr;
  FView->OnHotSpotClick = nullptr;
  FView->OnImageRequest = nullptr;
  FView->OnFormSubmit = nullptr;
}

void TPageNavigator::ShowPage(const AnsiString& page, const AnsiString& name) {
  if (!Archive()) return;
  // Links use forward slashes and archive entries are asked for with backslashes: "pic/a.htm"
  // becomes "pic\a.htm".
  FShownPage = ReplaceAll(page, "/", "\\");
  std::unique_ptr<TMemoryStream> stream = Archive()->GetStream(FShownPage);
  FView->LoadFromStream(*stream, name);
}

void TPageNavigator::LoadPage(const AnsiString& page, const AnsiString& name, bool push) {
  TProgramState& state = Program();
  if (!Archive()) return;
  ShowPage(page, name);
  // Set after ShowPage because the title is read from the document just loaded.
  state.CurrentPage = ReplaceAll(page, "/", "\\");
  state.CurrentTitle = FView->GetDocumentTitle();
  if (!push) return;
  // The section whose archive holds the page, which is not SectionNo while the quiz is up.
  PushHistory(ArchiveSection(), state.CurrentPage);
  // One entry is the page on show itself, so going back needs at least two.
  if (FBackButton) FBackButton->SetEnabled(state.HistoryCount > 1);
}

void TPageNavigator::ShowNewestHistoryPage() {
  TProgramState& state = Program();
  if (state.HistoryCount <= 0) return;
  const AnsiString& page = state.History[static_cast<size_t>(state.HistoryCount)].Page;
  // Goes through ShowPage, not LoadPage: the history, CurrentPage and CurrentTitle stay as they
  // are.
  ShowPage(page, page);
}

void TPageNavigator::ShowQuiz() { newtest(FView); }

void TPageNavigator::LoadSectionIndex() { LoadPage("INDEX.HTM", "INDEX.HTM", true); }

bool TPageNavigator::OnHomePage() const {
  // The quiz section and a closed archive also count as home, besides the index page known by its
  // name or its document title.
  return SameText(FShownPage, "INDEX.HTM") || FView->GetDocumentTitle() == "index" ||
         Program().SectionNo == QuizSectionNo || !Archive();
}

void TPageNavigator::Back() {
  TProgramState& state = Program();
  if (state.HistoryCount <= 1) return;
  // The newest entry is the page on show, so the target is the one below it: with a count of 3,
  // entry 2 is opened and the count becomes 2. LoadPage is told not to push, or the step back
  // would be added as a new entry.
  const THistoryEntry& entry = state.History[static_cast<size_t>(state.HistoryCount - 1)];
  const int section = static_cast<int>(StrToIntDef(entry.Section, 0));
  // Only once the archive is there does the history move.
  if (!OpenSection(section)) return;
  --state.HistoryCount;
  LoadPage(entry.Page, entry.Page, false);
  if (FBackButton) FBackButton->SetEnabled(state.HistoryCount > 1);
}

void TPageNavigator::HotSpotClick(const AnsiString& url, bool& handled) {
  // Every page is loaded here, so the viewer has nothing left to follow.
  handled = true;
  // The prefix picks the route: "big" opens a picture window and leaves the page alone, ".."
  // changes section, and the rest is a page of the open archive.
  if (url.rfind("big", 0) == 0) {
    ShowEnlargedPicture(url);
  } else if (url.rfind("..", 0) == 0) {
    // "../N/page": the section's digit is the 4th character, the page starts at the 6th.
    if (url.size() < 6 || url[3] < '0' || url[3] > '9') return;
    if (!OpenSection(url[3] - '0')) return;
    LoadPage(url.substr(5), url, true);
  } else {
    LoadPage(url, url, true);
  }
}

void TPageNavigator::ImageRequest(const AnsiString& src, TMemoryStream*& stream) {
  // The navigator owns the stream and hands out a bare pointer, which holds only until the next
  // picture request or the navigator's end. With no archive open the viewer gets null.
  FImageStream = Archive() ? Archive()->GetStream(ReplaceAll(src, "/", "\\")) : nullptr;
  stream = FImageStream.get();
}

void TPageNavigator::TakeKeys() {
  if (FView->CanFocus()) FView->SetFocus();
}

void TPageNavigator::CopySelection() { FView->CopySelectionToClipboard(); }

void TPageNavigator::SpeakSelection() {
  if (SpeechSelected()) SpeakText(FView->GetSelectedText());
  else Report(Ru("Невыбран или не установлен движок!"));
}

void TPageNavigator::SyncScrollBar() {
  // Runs on each timer tick and only ever enables the button; Back and LoadPage are what disable
  // it. It stands before the bar test so that it also works without a bar.
  if (Program().HistoryCount > 1 && FBackButton) FBackButton->SetEnabled(true);
  const int32_t top = FView->GetScrollTop();
  // An unchanged position leaves the bar alone, so a tick does not set it again without need.
  if (top == FLastTop || !FBar) return;
  FLastTop = top;
  // A page no taller than the view has nowhere to scroll: the bar rests at the top.
  FSyncingBar = true;
  FBar->SetValue(BarValueForPosition(top, FView->GetMaxScrollTop()));
  FSyncingBar = false;
}

void TPageNavigator::ScrollBarChanged() {
  if (FSyncingBar) return;
  const int32_t max = FView->GetMaxScrollTop();
  // With nothing to scroll there is no position to work out from the bar.
  if (max <= 0) return;
  FView->SetScrollTop(static_cast<int32_t>(PositionForBarValue(max, FBar->Value())));
}

TPageNavigator* Navigator(TNavigatorKind kind) { return Program().Navigators[kind]; }

TPageNavigator* ActiveNavigator() {
  TProgramState& state = Program();
  // Full screen needs both the mode and a registered navigator; otherwise the windowed one is
  // returned, which is null once it has been destroyed.
  if (state.ViewMode == nkFullScreen && state.Navigators[nkFullScreen]) return state.Navigators[nkFullScreen];
  return state.Navigators[nkWindowed];
}

// --- Pictures, views, window drag -------------------------------------------------------------------

bool DecodePicture(TMemoryStream& bytes, TPicture& picture) {
  // Three bytes are read to tell a GIF from other formats, so the stream is rewound before the
  // look and again before decoding.
  bytes.SetPosition(0);
  uint8_t magic[3] = {};
  const bool gif = bytes.Read(magic, 3) == 3 && magic[0] == 'G' && magic[1] == 'I' && magic[2] == 'F';
  bytes.SetPosition(0);
  try {
    if (gif) {
      bool nonAnimated = false;
      std::unique_ptr<htmlview::TGIFImage> image = htmlview::CreateAGifFromStream(nonAnimated, bytes);
      TBitmap* first = image ? image->MaskedBitmap() : nullptr;
      if (!first) return false;
      picture.SetGraphic(first);
      return true;
    }
    // Decoded into a local picture first, so that bytes which fail to load leave the caller's
    // picture untouched.
    TPicture decoded;
    decoded.LoadFromStream(bytes);
    picture.Assign(&decoded);
    return true;
  } catch (const EInvalidGraphic&) {
    return false;
  } catch (const EDataError&) {
    return false;
  }
}

void ShowEnlargedPicture(const AnsiString& entry) {
  if (!Archive()) return;
  std::unique_ptr<TMemoryStream> bytes = Archive()->GetStream(ReplaceAll(entry, "/", "\\"));
  TPicture picture;
  // An unreadable picture ends the click quietly, before a window is made.
  if (!DecodePicture(*bytes, picture)) return;
  auto* viewer = TForm::Create<TimageForm>(&*Application);
  if (viewer->Image1) viewer->Image1->SetPicture(&picture);
  viewer->SizeToPicture();
  viewer->Show();
}

// The viewer's own history and scroll bars are turned off here, since PushHistory and the picture
// scroll bar do that work.
void SetUpArticleView(htmlview::ThtmlView* view, TColor hotSpotColor) {
  view->SetDefBackground(RGB(217, 205, 190));
  view->SetBorderStyle(htmlview::htNone);
  view->SetHistoryMaxCount(0);
  view->SetDefFontName("Times New Roman");
  view->SetDefPreFontName("Courier New");
  view->SetDefHotSpotColor(hotSpotColor);
  view->SetDefVisitedLinkColor(clSilver);
  view->SetDefOverLinkColor(clBlack);
  view->SetNoSelect(false);
  view->SetScrollBars(ssNone);
  view->SethtOptions(htmlview::htOverLinksActive | htmlview::htNoLinkUnderline | htmlview::htShowDummyCaret);
  view->SetTabStop(true);
}

bool DragByStrip(TForm* window, TShiftState shift, int y) {
  // A drag starts only with the left button down and y above DragStripHeight; a null window, such
  // as a BackForm not yet made, gives false.
  if (!(shift & ssLeft) || y >= DragStripHeight || !window) return false;
  DragWindow(window);
  return true;
}

}  // namespace app
