/*
 * Saves text, paragraph and list styles to ini files held in memory and loads them again, checking
 * both the exact keys and the way odd values are read. Styles take a section and a key format, in
 * which "%s" stands for the property name, so several styles can share one section under different
 * prefixes. Most save tests compare the text of the file first and then load it into a new object
 * to compare that with the source. The later tests cover the helpers beneath: long strings in
 * pieces, font strings, the key index, and the readers for flags and numbers.
 */
#include <gtest/gtest.h>

#include "platform/base/IniFile.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/styles/StyleIni.h"

using namespace richdoc;
using namespace platform;

namespace {

// The lines of an ini file after its section header.
AnsiString Body(const TIniFile& ini) {
  // Cuts at the first line end, so it suits a file with one section; the header of a second one
  // would stay in the text.
  const AnsiString text = ini.Text();
  return text.substr(text.find("\r\n") + 2);
}

}  // namespace

TEST(StyleIni, DefaultTextStyleWritesOnlyItsNameAndJump) {
  TIniFile ini("");
  // Name, face and jump are written even at their defaults; the other properties appear when they
  // differ.
  TFontInfo().SaveToINI(ini, "S", "%s");
  EXPECT_EQ(ini.Text(), "[S]\r\nStyleName=Font Style\r\nName=Arial\r\nJump=No\r\n");
}

TEST(StyleIni, TextStyleKeys) {
  TFontInfo f;
  f.SetStyleName("Link");
  f.SetBaseStyleNo(2);
  f.SetStandard(false);
  f.SetFontName("Tahoma");
  f.SetJump(true);
  f.SetSize(12);
  // Colours are saved as decimal numbers with red in the low byte: red is 255, yellow 255 + 255 *
  // 256 = 65535.
  f.SetColor(clRed);
  f.SetBackColor(clYellow);
  f.SetHoverBackColor(clWhite);
  f.SetHoverColor(clGreen);
  f.SetJumpCursor(-21);
  f.SetCharset(204);
  f.SetCharScale(90);
  f.SetCharSpacing(2);
  f.SetStyle(fsBold | fsItalic | fsUnderline | fsStrikeOut);
  f.SetStyleEx(dvfsOverline | dvfsAllCaps);
  // Protection goes out as one number, 513 = 512 + 1, while font styles and the HTML and RTF
  // options get a "Yes" key each.
  f.SetProtection(dvprStyleProtect | dvprStickToBottom);
  f.SetOptions(dvteoHTMLCode | dvteoRTFCode);
  f.SetVShift(-30);
  f.SetNextStyleNo(4);
  f.SetUnicode(true);
  f.SetBiDiMode(dvbdRightToLeft);
  TIniFile ini("");
  f.SaveToINI(ini, "S", "T3%s");
  EXPECT_EQ(Body(ini),
            "T3StyleName=Link\r\nT3BaseStyleNo=2\r\nT3Standard=0\r\nT3Name=Tahoma\r\nT3Jump=Yes\r\nT3Size=12\r\n"
            "T3Color=255\r\nT3BackColor=65535\r\nT3HoverBackColor=16777215\r\nT3HoverColor=32768\r\n"
            "T3JumpCursor=-21\r\nT3Charset=204\r\nT3CharScale=90\r\nT3CharSpacing=2\r\nT3Underline=Yes\r\n"
            "T3StrikeOut=Yes\r\nT3Italic=Yes\r\nT3Overline=Yes\r\nT3Caps=Yes\r\nT3Protection=513\r\n"
            "T3RTFCode=Yes\r\nT3HTMLCode=Yes\r\nT3VShift=-30\r\nT3NextStyleNo=4\r\nT3Unicode=Yes\r\n"
            "T3BiDiMode=2\r\nT3Bold=Yes\r\n");
  TFontInfo back;
  // The last two arguments are the jump and cursor for a file without a Jump key. This file has
  // both keys, so neither argument shows in the result.
  back.LoadFromINI(ini, "S", "T3%s", false, 101);
  // A mask of 0 leaves no property out of the comparison.
  EXPECT_TRUE(back.IsEqualEx(f, 0));
  EXPECT_EQ(back.StyleName(), "Link");
  EXPECT_FALSE(back.Standard());
}

