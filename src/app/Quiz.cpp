#include "app/Quiz.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/Options.h"
#include "app/ProgramState.h"
#include "app/Startup.h"
#include "htmlview/viewer/HtmlView.h"
#include "platform/base/CodePage.h"
#include "platform/base/Random.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/dialogs/Dialogs.h"

namespace app {

using platform::IntToStr;
using platform::Ru;
using platform::TStringList;

AnsiString QuizFileName() { return Program().ContentRoot + "\\data\\" + IntToStr(QuizSectionNo) + ".dbi"; }

int QuizQuestionsIn(const TStringList& questions) {
  // A question needs its text, three answers and the right answer's number; the separator
  // after the last one may be missing.
  return std::min(QuizFileQuestions, (questions.Count() + 1) / QuizLinesPerQuestion);
}

namespace {

// The index-th question (0-based) not yet drawn among the first count.
int NthUndrawn(int count, int index) {
  for (int k = 0; k < count; ++k)
    if (!Program().QuizState.Drawn[static_cast<size_t>(k)] && index-- == 0) return k;
  return -1;
}

// Text as it may stand inside a double-quoted attribute value: the characters that could end
// the value or start markup become entities, which the reader turns back into the text.
AnsiString AttributeText(const AnsiString& text) {
  AnsiString out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

TStringList BuildQuizPage(const TStringList& questions) {
  static const AnsiString kHeading1 = Ru("<center><h2>Здесь мы вам предлагаем проверить знания в людрской области!<br>");
  static const AnsiString kHeading2 =
      Ru("Чтобы узнать результаты ответьте на все вопросы и нажмите \"Готово\"</center></h2>");
  static const AnsiString kButtons = Ru(
      "<center><INPUT TYPE=reset value=\"Очистить\"> <INPUT  Type=submit Name=\"Send\" value=\"Готово\"  Active>"
      "<center></form>");

  TStringList page;
  page.Add(kHeading1);
  page.Add(kHeading2);
  page.Add("<form Action=\"send\" Method=\"Get\">");

  // Seeded once: seeding again before every draw repeats the draw while the clock stands
  // still. Each draw picks among the questions still free, so it never has to retry.
  platform::Randomize();
  Program().QuizState.Drawn.reset();
  const int available = QuizQuestionsIn(questions);
  const int asked = std::min(QuizQuestions, available);
  for (int n = 1; n <= asked; ++n) {
    int k = 0;
    if (n > 1) {
      const int free = available - (n - 1);
      k = NthUndrawn(available, std::clamp(platform::Random(free), 0, free - 1));
    }
    Program().QuizState.Drawn.set(static_cast<size_t>(k));
    const int line = k * QuizLinesPerQuestion;
    const AnsiString number = IntToStr(n);
    page.Add(number + ". <b>" + questions[line] + "</b>:<br>");
    for (int j = 1; j <= 3; ++j)
      page.Add("<input type=radio Name=V" + number + " value=\"" + IntToStr(j) + "\"> " + questions[line + j] +
               ";<br>");
    page.Add("<input type=hidden Name=O" + number + " value=\"" + AttributeText(questions[line + 4]) + "\"><hr>");
  }
  page.Add(kButtons);
  return page;
}

namespace {

// The question number of a quiz field "Vn" or "On" (kind 'V' or 'O'), as IntToStr writes it:
// 1..30; 0 for any other name.
int QuizFieldNumber(std::string_view name, char kind, bool caseSensitive) {
  if (name.size() < 2 || name.size() > 3 || name[1] == '0') return 0;
  const char first = caseSensitive ? name[0] : static_cast<char>(platform::Cp1251UpperChar(static_cast<uint8_t>(name[0])));
  if (first != kind) return 0;
  int n = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n <= QuizQuestions ? n : 0;
}

}  // namespace

int ScoreQuiz(const TStringList& results) {
  // One pass over the submission finds each field's value as Values() would: the first line of
  // that name.
  std::array<const AnsiString*, QuizQuestions + 1> chosen{}, right{};
  for (int i = 0; i < results.Count(); ++i) {
    const AnsiString& line = results[i];
    const size_t eq = line.find('=');
    if (eq == AnsiString::npos) continue;
    const std::string_view name = std::string_view(line).substr(0, eq);
    if (const int n = QuizFieldNumber(name, 'V', results.CaseSensitive()); n > 0 && !chosen[n]) chosen[n] = &line;
    if (const int n = QuizFieldNumber(name, 'O', results.CaseSensitive()); n > 0 && !right[n]) right[n] = &line;
  }
  // The value of a line found, empty when there is none.
  const auto value = [](const AnsiString* line) {
    return line ? std::string_view(*line).substr(line->find('=') + 1) : std::string_view();
  };
  int score = 0;
  for (int n = 1; n <= QuizQuestions; ++n) {
    const std::string_view v = value(chosen[n]), o = value(right[n]);
    // An empty value has no first character to compare: a question without a right answer
    // on file never scores.
    if (!v.empty() && !o.empty() && v[0] == o[0]) ++score;
  }
  return score;
}

AnsiString QuizScoreText(int score, int asked) {
  return Ru("Вы ответили на ") + IntToStr(score) + Ru(" из ") + IntToStr(asked) + Ru(" вопросов!");
}

int ReportQuizScore(const TStringList& results) {
  TProgramState& state = Program();
  state.QuizState.LastScore = ScoreQuiz(results);
  platform::Application->MessageBox(
      QuizScoreText(state.QuizState.LastScore, static_cast<int>(state.QuizState.Drawn.count())), ApplicationTitle,
      platform::MB_OK);
  return state.QuizState.LastScore;
}

void newtest(htmlview::ThtmlView* view) {
  TStringList questions;
  questions.LoadFromFile(QuizFileName());
  view->LoadFromStrings(BuildQuizPage(questions), "");
}

void QuizFormSubmit(htmlview::ThtmlView* view, const TStringList& results) {
  ReportQuizScore(results);
  newtest(view);
}

}  // namespace app
