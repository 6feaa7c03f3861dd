// Reading and writing the stored document format: exact bytes of small documents, the records
// the reader accepts and those it refuses, and random documents written, read and written again.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "DocumentFixture.h"
#include "platform/base/ScopeGuard.h"
#include "platform/base/Stream.h"
#include "platform/base/StringList.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "platform/gfx/bitmaps/PictureBudget.h"
#include "platform/ui/controls/Button.h"
#include "richdoc/background/DVBackground.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/dvf/DVFObjectStream.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/BulletItemInfo.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/DVFRecordWriter.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/items/ItemFactory.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/support/CustomImageList.h"
#include "richdoc/util/HexText.h"

namespace richdoc {
namespace {

using platform::AnsiString;

// The tag 5 is what bullet and hotspot records store to name their list. With three images the
// valid indexes are 0 to 2, so a stored 3 is the first one beyond the list.
struct TFakeImageList : TCustomImageList {
  TFakeImageList() : TCustomImageList(nullptr) { SetTag(5); }
  int Width() const override { return 12; }
  int Height() const override { return 9; }
  int Count() const override { return 3; }
  void Draw(platform::TCanvas&, int, int, int) override {}
};

// A document that keeps everything the reader and writer ask for or report in plain members, so a
// test can set the options beforehand and look at the warnings, picture requests and control
// actions afterwards.
class TDVFTestData : public TTestDVData {
public:
  using TTestDVData::TTestDVData;
  TDVFOptions GetDVFOptions() const override { return DVFOptions; }
  void SetDVFOptions(TDVFOptions value) override { DVFOptions = value; }
  uint32_t GetDVFWarnings() const override { return Warnings; }
  void SetDVFWarnings(uint32_t value) override { Warnings = value; }
  // Compares with the tag the list has at the time of the call, so a test can make the list
  // unknown just by changing its tag. The list returned belongs to this document, not to the one
  // that wrote the file.
  TCustomImageList* DoDVFImageListNeeded(int32_t tag) override { return tag == ImageList.Tag() ? &ImageList : nullptr; }
  std::unique_ptr<platform::TGraphic> DoDVFPictureNeeded(const AnsiString& name, const TDVTag&) override {
    // Records the name and supplies nothing, so a picture stored without its body stays without
    // one.
    AskedPictures.push_back(name);
    return nullptr;
  }
  platform::TStringList* GetDocProperties() override { return &DocProperties; }
  void DoControlAction(TDVControlAction action, int itemNo, TCustomDVItemInfo*) override {
    ControlActions.push_back({action, itemNo});
  }
  TDVFOptions DVFOptions = 0;
  uint32_t Warnings = 0;
  TFakeImageList ImageList;
  platform::TStringList DocProperties;
  std::vector<AnsiString> AskedPictures;
  std::vector<std::pair<TDVControlAction, int>> ControlActions;
};

// Holds a style sheet and one document on it. Tests write Doc, read the bytes into another
// document from NewDoc and compare the two.
class DVFTest : public StyleSheetTest {
public:  // the case tables build documents through it
  void SetUp() override {
    StyleSheetTest::SetUp();
    // Makes style 2 the Unicode one before a document is built on the sheet. The other styles used
    // here stay 8-bit, which the conversion warnings depend on.
    Sheet->TextStyles().Items(UnicodeStyle)->SetUnicode(true);
    Doc = std::make_unique<TDVFTestData>(Sheet.get());
  }
  void TearDown() override {
    // The document was given a plain pointer to the sheet, so it goes first, before the base class
    // takes the sheet down.
    Doc.reset();
    StyleSheetTest::TearDown();
  }
  // The second document shares the sheet and copies just the two option sets, so it reads with the
  // settings used for writing. Its state, warnings and properties start fresh.
  std::unique_ptr<TDVFTestData> NewDoc() {
    auto d = std::make_unique<TDVFTestData>(Sheet.get());
    d->Options = Doc->Options;
    d->DVFOptions = Doc->DVFOptions;
    return d;
  }
  bool Load(TDVFTestData& d, std::string_view bytes) {
    // Inserting at the current item count appends. The range InsertDVF reports back is dropped
    // here; tests that need it call InsertDVF themselves.
    int index = d.GetItemCount(), count = 0;
    return InsertDVF(d, bytes, index, count);
  }
  AnsiString Unicode(std::u16string_view s) {
    AnsiString out;
    // Each unit is stored low byte first: U+0416 becomes the bytes 16 04, which the hex form
    // writes as "1604".
    for (char16_t u : s) out += static_cast<char>(u & 0xFF), out += static_cast<char>(u >> 8);
    return out;
  }
  void AddUnicode(std::u16string_view s, int32_t styleNo, int32_t paraNo) {
    auto item = CreateItemByStyleNo(styleNo);
    item->ParaNo = paraNo;
    // The text handed over is a string of bytes, so the item must carry the Unicode option to have
    // them taken as two-byte units.
    item->ItemOptions = dvioUnicode;
    Doc->AddItem(Unicode(s), std::move(item));
  }
  static constexpr int32_t UnicodeStyle = 2;
  std::unique_ptr<TDVFTestData> Doc;
};

// An empty document does not even write the version line, and reading an empty string succeeds
// without adding anything.
TEST_F(DVFTest, EmptyDocumentWritesNothingAndEmptyDataReadsNothing) {
  EXPECT_EQ(SaveDVFToString(*Doc), "");
  EXPECT_TRUE(Load(*Doc, ""));
  EXPECT_EQ(Doc->GetItemCount(), 0);
}

// After the version line, a record header gives style, number of lines, paragraph, item options,
// data format and tag, then extras of the kind. So "2 1 0 8 3 0" is style 2, one line, paragraph
// 0, Unicode, hex data, no tag.
TEST_F(DVFTest, ExactBytesOfSmallDocuments) {
  struct TCase {
    const char* Name;
    std::function<void(DVFTest&)> Build;
    std::string Bytes;
  };
  using namespace std::string_literals;
  const TCase cases[] = {
      {"one paragraph", [](DVFTest& t) { t.Doc->AddText("Hello", 0, 0); }, "-8 1 3\r\n0 1 0 0 0 0\r\nHello\r\n"},
      {"alike paragraphs merged",
       [](DVFTest& t) {
         // Same style, paragraph, options and tag: the two share one header whose line count is 2,
         // and each line is still a paragraph of its own.
         t.Doc->AddText("a", 0, 0);
         t.Doc->AddText("b", 0, 0);
       },
       "-8 1 3\r\n0 2 0 0 0 0\r\na\r\nb\r\n"},
      {"continuing item has P = -1",
       [](DVFTest& t) {
         // The first item starts a paragraph of style 1. The second continues it, which is written
         // twice over: -1 as the paragraph and 1 in the options.
         t.Doc->AddText("a", 0, 1);
         t.Doc->AddText("b", 1, -1);
       },
       "-8 1 3\r\n0 1 1 0 0 0\r\na\r\n1 1 -1 1 0 0\r\nb\r\n"},
      {"other style not merged",
       [](DVFTest& t) {
         // The paragraphs are alike but the text styles are not, and a header can name one style
         // only, so a second record is needed.
         t.Doc->AddText("a", 0, 0);
         t.Doc->AddText("b", 1, 0);
       },
       "-8 1 3\r\n0 1 0 0 0 0\r\na\r\n1 1 0 0 0 0\r\nb\r\n"},
      {"hint quoted, line breaks made safe",
       [](DVFTest& t) {
         // A lone CR or LF would end the line early, so each becomes one space. In the hint the CR
         // LF pair gives two spaces, and inner quotes are doubled.
         t.Doc->AddText("x\ry\nz", 0, 0);
         t.Doc->GetItem(0)->Hint = "say \"hi\"\r\n";
       },
       "-8 1 3\r\n0 1 0 0 0 0 \"say \"\"hi\"\"  \"\r\nx y z\r\n"},
      {"Unicode as hex", [](DVFTest& t) { t.AddUnicode(u"\u0416a", UnicodeStyle, 0); }, "-8 1 3\r\n2 1 0 8 3 0\r\n16046100\r\n"},
      {"Unicode raw with binary option",
       [](DVFTest& t) {
         // Raw Unicode lines end with U+2029, stored as 29 20, and not with CR LF. The two items
         // still merge: 16 04 29 20, then 62 00 29 20.
         t.Doc->DVFOptions = dvfoSaveBinary;
         t.AddUnicode(u"\u0416", UnicodeStyle, 0);
         t.AddUnicode(u"b", UnicodeStyle, 0);
       },
       "-8 1 3\r\n2 2 0 8 0 0\r\n\x16\x04\x29\x20\x62\x00\x29\x20"s},
      {"break and tab",
       [](DVFTest& t) {
         auto br = std::make_unique<TDVBreakItemInfo>();
         // Color, style and width follow the tag as "255 2 2". The line count is 0 because a break
         // has no text line.
         br->Color = 255;
         br->Style = dvbs3d;
         br->LineWidth = 2;
         t.Doc->AddItem("", std::move(br));
         auto tab = std::make_unique<TDVTabItemInfo>();
         // The tab's own text style goes at the end of the header; the first field is taken by the
         // kind, -12.
         tab->TextStyleNo = 3;
         t.Doc->AddItem("", std::move(tab));
       },
       "-8 1 3\r\n-1 0 0 0 0 0 255 2 2\r\n-12 0 0 0 0 0 3\r\n"},
      {"picture keeps its place without its body",
       [](DVFTest& t) {
         // Data format 1 says that the body is not stored. The line count is still 1, since the
         // name line is written even when it is empty.
         t.Doc->AddItem("", CreateItemByStyleNo(dvsPicture));
         t.Doc->AddText("a", 0, -1);
       },
       "-8 1 3\r\n-3 1 0 0 1 0 0\r\n\r\n0 1 -1 1 0 0\r\na\r\n"},
      {"checkpoints, pending one last",
       [](DVFTest& t) {
         // A pending checkpoint goes to the next item added, so "first" is written before "a".
         // Nothing follows "end", which stays pending and is written last. After the tag 7 comes
         // 1, for raising an event.
         t.Doc->CreatePendingCheckpoint("first", true, TDVTag{7, {}});
         t.Doc->AddText("a", 0, 0);
         t.Doc->CreatePendingCheckpoint("end", false, TDVTag{});
       },
       "-8 1 3\r\n-2 1 0 0 0 7 1 0\r\nfirst\r\n0 1 0 0 0 0\r\na\r\n-2 1 0 0 0 0 0 0\r\nend\r\n"},
      {"string tags quoted",
       [](DVFTest& t) {
         // With string tags, a tag is quoted and its inner quotes are doubled, while an item
         // without a tag gets a bare 0.
         t.Doc->Options = dvoTagsArePChars;
         t.Doc->AddTextTag("a", 0, TDVTag{0, AnsiString("t\"1")}, 0);
         t.Doc->AddText("b", 1, 0);
       },
       "-8 1 3\r\n0 1 0 0 0 \"t\"\"1\"\r\na\r\n1 1 0 0 0 0\r\nb\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new document with default options, not one from NewDoc, which would carry the options of
    // the case before into this one.
    Doc = std::make_unique<TDVFTestData>(Sheet.get());
    c.Build(*this);
    const AnsiString bytes = SaveDVFToString(*Doc);
    EXPECT_EQ(bytes, c.Bytes);
    auto back = NewDoc();
    ASSERT_TRUE(Load(*back, bytes));
    // Comparing the second writing shows that reading lost nothing the format can express, without
    // checking each item field by field.
    EXPECT_EQ(SaveDVFToString(*back), bytes);
  }
}

// "b" has another style than "a", so it is a record of its own and its paragraph start has to come
// back from the stored -1. "c" must start a new paragraph again.
TEST_F(DVFTest, ContinuingItemsStayInTheirParagraph) {
  Doc->AddText("a", 0, 0);
  Doc->AddText("b", 1, -1);
  Doc->AddText("c", 0, 0);
  auto back = NewDoc();
  ASSERT_TRUE(Load(*back, SaveDVFToString(*Doc)));
  ASSERT_EQ(back->GetItemCount(), 3);
  EXPECT_TRUE(back->IsParaStart(0));
  EXPECT_FALSE(back->IsParaStart(1));
  EXPECT_TRUE(back->IsParaStart(2));
}

// Each case feeds bytes to a fresh document and checks the result, the items left and the
// warnings. A refused read is not undone: items completed before the damage stay, so a case may
// fail and still leave one.
TEST_F(DVFTest, ReadsWhatTheFileHolds) {
  struct TCase {
    const char* Name;
    std::string Bytes;
    TDVFOptions Options;
    bool Ok;
    int Items;
    // Compared for equality, so a warning too many fails as well. Plain syntax damage raises none;
    // a file that ends too early raises dvfwCutShort.
    uint32_t Warnings;
  };
  // The version line, 1.3, that most cases share. The cases with other versions spell out their
  // own, since the option field and the tag syntax depend on it.
  const std::string v = "-8 1 3\r\n";
  // Binary blocks start with a four-byte length, low byte first, so 02 00 00 00 announces two
  // bytes and FF FF FF FF is negative. Layout sizes work alike in hex: "19000000" is 25, followed
  // by 50 digits. Strings with a zero byte give their length explicitly, because a plain literal
  // would stop there.
  const TCase cases[] = {
      {"version 0.0 has no option field", "0 1 0 0 0\r\nx\r\n", 0, true, 1, 0},
      {"version 1.2 has one", "-8 1 2\r\n0 1 0 0 0 0\r\nx\r\n", 0, true, 1, 0},
      {"version 2.0 has one", "-8 2 0\r\n0 1 0 0 0 0\r\nx\r\n", 0, true, 1, 0},
      {"LF only line ends", "-8 1 3\n0 1 0 0 0 0\nx\n", 0, true, 1, 0},
      {"style by name", v + "\"Heading\" 1 0 0 0 0\r\nx\r\n", 0, true, 1, 0},
      {"text style beyond the sheet fails", v + "7 1 0 0 0 0\r\nx\r\n", 0, false, 0, dvfwInvalidStyleNo},
      {"or becomes 0", v + "7 1 0 0 0 0\r\nx\r\n", dvfoConvUnknownStylesToZero, true, 1, dvfwInvalidStyleNo},
      {"paragraph style beyond the sheet", v + "0 1 99 0 0 0\r\nx\r\n", 0, false, 0, dvfwInvalidStyleNo},
      {"break without extras", v + "-1 0 0 0 0 0\r\n", 0, true, 1, 0},
      {"unknown kind skipped", v + "-77 2 0 0 0 0\r\na\r\nb\r\n0 1 0 0 0 0\r\nx\r\n", 0, true, 1, 0},
      {"picture kept as its header", v + "-3 1 0 0 1 0 0\r\nname\r\n", 0, true, 1, 0},
      {"truncated record", v + "0 3 0 0 0 0\r\nx\r\n", 0, false, 1, dvfwCutShort},
      {"bad number", v + "0 1x 0 0 0 0\r\nx\r\n", 0, false, 0, 0},
      {"overflowing number", v + "0 99999999999 0 0 0 0\r\nx\r\n", 0, false, 0, 0},
      {"negative line count", v + "0 -1 0 0 0 0\r\n", 0, false, 0, 0},
      {"bad data format", v + "0 1 0 0 7 0\r\nx\r\n", 0, false, 0, 0},
      {"empty header", v + "\r\n", 0, false, 0, 0},
      {"unterminated quote", v + "\"Heading 1 0 0 0 0\r\nx\r\n", 0, false, 0, 0},
      {"Unicode hex of odd length", v + "0 1 0 8 3 0\r\n160\r\n", 0, false, 0, 0},
      {"Unicode hex of half a unit", v + "0 1 0 8 3 0\r\n16\r\n", 0, false, 0, 0},
      {"Unicode bad hex", v + "0 1 0 8 3 0\r\n16ZZ\r\n", 0, false, 0, 0},
      {"style block with tag 14", v + "-9 2 0 0 0 0 1\r\nsheet\r\n0E00\r\n", 0, true, 0, 0},
      {"style block without it", v + "-9 2 0 0 0 0 1\r\nsheet\r\n0D00\r\n", 0, false, 0, 0},
      {"binary style block", v + "-9 2 0 0 2 0 1\r\nsheet\r\n" + std::string("\x02\0\0\0\x0E\x00", 6), 0, true, 0, 0},
      {"binary length beyond the data", v + "-9 2 0 0 2 0 1\r\nsheet\r\n" + std::string("\xFF\0\0\0\x0E", 5), 0,
       false, 0, dvfwCutShort},
      {"negative binary length", v + "-9 2 0 0 2 0 1\r\nsheet\r\n" + std::string("\xFF\xFF\xFF\xFF", 4), 0, false, 0,
       0},
      {"layout of 25", v + "-9 2 0 0 0 0 3\r\n\r\n" + std::string("00000000") + "19000000" + std::string(50, '0') +
                           "\r\n",
       0, true, 0, 0},
      {"layout of 24", v + "-9 2 0 0 0 0 3\r\n\r\n" + std::string("00000000") + "18000000" + std::string(50, '0') +
                           "\r\n",
       0, false, 0, 0},
      {"layout cut short", v + "-9 2 0 0 0 0 3\r\n\r\n0000000019000000\r\n", 0, false, 0, 0},
      {"background without picture", v + "-7 0 -1 0 0 0 1 255\r\n0 1 0 0 0 0\r\nx\r\n", 0, true, 1, 0},
      {"background picture in hex", v + "-7 2 0 0 0 0 1 255\r\nTBitmap\r\n424D\r\n", 0, true, 0, 0},
      {"background picture in bad hex", v + "-7 2 0 0 0 0 1 255\r\nTBitmap\r\n424\r\n", 0, false, 0, 0},
      {"background of unknown class", v + "-7 2 0 0 0 0 1 255\r\nTNothing\r\n424D\r\n", 0, false, 0,
       dvfwUnknownPicFmt},
      {"unknown class ignored", v + "-7 2 0 0 0 0 1 255\r\nTNothing\r\n424D\r\n", dvfoIgnoreUnknownPicFmt, true, 0,
       dvfwUnknownPicFmt},
      {"background picture binary", v + "-7 2 0 0 2 0 1 255\r\nTIcon\r\n" + std::string("\x01\0\0\0Z", 5), 0, true, 0,
       0},
      {"binary block not after CR LF", v + "-7 2 0 0 2 0 1 255\r\nTIcon\n" + std::string("\x01\0\0\0Z", 5), 0, false,
       0, 0},
      {"Unicode text of an 8-bit style", v + "0 1 0 8 3 0\r\n4100\r\n", 0, true, 1, dvfwConvFromUnicode},
      {"8-bit text of a Unicode style", v + "2 1 0 0 0 0\r\nA\r\n", 0, true, 1, dvfwConvToUnicode},
      {"raw Unicode lines", v + "2 2 0 8 0 0\r\n" + std::string("a\0\x29\x20", 4) + std::string("b\0\x29\x20", 4) +
                                "0 1 0 0 0 0\r\nx\r\n",
       0, true, 3, 0},
      {"NUL inside a header line", v + std::string("0 1 0 0 0 0\0\r\nx\r\n", 17), 0, false, 1, 0},
      {"a last text line without its end keeps its text", v + "0 1 0 0 0 0\r\nx", 0, false, 1, dvfwCutShort},
      {"or with half its end", v + "0 1 0 0 0 0\r\nx\r", 0, false, 1, dvfwCutShort},
      {"a picture's last line without its end", v + "-3 1 0 0 1 0 0\r\nname", 0, false, 0, dvfwCutShort},
      {"Unicode hex without its end", v + "0 1 0 8 3 0\r\n4100", 0, false, 0, dvfwCutShort},
      {"a last header without its end", v + "0 1 0 0 0 0\r\nx\r\n0 1 0 0 0 0", 0, false, 1, dvfwCutShort},
      {"raw Unicode without its line end", v + "2 1 0 8 0 0\r\n" + std::string("a\0b\0", 4), 0, false, 1, dvfwCutShort},
      {"raw Unicode cut inside a unit", v + "2 1 0 8 0 0\r\n" + std::string("a\0b", 3), 0, false, 1, dvfwCutShort},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto d = NewDoc();
    // Options are set before loading because some of them decide whether an unknown style or
    // picture class ends the read or is only warned about.
    d->DVFOptions = c.Options;
    EXPECT_EQ(Load(*d, c.Bytes), c.Ok);
    EXPECT_EQ(d->GetItemCount(), c.Items);
    EXPECT_EQ(d->Warnings, c.Warnings);
  }
}

// With string tags, a bare 0 means no tag and a quoted "0" is the text 0. The first header covers
// two lines, so both of its items are without a tag.
TEST_F(DVFTest, StringTagZeroQuotedOrBare) {
  Doc->Options = dvoTagsArePChars;
  ASSERT_TRUE(Load(*Doc, "-8 1 3\r\n0 2 0 0 0 0\r\na\r\nb\r\n0 1 0 0 0 \"0\"\r\nc\r\n"));
  ASSERT_EQ(Doc->GetItemCount(), 3);
  EXPECT_FALSE(Doc->GetItemTag(0).Text.has_value());
  EXPECT_FALSE(Doc->GetItemTag(1).Text.has_value());
  EXPECT_EQ(Doc->GetItemTag(2).Text, AnsiString("0"));
  // Before version 1.3 a tag is one token up to the next space.
  auto old = NewDoc();
  ASSERT_TRUE(Load(*old, "-8 1 2\r\n0 1 0 0 0 \"x\r\nc\r\n"));
  // The lone quote is kept as part of the tag; with version 1.3 it would open a quoted string.
  EXPECT_EQ(old->GetItemTag(0).Text, AnsiString("\"x"));
}

TEST_F(DVFTest, CheckpointsReadBack) {
  // The second checkpoint lacks the two trailing flags and is still accepted. No item follows it,
  // so it ends up pending.
  ASSERT_TRUE(Load(*Doc, "-8 1 3\r\n-2 1 0 0 0 5 1 1\r\nhere\r\n0 1 0 0 0 0\r\na\r\n-2 1 0 0 0 0\r\nend\r\n"));
  ASSERT_EQ(Doc->GetItemCount(), 1);
  TDVCPInfo* cp = Doc->GetItemCheckpoint(0);
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->Name, "here");
  EXPECT_EQ(cp->Tag.Value, 5);
  EXPECT_TRUE(cp->RaiseEvent);
  EXPECT_TRUE(cp->Persistent);
  ASSERT_NE(Doc->NotAddedCP(), nullptr);
  EXPECT_EQ(Doc->NotAddedCP()->Name, "end");
  // The count includes the pending checkpoint as well as the one on the item.
  EXPECT_EQ(Doc->CPCount(), 2);
}

TEST_F(DVFTest, InsertsAtTheIndexAndReportsTheRange) {
  Doc->AddText("first", 0, 0);
  Doc->AddText("last", 0, 0);
  // Count starts at -1 to show that the call overwrites it.
  int index = 1, count = -1;
  ASSERT_TRUE(InsertDVF(*Doc, "-8 1 3\r\n0 2 0 0 0 0\r\nx\r\ny\r\n", index, count));
  EXPECT_EQ(index, 1);
  // Two items were inserted, yet count is 1: it is the distance from the first new item to the
  // last, so index + count is the last one.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Doc->GetItemTextRaw(1), "x");
  EXPECT_EQ(Doc->GetItemTextRaw(3), "last");
}

TEST_F(DVFTest, StreamsLoadAndSave) {
  Doc->AddText("a", 0, 0);
  platform::TMemoryStream stream;
  ASSERT_TRUE(SaveDVFToStream(*Doc, stream));
  // Writing leaves the position at the end; without going back the load would find no data.
  stream.Seek(0, platform::soBeginning);
  auto back = NewDoc();
  back->AddText("old", 0, 0);
  platform::TColor color = platform::clNone;
  ASSERT_TRUE(LoadDVFFromStream(*back, stream, color));
  // Loading from a stream replaces the content, so "old" is gone, whereas InsertDVF adds to what
  // is there.
  ASSERT_EQ(back->GetItemCount(), 1);
  EXPECT_EQ(back->GetItemTextRaw(0), "a");
}

TEST_F(DVFTest, SelectionInsideOneItemIsOnePiece) {
  Doc->AddText("Hello", 0, 0);
  Doc->AddText("World", 0, 0);
  // Stands in for a selection from item 0, offset 3, to item 1, offset 3. Offsets count from 1 and
  // the end is exclusive: "Hello" gives "llo" and "World" gives "Wo".
  Doc->SaveRange = [](int& a, int& ao, int& b, int& bo) { a = 0, ao = 3, b = 1, bo = 3; };
  // The first piece starts inside its item, so it is written as continuing, with paragraph -1. The
  // second starts at its paragraph and keeps paragraph 0.
  EXPECT_EQ(SaveDVFToString(*Doc, {true}), "-8 1 3\r\n0 1 -1 1 0 0\r\nllo\r\n0 1 0 0 0 0\r\nWo\r\n");
}

TEST_F(DVFTest, RandomDocumentsRoundTripExactly) {
  // A fixed seed makes every run build the same documents, so a failing round can be repeated.
  std::mt19937 rng(39);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    Doc = std::make_unique<TDVFTestData>(Sheet.get());
    // String tags alternate every round and binary saving comes every third, so any six rounds in
    // a row cover all four combinations.
    Doc->Options = round % 2 ? TDVOptions(dvoTagsArePChars) : TDVOptions(0);
    Doc->DVFOptions = round % 3 ? TDVFOptions(0) : TDVFOptions(dvfoSaveBinary);
    const int n = 1 + static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) {
      const int kind = static_cast<int>(rng() % 6);
      const int32_t para = rng() % 3 == 0 ? -1 : static_cast<int32_t>(rng() % 2);
      // The checkpoint is made before its item and is taken by the item added just below, so two
      // are never pending at once.
      if (rng() % 5 == 0) Doc->CreatePendingCheckpoint("cp" + std::to_string(i), rng() % 2, TDVTag{});
      if (kind == 0) {
        Doc->AddItem("", std::make_unique<TDVBreakItemInfo>());
      } else if (kind == 1) {
        auto tab = std::make_unique<TDVTabItemInfo>();
        tab->ParaNo = para;
        Doc->AddItem("", std::move(tab));
      } else if (kind == 2) {
        // The text contains U+2029, the very character that ends a raw Unicode line, to put the
        // line splitting to the test.
        AddUnicode(u"\u0436\u2029x", UnicodeStyle, para);
      } else {
        TDVTag tag;
        // The kind of tag has to match the document's options. The string holds a space and a
        // quote, so it exercises the quoting; the numbers run from 0, which means no tag, to 8.
        if (rng() % 3 == 0) tag = Doc->Options ? TDVTag{0, AnsiString("t q\"")} : TDVTag{static_cast<int32_t>(rng() % 9), {}};
        Doc->AddTextTag("t" + std::to_string(rng() % 100), static_cast<int32_t>(rng() % 2), tag, para);
      }
    }
    const AnsiString first = SaveDVFToString(*Doc);
    auto back = NewDoc();
    ASSERT_TRUE(Load(*back, first));
    // Two written forms are compared, not the documents. A text may be changed by the first
    // writing as long as the second gives the same bytes.
    EXPECT_EQ(SaveDVFToString(*back), first);
  }
}