TEST(StyleIni, ReadingTextStyles) {
  TIniFile ini("");
  // Five styles share the section, told apart by the prefixes A_ to E_. They are all loaded into
  // the same object, so a property without a key must go back to its default and not keep the
  // value of the load before.
  ini.SetText(
      "[S]\r\nA_Name=Verdana\r\nB_Jump=yes\r\nC_Jump=No\r\nC_JumpCursor=7\r\nD_SingleSymbols=YES\r\n"
      "E_Size=99999\r\nE_Bold=True\r\nE_Protection=-1\r\nE_BiDiMode=9\r\nE_Charset=300\r\n");
  TFontInfo f;
  f.LoadFromINI(ini, "S", "A_%s", true, 5);  // no "Jump" key: the caller's defaults
  EXPECT_TRUE(f.Jump());
  EXPECT_EQ(f.JumpCursor(), 5);
  EXPECT_EQ(f.FontName(), "Verdana");
  EXPECT_EQ(f.StyleName(), "Font Style");
  f.LoadFromINI(ini, "S", "B_%s", false, 5);
  EXPECT_TRUE(f.Jump());  // any case
  // Once a Jump key exists, the caller's cursor 5 no longer counts: without a JumpCursor key the
  // result is 101.
  EXPECT_EQ(f.JumpCursor(), 101);
  f.LoadFromINI(ini, "S", "C_%s", true, 5);
  EXPECT_FALSE(f.Jump());
  EXPECT_EQ(f.JumpCursor(), 7);
  // SingleSymbols is a key that is read but has no property of its own; it turns into two
  // protection flags.
  f.LoadFromINI(ini, "S", "D_%s", false, 5);
  EXPECT_EQ(f.Protection(), dvprStyleProtect | dvprDoNotAutoSwitch);
  // Range handling differs by key: size and charset go to the nearest limit (300 becomes 255),
  // protection -1 is cut to the known bits, and an unknown BiDi mode falls back to unspecified.
  f.LoadFromINI(ini, "S", "E_%s", false, 5);
  EXPECT_EQ(f.Size(), 1638);  // held to its range
  EXPECT_EQ(f.Style(), 0);    // only "Yes" is true
  EXPECT_EQ(f.Protection(), DVProtectOptionsMask);
  EXPECT_EQ(f.BiDiMode(), dvbdUnspecified);
  EXPECT_EQ(f.Charset(), 255);
}

TEST(StyleIni, ParagraphStyleKeys) {
  TParaInfo p;
  p.SetStyleName("Boxed");
  p.SetSpaceBefore(1);
  p.SetSpaceAfter(2);
  p.SetLeftIndent(3);
  p.SetRightIndent(4);
  p.SetFirstIndent(-5);
  p.SetLineSpacing(150);
  p.SetLineSpacingType(dvlsSpaceBetween);
  p.SetNextParaNo(1);
  p.SetDefStyleNo(2);
  p.SetAlignment(dvaJustify);
  p.SetBiDiMode(dvbdLeftToRight);
  p.SetOptions(dvpaoNoWrap | dvpaoKeepWithNext);
  p.Border().SetStyle(dvbDouble);
  p.Border().SetWidth(2);
  p.Border().SetColor(clBlack);
  p.Border().SetInternalWidth(3);
  p.Border().BorderOffsets().SetLeft(6);
  p.Border().VisibleBorders().SetBottom(false);
  p.Background().SetColor(clAqua);
  p.Background().BorderOffsets().SetTop(7);
  // Tabs are kept in order of position: this one is added first, yet the one at 48 added after it
  // is saved as tab 0 and this one as tab 1.
  TDVTabInfo* tab = p.Tabs().Add();
  tab->SetPosition(96);
  tab->SetAlign(dvtaRight);
  tab->SetLeader("-");
  p.Tabs().Add()->SetPosition(48);
  TIniFile ini("");
  // Prefixes nest: the paragraph hands its tabs the format "PTab%s", which makes PTabTabPos0 out
  // of TabPos0. Align and leader are saved for tab 1 alone, as tab 0 has the defaults.
  p.SaveToINI(ini, "S", "P%s");
  EXPECT_EQ(Body(ini),
            "PStyleName=Boxed\r\nPSpaceBefore=1\r\nPSpaceAfter=2\r\nPLeftIndent=3\r\nPRightIndent=4\r\n"
            "PFirstIndent=-5\r\nPLineSpacing=150\r\nPLSType=1\r\nPNextParaNo=1\r\nPDefStyleNo=2\r\n"
            "PAlignment=3\r\nPBiDiMode=1\r\nPNoWrap=Yes\r\nPKeepWithNext=Yes\r\nPBorderWidth=2\r\n"
            "PBorderStyle=2\r\nPBorderColor=0\r\nPBorderInternalWidth=3\r\nPBorderOffsetsLeft=6\r\n"
            "PBorderVisibleBottom=No\r\nPBackgroundColor=16776960\r\nPBackgroundOffsetsTop=7\r\n"
            "PTabTabCount=2\r\nPTabTabPos0=48\r\nPTabTabPos1=96\r\nPTabTabAlign1=1\r\nPTabTabLeader1=-\r\n");
  TParaInfo back;
  back.Tabs().Add()->SetPosition(5);  // loading clears the tabs first
  back.LoadFromINI(ini, "S", "P%s");
  EXPECT_TRUE(back.IsEqual(p, false));
  EXPECT_EQ(back.StyleName(), "Boxed");

  TIniFile plain("");
  TParaInfo().SaveToINI(plain, "S", "%s");
  EXPECT_EQ(Body(plain), "StyleName=Paragraph Style\r\n");
}

