// Links, anchors, the visited list, history, hot spots and picture requests of the viewer.
#include <filesystem>
#include <fstream>

#include "HtmlViewFixture.h"
#include "htmlview/layout/FormControls.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/base/Path.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/controls/Button.h"

namespace htmlview {
namespace {

using platform::AnsiString;

// The link text starts at the margin: "link" covers x 10..42 of the first line.
const platform::TPoint LinkPoint{14, 10};

// Adds three things to the viewer fixture: a temporary folder for tests that need real files, a
// click on the link at the start of the page, and a recorder for the hot spot event. The folder's
// path stays empty until WriteFile first needs it.
class HtmlViewLinkTest : public HtmlViewTest {
protected:
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of the teardown. The base
    // teardown must still run afterwards, since it resets the UI and the viewer context for the
    // next test.
    std::error_code ec;
    if (!FDir.empty()) std::filesystem::remove_all(FDir, ec);
    HtmlViewTest::TearDown();
  }
  // A file in a fresh temporary folder; its program path.
  AnsiString WriteFile(const std::string& name, const std::string& text) {
    // The folder is made on the first call and reused by later ones, so files written by one test
    // lie side by side and can link to each other by bare name.
    if (FDir.empty()) {
      FDir = std::filesystem::temp_directory_path() /
             ("ludra-view-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
      std::filesystem::create_directories(FDir);
    }
    // The stream is a temporary destroyed at the end of this statement, so the text is flushed and
    // the file closed before the caller gets the path and loads it.
    std::ofstream(FDir / name) << text;
    return platform::FromNativePath((FDir / name).string());
  }
  // A click far enough in time from the last one not to make a double click.
  void ClickLink() {
    Driver.Advance(1000);
    Driver.Click(At(LinkPoint.X, LinkPoint.Y));
  }
  std::vector<AnsiString> Clicks;
  // The handler replaces the one set before but does not clear Clicks. Passing true tells the
  // viewer that the application dealt with the link; passing false lets the viewer go on and
  // follow it itself.
  void RecordClicks(bool handled) {
    View->OnHotSpotClick = [this, handled](platform::TObject* sender, const AnsiString& src, bool& h) {
      EXPECT_EQ(sender, View);
      EXPECT_FALSE(h);
      Clicks.push_back(src);
      h = handled;
    };
  }
  std::filesystem::path FDir;
};

// A picture (its markup given) at the top of the page, and in a table cell below a line of text:
// each page with the picture's top left on the panel.
struct TPlacedPicture {
  std::string Page;
  platform::TPoint TopLeft;
};
std::vector<TPlacedPicture> PicturePlacements(const std::string& picture) {
  // The plain placement is at the margins, x 10 and y 5. In the second page two breaks and "first
  // line" put three lines of 18 above the picture, so its top is 5 + 54 = 59; the table has no
  // border, spacing or padding to shift it further.
  return {{picture, {10, 5}},
          {"<br><br><table border=0 cellspacing=0 cellpadding=0><tr><td>first line<br>" + picture +
               "</td></tr></table>",
           {10, 5 + 3 * 18}}};
}

TEST_F(HtmlViewLinkTest, ClickFiresTheEventWithTheUrlAndAHandledClickStopsThere) {
  Load("<a href=\"sub/p.htm\">link</a> text", "index.htm");
  RecordClicks(true);
  ClickLink();
  // The event gets the address as the page wrote it, not resolved against the folder of index.htm.
  EXPECT_EQ(Clicks, std::vector<AnsiString>{"sub/p.htm"});
  // The file is nowhere, yet nothing was looked for.
  EXPECT_TRUE(platform::Application->ShownErrors().empty());
  EXPECT_EQ(View->CurrentFile(), ExpandName("index.htm"));
}

TEST_F(HtmlViewLinkTest, PageTheApplicationLoadedOnTheClickIsNotLookedForAgain) {
  Load("<a href=\"sub/p.htm\">link</a>", "index.htm");
  // The application loads the target from memory inside the click event, under the unresolved
  // address it was handed. Setting handled afterwards stops the viewer from looking for sub/p.htm
  // on disk, where it does not exist and would be reported as an error.
  View->OnHotSpotClick = [this](platform::TObject*, const AnsiString& src, bool& handled) {
    Load("<a href=\"p.htm#x\">again</a> <a name=x>", src);
    handled = true;
  };
  ClickLink();
  EXPECT_TRUE(platform::Application->ShownErrors().empty());
  EXPECT_EQ(View->CurrentFile(), ExpandName("sub\\p.htm"));
  // On that page a link to itself is the same page, whatever separator named it: no file load.
  View->OnHotSpotClick = nullptr;
  // With no handler the viewer follows "p.htm#x" itself. Against the folder of sub/p.htm that
  // resolves to the page already shown, so it is treated as a jump within the page; a file load
  // would leave an entry in ShownErrors.
  ClickLink();
  EXPECT_TRUE(platform::Application->ShownErrors().empty());
  EXPECT_EQ(View->CurrentFile(), ExpandName("sub/p.htm"));
}

TEST_F(HtmlViewLinkTest, UnhandledClickOnAMissingPageReportsIt) {
  Load("<a href=\"nowhere/p.htm\">link</a>", "\\site\\index.htm");
  RecordClicks(false);
  platform::DialogScript().Answer(platform::mrOk);  // the application's modal error box
  ClickLink();
  ASSERT_EQ(platform::Application->ShownErrors().size(), 1u);
  // The link is joined to the folder of the current page, \site\, and its slash becomes a
  // backslash.
  EXPECT_EQ(platform::Application->ShownErrors()[0], "Can't locate file: \\site\\nowhere\\p.htm.");
  // The failed load must still end the processing state, or the viewer would go on reporting
  // itself as busy.
  EXPECT_FALSE(View->Processing());
}

TEST_F(HtmlViewLinkTest, LinksByExtension) {
  // The content is no valid picture on purpose: which way a link goes is decided by the file's
  // extension, and the checks below need only the name and the file type.
  const AnsiString pic = WriteFile("pic.jpeg", "not really a picture");
  const AnsiString page = WriteFile("next.htm", "<title>Next</title>next page");
  WriteFile("notes.txt", "text");
  // index.htm is loaded from memory and not written to the folder. Its name alone gives the viewer
  // the folder against which the relative links resolve.
  Load("<a href=\"notes.txt\">link</a>", platform::ExtractFilePath(page) + "index.htm");
  RecordClicks(false);
  // Any other extension: nothing.
  ClickLink();
  EXPECT_EQ(View->CurrentFile(), ExpandName(platform::ExtractFilePath(page) + "index.htm"));
  // A picture with an anchor part opens the picture page for the file alone.
  Load("<a href=\"pic.jpeg#part\">link</a>", platform::ExtractFilePath(page) + "index.htm");
  ClickLink();
  EXPECT_EQ(View->CurrentFile(), ExpandName(pic));
  EXPECT_EQ(View->CurrentFileType(), 2);
  // A page loads and goes into the visited list.
  Load("<a href=\"next.htm\">link</a>", platform::ExtractFilePath(page) + "index.htm");
  ClickLink();
  EXPECT_EQ(View->CurrentFile(), ExpandName(page));
  EXPECT_EQ(View->GetDocumentTitle(), "Next");
  EXPECT_EQ(View->Visited()[0], ExpandName(page));
  EXPECT_TRUE(platform::Application->ShownErrors().empty());
}

TEST_F(HtmlViewLinkTest, AnchorLinkJumpsRecordsHistoryAndMarksTheLinkVisited) {
  View->SetHistoryMaxCount(5);
  int historyChanges = 0;
  View->OnHistoryChange = [&](platform::TObject*) { ++historyChanges; };
  // The link says "end" and the anchor "End", so names match without regard to case, and the
  // visited entry below has it in capitals. The 20 trailing lines matter: the page is 61 lines or
  // 1108 high, so it can scroll to 1108 - 198 = 910, past the anchor at 743. Without them the
  // scroll would stop short of the anchor.
  Load("<a href=\"#end\">link</a><br>" + Lines(40) + "<a name=\"End\">end</a>" + Lines(20), "\\site\\a.htm");
  ClickLink();
  // The anchor's line is line 42 (after the link line and 40 more): 41 lines of 18 and the margin.
  EXPECT_EQ(View->GetScrollTop(), 41 * 18 + 5);
  // The first entry: the page at its new place.
  EXPECT_EQ(historyChanges, 1);
  ASSERT_EQ(View->History().size(), 1u);
  EXPECT_EQ(View->History()[0].Name, "\\site\\a.htm");
  EXPECT_EQ(View->HistoryIndex(), 0);
  EXPECT_EQ(View->Visited()[0], "\\site\\a.htm#END");
  ASSERT_FALSE(View->SectionList().LinkList().empty());
  EXPECT_TRUE(View->SectionList().LinkList()[0]->Visited());
  // A reload of the page finds its visited link again.
  Load("<a href=\"#end\">link</a>", "\\site\\b.htm");
  // Loading b.htm in between replaces the page's link objects, so the mark on the new link has to
  // come from the visited list, by page name and anchor.
  Load("<a href=\"#end\">link</a>", "\\site\\a.htm");
  EXPECT_TRUE(View->SectionList().LinkList()[0]->Visited());
}

TEST_F(HtmlViewLinkTest, LoadWithAnAnchorEndsAtTheTopWithTheAnchorVisited) {
  // The anchor is at 40 * 18 + 5 = 725, well below the first screen, so a scroll position of 0
  // shows that the load did not jump to it.
  Load(Lines(40) + "<a name=\"x\">here</a>" + Lines(20), "\\site\\a.htm#x");
  EXPECT_EQ(View->GetScrollTop(), 0);
  EXPECT_EQ(View->Visited()[0], "\\site\\a.htm#X");
}

// A table of more columns than can be shown is dropped; the anchors and links inside it go with
// it, those around it and in text between its cells (shown before it) stay.
TEST_F(HtmlViewLinkTest, AnchorsAndLinksOfATableTooWideToShowGoWithIt) {
  std::string cells;
  for (int i = 0; i < 201; ++i) cells += "<td>x";
  const std::string inside = "<a name=inside href=in.htm>in</a>";
  // In the row span case each "<td>x" is five characters, so substr(10) drops two of the 201 cells
  // and leaves 199. The first row then has 1 + 199 = 200 columns, while the second has the spanned
  // column, 199 cells and the one with the link: 201.
  const struct {
    const char* What;
    std::string Table;
  } cases[] = {
      {"first cell", "<table><tr><td>" + inside + cells + "</table>"},
      {"a cell read once the row is too long", "<table><tr>" + cells + "<td>" + inside + "</table>"},
      {"a column span", "<table><tr><td colspan=201>" + inside + "</table>"},
      {"a row span pushing a row over",
       "<table><tr><td rowspan=2>a" + cells.substr(10) + "<tr>" + cells.substr(10) + "<td>" + inside + "</table>"},
      {"the caption", "<table><caption>" + inside + "</caption><tr><td colspan=300>x</table>"},
      {"a table nested in a shown one", "<table><tr><td>a<table><tr><td>" + inside + cells + "</table>b</table>"},
  };
  for (const auto& c : cases) {
    AnsiString reported;
    View->SectionList().OnLayoutError = [&](const AnsiString& m) { reported = m; };
    // The extra link goes in just before the first "<td", inside the table but outside its cells.
    // In the caption case that is after the caption, and in the nested case it is in the outer
    // table, which is shown.
    const std::string table = c.Table.substr(0, c.Table.find("<td")) + "<a name=between href=between.htm>t</a>" +
                              c.Table.substr(c.Table.find("<td"));
    Load("<a name=before href=before.htm>b</a>" + table + "<a name=after href=after.htm>a</a>", "\\p.htm");
    Driver.RunUntilIdle();
    EXPECT_EQ(reported, "Table has too many Columns") << c.What;
    EXPECT_FALSE(View->PositionTo("inside")) << c.What;
    for (const char* kept : {"before", "between", "after"}) EXPECT_TRUE(View->PositionTo(kept)) << c.What << " " << kept;
    std::vector<AnsiString> links;
    for (TFontObj* link : View->SectionList().LinkList()) links.push_back(link->UrlTarget().Url);
    // The list must match exactly, so it also proves that in.htm is gone and that the remaining
    // links keep the order of the page.
    EXPECT_EQ(links, (std::vector<AnsiString>{"before.htm", "between.htm", "after.htm"})) << c.What;
  }
}

// Of two anchors of one name, the first is where a link to it goes.
TEST_F(HtmlViewLinkTest, TheFirstAnchorOfANameWins) {
  // The anchor y stands on the same line as the second X, so its scroll position is where a jump
  // to the wrong x would end. The first x is on the sixth line, at 5 * 18 + 5 = 95, and the last
  // 40 lines leave room to scroll to either.
  Load(Lines(5) + "<a name=x>one</a>" + Lines(40) + "<a name=X>two</a><a name=y>y</a>" + Lines(40), "\\p.htm");
  ASSERT_TRUE(View->PositionTo("y"));
  const int32_t second = View->GetScrollTop();
  ASSERT_TRUE(View->PositionTo("x"));
  EXPECT_LT(View->GetScrollTop(), second);
  EXPECT_GT(View->GetScrollTop(), 0);
}

TEST_F(HtmlViewLinkTest, VisitedListStaysWithinItsCount) {
  View->SetVisitedMaxCount(2);
  Load("<a name=a>a</a><a name=b>b</a><a name=c>c</a>", "\\p.htm");
  // Each jump puts its anchor at the front of the list. With room for two it goes a; b, a; c, b;
  // and the second jump to b moves its entry forward instead of adding a duplicate, giving b, c.
  for (const char* a : {"a", "b", "c", "b"}) View->PositionTo(a);
  ASSERT_EQ(View->Visited().Count(), 2);
  EXPECT_EQ(View->Visited()[0], "\\p.htm#B");
  EXPECT_EQ(View->Visited()[1], "\\p.htm#C");
  View->SetVisitedMaxCount(0);
  EXPECT_EQ(View->Visited().Count(), 0);
}

TEST_F(HtmlViewLinkTest, HistoryOfLoadedFiles) {
  const AnsiString a = WriteFile("a.htm", "<title>A</title>" + Lines(40));
  const AnsiString b = WriteFile("b.htm", "<title>B</title>b");
  View->SetHistoryMaxCount(2);
  View->LoadFromFile(a);
  View->SetScrollTop(50);
  View->LoadFromFile(b);
  ASSERT_EQ(View->History().size(), 2u);
  EXPECT_EQ(View->History()[0].Name, ExpandName(b));
  EXPECT_EQ(View->History()[1].Name, ExpandName(a));
  EXPECT_EQ(View->History()[1].Title, "A");
  View->LoadFromFile(a);
  EXPECT_EQ(View->History().size(), 2u);  // cut to the maximum
  // Lowering the maximum to 1 leaves no entries at all, not even the newest one.
  View->SetHistoryMaxCount(1);
  EXPECT_EQ(View->History().size(), 0u);
}

TEST_F(HtmlViewLinkTest, HistoryEntriesKeepWhereEachPageWasAndItsKind) {
  const AnsiString a = WriteFile("a.htm", "<title>A</title>" + Lines(40));
  const AnsiString pic = WriteFile("pic.bmp", "not really a picture");
  View->SetHistoryMaxCount(3);
  View->LoadFromFile(a);
  View->SetScrollTop(50);
  const int32_t position = View->GetPosition();
  // A position of 0 would also match an entry that had recorded nothing, so the comparison at the
  // end needs a page that has really moved.
  ASSERT_NE(position, 0);
  View->LoadImageFile(pic);
  ASSERT_EQ(View->History().size(), 2u);
  EXPECT_EQ(View->History()[0].Name, ExpandName(pic));
  EXPECT_EQ(View->History()[0].Position.FileType, ftImage);
  EXPECT_EQ(View->History()[1].Name, ExpandName(a));
  EXPECT_EQ(View->History()[1].Title, "A");
  EXPECT_EQ(View->History()[1].Position.FileType, ftHtml);
  EXPECT_EQ(View->History()[1].Position.Pos, position);
}

TEST_F(HtmlViewLinkTest, DragSelectionOverALinkDoesNotFollowIt) {
  Load("<a href=\"#x\">link text</a>");
  RecordClicks(true);
  // The drag starts in the first glyph and ends at x 40, in the right half of the fourth (34 to
  // 42), so all four letters are selected. The button goes down and up over the link, yet this
  // must not count as a click.
  Driver.Drag(At(11, 10), At(40, 10));
  EXPECT_TRUE(Clicks.empty());
  EXPECT_EQ(View->GetSelectedText(), "link");
}

TEST_F(HtmlViewLinkTest, HoverReportsTheLinkAndItsEnd) {
  Load("<a href=\"one.htm\">link</a><br><br>plain");
  std::vector<AnsiString> covered;
  View->OnHotSpotCovered = [&](platform::TObject*, const AnsiString& src) { covered.push_back(src); };
  Driver.MoveTo(At(LinkPoint.X, LinkPoint.Y));
  EXPECT_EQ(View->GetLinkUnderMouse(), "one.htm");
  EXPECT_EQ(View->PaintPanel()->Cursor(), 1);
  EXPECT_TRUE(View->HoverTimer()->Enabled());
  // Off the viewer altogether: the hover timer notices within 200 ms.
  Driver.MoveTo({350, 250});
  // The point (350, 250) is on the form but outside the 300 x 200 viewer, so the viewer gets no
  // mouse move to tell it the link was left. Only the timer can find that out.
  Driver.Advance(200);
  EXPECT_EQ(covered, (std::vector<AnsiString>{"one.htm", ""}));
  EXPECT_FALSE(View->HoverTimer()->Enabled());
}

TEST_F(HtmlViewLinkTest, RightClickReportsLinkAndWord) {
  Load("<a href=\"one.htm\">link</a> word");
  AnsiString url, word;
  View->OnRightClick = [&](platform::TObject*, TRightClickParameters& p) {
    url = p.URL;
    word = p.ClickWord;
  };
  // The second argument picks the button: 1 is the right one.
  Driver.Click(At(LinkPoint.X, LinkPoint.Y), 1);
  EXPECT_EQ(url, "one.htm");
  EXPECT_EQ(word, "link");
}

TEST_F(HtmlViewLinkTest, RightClickReportsThePointInsideAPictureAlsoInATable) {
  TImageObj* image = nullptr;
  platform::TPoint inside{-1, -1};
  View->OnRightClick = [&](platform::TObject*, TRightClickParameters& p) {
    image = p.Image;
    inside = {p.ImageX, p.ImageY};
  };
  for (const TPlacedPicture& c : PicturePlacements("<img src=none.gif width=40 height=30 border=0>")) {
    // The pointer belongs to the page of the round before, which the next load replaces. Clearing
    // it makes the check below depend on this round's click.
    image = nullptr;
    Load(c.Page);
    // Moves the clock on so that the clicks of two rounds cannot join into a double click.
    Driver.Advance(1000);
    Driver.Click(At(c.TopLeft.X + 7, c.TopLeft.Y + 4), 1);
    EXPECT_NE(image, nullptr) << c.Page;
    EXPECT_EQ(inside, (platform::TPoint{7, 4})) << c.Page;
  }
}

TEST_F(HtmlViewLinkTest, PictureRequestReachesItsEvent) {
  std::vector<AnsiString> requests;
  View->OnImageRequest = [&](platform::TObject* sender, const AnsiString& src, platform::TMemoryStream*& stream) {
    EXPECT_EQ(sender, View);
    requests.push_back(src);
    // A null stream answers that the application has no picture for this address; the request
    // itself must still arrive once, with the address as written.
    stream = nullptr;
  };
  Load("<img src=\"pics/one.gif\" width=20 height=20> text");
  EXPECT_EQ(requests, std::vector<AnsiString>{"pics/one.gif"});
}

}  // namespace
}  // namespace htmlview

