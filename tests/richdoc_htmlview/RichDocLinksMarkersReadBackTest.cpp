// A view's document exported with the view's own hyperlink event: the links' targets, the list
// markers' texts and the pictures read back by libxml2 (HTML) and unrtf (RTF, when installed),
// and the plain text carries the markers.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <filesystem>

#include "../richdoc/MetafileFixture.h"
#include "TempDir.h"
#include "platform/base/Clock.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"
#include "richdoc/export/HTMLExport.h"
#include "richdoc/export/TextExport.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/rtf/RTFExport.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/view/CustomDocView.h"
#include "richdoc/view/DocViewDVData.h"

namespace {

using platform::AnsiString;
using namespace richdoc;

// The ampersand has to be escaped in HTML and decoded again by the reader, while the RTF field is
// expected to hold it unchanged.
constexpr const char* LinkTarget = "http://example.test/page?a=1&b=2";

using dvtest::EmfBytes;

class RichDocLinksMarkersTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetUi();
    Form = platform::TForm::Create<platform::TForm>(&*platform::Application);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    Sheet = new TDVStyle(Form);
    Sheet->TextStyles().Items(1)->SetJump(true);
    // List 0 numbered "1.", list 1 a Symbol bullet, list 2 a Wingdings one.
    TDVListLevel& numbered = *Sheet->ListStyles().Add()->Levels().Add();
    numbered.SetListType(dvlstDecimal);
    numbered.SetFormatString("%0:s.");
    TDVListLevel& symbol = *Sheet->ListStyles().Add()->Levels().Add();
    // Just the font changes here, and the marker text stays the default; plain text shows this
    // marker as "*", HTML as a bullet character.
    symbol.Font()->SetName("Symbol");
    TDVListLevel& wingdings = *Sheet->ListStyles().Add()->Levels().Add();
    wingdings.SetFormatString("l");
    wingdings.Font()->SetName("Wingdings");
    View = new TDocView(Form);
    View->SetParent(Form);
    View->SetStyle(Sheet);
    View->SetBounds(0, 0, 300, 200);
    // Gives any link the same target, which is enough because the document has a single link item.
    View->OnWriteHyperlink = [](platform::TObject*, int, TCustomDVData*, int, TDVSaveFormat, AnsiString& target,
                                AnsiString&) { target = LinkTarget; };
    View->AddTextParagraph("see ", 0);
    View->AddTextItem("the link", 1);
    for (int list = 0; list < 3; ++list)
      for (const char* text : {"a", "b"}) {
        // A marker is an item of its own that opens the paragraph, and the text added next follows
        // it. Two paragraphs for each list let the numbered one show that it counts on: "1. a",
        // then "2. b".
        View->Data()->AddItem("", TDVMarkerItemInfo::CreateForList(list, 0, 1, false));
        View->AddTextItem(text, 0);
      }
    // Added last and the only picture, so it is the first and sole one that the RTF reader can
    // extract.
    View->Data()->AddItem("", std::make_unique<TDVGraphicItemInfo>(dvtest::MetafileGraphic(EmfBytes()), 0));
    View->FormatDocument();
    Driver.RunUntilIdle();
  }
  void TearDown() override { platform::ResetUi(); }

  // The page's link targets and its text (UTF-8), as libxml2 reads them.
  static void ReadBack(const std::string& html, std::vector<std::string>& hrefs, std::string& text) {
    // Complaints are silenced because this helper needs just the tree. The encoding is given
    // explicitly, and libxml2 hands back names, attributes and text in UTF-8.
    htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), "page.htm", "windows-1251",
                                    HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    // A failed ASSERT returns from this function alone, which is why it is void and fills its
    // arguments; the caller then goes on and compares empty results.
    ASSERT_NE(doc, nullptr);
    // Walks the tree with a stack of its own instead of recursion. Null pointers are pushed freely
    // and dropped when popped.
    std::vector<xmlNodePtr> stack{xmlDocGetRootElement(doc)};
    while (!stack.empty()) {
      xmlNodePtr node = stack.back();
      stack.pop_back();
      if (!node) continue;
      if (node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, BAD_CAST "a") == 0)
        if (xmlChar* href = xmlGetProp(node, BAD_CAST "href")) {
          hrefs.emplace_back(reinterpret_cast<const char*>(href));
          xmlFree(href);
        }
      // The sibling goes in before the children, so the children come out first and the links are
      // gathered in document order.
      stack.push_back(node->next);
      stack.push_back(node->children);
    }
    xmlChar* content = xmlNodeGetContent(xmlDocGetRootElement(doc));
    // The content can be null for a page without any, and a std::string must not be built from
    // null.
    text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    xmlFreeDoc(doc);
  }

  TempDir Dir;
  // As members, the clock and the driver exist before SetUp builds the form and last until after
  // TearDown.
  platform::TVirtualClockScope Clock;
  platform::TUiDriver Driver;
  platform::TForm* Form = nullptr;
  TDVStyle* Sheet = nullptr;
  TDocView* View = nullptr;
};

