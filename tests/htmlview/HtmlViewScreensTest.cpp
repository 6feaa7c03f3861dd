#include "HtmlViewFixture.h"

#include <functional>

namespace htmlview {
namespace {

using platform::AnsiString;

// Paragraphs, rules, a list, a table and a picture floating past its paragraph: a page of
// several screens whose sections hang below their bands.
AnsiString MixedPage() {
  AnsiString page;
  for (int i = 0; i < 12; ++i) {
    page += "<p>paragraph " + std::to_string(i) + " with <b>some</b> words to wrap over the width of the view</p>";
    if (i % 3 == 0) page += "<hr>";
    if (i == 4) page += "<p><img src=\"missing.gif\" align=left width=40 height=260>floated</p>";
    if (i == 6) page += "<ul><li>one<li>two<li>three</ul>";
    if (i == 8) page += "<table border=1><tr><td>cell a</td><td>cell b<br>second</td></tr></table>";
  }
  return page;
}

void ExpectSameShot(const platform::TDib& got, const platform::TDib& want, const std::string& what) {
  ASSERT_EQ(got.Width(), want.Width()) << what;
  ASSERT_EQ(got.Height(), want.Height()) << what;
  for (int y = 0; y < want.Height(); ++y)
    for (int x = 0; x < want.Width(); ++x)
      ASSERT_EQ(got.PixelColor(x, y), want.PixelColor(x, y)) << what << " at " << x << "," << y;
}

class HtmlViewScreensTest : public HtmlViewTest {
protected:
  // The panel as a viewer shows it when the first paint after laying out is at top.
  std::shared_ptr<platform::TDib> FirstPaintAt(const AnsiString& page, int32_t top) {
    platform::TMemoryStream stream;
    stream.Write(page.data(), static_cast<int64_t>(page.size()));
    View->LoadFromStream(stream, "page.htm");
    View->SetScrollTop(top);
    Driver.RunUntilIdle();
    return Driver.WindowShot(View->PaintPanel()->Handle());
  }
};

// Painting screen after screen skips the sections above and below each screen: every screen
// must match the one a viewer paints first, walking every section.
TEST_F(HtmlViewScreensTest, ScreensPaintedInTurnMatchAFirstPaint) {
  const AnsiString page = MixedPage();
  Load(page);
  const int32_t max = View->GetMaxScrollTop();
  ASSERT_GT(max, 3 * 198);
  const std::vector<int32_t> tops{0, 90, 198, 333, 2 * 198, 500, max, 250, 0};
  std::vector<std::shared_ptr<platform::TDib>> inTurn;
  for (int32_t top : tops) {
    View->SetScrollTop(top);
    Driver.RunUntilIdle();
    inTurn.push_back(Driver.WindowShot(View->PaintPanel()->Handle()));
  }
  for (size_t i = 0; i < tops.size(); ++i)
    ExpectSameShot(*inTurn[i], *FirstPaintAt(page, tops[i]), "top " + std::to_string(tops[i]));
}

// A new layout moves the sections: the next paint must not use where they stood before.
TEST_F(HtmlViewScreensTest, ANarrowerViewPaintsTheNewLayout) {
  const AnsiString page = MixedPage();
  Load(page);
  View->SetScrollTop(300);
  Driver.RunUntilIdle();
  View->SetBounds(0, 0, 220, 200);
  Driver.RunUntilIdle();
  View->SetScrollTop(300);
  Driver.RunUntilIdle();
  const auto moved = Driver.WindowShot(View->PaintPanel()->Handle());
  ExpectSameShot(*moved, *FirstPaintAt(page, 300), "after narrowing");
}

// A load lays out what the first screen shows. The rest follows the first paint, or comes as soon
// as anything asks for what lies below, with the answers a whole layout gives.
TEST_F(HtmlViewScreensTest, TheRestOfAPageIsLaidOutAfterTheFirstPaintOrWhenAskedFor) {
  AnsiString page = Lines(40) + "<table><tr>";
  for (int i = 0; i < 201; ++i) page += "<td>x";
  page += "</table>" + Lines(40) + "<a name=end>end</a>";
  AnsiString reported;
  View->SectionList().OnLayoutError = [&](const AnsiString& m) { reported = m; };
  auto loadOnly = [&] {
    View->SetScrollTop(0);
    Driver.RunUntilIdle();
    reported.clear();
    platform::TMemoryStream stream;
    stream.Write(page.data(), static_cast<int64_t>(page.size()));
    View->LoadFromStream(stream, "page.htm");
  };
  loadOnly();
  EXPECT_EQ(reported, "");  // the table lies below the first screen
  Driver.RunUntilIdle();
  EXPECT_EQ(reported, "Table has too many Columns");
  const int32_t height = View->DocumentHeight();
  ASSERT_TRUE(View->PositionTo("end"));
  const int32_t end = View->GetScrollTop();
  ASSERT_GT(end, 40 * 18);

  const struct {
    const char* What;
    std::function<int32_t()> Ask;
    int32_t Expected;
  } asks[] = {
      {"height", [&] { return View->DocumentHeight(); }, height},
      {"anchor", [&] { return View->PositionTo("end") ? View->GetScrollTop() : -1; }, end},
      {"scroll", [&] { View->SetScrollTop(end); return View->GetScrollTop(); }, end},
      {"bottom", [&] {
         const int32_t max = View->GetMaxScrollTop();
         return max + View->PaintPanel()->Height();
       }, height},
  };
  for (const auto& ask : asks) {
    loadOnly();
    EXPECT_EQ(ask.Ask(), ask.Expected) << ask.What;
    EXPECT_EQ(reported, "Table has too many Columns") << ask.What;
  }
}

}  // namespace
}  // namespace htmlview
