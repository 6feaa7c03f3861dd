// A reader's session over the demo content the build lays out in build/ludra/: the top menu, a
// section, links inside and across sections, an enlarged picture, the section menu, Up, the quiz and
// the full-screen view. Screenshots of each screen are left in build/screens/.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "ScreenFixture.h"
#include "app/Lever1.h"
#include "app/ProgramState.h"
#include "app/SkinButton.h"
#include "app/UFullScreen.h"
#include "app/img.h"
#include "app/neny.h"
#include "platform/base/CodePage.h"
#include "platform/ui/forms/Screen.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

class DemoSessionTest : public ::testing::Test {
protected:
  void SetUp() override {
    const fs::path demo = fs::path(LUDRA_BINARY_DIR) / "ludra";
    if (!fs::exists(demo / "data" / "2.dzi") || !fs::exists(demo / "pdata" / "r3.bml"))
      GTEST_SKIP() << "the demo content is not built";
    ResetUi();
    htmlview::ResetViewerContext(32);
    Program().Reset();
    DialogScript().Reset();
    Program().ProgramDir = FromNativePath(demo.string());
    Program().ContentRoot = Program().ProgramDir;
    Program().Options.AnimWin = false;
    fs::create_directories(FShots);
    MakeMainWindow();
    FDriver.RunUntilIdle();
  }
  void TearDown() override {
    ResetUi();
    CloseArchive();
    htmlview::ResetViewerContext(32);
    DialogScript().Reset();
    Program().Reset();
  }
  void Shot(const std::string& name) {
    FDriver.RunUntilIdle();
    FDriver.SaveScreenshot((FShots / (name + ".png")).string());
  }
  transitions::TFormContainer* Container() { return BackForm->MainFormContainer; }
  template <class T>
  T* Shown() {
    for (int i = 0; i < Application->ComponentCount(); ++i)
      if (auto* form = dynamic_cast<T*>(Application->Components(i)); form && form->Visible()) return form;
    return nullptr;
  }
  // Points at every part of the viewer in turn until the link is under the pointer, and clicks it.
  bool ClickLink(htmlview::ThtmlView* view, const AnsiString& url) {
    for (int y = 4; y < view->Height(); y += 6)
      for (int x = 4; x < view->Width(); x += 12) {
        const TPoint at = view->ClientToScreen({x, y});
        FDriver.MoveTo(at);
        if (view->GetLinkUnderMouse() == url) {
          FDriver.Click(at);
          FDriver.RunUntilIdle();
          return true;
        }
      }
    return false;
  }
  bool Follow(TLevel2* screen, const AnsiString& url) {
    bool handled = false;
    screen->htmlView1->OnHotSpotClick(screen->htmlView1, url, handled);
    FDriver.RunUntilIdle();
    return handled;
  }

  const fs::path FShots = fs::path(LUDRA_BINARY_DIR) / "screens";
  TVirtualClockScope FClock;
  TUiDriver FDriver;
};

