// The text a list marker puts before its paragraph in a plain-text export: its text and a space,
// the Symbol font's bullets as look-alike ASCII, "* " for picture and image markers, a Unicode
// bullet as UTF-16 or, in 8 bits, "*" where the code page lacks it.
#include <gtest/gtest.h>

#include "platform/base/CodePage.h"
#include "richdoc/data/PlainDVData.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/text/ItemText.h"

using namespace richdoc;
using platform::AnsiString;

namespace {

struct TMarkerTextCase {
  TDVListType Type;
  const char* Format;
  const char16_t* FormatW;
  const char* Font;
  const char* Ansi;  // in code page 1251
};

TEST(MarkerPlainText, EachListTypeGivesItsText) {
  const TMarkerTextCase cases[] = {
      {dvlstDecimal, "%0:s.", u"", "Arial", "1. "},
      {dvlstUpperRoman, "(%0:s)", u"", "Arial", "(I) "},
      {dvlstBullet, "\267", u"", "Arial", "\267 "},
      {dvlstBullet, "\267", u"", "Symbol", "* "},
      {dvlstBullet, "\336\256\333", u"", "Symbol", "=>-><=> "},
      {dvlstPicture, "", u"", "Arial", "* "},
      {dvlstImageList, "", u"", "Arial", "* "},
      {dvlstUnicodeBullet, "", u"\u25BA\u0416?", "Arial", "*\xC6? "},
  };
  for (const TMarkerTextCase& c : cases) {
    SCOPED_TRACE(c.Ansi);
    TDVStyle sheet(nullptr);
    TDVListLevel& level = *sheet.ListStyles().Add()->Levels().Add();
    level.SetListType(c.Type);
    level.SetFormatString(c.Format);
    level.SetFormatStringW(c.FormatW);
    level.Font()->SetName(c.Font);
    TPlainDVData doc(&sheet);
    doc.AddItem("", TDVMarkerItemInfo::CreateForList(0, 0, 1, false));
    doc.AddText("a", 0, -1);
    const auto& marker = static_cast<const TDVMarkerItemInfo&>(*doc.GetItem(0));
    EXPECT_EQ(marker.AsText(80, &doc), c.Ansi);
    EXPECT_EQ(marker.PlainText(sheet, false, 1251), c.Ansi);
    const AnsiString wide = marker.PlainText(sheet, true, 1251);
    if (c.Type == dvlstUnicodeBullet)
      EXPECT_EQ(wide, WideToRawUnicode(std::u16string(c.FormatW) + u" "));
    else
      EXPECT_EQ(wide, WideToRawUnicode(platform::Cp1251ToWide(c.Ansi)));
  }
}

}  // namespace
