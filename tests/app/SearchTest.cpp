// The search over the section archives and the search dialog: the query's toggles, the order and
// fields of the hits, the cap of 1000, the hits kept for the next opening and a hit chosen by a
// click on its link.
#include <gtest/gtest.h>

#include <functional>

#include "ScreenFixture.h"
#include "app/DZScrollBar.h"
#include "app/ProgramState.h"
#include "app/SearchHits.h"
#include "app/SkinButton.h"
#include "app/USearchForm.h"
#include "app/Lever1.h"
#include "controlkit/controls/SkinPanelFill.h"
#include "platform/base/CodePage.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/Label.h"
#include "richdoc/view/CustomDocView.h"

namespace apptest {
namespace {

// Gives each test a fresh section 4 and an empty hit list. The hits live in the global program
// state, not in the dialog, so they are cleared both before and after a test. The words are chosen
// to keep sections apart: "paragraph" is found on seven pages of sections 1 to 3, while "wolf",
// "fox" and "bear" occur in section 4.
class SearchTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    WriteList("TSearchForm.SkinBitmapList1.bml", 3, 20, 20);
    WriteList("TSearchForm.SaBitmap.bml", 6, 90, 26);
    // The text file has no title, which brings out the substitute title. The .bmp entry contains
    // all three animal names and must still never appear among the hits.
    WriteSection(4, {{"w.htm", "<html><title>Wolf</title><body>Grey wolf lives in the forest</body></html>"},
                     {"f.htm", "<html><title>Fox</title><body>Red <b>fox</b> lives in the forest</body></html>"},
                     {"t.txt", "Bear text without a title"},
                     {"p.bmp", "wolf fox bear"}});
    ClearSearchResults();
    Program().SearchSection = 0;
    Program().SelectedResult = 0;
  }
  void TearDown() override {
    ClearSearchResults();
    ScreenTest::TearDown();
  }

  static std::vector<std::string> Hits() {
    std::vector<std::string> hits;
    // Hits are numbered from 1, so the loop runs up to and including ResultCount. A SelectedResult
    // of 0 can therefore stand for no choice.
    for (int i = 1; i <= Program().ResultCount; ++i) {
      const TSearchHit& h = Program().SearchResults[static_cast<size_t>(i)];
      // Titles are stored in code page 1251 and converted here, so that they compare with the
      // UTF-8 literals of the tests.
      hits.push_back(std::to_string(h.Section) + ":" + h.Page + ":" + Cp1251ToUtf8(h.Title));
    }
    return hits;
  }
  // Shows the dialog without waiting for it to close, so the test keeps control and can call its
  // handlers directly. The caller has to free the form.
  TSearchForm* OpenDialog() {
    auto* form = TForm::Create<TSearchForm>(&*Application);
    form->Show();
    FDriver.RunUntilIdle();
    return form;
  }
  // While the dialog opened by start is up: the query searched over every section and link
  // number chosen.
  void SearchAndChoose(const std::function<void()>& start, const char* text, int number) {
    bool seen = false;
    auto* during = new TTimer(&*Application);
    during->SetInterval(100);
    during->OnTimer = [&](TObject*) {
      // Switched off first, so that the timer cannot run the whole sequence a second time.
      during->SetEnabled(false);
      for (int i = 0; i < Application->ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TSearchForm*>(Application->Components(i))) {
          seen = true;
          form->SearchEdit->SetText(text);
          form->SeaPanelClick();
          form->DocView1Jump(number);
        }
    };
    during->SetEnabled(true);
    start();
    FDriver.RunUntilIdle();
    // Without this check a dialog that never opened would go unnoticed here, as the timer would
    // simply find no form.
    EXPECT_TRUE(seen);
    delete during;
  }
  void ClickOn(TControl* control) {
    FDriver.Click(control->ClientToScreen({control->Width() / 2, control->Height() / 2}));
    FDriver.RunUntilIdle();
  }
  // Clicks the first point of the view where the pointer turns into the link cursor.
  bool ClickFirstLink(richdoc::TDocView* view) {
    for (int y = 2; y < view->Height(); y += 3)
      for (int x = 2; x < view->Width(); x += 4) {
        const TPoint p = view->ClientToScreen({x, y});
        FDriver.MoveTo(p);
        // The cursor changes only when the move has been handled, so the queue is emptied before
        // it is read.
        FDriver.RunUntilIdle();
        if (view->Cursor() == crHandPoint) {
          FDriver.Click(p);
          FDriver.RunUntilIdle();
          return true;
        }
      }
    return false;
  }
};

