// Navigation of the article screen over small archives: history and Back across sections, links of
// every kind, Up, the scroll bar's synchronisation, the quiz, speech and the window drag.
#include <filesystem>

#include "ScreenFixture.h"
#include "app/DZScrollBar.h"
#include "app/Lever1.h"
#include "app/ProgramState.h"
#include "app/SkinButton.h"
#include "app/img.h"
#include "platform/base/CodePage.h"
#include "platform/base/Rounding.h"
#include "platform/ui/forms/Screen.h"

namespace apptest {
namespace {

using NavigationTest = ScreenTest;
using Entries = std::vector<std::pair<std::string, std::string>>;

TEST_F(NavigationTest, TheFirstPageIsTheOnlyHistoryEntryAndBackIsDisabled) {
  TLevel2* screen = OpenArticle(2);
  EXPECT_EQ(HistoryEntries(), (Entries{{"2", "index.htm"}}));
  EXPECT_EQ(Program().CurrentPage, "index.htm");
  EXPECT_EQ(Program().CurrentTitle, "index");
  EXPECT_FALSE(screen->BackButt->Enabled());
  FDriver.Advance(100);  // the timer does not enable it either
  EXPECT_FALSE(screen->BackButt->Enabled());
}

TEST_F(NavigationTest, BackReturnsAcrossSectionsAndDisablesItselfOnTheFirstPage) {
  TProgramState& state = Program();
  TLevel2* screen = OpenArticle(2);
  EXPECT_TRUE(Follow(screen, "b.htm")) << "the program loads the page itself";
  EXPECT_TRUE(screen->BackButt->Enabled());
  EXPECT_EQ(state.CurrentTitle, "B");
  EXPECT_TRUE(Follow(screen, "../3/c.htm"));
  EXPECT_EQ(ArchiveSection(), 3);
  EXPECT_EQ(state.SectionNo, 3);
  EXPECT_EQ(state.CurrentPage, "c.htm");
  EXPECT_EQ(screen->htmlView1->GetDocumentTitle(), "C");
  EXPECT_EQ(HistoryEntries(), (Entries{{"2", "index.htm"}, {"2", "b.htm"}, {"3", "c.htm"}}));

  screen->BackButt->OnClick(screen->BackButt);
  EXPECT_EQ(ArchiveSection(), 2) << "the earlier section's archive is reopened";
  EXPECT_EQ(state.SectionNo, 2);
  EXPECT_EQ(state.CurrentTitle, "B");
  EXPECT_EQ(state.HistoryCount, 2);
  EXPECT_TRUE(screen->BackButt->Enabled());
  screen->BackButt->OnClick(screen->BackButt);
  EXPECT_EQ(state.CurrentTitle, "index");
  EXPECT_EQ(state.HistoryCount, 1);
  EXPECT_FALSE(screen->BackButt->Enabled());
  screen->BackButt->OnClick(screen->BackButt);  // nothing further back
  EXPECT_EQ(state.HistoryCount, 1);
}

TEST_F(NavigationTest, CrossSectionLinksOpenOnlyTheFourSections) {
  TProgramState& state = Program();
  struct Case {
    const char* url;
    int section;        // open afterwards
    int history;        // entries afterwards
    bool message;       // the reader is told
    const char* title;  // shown afterwards
  } cases[] = {
      {"../3/c.htm", 3, 2, false, "C"},
      {"../x/c.htm", 2, 1, false, "index"},  // a letter for the digit: nothing
      {"../7/c.htm", 2, 1, true, "index"},   // no such section
      {"../4/c.htm", 2, 1, true, "index"},   // its archive is missing: the old one stays
      {"../3/", 2, 1, false, "index"},       // no page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    ResetProgramState();
    CloseArchive();
    DialogScript().Reset();
    TLevel2* screen = OpenArticle(2);
    if (c.message) DialogScript().Answer(IDOK);
    EXPECT_TRUE(Follow(screen, c.url));
    EXPECT_EQ(ArchiveSection(), c.section);
    EXPECT_EQ(state.SectionNo, c.section);
    EXPECT_EQ(state.HistoryCount, c.history);
    EXPECT_EQ(DialogScript().Shown().size(), c.message ? 1u : 0u);
    EXPECT_EQ(screen->htmlView1->GetDocumentTitle(), c.title);
    // The archive in use still serves pages.
    EXPECT_TRUE(Follow(screen, "index.htm"));
    EXPECT_EQ(state.CurrentTitle, "index");
  }
}

TEST_F(NavigationTest, PagesInSubfoldersAreLoadedByTheirPath) {
  TLevel2* screen = OpenArticle(2);
  EXPECT_TRUE(Follow(screen, "sub/d.htm"));
  EXPECT_EQ(Program().CurrentPage, "sub\\d.htm");
  EXPECT_EQ(Program().CurrentTitle, "D");
}

// The enlarged picture is decoded from memory: the viewer is sized to it and no file is written.
TEST_F(NavigationTest, ABigLinkOpensTheViewerSizedToThePictureAndLeavesNoFile) {
  TLevel2* screen = OpenArticle(2);
  const auto before = std::distance(std::filesystem::directory_iterator(FDir.Path()), {});
  EXPECT_TRUE(Follow(screen, "bigpic.bmp"));
  TimageForm* viewer = nullptr;
  for (int i = 0; i < Application->ComponentCount(); ++i)
    if (auto* form = dynamic_cast<TimageForm*>(Application->Components(i))) viewer = form;
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->Visible());
  EXPECT_EQ(viewer->Width(), 306);
  EXPECT_EQ(viewer->Height(), 218);
  if (viewer->Image1) {
    EXPECT_EQ(viewer->Image1->Picture()->Width(), 300);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FDir.Path()), {}), before);
  EXPECT_EQ(Program().HistoryCount, 1) << "a picture is no page of the history";
}

