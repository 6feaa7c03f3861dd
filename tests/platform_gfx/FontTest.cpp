/*
 * Checks how logical fonts become metrics, font files, cached faces and handles, and how TFont
 * sits on top of them. The metric tests select a font into the DC of a TTextSurface and read the
 * results back through that DC. The resolving and caching tests go straight to the shared
 * TFontEngine instance, so state one test leaves in it can reach the next. The TFont tests compare
 * its properties with the LOGFONT behind its handle and count OnChange calls. Several expectations
 * need the Liberation and DejaVu families to be installed.
 */
#include "platform/gfx/text/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "platform/base/CodePage.h"
#include "platform/gfx/text/FontEngine.h"
#include "platform/gfx/text/Text.h"

namespace platform {
namespace {

using testing::TTextSurface;

// The expected numbers follow from the height: at 40 the ascent is 40 * 0.8 = 32, the descent is
// the remaining 8 and the external leading 40 / 8 = 5. The average width is half the height (16
// gives 8) unless lfWidth sets it, as the 5 in the last row does. With no internal leading, the
// sign of the height makes no difference, and a height of 0 gives the same metrics as 16.
TEST(FontTest, TestFontMetricsFollowItsHeight) {
  struct Case {
    int height, width;
    TEXTMETRIC expected;
  } cases[] = {
      {16, 0, {.tmHeight = 16, .tmAscent = 13, .tmDescent = 3, .tmExternalLeading = 2, .tmAveCharWidth = 8}},
      {-20, 0, {.tmHeight = 20, .tmAscent = 16, .tmDescent = 4, .tmExternalLeading = 2, .tmAveCharWidth = 10}},
      {0, 0, {.tmHeight = 16, .tmAscent = 13, .tmDescent = 3, .tmExternalLeading = 2, .tmAveCharWidth = 8}},
      {40, 5, {.tmHeight = 40, .tmAscent = 32, .tmDescent = 8, .tmExternalLeading = 5, .tmAveCharWidth = 5}},
  };
  for (const Case& c : cases) {
    TTextSurface s;
    LOGFONT lf;
    lf.lfHeight = c.height;
    lf.lfWidth = c.width;
    SetLogFontFaceName(lf, TestFontName);
    HFONT font = CreateFontIndirect(lf);
    s.DC()->SelectObject(font);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(s.DC(), &tm));
    EXPECT_EQ(tm.tmHeight, c.expected.tmHeight) << c.height;
    EXPECT_EQ(tm.tmAscent, c.expected.tmAscent) << c.height;
    EXPECT_EQ(tm.tmDescent, c.expected.tmDescent) << c.height;
    EXPECT_EQ(tm.tmInternalLeading, 0);
    EXPECT_EQ(tm.tmExternalLeading, c.expected.tmExternalLeading) << c.height;
    EXPECT_EQ(tm.tmAveCharWidth, c.expected.tmAveCharWidth) << c.height;
    EXPECT_EQ(tm.tmMaxCharWidth, c.expected.tmAveCharWidth) << c.height;
    EXPECT_EQ(tm.tmOverhang, 0);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);  // fixed pitch: the bit is clear
    EXPECT_NE(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);
    // Selecting the stock font makes the DC let go of the test font before its handle is deleted.
    s.DC()->SelectObject(GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
}

TEST(FontTest, OutlineMetricsGiveTheUnderscore) {
  TTextSurface s;
  s.Select(32);
  // A null buffer asks for the size needed; the next call passes that size and gets it back as its
  // result.
  EXPECT_EQ(GetOutlineTextMetrics(s.DC(), 0, nullptr), sizeof(OUTLINETEXTMETRIC));
  OUTLINETEXTMETRIC otm;
  ASSERT_EQ(GetOutlineTextMetrics(s.DC(), sizeof otm, &otm), sizeof otm);
  // Offsets are measured from the baseline with up as positive, so the underscore lies 3 below it
  // and the strikeout 8 above.
  EXPECT_EQ(otm.otmsUnderscorePosition, -3);
  EXPECT_EQ(otm.otmsUnderscoreSize, 2);
  EXPECT_EQ(otm.otmsStrikeoutPosition, 8);
  EXPECT_EQ(otm.otmTextMetrics.tmHeight, 32);
  // A buffer of 4 bytes cannot hold the structure, and the call reports this with 0.
  EXPECT_EQ(GetOutlineTextMetrics(s.DC(), 4, &otm), 0u);
}

// Matching ignores case ("courier new") and copes with script suffixes such as Cyr, CE, Baltic,
// Greek and Tur, which lead to the same family as the bare name.
TEST(FontTest, ProgramFaceNamesResolveToMetricCompatibleFaces) {
  struct Case {
    const char* name;
    const char* family;
  } cases[] = {{"Times New Roman", "Liberation Serif"}, {"Arial", "Liberation Sans"},
               {"courier new", "Liberation Mono"},      {"MS Sans Serif", "Liberation Sans"},
               {"Tahoma", "DejaVu Sans"},               {"Symbol", "DejaVu Sans"},
               {"Wingdings", "DejaVu Sans"},
               // Names Russian pages used, and the faces they wanted.
               {"Arial Cyr", "Liberation Sans"},        {"Times New Roman Cyr", "Liberation Serif"},
               {"Courier New Cyr", "Liberation Mono"},  {"arial cyr", "Liberation Sans"},
               {"Arial CE", "Liberation Sans"},         {"Times New Roman Baltic", "Liberation Serif"},
               {"Courier New Greek", "Liberation Mono"}, {"Arial Tur", "Liberation Sans"},
               {"Verdana", "DejaVu Sans"},              {"Georgia", "DejaVu Serif"}};
  for (const Case& c : cases) {
    TResolvedFace face = TFontEngine::Instance().Resolve(c.name, false, false);
    EXPECT_EQ(face.Family, c.family) << c.name;
    // The family name alone would not prove that there is a font file to load.
    EXPECT_FALSE(face.File.empty()) << c.name;
  }
  TResolvedFace boldItalic = TFontEngine::Instance().Resolve("Arial", true, true);
  // The family behind Arial has a bold italic file of its own, so neither style has to be
  // imitated.
  EXPECT_FALSE(boldItalic.SynthesizeBold);
  EXPECT_FALSE(boldItalic.SynthesizeItalic);
  // A family with only an upright regular face gets both made up.
  TResolvedFace math = TFontEngine::Instance().Resolve("DejaVu Math TeX Gyre", true, true);
  // Where this family is not installed, Resolve answers with another one whose styles may be real,
  // so the check is skipped.
  if (math.Family == "DejaVu Math TeX Gyre") {
    EXPECT_TRUE(math.SynthesizeBold);
    EXPECT_TRUE(math.SynthesizeItalic);
  }
}

// A line of Russian text set in a page's "Arial Cyr" is as wide as in Arial, not as in the
// fallback face.
TEST(FontTest, CodePageFaceNamesMeasureAsTheirFaces) {
  const AnsiString text = Ru("Съешь же ещё этих мягких французских булок");
  // Each call measures on a fresh surface, so no font selected for an earlier width can affect the
  // next one.
  auto width = [&](std::string_view face) {
    TTextSurface s;
    s.Select(-16, face, FW_NORMAL, 0, RUSSIAN_CHARSET);
    TSize size;
    EXPECT_TRUE(GetTextExtentPoint32A(s.DC(), text.data(), static_cast<int>(text.size()), &size));
    return size.cx;
  };
  for (auto [variant, face] : {std::pair{"Arial Cyr", "Arial"}, std::pair{"Times New Roman Cyr", "Times New Roman"},
                               std::pair{"Courier New Cyr", "Courier New"}}) {
    EXPECT_EQ(width(variant), width(face)) << variant;
    // Equality alone would also hold if both names had dropped to the fallback, so the width must
    // differ from that of DejaVu Sans too.
    EXPECT_NE(width(variant), width("DejaVu Sans")) << variant;
  }
}

// A negative lfHeight sets the character height without internal leading, while a positive one
// sets the whole cell. So -16 gives a cell of 16 plus the leading, and 20 gives a cell of exactly
// 20 with the leading taken out of it.
TEST(FontTest, TrueTypeMetricsHonourTheHeightConvention) {
  TTextSurface s;
  s.Select(-16, "Arial");
  TEXTMETRIC em;
  ASSERT_TRUE(GetTextMetrics(s.DC(), &em));
  EXPECT_EQ(em.tmHeight, em.tmAscent + em.tmDescent);
  EXPECT_EQ(em.tmHeight - em.tmInternalLeading, 16);  // a negative height is the character height
  // The bit has the opposite sense of its name: set means variable pitch, as here, and clear means
  // fixed, as for Courier New below.
  EXPECT_NE(em.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);

  s.Select(20, "Times New Roman");
  TEXTMETRIC cell;
  ASSERT_TRUE(GetTextMetrics(s.DC(), &cell));
  EXPECT_EQ(cell.tmHeight, 20);  // a positive height is the cell
  EXPECT_GT(cell.tmInternalLeading, 0);

  s.Select(-13, "Courier New");
  TEXTMETRIC mono;
  ASSERT_TRUE(GetTextMetrics(s.DC(), &mono));
  EXPECT_EQ(mono.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
  TSize i, w;
  GetTextExtentPoint32(s.DC(), "iiii", 4, &i);
  GetTextExtentPoint32(s.DC(), "WWWW", 4, &w);
  // In a fixed pitch face the narrowest and widest letters advance alike, so four of either take
  // four average widths.
  EXPECT_EQ(i.cx, w.cx);
  EXPECT_EQ(i.cx, 4 * mono.tmAveCharWidth);
}

TEST(FontTest, BoldIsWiderAndFixedWidthScalesTheFace) {
  TTextSurface s;
  TSize regular, bold, narrow;
  // This family has only an upright regular face, so the bold measured below is a synthesized one
  // and must still widen the text.
  s.Select(-20, "DejaVu Math TeX Gyre");
  GetTextExtentPoint32(s.DC(), "mmmm", 4, &regular);
  s.Select(-20, "DejaVu Math TeX Gyre", FW_BOLD);
  GetTextExtentPoint32(s.DC(), "mmmm", 4, &bold);
  EXPECT_GT(bold.cx, regular.cx);

  LOGFONT lf;
  lf.lfHeight = -20;
  SetLogFontFaceName(lf, "Arial");
  TEXTMETRIC tm;
  s.Select(-20, "Arial");
  GetTextMetrics(s.DC(), &tm);
  // The division drops any fraction: an average of 9 would give 4, and twice the narrow text then
  // falls short of the full width. The tolerance of 8 pixels below leaves room for this.
  lf.lfWidth = tm.tmAveCharWidth / 2;
  HFONT half = CreateFontIndirect(lf);
  HGDIOBJ old = s.DC()->SelectObject(half);
  GetTextExtentPoint32(s.DC(), "mmmm", 4, &narrow);
  // This selection also takes the half-width font out of the DC, so it is no longer in use when it
  // is deleted at the end.
  s.Select(-20, "Arial");
  GetTextExtentPoint32(s.DC(), "mmmm", 4, &regular);
  EXPECT_NEAR(narrow.cx * 2, regular.cx, 8);
  // lfWidth stretches the glyphs sideways only, so the line height must stay the same.
  EXPECT_EQ(narrow.cy, regular.cy);
  (void)old;
  DeleteObject(half);
}

TEST(FontTest, EqualFontsShareAFaceAndUnusedFacesAreLetGo) {
  TFontEngine& engine = TFontEngine::Instance();
  // The engine outlives single tests, so faces cached by earlier ones are dropped before counting.
  engine.ClearCache();
  LOGFONT lf;
  SetLogFontFaceName(lf, TestFontName);
  lf.lfHeight = -7;
  // Holding the pointer marks this face as in use; the faces made in the loop below are released
  // at once.
  std::shared_ptr<TFontFace> held = engine.Realize(lf);
  lf.lfUnderline = 1;  // drawn by the text code: the same face
  EXPECT_EQ(engine.Realize(lf), held);
  // These 200 heights, 10 to 209, ask for far more faces than the 64 the cache may hold
  // afterwards, which forces it to let unused ones go.
  for (int h = 10; h < 210; ++h) {
    lf.lfHeight = h;
    engine.Realize(lf);
  }
  EXPECT_LE(engine.CachedFaceCount(), 64u);
  lf.lfHeight = -7;
  // The held face is the oldest entry, yet it must be found again. Dropping it would leave two
  // copies of one face alive, one with the holder and one in the cache.
  EXPECT_EQ(engine.Realize(lf), held);
}

// A face is a font file at a size: names that resolve to one file share it, so a document naming
// thousands of faces fontconfig does not know costs one.
TEST(FontTest, NamesThatResolveAlikeShareAFace) {
  TFontEngine& engine = TFontEngine::Instance();
  // The default height is common to all names in a row, so only the name can make two faces
  // differ; the -18 below changes the size alone.
  auto realize = [&](std::string_view name, int height = -17) {
    LOGFONT lf;
    lf.lfHeight = height;
    SetLogFontFaceName(lf, name);
    return engine.Realize(lf);
  };
  struct Case {
    std::vector<std::string_view> alike;  // all one face
    std::string_view other;               // another face
  } cases[] = {
      {{"Face1", "Face2", "No Such Face", "LiberationM"}, "monospace"},  // a name only the rules know
      {{"Arial", "Arial Cyr", "Liberation Sans", "MS Sans Serif"}, "Times New Roman"},
      {{"Tahoma", "Verdana", "DejaVu Sans"}, "Symbol"},  // one file; symbol codes mapped apart
  };
  for (const Case& c : cases) {
    // Keeping the first face alive for the whole row makes comparing pointers meaningful, since no
    // new face can be given its address.
    std::shared_ptr<TFontFace> first = realize(c.alike.front());
    for (std::string_view name : c.alike) EXPECT_EQ(realize(name), first) << name;
    EXPECT_NE(realize(c.other), first) << c.other;
    EXPECT_NE(realize(c.alike.front(), -18), first) << "another size";
  }
  // All 500 results are kept for the same reason: a face made anew for each name would show up as
  // a different pointer.
  std::vector<std::shared_ptr<TFontFace>> held;
  for (int i = 0; i < 500; ++i) held.push_back(realize("Face" + std::to_string(i)));
  EXPECT_EQ(std::count(held.begin(), held.end(), held.front()), 500);
  // Unknown names must also agree on the file when a style is asked for, not just for the regular
  // face.
  EXPECT_EQ(engine.Resolve("Face7", true, false).File, engine.Resolve("Nameless", true, false).File);
}

// A word gets a tile the second time it is met; the tiles a face keeps stay within its budget:
// past it they are all let go and every word starts again as new.
TEST(FontTest, WordTilesComeOnTheSecondMeetingWithinABudget) {
  LOGFONT lf;
  lf.lfHeight = -23;  // a face no other test draws with
  SetLogFontFaceName(lf, "Arial");
  std::shared_ptr<TFontFace> face = TFontEngine::Instance().Realize(lf);
  // The first meeting only records the word and returns null; the caller gets a tile from the
  // second one on, and the same tile after that.
  EXPECT_EQ(face->WordTile(u"слово", 100), nullptr);
  TFontFace::TWordTile* tile = face->WordTile(u"слово", 100);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(face->WordTile(u"слово", 100), tile);
  // A word that is one pixel larger than the whole budget can never fit, so meeting it again
  // changes nothing.
  EXPECT_EQ(face->WordTile(u"huge", TFontFace::WordTilePixels + 1), nullptr);
  EXPECT_EQ(face->WordTile(u"huge", TFontFace::WordTilePixels + 1), nullptr);  // never kept
  // With the 100 pixels already kept, this word would bring the total to WordTilePixels + 50. Its
  // second meeting therefore empties the store instead of giving a tile.
  EXPECT_EQ(face->WordTile(u"big", TFontFace::WordTilePixels - 50), nullptr);
  EXPECT_EQ(face->WordTile(u"big", TFontFace::WordTilePixels - 50), nullptr);  // over the budget: all let go
  // The word had a tile before the store was emptied and now counts as met for the first time.
  EXPECT_EQ(face->WordTile(u"слово", 100), nullptr);
  // The call that emptied the store counted as the first meeting of the new round, so this one is
  // the second. No other tile is kept now, and the word fits.
  EXPECT_NE(face->WordTile(u"big", TFontFace::WordTilePixels - 50), nullptr);
}

// What CreateFont is given must come back from the handle unchanged, apart from a face name that
// is too long. The escapement of 900 is in tenths of a degree, a quarter turn.
TEST(FontTest, LogicalFontsRoundTripThroughTheirHandles) {
  HFONT f = CreateFont(-12, 0, 900, 0, FW_BOLD, 1, 0, 1, RUSSIAN_CHARSET, 0, 0, 0, FIXED_PITCH,
                       "A face name much longer than thirty-one characters");
  LOGFONT lf;
  ASSERT_TRUE(GetFontLogFont(f, &lf));
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_EQ(lf.lfEscapement, 900);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfStrikeOut, 1);
  EXPECT_EQ(lf.lfCharSet, RUSSIAN_CHARSET);
  // The name is cut to 31 characters, which leaves room for the closing null in a field of 32.
  EXPECT_EQ(LogFontFaceName(lf), "A face name much longer than th");
  EXPECT_EQ(GetObjectType(f), static_cast<uint32_t>(OBJ_FONT));
  EXPECT_TRUE(DeleteObject(f));
  // Once deleted, the handle no longer leads to a LOGFONT, and neither does 0.
  EXPECT_FALSE(GetFontLogFont(f, &lf));
  EXPECT_FALSE(GetFontLogFont(0, &lf));
}

// INT32_MIN is in the list because it has no positive counterpart in 32 bits, so code that simply
// negates a height would overflow.
TEST(FontTest, AbsurdSizesAreHeldWithinReason) {
  // The name is passed on as a plain C string, so the data of TestFontName has to end in a null.
  for (const char* face : {TestFontName.data(), "Arial"}) {
    for (int height : {INT32_MIN, INT32_MAX, -100000}) {
      TTextSurface s(40, 40);
      LOGFONT lf;
      lf.lfHeight = height;
      lf.lfWidth = INT32_MAX;
      lf.lfEscapement = INT32_MIN;
      SetLogFontFaceName(lf, face);
      HFONT f = CreateFontIndirect(lf);
      s.DC()->SelectObject(f);
      TEXTMETRIC tm;
      ASSERT_TRUE(GetTextMetrics(s.DC(), &tm));
      EXPECT_LE(tm.tmHeight, 4000) << face << " " << height;
      EXPECT_GT(tm.tmHeight, 0) << face << " " << height;
      EXPECT_TRUE(TextOut(s.DC(), 0, 0, "W", 1));
      // The count is the unsigned form of -1. It must be refused before anything reads that far
      // past the single letter.
      EXPECT_FALSE(ExtTextOut(s.DC(), 0, 0, 0, nullptr, "W", 0xFFFFFFFFu, nullptr));
      s.DC()->SelectObject(GetStockObject(SYSTEM_FONT));
      DeleteObject(f);
    }
  }
}

// Nothing is selected here, so the metrics are those of the font a new DC starts with: 16 high and
// bold.
TEST(FontTest, ADCWithoutAFontUsesTheSystemFont) {
  TTextSurface s;
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(s.DC(), &tm));
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), static_cast<uint32_t>(OBJ_FONT));
}

