// The favourites: "vaf.dat" read and written byte for byte, malformed lines skipped, duplicates and
// a full list refused with a message, writes that fail told to the reader, rename and delete
// through the pop-up's menu, and a favourite opened in the active article view.
#include <gtest/gtest.h>
#include <unistd.h>

#include "ScreenFixture.h"
#include "app/Favor.h"
#include "app/Favourites.h"
#include "app/ProgramState.h"
#include "app/UFullScreen.h"
#include "app/SkinButton.h"
#include "platform/base/CodePage.h"
#include "platform/base/Stream.h"
#include "platform/ui/forms/Menus.h"
#include "platform/ui/forms/PopupMenu.h"
#include "richdoc/view/CustomDocView.h"

namespace apptest {
namespace {

// The favourites live in the global program state, so the count is zeroed on both sides of each
// test: after the base fixture is set up, and before it is torn down. No test then starts with
// entries left by another.
class FavouritesTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Program().FavouriteCount = 0;
  }
  void TearDown() override {
    Program().FavouriteCount = 0;
    ScreenTest::TearDown();
  }
  std::string File() const { return FDir.Read("vaf.dat"); }
  // Showing the pop-up loads "vaf.dat", so a test writes the file before calling this. The caller
  // frees the form.
  TFavForm* OpenFavourites() {
    auto* form = TForm::Create<TFavForm>(&*Application);
    form->Show();
    FDriver.RunUntilIdle();
    return form;
  }
  // The view holds two items for each favourite, its number and then its title: entry n, counted
  // from 1, has items 2n-2 and 2n-1. Texts are converted to UTF-8 so that they compare with the
  // literals here.
  static std::vector<std::string> Titles(richdoc::TDocView* view) {
    std::vector<std::string> items;
    for (int i = 0; i < view->GetItemCount(); ++i) items.push_back(Cp1251ToUtf8(view->GetItemText(i)));
    return items;
  }
  // The pop-up's menu as a mouse-up on item leaves it.
  static void PointAt(TFavForm* form, int item) {
    // The menu's tag carries the item index to the handlers. It must be set before the popup
    // handler, which enables N2 (delete) and N3 (rename) by it, and it stays in force for later
    // clicks on them.
    form->PopupMenu2->SetTag(item);
    form->PopupMenu2Popup();
  }
};

// Each row is parsed, and a good one is also written back. Only the first two bars separate
// fields, so "A | B" survives as a title. A page name of 80 characters is kept and one of 81
// rejects the line, whereas a title over 1024 is merely cut.
TEST_F(FavouritesTest, LinesOfTheFileAreReadOrSkippedRowByRow) {
  const std::string longPage(81, 'p'), page80(80, 'p'), longTitle(1025, 't'), title1024(1024, 't');
  const struct {
    std::string Line;
    bool Good;
    std::string Section, Page, Title;
  } rows[] = {
      {"2|b.htm|Title B", true, "2", "b.htm", "Title B"},
      {"5|a.htm|", true, "5", "a.htm", ""},
      {"1|sub\\d.htm|A | B", true, "1", "sub\\d.htm", "A | B"},
      {"1|" + page80 + "|T", true, "1", page80, "T"},
      {"1|a.htm|" + title1024, true, "1", "a.htm", title1024},
      {"1|a.htm|" + longTitle, true, "1", "a.htm", title1024},  // the title read is cut, the entry kept
      {"", false, "", "", ""},
      {"1", false, "", "", ""},
      {"1|a.htm", false, "", "", ""},
      {"12|a.htm|T", false, "", "", ""},
      {"0|a.htm|T", false, "", "", ""},
      {"6|a.htm|T", false, "", "", ""},
      {"x|a.htm|T", false, "", "", ""},
      {"1||T", false, "", "", ""},
      {"1|" + longPage + "|T", false, "", "", ""},
  };
  for (const auto& r : rows) {
    TFavourite f;
    ASSERT_EQ(ParseFavourite(r.Line, f), r.Good) << r.Line.substr(0, 20);
    if (!r.Good) continue;
    EXPECT_EQ(f.Section, r.Section);
    EXPECT_EQ(f.Page, r.Page);
    EXPECT_EQ(f.Title, r.Title);
    EXPECT_EQ(FavouriteLine(f), r.Section + "|" + r.Page + "|" + r.Title);
  }
}

