// The quiz in a viewer, hosted the way the quiz screens host it: a form with one viewer whose
// form submissions go to the quiz, over a question file in a fresh content root.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "app/Options.h"
#include "app/Quiz.h"
#include "htmlview/HtmlView.h"
#include "htmlview/ViewerContext.h"
#include "platform/base/Clock.h"
#include "platform/base/CodePage.h"
#include "platform/base/Random.h"
#include "platform/gfx/TestFont.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/UiDriver.h"

using namespace app;
using namespace platform;

namespace {

class QuizViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetUi();
    htmlview::ResetViewerContext(32);
    ResetQuizState();
    FPreviousRandom = SetRandomSource(nullptr);
    // Question k reads "Question k", its right answer is (k % 3) + 1.
    std::string file;
    for (int k = 0; k < 100; ++k)
      file += "Question " + std::to_string(k) + "\r\nA\r\nB\r\nC\r\n" + std::to_string(k % 3 + 1) + "\r\n\r\n";
    FDir.Write("data/5.dbi", file);
    ContentRoot = FDir.Program("");
    if (!ContentRoot.empty() && ContentRoot.back() == '\\') ContentRoot.pop_back();

    FForm = TForm::Create<TForm>(&*Application);
    FForm->SetBorderStyle(bsNone);
    FForm->SetBoundsRect({0, 0, 780, 570});
    FForm->Show();
    FView = new htmlview::ThtmlView(FForm);
    FView->SetParent(FForm);
    FView->SetDefFontName(AnsiString(TestFontName));
    FView->SetDefPreFontName(AnsiString(TestFontName));
    FView->SetBounds(37, 166, 681, 321);
    FView->OnFormSubmit = [this](TObject*, const AnsiString&, const AnsiString&, const AnsiString&,
                                 const AnsiString&, std::unique_ptr<TStringList> Results) {
      ++FSubmissions;
      QuizFormSubmit(FView, *Results);
    };
    FDriver.RunUntilIdle();
  }
  void TearDown() override {
    ResetUi();
    htmlview::ResetViewerContext(32);
    ResetQuizState();
    SetRandomSource(std::move(FPreviousRandom));
    ResetGlobals();
  }

  // The file's question numbers in the quiz shown, in the order asked.
  std::vector<int> Drawn() const {
    std::vector<int> drawn;
    for (int k = 0; k < 100; ++k)
      if (QuizState.Drawn[static_cast<size_t>(k)]) drawn.push_back(k);
    return drawn;
  }
  static std::unique_ptr<TStringList> Results(std::initializer_list<const char*> lines) {
    auto results = std::make_unique<TStringList>();
    for (const char* line : lines) results->Add(line);
    return results;
  }

  TempDir FDir;
  TVirtualClockScope FClock;
  TUiDriver FDriver;
  std::unique_ptr<TRandomSource> FPreviousRandom;
  TForm* FForm = nullptr;
  htmlview::ThtmlView* FView = nullptr;
  int FSubmissions = 0;
};

}  // namespace

TEST_F(QuizViewTest, NewtestShowsAQuizWithoutAPageName) {
  newtest(FView);
  FDriver.RunUntilIdle();
  EXPECT_EQ(QuizState.Drawn.count(), 30u);
  EXPECT_TRUE(QuizState.Drawn[0]);
  EXPECT_EQ(FView->CurrentFile(), "");
  EXPECT_GT(FView->DocumentHeight(), FView->Height());  // thirty questions do not fit the view
}

// A submission reaches the quiz after the click, through the viewer's message: the score is
// reported and a new quiz takes the old one's place.
TEST_F(QuizViewTest, ASubmissionIsScoredReportedAndReplacedByANewQuiz) {
  newtest(FView);
  FDriver.RunUntilIdle();
  const std::vector<int> first = Drawn();
  FClock.Clock().Advance(1000);

  DialogScript().Answer(IDOK);
  FView->SubmitForm("send", "", "", "Get", Results({"V1=1", "O1=1", "V12=2", "O12=2", "V2=3", "O2=1", "Send=OK"}));
  EXPECT_EQ(FSubmissions, 0);  // not inside the click
  FDriver.RunUntilIdle();
  EXPECT_EQ(FSubmissions, 1);
  EXPECT_EQ(QuizState.LastScore, 2);
  ASSERT_EQ(DialogScript().Shown().size(), 1u);
  EXPECT_EQ(DialogScript().Last().Text, Ru("Вы ответили на 2 из 30 вопросов!"));
  EXPECT_EQ(QuizState.Drawn.count(), 30u);
  EXPECT_TRUE(QuizState.Drawn[0]);
  EXPECT_NE(Drawn(), first);
}

TEST_F(QuizViewTest, AMissingQuestionFileRaisesTheReadError) {
  ContentRoot = FDir.Program("nowhere");
  EXPECT_THROW(newtest(FView), Exception);
}
