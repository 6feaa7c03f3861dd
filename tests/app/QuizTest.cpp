#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "app/Options.h"
#include "app/ProgramState.h"
#include "app/Quiz.h"
#include "platform/base/Clock.h"
#include "platform/base/CodePage.h"
#include "platform/base/Path.h"
#include "platform/base/Random.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/dialogs/Dialogs.h"

using namespace app;
using namespace platform;

namespace {

// A question file of `count` questions: question k reads "Qk", its answers "Ak.1" to "Ak.3",
// its right answer (k % 3) + 1.
TStringList QuestionFile(int count) {
  TStringList lines;
  for (int k = 0; k < count; ++k) {
    const std::string q = std::to_string(k);
    for (const std::string& line : {"Q" + q, "A" + q + ".1", "A" + q + ".2", "A" + q + ".3",
                                    std::to_string(k % 3 + 1), std::string()})
      lines.Add(line);
  }
  return lines;
}

// The file's question numbers in the order the page asks them (read back from "n. <b>Qk</b>").
std::vector<int> AskedQuestions(const TStringList& page) {
  std::vector<int> asked;
  for (int i = 0; i < page.Count(); ++i) {
    const AnsiString& line = page[i];
    const size_t at = line.find(". <b>Q");
    if (at != AnsiString::npos && line.substr(0, at) == std::to_string(asked.size() + 1))
      asked.push_back(std::stoi(line.substr(at + 6)));
  }
  return asked;
}

// A random source that answers what the test says.
class TScriptedRandom : public TRandomSource {
public:
  explicit TScriptedRandom(std::function<int32_t(int32_t)> answer) : FAnswer(std::move(answer)) {}
  int32_t Random(int32_t range) override { return FAnswer(range); }
  double RandomFloat() override { return 0; }
  void SetSeed(uint32_t) override {}

private:
  std::function<int32_t(int32_t)> FAnswer;
};

class QuizTest : public ::testing::Test {
protected:
  void SetUp() override {
    Program().Reset();
    FPreviousRandom = SetRandomSource(nullptr);
  }
  void TearDown() override {
    SetRandomSource(std::move(FPreviousRandom));
    Program().Reset();
  }
  TVirtualClockScope FClock;
  std::unique_ptr<TRandomSource> FPreviousRandom;
};

}  // namespace

TEST_F(QuizTest, PageLinesAreBuiltAsTheFormExpects) {
  const TStringList page = BuildQuizPage(QuestionFile(100));
  ASSERT_EQ(page.Count(), 3 + 30 * 5 + 1);
  EXPECT_EQ(page[0], Ru("<center><h2>Здесь мы вам предлагаем проверить знания в людрской области!<br>"));
  EXPECT_EQ(page[1], Ru("Чтобы узнать результаты ответьте на все вопросы и нажмите \"Готово\"</center></h2>"));
  EXPECT_EQ(page[2], "<form Action=\"send\" Method=\"Get\">");
  // The first question is the file's first.
  EXPECT_EQ(page[3], "1. <b>Q0</b>:<br>");
  EXPECT_EQ(page[4], "<input type=radio Name=V1 value=\"1\"> A0.1;<br>");
  EXPECT_EQ(page[5], "<input type=radio Name=V1 value=\"2\"> A0.2;<br>");
  EXPECT_EQ(page[6], "<input type=radio Name=V1 value=\"3\"> A0.3;<br>");
  EXPECT_EQ(page[7], "<input type=hidden Name=O1 value=\"1\"><hr>");
  const int k = AskedQuestions(page).at(29);
  const std::string q = std::to_string(k);
  EXPECT_EQ(page[148], "30. <b>Q" + q + "</b>:<br>");
  EXPECT_EQ(page[151], "<input type=radio Name=V30 value=\"3\"> A" + q + ".3;<br>");
  EXPECT_EQ(page[152], "<input type=hidden Name=O30 value=\"" + std::to_string(k % 3 + 1) + "\"><hr>");
  EXPECT_EQ(page[153], Ru("<center><INPUT TYPE=reset value=\"Очистить\"> <INPUT  Type=submit Name=\"Send\" "
                          "value=\"Готово\"  Active><center></form>"));
}

