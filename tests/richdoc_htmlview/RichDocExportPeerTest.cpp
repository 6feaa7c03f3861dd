// The rich document's HTML export read back by the page viewer (the same text, links and
// pictures appear) and by libxml2's HTML parser (no errors).
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/xmlerror.h>

#include <memory>

#include "TempDir.h"
#include "htmlview/layout/FontObj.h"
#include "htmlview/layout/SectionList.h"
#include "htmlview/viewer/HtmlView.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/base/Clock.h"
#include "platform/base/CodePage.h"
#include "platform/gfx/text/TestFont.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"
#include "richdoc/data/PlainDVData.h"
#include "richdoc/export/HTMLExport.h"
#include "richdoc/export/TextExport.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"

namespace {

using platform::AnsiString;
using platform::Ru;

// A document whose links point where the test says.
class TLinkedDVData : public richdoc::TPlainDVData {
public:
  using TPlainDVData::TPlainDVData;
  // The exporter asks here for the target of a link item; for an item without an entry the target
  // stays as it was passed in.
  void DoWriteHyperlink(int, TCustomDVData*, int itemNo, richdoc::TDVSaveFormat, AnsiString& target,
                        AnsiString&) override {
    if (auto it = Targets.find(itemNo); it != Targets.end()) target = it->second;
  }
  // Keyed by item number, so an item inserted earlier in the document shifts the keys that follow.
  std::map<int, AnsiString> Targets;
};

// SetUp builds one document with text that needs escaping, two links, a numbered list, a rule, a
// picture and a checkpoint. The tests export it with and without CSS and give the page to an
// independent reader, so an error in the exporter is not hidden by code that shares it.
class RichDocExportPeerTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetUi();
    htmlview::ResetViewerContext(32);
    Sheet = std::make_unique<richdoc::TDVStyle>(nullptr);
    // Text style 1 becomes the link style, so the items added with style 1 below are the ones that
    // need a target.
    Sheet->TextStyles().Items(1)->SetJump(true);
    richdoc::TDVListLevel& level = *Sheet->ListStyles().Add()->Levels().Add();
    level.SetListType(richdoc::dvlstDecimal);
    level.SetFormatString("%0:s.");
    Doc = std::make_unique<TLinkedDVData>(Sheet.get());
    Doc->AddText("Plain  text & <tags> \"quoted\"", 0, 0);
    Doc->AddText("a link", 1, -1);
    // The link is the second item, hence key 1. The space and the ampersand make the target depend
    // on correct escaping.
    Doc->Targets[1] = "other page.htm?a=1&b=2";
    Doc->AddText(Ru("Кириллица и ёлка"), 2, 1);
    Doc->AddItem("", richdoc::TDVMarkerItemInfo::CreateForList(0, 0, 0, false));
    Doc->AddText("first item", 0, -1);
    Doc->AddItem("", richdoc::TDVMarkerItemInfo::CreateForList(0, 0, 0, false));
    Doc->AddText("second item", 3, -1);
    Doc->AddText("to", 1, -1);
    // The last item's number is taken from the count, because the markers added in between are
    // items too.
    Doc->Targets[Doc->GetItemCount() - 1] = "#top";
    Doc->AddItem("", std::make_unique<richdoc::TDVBreakItemInfo>());
    Doc->AddText("A picture:", 0, 0);
    auto bitmap = std::make_unique<platform::TBitmap>();
    bitmap->SetSize(6, 4);
    auto picture = std::make_unique<richdoc::TDVGraphicItemInfo>(std::move(bitmap), 0);
    picture->Alt = "a \"small\" box";
    picture->ParaNo = -1;
    Doc->AddItem("picture", std::move(picture));
    Doc->CreatePendingCheckpoint("end", false, richdoc::TDVTag{});
  }
  void TearDown() override {
    // The document was given a bare pointer to the style sheet, so it goes first.
    Doc.reset();
    Sheet.reset();
    platform::ResetUi();
    // The viewer context is shared between tests, so it is reset after the test as well as before
    // it.
    htmlview::ResetViewerContext(32);
  }

  std::string Export(bool css) {
    richdoc::TDVHTMLSaveParams params;
    // Pictures are written next to the page, in the folder from which the viewer test later
    // resolves their names.
    params.Path = Dir.Program("");
    params.Title = "Peer <test> & \"page\"";
    params.ImagesPrefix = "img";
    params.Options = richdoc::dvsoImageSizes;
    return richdoc::DocumentToHTML(*Doc, params, css);
  }

  // libxml2's complaints about the page, one line each.
  static std::vector<std::string> StrictParserErrors(const std::string& html) {
    std::vector<std::string> errors;
    // libxml2 takes a plain function pointer, so the lambda captures nothing and reaches the list
    // through the context argument. The message may be null.
    xmlSetStructuredErrorFunc(&errors, [](void* context, xmlError* error) {
      static_cast<std::vector<std::string>*>(context)->push_back(error->message ? error->message : "?");
    });
    htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), "page.htm", "windows-1251",
                                    HTML_PARSE_NONET);
    // The handler must be removed before returning, since it points at the local list; a later
    // libxml2 error would write to a dead object.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    // Without this entry a page that could not be read at all would pass as one without errors.
    if (!doc) errors.push_back("no document");
    xmlFreeDoc(doc);
    return errors;
  }

  // Turns each run of blanks, line breaks and non-breaking spaces (A0) into one space and drops
  // those at both ends, so that texts with different line breaking can be compared. A space is
  // added only after a character that is not a space: " a \xA0\r\nb " becomes "a b".
  static std::string Words(const AnsiString& s) {
    std::string out;
    for (char c : s) {
      const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0';
      if (!space) out += c;
      else if (!out.empty() && out.back() != ' ') out += ' ';
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }

  TempDir Dir;
  std::unique_ptr<richdoc::TDVStyle> Sheet;
  std::unique_ptr<TLinkedDVData> Doc;
};