TEST_F(FavouritesTest, AddsAppendLinesAndRefuseDuplicatesAndHomePages) {
  EXPECT_EQ(AddFavourite(2, "b.htm", "B"), farAdded);
  EXPECT_EQ(AddFavourite(2, "index.htm", "index"), farHomePage);
  EXPECT_EQ(AddFavourite(2, "b.htm", "B again"), farDuplicate);
  EXPECT_EQ(AddFavourite(3, "b.htm", "B"), farAdded);
  EXPECT_EQ(AddFavourite(1, "a.htm", ""), farAdded);
  EXPECT_EQ(AddFavourite(1, "x.htm", "two\r\nlines"), farAdded);
  EXPECT_EQ(File(), Ru("2|b.htm|B\r\n3|b.htm|B\r\n1|a.htm|Безымянный\r\n1|x.htm|two  lines\r\n"));
  EXPECT_EQ(Program().FavouriteCount, 4);

  // A file whose last line has no line end gets one before the new line; the earlier bytes stay.
  FDir.Write("vaf.dat", "4|q.htm|Q");
  // Reading replaces the list in memory. Without it, b.htm of section 2 from the first half would
  // still be known and the next add would be a duplicate.
  ReadFavourites();
  EXPECT_EQ(AddFavourite(2, "b.htm", "B"), farAdded);
  EXPECT_EQ(File(), "4|q.htm|Q\r\n2|b.htm|B\r\n");
}

TEST_F(FavouritesTest, AnAddedLineIsSyncedAndANewFileItsFolderToo) {
  std::vector<std::pair<TDurableStep, std::string>> steps;
  // The hook writes to a local vector by reference, so it must be cleared before the test returns.
  // No ASSERT stands between setting and clearing it, as a failed one would leave early with the
  // hook still set.
  SetDurableStepHook([&steps](TDurableStep step, const std::string& path) { steps.emplace_back(step, path); });
  const std::string file = FDir.Native("vaf.dat");
  EXPECT_EQ(AddFavourite(2, "b.htm", "B"), farAdded);
  EXPECT_EQ(AddFavourite(2, "c.htm", "C"), farAdded);
  SetDurableStepHook(nullptr);
  // The first add creates the file, so the folder is synced after it to make the new name durable.
  // The second add finds the file there and syncs only the file.
  const std::vector<std::pair<TDurableStep, std::string>> expected = {
      {TDurableStep::SyncFile, file}, {TDurableStep::SyncFolder, FDir.Path().string()}, {TDurableStep::SyncFile, file}};
  EXPECT_EQ(steps, expected);
}

TEST_F(FavouritesTest, TheThousandthFavouriteIsTheLast) {
  TProgramState& state = Program();
  std::string lines;
  for (int i = 0; i < MaxFavourites; ++i) lines += "1|p" + std::to_string(i) + ".htm|P\r\n";
  FDir.Write("vaf.dat", lines);
  TFavForm* form = OpenFavourites();
  EXPECT_EQ(state.FavouriteCount, MaxFavourites);
  EXPECT_EQ(form->DocView1->GetItemCount(), 2 * MaxFavourites);
  // Label1 adds the page described by the program state. Page b.htm of section 2 is not in the
  // list, so the refusal can only come from the list being full.
  state.SectionNo = 2;
  state.CurrentPage = "b.htm";
  state.CurrentTitle = "B";
  // The message appears inside the click handler, so its answer has to be queued beforehand.
  DialogScript().Answer(IDOK);
  form->Label1Click();
  ASSERT_EQ(DialogScript().Shown().size(), 1u);
  EXPECT_EQ(DialogScript().Last().Text, FullFavouritesMessage());
  EXPECT_EQ(File(), lines);
  form->Free();
}

