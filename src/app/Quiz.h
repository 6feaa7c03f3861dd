#pragma once
// The quiz: a page of 30 multiple-choice questions drawn from the question file (section 5's
// "\data\5.dbi", six lines a question: text, three answers, the right answer's number, a
// separator), and the scoring of its submission. The article screen and the full-screen view
// share the state below.
#include <bitset>

#include "platform/base/AnsiString.h"
#include "platform/base/StringList.h"

namespace htmlview {
class ThtmlView;
}

namespace app {

using platform::AnsiString;

constexpr int QuizSectionNo = 5;
constexpr int QuizQuestions = 30;       // questions a quiz asks
constexpr int QuizFileQuestions = 100;  // questions the file offers
constexpr int QuizLinesPerQuestion = 6;

struct TQuizState {
  std::bitset<256> Drawn;  // the file's questions in the quiz shown (0..99 used)
  int LastScore = 0;       // right answers of the last submission
};

// ContentRoot + "\data\5.dbi".
AnsiString QuizFileName();

// Questions of the file that can be asked: every one whose five lines are there, at most 100.
int QuizQuestionsIn(const platform::TStringList& questions);

// The lines of a new quiz page over the question file's lines. The first question is always
// the file's first; the others are drawn at random (seeded from the clock), none twice. A file
// with fewer than 30 questions gives a quiz of those it has.
platform::TStringList BuildQuizPage(const platform::TStringList& questions);

// Right answers in a submitted quiz form: question n scores when its radio "Vn" and its hidden
// "On" are both there, not empty, and begin with the same character.
int ScoreQuiz(const platform::TStringList& results);

// "Вы ответили на <score> из <asked> вопросов!"
AnsiString QuizScoreText(int score, int asked);
// Scores the submission, keeps the score and reports it in a message box.
int ReportQuizScore(const platform::TStringList& results);

// What both quiz screens do. newtest reads the question file and shows a new quiz in the
// viewer (as a page without a name); QuizFormSubmit serves the viewer's OnFormSubmit: it
// reports the score of the submitted quiz and shows a new one.
void newtest(htmlview::ThtmlView* view);
void QuizFormSubmit(htmlview::ThtmlView* view, const platform::TStringList& results);

}  // namespace app