// Without Any, every word must be on the same page, so "wolf fox" finds nothing; with it, one word
// is enough. "Wolf" with Case on matches although the body has only "wolf", which shows that
// titles are searched along with the text. With Titles on the body is ignored: "forest" finds
// nothing.
TEST_F(SearchTest, TheTogglesShapeTheQueryOverTheCurrentSection) {
  Program().SearchSection = 4;
  const struct {
    const char* Text;
    bool Case, Titles, Any;
    std::vector<std::string> Hits;
  } cases[] = {
      {"wolf forest", false, false, false, {"4:W.HTM:Wolf"}},
      {"wolf fox", false, false, false, {}},
      {"wolf fox", false, false, true, {"4:W.HTM:Wolf", "4:F.HTM:Fox"}},
      {"WOLF", false, false, false, {"4:W.HTM:Wolf"}},
      {"WOLF", true, false, false, {}},
      {"Wolf", true, false, false, {"4:W.HTM:Wolf"}},
      {"fox", false, true, false, {"4:F.HTM:Fox"}},
      {"forest", false, true, false, {}},
      {"bear", false, false, false, {"4:T.TXT:Безимянный"}},
  };
  for (const auto& c : cases) {
    // The second field limits the search to SearchSection, set to 4 above; the other three flags
    // follow in the order of the table's columns.
    TSearchQuery query{c.Text, true, c.Case, c.Titles, c.Any};
    // The result tells that a search was run, not that it found something: rows with no hits
    // expect true as well.
    EXPECT_TRUE(SearchArchives(query));
    EXPECT_EQ(Hits(), c.Hits) << c.Text << " case " << c.Case << " titles " << c.Titles << " any " << c.Any;
  }
}

TEST_F(SearchTest, EverySectionIsSearchedInTurnAndTheQuizHasNoArchive) {
  TProgramState& state = Program();
  EXPECT_TRUE(SearchArchives({"paragraph", false, false, false, false}));
  EXPECT_EQ(Hits(), (std::vector<std::string>{"1:INDEX.HTM:index", "1:A.HTM:A", "2:INDEX.HTM:index", "2:B.HTM:B",
                                               "2:SUB\\D.HTM:D", "3:INDEX.HTM:index", "3:C.HTM:C"}));
  // A section whose archive is gone adds nothing; the others are still searched.
  std::filesystem::remove(FDir.Native("data/2.dzi"));
  EXPECT_TRUE(SearchArchives({"paragraph", false, false, false, false}));
  EXPECT_EQ(state.ResultCount, 4);
  // From the quiz, "current section only" has no archive to search.
  state.SearchSection = 5;
  EXPECT_TRUE(SearchArchives({"paragraph", true, false, false, false}));
  EXPECT_EQ(state.ResultCount, 0);
  // An empty query leaves the hits alone.
  SearchArchives({"paragraph", false, false, false, false});
  EXPECT_FALSE(SearchArchives({"", false, false, false, false}));
  EXPECT_EQ(state.ResultCount, 4);
}

TEST_F(SearchTest, TheFirstThousandHitsAreKeptAndTheDialogSaysHowManyWereFound) {
  TProgramState& state = Program();
  std::vector<std::pair<std::string, std::string>> pages;
  // Three pages more than the cap, so that the number found and the number kept differ.
  for (int i = 0; i < 1003; ++i)
    pages.emplace_back("p" + std::to_string(i) + ".htm", "<title>T" + std::to_string(i) + "</title>wolf");
  WriteSection(4, pages);
  TSearchForm* form = OpenDialog();
  form->SearchEdit->SetText("wolf");
  form->SeaPanelClick();
  EXPECT_EQ(state.ResultCount, MaxSearchHits);
  EXPECT_EQ(state.FoundCount, 1003);
  // Pages count from 0 and hits from 1, so hit 1000 is page p999. This also shows that hits keep
  // the order in which the pages were written: sorted by name, P999.HTM would come last of all
  // 1003.
  EXPECT_EQ(state.SearchResults[1000].Page, "P999.HTM");
  // Each hit adds two items to the view, its number and its title. The title of hit n is item 2n -
  // 1, so hit 1000 has its title at item 1999.
  EXPECT_EQ(form->DocView1->GetItemCount(), 2 * MaxSearchHits);
  EXPECT_EQ(form->DocView1->GetItemText(1999), "T999");
  EXPECT_TRUE(form->MoreLabel->Visible());
  EXPECT_EQ(Cp1251ToUtf8(form->MoreLabel->Caption()), "Найдено 1003, показаны первые 1000");
  // A search that fits hides the note again.
  form->SearchEdit->SetText("paragraph");
  form->SeaPanelClick();
  EXPECT_EQ(state.ResultCount, 7);
  EXPECT_FALSE(form->MoreLabel->Visible());
  form->Free();
}

