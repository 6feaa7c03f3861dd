/*
 * Checks an image object from reading its attributes to painting, hit testing, animation and its
 * hold on the picture cache. Most tests build a page, fill a section, hand it to the page's list,
 * lay it out at a given width and then read positions, pixels or links; a few drive an image
 * object directly through DrawLogic. Drawing positions are read after layout, and the picture is
 * requested through the list's handler. The viewer context with its picture cache is reached
 * through a free function rather than through the page, so the page resets it at both ends of its
 * life.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PictureLoadTestUtil.h"
#include "htmlview/images/GifImage.h"
#include "htmlview/images/ImageCache.h"
#include "htmlview/layout/Section.h"
#include "htmlview/layout/SectionList.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/TestFont.h"

using namespace htmlview;
using platform::AnsiString;

namespace {

TAttributeList Attrs(std::initializer_list<TAttribute> list) {
  TAttributeList a;
  for (const TAttribute& x : list) a.Add(x);
  return a;
}

// A document whose pictures are all the 4 x 4 blue test bitmap; test font lines of 18.
struct TPage {
  TSectionList List;
  platform::TBitmap Bitmap;
  // Owns the streams handed out by the request handler as raw pointers. Holding them by unique_ptr
  // keeps their addresses steady while the vector grows with further requests.
  std::vector<std::unique_ptr<platform::TMemoryStream>> Streams;
  std::unique_ptr<TMyFont> Font = std::make_unique<TMyFont>();
  TPage() {
    ResetViewerContext(32);
    const AnsiString face(platform::TestFontName);
    List.ApplyFonts(face, face, platform::DEFAULT_CHARSET, platform::clBlack, platform::clBlue,
                    platform::clPurple, platform::clRed, true, platform::clWhite, 12);
    // The requested name is ignored, so pictures with different SRC values show the same bitmap.
    // The lambda holds this, so the page must stay where it was built.
    List.OnImageRequest = [this](platform::TObject*, const AnsiString&, platform::TMemoryStream*& stream) {
      Streams.push_back(picture_test::Stream(picture_test::Bmp(platform::clBlue)));
      stream = Streams.back().get();
    };
    Font->SetName(face);
    Font->SetNormalSize(12, 12);
    Bitmap.SetPixelFormat(platform::pf32bit);
    Bitmap.SetWidth(200);
    Bitmap.SetHeight(120);
    // Pixels nobody draws on have to read white: the floating picture test looks for white in the
    // gap between picture and text.
    Canvas()->Brush()->SetColor(platform::clWhite);
    Canvas()->FillRect({0, 0, 200, 120});
  }
  ~TPage() { ResetViewerContext(); }
  platform::TCanvas* Canvas() { return &Bitmap.Canvas(); }
  // A section to fill, then to Add.
  std::unique_ptr<TSection> Section(const TUrlTarget* link = nullptr) {
    return std::make_unique<TSection>(&List, 0, *Font, link, jsLeft);
  }
  TSection& Add(std::unique_ptr<TSection> s) {
    // The reference is taken before the move, because s is null afterwards. The section itself
    // does not move, so references to it and to its images go on working once the list owns it.
    TSection& ref = *s;
    List.Add(std::move(s));
    return ref;
  }
  static TokenObj Token(const AnsiString& text) {
    TokenObj t;
    t.AddRun(text.data(), text.size(), 0);
    return t;
  }
  // Returns the laid-out height, which tests compare with sums of line heights, such as 54 for
  // three lines of 18. The cursor and widest line that DoLayout reports are dropped.
  int32_t LayOut(int width) {
    int32_t curs = 0, maxWidth = 0;
    return List.DoLayout(Canvas(), 0, curs, maxWidth, width);
  }
};

TEST(ImageObjTest, Attributes) {
  // Each attribute carries its symbol, its number and its raw text. No section list is needed to
  // read them. HSPACE -60 comes out as 40 while VSPACE 3 stays 3, and " #nav " loses its blanks
  // and hash and is upper-cased to NAV, the form in which a map's name is compared.
  TImageObj a(nullptr, 0,
              Attrs({{SrcAttr, 0, " a.gif "}, {AlignAttr, 0, "absmiddle"}, {HSpaceAttr, -60, "-60"},
                     {VSpaceAttr, 3, "3"}, {UseMapAttr, 0, " #nav "}, {BorderAttr, 0, "0"}, {ActiveAttr, 0, ""}}));
  EXPECT_EQ(a.Source, "a.gif");
  EXPECT_EQ(a.ObjAlign, iaMiddle);
  EXPECT_EQ(a.HSpace, 40);
  EXPECT_EQ(a.VSpace, 3);
  EXPECT_TRUE(a.UseMap);
  EXPECT_EQ(a.MapName, "NAV");
  EXPECT_TRUE(a.NoBorder);
  EXPECT_TRUE(a.Active);
  // Alignment is matched whatever its case, and a height of 0 is raised to 1.
  TImageObj left(nullptr, 0, Attrs({{AlignAttr, 0, "LEFT"}, {WidthAttr, 50, "50%"}, {HeightAttr, 0, "0"}}));
  EXPECT_TRUE(left.Floating());
  EXPECT_EQ(left.HSpace, 5);  // the default beside a floating picture
  EXPECT_TRUE(left.PercentWidth);
  EXPECT_EQ(left.SpecHeight, 1);
  // A percentage above 100 is not taken: 150% leaves SpecWidth at -1. A picture that does not
  // float gets no default HSPACE.
  TImageObj plain(nullptr, 0, Attrs({{AlignAttr, 0, "baseline"}, {WidthAttr, 150, "150%"}}));
  EXPECT_EQ(plain.ObjAlign, iaBottom);
  EXPECT_EQ(plain.HSpace, 0);
  EXPECT_EQ(plain.SpecWidth, -1);
}

TEST(ImageObjTest, SizesFromAttributesAndThePicture) {
  struct TCase {
    const char* Name;
    // The array behind each list lives as long as cases does, since initializing the aggregate in
    // place extends it. A TCase copied to somewhere longer-lived would point at a dead array.
    std::initializer_list<TAttribute> Attrs;
    bool InLink;
    int32_t Width, Height;
  } cases[] = {
      {"natural", {}, false, 4, 4},
      {"width scales height", {{WidthAttr, 8, "8"}}, false, 8, 8},
      {"height scales width", {{HeightAttr, 12, "12"}}, false, 12, 12},
      {"both", {{WidthAttr, 10, "10"}, {HeightAttr, 6, "6"}}, false, 10, 6},
      {"percent of the room", {{WidthAttr, 50, "50%"}}, false, 50, 4},
      {"link border", {}, true, 6, 6},
      {"no border", {{BorderAttr, 0, "0"}}, true, 4, 4},
  };
  for (const TCase& c : cases) {
    TPage page;
    TAttributeList all = Attrs({{SrcAttr, 0, "pic.bmp"}});
    for (const TAttribute& a : c.Attrs) all.Add(a);
    TImageObj sized(&page.List, 0, all);
    // No section is involved here to mark the image as part of a link, so the test does it, before
    // DrawLogic works out the size.
    sized.InLink = c.InLink;
    sized.DrawLogic(page.Canvas(), 100);
    EXPECT_TRUE(sized.HasPicture()) << c.Name;
    EXPECT_EQ(sized.ImageWidth(), c.Width) << c.Name;
    EXPECT_EQ(sized.ImageHeight(), c.Height) << c.Name;
  }
}

TEST(ImageObjTest, WithoutAPictureAnAltBox) {
  TPage page;
  // With no SRC there is nothing to request, so the box is sized from the ALT text.
  TImageObj alt(&page.List, 0, Attrs({{AltAttr, 0, "Map"}}));
  alt.DrawLogic(page.Canvas(), 100);
  EXPECT_FALSE(alt.HasPicture());
  // The expected size is measured afresh, so the canvas must first have the font the alt box is
  // measured in.
  page.Canvas()->Font()->SetName("Arial");
  page.Canvas()->Font()->SetSize(8);
  EXPECT_EQ(alt.ImageWidth(), page.Canvas()->TextWidth("Map") + 2 + 24);
  EXPECT_EQ(alt.ImageHeight(), std::max(24, page.Canvas()->TextHeight("A")));
  // With both sizes given, the text no longer counts: the box stays 10 x 7 although "Map" needs
  // more.
  TImageObj fixed(&page.List, 0, Attrs({{AltAttr, 0, "Map"}, {WidthAttr, 10, "10"}, {HeightAttr, 7, "7"}}));
  fixed.DrawLogic(page.Canvas(), 100);
  EXPECT_EQ(fixed.ImageWidth(), 10);
  EXPECT_EQ(fixed.ImageHeight(), 7);
}

TEST(ImageObjTest, ALeftPictureAtTheStartNarrowsTheFirstLines) {
  TPage page;
  auto filled = page.Section();
  filled->AddImage(Attrs({{SrcAttr, 0, "pic.bmp"}, {AlignAttr, 0, "left"}, {WidthAttr, 20, "20"}, {HeightAttr, 30, "30"}}),
                   0, false);
  filled->AddText(TPage::Token("aaaa bbbb cccc dddd eeee ffff"), false);
  TSection& s = page.Add(std::move(filled));
  // The lines start at 0, 18 and 36. The picture is 30 high, so it narrows the first two and the
  // third gets the full width.
  EXPECT_EQ(page.LayOut(100), 54);
  ASSERT_EQ(s.Lines().size(), 3u);
  EXPECT_EQ(s.Lines()[0].LineX, 25);  // 20 + the default HSPACE of 5
  EXPECT_EQ(s.Lines()[1].LineX, 25);
  EXPECT_EQ(s.Lines()[2].LineX, 0);
  // The picture takes position 0 and the text starts at 1. Beside the picture 100 - 25 = 75 pixels
  // hold nine cells of 8, "aaaa bbbb", and the blank after them stays with the line: 1 + 10 = 11,
  // then 11 + 10 = 21.
  EXPECT_EQ(s.LineStarts(), (std::vector<int>{0, 11, 21}));
  EXPECT_EQ(s.Images()[0]->DrawX, 0);
  EXPECT_EQ(s.Images()[0]->DrawY, 0);
  int32_t mn = 0, mx = 0;
  s.MeasureWidths(page.Canvas(), mn, mx);
  // The narrowest layout must fit one word of four cells beside the picture, the widest all 29
  // characters on one line; both add the picture's 20 and its HSPACE of 5.
  EXPECT_EQ(mn, 32 + 25);
  EXPECT_EQ(mx, 29 * 8 + 25);
  page.List.DoPaint(page.Canvas(), {0, 0, 200, 120}, 0);
  EXPECT_EQ(page.Canvas()->Pixels(10, 10), platform::clBlue);
  EXPECT_EQ(page.Canvas()->Pixels(22, 10), platform::clWhite);  // HSPACE
  EXPECT_EQ(page.Canvas()->Pixels(26, 10), platform::clBlack);  // text
}

TEST(ImageObjTest, InlinePicturesExtendTheirLine) {
  struct TCase {
    const char* Align;
    int32_t Height, DrawY;
  } cases[] = {{"bottom", 18 + 25, 0}, {"top", 40, 0}, {"middle", 40, 0}};
  for (const TCase& c : cases) {
    TPage page;
    auto filled = page.Section();
    filled->AddText(TPage::Token("ab "), false);
    filled->AddImage(
        Attrs({{SrcAttr, 0, "pic.bmp"}, {AlignAttr, 0, c.Align}, {WidthAttr, 10, "10"}, {HeightAttr, 40, "40"}}), 3,
        false);
    filled->AddText(TPage::Token(" cd"), false);
    TSection& s = page.Add(std::move(filled));
    EXPECT_EQ(page.LayOut(200), c.Height) << c.Align;
    const TImageObj& image = *s.Images()[0];
    // "ab " is three cells of 8, so the picture covers x 24 to 33: 26 hits it and 40 does not.
    EXPECT_EQ(image.DrawX, 24) << c.Align;
    EXPECT_EQ(image.DrawY, c.DrawY) << c.Align;
    platform::TObject* obj = nullptr;
    EXPECT_TRUE(page.List.ObjectAt(26, 5, obj)) << c.Align;
    EXPECT_EQ(obj, &image);
    EXPECT_FALSE(page.List.ObjectAt(40, 5, obj)) << c.Align;
    // The text after the picture starts past its box.
    EXPECT_EQ(page.List.CursorAt(page.Canvas(), 44, s.Lines()[0].Height - 2), 5) << c.Align;
  }
}

TEST(ImageObjTest, APictureInALinkAnswersWithTheLink) {
  TPage page;
  TUrlTarget link("next.htm", "");
  auto filled = page.Section(&link);
  // AddImage returns the object the section keeps, so this reference can still be used after the
  // section has gone to the list.
  TImageObj& image = filled->AddImage(Attrs({{SrcAttr, 0, "pic.bmp"}}), 0, false);
  page.Add(std::move(filled));
  page.LayOut(200);
  EXPECT_EQ(image.ImageWidth(), 6);
  TLinkHit hit;
  ASSERT_TRUE(page.List.LinkAt(image.DrawX + 2, image.DrawY + 2, hit));
  EXPECT_EQ(hit.Image, &image);
  EXPECT_EQ(hit.Target->Url, "next.htm");
  page.List.DoPaint(page.Canvas(), {0, 0, 200, 120}, 0);
  EXPECT_EQ(page.Canvas()->Pixels(image.DrawX, image.DrawY), platform::clBlue);  // the border, in the link colour
}

TEST(ImageObjTest, ServerAndClientImageMaps) {
  TPage page;
  TUrlTarget link("map.cgi", "main");
  auto filled = page.Section(&link);
  // BORDER 0 keeps the picture's corner at the drawing position, so a point 3 right and 4 down is
  // sent as "?3,4" with no border to take off.
  TImageObj& server = filled->AddImage(Attrs({{SrcAttr, 0, "pic.bmp"}, {IsMapAttr, 0, ""}, {BorderAttr, 0, "0"},
                                              {WidthAttr, 20, "20"}, {HeightAttr, 20, "20"}}),
                                       0, false);
  TImageObj& client = filled->AddImage(Attrs({{SrcAttr, 0, "pic.bmp"}, {UseMapAttr, 0, "#nav"}, {BorderAttr, 0, "0"},
                                              {WidthAttr, 20, "20"}, {HeightAttr, 20, "20"}}),
                                       1, false);
  page.Add(std::move(filled));
  auto map = std::make_unique<TMapItem>();
  // Must equal the name the image made out of "#nav", or the image finds no areas.
  map->MapName = "NAV";
  map->AddArea(Attrs({{HrefAttr, 0, "left.htm"}, {CoordsAttr, 0, "0,0,10,20"}}));
  page.List.MapList().push_back(std::move(map));
  page.LayOut(200);
  TLinkHit hit;
  ASSERT_TRUE(page.List.LinkAt(server.DrawX + 3, server.DrawY + 4, hit));
  EXPECT_EQ(hit.Target->Url, "map.cgi?3,4");
  EXPECT_EQ(hit.Target->Target, "main");
  EXPECT_EQ(link.Url, "map.cgi");  // the section's link is not changed
  ASSERT_TRUE(page.List.LinkAt(client.DrawX + 5, client.DrawY + 5, hit));
  EXPECT_EQ(hit.Target->Url, "left.htm");
  // The area ends at x 10 of a picture 20 wide. A miss gives no link at all, even though the
  // section has one of its own.
  EXPECT_FALSE(page.List.LinkAt(client.DrawX + 15, client.DrawY + 5, hit));  // no area there
}

TEST(ImageObjTest, EachAnimatedPictureRunsOnItsOwnAndActiveOnesWaitForTheMouse) {
  TPage page;
  // Set before the layout, which is when the pictures are requested. Otherwise the page's handler
  // would deliver the still bitmap and Gif() would be null.
  page.List.OnImageRequest = [&page](platform::TObject*, const AnsiString&, platform::TMemoryStream*& stream) {
    page.Streams.push_back(picture_test::Stream(picture_test::Gif(-1, 3)));
    stream = page.Streams.back().get();
  };
  auto filled = page.Section();
  TImageObj& a = filled->AddImage(Attrs({{SrcAttr, 0, "anim.gif"}}), 0, false);
  TImageObj& b = filled->AddImage(Attrs({{SrcAttr, 0, "anim.gif"}, {ActiveAttr, 0, ""}}), 1, false);
  page.Add(std::move(filled));
  page.LayOut(200);
  ASSERT_NE(a.Gif(), nullptr);
  ASSERT_NE(b.Gif(), nullptr);
  // Both images name the same source, yet each has its own animation, so stopping one cannot stop
  // the other.
  EXPECT_NE(a.Gif(), b.Gif());
  EXPECT_EQ(page.List.AGifList(), (std::vector<TGIFImage*>{a.Gif(), b.Gif()}));
  EXPECT_TRUE(a.Gif()->Animate());
  EXPECT_FALSE(b.Gif()->Animate());
  b.SetHover(true);
  EXPECT_TRUE(b.Gif()->Animate());
  b.SetHover(false);
  EXPECT_FALSE(b.Gif()->Animate());
  EXPECT_EQ(a.ImageWidth(), 2);
}

TEST(ImageObjTest, APictureDroppedOnItsOwnLeavesTheAnimationList) {
  TPage page;
  page.List.OnImageRequest = [&page](platform::TObject*, const AnsiString&, platform::TMemoryStream*& stream) {
    page.Streams.push_back(picture_test::Stream(picture_test::Gif(-1, 3)));
    stream = page.Streams.back().get();
  };
  // Declared after the page, so it is destroyed first even when an assertion leaves the test
  // early.
  auto image = std::make_unique<TImageObj>(&page.List, 0, Attrs({{SrcAttr, 0, "anim.gif"}}));
  image->DrawLogic(page.Canvas(), 200);
  ASSERT_NE(image->Gif(), nullptr);
  EXPECT_EQ(page.List.AGifList(), (std::vector<TGIFImage*>{image->Gif()}));
  // The animation list holds plain pointers, so an image destroyed outside its section has to take
  // its entry out; a leftover one would point at freed memory.
  image.reset();
  EXPECT_TRUE(page.List.AGifList().empty());
}

// The cache keeps a picture while a page shows it: the pictures of a page that is gone are
// unused, and age out as later pages are read.
TEST(ImageObjTest, APictureGoneWithItsPageLeavesTheCache) {
  TPage page;
  auto filled = page.Section();
  filled->AddImage(Attrs({{SrcAttr, 0, "pic.bmp"}}), 0, false);
  // The blank and the different case lead to the same cache key, PIC.BMP, so the two images count
  // as two users of one entry.
  filled->AddImage(Attrs({{SrcAttr, 0, " PIC.bmp"}}), 1, false);
  page.Add(std::move(filled));
  page.LayOut(200);
  TStringBitmapList& cache = ViewerContext().BitmapList();
  ASSERT_NE(cache.Find("PIC.BMP"), nullptr);
  EXPECT_EQ(cache.Find("PIC.BMP")->UserCount, 2);
  page.List.Clear();
  // Losing its last user does not remove an entry; it stays findable until ageing drops it.
  EXPECT_EQ(cache.Find("PIC.BMP")->UserCount, 0);
  // With a maximum age of 0, a single round of ageing is enough to drop an unused picture.
  cache.SetMaxAge(0);
  cache.AgeAll();
  EXPECT_EQ(cache.Count(), 0);
}

}  // namespace