std::unique_ptr<platform::TBitmap> SmallBitmap(int w, int h) {
  auto bmp = std::make_unique<platform::TBitmap>();
  bmp->SetPixelFormat(platform::pf24bit);
  bmp->SetSize(w, h);
  // One red pixel keeps the picture from being blank.
  bmp->Canvas().SetPixels(0, 0, platform::clRed);
  return bmp;
}

// The bytes the picture writes for itself, taken with an explicit size because they contain zeros.
// Tests compare the stored picture data with these.
AnsiString BmpBytes(int w, int h) {
  platform::TMemoryStream stream;
  SmallBitmap(w, h)->SaveToStream(stream);
  return AnsiString(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

AnsiString Hex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  AnsiString out;
  // The bytes are unsigned so that the shift cannot give a negative index for values from 80 up.
  // The high digit comes first and letters are capitals, as the writer does it: byte 4D gives
  // "4D".
  for (unsigned char b : bytes) out += digits[b >> 4], out += digits[b & 15];
  return out;
}

// One item of every kind, a checkpoint on an item and one at the end.
void AddEveryKind(TDVFTestData& d) {
  // Tests address these items by number, so the order matters: 0 text, 1 break, 2 tab, 3 picture,
  // 4 hot picture, 5 bullet, 6 hotspot, 7 control, 8 marker, 9 text. A new kind in the middle
  // would shift the numbers after it.
  d.AddText("Hello", 0, 0);
  d.AddItem("", std::make_unique<TDVBreakItemInfo>());
  auto tab = std::make_unique<TDVTabItemInfo>();
  tab->TextStyleNo = 3;
  d.AddItem("", std::move(tab));
  auto pic = std::make_unique<TDVGraphicItemInfo>(SmallBitmap(3, 2), 1);
  pic->ImageWidth = 30;
  pic->Alt = "a picture";
  pic->ParaNo = -1;
  d.AddItem("pic", std::move(pic));
  d.AddItem("hot", std::make_unique<TDVHotGraphicItemInfo>(SmallBitmap(1, 1), 0));
  auto bullet = std::make_unique<TDVBulletItemInfo>();
  // The item merely refers to the document's list. The file stores its tag, and the reading
  // document looks up its own list by it.
  bullet->ImageList = &d.ImageList;
  bullet->ImageIndex = 1;
  // The line break cannot be kept on a header line; this hint comes back as "bullet  hint" with
  // two spaces.
  bullet->Hint = "bullet\r\nhint";
  d.AddItem("bul", std::move(bullet));
  auto hotspot = std::make_unique<TDVHotspotItemInfo>();
  hotspot->ImageList = &d.ImageList;
  hotspot->ImageIndex = 0;
  hotspot->HotImageIndex = 2;
  hotspot->ParaNo = -1;
  d.AddItem("spot", std::move(hotspot));
  auto button = std::make_unique<platform::TButton>(nullptr);
  button->SetCaption("Go");
  button->SetBounds(0, 0, 40, 20);
  d.AddItem("ctl", std::make_unique<TDVControlItemInfo>(std::move(button), 2));
  // Made before the marker, so it lands on item 8; "end" below finds no following item and stays
  // pending.
  d.CreatePendingCheckpoint("list", true, TDVTag{3, {}});
  d.AddItem("", TDVMarkerItemInfo::CreateForList(0, 0, 0, false));
  d.AddText("item", 1, -1);
  d.CreatePendingCheckpoint("end", false, TDVTag{});
}

// Adds what the richer records need from the sheet: a list style for the markers and a text style
// that can be recognized after loading.
class DVFRecordsTest : public DVFTest {
public:
  void SetUp() override {
    DVFTest::SetUp();
    // The markers made here name list 0, so the sheet must have at least one list.
    Sheet->ListStyles().Add()->SetStyleName("Bullets");
    // An unusual size, so that finding 17 in another sheet shows the styles came out of the file.
    Sheet->TextStyles().Items(3)->SetSize(17);
  }
  // Saving and loading flags are combined because the same options go to both the writing and the
  // reading document. Binary saving is left out; tests add it to run both forms.
  static constexpr TDVFOptions SaveAll = dvfoSavePicturesBody | dvfoSaveControlsBody | dvfoSaveBack | dvfoLoadBack |
                                         dvfoSaveTextStyles | dvfoSaveParaStyles | dvfoSaveLayout | dvfoLoadLayout |
                                         dvfoSaveDocProperties | dvfoLoadDocProperties;
};

// Writes a document with every kind of item and block, loads it into a document with a sheet of
// its own, checks the parts and finally requires the second writing to match the first byte for
// byte.
TEST_F(DVFRecordsTest, EveryItemKindWithStylesRoundTripsExactly) {
  for (TDVFOptions binary : {TDVFOptions(0), TDVFOptions(dvfoSaveBinary)}) {
    SCOPED_TRACE(binary);
    Doc = NewDoc();
    Doc->DVFOptions = SaveAll | binary;
    // Marks the document as the main one of a view. Saved document properties depend on it, and
    // the reading document below gets the same state.
    Doc->State = dvstMainViewDocument;
    Doc->DocProperties.Add("Author=Me\r\nand you");
    AddEveryKind(*Doc);
    TDVBackground back;
    back.Style = bsTiled;
    back.SetImage(SmallBitmap(4, 4));
    TDVFLayout layout;
    layout.LeftMargin = 5, layout.TopMargin = 7, layout.MaxTextWidth = 600, layout.BiDiMode = dvbdLeftToRight;
    TDVFSaveOptions save;
    save.Background = &back, save.Layout = &layout, save.Color = platform::clYellow;
    const AnsiString first = SaveDVFToString(*Doc, save);

    // A separate sheet, so that the list style and the size 17 found in it can only have come from
    // the file.
    TDVStyle sheet2(nullptr);
    TDVFTestData d(&sheet2);
    d.DVFOptions = Doc->DVFOptions;
    d.State = dvstMainViewDocument;
    d.DocProperties.Add("stale");  // a load replaces the properties
    TDVBackground back2;
    TDVFLayout layout2;
    platform::TColor color = platform::clNone;
    platform::TMemoryStream stream;
    stream.WriteString(first);
    // The load starts at the stream's position, which writing has moved to the end.
    stream.SetPosition(0);
    ASSERT_TRUE(LoadDVFFromStream(d, stream, color, &back2, &layout2));
    EXPECT_EQ(d.Warnings, 0u);
    EXPECT_EQ(color, platform::clYellow);
    EXPECT_EQ(back2.Style, bsTiled);
    ASSERT_NE(back2.Image(), nullptr);
    EXPECT_EQ(back2.Image()->Width(), 4);
    EXPECT_EQ(layout2.TopMargin, 7);
    EXPECT_EQ(layout2.MaxTextWidth, 600);
    EXPECT_EQ(layout2.BiDiMode, dvbdLeftToRight);
    EXPECT_EQ(sheet2.ListStyles().Count(), 1);
    EXPECT_EQ(sheet2.TextStyles().Items(3)->Size(), 17);
    ASSERT_EQ(d.DocProperties.Count(), 1);
    // The line break inside the property survives, unlike those in hints and names, because the
    // writer stores it as the bytes 01 02.
    EXPECT_EQ(d.DocProperties[0], "Author=Me\r\nand you");
    ASSERT_EQ(d.GetItemCount(), Doc->GetItemCount());
    for (int i = 0; i < d.GetItemCount(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(d.GetItem(i)->StyleNo, Doc->GetItem(i)->StyleNo);
      EXPECT_EQ(d.GetItem(i)->ItemOptions, Doc->GetItem(i)->ItemOptions);
      // Names and texts are compared here; what belongs to one kind is checked below through the
      // class the item must have.
      EXPECT_EQ(d.GetItemTextRaw(i), Doc->GetItemTextRaw(i));
    }
    auto* pic = d.CheckItemClass<TDVGraphicItemInfo>(3);
    ASSERT_NE(pic->Image(), nullptr);
    EXPECT_STREQ(pic->Image()->ClassName(), "TBitmap");
    EXPECT_EQ(pic->Image()->Width(), 3);
    EXPECT_EQ(pic->ImageWidth, 30);
    EXPECT_EQ(pic->Alt, "a picture");
    EXPECT_EQ(pic->VAlign, 1);
    EXPECT_EQ(d.GetItem(4)->StyleNo, dvsHotPicture);
    auto* bullet = d.CheckItemClass<TDVBulletItemInfo>(5);
    // The address must be that of the reading document's list, which shows that the list was
    // looked up by tag.
    EXPECT_EQ(bullet->ImageList, &d.ImageList);
    EXPECT_EQ(bullet->ImageIndex, 1);
    EXPECT_EQ(bullet->Hint, "bullet  hint");
    EXPECT_EQ(d.CheckItemClass<TDVHotspotItemInfo>(6)->HotImageIndex, 2);
    auto* ctl = d.CheckItemClass<TDVControlItemInfo>(7);
    ASSERT_NE(ctl->Control(), nullptr);
    EXPECT_EQ(ctl->Control()->ClassName(), "TButton");
    EXPECT_EQ(ctl->Control()->Caption(), "Go");
    EXPECT_EQ(ctl->Control()->Width(), 40);
    // The button is the one control in the document, so exactly one after-load action is expected,
    // for item 7.
    EXPECT_EQ(d.ControlActions, (std::vector<std::pair<TDVControlAction, int>>{{dvcaAfterDVFLoad, 7}}));
    EXPECT_EQ(d.CheckItemClass<TDVMarkerItemInfo>(8)->ListNo, 0);
    EXPECT_EQ(d.GetItemCheckpoint(8)->Name, "list");
    // "end" has no item after it and must be pending again, or the second writing would lose its
    // last record.
    ASSERT_NE(d.NotAddedCP(), nullptr);

    TDVFSaveOptions save2;
    // The second writing uses the loaded background, layout and color, so a loss in any of them
    // shows up in the bytes.
    save2.Background = &back2, save2.Layout = &layout2, save2.Color = color;
    EXPECT_EQ(SaveDVFToString(d, save2), first);
  }
}

// Pins down the bytes of the records with extras, properties or data blocks, then reads them into
// a new document without warnings.
TEST_F(DVFRecordsTest, ExactBytesOfEachRecordKind) {
  struct TCase {
    const char* Name;
    TDVFOptions Options;
    std::function<void(DVFRecordsTest&, TDVFSaveOptions&)> Build;
    std::string Bytes;
    bool InsertedBack = true;  // document properties come back only with a whole document
  };
  // Static, so the case functions can use the two objects without capturing them and their
  // addresses stay good while the options point to them.
  static TDVBackground plain;
  static TDVFLayout layout;
  // The values differ from each other, so a swapped pair would show in the hex: 05, 06, 07, 08,
  // then 64 for 100. The maximal width follows as zeros and the direction as a single byte, which
  // makes 6 * 4 + 1 = 25 bytes, or "19000000".
  layout.LeftMargin = 5, layout.RightMargin = 6, layout.TopMargin = 7, layout.BottomMargin = 8;
  layout.MinTextWidth = 100, layout.BiDiMode = dvbdLeftToRight;
  const std::string v = "-8 1 3\r\n";
  const TCase cases[] = {
      {"bullet", 0,
       [](DVFRecordsTest& t, TDVFSaveOptions&) {
         auto b = std::make_unique<TDVBulletItemInfo>();
         // The header ends with the list's tag and the image index: "5 2".
         b->ImageList = &t.Doc->ImageList, b->ImageIndex = 2;
         t.Doc->AddItem("b", std::move(b));
       },
       v + "-6 1 0 0 0 0 5 2\r\nb\r\n"},
      {"hotspot with spacing", 0,
       [](DVFRecordsTest& t, TDVFSaveOptions&) {
         auto b = std::make_unique<TDVHotspotItemInfo>();
         // The hot image follows the normal one: "5 1 2". Spacing that is set adds a property
         // line, so the line count rises from 1 to 2.
         b->ImageList = &t.Doc->ImageList, b->ImageIndex = 1, b->HotImageIndex = 2;
         b->SetSpacing(3);
         t.Doc->AddItem("h", std::move(b));
       },
       v + "-4 2 0 0 0 0 5 1 2\r\nh\r\nspacing=3\r\n"},
      {"picture without its body", 0,
       [](DVFRecordsTest& t, TDVFSaveOptions&) {
         auto p = std::make_unique<TDVGraphicItemInfo>(SmallBitmap(1, 1), 1);
         // The vertical alignment 1 ends the header and the height becomes a property line. Data
         // format 1 leaves the class and body out but keeps both of these.
         p->ImageHeight = 10;
         t.Doc->AddItem("p", std::move(p));
       },
       v + "-3 2 0 0 1 0 1\r\np\r\nheight=10\r\n"},
      {"picture in hex", dvfoSavePicturesBody,
       [](DVFRecordsTest& t, TDVFSaveOptions&) { t.Doc->AddItem("p", std::make_unique<TDVHotGraphicItemInfo>(SmallBitmap(1, 1), 0)); },
       v + "-10 3 0 0 0 0 0\r\np\r\nTBitmap\r\n" + Hex(BmpBytes(1, 1)) + "\r\n"},
      {"picture binary", dvfoSavePicturesBody | dvfoSaveBinary,
       [](DVFRecordsTest& t, TDVFSaveOptions&) { t.Doc->AddItem("p", std::make_unique<TDVGraphicItemInfo>(SmallBitmap(1, 1), 0)); },
       [] {
         AnsiString b = "-8 1 3\r\n-3 3 0 0 2 0 0\r\np\r\nTBitmap\r\n";
         const AnsiString bmp = BmpBytes(1, 1);
         // Builds the four-byte length by hand from its low byte and three zeros, which holds as
         // long as the bitmap takes fewer than 256 bytes.
         b += static_cast<char>(bmp.size()), b += std::string(3, '\0');
         return b + bmp;
       }()},
      {"list marker", 0,
       [](DVFRecordsTest& t, TDVFSaveOptions&) {
         // The extras are list 0, level 1, counter 4 and 1 for the reset. The text after the
         // marker continues its paragraph, so its record has -1.
         t.Doc->AddItem("", TDVMarkerItemInfo::CreateForList(0, 1, 4, true));
         t.Doc->AddText("x", 0, -1);
       },
       v + "-11 0 0 0 0 0 0 1 4 1\r\n0 1 -1 1 0 0\r\nx\r\n"},
      {"background without picture", dvfoSaveBack,
       [](DVFRecordsTest& t, TDVFSaveOptions& o) {
         // The extras are the background style and the color. With no picture to store the line
         // count is 0.
         o.Background = &plain, o.Color = 255;
         t.Doc->AddText("x", 0, 0);
       },
       v + "-7 0 -1 0 0 0 0 255\r\n0 1 0 0 0 0\r\nx\r\n"},
      {"layout", dvfoSaveLayout,
       [](DVFRecordsTest& t, TDVFSaveOptions& o) {
         o.Layout = &layout;
         t.Doc->AddText("x", 0, 0);
       },
       v + "-9 2 0 0 0 0 3\r\n\r\n000000001900000005000000060000000700000008000000640000000000000001\r\n0 1 0 0 0 0\r\nx\r\n"},
      {"document properties", dvfoSaveDocProperties,
       [](DVFRecordsTest& t, TDVFSaveOptions&) {
         t.Doc->State = dvstMainViewDocument;
         // The break is stored as the bytes 01 02 so it can be restored.
         t.Doc->DocProperties.Add("a\r\nb");
         // A zero byte has no such form and turns into a space.
         t.Doc->DocProperties.Add(AnsiString("c\0d", 3));
         t.Doc->AddText("x", 0, 0);
       },
       v + "-9 2 0 0 0 0 5\r\na\x01\x02" "b\r\nc d\r\n0 1 0 0 0 0\r\nx\r\n", false},
      {"names made safe", 0,
       [](DVFRecordsTest& t, TDVFSaveOptions&) {
         t.Doc->CreatePendingCheckpoint("x\ny", false, TDVTag{});
         // CR, LF and the zero byte each become one space, so "a", CR, LF, "b" is written with two
         // spaces. The length 6 keeps the literal from ending at its zero.
         t.Doc->AddItem(AnsiString("a\r\nb\0c", 6), std::make_unique<TDVGraphicItemInfo>());
       },
       v + "-2 1 0 0 0 0 0 0\r\nx y\r\n-3 1 0 0 1 0 0\r\na  b c\r\n"},
      {"style names", dvfoUseStyleNames,
       [](DVFRecordsTest& t, TDVFSaveOptions&) { t.Doc->AddText("x", 1, 1); },
       v + "\"Heading\" 1 \"Centered\" 0 0 0\r\nx\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Doc = NewDoc();
    // Set before Build and copied by NewDoc afterwards, so writing and reading use the same
    // options.
    Doc->DVFOptions = c.Options;
    TDVFSaveOptions options;
    c.Build(*this, options);
    const AnsiString bytes = SaveDVFToString(*Doc, options);
    EXPECT_EQ(bytes, c.Bytes);
    auto back = NewDoc();
    ASSERT_TRUE(Load(*back, bytes));
    EXPECT_EQ(back->Warnings, 0u);
    if (c.InsertedBack) {
      // The same options object is passed again, so a background or layout is written from its
      // original object here; what is really tested is the items that were read.
      EXPECT_EQ(SaveDVFToString(*back, options), bytes);
    }
  }
}

// Feeds the bodies of the single kinds, whole and damaged. Damage to the record's structure ends
// the read, whereas picture data that does not decode leaves an item with a substitute picture and
// a warning.
TEST_F(DVFRecordsTest, ReadsEachKindsBodyAndRefusesDamage) {
  struct TCase {
    const char* Name;
    std::string Bytes;
    TDVFOptions Options;
    bool Ok;
    int Items;
    uint32_t Warnings;
    // Left empty where the two counts and the warnings say enough, as in most cases that fail.
    std::function<void(TDVFTestData&)> Check;
  };
  const std::string v = "-8 1 3\r\n";
  // Width and height differ, so a check of the height cannot pass on the width by accident.
  const std::string bmp = Hex(BmpBytes(2, 3));
  auto picture = [](TDVFTestData& d) { return d.CheckItemClass<TDVGraphicItemInfo>(0)->Image(); };
  // Header counts include property lines: name, class, "width=9" and the data make 4. Bullet and
  // hotspot extras start with list tag 5, which has three images, so index 3 is refused or becomes
  // 0, depending on the options. The layout of 60 is "3C000000" and then 25 + 4 + 12 + 19 bytes.
  const TCase cases[] = {
      {"picture in hex", v + "-3 4 0 0 0 0 0\r\np\r\nTBitmap\r\nwidth=9\r\n" + bmp + "\r\n", 0, true, 1, 0,
       [&](TDVFTestData& d) {
         ASSERT_NE(picture(d), nullptr);
         EXPECT_EQ(picture(d)->Height(), 3);
         EXPECT_EQ(d.CheckItemClass<TDVGraphicItemInfo>(0)->ImageWidth, 9);
       }},
      {"picture class in lower case", v + "-3 3 0 0 0 0 0\r\np\r\ntjpegimage\r\n00\r\n", 0, true, 1,
       dvfwInvalidPicture, [&](TDVFTestData& d) { EXPECT_NE(picture(d), nullptr); }},
      {"picture of an unknown class", v + "-3 3 0 0 0 0 0\r\np\r\nTNothing\r\n" + bmp + "\r\n", 0, false, 0,
       dvfwUnknownPicFmt, {}},
      {"unknown class ignored", v + "-3 3 0 0 0 0 0\r\np\r\nTNothing\r\n" + bmp + "\r\n", dvfoIgnoreUnknownPicFmt, true,
       1, dvfwUnknownPicFmt, [&](TDVFTestData& d) { EXPECT_EQ(picture(d), nullptr); }},
      {"picture in bad hex", v + "-3 3 0 0 0 0 0\r\np\r\nTBitmap\r\n4G\r\n", 0, false, 0, 0, {}},
      {"picture data that does not decode", v + "-3 3 0 0 0 0 0\r\np\r\nTBitmap\r\n424D00\r\n", 0, true, 1,
       dvfwInvalidPicture, [&](TDVFTestData& d) { EXPECT_NE(picture(d), nullptr); }},
      {"picture without its data line", v + "-3 2 0 0 0 0 0\r\np\r\nTBitmap\r\n", 0, false, 0, 0, {}},
      {"picture binary longer than the file", v + "-3 3 0 0 2 0 0\r\np\r\nTBitmap\r\n" + std::string("\x10\0\0\0BM", 6),
       0, false, 0, dvfwCutShort, {}},
      {"picture asked of the application", v + "-3 2 0 0 1 0 0\r\nlogo\r\nalt=x\r\n", 0, true, 1, 0,
       [](TDVFTestData& d) { EXPECT_EQ(d.AskedPictures, std::vector<AnsiString>{"logo"}); }},
      {"valign beyond a byte", v + "-3 1 0 0 1 0 256\r\np\r\n", 0, false, 0, 0, {}},
      {"control of an unknown class", v + "-5 3 0 0 0 0 0\r\nc\r\nTNothing\r\n00\r\n", 0, false, 0, dvfwUnknownCtrls,
       {}},
      {"unknown control ignored", v + "-5 3 0 0 0 0 0\r\nc\r\nTNothing\r\n00\r\n", dvfoIgnoreUnknownCtrls, true, 1,
       dvfwUnknownCtrls, {}},
      {"control stream damaged", v + "-5 3 0 0 0 0 0\r\nc\r\nTButton\r\n5450463007\r\n", 0, false, 0, dvfwUnknownCtrls,
       {}},
      {"bullet image beyond the list", v + "-6 1 0 0 0 0 5 3\r\nb\r\n", 0, false, 0, dvfwConvLargeImageIdx, {}},
      {"or image 0", v + "-6 1 0 0 0 0 5 3\r\nb\r\n", dvfoConvLargeImageIdxToZero, true, 1, dvfwConvLargeImageIdx,
       [](TDVFTestData& d) { EXPECT_EQ(d.CheckItemClass<TDVBulletItemInfo>(0)->ImageIndex, 0); }},
      {"hotspot without its hot image", v + "-4 1 0 0 0 0 5 2\r\nh\r\n", 0, true, 1, 0,
       [](TDVFTestData& d) { EXPECT_EQ(d.CheckItemClass<TDVHotspotItemInfo>(0)->HotImageIndex, 2); }},
      {"hotspot hot image beyond the list", v + "-4 1 0 0 0 0 5 0 -1\r\nh\r\n", 0, false, 0, dvfwConvLargeImageIdx, {}},
      {"spacing below zero", v + "-6 2 0 0 0 0 0 0\r\nb\r\nspacing=-3\r\n", 0, true, 1, 0,
       [](TDVFTestData& d) { EXPECT_EQ(d.CheckItemClass<TDVBulletItemInfo>(0)->Spacing(), 0); }},
      {"marker of a list the sheet lacks", v + "-11 0 0 0 0 0 7 0 0 0\r\n", 0, true, 2, dvfwInvalidStyleNo,
       [](TDVFTestData& d) {
         // The sheet has a single list, so number 7 falls back to 0 with a warning. The reader
         // adds an empty continuation after the lone marker, which makes two items.
         EXPECT_EQ(d.CheckItemClass<TDVMarkerItemInfo>(0)->ListNo, 0);
         EXPECT_EQ(d.GetItemStyle(1), 0);  // a marker keeps a text after it
         EXPECT_FALSE(d.IsParaStart(1));
       }},
      {"tab of a style the sheet lacks", v + "-12 0 0 0 0 0 9\r\n", 0, false, 0, dvfwInvalidStyleNo, {}},
      {"break of an unknown style", v + "-1 0 0 0 0 0 0 7 1\r\n", 0, false, 0, 0, {}},
      {"background style beyond the list", v + "-7 0 -1 0 0 0 9 0\r\n", 0, false, 0, 0, {}},
      {"layout of 60", v + "-9 2 0 0 0 0 3\r\n\r\n00000000" + "3C000000" + std::string(50, '0') + "01000000" +
                           std::string(24, '0') + std::string(38, 'F') + "\r\n",
       0, true, 0, 0, {}},
      {"layout longer than its data", v + "-9 2 0 0 0 0 3\r\n\r\n00000000" + "3C000000" + std::string(50, '0') + "\r\n", 0,
       false, 0, 0, {}},
      {"style collection damaged inside", v + "-9 2 0 0 0 0 1\r\nsheet\r\n0E01\r\n0 1 0 0 0 0\r\nx\r\n", 0, true, 1,
       dvfwStyleReadError, {}},
      {"marker data shorter than it says", v + "-9 2 0 0 0 0 6\r\n\r\n0000000005000000\r\n", 0, false, 0, 0, {}},
      {"paragraph style below -1", v + "-1 0 -2 0 0 0\r\n", 0, false, 0, 0, {}},
      {"checkpoint cut short", v + "-2 1 0 0 0 0 1 1\r\n", 0, false, 0, dvfwCutShort, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto d = NewDoc();
    d->DVFOptions = c.Options;
    EXPECT_EQ(Load(*d, c.Bytes), c.Ok);
    EXPECT_EQ(d->GetItemCount(), c.Items);
    EXPECT_EQ(d->Warnings, c.Warnings);
    // Runs after the comparisons, so a check may look up item 0 in the cases that expect one.
    if (c.Check) c.Check(*d);
  }
}

// Limits how much memory the pictures of one load may take together. Pictures beyond the limit do
// not end the load; they become the sheet's invalid picture.
TEST_F(DVFRecordsTest, PicturesPastTheLoadsBudgetLoadAsInvalidOnes) {
  const AnsiString bmp = BmpBytes(40, 30);
  // What one decoded picture takes.
  int64_t one = 0;
  {
    // Large enough that the trial picture cannot use it up, so the difference afterwards is
    // exactly what one picture took.
    const int64_t plenty = int64_t{1} << 40;
    // The budget is not handed to the bitmap, so loading finds it by itself while it exists. The
    // block ends its life before the real load, which is given its own limit.
    platform::TPictureBudget probe(plenty);
    platform::TMemoryStream stream;
    stream.WriteString(bmp);
    stream.SetPosition(0);
    platform::TBitmap().LoadFromStream(stream);
    one = plenty - probe.Remaining();
  }
  ASSERT_GT(one, 0);
  const platform::TGraphic* invalid = Sheet->GetInvalidPicture()->Graphic();
  // The pictures are told apart by width below, so the substitute must not be 40 wide too.
  ASSERT_NE(invalid->Width(), 40);
  std::string bytes = "-8 1 3\r\n";
  for (int i = 0; i < 4; ++i) bytes += "-3 3 0 0 0 0 0\r\np\r\nTBitmap\r\n" + Hex(bmp) + "\r\n";
  TDVFInsertion ins;
  // Room for two and a half pictures: after two, half of one is left, so the third no longer fits,
  // nor does the fourth.
  ins.PictureBudget = 2 * one + one / 2;
  ASSERT_TRUE(InsertDVF(*Doc, bytes, ins));
  ASSERT_EQ(Doc->GetItemCount(), 4);
  // Two pictures fail, but the warnings are bits, so the value is the same as for one.
  EXPECT_EQ(Doc->Warnings, dvfwInvalidPicture);
  for (int i = 0; i < 4; ++i) {
    const platform::TGraphic* image = Doc->CheckItemClass<TDVGraphicItemInfo>(i)->Image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), i < 2 ? 40 : invalid->Width()) << i;
  }
}

// A kind of another layer that stores itself as the table does: a number in the header, its
// name, property lines, "1", then a data block (binary with binary saving).
struct TStoredKind : TDVRectItemInfo {
  int32_t Number = 0;
  AnsiString Data;
  // Writes the lines that ReadDVFLine takes apart again; a change to the order here needs the same
  // change there.
  void SaveDVF(TDVFRecordWriter& out) const override {
    platform::TStringList props;
    WriteExtraPropertyLines(props);
    // Three lines are fixed: the text, "1" and the data. With one property, the hint, the count is
    // 4, and the reader finds the last two by counting back from it.
    out.Line(out.Header(props.Count() + 3, out.DataFormat()));
    out.Line(out.Data().GetItemTextRaw(out.ItemNo()));
    for (int i = 0; i < props.Count(); ++i) out.Line(props[i]);
    out.Line("1");
    out.DataLine(Data);
  }
  void GetDVFHeaderExtra(const TCustomDVData&, AnsiString& text) const override {
    // The leading space separates the number from the header fields before it.
    text += " " + std::to_string(Number);
  }
  bool ReadDVFHeaderExtra(std::string_view fields) override {
    Number = std::stoi(std::string(fields));
    return true;
  }
  bool ReadDVFLine(std::string_view line, int lineNo, int lineCount, int dataFormat, AnsiString& text,
                   bool& nextIsBinary) override {
    // The place of a line decides its meaning. With 4 lines, 0 is the text, 1 a property, 2 the
    // "1" and 3 the data; anything between the text and the last two is a property.
    if (lineNo == 0) {
      text = AnsiString(line);
    } else if (lineNo == lineCount - 2) {
      // This has to be said one line ahead: a binary block is read by its length and may contain
      // line ends, so the reader must know before it fetches the block.
      nextIsBinary = dataFormat == 2;
    } else if (lineNo == lineCount - 1) {
      if (dataFormat == 2) return Data = AnsiString(line), true;
      // A false result for bad digits is passed on and ends the read, which the damaged file at
      // the end of the test relies on.
      return HexToBytes(line, Data);
    } else {
      ReadPropertyLine(line);
    }
    return true;
  }
};

TEST_F(DVFRecordsTest, ARegisteredKindWritesAndReadsItsOwnBody) {
  // Registrations are shared by all tests. They are reset first for a known start, and again by
  // the guard, which also runs when an ASSERT leaves the test early.
  ResetItemStyleClasses();
  RegisterItemStyleClass<TStoredKind>(-70);
  platform::TScopeGuard forget([] { ResetItemStyleClasses(); });
  auto item = std::make_unique<TStoredKind>();
  // Set by hand because the item is not made by the factory. It must equal the registered number,
  // or the reader would not create this class for the record.
  item->StyleNo = -70;
  item->Number = 42;
  item->Hint = "tip";
  item->Data = std::string("\r\n\0\x1D}", 5);  // bytes a text line could not hold
  Doc->AddText("before", 0, 0);
  Doc->AddItem("grid", std::move(item));
  Doc->AddText("after", 0, -1);
  for (const TDVFOptions binary : {TDVFOptions{0}, TDVFOptions{dvfoSaveBinary}}) {
    SCOPED_TRACE(binary ? "binary" : "hex");
    Doc->DVFOptions = binary;
    const AnsiString bytes = SaveDVFToString(*Doc);
    auto back = NewDoc();
    ASSERT_TRUE(Load(*back, bytes)) << bytes;
    ASSERT_EQ(back->GetItemCount(), 3);
    // The class check shows that the reader made the registered kind and did not skip it as an
    // unknown one.
    const auto* read = back->CheckItemClass<TStoredKind>(1);
    EXPECT_EQ(read->Number, 42);
    EXPECT_EQ(read->Hint, "tip");
    EXPECT_EQ(read->Data, std::string("\r\n\0\x1D}", 5));
    EXPECT_EQ(back->GetItemTextRaw(1), "grid");
    // The text behind the custom record must be intact, which fails if the record took one line or
    // byte too many.
    EXPECT_EQ(back->GetItemTextRaw(2), "after");
    EXPECT_EQ(SaveDVFToString(*back), bytes);
  }
  // A body the kind finds damaged fails the read.
  auto damaged = NewDoc();
  EXPECT_FALSE(Load(*damaged, "-8 1 3\r\n-70 4 0 0 0 0 7\r\ngrid\r\nhint=tip\r\n1\r\nZZ\r\n"));
}

TEST_F(DVFRecordsTest, LayoutOf60ReadsItsLastFields) {
  // After the size 60 come 25 zero bytes, then 1 for the partial first paragraph, a zero field, 2
  // for the list and 3 for the level, four bytes each. The last 19 bytes fill up the size: 25 + 16
  // + 19 = 60.
  const std::string bytes = "-8 1 3\r\n-9 2 0 0 0 0 3\r\n\r\n00000000" + std::string("3C000000") +
                            std::string(50, '0') + "01000000" + "00000000" + "02000000" + "03000000" +
                            std::string(38, 'F') + "\r\n";
  TDVFLayout layout;
  Doc->DVFOptions = dvfoLoadLayout;
  TDVFInsertion ins;
  // The layout is taken over here with three things in place: the loading option, a whole document
  // and an object to receive it.
  ins.WholeDocument = true;
  ins.Layout = &layout;
  ASSERT_TRUE(InsertDVF(*Doc, bytes, ins));
  EXPECT_TRUE(layout.FirstParaPartial);
  EXPECT_EQ(layout.FirstMarkerListNo, 2);
  EXPECT_EQ(layout.FirstMarkerLevel, 3);
}

TEST_F(DVFRecordsTest, BackgroundPictureKeepsTheClassTheFileNames) {
  Doc->DVFOptions = dvfoLoadBack;
  TDVBackground back;
  TDVFInsertion ins;
  ins.Background = &back;
  // The three data bytes are no usable icon. The class must still be the one named in the file.
  ASSERT_TRUE(InsertDVF(*Doc, "-8 1 3\r\n-7 2 0 0 0 0 4 255\r\nTIcon\r\n000102\r\n", ins));
  ASSERT_NE(back.Image(), nullptr);
  EXPECT_STREQ(back.Image()->ClassName(), "TIcon");
  EXPECT_EQ(back.Style, bsCentered);
  EXPECT_EQ(ins.Color, 255u);
  // The second insertion reuses the same background, so its icon must give way to a picture of
  // another class.
  ASSERT_TRUE(InsertDVF(*Doc, "-8 1 3\r\n-7 2 0 0 0 0 1 0\r\nTBitmap\r\n" + Hex(BmpBytes(5, 1)) + "\r\n", ins));
  ASSERT_NE(back.Image(), nullptr);
  EXPECT_STREQ(back.Image()->ClassName(), "TBitmap");
  EXPECT_EQ(back.Image()->Width(), 5);
}

TEST_F(DVFRecordsTest, InsertedStylesAreMappedOrMergedIntoTheSheet) {
  // A file whose text style 6 exists only in its own sheet.
  TDVStyle other(nullptr);
  // Starts from the same six styles, 0 to 5, so the one added next gets number 6, which the test's
  // own sheet does not have.
  other.SetTextStyles(Sheet->TextStyles());
  other.TextStyles().Add()->SetStyleName("Extra");
  other.TextStyles().Items(6)->SetSize(31);
  TDVFTestData source(&other);
  source.DVFOptions = dvfoSaveTextStyles;
  source.State = dvstMainViewDocument;
  source.AddText("x", 6, 0);
  const AnsiString bytes = SaveDVFToString(source);
  const int before = Sheet->TextStyles().Count();

  TDVFInsertion ins;
  ASSERT_TRUE(InsertDVF(*Doc, bytes, ins));  // merge: the style is added
  // New styles came into the sheet, so everything needs formatting. The editor's insertion of
  // plain items, which brings no styles, leaves this false.
  EXPECT_TRUE(ins.FullFormat);
  EXPECT_FALSE(ins.NoItems);
  EXPECT_EQ(Sheet->TextStyles().Count(), before + 1);
  // The item must point to where the style was added, which is the old count.
  EXPECT_EQ(Doc->GetItem(0)->StyleNo, before);
  EXPECT_EQ(Sheet->TextStyles().Items(before)->Size(), 31);

  struct TMapData : TDVFTestData {
    using TDVFTestData::TDVFTestData;
    // Replaces the default way of reading styles, so one class can show both mapping and ignoring.
    TDVFReaderStyleMode GetDVFTextStylesReadMode() override { return Mode; }
    TDVFReaderStyleMode Mode = dvf_sInsertMap;
  };
  TDVStyle fresh(nullptr);
  TMapData mapped(&fresh);
  ASSERT_TRUE(Load(mapped, bytes));  // map: onto an existing style, nothing added
  EXPECT_EQ(fresh.TextStyles().Count(), 6);
  EXPECT_GE(mapped.GetItem(0)->StyleNo, 0);
  mapped.Mode = dvf_sIgnore;
  EXPECT_FALSE(Load(mapped, bytes));  // ignored: style 6 stays beyond the sheet
  // With the file's styles ignored, number 6 is looked up in a sheet that ends at 5 and is
  // refused.
  EXPECT_EQ(mapped.Warnings, dvfwInvalidStyleNo);
}

TEST_F(DVFRecordsTest, ImageListLevelsFindTheirListAgainByItsTag) {
  TDVFTestData source(Sheet.get());
  source.DVFOptions = dvfoSaveParaStyles;
  source.State = dvstMainViewDocument;
  TDVListLevel* level = Sheet->ListStyles().Items(0)->Levels().Add();
  level->SetListType(dvlstImageListCounter);
  // The pointer itself cannot be stored. The file gets the list's tag, 5, and the reading document
  // is asked for a list with that tag.
  level->SetImageList(&source.ImageList);
  level->SetImageIndex(2);
  Sheet->ListStyles().Items(0)->Levels().Add();  // a level without a list stays without one
  source.AddItem("", TDVMarkerItemInfo::CreateForList(0, 0, 0, false));
  source.AddText("item", 0, -1);
  const AnsiString bytes = SaveDVFToString(source);

  TDVStyle sheet2(nullptr);
  TDVFTestData d(&sheet2);
  d.DVFOptions = source.DVFOptions;
  d.State = dvstMainViewDocument;
  ASSERT_TRUE(Load(d, bytes));
  ASSERT_EQ(sheet2.ListStyles().Count(), 1);
  const TDVListLevelCollection& levels = sheet2.ListStyles().Items(0)->Levels();
  ASSERT_EQ(levels.Count(), 2);
  // Both documents have a list tagged 5. The level must point to the one of the reading document,
  // since the other belongs to the source.
  EXPECT_EQ(levels.Items(0)->ImageList(), &d.ImageList);
  EXPECT_EQ(levels.Items(0)->ImageIndex(), 2);
  EXPECT_EQ(levels.Items(1)->ImageList(), nullptr);
  EXPECT_EQ(SaveDVFToString(d), bytes);

  // A document that knows no list by that Tag leaves the level without one.
  TDVStyle sheet3(nullptr);
  TDVFTestData unknown(&sheet3);
  unknown.State = dvstMainViewDocument;
  // DoDVFImageListNeeded now answers null for 5, and the load must still succeed.
  unknown.ImageList.SetTag(6);
  ASSERT_TRUE(Load(unknown, bytes));
  EXPECT_EQ(sheet3.ListStyles().Items(0)->Levels().Items(0)->ImageList(), nullptr);
}

TEST_F(DVFRecordsTest, StylesAfterItemsOfAWholeDocumentAreMerged) {
  TDVStyle one(nullptr);
  // The default styles go first, so that "Only" is number 0 in the file and would clash with style
  // 0 of the test's sheet.
  one.TextStyles().Clear();
  one.TextStyles().Add()->SetStyleName("Only");
  one.TextStyles().Items(0)->SetSize(23);
  TDVFTestData source(&one);
  source.DVFOptions = dvfoSaveTextStyles;
  source.State = dvstMainViewDocument;
  source.AddText("x", 0, 0);
  const AnsiString block = SaveDVFToString(source);
  // Puts a tab in front of the style block. The cut at "-9" drops the block's own version line, as
  // a file has just one.
  const AnsiString bytes = "-8 1 3\r\n-12 0 0 0 0 0 5\r\n" + block.substr(block.find("-9"));
  TDVFInsertion ins;
  ins.WholeDocument = true;
  ASSERT_TRUE(InsertDVF(*Doc, bytes, ins));
  EXPECT_EQ(Sheet->TextStyles().Count(), 7);  // the six it had and "Only"
  // The tab was read before the styles arrived and already uses style 5 of the sheet. Replacing
  // the sheet at that point would break it, so the new style is appended and the text after it
  // changes from 0 to 6.
  EXPECT_EQ(Doc->CheckItemClass<TDVTabItemInfo>(0)->TextStyleNo, 5);
  EXPECT_EQ(Doc->GetItemStyle(1), 6);
}

TEST_F(DVFRecordsTest, SubDocumentsAreFramedByTheirLength) {
  Doc->DVFOptions = dvfoSaveBack;
  AddEveryKind(*Doc);
  platform::TMemoryStream stream;
  ASSERT_TRUE(SaveSubDocumentDVF(*Doc, stream));
  // Something after the frame shows whether loading stops at the stored length.
  stream.WriteString("tail");
  // The options must be the same after the saving as before it.
  EXPECT_EQ(Doc->DVFOptions, dvfoSaveBack);
  const AnsiString inner = SaveDVFToString(*Doc);
  ASSERT_GT(stream.Size(), 4);
  // Compares the low two bytes of the four-byte length, which is enough while the content stays
  // below 65536 bytes.
  EXPECT_EQ(static_cast<size_t>(stream.Memory()[0] | stream.Memory()[1] << 8), inner.size());

  stream.SetPosition(0);
  auto back = NewDoc();
  ASSERT_TRUE(LoadSubDocumentDVF(*back, stream));
  EXPECT_EQ(back->GetItemCount(), Doc->GetItemCount());
  EXPECT_TRUE(back->ControlActions.empty());  // nested: no after-load actions
  // The flag for loading inside an item must not outlast the load.
  EXPECT_EQ(back->State & dvstLoadingAsPartOfItem, 0u);
  // Exactly the four bytes of "tail" remain unread.
  EXPECT_EQ(stream.Position(), stream.Size() - 4);

  // A count beyond the stream reads nothing.
  platform::TMemoryStream cut;
  // The length claims 65535 bytes while 8 follow. The explicit 12 is needed because the string
  // contains zeros.
  cut.WriteString(std::string("\xFF\xFF\x00\x00-8 1 3\r\n", 12));
  cut.SetPosition(0);
  EXPECT_FALSE(LoadSubDocumentDVF(*back, cut));
}

TEST_F(DVFRecordsTest, EditorInsertionDropsProtectedTextAndKeepsCheckpoints) {
  Sheet->TextStyles().Items(3)->SetProtection(dvprDVFInsertProtect);
  Doc->AddText("end", 0, 0);
  Doc->CreatePendingCheckpoint("pending", false, TDVTag{});
  TDVFInsertion ins;
  ins.Index = 0;
  ins.Editor = true;
  // The record "b" uses style 3, which is now protected, so the editor's insertion leaves it out.
  // "a" goes in before "end" together with its checkpoint.
  ASSERT_TRUE(InsertDVF(*Doc, "-8 1 3\r\n-2 1 0 0 0 0 0 0\r\ncp\r\n0 1 0 0 0 0\r\na\r\n3 1 0 0 0 0\r\nb\r\n", ins));
  ASSERT_EQ(Doc->GetItemCount(), 2);
  EXPECT_EQ(Doc->GetItemTextRaw(0), "a");
  EXPECT_EQ(Doc->GetItemCheckpoint(0)->Name, "cp");
  EXPECT_EQ(ins.Index, 0);
  // One item was inserted, so the distance from the first to the last is 0. An insertion without
  // items cannot be told by this number, which is what NoItems is for.
  EXPECT_EQ(ins.Count, 0);
  EXPECT_FALSE(ins.FullFormat);
  ASSERT_TRUE(InsertDVF(*Doc, "-8 1 3\r\n-2 1 0 0 0 0 0 0\r\nonly\r\n", ins));
  EXPECT_TRUE(ins.NoItems);

  // A plain load appended at the end gives the pending checkpoint to its first item.
  ASSERT_TRUE(Load(*Doc, "-8 1 3\r\n0 1 0 0 0 0\r\nc\r\n"));
  // The new item gets number 2, after "a" and "end". It is appended, so it takes the pending
  // checkpoint, which the insertion at the start left alone.
  EXPECT_EQ(Doc->GetItemCheckpoint(2)->Name, "pending");
  EXPECT_EQ(Doc->NotAddedCP(), nullptr);
  // "cp" and "pending" are all there is: the checkpoint inserted without an item left nothing
  // behind.
  EXPECT_EQ(Doc->CPCount(), 2);

  // Only the editor's insertion drops protected text: a plain load keeps it.
  const int count = Doc->GetItemCount();
  ASSERT_TRUE(Load(*Doc, "-8 1 3\r\n3 1 0 0 0 0\r\nb\r\n"));
  ASSERT_EQ(Doc->GetItemCount(), count + 1);
  EXPECT_EQ(Doc->GetItemTextRaw(count), "b");
}

TEST_F(DVFRecordsTest, EveryCutInsideARecordIsReportedCutShort) {
  for (TDVFOptions binary : {TDVFOptions(0), TDVFOptions(dvfoSaveBinary)}) {
    Doc = NewDoc();
    // Style blocks are left out to keep the file small; the fuzz target cuts them.
    Doc->DVFOptions = static_cast<TDVFOptions>((SaveAll | binary) & ~(dvfoSaveTextStyles | dvfoSaveParaStyles));
    AddEveryKind(*Doc);
    AddUnicode(u"\u0416", UnicodeStyle, 0);
    TDVBackground back;
    back.Style = bsStretched;
    back.SetImage(SmallBitmap(1, 1));
    TDVFLayout layout;
    TDVFSaveOptions save;
    save.Background = &back, save.Layout = &layout;
    const AnsiString bytes = SaveDVFToString(*Doc, save);
    int records = 0, whole = 0;
    TDVStyle sheet(nullptr);  // each whole-document load replaces its styles
    // Tries every length from nothing to the whole file, so the number of loads grows with the
    // file and so does the length of each.
    for (size_t n = 0; n <= bytes.size(); ++n) {
      TDVFTestData d(&sheet);
      d.DVFOptions = Doc->DVFOptions;
      TDVBackground back2;
      TDVFLayout layout2;
      TDVFInsertion ins;
      ins.WholeDocument = true, ins.Background = &back2, ins.Layout = &layout2;
      // Records are counted on the complete load alone; counting during the shorter ones would add
      // the same records again.
      if (n == bytes.size()) ins.OnRecord = [&records](std::string_view, int32_t) { ++records; };
      // Success is allowed only without the cut-short warning and failure only with it, so a cut
      // must not pass for another kind of damage.
      if (InsertDVF(d, std::string_view(bytes).substr(0, n), ins)) {
        EXPECT_EQ(d.Warnings & dvfwCutShort, 0u) << n;
        ++whole;
      } else {
        EXPECT_NE(d.Warnings & dvfwCutShort, 0u) << "a cut at " << n << " refused as other damage";
      }
      EXPECT_LE(d.GetItemCount(), Doc->GetItemCount() + 1);
    }
    // The file ends with the line end of its last record: every cut but one between two records
    // (or before the first) is reported cut short; those read what came before.
    EXPECT_EQ(whole, records + 1);
  }
}

TEST_F(DVFRecordsTest, SelectionInsideAListParagraphTakesItsMarker) {
  Doc->AddItem("", TDVMarkerItemInfo::CreateForList(0, 0, 0, false));
  Doc->AddText("Hello", 0, -1);
  Doc->CheckItemClass<TDVMarkerItemInfo>(0)->Counter = 4;
  // The range lies wholly in item 1, from offset 2 up to but not including 4, which is "el". The
  // marker, item 0, is outside it and is written all the same.
  Doc->SaveRange = [](int& a, int& ao, int& b, int& bo) { a = 1, ao = 2, b = 1, bo = 4; };
  // The marker restarts at its counter; the piece continues it.
  EXPECT_EQ(SaveDVFToString(*Doc, {true}), "-8 1 3\r\n-11 0 0 0 0 0 0 0 4 1\r\n0 1 -1 1 0 0\r\nel\r\n");
  // The reset goes into the file, not into the document: saving a selection must leave the marker
  // as it was.
  EXPECT_FALSE(Doc->CheckItemClass<TDVMarkerItemInfo>(0)->Reset);
}

TEST_F(DVFRecordsTest, CheckpointsStayInItemOrder) {
  // Gives the existing item a checkpoint, so that the insertion before it has something to be
  // sorted against.
  Doc->CreatePendingCheckpoint("z", false, TDVTag{});
  Doc->AddText("z", 0, 0);
  std::string bytes = "-8 1 3\r\n";
  for (int i = 0; i < 3; ++i) bytes += "-2 1 0 0 0 0 0 0\r\nc" + std::to_string(i) + "\r\n0 1 0 0 0 0\r\nx\r\n";
  int index = 0, count = 0;
  // Three items go in at 0 and move "z" to item 3; the append then adds items 4 to 6.
  ASSERT_TRUE(InsertDVF(*Doc, bytes, index, count));  // before the existing item
  ASSERT_TRUE(Load(*Doc, bytes));                      // and appended
  std::vector<AnsiString> names;
  // Walks the chain itself, since a checkpoint can sit on the right item and still be linked in
  // the wrong place.
  for (TDVCPInfo* cp = Doc->CPFirst(); cp; cp = cp->Next) names.push_back(cp->Name);
  EXPECT_EQ(names, (std::vector<AnsiString>{"c0", "c1", "c2", "z", "c0", "c1", "c2"}));
}

}  // namespace
}  // namespace richdoc
