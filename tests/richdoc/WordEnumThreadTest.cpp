// Live spelling: the word thread walks the view's document on the virtual clock, asks a fake
// spelling handler about each word and marks the misspelled ones; it pauses, continues after a
// quiet 50 ms and stops when the view goes.
#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DocViewFixture.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/spell/DVWordEnumThread.h"

namespace richdoc {

using namespace platform;

namespace {

// A thread-safe fake dictionary: words in Bad are misspelled; every question is recorded.
struct TFakeSpeller {
  std::set<AnsiString> Bad;
  std::mutex Lock;
  std::vector<AnsiString> Asked;
  std::vector<int> Styles;
  void Attach(TCustomDocView& view) {
    view.OnSpellingCheck = [this](TObject*, const AnsiString& word, bool& misspelled, int styleNo) {
      std::lock_guard lock(Lock);
      Asked.push_back(word);
      Styles.push_back(styleNo);
      misspelled = Bad.count(word) != 0;
    };
  }
  std::vector<AnsiString> Questions() {
    std::lock_guard lock(Lock);
    return Asked;
  }
};

std::vector<std::pair<int, int>> Marks(const TCustomDVItemInfo& item) {
  std::vector<std::pair<int, int>> r;
  if (const auto* painters = item.WordPainters())
    for (const auto& p : *painters)
      if (const auto* m = dynamic_cast<const TDVWordMisspellPainter*>(p.get())) r.emplace_back(m->WordStart, m->WordLength);
  return r;
}

AnsiString Utf16(const std::u16string& s) {
  AnsiString r;
  for (char16_t c : s) {
    r.push_back(static_cast<char>(c & 0xFF));
    r.push_back(static_cast<char>(c >> 8));
  }
  return r;
}

}  // namespace

class WordEnumThreadTest : public DocViewTest {
protected:
  void SetUp() override {
    DocViewTest::SetUp();
    // A Unicode text style.
    TFontInfo& wide = *Sheet->TextStyles().Add();
    wide.Assign(Sheet->TextStyles().Items(0));
    wide.SetUnicode(true);
    WideStyle = Sheet->TextStyles().Count() - 1;
    View->ClearDocument();
    View->AddTextParagraph("Helo wrold, it's 'fine' and 'wrold'", 0);
    View->AddTextParagraph("http://wrold.example/helo", 1);  // a link that is an address
    View->AddTextParagraph("helo", 1);                      // a link that is not
    View->Data()->AddText(Utf16(u"\u041f\u0440\u044e\u0432\u0435\u0442 \u043c\u0438\u0440 Helo"), WideStyle, 0);
    View->FormatDocument();
    Driver.RunUntilIdle();
    Speller.Bad = {"Helo", "wrold", "helo", "it's", "\xEC\xE8\xF0"};  // "мир" in code page 1251
    Speller.Attach(*View);
  }
  // Lets the worker run until it waits again, then applies the marks it posted.
  void Run(uint32_t ms) {
    Driver.Advance(ms);
    Driver.RunUntilIdle();
  }
  TDVWordEnumThread& Thread() { return *View->WordEnumThread(); }

