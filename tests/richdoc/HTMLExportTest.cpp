// HTML export with font tags and with a style sheet: head, paragraphs, lists, links, anchors,
// escaping, the parts a caller asks for, and pictures written beside the page.
#include "ExportFixture.h"
#include "TempDir.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "richdoc/export/HTMLExport.h"
#include "richdoc/background/DVBackground.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/text/ItemText.h"

namespace richdoc {
namespace {

using platform::AnsiString;
using platform::Ru;

// Exports small in-memory documents through DocumentToHTML and looks for exact pieces of markup in
// the string it returns. A test fills Doc, adjusts Params and then calls HTML(), which points the
// export at the temporary directory, so pictures land in Dir and can be read back. Params outlives
// a single export and the export writes to it: ImageSaveNo keeps the last picture number used, so
// a second HTML() in the same test numbers its pictures on from the first. Reordering exports
// therefore changes the file names to expect.
class HTMLExportTest : public ExportTest {
protected:
  std::string HTML(bool css) {
    Params.Path = Dir.Program("");
    return DocumentToHTML(*Doc, Params, css);
  }
  // Paragraphs, a link, a named checkpoint, a two-item list, a rule, a picture and Unicode text.
  void BuildSample() {
    // The markers added further down need a list style to refer to, so it comes before any item.
    AddList(1, dvlstDecimal);
    // Text style 3 has to be Unicode before the raw Unicode text below is added in it; otherwise
    // its bytes would be read as 8-bit characters.
    Sheet->TextStyles().Items(3)->SetUnicode(true);
    Params.Title = "Sample <page> & \"more\"";
    // A pending checkpoint belongs to the item added next, which is why its anchor is expected
    // directly before "Plain".
    Doc->CreatePendingCheckpoint("start \"here\"", false, TDVTag{});
    Doc->AddText("Plain  text & <tags>", 0, 0);
    AddLink("a link", "page.htm?a=1&b=\"2\"");
    Doc->AddText(Ru("Ёлка"), 2, 1);
    Doc->AddText(WideToRawUnicode(u"\u03B1\u4E2D"), 3, -1);
    AddMarker(0, 0);
    // Paragraph number -1 keeps the text in the paragraph the marker opened, so marker and text
    // share one LI.
    Doc->AddText("one", 0, -1);
    AddMarker(0, 0);
    Doc->AddText("two", 0, -1);
    auto rule = std::make_unique<TDVBreakItemInfo>();
    rule->Color = platform::clRed;
    Doc->AddItem("", std::move(rule));
    Doc->AddText("picture:", 0, 0);
    AddPicture(Picture(platform::clBlue), "a \"blue\" box");
  }