namespace htmlview {
namespace {

TEST_F(HtmlViewLinkTest, SubmitButtonDeliversAfterTheClickOncePerSubmission) {
  Load("<form action=\"go.cgi\" method=post><input name=a value=1><input type=submit name=s value=OK></form>");
  TButtonFormControlObj* submit = nullptr;
  for (TFormControlObj* c : View->SectionList().FormControlList())
    if (auto* b = dynamic_cast<TButtonFormControlObj*>(c)) submit = b;
  ASSERT_NE(submit, nullptr);
  std::vector<std::string> got;
  // The results come by value in a unique_ptr, so the handler owns the list and frees it on
  // return. Two submissions therefore cannot share one list.
  View->OnFormSubmit = [&](platform::TObject* sender, const AnsiString& action, const AnsiString&, const AnsiString&,
                           const AnsiString& method, std::unique_ptr<platform::TStringList> results) {
    EXPECT_EQ(sender, View);
    got.push_back(action + " " + method + " " + results->CommaText());
  };
  Driver.Click(submit->Button()->ClientToScreen({3, 3}));
  EXPECT_EQ(got, std::vector<std::string>{"go.cgi post a=1,s=OK"});
  // Two presses before the loop runs: two deliveries, each with its own list.
  got.clear();
  // Calling Click directly, without the driver, does not run the message loop. Both submissions
  // are still waiting at the check that nothing has arrived, and RunUntilIdle then delivers them
  // in order.
  submit->Button()->Click();
  submit->Button()->Click();
  EXPECT_TRUE(got.empty());
  Driver.RunUntilIdle();
  EXPECT_EQ(got, (std::vector<std::string>{"go.cgi post a=1,s=OK", "go.cgi post a=1,s=OK"}));
}

TEST_F(HtmlViewLinkTest, ImageInputSubmitsThePointInsideItsPictureAlsoInATable) {
  std::vector<std::string> got;
  View->OnFormSubmit = [&](platform::TObject*, const AnsiString&, const AnsiString&, const AnsiString&,
                           const AnsiString&, std::unique_ptr<platform::TStringList> results) {
    got.push_back(results->CommaText());
  };
  for (const TPlacedPicture& c :
       PicturePlacements("<form><input type=image name=map width=40 height=30 border=0></form>")) {
    got.clear();
    Load(c.Page);
    Driver.Advance(1000);
    Driver.Click(At(c.TopLeft.X + 7, c.TopLeft.Y + 4));
    // The values are relative to the picture's corner, not to the panel: in the table the click is
    // at (17, 63) on the panel and still submits 7 and 4.
    EXPECT_EQ(got, std::vector<std::string>{"map.x=7,map.y=4"}) << c.Page;
  }
}

TEST_F(HtmlViewLinkTest, WithoutAHandlerASubmitButtonDoesNothing) {
  Load("<form action=\"go.cgi\"><input type=submit value=OK></form>");
  ASSERT_FALSE(View->SectionList().FormControlList().empty());
  auto* submit = dynamic_cast<TButtonFormControlObj*>(View->SectionList().FormControlList()[0]);
  ASSERT_NE(submit, nullptr);
  submit->Button()->Click();
  Driver.RunUntilIdle();
  EXPECT_TRUE(platform::Application->ShownErrors().empty());
}

}  // namespace
}  // namespace htmlview