TEST(StyleIni, LongTextsInPieces) {
  TIniFile ini("");
  const AnsiString text = AnsiString(1000, 'a') + AnsiString(203, 'b');
  WriteDVIniLongString(ini, "S", "F", text);
  // Pieces are numbered from 0, so F_0 and F_1 hold the 1000 letters "a" and F_2 the remaining 203
  // letters.
  EXPECT_EQ(ini.ReadString("S", "F_2", ""), AnsiString(203, 'b'));
  EXPECT_EQ(ReadDVIniLongString(ini, "S", "F"), text);
  TIniFile even("");
  WriteDVIniLongString(even, "S", "F", AnsiString(1000, 'c'));
  EXPECT_FALSE(even.ValueExists("S", "F_2"));  // no empty last piece
  EXPECT_EQ(ReadDVIniLongString(even, "S", "F").size(), 1000u);
  // F_2 does not exist, so reading stops after F_1 and never gets to this piece.
  even.WriteString("S", "F_3", "lost");  // a gap ends the text
  EXPECT_EQ(ReadDVIniLongString(even, "S", "F").size(), 1000u);
  // A value can add no lines of its own.
  WriteDVIniString(ini, "S", "X", "a\r\nY=1");
  // The line break inside the value must not start a new line in the file, or "Y=1" would be read
  // as a key.
  EXPECT_FALSE(ini.ValueExists("S", "Y"));
}

TEST(StyleIni, FontStrings) {
  TFont font;
  font.SetName("Tahoma");
  // The fields are name, height, style letters, pitch, colour and charset, in this order.
  font.SetHeight(-13);
  font.SetStyle(fsBold | fsStrikeOut);
  font.SetPitch(fpFixed);
  font.SetColor(clRed);
  font.SetCharset(204);
  EXPECT_EQ(DVFontToString(font), "Tahoma,-13,BS,2,clRed,204");
  // A colour without a name is written in hexadecimal with red last: RGB(1, 2, 3) gives $00030201.
  font.SetColor(RGB(1, 2, 3));
  EXPECT_EQ(DVFontToString(font), "Tahoma,-13,BS,2,$00030201,204");
  TFont back;
  // Style letters may be in lower case and in any order, and $000000FF is the same number as
  // clRed.
  DVStringToFont("Courier New,-20,ub,1,$000000FF,0", back);
  EXPECT_EQ(back.Name(), "Courier New");
  EXPECT_EQ(back.Height(), -20);
  EXPECT_EQ(back.Style(), fsUnderline | fsBold);
  EXPECT_EQ(back.Pitch(), fpVariable);
  EXPECT_EQ(back.Color(), clRed);
  EXPECT_EQ(back.Charset(), 0);
  // An empty style field is valid and clears the style; the other fields leave the font as it was.
  // A charset of 300 is ignored here, not lowered to 255 as it is for a text style.
  DVStringToFont(",x,,9,nocolour,300", back);  // bad fields change nothing
  EXPECT_EQ(back.Name(), "Courier New");
  EXPECT_EQ(back.Height(), -20);
  EXPECT_EQ(back.Style(), 0);
  EXPECT_EQ(back.Pitch(), fpVariable);
  EXPECT_EQ(back.Color(), clRed);
  EXPECT_EQ(back.Charset(), 0);
}