TEST_F(RichDocLinksMarkersTest, PlainTextPutsEachMarkerBeforeItsParagraph) {
  const std::string text = DocumentToText(*View->Data(), "", TDVTextExportOptions{});
  // Searched as one piece, so the order of the paragraphs and the line breaks between them are
  // checked along with the markers.
  EXPECT_NE(text.find("see the link\r\n1. a\r\n2. b\r\n* a\r\n* b\r\nl a\r\n"), std::string::npos) << text;
}

TEST_F(RichDocLinksMarkersTest, HTMLCarriesTargetsAndSymbolMarkersAsCharacters) {
  for (const bool css : {false, true}) {
    SCOPED_TRACE(css ? "CSS" : "plain");
    TDVHTMLSaveParams params;
    params.Path = Dir.Program("");
    // Asks for markers written as characters of the text, so that they can be found in the content
    // read back.
    params.Options = dvsoMarkersAsText;
    const std::string html = DocumentToHTML(*View->Data(), params, css);
    std::vector<std::string> hrefs;
    std::string text;
    ReadBack(html, hrefs, text);
    // Compares the whole list, so a missing link, a second one or a target still escaped would
    // fail.
    EXPECT_EQ(hrefs, std::vector<std::string>{LinkTarget});
    // The Symbol bullet is U+2022, the Wingdings "l" U+25CF; neither font's name is left.
    EXPECT_NE(text.find("1. a"), std::string::npos) << text;
    // The content read back is UTF-8, as is this literal, so the bullet can be searched for
    // directly.
    EXPECT_NE(text.find("\u2022 a"), std::string::npos) << html;
    EXPECT_NE(text.find("\u25CF a"), std::string::npos) << html;
    EXPECT_EQ(html.find("face=\"Symbol\""), std::string::npos) << html;
    EXPECT_EQ(html.find("face=\"Wingdings\""), std::string::npos) << html;
    // B7 is the bullet's code in the Symbol font; left in the page without that font it would show
    // as another character.
    EXPECT_EQ(html.find('\xB7'), std::string::npos) << html;
  }
}

TEST_F(RichDocLinksMarkersTest, RTFCarriesTheTargetMarkersAndMetafile) {
  const std::string rtf = DocumentToRTF(*View->Data(), false);
  EXPECT_NE(rtf.find(std::string("{\\field{\\*\\fldinst HYPERLINK \"") + LinkTarget + "\"}{\\fldrslt "),
            std::string::npos)
      << rtf;
  // The skip comes after the check of the field, so that part runs on machines without unrtf too.
  if (std::system("command -v unrtf >/dev/null 2>&1") != 0) GTEST_SKIP() << "unrtf is not installed";
  Dir.Write("doc.rtf", rtf);
  // unrtf writes the pictures it finds into the folder it runs in.
  const std::string command = "cd '" + Dir.Native("") + "' && unrtf --text doc.rtf > doc.txt 2>/dev/null";
  // The shell returns unrtf's own status, as it is last in the chain. The checks below read files
  // it leaves behind, so there is no point in going on after a failure.
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = Dir.Read("doc.txt");
  // Looks for separate pieces, because the spacing and line breaks are up to the converter.
  for (const char* piece : {"the link", "1.", "2.", "b"}) EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
  const std::vector<uint8_t> emf = EmfBytes();
  // The string is built from the whole byte range, so zero bytes count and the picture must match
  // to the last byte.
  EXPECT_EQ(Dir.Read("pict001.emf"), std::string(emf.begin(), emf.end()));
}

}  // namespace