TEST_F(NavigationTest, ABigLinkToNoPictureOpensNothing) {
  TLevel2* screen = OpenArticle(2);
  for (const char* url : {"bignone.bmp", "bigmissing.jpg"}) {
    EXPECT_TRUE(Follow(screen, url));
    for (int i = 0; i < Application->ComponentCount(); ++i)
      EXPECT_EQ(dynamic_cast<TimageForm*>(Application->Components(i)), nullptr) << url;
  }
}

TEST_F(NavigationTest, DecodePictureTakesBmpAndRefusesOtherBytes) {
  TPicture picture;
  TMemoryStream bmp;
  const std::string bytes = BmpBytes(7, 5, clRed);
  bmp.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  ASSERT_TRUE(DecodePicture(bmp, picture));
  EXPECT_EQ(picture.Width(), 7);
  EXPECT_EQ(picture.Height(), 5);
  for (std::string junk : {std::string("404"), std::string("GIF89a"), std::string("BM"), std::string()}) {
    TMemoryStream stream;
    stream.WriteBuffer(junk.data(), static_cast<int64_t>(junk.size()));
    EXPECT_FALSE(DecodePicture(stream, picture)) << junk;
    EXPECT_EQ(picture.Width(), 7) << "the picture stays as it was";
  }
}