TEST_F(RichDocExportPeerTest, StrictParserFindsNoErrors) {
  // A control: the mismatched tags must be reported, otherwise an empty list for the real page
  // would prove nothing.
  ASSERT_FALSE(StrictParserErrors("<html><body><b>x</i></body></html>").empty());
  for (bool css : {false, true}) {
    const std::string html = Export(css);
    ASSERT_FALSE(html.empty());
    EXPECT_EQ(StrictParserErrors(html), std::vector<std::string>{}) << (css ? "CSS" : "plain") << "\n" << html;
  }
}

TEST_F(RichDocExportPeerTest, ViewerShowsTheTextLinksAndPictures) {
  for (bool css : {false, true}) {
    SCOPED_TRACE(css ? "CSS" : "plain");
    const std::string html = Export(css);
    // Clock, driver, form and viewer are made anew for each of the two pages, so the second pass
    // starts from a freshly loaded view.
    platform::TVirtualClockScope clock;
    platform::TUiDriver driver;
    auto* form = platform::TForm::Create<platform::TForm>(&*platform::Application);
    form->SetBounds(0, 0, 600, 400);
    form->Show();
    auto* view = new htmlview::ThtmlView(form);
    view->SetParent(form);
    view->SetDefFontName(AnsiString(platform::TestFontName));
    view->SetBounds(0, 0, 580, 380);
    std::vector<AnsiString> requested;
    view->OnImageRequest = [&](platform::TObject*, const AnsiString& src, platform::TMemoryStream*& stream) {
      // Records the address under which the page asks for a picture; no stream is supplied from
      // here.
      requested.push_back(src);
      stream = nullptr;
    };
    platform::TMemoryStream page;
    page.Write(html.data(), static_cast<int64_t>(html.size()));
    view->LoadFromStream(page, Dir.Program("page.htm"));
    driver.RunUntilIdle();

    EXPECT_EQ(view->GetDocumentTitle(), "Peer <test> & \"page\"");
    // The end is far beyond the text, so the whole page is selected whatever its length.
    view->SectionList().SetSelection(0, 1 << 30);
    richdoc::TDVTextExportOptions options;
    options.TextOnly = true;  // the rule has no text on the page
    EXPECT_EQ(Words(view->GetSelectedText()), Words(richdoc::DocumentToText(*Doc, "", options)));
    std::vector<AnsiString> links;
    for (const htmlview::TFontObj* link : view->SectionList().LinkList()) links.push_back(link->UrlTarget().Url);
    // The targets must come back in document order and unescaped, with the space and the ampersand
    // as they were set.
    EXPECT_EQ(links, (std::vector<AnsiString>{"other page.htm?a=1&b=2", "#top"}));
    // The document has one picture. This is an ASSERT because the next line reads the first entry.
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_TRUE(platform::FileExists(Dir.Program("") + requested[0])) << requested[0];
    // Released within the pass, as the view's image handler refers to the local list of requests.
    form->Release();
    driver.RunUntilIdle();
  }
}

}  // namespace
