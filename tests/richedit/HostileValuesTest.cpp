// Extreme but well-formed numbers: RTF words and stored table properties at INT_MIN and INT_MAX
// are held where they are read, and the document they make lays out, paints and writes RTF and
// HTML (the sanitizer build checks each step for overflow). A border wider than its box fills the
// box and paints nothing outside it.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "TableExportFixture.h"
#include "platform/base/Stream.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/export/HTMLExport.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/rtf/RTFExport.h"
#include "richdoc/rtf/RTFReaderProperties.h"
#include "richedit/import/RTFImport.h"

namespace richedit {
namespace {

class HostileValuesTest : public TableExportTest {
protected:
  // Formats and paints the copy, then writes it as RTF and as HTML.
  void LayOutPaintAndWrite(TTableHostData& data) {
    data.Format(true);
    data.PaintRect(data.Bitmap.Canvas(), platform::TRect(0, 0, data.ViewWidth, data.ViewHeight));
    EXPECT_FALSE(richdoc::DocumentToRTF(data, false).empty());
    richdoc::TDVHTMLSaveParams params;
    for (bool css : {false, true}) EXPECT_FALSE(richdoc::DocumentToHTML(data, params, css).empty());
  }
  TDVTableItemInfo* FirstTable(TTableHostData& data) {
    for (int i = 0; i < data.GetItemCount(); ++i)
      if (auto* t = dynamic_cast<TDVTableItemInfo*>(data.GetItem(i))) return t;
    return nullptr;
  }
  std::unique_ptr<TTableHostData> Copy;
};

// Every length a table keeps is inside its limits.
void ExpectHeld(const TDVTableItemInfo& t) {
  for (int32_t line : {t.BorderWidth, t.CellBorderWidth, t.VRuleWidth, t.HRuleWidth}) {
    EXPECT_GE(line, 0);
    EXPECT_LE(line, MaxTableLineWidth);
  }
  for (int32_t spacing : {t.CellPadding, t.CellHSpacing, t.CellVSpacing, t.BorderHSpacing, t.BorderVSpacing}) {
    EXPECT_GE(spacing, -MaxTableSpacing);
    EXPECT_LE(spacing, MaxTableSpacing);
  }
  EXPECT_GE(t.BestWidth, MinTableBestPercent);
  EXPECT_LE(t.BestWidth, MaxTableBestSize);
  for (int r = 0; r < t.Rows().RowCount(); ++r)
    for (int c = 0; c < t.Rows().GetColCount(); ++c)
      if (const TDVTableCellData* cell = t.GetCell(r, c)) {
        EXPECT_GE(cell->BestWidth(), MinTableBestPercent);
        EXPECT_LE(cell->BestWidth(), MaxTableBestSize);
        EXPECT_GE(cell->BestHeight(), 0);
        EXPECT_LE(cell->BestHeight(), MaxTableBestSize);
      }
}

TEST_F(HostileValuesTest, RtfWordsAtTheEndsOfTheirRangeAreHeldWhereRead) {
  // %d is the extreme value; each body follows the same header.
  const char* const bodies[] = {
      R"(\trowd\trleft%d\cellx2000\intbl a\cell\row)",
      R"(\trowd\cellx%d\cellx2000\intbl a\cell b\cell\row)",
      R"(\trowd\clwWidth%d\clftsWidth3\cellx2000\intbl a\cell\row)",
      R"(\trowd\clftsWidth2\clwWidth%d\cellx2000\intbl a\cell\row)",
      R"(\trowd\trwWidth%d\trftsWidth3\cellx2000\intbl a\cell\row)",
      R"(\trowd\trgaph%d\trrh%d\cellx2000\intbl a\cell\row)",
      R"(\trowd\trpaddl%d\trpaddfl3\trspdl%d\trspdfl3\trspdt%d\trspdft3\cellx2000\intbl a\cell\row)",
      R"(\trowd\trbrdrt\brdrs\brdrw%d\clbrdrl\brdrs\brdrw%d\cellx2000\intbl a\cell\row)",
      R"(\pard\sl%d\slmult1 a\par\pard\sl%d\slmult0 b\par)",
      R"(\pard\li%d\ri%d\fi%d\sb%d\sa%d a\par)",
      R"(\fs%d\expndtw%d\charscalex%d a\par)",
  };
  for (const char* body : bodies)
    for (const int value : {INT_MIN, INT_MAX}) {
      std::string words(body);
      for (size_t at; (at = words.find("%d")) != std::string::npos;) words.replace(at, 2, std::to_string(value));
      const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 " + words + "}";
      SCOPED_TRACE(rtf);
      Copy = std::make_unique<TTableHostData>(Sheet.get(), 400, 300);
      platform::TMemoryStream stream;
      stream.WriteString(rtf);
      stream.SetPosition(0);
      richdoc::TDVRTFReaderProperties settings;
      settings.SetTextStyleMode(richdoc::dvrsAddIfNeeded);
      settings.SetParaStyleMode(richdoc::dvrsAddIfNeeded);
      TDVRTFImport import(settings);
      ASSERT_EQ(import.ReadRTFIntoData(stream, *Copy, 0).Code, rtf_ec_OK);
      if (const TDVTableItemInfo* t = FirstTable(*Copy)) ExpectHeld(*t);
      for (int i = 0; i < Sheet->TextStyles().Count(); ++i) EXPECT_LE(std::abs(Sheet->TextStyles().Items(i)->Size()), 1638);
      LayOutPaintAndWrite(*Copy);
    }
}

// A picture's scale multiplies its size: whatever the percentages, the size it is shown at stays
// within DVMaxImageSide, in RTF and in a stored document (a 1 x 1 picture 214,748,360 pixels
// square took minutes to show).
TEST_F(HostileValuesTest, APicturesScaledSizeIsHeldWhereRead) {
  // A 1 x 1 device-independent bitmap, shown 1000 pixels square at 96 pixels per inch.
  const std::string picture =
      "{\\pict\\dibitmap0\\picw1\\pich1\\picwgoal15000\\pichgoal15000\\picscalex%d\\picscaley%d "
      "280000000100000001000000010018000000000004000000000000000000000000000000000000000000ff00}";
  struct TCase {
    int Scale;
    int32_t Shown;  // the item's size override
  };
  for (const TCase& c : {TCase{21474836, richdoc::DVMaxImageSide}, TCase{INT_MAX, richdoc::DVMaxImageSide},
                         TCase{50, 500}, TCase{INT_MIN, 0}}) {
    std::string words = picture;
    for (size_t at; (at = words.find("%d")) != std::string::npos;) words.replace(at, 2, std::to_string(c.Scale));
    SCOPED_TRACE(words);
    Copy = std::make_unique<TTableHostData>(Sheet.get(), 400, 300);
    platform::TMemoryStream stream;
    stream.WriteString("{\\rtf1\\ansi " + words + "}");
    stream.SetPosition(0);
    richdoc::TDVRTFReaderProperties settings;
    TDVRTFImport import(settings);
    ASSERT_EQ(import.ReadRTFIntoData(stream, *Copy, 0).Code, rtf_ec_OK);
    ASSERT_EQ(Copy->GetItemCount(), 1);
    const auto* item = dynamic_cast<const richdoc::TDVGraphicItemInfo*>(Copy->GetItem(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ImageWidth, c.Shown);
    EXPECT_EQ(item->ImageHeight, c.Shown);
  }
  // A stored size beyond the bound comes back held to it.
  auto* item = static_cast<richdoc::TDVGraphicItemInfo*>(Copy->GetItem(0));
  item->ImageWidth = INT_MAX;
  item->ImageHeight = richdoc::DVMaxImageSide + 1;
  const std::string dvf = richdoc::SaveDVFToString(*Copy);
  auto back = std::make_unique<TTableHostData>(Sheet.get(), 400, 300);
  int index = 0, count = 0;
  ASSERT_TRUE(richdoc::InsertDVF(*back, dvf, index, count));
  const auto* read = dynamic_cast<const richdoc::TDVGraphicItemInfo*>(back->GetItem(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->ImageWidth, richdoc::DVMaxImageSide);
  EXPECT_EQ(read->ImageHeight, richdoc::DVMaxImageSide);
  LayOutPaintAndWrite(*back);
}

// A stored table property: how to reach it, and what INT_MIN and INT_MAX become.
struct TStoredCase {
  const char* Name;  // as stored
  std::function<int32_t&(TDVTableItemInfo&)> Field;  // the table's field; none for a cell's
  std::function<int32_t(const TDVTableItemInfo&)> Read;
  int32_t FromMin, FromMax;
};

TEST_F(HostileValuesTest, StoredTablePropertiesAtTheEndsOfTheirRangeAreHeldWhereRead) {
  auto field = [](int32_t TDVTableItemInfo::*member) {
    return [member](TDVTableItemInfo& t) -> int32_t& { return t.*member; };
  };
  auto value = [](int32_t TDVTableItemInfo::*member) {
    return [member](const TDVTableItemInfo& t) { return t.*member; };
  };
  using T = TDVTableItemInfo;
  const TStoredCase cases[] = {
      {"T.BestWidth", field(&T::BestWidth), value(&T::BestWidth), MinTableBestPercent, MaxTableBestSize},
      {"T.CellPadding", field(&T::CellPadding), value(&T::CellPadding), 0, MaxTableSpacing},
      {"T.CellHSpacing", field(&T::CellHSpacing), value(&T::CellHSpacing), -MaxTableSpacing, MaxTableSpacing},
      {"T.CellVSpacing", field(&T::CellVSpacing), value(&T::CellVSpacing), -MaxTableSpacing, MaxTableSpacing},
      {"T.BorderHSpacing", field(&T::BorderHSpacing), value(&T::BorderHSpacing), -MaxTableSpacing, MaxTableSpacing},
      {"T.BorderVSpacing", field(&T::BorderVSpacing), value(&T::BorderVSpacing), -MaxTableSpacing, MaxTableSpacing},
      {"T.BorderWidth", field(&T::BorderWidth), value(&T::BorderWidth), 0, MaxTableLineWidth},
      {"T.CellBorderWidth", field(&T::CellBorderWidth), value(&T::CellBorderWidth), 0, MaxTableLineWidth},
      {"T.VRuleWidth", field(&T::VRuleWidth), value(&T::VRuleWidth), 0, MaxTableLineWidth},
      {"T.HRuleWidth", field(&T::HRuleWidth), value(&T::HRuleWidth), 0, MaxTableLineWidth},
      {"C.BestWidth", nullptr, [](const T& t) { return t.GetCell(0, 0)->BestWidth(); }, MinTableBestPercent,
       MaxTableBestSize},
      {"C.BestHeight", nullptr, [](const T& t) { return t.GetCell(0, 0)->BestHeight(); }, 0, MaxTableBestSize},
  };
  // Every property is stored as this marker, whose four bytes are then replaced by the value.
  constexpr int32_t Marker = 4321;
  for (const TStoredCase& c : cases)
    for (const int32_t extreme : {INT_MIN, INT_MAX}) {
      SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(extreme));
      MakeDoc(400, 300);
      Doc->DVFOptions = richdoc::dvfoSaveBinary;
      TDVTableItemInfo& t = AddTable(2, 2, {"a", "b", "c", "d"});
      t.VRuleColor = t.HRuleColor = kRed;
      if (c.Field) c.Field(t) = Marker;
      else if (std::string(c.Name) == "C.BestWidth") t.GetCell(0, 0)->SetBestWidth(Marker);
      else t.GetCell(0, 0)->SetBestHeight(Marker);
      std::string dvf = richdoc::SaveDVFToString(*Doc);
      std::string stored = std::string(1, static_cast<char>(std::string(c.Name).size())) + c.Name + '\x04';
      for (int i = 0; i < 4; ++i) stored += static_cast<char>((Marker >> (8 * i)) & 0xFF);
      const size_t at = dvf.find(stored);
      ASSERT_NE(at, std::string::npos);
      for (int i = 0; i < 4; ++i)
        dvf[at + stored.size() - 4 + static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(extreme) >> (8 * i)) & 0xFF);
      Copy = std::make_unique<TTableHostData>(Sheet.get(), 400, 300);
      int index = 0, count = 0;
      ASSERT_TRUE(richdoc::InsertDVF(*Copy, dvf, index, count));
      const TDVTableItemInfo* read = FirstTable(*Copy);
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(c.Read(*read), extreme == INT_MIN ? c.FromMin : c.FromMax);
      ExpectHeld(*read);
      LayOutPaintAndWrite(*Copy);
    }
}

TEST_F(TableItemTest, ABorderWiderThanItsTableFillsItAndPaintsNothingOutside) {
  MakeDoc(400, 100);
  TDVTableItemInfo& t = AddTable(1, 1);
  t.BorderWidth = MaxTableLineWidth;
  t.BorderHSpacing = t.BorderVSpacing = -MaxTableSpacing;  // the border's box far narrower than it
  t.CellPadding = 0;
  t.BorderStyle = dvtbRaisedColor;
  t.BorderColor = kRed;
  t.BorderLightColor = kGreen;
  t.BestWidth = 40;
  t.Changed();
  FormatAndPaint();
  const int w = t.Layout().Width, h = t.Layout().Height;
  ASSERT_GT(w, 2);
  ASSERT_LT(w, 200);
  ASSERT_GT(h, 2);
  for (int x = 0; x < w; ++x) {
    const platform::TColor c = Pixel(x, h / 2);
    EXPECT_TRUE(c == kRed || c == kGreen) << x;
  }
  for (int x = w; x < 400; x += 7) EXPECT_EQ(Pixel(x, h / 2), platform::clWhite) << x;
}

}  // namespace
}  // namespace richedit