TEST_F(QuizTest, EveryQuizStartsWithQuestionZeroAndNeverRepeatsOne) {
  const TStringList file = QuestionFile(100);
  std::set<int> seen;
  for (int run = 0; run < 50; ++run) {
    FClock.Clock().Advance(137);
    const std::vector<int> asked = AskedQuestions(BuildQuizPage(file));
    ASSERT_EQ(asked.size(), 30u);
    EXPECT_EQ(asked[0], 0);
    const std::set<int> distinct(asked.begin(), asked.end());
    EXPECT_EQ(distinct.size(), 30u) << "run " << run;
    EXPECT_LT(*distinct.rbegin(), 100);
    EXPECT_EQ(Program().QuizState.Drawn.count(), 30u);
    for (int k : asked) EXPECT_TRUE(Program().QuizState.Drawn[static_cast<size_t>(k)]);
    seen.insert(asked.begin(), asked.end());
  }
  EXPECT_GT(seen.size(), 90u);  // the draws reach across the whole file
}

TEST_F(QuizTest, DrawsAreSeededFromTheClock) {
  const TStringList file = QuestionFile(100);
  const std::vector<int> first = AskedQuestions(BuildQuizPage(file));
  EXPECT_EQ(AskedQuestions(BuildQuizPage(file)), first);  // the clock stood still
  FClock.Clock().AdvanceMicroseconds(1);
  EXPECT_NE(AskedQuestions(BuildQuizPage(file)), first);
}

// However the source answers, every draw lands on a question not yet asked, at once.
TEST_F(QuizTest, AnyRandomSourceGivesThirtyDistinctQuestions) {
  const std::function<int32_t(int32_t)> sources[] = {
      [](int32_t) { return 0; },
      [](int32_t range) { return range - 1; },
      [](int32_t) { return -5; },
      [](int32_t range) { return range + 7; },
  };
  for (const auto& source : sources) {
    SetRandomSource(std::make_unique<TScriptedRandom>(source));
    const std::vector<int> asked = AskedQuestions(BuildQuizPage(QuestionFile(100)));
    ASSERT_EQ(asked.size(), 30u);
    EXPECT_EQ(asked[0], 0);
    EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 30u);
    EXPECT_LT(*std::max_element(asked.begin(), asked.end()), 100);
  }
}

TEST_F(QuizTest, ShortOrLongFilesAskTheQuestionsThereAre) {
  struct Case {
    int lines;
    int available;  // questions the draw may pick
  } cases[] = {
      {0, 0}, {4, 0}, {5, 1},  // the separator after the last question may be missing
      {6, 1}, {59, 10}, {179, 30}, {180, 30}, {700, 100},
  };
  const TStringList full = QuestionFile(120);
  for (const Case& c : cases) {
    TStringList file;
    for (int i = 0; i < c.lines; ++i) file.Add(full[i]);
    EXPECT_EQ(QuizQuestionsIn(file), c.available) << c.lines << " lines";
    const TStringList page = BuildQuizPage(file);
    const std::vector<int> asked = AskedQuestions(page);
    const size_t expected = static_cast<size_t>(std::min(c.available, 30));
    EXPECT_EQ(asked.size(), expected) << c.lines << " lines";
    EXPECT_EQ(page.Count(), 3 + static_cast<int>(expected) * 5 + 1) << c.lines << " lines";
    EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), expected);
    for (int k : asked) EXPECT_LT(k, c.available) << c.lines << " lines";
  }
}

TEST_F(QuizTest, Scoring) {
  struct Case {
    std::vector<const char*> results;
    int score;
  } cases[] = {
      {{"O1=1", "O2=3", "Send=OK"}, 0},                          // nothing ticked
      {{"V1=1", "O1=1", "V2=2", "O2=3"}, 1},                    // one right, one wrong
      {{"O1=1", "V12=2", "O12=2"}, 1},                          // question 12 right counts once
      {{"V12=1", "O12=2", "V1=1", "O1=1"}, 1},                  // and question 1 only for itself
      {{"V3=1", "O3="}, 0},                                     // no right answer on file
      {{"V3=", "O3=1"}, 0},
      {{"V3=1"}, 0},                                            // hidden field missing
      {{"O3=1", "V3=1"}, 1},                                    // any order
      {{"V4=12", "O4=1"}, 1},                                   // first characters compared
      {{"V31=1", "O31=1"}, 0},                                  // past the thirtieth
      {{"XV5=1", "O5=1", "V5X=1"}, 0},                          // whole names only
      {{"v6=2", "o6=2"}, 1},                                    // names in either case
      {{"V7=1", "V7=2", "O7=1", "O7=2"}, 1},                    // the first line of a name counts
      {{"V08=1", "O08=1", "V=1", "O=1"}, 0},                    // numbers as the page writes them
  };
  for (const Case& c : cases) {
    TStringList results;
    for (const char* line : c.results) results.Add(line);
    EXPECT_EQ(ScoreQuiz(results), c.score) << results.CommaText();
  }
}