  TFakeSpeller Speller;
  int WideStyle = 0;
};

TEST_F(WordEnumThreadTest, MarksTheMisspelledWordsOfEachItem) {
  View->StartLiveSpelling();
  ASSERT_NE(View->WordEnumThread(), nullptr);
  Run(60);
  EXPECT_TRUE(Thread().Idle());
  // Apostrophes inside a word stay, those around it go; the address is never asked about.
  EXPECT_EQ(Speller.Questions(), (std::vector<AnsiString>{"Helo", "wrold", "it's", "fine", "and", "wrold", "helo",
                                                         "\xCF\xF0\xFE\xE2\xE5\xF2", "\xEC\xE8\xF0", "Helo"}));
  EXPECT_EQ(Marks(*View->GetItem(0)), (std::vector<std::pair<int, int>>{{1, 4}, {6, 5}, {13, 4}, {30, 5}}));
  EXPECT_TRUE(Marks(*View->GetItem(1)).empty());
  EXPECT_EQ(Marks(*View->GetItem(2)), (std::vector<std::pair<int, int>>{{1, 4}}));
  // Offsets of the Unicode item count its characters, not its bytes.
  EXPECT_EQ(Marks(*View->GetItem(3)), (std::vector<std::pair<int, int>>{{8, 3}, {12, 4}}));
  for (int i = 0; i < View->GetItemCount(); ++i) EXPECT_EQ(View->GetItem(i)->ItemState & 1, 1) << i;
  EXPECT_EQ(Speller.Styles.back(), WideStyle);
}

TEST_F(WordEnumThreadTest, MarkedWordsAreUnderlinedInTheLiveSpellingColour) {
  View->StartLiveSpelling();
  Run(60);
  auto shot = Shot();
  // "Helo" takes x 5..37 of the first line (8 pixels a character), "fine" x 149..181.
  const TColor wave = Sheet->LiveSpellingColor();
  EXPECT_GT(Count(*shot, {5, 5, 37, 21}, wave), 10);
  EXPECT_EQ(Count(*shot, {149, 5, 181, 21}, wave), 0);
}

TEST_F(WordEnumThreadTest, StartsOnlyWithAHandlerAndAStyleSheet) {
  View->OnSpellingCheck = nullptr;
  View->StartLiveSpelling();
  EXPECT_EQ(View->WordEnumThread(), nullptr);
  Speller.Attach(*View);
  View->SetStyle(nullptr);
  View->StartLiveSpelling();
  EXPECT_EQ(View->WordEnumThread(), nullptr);
}

TEST_F(WordEnumThreadTest, WaitsForAQuiet50ms) {
  View->StartLiveSpelling();
  Run(30);
  Thread().ContinueDelayed();  // an edit 30 ms in
  Run(30);
  EXPECT_TRUE(Speller.Questions().empty());
  Run(30);
  EXPECT_EQ(Speller.Questions().size(), 10u);
  EXPECT_TRUE(Thread().Idle());
  // A continue at the end of the walk wakes it: the edited item is asked about again.
  Thread().Pause(false);
  View->GetItem(2)->ItemState = 0;
  Thread().SetResumePosition(View->Data(), 2, 0);
  Thread().ContinueDelayed();
  Run(60);
  EXPECT_EQ(Speller.Questions().size(), 11u);
}

TEST_F(WordEnumThreadTest, PauseHoldsTheWorkerAndResetClearsTheCurrentItem) {
  View->StartLiveSpelling();
  Thread().Pause(false);
  EXPECT_EQ(Thread().State(), TDVWordEnumThread::wsStopAcknowledged);
  Run(500);
  EXPECT_TRUE(Speller.Questions().empty());
  Thread().ContinueDelayed();
  Run(60);
  EXPECT_EQ(Speller.Questions().size(), 10u);

  // Once through, a continue re-reads nothing that was checked.
  Thread().Pause(false);
  Thread().ContinueDelayed();
  Run(60);
  EXPECT_EQ(Speller.Questions().size(), 10u);

  // Restarting at an edited item it has passed clears that item and checks it again.
  Thread().Pause(false);
  Thread().SetModifiedWord(true);
  Thread().RestartAtItem(View->Data(), 2);
  EXPECT_TRUE(Marks(*View->GetItem(2)).empty());
  EXPECT_EQ(View->GetItem(2)->ItemState & 1, 0);
  Thread().ContinueDelayed();
  Run(60);
  // Only that item: the ones after it are still checked.
  const auto asked = Speller.Questions();
  EXPECT_EQ(std::vector<AnsiString>(asked.begin() + 10, asked.end()), std::vector<AnsiString>{"helo"});
  EXPECT_EQ(Marks(*View->GetItem(2)), (std::vector<std::pair<int, int>>{{1, 4}}));
}

TEST_F(WordEnumThreadTest, ResumePositionKeepsTheEarliest) {
  View->StartLiveSpelling();
  Thread().Pause(false);
  TCustomDVData* data = View->Data();
  Thread().SetResumePosition(data, 2, 3);
  Thread().SetResumePosition(data, 3, 1);  // later: kept out
  Thread().SetResumePosition(data, 2, 1);  // earlier offset: taken
  EXPECT_TRUE(Thread().IsPassed(data, 0));
  EXPECT_FALSE(Thread().IsPassed(data, 1));
  Thread().Pause(true);  // the position is dropped
  Thread().ContinueDelayed();
  Run(60);
  EXPECT_EQ(Speller.Questions().size(), 10u);
}

TEST_F(WordEnumThreadTest, StopsWhenTheViewGoesWhileWorking) {
  View->StartLiveSpelling();
  Run(60);
  Thread().Pause(false);
  View->ClearDocument();  // stops live spelling first
  EXPECT_EQ(View->WordEnumThread(), nullptr);
  View->AddTextParagraph("wrold wrold wrold", 0);
  View->StartLiveSpelling();
  Driver.Advance(60);  // the worker has walked; its marks wait in the queue
  delete View;
  View = nullptr;
  Driver.RunUntilIdle();
}

TEST_F(WordEnumThreadTest, FinishEndsTheWorker) {
  View->StartLiveSpelling();
  Run(60);
  Thread().Finish();
  EXPECT_EQ(Thread().State(), TDVWordEnumThread::wsFinished);
  Thread().ContinueDelayed();  // nothing more after the end
  Thread().Pause(true);
  Run(60);
  EXPECT_EQ(Speller.Questions().size(), 10u);
  View->StopLiveSpelling();
  EXPECT_EQ(View->WordEnumThread(), nullptr);
}

}  // namespace richdoc