TEST(StyleIni, ListStylesKeepTheirOwnOneLevelPreview) {
  TDVListInfo first, second;
  first.SetOneLevelPreview(true);
  first.Levels().Add();
  TIniFile ini("");
  // Both lists go to one section, and only the first has the preview on. Without the L0 prefix on
  // its key the second list would read it as its own.
  first.SaveToINI(ini, "Lists", "L0%s");
  second.SaveToINI(ini, "Lists", "L1%s");
  EXPECT_EQ(ini.ReadString("Lists", "L0OneLevelPreview", ""), "Yes");
  EXPECT_FALSE(ini.ValueExists("Lists", "OneLevelPreview"));
  TDVListInfo a, b;
  a.LoadFromINI(ini, "Lists", "L0%s");
  b.LoadFromINI(ini, "Lists", "L1%s");
  EXPECT_TRUE(a.OneLevelPreview());
  EXPECT_FALSE(b.OneLevelPreview());
  EXPECT_EQ(a.Levels().Count(), 1);
  EXPECT_EQ(b.Levels().Count(), 0);
}

TEST(StyleIni, ListLevelKeysAndRoundTrip) {
  TDVListInfo list;
  list.SetStyleName("Numbers");
  TDVListLevel* level = list.Levels().Add();
  level->SetListType(dvlstUpperRoman);
  // The key ends in two numbers, level and piece, because format strings are saved as long texts:
  // LvlFormatString0_0.
  level->SetFormatString("%0:s.");
  level->SetLeftIndent(24);
  level->SetFirstIndent(0);
  level->SetMarkerIndent(4);
  level->SetMarkerAlignment(dvmaRight);
  level->SetStartFrom(5);
  // Replaces the whole option set, so the two options that are on by default are now off and are
  // saved as "No".
  level->SetOptions(dvloLegalStyleNumbering);
  level->SetImageIndex(2);
  // Asking for the font creates it. The second level never does so, and therefore has no Font key
  // and no font after loading.
  level->Font()->SetColor(clBlue);
  TDVListLevel* bullet = list.Levels().Add();
  bullet->SetListType(dvlstUnicodeBullet);
  // Wide text is saved as hexadecimal UTF-16 with the low byte first: U+2022 becomes 2220. The
  // narrow format string of this level was not set here, but its default \xB7 is saved too, since
  // a missing key reads as empty.
  bullet->SetFormatStringW(u"\u2022");
  TIniFile ini("");
  list.SaveToINI(ini, "S", "L%s");
  EXPECT_EQ(Body(ini),
            "LStyleName=Numbers\r\nLLevelsCount=2\r\nLLvlListType0=7\r\nLLvlImageIndex0=2\r\n"
            "LLvlFormatString0_0=%0:s.\r\nLLvlLeftIndent0=24\r\nLLvlFirstIndent0=0\r\nLLvlMarkerIndent0=4\r\n"
            "LLvlMarkerAlignment0=1\r\nLLvlStartFrom0=5\r\nLLvlFont0=Arial,-11,,0,clBlue,1\r\n"
            "LLvlContinuous0=No\r\nLLvlLevelReset0=No\r\nLLvlLegalStyleNumbering0=Yes\r\nLLvlListType1=9\r\n"
            "LLvlFormatString1_0=\xB7\r\nLLvlFormatStringW1_0=2220\r\n");
  TDVListInfo back;
  back.LoadFromINI(ini, "S", "L%s");
  EXPECT_TRUE(back.IsEqualTo(list, true));
  EXPECT_EQ(back.StyleName(), "Numbers");
  EXPECT_EQ(back.Levels().Items(0)->StartFrom(), 5);
  EXPECT_FALSE(back.Levels().Items(1)->HasFont());  // no "Font" key: no font
}