TEST_F(NavigationTest, UpOnTheHomePageReturnsToTheTopMenuAndElsewhereLoadsTheIndex) {
  TProgramState& state = Program();
  TLevel2* screen = OpenArticle(2);
  Follow(screen, "b.htm");
  screen->UpButt->OnClick(screen->UpButt);
  EXPECT_EQ(state.CurrentPage, "INDEX.HTM");
  EXPECT_EQ(state.CurrentTitle, "index");
  EXPECT_EQ(HistoryEntries(), (Entries{{"2", "index.htm"}, {"2", "b.htm"}, {"2", "INDEX.HTM"}}));
  EXPECT_EQ(Container()->CurrentForm(), screen);

  // Clicked with the pointer: the screen whose button it is goes while the click is handled.
  FDriver.Click(screen->UpButt->ClientToScreen({10, 10}));
  FDriver.RunUntilIdle();
  ASSERT_NE(dynamic_cast<TLevel1*>(Container()->CurrentForm()), nullptr);
  EXPECT_EQ(state.HistoryCount, 3) << "the history outlives the article screen";
  // A section entry continues the same history.
  static_cast<TLevel1*>(Container()->CurrentForm())->EntryClick(3);
  FDriver.RunUntilIdle();
  EXPECT_NE(dynamic_cast<TLevel2*>(Container()->CurrentForm()), nullptr);
  EXPECT_EQ(HistoryEntries().back(), (std::pair<std::string, std::string>{"3", "index.htm"}));
  EXPECT_EQ(state.HistoryCount, 4);
}

// The home page is known by its name, whatever its title; a page titled "index" elsewhere still
// counts as one, as older content has it.
TEST_F(NavigationTest, TheHomePageIsKnownByItsNameWhateverItsTitle) {
  WriteSection(2, {{"index.htm", Page("Planets")}, {"b.htm", Page("B")}, {"old.htm", Page("index")}});
  TLevel2* screen = OpenArticle(2);
  EXPECT_EQ(Program().CurrentTitle, "Planets");
  EXPECT_TRUE(screen->Navigation().OnHomePage());
  Follow(screen, "b.htm");
  EXPECT_FALSE(screen->Navigation().OnHomePage());
  Follow(screen, "old.htm");
  EXPECT_TRUE(screen->Navigation().OnHomePage());
}

// A page no taller than the view has a maximum scroll position of 0: the bar rests at 0 and
// moving it leaves the page alone.
TEST_F(NavigationTest, TheScrollBarFollowsThePageAndShortPagesDoNotDivideByZero) {
  TLevel2* screen = OpenArticle(2);
  htmlview::ThtmlView* view = screen->htmlView1;
  ASSERT_LE(view->GetMaxScrollTop(), 0);
  FDriver.Advance(60);
  EXPECT_EQ(screen->DZScrollBar1->Value(), 0);
  screen->DZScrollBar1->SetValue(70);
  EXPECT_EQ(view->GetScrollTop(), 0);

  Follow(screen, "b.htm");
  const int32_t max = view->GetMaxScrollTop();
  ASSERT_GT(max, 100);
  view->SetScrollTop(max);
  FDriver.Advance(30);
  EXPECT_EQ(screen->DZScrollBar1->Value(), 100);
  EXPECT_EQ(view->GetScrollTop(), max) << "following the page does not move it";
  view->SetScrollTop(max / 4);
  FDriver.Advance(30);
  EXPECT_EQ(screen->DZScrollBar1->Value(), static_cast<int>(Round(view->GetScrollTop() / (max / 100.0))));

  screen->DZScrollBar1->SetValue(50);
  EXPECT_EQ(view->GetScrollTop(), static_cast<int32_t>(Round(max / 100.0 * 50)));
}

TEST_F(NavigationTest, TheHistoryKeepsTheNewestTenThousandEntries) {
  TProgramState& state = Program();
  for (int i = 1; i <= HistoryCapacity + 2; ++i) PushHistory(1, "p" + std::to_string(i));
  EXPECT_EQ(state.HistoryCount, HistoryCapacity);
  EXPECT_EQ(state.History[1].Page, "p3");
  EXPECT_EQ(state.History[HistoryCapacity].Page, "p10002");
}

// The lists are made as they fill; an entry held while later ones are made stays valid, and a
// slot past the capacity is refused.
TEST(NumberedSlots, ASlotStaysPutWhileLaterOnesAreMadeAndNoneLiesPastTheCapacity) {
  TNumberedSlots<THistoryEntry, 3> slots;
  THistoryEntry& first = slots[1];
  first.Page = "a";
  slots[3].Page = "c";
  EXPECT_EQ(&slots[1], &first);
  EXPECT_EQ(first.Page, "a");
  EXPECT_EQ(slots[2].Page, "");
  EXPECT_THROW(slots[4], std::out_of_range);
  slots.DropFirst();
  EXPECT_EQ(slots[2].Page, "c");
}

