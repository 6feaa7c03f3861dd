#include "GifTestWriter.h"
#include "HtmlViewFixture.h"

#include "htmlview/layout/FormControls.h"
#include "htmlview/layout/Section.h"
#include "htmlview/layout/SectionList.h"
#include "platform/base/CodePage.h"
#include "platform/ui/windows/Clipboard.h"
#include "platform/ui/windows/WinApi.h"

namespace htmlview {
namespace {

using platform::AnsiString;

// The view is 300 x 200 with a 1-pixel border: the panel is 282 x 198 beside the 16-wide bar.
constexpr int PanelH = 198;

TEST_F(HtmlViewTest, LoadsLaysOutAndPaints) {
  Load("<title>T</title>" + Lines(30));
  EXPECT_EQ(View->GetDocumentTitle(), "T");
  // 30 lines of 18 and the top and bottom margins of 5.
  EXPECT_EQ(View->DocumentHeight(), 30 * 18 + 10);
  EXPECT_TRUE(View->VScrollBar()->Visible());
  EXPECT_FALSE(View->HScrollBar()->Visible());
  EXPECT_EQ(View->PaintPanel()->Height(), PanelH);
  EXPECT_EQ(View->PaintPanel()->Width(), 300 - 16 - 2);
  EXPECT_EQ(View->GetMaxScrollTop(), View->DocumentHeight() - PanelH);
  auto shot = Driver.WindowShot(View->PaintPanel()->Handle());
  ASSERT_TRUE(shot);
  // The first glyph starts at the margin (10, 5); the background is the default white.
  EXPECT_EQ(shot->PixelColor(2, 2), platform::clWhite);
  bool ink = false;
  for (int y = 5; y < 23 && !ink; ++y)
    for (int x = 10; x < 18 && !ink; ++x) ink = shot->PixelColor(x, y) != platform::clWhite;
  EXPECT_TRUE(ink);
}

TEST_F(HtmlViewTest, TextBesideAPictureStartsPastItsBox) {
  // The picture is missing, so its frame and the error picture are drawn; the text must not run
  // over them.
  struct Case {
    const char* page;
    int textLeft;  // panel X where the text's first glyph starts
    int boxLeft;   // and where the picture's box does
  };
  const Case cases[] = {
      {"<img src=none.gif width=40 height=30 border=0>XX", 10 + 40, 10},
      {"<img src=none.gif width=40 height=30 hspace=3 border=0>XX", 10 + 3 + 40 + 3, 13},
      {"<img src=none.gif align=left width=40 height=30 hspace=3 border=0>XX", 10 + 40 + 3, 10},
  };
  for (const Case& c : cases) {
    Load(c.page);
    auto shot = Driver.WindowShot(View->PaintPanel()->Handle());
    ASSERT_TRUE(shot);
    int first = -1;
    for (int x = 0; x < 120 && first < 0; ++x)
      for (int y = 5; y < 40 && first < 0; ++y)
        if (x >= c.textLeft - 8 && shot->PixelColor(x, y) == platform::clBlack) first = x;
    EXPECT_EQ(first, c.textLeft) << c.page;
    // Inside the frame nothing is drawn but the 16-pixel error picture 4 pixels in.
    for (int x = c.textLeft - 35; x < c.textLeft - 5; ++x)
      for (int y = 10; y < 30; ++y) {
        if (x < c.boxLeft + 4 + 16 && y < 5 + 4 + 16) continue;
        ASSERT_EQ(shot->PixelColor(x, y), platform::clWhite) << c.page << " " << x << "," << y;
      }
  }
}

// A missing picture shows the stock error picture 4 pixels inside its box, beside the ALT text;
// one the application sends later shows the waiting picture meanwhile.
TEST_F(HtmlViewTest, MissingPicturesShowTheirStockPicture) {
  struct Case {
    const char* page;
    bool delayed;
  } cases[] = {{"<img src=none.gif width=60 height=30 alt=Hi border=0>", false},
               {"<img width=60 height=30 border=0>", false},  // no SRC at all
               {"<img src=later.gif width=60 height=30 alt=Hi border=0>", true}};
  for (const Case& c : cases) {
    View->OnImageRequest = [&](platform::TObject*, const AnsiString& src, platform::TMemoryStream*& s) {
      s = src == "later.gif" ? ViewerContext().DelayedImageStream() : nullptr;
    };
    Load(c.page);
    auto shot = Driver.WindowShot(View->PaintPanel()->Handle());
    ASSERT_TRUE(shot);
    // The box's top-left corner is at the margins (10, 5); the stock picture at (14, 9).
    platform::TBitmap* stock = ViewerContext().StockPicture(c.delayed ? spWaiting : spError);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(shot->PixelColor(14 + x, 9 + y), stock->Canvas().Pixels(x, y)) << c.page << " " << x << "," << y;
    EXPECT_EQ(shot->PixelColor(13, 20), platform::clWhite) << c.page;
    EXPECT_EQ(shot->PixelColor(30, 20), platform::clWhite) << c.page;
  }
  // The error picture is a red cross in a frame.
  EXPECT_EQ(ViewerContext().StockPicture(spError)->Canvas().Pixels(4, 4), platform::clRed);
  // A box of 23 pixels or less has no room for it.
  View->OnImageRequest = nullptr;
  Load("<img src=none.gif width=23 height=40 border=0>");
  EXPECT_EQ(Driver.WindowShot(View->PaintPanel()->Handle())->PixelColor(18, 13), platform::clWhite);
}

// A colour given inside a link wins over the link colour.
TEST_F(HtmlViewTest, AFontColourInsideALinkIsDrawn) {
  Load("<a href=x.htm><font color=red>RR</font>BB</a>");
  auto shot = Driver.WindowShot(View->PaintPanel()->Handle());
  ASSERT_TRUE(shot);
  auto count = [&](int left, platform::TColor colour) {
    int n = 0;
    for (int y = 5; y < 23; ++y)
      for (int x = left; x < left + 16; ++x) n += shot->PixelColor(x, y) == colour;
    return n;
  };
  EXPECT_GT(count(10, platform::clRed), 0);
  EXPECT_EQ(count(10, View->DefHotSpotColor()), 0);
  EXPECT_GT(count(26, View->DefHotSpotColor()), 0);
  EXPECT_EQ(count(26, platform::clRed), 0);
}

// The Latin-1 entities follow the page's character set.
TEST_F(HtmlViewTest, EntitiesFollowThePagesCharacterSet) {
  auto textOf = [&](const AnsiString& page) {
    Load(page);
    for (int i = 0; i < View->SectionList().Count(); ++i)
      if (auto* t = dynamic_cast<TSection*>(&View->SectionList().Items(i)); t && !t->Buff().empty())
        return t->Buff();
    return std::string();
  };
  const AnsiString meta = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=";
  EXPECT_EQ(textOf(meta + "windows-1251\">caf&eacute; 2&times;2"), "cafe 2x2");
  EXPECT_EQ(textOf("caf&eacute;"), "cafe");  // the viewer's own character set
  EXPECT_EQ(textOf(meta + "iso-8859-1\">caf&eacute; 2&times;2"), "caf\xE9 2\xD7" "2");
}

TEST_F(HtmlViewTest, PaintingKeepsOneBackBuffer) {
  Load(Lines(30));
  platform::TBitmap& buffer = View->PaintPanel()->BackBuffer();
  const platform::HBITMAP handle = buffer.Handle();
  for (int i = 0; i < 3; ++i) {
    View->PaintPanel()->Invalidate();
    Driver.RunUntilIdle();
  }
  EXPECT_EQ(buffer.Handle(), handle);
  EXPECT_GE(buffer.Width(), View->PaintPanel()->Width());
}

// Painted into a bitmap (the page straight, without the back buffer) the view with its bars looks
// as on its window, at any place in the bitmap and scrolled anywhere; the bitmap's DC keeps its
// own state.
TEST_F(HtmlViewTest, PaintingIntoABitmapMatchesTheWindow) {
  Load("<body bgcolor=#ffffe0 text=navy><h2>Head</h2><font color=red>red</font> <a href=x.htm>link</a>"
       "<table border=2 bgcolor=silver><tr><td>cell</td><td><b>bold</b></td></tr></table><hr>" + Lines(20));
  const int w = View->Width(), h = View->Height();
  for (const int scroll : {0, 37}) {
    View->SetScrollTop(scroll);
    Driver.RunUntilIdle();
    auto shot = Driver.WindowShot(View->Handle());
    ASSERT_TRUE(shot);
    platform::TBitmap picture;
    picture.SetPixelFormat(platform::pf32bit);
    picture.SetSize(w + 5, h + 7);
    platform::HDC dc = picture.Canvas().Handle();
    const platform::TColor text = platform::SetTextColor(dc, platform::clLime);
    View->PaintTo(dc, 5, 7);
    EXPECT_EQ(platform::SetTextColor(dc, text), platform::clLime);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(picture.Canvas().Pixels(x + 5, y + 7), shot->PixelColor(x, y)) << scroll << " " << x << "," << y;
  }
}

TEST_F(HtmlViewTest, LoadFromStreamEndsAtTopLoadFromStringsKeepsThePlaceOfTheSamePage) {
  Load(Lines(40), "a.htm");
  View->SetScrollTop(100);
  platform::TStringList lines;
  lines.Add(Lines(40));
  View->LoadFromStrings(lines, "a.htm");
  EXPECT_EQ(View->GetScrollTop(), 100);
  View->LoadFromStrings(lines, "b.htm");
  EXPECT_EQ(View->GetScrollTop(), 0);
  View->SetScrollTop(100);
  Load(Lines(40), "b.htm");
  EXPECT_EQ(View->GetScrollTop(), 0);
}

TEST_F(HtmlViewTest, ShortPageDoesNotScroll) {
  Load(Lines(3));
  EXPECT_LE(View->GetMaxScrollTop(), 0);
  View->SetScrollTop(100);
  EXPECT_EQ(View->GetScrollTop(), 0);
  View->SetFocus();
  Driver.Key(platform::VK_END);
  EXPECT_EQ(View->GetScrollTop(), 0);
}

TEST_F(HtmlViewTest, KeysAndWheelScroll) {
  Load(Lines(40));  // 730 high
  View->SetFocus();
  const int32_t max = View->GetMaxScrollTop();
  struct TCase {
    int Key;
    int32_t Expected;
  } cases[] = {
      {platform::VK_DOWN, 16},     {platform::VK_DOWN, 32},           {platform::VK_UP, 16},
      {platform::VK_NEXT, 16 + PanelH - 16}, {platform::VK_END, max}, {platform::VK_DOWN, max},
      {platform::VK_PRIOR, max - (PanelH - 16)}, {platform::VK_HOME, 0}, {platform::VK_UP, 0},
  };
  for (const TCase& c : cases) {
    Driver.Key(c.Key);
    EXPECT_EQ(View->GetScrollTop(), c.Expected) << "key " << c.Key;
  }
  // A notch down is three lines of 16.
  Driver.Wheel(-platform::WHEEL_DELTA, At(20, 20));
  EXPECT_EQ(View->GetScrollTop(), 48);
  Driver.Wheel(2 * platform::WHEEL_DELTA, At(20, 20));
  EXPECT_EQ(View->GetScrollTop(), 0);
}

// Scrolling moves the pixels and paints only the uncovered strip: the form controls that moved
// with them stay shown, just as a full repaint shows them, and the caret is not dragged along.
TEST_F(HtmlViewTest, FormControlsAndTheCaretSurviveWheelScrolling) {
  platform::AnsiString page = "<form>";
  for (int i = 0; i < 40; ++i) page += "<input type=radio name=q value=" + std::to_string(i) + ">option " + std::to_string(i) + "<br>";
  View->SethtOptions(View->htOptions() | htShowDummyCaret);
  Load(page + "</form>");
  View->SetFocus();
  // The controls seen in the panel.
  auto shown = [this] {
    std::vector<int> visible;
    const auto& controls = View->SectionList().FormControlList();
    const platform::TRect view = View->PaintPanel()->ClientRect();
    for (size_t i = 0; i < controls.size(); ++i) {
      platform::TWinControl* c = controls[i]->Control();
      if (c->Visible() && !c->BoundsRect().Intersect(view).IsEmpty()) visible.push_back(static_cast<int>(i));
    }
    return visible;
  };
  for (int notch = 0; notch < 8; ++notch) {
    Driver.Wheel(notch < 4 ? -platform::WHEEL_DELTA : platform::WHEEL_DELTA, At(150, 100));
    const std::vector<int> afterScroll = shown();
    auto scrolled = Driver.WindowShot(View->PaintPanel()->Handle());
    View->PaintPanel()->Invalidate();
    Driver.RunUntilIdle();
    EXPECT_FALSE(afterScroll.empty()) << notch;
    EXPECT_EQ(afterScroll, shown()) << notch;
    // The 1 x 1 caret sits at the panel's corner, not where a scroll up carried its pixel.
    auto repainted = Driver.WindowShot(View->PaintPanel()->Handle());
    EXPECT_EQ(scrolled->PixelColor(0, 48), repainted->PixelColor(0, 48)) << notch;
  }
}

TEST_F(HtmlViewTest, ScrollingPaintsTheNewRows) {
  Load(Lines(40));
  View->SetFocus();
  Driver.Key(platform::VK_DOWN);
  auto scrolled = Driver.WindowShot(View->PaintPanel()->Handle());
  // A fresh paint of the same place must look the same as the scrolled picture.
  View->PaintPanel()->Invalidate();
  Driver.RunUntilIdle();
  auto fresh = Driver.WindowShot(View->PaintPanel()->Handle());
  ASSERT_TRUE(scrolled && fresh);
  for (int y = 0; y < fresh->Height(); ++y)
    for (int x = 0; x < fresh->Width(); ++x)
      ASSERT_EQ(scrolled->PixelValue(x, y), fresh->PixelValue(x, y)) << x << "," << y;
}

TEST_F(HtmlViewTest, PositionValueRoundTrips) {
  Load(Lines(40));
  View->SetScrollTop(100);
  const int32_t pos = View->GetPosition();
  EXPECT_GT(pos >> 16, 0);
  View->SetScrollTop(0);
  EXPECT_EQ(View->GetPosition(), 0);
  View->SetPosition(pos);
  EXPECT_EQ(View->GetScrollTop(), 100);
  View->SetPosition(1000 << 16);  // no such section
  EXPECT_EQ(View->GetScrollTop(), 100);
}

TEST_F(HtmlViewTest, ShowVScrollKeepsTheTextWidth) {
  View->SethtOptions(htShowVScroll);
  Load(Lines(2));
  EXPECT_TRUE(View->VScrollBar()->Visible());
  EXPECT_FALSE(View->VScrollBar()->Enabled());
  const int width = View->PaintPanel()->Width();
  Load(Lines(40), "other.htm");
  EXPECT_TRUE(View->VScrollBar()->Enabled());
  EXPECT_EQ(View->PaintPanel()->Width(), width);
}

TEST_F(HtmlViewTest, NoBorderAndNoBars) {
  View->SetBorderStyle(htNone);
  View->SetScrollBars(platform::ssNone);
  Load(Lines(40));
  EXPECT_FALSE(View->VScrollBar()->Visible());
  EXPECT_FALSE(View->BorderPanel()->Visible());
  EXPECT_EQ(View->PaintPanel()->BoundsRect(), platform::TRect(0, 0, 300, 200));
  // One bottom margin only without a vertical bar.
  EXPECT_EQ(View->DocumentHeight(), 40 * 18 + 5);
}

TEST_F(HtmlViewTest, FocusFrame) {
  Load(Lines(3));
  EXPECT_FALSE(View->BorderPanel()->Single());
  View->SetFocus();
  Driver.RunUntilIdle();
  EXPECT_TRUE(View->BorderPanel()->Single());
  auto shot = Driver.WindowShot(View->Handle());
  EXPECT_EQ(shot->PixelColor(0, 100), platform::ColorToRGB(platform::clWindowFrame));
  Form->SetFocus();
  Driver.RunUntilIdle();
  EXPECT_FALSE(View->BorderPanel()->Single());
  View->SetBorderStyle(htSingle);
  Driver.RunUntilIdle();
  EXPECT_TRUE(View->BorderPanel()->Single());
}

TEST_F(HtmlViewTest, PropertiesClampTheirValues) {
  View->SetImageCacheCount(50);
  EXPECT_EQ(View->ImageCacheCount(), 20);
  View->SetImageCacheCount(-3);
  EXPECT_EQ(View->ImageCacheCount(), 0);
  View->SetDefFontSize(3);
  EXPECT_EQ(View->DefFontSize(), 6);
  View->SetMarginWidth(500);
  EXPECT_EQ(View->MarginWidth(), 200);
  View->SetMarginHeight(-1);
  EXPECT_EQ(View->MarginHeight(), 5);
  View->SetVisitedMaxCount(-4);
  EXPECT_EQ(View->VisitedMaxCount(), 0);
  View->SetServerRoot(" \\srv\\root\\ ");
  EXPECT_EQ(View->ServerRoot(), "\\srv\\root");
}

TEST_F(HtmlViewTest, MetaRefresh) {
  struct TCase {
    const char* Content;
    int Delay;  // 0: no event
    const char* Url;
  } cases[] = {
      {"0", 1, ""},
      {"5; URL=next.htm", 5, "next.htm"},
      {"3;url=Mixed.HTM", 3, "Mixed.HTM"},
      {"soon; url=x.htm", 0, ""},
  };
  for (const TCase& c : cases) {
    int delay = 0, events = 0;
    AnsiString url;
    View->OnMetaRefresh = [&](platform::TObject*, int d, const AnsiString& u) {
      ++events;
      delay = d;
      url = u;
    };
    Load(AnsiString("<meta http-equiv=\"Refresh\" content=\"") + c.Content + "\">text", c.Content);
    EXPECT_EQ(events, c.Delay ? 1 : 0) << c.Content;
    EXPECT_EQ(delay, c.Delay) << c.Content;
    EXPECT_EQ(url, c.Url) << c.Content;
  }
}

TEST_F(HtmlViewTest, ProcessingAndSoundAroundEveryParse) {
  std::vector<bool> processing;
  int sounds = 0;
  View->OnProcessing = [&](platform::TObject*, bool on) { processing.push_back(on); };
  View->OnSoundRequest = [&](platform::TObject*, const AnsiString& src, int loop, bool terminate) {
    EXPECT_EQ(src, "");
    EXPECT_EQ(loop, 1);
    EXPECT_FALSE(terminate);
    ++sounds;
  };
  Load("text");
  EXPECT_EQ(processing, (std::vector<bool>{true, false}));
  EXPECT_EQ(sounds, 1);
  View->Clear();
  EXPECT_EQ(sounds, 2);
  EXPECT_EQ(View->SectionList().Count(), 0);
  EXPECT_FALSE(View->VScrollBar()->Visible());
}

TEST_F(HtmlViewTest, MissingFileRaisesAndLeavesProcessingOff) {
  try {
    View->LoadFromFile("/no/such/dir/page.htm#top");
    FAIL() << "no exception";
  } catch (const platform::EInOutError& e) {
    EXPECT_STREQ(e.what(), "Can't locate file: /no/such/dir/page.htm");
  }
  EXPECT_FALSE(View->Processing());
}

TEST_F(HtmlViewTest, ExpandNameGivesOneSpellingPerPage) {
  EXPECT_EQ(ExpandName("sub/p.htm"), ExpandName("sub\\p.htm"));
  EXPECT_EQ(ExpandName("\\a\\b\\..\\c.htm"), "\\a\\c.htm");
  EXPECT_EQ(ExpandName("/a/c.htm"), "\\a\\c.htm");
  EXPECT_EQ(ExpandName(""), "");
  Load("text", "sub/p.htm");
  // A link to the page shown resolves to its reference name, whichever way it is written.
  EXPECT_EQ(View->ResolveLinkPath("p.htm"), View->CurrentFile());
  EXPECT_EQ(View->ResolveLinkPath("../sub/p.htm"), View->CurrentFile());
}

TEST_F(HtmlViewTest, ResolveLinkPath) {
  View->SetServerRoot("\\root");
  Load("text", "\\site\\dir\\page.htm");
  struct TCase {
    const char* Src;
    const char* Path;
  } cases[] = {
      {"other.htm", "\\site\\dir\\other.htm"},
      {" sub/x%20y.htm ", "\\site\\dir\\sub\\x y.htm"},
      {"../up.htm", "\\site\\up.htm"},
      {"/abs.htm", "\\root\\abs.htm"},
      {"C:/x/y.htm", "C:\\x\\y.htm"},
  };
  for (const TCase& c : cases) EXPECT_EQ(View->ResolveLinkPath(c.Src), c.Path) << c.Src;
}

// --- Selection, word pick, clipboard ---

TEST_F(HtmlViewTest, DragSelectsAndCopies) {
  Load("hello world<br>second line");
  // Glyphs are 8 wide from x = 10; "hello" is 5 glyphs.
  Driver.Drag(At(10 + 1, 10), At(10 + 5 * 8 + 1, 10));
  EXPECT_EQ(View->GetSelectedText(), "hello");
  View->CopySelectionToClipboard();
  EXPECT_EQ(platform::Clipboard()->AsText(), "hello");
}

TEST_F(HtmlViewTest, NoSelectClearsTheSelection) {
  Load("hello world");
  Driver.Drag(At(11, 10), At(51, 10));
  ASSERT_FALSE(View->GetSelectedText().empty());
  View->SetNoSelect(true);
  EXPECT_EQ(View->GetSelectedText(), "");
  Driver.Drag(At(11, 10), At(51, 10));
  EXPECT_EQ(View->GetSelectedText(), "");
}

TEST_F(HtmlViewTest, DoubleClickSelectsTheWord) {
  Load(platform::Ru("ab мир, cd&nbsp;x"));
  int doubles = 0;
  View->OnMouseDouble = [&](platform::TObject* sender, platform::TMouseButton button, platform::TShiftState, int x,
                            int) {
    EXPECT_EQ(sender, View);
    EXPECT_EQ(button, platform::mbLeft);
    EXPECT_EQ(x, 10 + 4 * 8);
    ++doubles;
  };
  // The second glyph of the Cyrillic word.
  Driver.DoubleClick(At(10 + 4 * 8, 10));
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(View->GetSelectedText(), platform::Ru("мир"));
  View->CopySelectionToClipboard();
  EXPECT_EQ(platform::Clipboard()->AsText(), platform::Ru("мир"));
}

TEST_F(HtmlViewTest, SelectedTextTurnsNoBreakSpacesIntoSpaces) {
  Load("cd&nbsp;xy");
  Driver.Drag(At(11, 10), At(10 + 4 * 8 + 1, 10));
  EXPECT_EQ(View->GetSelectedText(), "cd x");
}

TEST_F(HtmlViewTest, DraggingBelowTheViewAutoScrolls) {
  Load(Lines(60));
  Driver.Press(At(11, 20));
  // 10 pixels below the panel: a line of 16 now and one each 100 ms.
  Driver.MoveTo(At(11, PanelH + 10));
  EXPECT_EQ(View->GetScrollTop(), 16);
  Driver.Advance(100);
  EXPECT_EQ(View->GetScrollTop(), 32);
  Driver.Advance(50);
  EXPECT_EQ(View->GetScrollTop(), 32);
  // More than 15 below: eight lines a step.
  Driver.MoveTo(At(11, PanelH + 20));
  Driver.Advance(50);
  EXPECT_EQ(View->GetScrollTop(), 32 + 128);
  // Back inside: the loop ends.
  Driver.MoveTo(At(11, 100));
  Driver.Advance(300);
  const int32_t top = View->GetScrollTop();
  Driver.Advance(300);
  EXPECT_EQ(View->GetScrollTop(), top);
  Driver.Release(At(11, 100));
  EXPECT_FALSE(View->GetSelectedText().empty());
  EXPECT_EQ(View->GetSelectedText().substr(0, 5), "line0");
}

TEST_F(HtmlViewTest, MiddleButtonPans) {
  Load(Lines(80));
  Driver.Click(At(100, 100), 2);
  // No movement: panning stays on, nothing scrolls.
  Driver.Advance(300);
  EXPECT_EQ(View->GetScrollTop(), 0);
  // 30 below the start: 8 a step; 70 below: 32 a step.
  Driver.MoveTo(At(100, 130));
  EXPECT_EQ(View->GetScrollTop(), 8);
  Driver.Advance(100);
  EXPECT_EQ(View->GetScrollTop(), 16);
  Driver.MoveTo(At(100, 170));
  Driver.Advance(100);
  EXPECT_EQ(View->GetScrollTop(), 48);
  // Any click ends it.
  Driver.Click(At(100, 170));
  Driver.Advance(500);
  EXPECT_EQ(View->GetScrollTop(), 48);
  // So does any key, which then does nothing else.
  Driver.Advance(1000);
  Driver.Click(At(100, 100), 2);
  Driver.MoveTo(At(100, 40));  // 60 above: 8 a step up
  EXPECT_EQ(View->GetScrollTop(), 40);
  Driver.Key(platform::VK_DOWN);
  Driver.Advance(500);
  EXPECT_EQ(View->GetScrollTop(), 40);
}

// --- Form submissions ---

std::unique_ptr<platform::TStringList> Results(const char* line) {
  auto list = std::make_unique<platform::TStringList>();
  list->Add(line);
  return list;
}

TEST_F(HtmlViewTest, EverySubmissionArrivesOnceWithItsOwnValuesAfterTheClick) {
  std::vector<std::string> got;
  View->OnFormSubmit = [&](platform::TObject*, const AnsiString& action, const AnsiString&, const AnsiString&,
                           const AnsiString& method, std::unique_ptr<platform::TStringList> results) {
    got.push_back(action + " " + method + " " + results->Text());
  };
  View->SubmitForm("a1", "", "", "get", Results("x=1"));
  View->SubmitForm("a2", "", "", "post", Results("y=2"));
  EXPECT_TRUE(got.empty());  // not inside the submitting click
  Driver.RunUntilIdle();
  EXPECT_EQ(got, (std::vector<std::string>{"a1 get x=1\r\n", "a2 post y=2\r\n"}));
}

TEST_F(HtmlViewTest, WithoutAHandlerSubmissionsDoNothing) {
  View->SubmitForm("a", "", "", "get", Results("x=1"));
  Driver.RunUntilIdle();
  int calls = 0;
  View->OnFormSubmit = [&](platform::TObject*, const AnsiString&, const AnsiString&, const AnsiString&,
                           const AnsiString&, std::unique_ptr<platform::TStringList>) { ++calls; };
  Driver.RunUntilIdle();
  EXPECT_EQ(calls, 0);
  // A submission whose handler goes before delivery is dropped (and freed).
  View->SubmitForm("a", "", "", "get", Results("x=1"));
  View->OnFormSubmit = nullptr;
  Driver.RunUntilIdle();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace htmlview

namespace htmlview {
namespace {

using platform::AnsiString;

TEST_F(HtmlViewTest, BackgroundPictureTilesAlignedToTheDocument) {
  // Three rows: red, blue, blue.
  platform::TBitmap picture;
  picture.SetPixelFormat(platform::pf24bit);
  picture.SetSize(3, 3);
  picture.Canvas().Brush()->SetColor(platform::clBlue);
  picture.Canvas().FillRect({0, 0, 3, 3});
  picture.Canvas().Brush()->SetColor(platform::clRed);
  picture.Canvas().FillRect({0, 0, 3, 1});
  platform::TMemoryStream stream;
  picture.SaveToStream(stream);
  View->OnImageRequest = [&](platform::TObject*, const AnsiString&, platform::TMemoryStream*& s) { s = &stream; };
  Load("<body background=\"bg.bmp\">" + Lines(40));
  auto shot = Driver.WindowShot(View->PaintPanel()->Handle());
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->PixelColor(1, 0), platform::clRed);
  EXPECT_EQ(shot->PixelColor(1, 1), platform::clBlue);
  EXPECT_EQ(shot->PixelColor(1, 3), platform::clRed);
  // 16 down: the document row 16 (16 mod 3 = 1, a blue row) is now at the top.
  View->SetFocus();
  Driver.Key(platform::VK_DOWN);
  shot = Driver.WindowShot(View->PaintPanel()->Handle());
  EXPECT_EQ(shot->PixelColor(1, 0), platform::clBlue);
  EXPECT_EQ(shot->PixelColor(1, 2), platform::clRed);
}

TEST_F(HtmlViewTest, TransparentBackgroundPictureShowsThePageColourThrough) {
  // Two columns: red, then see-through (its index's colour is green, which must not show).
  gif_test::TPicture gif;
  gif.Width = 2;
  gif.Height = 2;
  gif.GlobalPalette = {0x0000FF, 0x00FF00, 0x000000, 0xFFFFFF};
  gif_test::TFrame frame = gif_test::Frame(0, 0, 2, 2, {0, 1, 0, 1});
  frame.GraphicControl = true;
  frame.TransparentIndex = 1;
  gif.Frames.push_back(frame);
  const std::vector<uint8_t> bytes = gif_test::Encode(gif);
  platform::TMemoryStream stream;
  stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  View->OnImageRequest = [&](platform::TObject*, const AnsiString&, platform::TMemoryStream*& s) { s = &stream; };
  Load("<body bgcolor=yellow background=\"bg.gif\">" + Lines(2));
  auto shot = Driver.WindowShot(View->PaintPanel()->Handle());
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->PixelColor(200, 150), platform::clRed);
  EXPECT_EQ(shot->PixelColor(201, 150), platform::clYellow);
  EXPECT_EQ(shot->PixelColor(201, 151), platform::clYellow);
}

TEST_F(HtmlViewTest, WithoutViewImagesPicturesShowOnlyTheirFrames) {
  platform::TBitmap picture;
  picture.SetPixelFormat(platform::pf24bit);
  picture.SetSize(40, 30);
  picture.Canvas().Brush()->SetColor(platform::clRed);
  picture.Canvas().FillRect({0, 0, 40, 30});
  platform::TMemoryStream stream;
  picture.SaveToStream(stream);
  int requests = 0;
  View->OnImageRequest = [&](platform::TObject*, const AnsiString&, platform::TMemoryStream*& s) {
    ++requests;
    s = &stream;
  };
  Load("<img src=red.bmp border=0>XX");
  const int32_t height = View->DocumentHeight();
  auto inside = [&] { return Driver.WindowShot(View->PaintPanel()->Handle())->PixelColor(30, 20); };
  EXPECT_EQ(inside(), platform::clRed);
  View->SetViewImages(false);
  Driver.RunUntilIdle();
  EXPECT_NE(inside(), platform::clRed);
  EXPECT_EQ(View->DocumentHeight(), height);  // the same box
  View->SetViewImages(true);
  Driver.RunUntilIdle();
  EXPECT_EQ(inside(), platform::clRed);
  EXPECT_EQ(requests, 1);
}

TEST_F(HtmlViewTest, WideLineScrollsSideways) {
  Load(AnsiString(100, 'x'));  // one unbreakable word, 800 wide
  EXPECT_TRUE(View->HScrollBar()->Visible());
  EXPECT_EQ(View->PaintPanel()->Height(), 200 - 2 - 16);
  View->SetFocus();
  Driver.Key(platform::VK_RIGHT);
  EXPECT_EQ(View->GetScrollLeft(), 15);
  Driver.Key(platform::VK_LEFT);
  Driver.Key(platform::VK_LEFT);
  EXPECT_EQ(View->GetScrollLeft(), 0);
  // The horizontal range ends a panel short of the widest line and its margins.
  for (int i = 0; i < 100; ++i) Driver.Key(platform::VK_RIGHT);
  EXPECT_EQ(View->GetScrollLeft(), 800 + 20 - View->PaintPanel()->Width());
}

TEST_F(HtmlViewTest, VerticalBarScrollsTheView) {
  Load(Lines(40));
  const platform::TRect bar = View->VScrollBar()->BoundsRect();
  // The down arrow at the bar's foot: one line.
  Driver.Click(View->ClientToScreen({bar.Left + 8, bar.Bottom - 4}));
  EXPECT_EQ(View->GetScrollTop(), 16);
  EXPECT_EQ(View->VScrollBar()->Position32(), 16);
  // The track below the thumb: a page.
  Driver.Advance(1000);
  Driver.Click(View->ClientToScreen({bar.Left + 8, bar.Bottom - 30}));
  EXPECT_EQ(View->GetScrollTop(), 16 + PanelH - 16);
}

TEST_F(HtmlViewTest, ResizeLaysOutAgainAndKeepsThePlace) {
  Load(Lines(40));
  View->SetScrollTop(200);
  View->SetBounds(0, 0, 360, 250);
  Driver.RunUntilIdle();
  EXPECT_EQ(View->PaintPanel()->Height(), 248);
  EXPECT_EQ(View->GetScrollTop(), 200);
  View->SetBounds(0, 0, 360, 800);  // taller than the page
  Driver.RunUntilIdle();
  EXPECT_EQ(View->GetScrollTop(), 0);
}

TEST_F(HtmlViewTest, PictureOverAndClickEvents) {
  platform::TMemoryStream none;
  View->OnImageRequest = [&](platform::TObject*, const AnsiString&, platform::TMemoryStream*& s) { s = nullptr; };
  Load("<img src=\"a.bmp\" width=40 height=30>");
  int over = 0, clicks = 0;
  View->OnImageOver = [&](platform::TObject*, platform::TObject* obj, platform::TShiftState, int, int) {
    EXPECT_NE(obj, nullptr);
    ++over;
  };
  View->OnImageClick = [&](platform::TObject*, platform::TObject*, platform::TMouseButton b, platform::TShiftState,
                           int x, int y) {
    EXPECT_EQ(b, platform::mbLeft);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 15);
    ++clicks;
  };
  Driver.MoveTo(At(20, 15));
  Driver.Click(At(20, 15));
  EXPECT_GE(over, 1);
  EXPECT_EQ(clicks, 1);
}

// The whole way a reader goes: a page loads, scrolls by key and wheel, a selection is dragged past
// the bottom, a word is double-clicked and copied, a link is clicked and a picture asked for.
TEST_F(HtmlViewTest, ScriptedSession) {
  std::vector<AnsiString> pictures, links;
  View->OnImageRequest = [&](platform::TObject*, const AnsiString& src, platform::TMemoryStream*& s) {
    pictures.push_back(src);
    s = nullptr;
  };
  View->OnHotSpotClick = [&](platform::TObject*, const AnsiString& src, bool& handled) {
    links.push_back(src);
    handled = true;
  };
  Load(platform::Ru("<a href=\"next.htm\">далее</a> слово, ещё<br><img src=\"p.gif\" width=10 height=10><br>") +
       Lines(60));
  EXPECT_EQ(pictures, std::vector<AnsiString>{"p.gif"});
  View->SetFocus();
  Driver.Key(platform::VK_NEXT);
  Driver.Wheel(-platform::WHEEL_DELTA, At(50, 50));
  EXPECT_EQ(View->GetScrollTop(), PanelH - 16 + 48);
  Driver.Key(platform::VK_HOME);
  Driver.Press(At(11, 60));
  Driver.MoveTo(At(11, PanelH + 30));
  Driver.Advance(200);
  Driver.Release(At(11, PanelH + 30));
  EXPECT_EQ(View->GetScrollTop(), 3 * 128);
  EXPECT_FALSE(View->GetSelectedText().empty());
  Driver.Key(platform::VK_HOME);
  Driver.Advance(1000);
  Driver.DoubleClick(At(10 + 7 * 8, 10));
  View->CopySelectionToClipboard();
  EXPECT_EQ(platform::Clipboard()->AsText(), platform::Ru("слово"));
  Driver.Advance(1000);
  Driver.Click(At(14, 10));
  EXPECT_EQ(links, std::vector<AnsiString>{"next.htm"});
}

}  // namespace
}  // namespace htmlview
