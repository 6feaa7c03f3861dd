#pragma once
// Page navigation of the article views (the windowed screen and the full-screen view): the section
// archive they share, the history, and one navigator per view that loads pages into its viewer,
// follows links, answers picture requests, keeps its picture scroll bar in step with the page and
// runs the quiz. The section menu and the favourites drive whichever view is active.
#include <memory>

#include "app/BackForm1.h"
#include "app/archive/DZFile.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "platform/ui/forms/ControlTypes.h"

namespace htmlview {
class ThtmlView;
}
namespace platform {
class TControl;
class TForm;
class TTimer;
}  // namespace platform

namespace app {

class TPictureScrollBar;

// --- The section archive --------------------------------------------------------------------------

constexpr int FirstSection = 1;
constexpr int LastSection = 4;

// The open section archive, or null when none is open.
TDZFile* Archive();
// The section whose archive is open; 0 when none is.
int ArchiveSection();
// ContentRoot + "\data\" + n + ".dbi".
AnsiString SectionFileName(int n);
// Opens section n's archive unless it is the one open. The new archive opens before the old one
// is closed: a section outside 1..4 or an archive that cannot be opened leaves the old one open,
// tells the reader and answers false.
bool OpenArchive(int n);
// OpenArchive, and SectionNo := n when it succeeds.
bool OpenSection(int n);
// Closes the archive (program end, tests).
void CloseArchive();

// --- History ----------------------------------------------------------------------------------------

// Appends an entry; when the history is full the oldest entry makes room.
void PushHistory(int section, const AnsiString& page);

// --- Navigators -------------------------------------------------------------------------------------

// The windowed screen's view is 1, the full-screen view's 2 (as ViewMode counts them).
enum TNavigatorKind { nkWindowed = 1, nkFullScreen = 2 };

class TPageNavigator {
public:
  // Takes over the viewer's link, picture and form events and the bar's change event, and runs
  // the 30 ms timer (owned by form) that keeps the bar in step and enables Back.
  TPageNavigator(TNavigatorKind kind, platform::TForm* form, htmlview::ThtmlView* view, TPictureScrollBar* bar,
                 platform::TControl* backButton);
  ~TPageNavigator();
  TPageNavigator(const TPageNavigator&) = delete;
  TPageNavigator& operator=(const TPageNavigator&) = delete;

  htmlview::ThtmlView* View() const { return FView; }
  platform::TTimer* Timer() const { return FTimer; }

  // Shows page (its "/" turned into "\") of the open archive under the viewer name given.
  void ShowPage(const AnsiString& page, const AnsiString& name);
  // ShowPage, then CurrentPage and CurrentTitle; with push a history entry, and Back enabled
  // exactly when there is a page to go back to.
  void LoadPage(const AnsiString& page, const AnsiString& name, bool push);
  // The page of the newest history entry again, as the view shows it after a change of screen.
  void ShowNewestHistoryPage();
  // A new quiz in this view.
  void ShowQuiz();
  // The section's home page "INDEX.HTM", pushed.
  void LoadSectionIndex();
  // True on a section's home page ("INDEX.HTM", or a page titled "index" as older content titles
  // it), in the quiz, and with no archive to go to.
  bool OnHomePage() const;

  // One step back in the history, reopening the section it names when that is another.
  void Back();
  // A link: "big..." shows the picture enlarged, "../N/page" opens page of section N, anything
  // else is a page of this section. The click is always handled here.
  void HotSpotClick(const AnsiString& url, bool& handled);
  // The picture src names, from the open archive; no archive, no picture.
  void ImageRequest(const AnsiString& src, platform::TMemoryStream*& stream);

  // The view takes the keyboard, as a page newly shown does: PgDn and the arrows scroll it at once.
  void TakeKeys();

  void CopySelection();
  // Reads the selection aloud, or tells the reader that no speech engine is there.
  void SpeakSelection();

  // The timer's work: Back enabled once there is history behind; the bar follows the page.
  void SyncScrollBar();
  // The bar moved by the reader: the page follows.
  void ScrollBarChanged();

private:
  TNavigatorKind FKind;
  htmlview::ThtmlView* FView;
  TPictureScrollBar* FBar;
  platform::TControl* FBackButton;
  platform::TTimer* FTimer = nullptr;
  int FLastTop = 0;
  bool FSyncingBar = false;
  platform::AnsiString FShownPage;  // the archive entry the view shows
  // The stream of the last picture request, kept until the next one (the viewer reads it at once).
  std::unique_ptr<platform::TMemoryStream> FImageStream;
};

// The navigator pages go to: the full-screen view's while ViewMode is 2 and that view is up, else
// the windowed screen's (null when there is none).
TPageNavigator* ActiveNavigator();
TPageNavigator* Navigator(TNavigatorKind kind);

// The enlarged picture of a "big" link: BMP, JPEG or GIF bytes decoded into picture (a GIF's
// first frame). False for anything else, the picture then left as it was.
bool DecodePicture(platform::TMemoryStream& bytes, platform::TPicture& picture);
// Opens the picture viewer over the archive entry, sized to the picture + 6 x 18. Nothing opens
// when the entry is no picture.
void ShowEnlargedPicture(const AnsiString& entry);

// The properties both article viewers are designed with; their link colours differ. The viewer is
// its screen's first tab stop, so the screen shown gives it the keyboard.
void SetUpArticleView(htmlview::ThtmlView* view, platform::TColor hotSpotColor);

// The window drag of the screens: with the left button down in the top 90 pixels, the capture is
// let go and window is moved by the system as if by its caption. True when the move started.
constexpr int DragStripHeight = 90;
bool DragByStrip(platform::TForm* window, platform::TShiftState shift, int y);

}  // namespace app