TEST(StyleIni, ListLevelPictures) {
  TDVListLevel level;
  level.SetListType(dvlstPicture);
  TBitmap bitmap;
  bitmap.SetSize(3, 2);
  bitmap.Canvas().Brush()->SetColor(clRed);
  bitmap.Canvas().FillRect(TRect(0, 0, 3, 2));
  level.Picture()->SetGraphic(&bitmap);
  TIniFile ini("");
  level.SaveToINI(ini, "S", "%s");
  // The class name tells the loader which graphic to create before it decodes the picture data.
  EXPECT_EQ(ini.ReadString("S", "GraphicClass", ""), "TBitmap");
  EXPECT_EQ(ini.ReadString("S", "Picture_0", "").substr(0, 4), "424D");  // "BM"
  TDVListLevel back;
  back.LoadFromINI(ini, "S", "%s");
  ASSERT_TRUE(back.HasPicture());
  EXPECT_TRUE(back.IsEqual(level));
  EXPECT_TRUE(back.Picture()->Graphic()->Transparent());

  // An unknown class, bad hexadecimal or data the class cannot read: no picture.
  const char* broken[][2] = {{"TNoSuchGraphic", "424D"}, {"TBitmap", "42ZZ"}, {"TBitmap", "424D00"}};
  for (const auto& [cls, hex] : broken) {
    TIniFile bad("");
    bad.WriteString("S", "GraphicClass", cls);
    bad.WriteString("S", "Picture_0", hex);
    // On the first round "back" still holds the bitmap loaded above, so a failed load must also
    // drop the old picture.
    back.LoadFromINI(bad, "S", "%s");
    EXPECT_FALSE(back.HasPicture()) << cls << " " << hex;
  }
}

TEST(StyleIni, CountsFromAFileAreHeld) {
  TIniFile ini("");
  // The counts decide how many levels and tabs are created, so they are limited before use: too
  // large goes to the maximum, negative to none.
  ini.SetText("[S]\r\nLevelsCount=100000\r\nTabCount=-4\r\n");
  TDVListInfo list;
  list.LoadFromINI(ini, "S", "%s");
  EXPECT_EQ(list.Levels().Count(), DVMaxListLevels);
  TDVTabInfos tabs;
  tabs.LoadFromINI(ini, "S", "%s");
  EXPECT_EQ(tabs.Count(), 0);
}

TEST(StyleIni, KeyIndexFindsKeysByTheirStart) {
  TIniFile ini("");
  ini.SetText("[S]\r\nLLvlListType3=4\r\nlvlstartfrom1=7\r\nLLvlListType12=1\r\n[T]\r\nLvlFont0=x\r\n");
  const TDVIniKeyIndex keys(ini, "S");
  auto found = [&](std::string_view prefix) {
    AnsiString all;
    for (const AnsiString& key : keys.StartingWith(prefix)) all += key + " ";
    return all;
  };
  // Keys come back in upper case and in text order, which puts 12 before 3.
  EXPECT_EQ(found("LLvlListType"), "LLVLLISTTYPE12 LLVLLISTTYPE3 ");
  EXPECT_EQ(found("LVLSTARTfrom"), "LVLSTARTFROM1 ");  // case-insensitively
  EXPECT_EQ(found("LvlFont"), "");                     // another section's key
  // Longer than the nearest key, LLVLLISTTYPE3, which must not count as a match.
  EXPECT_EQ(found("LLvlListType30"), "");
  EXPECT_EQ(found(""), "LLVLLISTTYPE12 LLVLLISTTYPE3 LVLSTARTFROM1 ");
  EXPECT_TRUE(TDVIniKeyIndex(ini, "None").StartingWith("").empty());
}

