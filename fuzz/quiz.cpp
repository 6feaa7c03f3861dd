// fuzz-library: app
// The quiz: the input read as a question file builds a page (never more than 30 questions,
// five lines each, around the fixed head and foot, the right answer kept inside its attribute),
// and read as a submitted form it scores 0..30.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/ProgramState.h"
#include "app/Quiz.h"
#include "platform/base/StringList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace app;
  platform::TStringList lines;
  lines.SetText(std::string_view(reinterpret_cast<const char*>(data), size));
  const platform::TStringList page = BuildQuizPage(lines);
  const int asked = static_cast<int>(Program().QuizState.Drawn.count());
  if (asked > QuizQuestions || asked != std::min(QuizQuestions, QuizQuestionsIn(lines))) std::abort();
  if (page.Count() != 3 + asked * 5 + 1) std::abort();
  if (asked > 0 && !Program().QuizState.Drawn[0]) std::abort();
  // The right answer stays inside its attribute value: its line holds just the two quotes of
  // the value and no markup of its own.
  for (int n = 0; n < asked; ++n) {
    const platform::AnsiString& hidden = page[3 + n * 5 + 4];
    if (std::count(hidden.begin(), hidden.end(), '"') != 2 || std::count(hidden.begin(), hidden.end(), '<') != 2)
      std::abort();
  }
  const int score = ScoreQuiz(lines);
  if (score < 0 || score > QuizQuestions) std::abort();
  Program().Reset();
  return 0;
}