// The height is minus size * pixels per inch / 72, rounded. At the default resolution, where the
// numbers fit 96, 8 points give 10.67 and so -11, and a height of -13 gives 9.75 and so 10 points.
// At 120, 12 points give -20.
TEST(FontTest, TFontConvertsSizeAndHeightAtItsResolution) {
  TFont font;
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(font.Size(), 8);
  font.SetSize(12);
  EXPECT_EQ(font.Height(), -16);
  font.SetHeight(-13);
  EXPECT_EQ(font.Size(), 10);
  font.SetPixelsPerInch(120);
  font.SetSize(12);
  EXPECT_EQ(font.Height(), -20);
}

TEST(FontTest, TFontNotifiesRealChangesAndRemakesItsHandle) {
  TFont font;
  int changes = 0;
  font.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &font);
    ++changes;
  };
  HFONT first = font.Handle();
  EXPECT_EQ(font.Handle(), first);
  // Both values are the defaults already, so these setters must stay silent.
  font.SetHeight(-11);
  font.SetName("MS Sans Serif");
  EXPECT_EQ(changes, 0);
  font.SetStyle(fsBold | fsUnderline);
  EXPECT_EQ(changes, 1);
  // The change itself removes the old object, before Handle is asked for again. A handle taken
  // from a TFont is therefore good only until its next change.
  EXPECT_EQ(GetGdiObject(first), nullptr);  // the old object is gone
  LOGFONT lf;
  ASSERT_TRUE(GetFontLogFont(font.Handle(), &lf));
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(LogFontFaceName(lf), "MS Sans Serif");
  // Each of the three setters reports once, which brings the count from 1 to 4. The colour counts
  // too, although a LOGFONT has no field for it.
  font.SetColor(clRed);
  font.SetCharset(RUSSIAN_CHARSET);
  font.SetPitch(fpFixed);
  EXPECT_EQ(changes, 4);
}