TEST_F(DemoSessionTest, AReaderGoesThroughEveryScreen) {
  TProgramState& state = Program();
  auto* menu = Container()->CreateForm<TLevel1>();
  Container()->ShowForm(menu, true);
  FDriver.RunUntilIdle();
  FDriver.MoveTo(menu->Entries[3]->ClientToScreen({20, 8}));
  for (int index = 2; index <= 5; ++index) {
    FDriver.Advance(50);
    EXPECT_EQ(menu->Entries[3]->ListIndex(), index);
  }
  Shot("top-menu");

  menu->EntryClick(2);
  FDriver.RunUntilIdle();
  auto* article = dynamic_cast<TLevel2*>(Container()->CurrentForm());
  ASSERT_NE(article, nullptr);
  EXPECT_EQ(state.HistoryCount, 1);
  EXPECT_FALSE(article->BackButt->Enabled());
  Shot("article");

  // Links clicked in the page.
  ASSERT_TRUE(ClickLink(article->htmlView1, "merkuriy.htm"));
  EXPECT_EQ(state.CurrentPage, "merkuriy.htm");
  EXPECT_EQ(state.HistoryCount, 2);
  EXPECT_TRUE(article->BackButt->Enabled());
  article->BackButt->OnClick(article->BackButt);
  EXPECT_EQ(state.CurrentPage, "index.htm");
  EXPECT_FALSE(article->BackButt->Enabled());

  // Across sections and back; one link clicked right after another.
  ASSERT_TRUE(ClickLink(article->htmlView1, "luna.htm"));
  EXPECT_EQ(state.CurrentPage, "luna.htm");
  Follow(article, "../1/zatmeniya.htm");
  EXPECT_EQ(ArchiveSection(), 1);
  EXPECT_EQ(state.CurrentPage, "zatmeniya.htm");
  article->BackButt->OnClick(article->BackButt);
  EXPECT_EQ(ArchiveSection(), 2);
  EXPECT_EQ(state.CurrentPage, "luna.htm");

  // The enlarged picture of a "big" link, from memory.
  ASSERT_TRUE(ClickLink(article->htmlView1, "index.htm"));
  ASSERT_TRUE(ClickLink(article->htmlView1, "mars.htm"));
  TPicture picture;
  ASSERT_TRUE(DecodePicture(*Archive()->GetStream("BIGORBITY.GIF"), picture));
  ASSERT_TRUE(ClickLink(article->htmlView1, "bigorbity.gif"));
  TimageForm* viewer = Shown<TimageForm>();
  ASSERT_NE(viewer, nullptr);
  // The picture is taller than the virtual screen: the viewer holds it whole inside the work area,
  // shrunk in its proportions.
  const TRect work = Screen->WorkAreaRect();
  ASSERT_GT(picture.Height() + 18, work.Height());
  EXPECT_EQ(viewer->BoundsRect().Intersect(work), viewer->BoundsRect());
  EXPECT_EQ(viewer->Height(), work.Height());
  const TRect shown = viewer->Image1->BoundsRect();
  EXPECT_LT(std::abs(shown.Width() * picture.Height() - shown.Height() * picture.Width()),
            std::max(picture.Width(), picture.Height()));
  EXPECT_FALSE(fs::exists(fs::path(LUDRA_BINARY_DIR) / "ludra" / "img.gif"));
  Shot("picture-viewer");
  viewer->Close();
  FDriver.RunUntilIdle();

  // The section menu over the article.
  article->MinuButt->OnClick(article->MinuButt);
  FDriver.RunUntilIdle();
  TMenuForm* sections = Shown<TMenuForm>();
  ASSERT_NE(sections, nullptr);
  Shot("section-menu");
  sections->EntryClick(3);
  EXPECT_EQ(ArchiveSection(), 3);
  EXPECT_EQ(state.CurrentTitle, Ru("Планеты-гиганты"));

  // Up from the home page: the top menu again.
  article->UpButt->OnClick(article->UpButt);
  FDriver.RunUntilIdle();
  auto* top = dynamic_cast<TLevel1*>(Container()->CurrentForm());
  ASSERT_NE(top, nullptr);

  // The quiz: thirty questions; an empty submission scores nothing.
  top->EntryClick(5);
  FDriver.RunUntilIdle();
  article = dynamic_cast<TLevel2*>(Container()->CurrentForm());
  ASSERT_NE(article, nullptr);
  EXPECT_EQ(state.QuizState.Drawn.count(), 30u);
  Shot("quiz");
  DialogScript().Answer(IDOK);
  article->htmlView1->SubmitForm("send", "", "", "Get", std::make_unique<TStringList>());
  FDriver.RunUntilIdle();
  ASSERT_EQ(DialogScript().Shown().size(), 1u);
  EXPECT_EQ(DialogScript().Last().Text, Ru("Вы ответили на 0 из 30 вопросов!"));

  // Out of the quiz by a link to another section, then the full-screen view of that page.
  Follow(article, "../3/yupiter.htm");
  EXPECT_EQ(state.SectionNo, 3);
  EXPECT_FALSE(state.CurrentTitle.empty());
  state.ViewMode = nkFullScreen;
  auto* full = TForm::Create<TFullscreen>(&*Application);
  full->Show();
  FDriver.RunUntilIdle();
  EXPECT_EQ(full->htmlView1->GetDocumentTitle(), state.CurrentTitle);
  Shot("full-screen");
}

}  // namespace
}  // namespace apptest