namespace htmlview {
namespace {

TEST_F(HtmlViewLinkTest, FocusedFormControlScrollsIntoView) {
  // The 40 lines after the second control leave enough page below it for the view to scroll until
  // the control is half a panel down.
  Load("<form><input name=a><br>" + Lines(40) + "<input name=b><br>" + Lines(40) + "</form>");
  ASSERT_EQ(View->SectionList().FormControlList().size(), 2u);
  TFormControlObj* first = View->SectionList().FormControlList()[0];
  TFormControlObj* second = View->SectionList().FormControlList()[1];
  first->PlatformControl()->SetFocus();
  Driver.RunUntilIdle();
  EXPECT_EQ(View->GetScrollTop(), 0);  // in view already
  second->PlatformControl()->SetFocus();
  Driver.RunUntilIdle();
  // Half a panel below the view top: the second control's line is the 42nd.
  const int32_t top = View->GetScrollTop() + View->PaintPanel()->ClientHeight() / 2;
  EXPECT_GT(View->GetScrollTop(), 0);
  // The control's line is at 5 + 41 * 18 = 743 and half the 198-pixel panel is 99, so the view
  // should stop near 644. The margin of 30 allows for lines with a control being of another height
  // than 18.
  EXPECT_NEAR(top, 5 + 41 * 18, 30);
}

}  // namespace
}  // namespace htmlview