TEST(FontTest, TFontAssignAndAdoptHandle) {
  TFont source;
  source.SetName("Arial");
  source.SetSize(12);
  source.SetStyle(fsItalic);
  source.SetColor(clBlue);
  TFont copy;
  copy.SetPixelsPerInch(120);
  int changes = 0;
  copy.OnChange = [&](TObject*) { ++changes; };
  // Assign copies several properties but reports a single change.
  copy.Assign(source);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(copy.Name(), "Arial");
  EXPECT_EQ(copy.Size(), 12);  // the point size survives another resolution
  // The height is worked out again at the copy's own resolution: 12 * 120 / 72 = 20. Taking over
  // the source's -16 would have shrunk the font to about 10 points.
  EXPECT_EQ(copy.Height(), -20);
  EXPECT_EQ(copy.Style(), fsItalic);
  EXPECT_EQ(copy.Color(), clBlue);

  TFont adopter;
  // SetHandle fills the properties from the logical font: the FW_BOLD weight turns into fsBold and
  // the underline flag into fsUnderline.
  adopter.SetHandle(CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 1, 0, GREEK_CHARSET, 0, 0, 0, 0, "Tahoma"));
  EXPECT_EQ(adopter.Name(), "Tahoma");
  EXPECT_EQ(adopter.Height(), -16);
  EXPECT_EQ(adopter.Style(), fsBold | fsUnderline);
  EXPECT_EQ(adopter.Charset(), GREEK_CHARSET);
}

}  // namespace
}  // namespace platform