TEST_F(FavouritesTest, ThePopUpAddsListsAndRefusesADuplicateWithTheMessage) {
  FDir.Write("vaf.dat", "1|a.htm|A\r\nbroken\r\n\r\n9|z.htm|Z\r\n3|c.htm|C\r\n");
  OpenArticle(2, "b.htm");
  TFavForm* form = OpenFavourites();
  EXPECT_EQ(form->BoundsRect().Width(), 282);
  EXPECT_EQ(form->BoundsRect().Height(), 358);
  // The broken line, the blank one and the one naming section 9 are skipped, and numbering runs
  // over the good entries only: c.htm is on the fifth line but is number 2.
  EXPECT_EQ(Titles(form->DocView1), (std::vector<std::string>{"1. ", "A", "2. ", "C"}));
  EXPECT_EQ(form->DocView1->GetItemStyle(1), 1);

  form->Label1Click();
  EXPECT_EQ(Titles(form->DocView1), (std::vector<std::string>{"1. ", "A", "2. ", "C", "3. ", "B"}));
  DialogScript().Answer(IDOK);
  form->Label1Click();
  ASSERT_EQ(DialogScript().Shown().size(), 1u);
  EXPECT_EQ(Cp1251ToUtf8(DialogScript().Last().Text), "Добавляемый вами пункт уже существует!");
  FDriver.RunUntilIdle();
  EXPECT_TRUE(form->Visible()) << "its own message leaves the pop-up open";
  // Adding only appends, so the skipped lines stay in the file. Rename and delete differ: they
  // write the whole file anew from the good entries.
  EXPECT_EQ(File(), "1|a.htm|A\r\nbroken\r\n\r\n9|z.htm|Z\r\n3|c.htm|C\r\n2|b.htm|B\r\n");

  // The caption lights green under the pointer, red while pressed, black once left.
  const TPoint label = form->Label1->ClientToScreen({5, 5});
  FDriver.MoveTo(label);
  FDriver.RunUntilIdle();
  EXPECT_EQ(form->Label1->Font()->Color(), TFavForm::LabelHover);
  FDriver.Press(label);
  FDriver.RunUntilIdle();
  EXPECT_EQ(form->Label1->Font()->Color(), TFavForm::LabelDown);
  DialogScript().Answer(IDOK);  // the click: the page is there already
  // Releasing over the label completes a click, which tries to add the page again and brings up
  // the duplicate message; the answer queued above closes it. The pointer then has to leave the
  // label for the colour to go back to black.
  FDriver.Release(label);
  FDriver.MoveTo(form->ClientToScreen({150, 200}));
  FDriver.RunUntilIdle();
  EXPECT_EQ(form->Label1->Font()->Color(), clBlack);
  form->Free();
}

TEST_F(FavouritesTest, RenameAndDeleteRewriteTheGoodEntriesAndRenumberTheList) {
  FDir.Write("vaf.dat", "1|a.htm|A\r\n0|bad.htm|X\r\n2|b.htm|B\r\n3|c.htm|C\r\n");
  TFavForm* form = OpenFavourites();
  PointAt(form, 2);  // the number "2. ": no entry
  EXPECT_FALSE(form->N2->Enabled());
  EXPECT_FALSE(form->N3->Enabled());
  PointAt(form, 3);  // the title of entry 2
  EXPECT_TRUE(form->N2->Enabled());
  EXPECT_TRUE(form->N3->Enabled());

  // The scripted answer supplies both the button and the text typed into the prompt.
  DialogScript().Answer(mrOk, "Bee");
  form->N3Click();
  EXPECT_EQ(Cp1251ToUtf8(DialogScript().Last().Caption), "Перейменовать");
  EXPECT_EQ(Cp1251ToUtf8(DialogScript().Last().Text), "Введите новое имя");
  // The rewrite has dropped the line of section 0, which was never loaded as an entry.
  EXPECT_EQ(File(), "1|a.htm|A\r\n2|b.htm|Bee\r\n3|c.htm|C\r\n");
  EXPECT_EQ(form->DocView1->GetItemText(3), "Bee");
  // The same text or an empty one changes nothing.
  for (const char* answer : {"Bee", ""}) {
    // The tag still points at item 3, so the same entry is renamed again without another PointAt.
    DialogScript().Answer(mrOk, answer);
    form->N3Click();
    EXPECT_EQ(File(), "1|a.htm|A\r\n2|b.htm|Bee\r\n3|c.htm|C\r\n");
  }

  PointAt(form, 1);
  form->N2Click();
  EXPECT_EQ(File(), "2|b.htm|Bee\r\n3|c.htm|C\r\n");
  EXPECT_EQ(Titles(form->DocView1), (std::vector<std::string>{"1. ", "Bee", "2. ", "C"}));
  // The remaining entries move up after each delete, so item 1 is the first title each time.
  // Deleting the last one leaves an empty file and an empty view.
  for (int i = 0; i < 2; ++i) {
    PointAt(form, 1);
    form->N2Click();
  }
  EXPECT_EQ(File(), "");
  EXPECT_EQ(form->DocView1->GetItemCount(), 0);
  EXPECT_EQ(Program().FavouriteCount, 0);
  form->Free();
}

