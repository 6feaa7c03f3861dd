// The quiz in a viewer, hosted the way the quiz screens host it: a form with one viewer whose
// form submissions go to the quiz, over a question file in a fresh content root.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "app/Options.h"
#include "app/ProgramState.h"
#include "app/Quiz.h"
#include "htmlview/layout/FormControls.h"
#include "htmlview/layout/HtmlForm.h"
#include "htmlview/viewer/HtmlView.h"
#include "htmlview/viewer/PaintPanel.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/base/Clock.h"
#include "platform/base/CodePage.h"
#include "platform/base/Random.h"
#include "platform/gfx/text/TestFont.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/controls/RadioButton.h"
#include "platform/ui/windows/UiDriver.h"

using namespace app;
using namespace platform;

namespace {

class QuizViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetUi();
    htmlview::ResetViewerContext(32);
    Program().Reset();
    FPreviousRandom = SetRandomSource(nullptr);
    // Question k reads "Question k", its right answer is (k % 3) + 1.
    std::string file;
    for (int k = 0; k < 100; ++k)
      file += "Question " + std::to_string(k) + "\r\nA\r\nB\r\nC\r\n" + std::to_string(k % 3 + 1) + "\r\n\r\n";
    FDir.Write("data/5.dbi", file);
    Program().ContentRoot = FDir.Program("");
    if (!Program().ContentRoot.empty() && Program().ContentRoot.back() == '\\') Program().ContentRoot.pop_back();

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
    SetRandomSource(std::move(FPreviousRandom));
    Program().Reset();
  }

  // The file's questions in the quiz shown.
  std::vector<int> Drawn() const {
    std::vector<int> drawn;
    for (int k = 0; k < 100; ++k)
      if (Program().QuizState.Drawn[static_cast<size_t>(k)]) drawn.push_back(k);
    return drawn;
  }
  // The quiz page's one form.
  htmlview::ThtmlForm& QuizForm() {
    auto& forms = FView->SectionList().HtmlFormList();
    EXPECT_EQ(forms.size(), 1u);
    return *forms.at(0);
  }
  // Radio button value j of question n.
  htmlview::TRadioButtonFormControlObj* Radio(int n, int j) {
    for (const auto& control : QuizForm().ControlList())
      if (auto* radio = dynamic_cast<htmlview::TRadioButtonFormControlObj*>(control.get()))
        if (radio->Name == "V" + std::to_string(n) && radio->Value == std::to_string(j)) return radio;
    ADD_FAILURE() << "no radio V" << n << " = " << j;
    return nullptr;
  }
  // The right answer of question n, as its hidden field holds it.
  int RightAnswer(int n) {
    for (const auto& control : QuizForm().ControlList())
      if (dynamic_cast<htmlview::THiddenFormControlObj*>(control.get()) && control->Name == "O" + std::to_string(n))
        return std::stoi(control->Value);
    ADD_FAILURE() << "no hidden O" << n;
    return 0;
  }
  htmlview::TButtonFormControlObj* Button(htmlview::TButtonKind kind) {
    for (const auto& control : QuizForm().ControlList())
      if (auto* button = dynamic_cast<htmlview::TButtonFormControlObj*>(control.get()))
        if (button->Kind() == kind) return button;
    ADD_FAILURE() << "no button of kind " << kind;
    return nullptr;
  }
  // Radio buttons ticked in the whole quiz.
  int Ticks() {
    int ticks = 0;
    for (int n = 1; n <= 30; ++n)
      for (int j = 1; j <= 3; ++j) ticks += Radio(n, j)->Checked();
    return ticks;
  }
  // Scrolls the page until the control stands whole in the view, then clicks its middle.
  void ClickControl(htmlview::TFormControlObj* control) {
    ASSERT_NE(control, nullptr);
    TWinControl* window = control->PlatformControl();
    htmlview::TPaintPanel* panel = FView->PaintPanel();
    const TPoint panelOrigin = panel->ClientToScreen({0, 0});
    const TRect visible{panelOrigin.X, panelOrigin.Y, panelOrigin.X + panel->Width(), panelOrigin.Y + panel->Height()};
    for (int top = 0;; top += panel->Height() / 2) {
      FView->SetScrollTop(top);
      FDriver.RunUntilIdle();
      const TPoint at = window->ClientToScreen({0, 0});
      const TRect bounds{at.X, at.Y, at.X + window->Width(), at.Y + window->Height()};
      if (control->ShowIt && window->Visible() && bounds.Left >= visible.Left && bounds.Top >= visible.Top &&
          bounds.Right <= visible.Right && bounds.Bottom <= visible.Bottom) {
        FDriver.Click({(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2});
        FDriver.RunUntilIdle();
        return;
      }
      ASSERT_LT(top, FView->GetMaxScrollTop() + panel->Height()) << "the control never came into view";
    }
  }
  // Presses "Готово" with the message box's OK queued, and runs the loop.
  void PressDone() {
    DialogScript().Answer(IDOK);
    ClickControl(Button(htmlview::bkSubmit));
    FDriver.RunUntilIdle();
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
  EXPECT_EQ(Program().QuizState.Drawn.count(), 30u);
  EXPECT_TRUE(Program().QuizState.Drawn[0]);
  EXPECT_EQ(FView->CurrentFile(), "");
  EXPECT_GT(FView->DocumentHeight(), FView->Height());  // thirty questions do not fit the view
}

// A submission reaches the quiz after the click, through the viewer's message: the score is
// reported and a new quiz takes the old one's place.
TEST_F(QuizViewTest, ASubmissionIsScoredReportedAndReplacedByANewQuiz) {
  TProgramState& state = Program();
  newtest(FView);
  FDriver.RunUntilIdle();
  const std::vector<int> first = Drawn();
  FClock.Clock().Advance(1000);

  DialogScript().Answer(IDOK);
  FView->SubmitForm("send", "", "", "Get", Results({"V1=1", "O1=1", "V12=2", "O12=2", "V2=3", "O2=1", "Send=OK"}));
  EXPECT_EQ(FSubmissions, 0);  // not inside the click
  FDriver.RunUntilIdle();
  EXPECT_EQ(FSubmissions, 1);
  EXPECT_EQ(state.QuizState.LastScore, 2);
  ASSERT_EQ(DialogScript().Shown().size(), 1u);
  EXPECT_EQ(DialogScript().Last().Text, Ru("Вы ответили на 2 из 30 вопросов!"));
  EXPECT_EQ(state.QuizState.Drawn.count(), 30u);
  EXPECT_TRUE(state.QuizState.Drawn[0]);
  EXPECT_NE(Drawn(), first);
}

TEST_F(QuizViewTest, AMissingQuestionFileRaisesTheReadError) {
  Program().ContentRoot = FDir.Program("nowhere");
  EXPECT_THROW(newtest(FView), Exception);
}

TEST_F(QuizViewTest, TheQuizFormHoldsThirtyQuestionsAndItsTwoButtons) {
  newtest(FView);
  FDriver.RunUntilIdle();
  htmlview::ThtmlForm& form = QuizForm();
  EXPECT_EQ(form.Action(), "send");
  EXPECT_EQ(form.Method(), "Get");
  EXPECT_EQ(form.ControlList().size(), 30u * 4 + 2);
  EXPECT_EQ(RightAnswer(1), 1);  // question 0 comes first
  for (int n = 1; n <= 30; ++n) EXPECT_GE(RightAnswer(n), 1);
  EXPECT_EQ(Button(htmlview::bkReset)->Button()->Caption(), Ru("Очистить"));
  EXPECT_EQ(Button(htmlview::bkSubmit)->Button()->Caption(), Ru("Готово"));
  EXPECT_EQ(Ticks(), 0);
}

// Ticks made with the pointer, "Готово" pressed: the score counts the right ticks only.
TEST_F(QuizViewTest, TickedAnswersAreScoredWhenDoneIsPressed) {
  struct Case {
    std::vector<std::pair<int, bool>> ticks;  // question, right answer or a wrong one
    int score;
  } cases[] = {
      {{}, 0},
      {{{12, true}}, 1},  // question 12 right counts once, and not for question 1
      {{{1, false}, {12, true}, {30, true}}, 2},
      {{{2, true}, {2, false}}, 0},  // the later tick of the group wins
  };
  newtest(FView);
  FDriver.RunUntilIdle();
  int submissions = 0;
  for (const Case& c : cases) {
    for (const auto& [n, right] : c.ticks) {
      const int answer = right ? RightAnswer(n) : RightAnswer(n) % 3 + 1;
      ClickControl(Radio(n, answer));
      EXPECT_TRUE(Radio(n, answer)->Checked());
    }
    FClock.Clock().Advance(1000);
    PressDone();
    ASSERT_EQ(FSubmissions, ++submissions);
    EXPECT_EQ(Program().QuizState.LastScore, c.score);
    EXPECT_EQ(DialogScript().Last().Text,
              Ru("Вы ответили на ") + std::to_string(c.score) + Ru(" из 30 вопросов!"));
    // A fresh quiz stands in the viewer, nothing ticked.
    EXPECT_EQ(Program().QuizState.Drawn.count(), 30u);
    EXPECT_EQ(Ticks(), 0);
  }
}

// "Очистить" is the form's own business: the ticks go, the program hears nothing.
TEST_F(QuizViewTest, ClearResetsTheTicksWithoutCallingTheProgram) {
  newtest(FView);
  FDriver.RunUntilIdle();
  const std::vector<int> drawn = Drawn();
  ClickControl(Radio(1, 2));
  ClickControl(Radio(30, 3));
  EXPECT_EQ(Ticks(), 2);
  ClickControl(Button(htmlview::bkReset));
  FDriver.RunUntilIdle();
  EXPECT_EQ(Ticks(), 0);
  EXPECT_EQ(FSubmissions, 0);
  EXPECT_TRUE(DialogScript().Shown().empty());
  EXPECT_EQ(Drawn(), drawn);
}

// The quiz answered from the keyboard as a dialog's radio buttons are: Tab from the page reaches
// the first question, the arrows tick within a question, Tab goes on to the next question (its
// first answer, or the one ticked), space ticks, Shift+Tab comes back to the answer ticked.
TEST_F(QuizViewTest, TheQuizIsAnsweredFromTheKeyboard) {
  newtest(FView);
  FDriver.RunUntilIdle();
  FView->SetFocus();
  auto focusedIs = [](htmlview::TRadioButtonFormControlObj* radio) { return radio && radio->RadioButton()->Focused(); };
  FDriver.Key(VK_TAB);
  EXPECT_TRUE(focusedIs(Radio(1, 1)));
  EXPECT_EQ(Ticks(), 0) << "Tab only moves";
  FDriver.Key(VK_DOWN);
  FDriver.Key(VK_DOWN);
  EXPECT_TRUE(focusedIs(Radio(1, 3)));
  EXPECT_TRUE(Radio(1, 3)->Checked());
  FDriver.Key(VK_DOWN);  // round the question
  EXPECT_TRUE(focusedIs(Radio(1, 1)) && Radio(1, 1)->Checked() && !Radio(1, 3)->Checked());
  FDriver.Key(VK_UP);
  EXPECT_TRUE(focusedIs(Radio(1, 3)) && Radio(1, 3)->Checked());
  FDriver.Key(VK_TAB);
  EXPECT_TRUE(focusedIs(Radio(2, 1)));
  EXPECT_FALSE(Radio(2, 1)->Checked());
  FDriver.Key(VK_SPACE);
  EXPECT_TRUE(Radio(2, 1)->Checked());
  FDriver.KeyDown(VK_SHIFT);
  FDriver.Key(VK_TAB);
  FDriver.KeyUp(VK_SHIFT);
  EXPECT_TRUE(focusedIs(Radio(1, 3)));
  EXPECT_EQ(Ticks(), 2);
  // Past the thirtieth question: "Очистить", then "Готово", which Enter presses.
  for (int n = 1; n <= 31; ++n) FDriver.Key(VK_TAB);
  EXPECT_TRUE(Button(htmlview::bkSubmit)->PlatformControl()->Focused());
  const int score = RightAnswer(2) == 1 ? 1 : 0;  // the first question's right answer is 1
  DialogScript().Answer(IDOK);
  FDriver.Key(VK_RETURN);
  FDriver.RunUntilIdle();
  EXPECT_EQ(FSubmissions, 1);
  EXPECT_EQ(Program().QuizState.LastScore, score);
}