// The quiz runs in section 5 over section 1's archive; pages opened from it are recorded with the
// section whose archive holds them.
TEST_F(NavigationTest, TheQuizShowsThirtyQuestionsAndRecordsTheOpenSection) {
  TLevel2* screen = OpenArticle(QuizSectionNo);
  EXPECT_EQ(Program().QuizState.Drawn.count(), 30u);
  EXPECT_EQ(ArchiveSection(), 1);
  EXPECT_EQ(Program().HistoryCount, 0);
  Follow(screen, "a.htm");
  EXPECT_EQ(HistoryEntries(), (Entries{{"1", "a.htm"}}));

  DialogScript().Answer(IDOK);
  screen->htmlView1->SubmitForm("send", "", "", "Get", std::make_unique<TStringList>());
  FDriver.RunUntilIdle();
  ASSERT_EQ(DialogScript().Shown().size(), 1u);
  EXPECT_EQ(DialogScript().Last().Text, Ru("Вы ответили на 0 из 30 вопросов!"));
}

TEST_F(NavigationTest, AMissingSectionIsReportedAndTheScreenStaysUsable) {
  DialogScript().Answer(IDOK);
  TLevel2* screen = OpenArticle(4);
  ASSERT_EQ(DialogScript().Shown().size(), 1u);
  EXPECT_EQ(ArchiveSection(), 0);
  EXPECT_EQ(Program().HistoryCount, 0);
  EXPECT_TRUE(Follow(screen, "index.htm"));  // nothing to load from, nothing breaks
  screen->UpButt->OnClick(screen->UpButt);
  FDriver.RunUntilIdle();
  EXPECT_NE(dynamic_cast<TLevel1*>(Container()->CurrentForm()), nullptr);
  // The reader is told in Russian, with the file named as the platform writes it.
  EXPECT_EQ(DialogScript().Shown()[0].Text, Ru("Не удалось открыть раздел 4: нет файла ") + FDir.Program("data/4.dzi") + ".");
  FDir.Write("data/4.dzi", "short");
  FDir.Write("data/4.dzd", "");
  DialogScript().Answer(IDOK);
  EXPECT_FALSE(OpenArchive(4));
  EXPECT_EQ(DialogScript().Last().Text,
            Ru("Не удалось открыть раздел 4: архив ") + FDir.Program("data/4.dzd") + Ru(" не читается или повреждён."));
}

TEST_F(NavigationTest, SpeakingWithoutAnEngineSaysSo) {
  TLevel2* screen = OpenArticle(1);
  DialogScript().Answer(IDOK);
  screen->SpeehButt->OnClick(screen->SpeehButt);
  ASSERT_EQ(DialogScript().Shown().size(), 1u);
  EXPECT_EQ(DialogScript().Last().Text, Ru("Невыбран или не установлен движок!"));
}

// Dragging along the top 90 pixels of the screen moves the main window; lower down it does not.
TEST_F(NavigationTest, TheTopStripDragsTheMainWindow) {
  OpenArticle(1);
  const TPoint origin = BackForm->ClientToScreen({0, 0});
  // The move starts where the first step of the drag found the pointer and follows it from there.
  FDriver.Drag(origin + TPoint{300, 60}, origin + TPoint{330, 75}, 3);
  FDriver.RunUntilIdle();
  EXPECT_EQ(BackForm->BoundsRect().TopLeft(), (TPoint{120, 60}));

  const TPoint moved = BackForm->ClientToScreen({0, 0});
  FDriver.Drag(moved + TPoint{300, 95}, moved + TPoint{340, 120}, 3);
  FDriver.RunUntilIdle();
  EXPECT_EQ(BackForm->BoundsRect().TopLeft(), (TPoint{120, 60}));
}

}  // namespace
}  // namespace apptest