TEST(StyleIni, ManyLevelsReadAsEachLevelAlone) {
  // Enough levels for the indexed reading; a few levels carry keys, one of them in other case.
  TIniFile ini("");
  // The section mixes usable keys with ones whose tail is no level number: "03", "-1", a number
  // too large for 32 bits, and "X". They must change no level and must not stop the loading.
  ini.SetText(
      "[S]\r\nLLevelsCount=20\r\nLLvlListType2=3\r\nllvlfirstindent2=-5\r\nLLvlStartFrom11=9\r\n"
      "LLvlFormatString11_0=%0:s)\r\nLLvlContinuous11=No\r\nLLvlFont19=Tahoma,12\r\nLLvlFormatStringW19_0=2220\r\n"
      "LLvlMarkerAlignment7=2\r\nLLvlImageIndex7=-1\r\nLLvlLegalStyleNumbering7=yes\r\nLLvlListType03=5\r\n"
      "LLvlListType-1=5\r\nLLvlListType99999999999=5\r\nLLvlLeftIndentX=5\r\nLLvlLeftIndent18=44\r\n");
  TDVListInfo list;
  list.LoadFromINI(ini, "S", "L%s");
  ASSERT_EQ(list.Levels().Count(), 20);
  for (int i = 0; i < 20; ++i) {
    TDVListLevel alone;
    // Builds the key format of one level, such as "LLvl%s3", and reads it without the list. This
    // is the reference for the level that the list has read.
    alone.LoadFromINI(ini, "S", "LLvl%s" + IntToStr(i));
    EXPECT_TRUE(list.Levels().Items(i)->IsEqual(alone)) << i;
    EXPECT_EQ(list.Levels().Items(i)->HasFont(), alone.HasFont()) << i;
  }
  EXPECT_EQ(list.Levels().Items(2)->FirstIndent(), -5);
  EXPECT_EQ(list.Levels().Items(11)->FormatString(), "%0:s)");
  EXPECT_EQ(list.Levels().Items(19)->FormatStringW(), u"\u2022");
  EXPECT_EQ(list.Levels().Items(18)->LeftIndent(), 44);
  EXPECT_EQ(list.Levels().Items(3)->ListType(), dvlstBullet);  // "03" is not level 3's key
  EXPECT_EQ(list.Levels().Items(0)->FormatString(), "");      // no key: empty, as a single level reads it

  // A format whose head holds a "%s" of its own: the levels' keys take the name there.
  TIniFile odd("");
  // From "%s%s" the list drops the last "%s" and adds "Lvl%s" and the index, giving "%sLvl%s4".
  // The property name replaces the first "%s" only, so the key is "ListTypeLvl%s4", with the
  // second "%s" left as plain text.
  odd.SetText("[S]\r\nLevelsCount%s=9\r\nListTypeLvl%s4=6\r\n");
  TDVListInfo oddList;
  oddList.LoadFromINI(odd, "S", "%s%s");
  ASSERT_EQ(oddList.Levels().Count(), 9);
  EXPECT_EQ(oddList.Levels().Items(4)->ListType(), dvlstLowerRoman);
}

TEST(StyleIni, ReadValuesAndTheirDefaults) {
  TIniFile ini("");
  ini.SetText("[S]\r\nEmpty=\r\nYes=yes\r\nNo=No\r\nOne=1\r\nWord=abc\r\nBig=99\r\nLow=-3\r\n");
  struct BoolCase {
    const char* Key;
    bool Def, Read;
  } bools[] = {{"Missing", true, true}, {"Missing", false, false}, {"Empty", true, false},
               {"Yes", false, true},    {"No", true, false},        {"One", true, false}};
  // The default counts for a missing key alone. A key that is there is true for "yes" in any case
  // and false for anything else, "1" and an empty value included.
  for (const BoolCase& c : bools) EXPECT_EQ(ReadDVIniBool(ini, "S", c.Key, c.Def), c.Read) << c.Key << " " << c.Def;
  struct IntCase {
    const char* Key;
    int32_t Def, Read;
  } ints[] = {{"Missing", 5, 5},   {"Word", 5, 5},   {"Big", 5, 10}, {"Low", 5, 0},
              {"Missing", 20, 20}, {"Word", 20, 10}, {"Empty", -1, 0}};  // a default out of range: kept when missing
  // Text that is no number gives the default, but held to 0..10: "abc" with default 20 reads as
  // 10, and an empty value with default -1 as 0. A missing key returns 20 as it is.
  for (const IntCase& c : ints) EXPECT_EQ(ReadDVIniInt(ini, "S", c.Key, c.Def, 0, 10), c.Read) << c.Key << " " << c.Def;
}