TEST_F(FavouritesTest, TheMenuOfAnEntryWorksWithTheMouse) {
  FDir.Write("vaf.dat", "1|a.htm|A long first title\r\n2|b.htm|B\r\n");
  TFavForm* form = OpenFavourites();
  // A right click on the first title opens the menu at the pointer; a left click on an item runs it
  // and the pop-up keeps its activation.
  const TPoint title = form->DocView1->ClientToScreen({60, 8});
  FDriver.MoveTo(title);
  FDriver.Click(title, 1);
  ASSERT_TRUE(form->PopupMenu2->IsOpen());
  EXPECT_TRUE(form->N2->Enabled());
  // Index 3 is the delete item. Its place is asked of the open menu, and the click goes to the
  // middle of its height, so the test does not depend on row sizes.
  const TRect remove = form->PopupMenu2->ItemScreenRect(0, 3);
  const TPoint at{remove.Left + 10, remove.Top + remove.Height() / 2};
  FDriver.MoveTo(at);
  FDriver.Click(at);
  EXPECT_FALSE(form->PopupMenu2->IsOpen());
  EXPECT_EQ(File(), "2|b.htm|B\r\n");
  EXPECT_TRUE(form->Visible());
  form->Free();
}

// The list in memory must not run ahead of the disk: after a failed delete, rename or add, the
// count, the titles and the file are all as before.
TEST_F(FavouritesTest, WritesThatFailAreToldAndLeaveTheOldFileWhole) {
  TProgramState& state = Program();
  const std::string old = "1|a.htm|A\r\n2|b.htm|B\r\n";
  FDir.Write("vaf.dat", old);
  TFavForm* form = OpenFavourites();
  // A read-only file is not rewritten: it stays as it was.
  std::filesystem::permissions(FDir.Native("vaf.dat"), std::filesystem::perms(0444));
  PointAt(form, 1);
  DialogScript().Answer(IDOK);
  form->N2Click();
  EXPECT_EQ(DialogScript().Last().Text, FavouritesWriteFailedMessage());
  EXPECT_EQ(DialogScript().Last().Icon, static_cast<int>(MB_ICONERROR));
  EXPECT_EQ(File(), old);
  EXPECT_EQ(state.FavouriteCount, 2);
  // Rename needs two answers in this order: one for the name prompt, then one for the error
  // message that follows.
  DialogScript().Answer(mrOk, "New");
  DialogScript().Answer(IDOK);
  form->N3Click();
  EXPECT_EQ(DialogScript().Last().Text, FavouritesWriteFailedMessage());
  EXPECT_EQ(File(), old);
  // Entries in the program state count from 1, so this is the first favourite, whose title must
  // not have become "New".
  EXPECT_EQ(state.Favourites[1].Title, "A");
  // Nor is anything added to it.
  EXPECT_EQ(AddFavourite(3, "c.htm", "C"), farFailed);
  EXPECT_EQ(File(), old);
  form->Free();

  // A file that cannot be appended to: the reader is told, nothing escapes.
  std::filesystem::remove(FDir.Native("vaf.dat"));
  // A folder under the file's name makes opening it for append fail, and there is nothing to read
  // from it either, so the pop-up starts with an empty list.
  std::filesystem::create_directories(FDir.Native("vaf.dat"));
  state.FavouriteCount = 0;
  OpenArticle(1, "a.htm");
  form = OpenFavourites();
  DialogScript().Answer(IDOK);
  form->Label1Click();
  EXPECT_EQ(DialogScript().Last().Text, FavouritesWriteFailedMessage());
  // Told as the options' write failure is.
  EXPECT_EQ(DialogScript().Last().Icon, static_cast<int>(MB_ICONERROR));
  EXPECT_EQ(state.FavouriteCount, 0);
  // The failure is reported through the message alone; no exception reached the application's own
  // error display.
  EXPECT_TRUE(Application->ShownErrors().empty());
  form->Free();
}