  TempDir Dir;
  TDVHTMLSaveParams Params;
};

TEST_F(HTMLExportTest, PlainHTMLOfTheSample) {
  BuildSample();
  const std::string html = HTML(false);
  ExpectGolden("sample.htm", html);
  // Searching backwards from position 0 can match only at position 0, so this is a starts-with
  // test. The title is element text, not an attribute value, so its quotes stay as they are.
  EXPECT_EQ(html.rfind("<HTML><HEAD><TITLE>Sample &lt;page&gt; &amp; \"more\"</TITLE>", 0), 0u) << html;
  EXPECT_NE(html.find("CHARSET=Windows-1251"), std::string::npos);
  EXPECT_NE(html.find("<FONT size=2 color=\"#000000\" face=\"Arial\">"), std::string::npos) << html;
  // Without dvsoUseCheckpointsNames the anchor is a prefix and a number, not the checkpoint's own
  // name. Of the two spaces only the first becomes &nbsp;.
  EXPECT_NE(html.find("<A name=\"DocViewCheckpoint0\"></A>Plain&nbsp; text &amp; &lt;tags&gt;"), std::string::npos);
  EXPECT_NE(html.find("<A href=\"page.htm?a=1&amp;b=&quot;2&quot;\"><FONT color=\"#0000FF\"><B>a link</B></FONT></A>"),
            std::string::npos)
      << html;
  // The references are decimal: U+03B1 is 945 and U+4E2D is 20013.
  EXPECT_NE(html.find("&#945;&#20013;"), std::string::npos);
  EXPECT_NE(html.find("<OL>\r\n<LI value=1>one</LI>\r\n<LI value=2>two</LI>\r\n</OL>"), std::string::npos) << html;
  EXPECT_NE(html.find("<HR noshade size=1 color=\"#FF0000\" >"), std::string::npos);
  EXPECT_NE(html.find("<IMG alt=\"a &quot;blue&quot; box\" hspace=1 vspace=1 src=\"1.jpg\">"), std::string::npos);
  // The two closing tags are 7 characters each, hence 14.
  EXPECT_EQ(html.substr(html.size() - 14), "</BODY></HTML>");
}

TEST_F(HTMLExportTest, CSSHTMLOfTheSample) {
  BuildSample();
  // With this option the anchor carries the checkpoint's name, with its quotes escaped because it
  // stands inside an attribute.
  Params.Options = dvsoUseCheckpointsNames;
  const std::string html = HTML(true);
  ExpectGolden("sample_css.htm", html);
  EXPECT_EQ(html.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n", 0), 0u);
  EXPECT_NE(html.find("<STYLE type=\"text/css\"><!--\r\nBODY {\r\n  margin: 0px 0px 0px 0px;\r\n}\r\n"),
            std::string::npos);
  EXPECT_NE(html.find("<A name=\"start &quot;here&quot;\"></A>"), std::string::npos);
  EXPECT_NE(html.find("<A href=\"page.htm?a=1&amp;b=&quot;2&quot;\" class=DVTS1>a link</A>"), std::string::npos)
      << html;
  // The class numbers are the style numbers given to AddText: paragraph style 1 and text style 2
  // of the Cyrillic word.
  EXPECT_NE(html.find("<P class=DVPS1><SPAN class=DVTS2>"), std::string::npos);
  EXPECT_NE(html.find("<HR noshade size=1 style=\"color: #FF0000\">"), std::string::npos);
}

TEST_F(HTMLExportTest, PartsAsked) {
  Doc->AddText("body", 0, 0);
  // The three part options are tried in turn: the middle has neither head nor closing tags, the
  // first part stops before the items, and the last is nothing but the closing tags.
  Params.Options = dvsoMiddleOnly;
  std::string html = HTML(false);
  EXPECT_EQ(html.find("<HEAD>"), std::string::npos);
  EXPECT_EQ(html.find("</BODY>"), std::string::npos);
  EXPECT_NE(html.find("<DIV>body</DIV>"), std::string::npos) << html;
  Params.Options = dvsoFirstOnly;
  html = HTML(false);
  EXPECT_NE(html.find("<BODY leftmargin=0 topmargin=0 rightmargin=0 bottommargin=0>"), std::string::npos);
  EXPECT_EQ(html.find("body</DIV>"), std::string::npos);
  Params.Options = dvsoLastOnly | dvsoNoDefaultFont;
  EXPECT_EQ(HTML(true), "</BODY></HTML>");
}

// Each list type opens its own kind of list: numbered ones an OL with the numbering type, the
// others a UL.
TEST_F(HTMLExportTest, EveryListTypeOpensItsList) {
  const struct {
    TDVListType Type;
    const char* Open;
  } cases[] = {
      {dvlstBullet, "<UL>"},          {dvlstPicture, "<UL>"},         {dvlstImageList, "<UL>"},
      {dvlstDecimal, "<OL>"},         {dvlstLowerAlpha, "<OL type=a>"}, {dvlstUpperAlpha, "<OL type=A>"},
      {dvlstLowerRoman, "<OL type=i>"}, {dvlstUpperRoman, "<OL type=I>"}, {dvlstImageListCounter, "<OL>"},
      {dvlstUnicodeBullet, "<UL>"},
  };
  // Adding a list type without a row in the table stops the build here.
  static_assert(std::size(cases) == DVListTypeCount);
  for (const auto& c : cases) {
    // Both the list styles and the items are cleared in each round, so the marker refers to the
    // one list style just added.
    Sheet->ListStyles().Clear();
    Doc->Clear();
    AddList(1, c.Type);
    AddMarker(0, 0);
    Doc->AddText("item", 0, -1);
    const std::string html = HTML(false);
    // The opening tag is matched up to its closing bracket and the first LI, so a plain "<OL>"
    // cannot be satisfied by "<OL type=a>".
    EXPECT_NE(html.find(std::string(c.Open) + "\r\n<LI"), std::string::npos) << int(c.Type) << html;
  }
}

TEST_F(HTMLExportTest, PicturesAreNumberedOnAndSkipExistingFiles) {
  Doc->AddText("x", 0, 0);
  AddPicture(Picture(platform::clRed));
  AddPicture(Picture(platform::clGreen));
  Params.ImagesPrefix = "img";
  // Occupies the name the second picture would get, so the numbering must go 1, 3 and leave this
  // file untouched.
  Dir.Write("img2.jpg", "taken");
  const std::string html = HTML(false);
  EXPECT_NE(html.find("src=\"img1.jpg\""), std::string::npos) << html;
  EXPECT_NE(html.find("src=\"img3.jpg\""), std::string::npos);
  // The counter holds the last number used, not the number of pictures saved: 3 here for two
  // pictures.
  EXPECT_EQ(Params.ImageSaveNo, 3);
  EXPECT_EQ(Dir.Read("img2.jpg"), "taken");
  const std::string jpeg = Dir.Read("img1.jpg");
  ASSERT_GE(jpeg.size(), 2u);
  // FF D8 is the marker every JPEG stream starts with, so a real picture was written and not just
  // a name.
  EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
  // With overriding the existing file is taken again.
  Params.ImageSaveNo = 1;
  // Numbering goes on from 1, so the first picture of this export gets number 2, the occupied
  // name.
  Params.Options = dvsoOverrideImages;
  EXPECT_NE(HTML(false).find("src=\"img2.jpg\""), std::string::npos);
  EXPECT_NE(Dir.Read("img2.jpg"), "taken");
}

TEST_F(HTMLExportTest, JpegPicturesAreSavedAsTheyAre) {
  auto jpeg = std::make_unique<platform::TJPEGImage>();
  jpeg->Assign(*Picture(platform::clYellow, 8, 8));
  platform::TMemoryStream bytes;
  // The encoded bytes are taken now because the picture is moved into the document on the next
  // step.
  jpeg->SaveToStream(bytes);
  AddPicture(std::move(jpeg));
  // The prefix may contain a folder in Windows notation. The file goes into that folder, while the
  // link in the page uses a forward slash.
  Params.ImagesPrefix = "pics\\p";
  std::filesystem::create_directories(Dir.Path() / "pics");
  EXPECT_NE(HTML(false).find("src=\"pics/p1.jpg\""), std::string::npos);
  EXPECT_EQ(Dir.Read("pics/p1.jpg"),
            std::string(reinterpret_cast<const char*>(bytes.Memory()), static_cast<size_t>(bytes.Size())));
}

TEST_F(HTMLExportTest, ItemImageFileNamesAndTheApplicationsLocation) {
  AddPicture(Picture(platform::clRed));
  // The name lies under the same folder as Params.Path, so the page gets only the part below it,
  // with forward slashes. No picture number is used up, as the zero counter shows.
  static_cast<TDVGraphicItemInfo*>(Doc->GetItem(0))->ImageFileName = Dir.Program("") + "sub\\own.png";
  Params.Options = dvsoUseItemImageFileNames;
  EXPECT_NE(HTML(false).find("src=\"sub/own.png\""), std::string::npos);
  EXPECT_EQ(Params.ImageSaveNo, 0);
}

TEST_F(HTMLExportTest, ShiftedPictureStyleIsPlainCSSWithPixels) {
  AddPicture(Picture(platform::clRed));
  auto* picture = static_cast<TDVGraphicItemInfo*>(Doc->GetItem(0));
  picture->VShift = -4;
  picture->VShiftAbs = true;
  const std::string html = HTML(true);
  EXPECT_NE(html.find("style=\"vertical-align: -4px\""), std::string::npos) << html;
  // The style attribute must hold bare declarations; a brace right after the opening quote would
  // mean a whole style sheet rule had been put there.
  EXPECT_EQ(html.find("=\"{"), std::string::npos) << html;
}

TEST_F(HTMLExportTest, TabsHintsAndEmptyLines) {
  Doc->AddText("a", 0, 0);
  auto tab = std::make_unique<TDVTabItemInfo>();
  // As with text, -1 keeps the tab in the current paragraph, so "a", tab and "b" come out in one
  // DIV.
  tab->ParaNo = -1;
  Doc->AddItem("", std::move(tab));
  Doc->AddText("b", 0, -1);
  Doc->GetItem(2)->Hint = "say \"<hi>\"";
  Doc->AddText("", 0, 0);
  const std::string html = HTML(false);
  // The tab becomes four pairs of a plain space and &nbsp;, eight columns that a browser does not
  // collapse. Double quotes in the hint turn into single ones because the title value is itself in
  // double quotes.
  EXPECT_NE(html.find("<DIV>a &nbsp; &nbsp; &nbsp; &nbsp;<SPAN title=\"say '&lt;hi&gt;'\">b</SPAN></DIV>"),
            std::string::npos)
      << html;
  // An empty paragraph gets a BR, since an empty DIV would take up no height.
  EXPECT_NE(html.find("<DIV><BR></DIV>"), std::string::npos);
}

// Text of an 8-bit style of another code page: in the page's code page (1251 here) where it has
// the character, as a character reference where it has not.
TEST_F(HTMLExportTest, TextOfAnotherCodePageIsWrittenInThePages) {
  Sheet->SetDefCodePage(1251);
  Sheet->TextStyles().Items(2)->SetCharset(platform::ANSI_CHARSET);
  Doc->AddText("caf\xE9 & \x80", 2, 0);  // "café & €" in 1252
  for (const bool css : {false, true}) {
    const std::string html = HTML(css);
    // Code E9 is é in 1252, which 1251 lacks, so it becomes reference 233. The euro sign is in
    // both but moves from 80 to 88.
    EXPECT_NE(html.find("caf&#233; &amp; \x88"), std::string::npos) << html;
  }
}

TEST_F(HTMLExportTest, BackgroundPictureAndColour) {
  Doc->AddText("x", 0, 0);
  TDVBackground background;
  background.Style = bsTiled;
  background.SetImage(Picture(platform::clGreen));
  // Params holds only a pointer, so the background must outlive the exports, and style changes
  // made below reach the next HTML() call.
  Params.Background = &background;
  Params.Color = platform::clRed;
  std::string html = HTML(false);
  EXPECT_NE(html.find("<BODY bgcolor=\"#FF0000\" background=\"1.jpg\" bgproperties=fixed leftmargin=0"),
            std::string::npos)
      << html;
  background.Style = bsCentered;
  Params.CheckpointPrefix = "cp";
  // No item follows this checkpoint, yet its anchor must still appear in the page.
  Doc->CreatePendingCheckpoint("", false, TDVTag{});
  html = HTML(true);
  // The picture is saved again by the second export, hence 2.jpg.
  EXPECT_NE(html.find("  background-color: #FF0000;\r\n  background-image: url(\"2.jpg\");\r\n"
                      "  background-repeat: no-repeat;\r\n  background-attachment: fixed;\r\n"
                      "  background-position: center center;\r\n}"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<A name=\"cp0\"></A>"), std::string::npos);
  background.Style = bsNoBitmap;
  EXPECT_EQ(HTML(false).find("background="), std::string::npos);
}

// A stream that takes a few bytes and then fails.
class TFailingStream : public platform::TMemoryStream {
public:
  int64_t Write(const void* buffer, int64_t count) override {
    // Refuses a whole write that would pass 40 bytes: with 30 stored, 10 more fit and 11 throw.
    // Nothing of the refused block is stored.
    if (Size() + count > 40) throw platform::EWriteError("disk full");
    return TMemoryStream::Write(buffer, count);
  }
};

TEST_F(HTMLExportTest, FailedWritingAnswersFalseAndKeepsWhatWasWritten) {
  Doc->AddText("some text that is long enough", 0, 0);
  TFailingStream html, css, rtf;
  // The stream's exception must not escape from the save methods; it is turned into false.
  EXPECT_FALSE(Doc->SaveHTMLToStream(html, Params));
  EXPECT_FALSE(Doc->SaveCSSHTMLToStream(css, Params));
  EXPECT_FALSE(Doc->SaveRTFToStream(rtf, "", nullptr, 0, platform::clWindow, false));
  EXPECT_GT(html.Size(), 0);
}

TEST_F(HTMLExportTest, PictureMarkersSaveTheirPicture) {
  TDVListLevel& level = *Sheet->ListStyles().Add()->Levels().Add();
  level.SetListType(dvlstPicture);
  platform::TPicture picture;
  picture.SetGraphic(std::unique_ptr<platform::TGraphic>(Picture(platform::clRed, 5, 5)));
  level.SetPicture(&picture);
  AddMarker(0, 0);
  Doc->AddText("item", 0, -1);
  // The message after << is evaluated only on failure, so a passing check exports once and the
  // next picture is number 2. A failing one exports again and shifts the later numbers.
  EXPECT_NE(HTML(true).find("<UL style=\"text-indent: 0px; margin-left: 0px; list-style-position: inside;\">\r\n"
                            "<LI style=\"list-style-image: url('1.jpg')\">item</LI>"),
            std::string::npos)
      << HTML(true);
  Params.Options = dvsoMarkersAsText;
  // As text, the marker is an inline image at the picture's own 5 by 5 size, and no list is
  // opened.
  EXPECT_NE(HTML(false).find("<DIV><IMG width=5 height=5 src=\"2.jpg\">item</DIV>"), std::string::npos)
      << HTML(false);
  Params.Options = dvsoMarkersAsText | dvsoPageBreaksCSS;
  Doc->GetItem(0)->SetPageBreakBefore(true);
  EXPECT_NE(HTML(true).find("<P style=\"page-break-before: always; text-indent: 0px; margin-left: 0px;\"><IMG"),
            std::string::npos)
      << HTML(true);
}

TEST_F(HTMLExportTest, NoStyleSheetNoExport) {
  // Without a style sheet there is nothing to take styles from, and both kinds of export answer an
  // empty string.
  TExportDVData orphan(nullptr);
  orphan.AddText("x", 0, 0);
  EXPECT_EQ(DocumentToHTML(orphan, Params, false), "");
  EXPECT_EQ(DocumentToHTML(orphan, Params, true), "");
}

}  // namespace
}  // namespace richdoc