// Ticking the right answer of every question of a built page scores them all.
TEST_F(QuizTest, APageAnsweredRightScoresEveryQuestion) {
  const TStringList page = BuildQuizPage(QuestionFile(100));
  TStringList results;
  for (int n = 1; n <= 30; ++n) {
    const AnsiString& hidden = page[3 + (n - 1) * 5 + 4];
    const AnsiString value = hidden.substr(hidden.find("value=\"") + 7, 1);
    results.Add("V" + std::to_string(n) + "=" + value);
    results.Add("O" + std::to_string(n) + "=" + value);
  }
  EXPECT_EQ(ScoreQuiz(results), 30);
}

TEST_F(QuizTest, TheScoreIsReportedInAMessageBox) {
  ResetUi();
  BuildQuizPage(QuestionFile(100));
  struct Case {
    std::vector<const char*> results;
    const char* text;
  } cases[] = {
      {{}, "Вы ответили на 0 из 30 вопросов!"},
      {{"V1=1", "O1=1", "V12=3", "O12=3"}, "Вы ответили на 2 из 30 вопросов!"},
  };
  for (const Case& c : cases) {
    TStringList results;
    for (const char* line : c.results) results.Add(line);
    DialogScript().Answer(IDOK);
    const int score = ReportQuizScore(results);
    EXPECT_EQ(score, Program().QuizState.LastScore);
    const TDialogRecord& shown = DialogScript().Last();
    EXPECT_EQ(shown.Kind, "MessageBox");
    EXPECT_EQ(shown.Caption, "Ludra");
    EXPECT_EQ(shown.Text, Ru(c.text));
    EXPECT_EQ(shown.Buttons, std::vector<AnsiString>{"OK"});
    EXPECT_EQ(shown.Icon, 0);
  }
  // A short file asks fewer questions, and the score says of how many.
  BuildQuizPage(QuestionFile(7));
  DialogScript().Answer(IDOK);
  ReportQuizScore(TStringList());
  EXPECT_EQ(DialogScript().Last().Text, Ru("Вы ответили на 0 из 7 вопросов!"));
  ResetUi();
}

TEST_F(QuizTest, TheDemoQuizFileGivesAFullQuiz) {
  const std::filesystem::path program = std::filesystem::path(LUDRA_BINARY_DIR) / "ludra";
  if (!std::filesystem::exists(program / "data" / "5.dbi")) GTEST_SKIP() << "demo content not built";
  Program().ContentRoot = FromNativePath(program.string());
  EXPECT_EQ(QuizFileName(), Program().ContentRoot + "\\data\\5.dbi");
  TStringList file;
  file.LoadFromFile(QuizFileName());
  EXPECT_EQ(QuizQuestionsIn(file), 100);
  const TStringList page = BuildQuizPage(file);
  ASSERT_EQ(page.Count(), 154);
  EXPECT_EQ(page[3], "1. <b>" + file[0] + "</b>:<br>");
}

// The right answer goes into an attribute value: a quote in it cannot end the value and bring
// markup into the page. The question and the answers stay markup.
TEST_F(QuizTest, TheRightAnswerCannotBreakOutOfItsAttribute) {
  TStringList file;
  for (const char* line : {"<i>Q</i>", "A<b>1</b>", "A2", "A3", "1\"><script>x</script><b a='&'>", ""})
    file.Add(line);
  const TStringList page = BuildQuizPage(file);
  ASSERT_EQ(page.Count(), 3 + 5 + 1);
  EXPECT_EQ(page[3], "1. <b><i>Q</i></b>:<br>");
  EXPECT_EQ(page[4], "<input type=radio Name=V1 value=\"1\"> A<b>1</b>;<br>");
  EXPECT_EQ(page[7],
            "<input type=hidden Name=O1 value=\"1&quot;&gt;&lt;script&gt;x&lt;/script&gt;&lt;b a='&amp;'&gt;\"><hr>");
}