TEST_F(SearchTest, ALongTitleIsListedCutToTheLimit) {
  std::string title;
  // Each round adds ten characters, 6 + 1 + 3, which makes 2000 in all.
  for (int i = 0; i < 200; ++i) title += "Title " + std::to_string(i % 10) + "abc";
  ASSERT_EQ(title.size(), 2000u);
  WriteSection(4, {{"long.htm", "<html><title>" + title + "</title><body>wolf</body></html>"}});
  TSearchForm* form = OpenDialog();
  form->SearchEdit->SetText("wolf");
  form->SeaPanelClick();
  ASSERT_EQ(Program().ResultCount, 1);
  // The title is already cut when the hit is stored, and the list shows that same shortened text.
  EXPECT_EQ(Program().SearchResults[1].Title, title.substr(0, MaxHitTitle));
  EXPECT_EQ(form->DocView1->GetItemText(1), title.substr(0, MaxHitTitle));
  form->Free();
}

TEST_F(SearchTest, TheDialogListsTheHitsAsNumberedLinksAndAClickChoosesOne) {
  TProgramState& state = Program();
  state.SearchSection = 4;
  TSearchForm* form = OpenDialog();
  EXPECT_EQ(form->BoundsRect().Width(), 400);
  EXPECT_EQ(form->BoundsRect().Height(), 357);
  EXPECT_EQ(form->SearchEdit->MaxLength(), 50);
  form->SearchEdit->SetText("lives");
  // These two toggles exclude each other: switching one on switches the other off, as the two
  // pairs of checks show in turn.
  ClickOn(form->onluPanel);
  EXPECT_EQ(form->onluPanel->ListIndex(), TSearchForm::ToggleOn);
  EXPECT_EQ(form->AllWPanel->ListIndex(), TSearchForm::ToggleOff);
  ClickOn(form->AllWPanel);
  EXPECT_EQ(form->AllWPanel->ListIndex(), TSearchForm::ToggleOn);
  EXPECT_EQ(form->onluPanel->ListIndex(), TSearchForm::ToggleOff);
  ClickOn(form->TekPanel);
  ClickOn(form->SeaPanel);
  FDriver.RunUntilIdle();

  richdoc::TDocView* view = form->DocView1;
  ASSERT_EQ(view->GetItemCount(), 4);
  // Style 0 is the plain number and style 1 the link. Only the number starts a paragraph, so
  // number and title share a line.
  const std::vector<std::pair<std::string, int>> expected = {{"1. ", 0}, {"Wolf", 1}, {"2. ", 0}, {"Fox", 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(view->GetItemText(i), expected[static_cast<size_t>(i)].first);
    EXPECT_EQ(view->GetItemStyle(i), expected[static_cast<size_t>(i)].second);
    EXPECT_EQ(view->StartsParagraph(i), i % 2 == 0);
  }
  // Goes through the real pointer path, unlike the tests that call DocView1Jump. The first link
  // has number 0 and gives SelectedResult 1.
  ASSERT_TRUE(ClickFirstLink(view));
  EXPECT_EQ(state.SelectedResult, 1);
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(state.ResultCount, 0) << "without keep the hits are forgotten on closing";
  form->Free();
}

TEST_F(SearchTest, KeptHitsReappearAtTheNextOpeningUntilANewSearch) {
  TProgramState& state = Program();
  state.SearchSection = 4;
  TSearchForm* form = OpenDialog();
  form->SearchEdit->SetText("forest");
  ClickOn(form->TekPanel);
  form->SeaPanelClick();
  // Switches keep on before closing; this is what lets the two hits outlive the form that found
  // them.
  ClickOn(form->RezultPanel);
  form->Close();
  form->Free();
  FDriver.RunUntilIdle();
  ASSERT_EQ(state.ResultCount, 2);

  form = OpenDialog();
  EXPECT_EQ(state.SelectedResult, 0);
  EXPECT_EQ(form->RezultPanel->ListIndex(), TSearchForm::ToggleOff) << "keep itself is not kept";
  ASSERT_EQ(form->DocView1->GetItemCount(), 4);
  EXPECT_EQ(form->DocView1->GetItemText(0), "1. ");
  EXPECT_EQ(form->DocView1->GetItemText(3), "Fox");
  // Link 1 is the second hit. As keep is off again in the new dialog, choosing the link also
  // clears the hits.
  form->DocView1Jump(1);
  EXPECT_EQ(state.SelectedResult, 2);
  EXPECT_EQ(state.ResultCount, 0);
  form->Free();
}

TEST_F(SearchTest, TheBarStaysAtTheTopOfAListThatFitsAndFollowsALongOne) {
  TSearchForm* form = OpenDialog();
  form->SearchEdit->SetText("wolf");
  form->SeaPanelClick();
  FDriver.RunUntilIdle();
  // One hit: nowhere to scroll, so the bar neither divides by nothing nor moves the view.
  ASSERT_LE(form->DocView1->GetVScrollMax(), 0);
  // Stands in for a user moving the bar when there is nowhere to go: the view must stay at 0.
  form->DZScrollBar1->SetValue(60);
  EXPECT_EQ(form->DocView1->VPos(), 0);
  // Calls the view's scroll handler by hand, since the view has not moved; the handler sets the
  // bar from 60 back to 0.
  form->DocView1->OnVScrolled(form->DocView1);
  EXPECT_EQ(form->DZScrollBar1->Value(), 0);

  std::vector<std::pair<std::string, std::string>> pages;
  for (int i = 0; i < 40; ++i) pages.emplace_back("p" + std::to_string(i) + ".htm", "<title>T</title>wolf");
  WriteSection(4, pages);
  // The query still holds "wolf", so searching again is enough to pick up the rewritten section.
  form->SeaPanelClick();
  FDriver.RunUntilIdle();
  const int max = form->DocView1->GetVScrollMax();
  ASSERT_GT(max, 0);
  // Checks both directions: the bar moves the view to its maximum here, and scrolling the view
  // back to 0 then moves the bar.
  form->DZScrollBar1->SetValue(100);
  EXPECT_EQ(form->DocView1->VPos(), max);
  form->DocView1->ScrollTo(0);
  FDriver.RunUntilIdle();
  EXPECT_EQ(form->DZScrollBar1->Value(), 0);
  form->Free();
}

// The dialog's keys as the platform's dialogs have them: Enter in the query searches, Escape
// closes; the wheel, over the list or anywhere on the dialog, scrolls the hits.
TEST_F(SearchTest, EnterSearchesEscapeClosesAndTheWheelScrollsTheHits) {
  std::vector<std::pair<std::string, std::string>> pages;
  for (int i = 0; i < 40; ++i) pages.emplace_back("p" + std::to_string(i) + ".htm", "<title>T</title>wolf");
  WriteSection(4, pages);
  bool seen = false;
  auto* during = new TTimer(&*Application);
  during->SetInterval(100);
  // Runs while RunSearchDialog below is waiting. An ASSERT that fails in here leaves only this
  // lambda, not the test itself.
  during->OnTimer = [&](TObject*) {
    during->SetEnabled(false);
    TSearchForm* form = nullptr;
    for (int i = 0; i < Application->ComponentCount(); ++i)
      if (auto* f = dynamic_cast<TSearchForm*>(Application->Components(i))) form = f;
    ASSERT_NE(form, nullptr);
    seen = true;
    // Puts the focus in the query box, so that the typed text and Enter arrive there.
    ClickOn(form->SearchEdit);
    FDriver.TypeText("wolf");
    FDriver.Key(VK_RETURN);
    EXPECT_EQ(Program().ResultCount, 40);
    EXPECT_TRUE(form->Visible()) << "Enter searches, it does not close";
    ASSERT_GT(form->DocView1->GetVScrollMax(), 0);
    FDriver.Wheel(-WHEEL_DELTA, form->DocView1->ClientToScreen({20, 20}));
    // Remembered so that the second turn of the wheel, over the bar, has to scroll further and not
    // merely leave the view below the top.
    const int afterList = form->DocView1->VPos();
    EXPECT_GT(afterList, 0);
    EXPECT_GT(form->DZScrollBar1->Value(), 0) << "the bar follows";
    FDriver.Wheel(-WHEEL_DELTA, form->DZScrollBar1->ClientToScreen({5, 5}));
    EXPECT_GT(form->DocView1->VPos(), afterList);
    EXPECT_TRUE(form->SearchEdit->Focused()) << "the wheel leaves the keys where they were";
    // Closes the dialog and so lets RunSearchDialog return; with no hit chosen it gives nullptr.
    FDriver.Key(VK_ESCAPE);
  };
  during->SetEnabled(true);
  EXPECT_EQ(RunSearchDialog(4), nullptr);
  EXPECT_TRUE(seen);
  delete during;
}

TEST_F(SearchTest, TheCallerWaitsForTheDialogAndGetsTheHitChosen) {
  bool seen = false;
  auto* during = new TTimer(&*Application);
  during->SetInterval(100);
  during->OnTimer = [&](TObject*) {
    during->SetEnabled(false);
    TSearchForm* form = nullptr;
    for (int i = 0; i < Application->ComponentCount(); ++i)
      if (auto* f = dynamic_cast<TSearchForm*>(Application->Components(i))) form = f;
    ASSERT_NE(form, nullptr);
    seen = true;
    EXPECT_EQ(Program().SearchSection, 3);
    form->SearchEdit->SetText("paragraph");
    form->SeaPanelClick();
    // SearchSection is 3, but the current-section toggle is off, so all sections are searched and
    // link 6 is the seventh hit, C.HTM in section 3.
    form->DocView1Jump(6);
  };
  during->SetEnabled(true);
  const TSearchHit* hit = RunSearchDialog(3);
  EXPECT_TRUE(seen);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Section, 3);
  EXPECT_EQ(hit->Page, "C.HTM");
  for (int i = 0; i < Application->ComponentCount(); ++i)
    EXPECT_EQ(dynamic_cast<TSearchForm*>(Application->Components(i)), nullptr) << "the dialog is freed";
  delete during;
}