TEST_F(FavouritesTest, AFavouriteOpensInTheActiveViewAndQuizFavouritesNameTheArchiveShown) {
  TProgramState& state = Program();
  TLevel2* screen = OpenArticle(1, "a.htm");
  // Added during the quiz: the page shown belongs to archive 1.
  state.SectionNo = QuizSectionNo;
  TFavForm* form = OpenFavourites();
  form->Label1Click();
  EXPECT_EQ(File(), "1|a.htm|A\r\n");
  FDir.Write("vaf.dat", "1|a.htm|A\r\n2|sub\\d.htm|D\r\n5|index.htm|Old quiz entry\r\n");
  form->Free();
  FDriver.RunUntilIdle();

  state.SectionNo = 1;
  // A new pop-up is needed to load the file just rewritten.
  form = OpenFavourites();
  // The jump counts favourites from 0, unlike the entries in the program state, so 1 opens the
  // second line of the file.
  form->DocView1Jump(1);
  EXPECT_EQ(ArchiveSection(), 2);
  EXPECT_EQ(state.SectionNo, 2);
  EXPECT_EQ(state.CurrentPage, "sub\\d.htm");
  EXPECT_EQ(state.CurrentTitle, "D");
  EXPECT_EQ(screen->htmlView1->GetDocumentTitle(), "D");
  // The jump goes through the history like a followed link, which is why Back becomes available.
  EXPECT_EQ(HistoryEntries().back(), (std::pair<std::string, std::string>{"2", "sub\\d.htm"}));
  EXPECT_TRUE(screen->BackButt->Enabled());
  // An entry naming section 5 opens its page from the first archive.
  form->DocView1Jump(2);
  EXPECT_EQ(ArchiveSection(), 1);
  // The title is the one of the page opened, not the "Old quiz entry" stored with the favourite.
  EXPECT_EQ(state.CurrentTitle, "index");
  EXPECT_TRUE(form->Visible()) << "the pop-up stays until it loses activation";
  form->Free();
}

TEST_F(FavouritesTest, TheArticleScreensOpenThePopUpAndItDrivesTheFullScreenViewWhileThatIsUp) {
  FDir.Write("vaf.dat", "3|c.htm|C\r\n");
  TLevel2* screen = OpenArticle(1, "a.htm");
  screen->FavoritButt->OnClick(screen->FavoritButt);
  FDriver.RunUntilIdle();
  TFavForm* form = nullptr;
  // The button's handler returns nothing, so the pop-up is looked up among the application's
  // components. It is freed before the full-screen part, where the same search must find the new
  // one.
  for (int i = 0; i < Application->ComponentCount(); ++i)
    if (auto* f = dynamic_cast<TFavForm*>(Application->Components(i))) form = f;
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->BoundsRect(), Bounds(BackForm->Left() + 450, BackForm->Top() + 75, 282, 358));
  form->Free();

  bool seen = false;
  // The click on the article's FullButt returns only after the full-screen view has closed. The
  // checks of that view therefore run from a timer that fires while the click is still in
  // progress.
  auto* during = new TTimer(&*Application);
  during->SetInterval(100);
  during->OnTimer = [&](TObject*) {
    // Switched off first, because RunUntilIdle below could otherwise fire the timer again inside
    // its own handler.
    during->SetEnabled(false);
    TFullscreen* view = nullptr;
    for (int i = 0; i < Application->ComponentCount(); ++i)
      if (auto* f = dynamic_cast<TFullscreen*>(Application->Components(i))) view = f;
    ASSERT_NE(view, nullptr);
    view->FavoritButt->OnClick(view->FavoritButt);
    FDriver.RunUntilIdle();
    TFavForm* popUp = nullptr;
    for (int i = 0; i < Application->ComponentCount(); ++i)
      if (auto* f = dynamic_cast<TFavForm*>(Application->Components(i))) popUp = f;
    ASSERT_NE(popUp, nullptr);
    // A failed ASSERT in here leaves only the lambda, so this flag tells the outer test that the
    // pop-up was really reached.
    seen = true;
    EXPECT_EQ(popUp->BoundsRect().TopLeft(), (TPoint{350, 55}));
    // With the full-screen view up, the jump loads the page there and not in the article screen
    // beneath it.
    popUp->DocView1Jump(0);
    EXPECT_EQ(view->htmlView1->GetDocumentTitle(), "C");
    popUp->Free();
    // Closes the full-screen view, which lets the outer click return.
    view->FullButt->OnClick(view->FullButt);
  };
  during->SetEnabled(true);
  screen->FullButt->OnClick(screen->FullButt);
  EXPECT_TRUE(seen);
  EXPECT_EQ(ArchiveSection(), 3);
  EXPECT_EQ(screen->htmlView1->GetDocumentTitle(), "C") << "the windowed screen shows the newest page again";
  EXPECT_EQ(BackForm->MainFormContainer->CurrentForm(), screen) << "and it, not the top menu, is what the window shows";
  // The timer belongs to the application and its handler refers to locals of this test, so it is
  // deleted before they go away.
  delete during;
}

}  // namespace
}  // namespace apptest