TEST_F(SearchTest, AHitChosenFromAnArticleOpensThereAndFromTheTopMenuInANewArticleScreen) {
  TProgramState& state = Program();
  TLevel2* screen = OpenArticle(1, "a.htm");
  // Links 0 to 4 are the two pages of section 1, then INDEX.HTM, B.HTM and SUB\D.HTM of section 2.
  // The hit lies outside the article's section, so the same screen has to switch archives, add to
  // the history and enable Back.
  SearchAndChoose([&] { screen->SearchButt->OnClick(screen->SearchButt); }, "paragraph", 4);  // 2:SUB\D.HTM
  EXPECT_EQ(state.SearchSection, 1);
  EXPECT_EQ(ArchiveSection(), 2);
  EXPECT_EQ(state.SectionNo, 2);
  EXPECT_EQ(screen->htmlView1->GetDocumentTitle(), "D");
  EXPECT_EQ(HistoryEntries().back(), (std::pair<std::string, std::string>{"2", "SUB\\D.HTM"}));
  EXPECT_TRUE(screen->BackButt->Enabled());

  auto* menu = Container()->CreateForm<TLevel1>();
  Container()->ShowForm(menu, true);
  FDriver.RunUntilIdle();
  SearchAndChoose([&] { menu->SearchButt->OnClick(menu->SearchButt); }, "paragraph", 6);  // 3:C.HTM
  // The top menu belongs to no section, so its search starts with 0. The menu cannot show a page
  // itself, which is why the current form is expected to be a new article screen.
  EXPECT_EQ(state.SearchSection, 0);
  auto* article = dynamic_cast<TLevel2*>(Container()->CurrentForm());
  ASSERT_NE(article, nullptr);
  EXPECT_EQ(state.SectionNo, 3);
  EXPECT_EQ(article->htmlView1->GetDocumentTitle(), "C");
}

// Needs no window, as both conversions are plain arithmetic. Position to bar value is a
// percentage: 1 of 3 gives 33, and 150 of 100 is held at 100. A maximum of 0 or less means that
// the list fits, and gives 0 in both directions. PositionForBarValue takes the maximum first and
// the bar value second, so (300, 50) is 300 * 50 / 100 = 150.
TEST(ScrollBarValues, AreGuardedForListsThatFit) {
  const struct {
    int64_t Position, Maximum;
    int Value;
  } rows[] = {{0, 0, 0}, {5, 0, 0}, {5, -3, 0}, {50, 100, 50}, {100, 100, 100}, {150, 100, 100}, {1, 3, 33}};
  for (const auto& r : rows) EXPECT_EQ(BarValueForPosition(r.Position, r.Maximum), r.Value) << r.Position;
  EXPECT_EQ(PositionForBarValue(0, 50), 0);
  EXPECT_EQ(PositionForBarValue(-7, 50), 0);
  EXPECT_EQ(PositionForBarValue(300, 50), 150);
  EXPECT_EQ(PositionForBarValue(300, 100), 300);
}

}  // namespace
}  // namespace apptest
