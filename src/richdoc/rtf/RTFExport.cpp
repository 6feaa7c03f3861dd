/*
 * Turns a document, or its selection, into RTF, with helpers that the item kinds use for their own
 * parts. SaveRTFToStream picks the document to write and the tables to use, and runs a TRTFWriter
 * over its items. At level 0 the writer first collects fonts, colours and list override numbers,
 * then writes the header, and only then the body, because the body refers to the tables by index.
 * A call at a deeper level writes neither header nor closing brace, so it needs the tables of the
 * outer call. Items are written in order, with the paragraph properties put out before the first
 * item of a paragraph.
 */
#include "richdoc/rtf/RTFExport.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/base/Rounding.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Bmp.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/lists/MarkerList.h"
#include "richdoc/lists/MarkerText.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"
#include "richdoc/util/DeviceUtils.h"
#include "richdoc/util/HexText.h"
#include "platform/gfx/metafile/MetafileHeader.h"
#include "richdoc/rtf/RTFKeywords.h"
#include "richdoc/rtf/RTFUtils.h"

namespace richdoc {

using platform::AnsiString;
using platform::Format;
using platform::TColor;
using platform::TStream;

// --- shared pieces ----------------------------------------------------------------------------

namespace {

// "\lang<n>" for a charset other than the default one and style 0's that has a language.
AnsiString LanguageProp(platform::TFontCharset charset, const TDVStyle& style) {
  if (charset == platform::DEFAULT_CHARSET) return {};
  // The language of style 0 is already in the header as \deflang, so repeating it would add
  // nothing.
  if (style.TextStyles().Count() > 0 && charset == style.TextStyles().Items(0)->Charset()) return {};
  const uint16_t language = GetLanguageOfCharset(charset);
  return language != 0 ? Format("\\lang%d", language) : AnsiString();
}

// Effects are only switched on here, not off, so body text relies on a \plain written beforehand
// to clear those of the previous style.
AnsiString EffectProps(platform::TFontStyles styles) {
  AnsiString s;
  if (styles & platform::fsBold) s += "\\b";
  if (styles & platform::fsItalic) s += "\\i";
  if (styles & platform::fsUnderline) s += "\\ul";
  if (styles & platform::fsStrikeOut) s += "\\strike";
  return s;
}

AnsiString StreamText(platform::TMemoryStream& stream) {
  // The length comes from the stream and not from a terminator, so zero bytes in binary data such
  // as a JPEG survive the copy.
  return AnsiString(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

}  // namespace

// The font must already be in the table, which BuildTables sees to for list levels; one that is
// not found falls back to entry 0. Sizes are in half points, so 10 points gives \fs20. The window
// text colour is left out, which leaves the reader's automatic colour in force.
AnsiString RTFMarkerFontProps(platform::TFont& font, const TDVRTFTables& tables, const TDVStyle& style) {
  AnsiString s = Format("\\f%d", std::max(tables.Fonts.Find(font.Name(), font.Charset()), 0));
  s += EffectProps(font.Style());
  s += Format("\\fs%d", font.Size() * 2);
  s += LanguageProp(font.Charset(), style);
  if (font.Color() != platform::clWindowText) s += Format("\\cf%d", tables.ColorIndex(font.Color()));
  return s;
}

// Level 0 is outside a table and gives nothing. Level 1 needs \intbl as well as its depth, while
// deeper levels give just the depth, such as \itap2.
AnsiString RTFNestingText(int level) {
  if (level <= 0) return {};
  return level == 1 ? AnsiString("\\intbl\\itap1") : Format("\\itap%d", level);
}

// The width and height are the shown size in pixels, and 0 leaves that direction unscaled. The
// scale is a whole percentage, rounded down: a picture 150 pixels wide shown at 50 gets
// \picscalex33. One of three encodings follows, chosen by the kind of graphic: metafile, JPEG if
// the options ask for it, or bitmap.
void WriteRTFPicture(TStream& stream, platform::TGraphic& graphic, int width, int height, TDVRTFOptions options) {
  const auto* raw = dynamic_cast<const platform::TRawGraphic*>(&graphic);
  const bool metafile = raw && std::strcmp(raw->ClassName(), "TMetafile") == 0 && !raw->Empty();
  // The size of a metafile is taken from its header and not from the graphic. If the header gives
  // 0, the scale words below are skipped, which also avoids a division by zero.
  const platform::TMetafileHeader header = metafile ? platform::ReadMetafileHeader(raw->Data()) : platform::TMetafileHeader{};
  const int picW = metafile ? header.Width : graphic.Width();
  const int picH = metafile ? header.Height : graphic.Height();
  stream.WriteString("{\\pict");
  if (width > 0 && picW > 0) stream.WriteString(Format("\\picscalex%d", width * 100 / picW));
  if (height > 0 && picH > 0) stream.WriteString(Format("\\picscaley%d", height * 100 / picH));
  auto* jpeg = dynamic_cast<platform::TJPEGImage*>(&graphic);
  if (metafile) {
    // A metafile goes as its own records: an enhanced one whole, an old-style one without the
    // placeable header RTF has no place for.
    const std::vector<uint8_t>& bytes = raw->Data();
    // The placeable header is dropped from the bytes, but the size read from it is still used
    // below.
    const size_t skip = header.Placeable ? platform::MetafilePlaceableHeaderSize : 0;
    stream.WriteString(Format(header.Enhanced ? "\\emfblip\\picw%d\\pich%d" : "\\wmetafile8\\picw%d\\pich%d",
                              std::max(header.Width, 1), std::max(header.Height, 1)));
    // One that gives no size of its own (old-style, without the placeable header) keeps the size
    // it is shown at as its goal, in twips; else it would come back a pixel square.
    if ((header.Width == 0 || header.Height == 0) && width > 0 && height > 0)
      stream.WriteString(Format("\\picwgoal%d\\pichgoal%d", width * 15, height * 15));
    // The space ends the last control word; without it the first hex digits would be read as part
    // of its number.
    stream.WriteString(" ");
    stream.WriteString(
        BytesToHex(std::string_view(reinterpret_cast<const char*>(bytes.data()) + skip, bytes.size() - skip)));
  } else if (jpeg && (options & dvrtfSaveJpegAsJpeg) != 0) {
    platform::TMemoryStream data;
    jpeg->SaveToStream(data);
    // Here picW and picH are the graphic's own size, since a JPEG is not a metafile.
    stream.WriteString(Format("\\jpegblip\\picw%d\\pich%d ", picW, picH));
    stream.WriteString(BytesToHex(StreamText(data)));
  } else {
    // Everything else goes as the bitmap it draws: 24 bits on white.
    platform::TBitmap bitmap;
    bitmap.SetPixelFormat(platform::pf24bit);
    // A graphic without a size still yields a bitmap of one pixel, so the drawing and the row
    // arithmetic below have something to work on.
    bitmap.SetSize(std::max(picW, 1), std::max(picH, 1));
    bitmap.Canvas().Brush()->SetColor(platform::clWhite);
    // The fill must come before the drawing, so that transparent parts of the graphic show white
    // and not whatever the new bitmap held.
    bitmap.Canvas().FillRect(platform::TRect(0, 0, bitmap.Width(), bitmap.Height()));
    bitmap.Canvas().Draw(0, 0, &graphic);
    const std::vector<uint8_t> file = platform::WriteBmp(*bitmap.Dib());
    // The device-independent bitmap is the file without its 14-byte file header.
    constexpr size_t fileHeader = 14;
    // Bitmap rows are padded to a multiple of four bytes. A width of 5 needs 120 bits, and (120 +
    // 31) / 32 * 4 gives 16 bytes.
    const int rowBytes = (bitmap.Width() * 24 + 31) / 32 * 4;
    // The goal size is in twips at 15 per pixel, which corresponds to 96 pixels per inch whatever
    // TwipsPerPixel says.
    stream.WriteString(Format("\\dibitmap0\\wbmwidthbytes%d\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d ", rowBytes,
                              bitmap.Width(), bitmap.Height(), bitmap.Width() * 15, bitmap.Height() * 15));
    if (file.size() > fileHeader)
      stream.WriteString(BytesToHex(std::string_view(reinterpret_cast<const char*>(file.data()) + fileHeader,
                                                     file.size() - fileHeader)));
  }
  // Closes the \pict group that was opened before the encoding was chosen.
  stream.WriteString("}");
}

// --- the writer -------------------------------------------------------------------------------

namespace {

constexpr const char* CheckpointPrefix = "DocViewCheckpoint";
constexpr const char* LineEnd = "\r\n";

// Tells whether a marker needs a list override of its own. BuildTables reserves numbers by this
// test, WriteListTable writes overrides by it and MarkerOverrideNo hands them out by it, so the
// three must keep using the same condition or the \ls numbers drift apart.
bool IsRestartMarker(const TDVMarkerItemInfo& marker, const TDVStyle& style) {
  if (!marker.Reset || marker.Level < 0) return false;
  const TDVListLevel* level = marker.GetLevelInfo(style);
  return level && HasCounterText(level->ListType());
}

// Writes one document, nested or not, to the stream. It keeps references to the data, path, tables
// and style, so these must outlive it; the options are read once, at construction. FCurrentStyle
// and FParaEnded carry state from one item to the next during Write.
class TRTFWriter {
public:
  TRTFWriter(TCustomDVData& data, TStream& stream, const AnsiString& path, TDVRTFTables& tables, int level,
             TColor color, const TDVStyle& style)
      : FData(data), FStream(stream), FPath(path), FTables(tables), FLevel(level), FColor(color), FStyle(style),
        FOptions(data.GetRTFOptions()) {}

  void Write(bool selectionOnly);

private:
  void Put(std::string_view s) { FStream.WriteString(s); }
  // Tables and header (top-level call only).
  void BuildTables();
  void WriteHeader();
  void WriteStyleSheet();
  void WriteListTable();
  AnsiString CharProps(int styleNo, bool inStyleSheet);
  AnsiString ParaProps(int paraNo, const TDVMarkerItemInfo* marker, bool inStyleSheet);
  AnsiString BorderProps(const TParaInfo& para);
  AnsiString LevelText(TDVListLevel& level);
  void WriteBookmark(const TDVCPInfo& cp);
  int MarkerOverrideNo(const TDVMarkerItemInfo& marker);
  void WriteMarker(int itemNo);
  // Mirrors the choice made in WriteStyleSheet, so that the body does not refer to an \s number
  // the style sheet lacks.
  bool IsStandardPara(int paraNo) const {
    return (FOptions & dvrtfSaveStyleSheet) && paraNo >= 0 && paraNo < FStyle.ParaStyles().Count() &&
           FStyle.ParaStyles().Items(paraNo)->Standard();
  }
  // The item's text between the offsets, the way the item's RTF asks it.
  void WriteItem(int itemNo, int from, int to);

  TCustomDVData& FData;
  TStream& FStream;
  const AnsiString& FPath;
  TDVRTFTables& FTables;
  const int FLevel;
  const TColor FColor;
  const TDVStyle& FStyle;
  const TDVRTFOptions FOptions;
  int FCurrentStyle = -1;  // the text style in force; -1 when forgotten
  bool FParaEnded = false;  // the last item written ended its paragraph itself
};

void TRTFWriter::BuildTables() {
  const int ppi = FStyle.TextStyles().PixelsPerInch() > 0 ? FStyle.TextStyles().PixelsPerInch()
                                                           : GetScreenPixelsPerInch();
  // An inch has 1440 twips, so 96 pixels per inch gives 15 twips per pixel. This must be set
  // before anything calls Twips.
  FTables.TwipsPerPixel = 1440.0 / std::max(ppi, 1);
  TDVIntegerList counters;
  FData.BuildRTFTables(FTables.Colors, counters, true);
  // The background given by the caller is not part of the document's own colours, so it is added
  // here unless it is the plain window colour.
  if (FColor != platform::clWindow) FTables.Colors.AddUniqueColor(FColor);
  for (int i = 0; i < FStyle.TextStyles().Count(); ++i) {
    const TFontInfo& font = *FStyle.TextStyles().Items(i);
    // StyleFonts gets one entry per text style, in style order, so CharProps can look up a font
    // index by style number. Styles with the same font name and charset share a font entry.
    FTables.StyleFonts.AddValue(FTables.Fonts.AddUnique(font.FontName(), font.Charset()));
  }
  const int lists = FStyle.ListStyles().Count();
  for (int i = 0; i < lists; ++i) {
    const TDVListLevelCollection& levels = FStyle.ListStyles().Items(i)->Levels();
    for (int j = 0; j < levels.Count(); ++j) {
      TDVListLevel& level = *levels.Items(j);
      // Marker fonts belong to list levels and may match no text style; without this,
      // RTFMarkerFontProps would not find them and would use font 0.
      if (UsesMarkerFont(level.ListType())) FTables.Fonts.AddUnique(level.Font()->Name(), level.Font()->Charset());
    }
  }
  // One override per list plus one for every marker that restarts it.
  std::vector<int> counts(static_cast<size_t>(lists), 1);
  if (const TDVMarkerList* markers = FData.GetMarkers(false))
    for (int i = 0; i < markers->Count(); ++i) {
      const TDVMarkerItemInfo& marker = *markers->Items(i);
      if (marker.ListNo >= 0 && marker.ListNo < lists && IsRestartMarker(marker, FStyle))
        ++counts[static_cast<size_t>(marker.ListNo)];
    }
  // Override numbers start at 1 and run on from list to list. If the first list has two restarting
  // markers and the second has none, the first list takes 1 to 3 and the second starts at 4.
  // RunningOverrides begins at the same value as ListFirstOverrides and advances as restarts are
  // met in the body.
  int next = 1;
  for (int i = 0; i < lists; ++i) {
    FTables.ListFirstOverrides.AddValue(next);
    FTables.RunningOverrides.AddValue(next);
    next += counts[static_cast<size_t>(i)];
  }
}

void TRTFWriter::WriteHeader() {
  const uint16_t language = FStyle.TextStyles().Count() > 0
                                ? GetLanguageOfCharset(FStyle.TextStyles().Items(0)->Charset())
                                : 0;
  Put(Format("{\\rtf1\\ansi\\ansicpg%d\\uc1\\deff0\\deflang%d\\deflangfe%d", ResolvedCodePage(FStyle.DefCodePage()),
             language, language));
  switch (FData.GetBiDiMode()) {
    case dvbdLeftToRight: Put("\\ltrdoc"); break;
    case dvbdRightToLeft: Put("\\rtldoc"); break;
    default: break;
  }
  Put("{\\fonttbl");
  // The loop index is the \f number, so the order of Fonts must not change once the tables are
  // built.
  for (int i = 0; i < FTables.Fonts.Count(); ++i) {
    const TDVRTFFontTableItem& font = FTables.Fonts.Items(i);
    // A font of the default charset names none: readers take \ansicpg's for it, and it reads back
    // as the default one. Named as the code page's own charset it read back as that one, a style
    // apart from the default font's, and each save added it again.
    const AnsiString charset =
        font.Charset == platform::DEFAULT_CHARSET ? AnsiString() : Format("\\fcharset%d", font.Charset);
    Put(Format("{\\f%d\\fnil%s %s;}", i, charset, MakeRTFText(font.FontName, false)));
  }
  // The lone semicolon is entry 0, the automatic colour. The loop therefore starts at 1, which
  // keeps the positions in the RTF table equal to the indexes that ColorIndex returns.
  Put("}{\\colortbl;");
  for (int i = 1; i < FTables.Colors.Count(); ++i) {
    const TColor rgb = platform::ColorToRGB(FTables.Colors.Colors(i));
    // Red sits in the lowest byte: the value 0x0000FF becomes \red255\green0\blue0.
    Put(Format("\\red%d\\green%d\\blue%d;", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
  }
  Put("}");
  // The style sheet and the list table refer to fonts and colours by number, so they come after
  // both tables.
  if (FOptions & dvrtfSaveStyleSheet) WriteStyleSheet();
  if (FStyle.ListStyles().Count() > 0) WriteListTable();
  AnsiString extra;
  // The host may add text of its own at the end of the header, before the body starts.
  FData.DoSaveRTFExtra(dv_rtfs_Doc, nullptr, -1, -1, false, extra);
  Put(extra);
  Put(LineEnd);
}

// Paragraph styles keep their index as the \s number. Character styles are shifted up by the
// number of paragraph styles, so that the two kinds do not share a number: with 5 paragraph
// styles, text style 2 is \cs7. WriteItem computes the same sum.
void TRTFWriter::WriteStyleSheet() {
  Put("{\\stylesheet");
  const int paraCount = FStyle.ParaStyles().Count();
  for (int i = 0; i < paraCount; ++i) {
    const TParaInfo& para = *FStyle.ParaStyles().Items(i);
    if (!para.Standard()) continue;
    Put(Format("{\\s%d", i));
    // No marker is passed, so the entry holds the paragraph style's own indents and not those of a
    // list.
    Put(ParaProps(i, nullptr, true));
    Put(MakeRTFText(para.StyleName(), false));
    Put(";}");
  }
  for (int i = 0; i < FStyle.TextStyles().Count(); ++i) {
    const TFontInfo& font = *FStyle.TextStyles().Items(i);
    if (!font.Standard()) continue;
    // The \* lets readers that do not know character styles skip the group.
    Put(Format("{\\*\\cs%d", i + paraCount));
    Put(CharProps(i, true));
    Put(MakeRTFText(font.StyleName(), false));
    Put(";}");
  }
  Put("}");
}

// A random number of 0 .. 0x7FFFFFFE that is not among avoid.
int32_t DrawID(std::minstd_rand& random, const std::vector<int32_t>& avoid) {
  std::uniform_int_distribution<int32_t> dist(0, 0x7FFFFFFE);
  int32_t id;
  // A collision is answered by drawing again, so the call ends quickly as long as avoid is tiny
  // next to the range.
  do id = dist(random);
  while (std::find(avoid.begin(), avoid.end(), id) != avoid.end());
  return id;
}

// Gives the \levelnfc number. Kinds without a counter give 23, the bullet format, which
// WriteListTable also takes as the sign that no start number is to be written.
int NumberFormat(TDVListType type) {
  switch (type) {
    case dvlstDecimal:
    case dvlstImageListCounter: return 0;
    case dvlstUpperRoman: return 1;
    case dvlstLowerRoman: return 2;
    case dvlstUpperAlpha: return 3;
    case dvlstLowerAlpha: return 4;
    default: return 23;
  }
}

int Justification(TDVMarkerAlignment alignment) {
  switch (alignment) {
    case dvmaCenter: return 1;
    case dvmaRight: return 2;
    default: return 0;
  }
}

// Builds the \leveltext and \levelnumbers groups. The text starts with its length as one hex byte,
// counted in characters of the marker and not in characters of the escaped RTF, and \levelnumbers
// names the places in it where level numbers go.
AnsiString TRTFWriter::LevelText(TDVListLevel& level) {
  switch (level.ListType()) {
    case dvlstBullet:
      return Format("{\\leveltext\\'%.2x%s;}{\\levelnumbers;}", static_cast<unsigned>(level.FormatString().size() & 0xFF),
                    MakeRTFText(level.FormatString(), false));
    case dvlstUnicodeBullet: {
      platform::TMemoryStream text;
      WriteRawUnicodeToRTF(text, WideToRawUnicode(level.FormatStringW()), ResolvedCodePage(FStyle.DefCodePage()),
                           false, (FOptions & dvrtfDuplicateUnicode) != 0);
      // The length is counted on the wide string, because the escaped text in the stream is longer
      // than what the reader will show.
      return Format("{\\leveltext\\'%.2x%s;}{\\levelnumbers;}",
                    static_cast<unsigned>(level.FormatStringW().size() & 0xFF), StreamText(text));
    }
    case dvlstDecimal:
    case dvlstLowerAlpha:
    case dvlstUpperAlpha:
    case dvlstLowerRoman:
    case dvlstUpperRoman:
    case dvlstImageListCounter: {
      // Once with RTF placeholders for the text, once with the level characters for its length
      // and the places of the numbers.
      std::array<AnsiString, 9> placeholders, marks;
      for (int i = 0; i < 9; ++i) {
        // A placeholder is the zero-based level as an escaped byte, so the first level is \'00.
        placeholders[static_cast<size_t>(i)] = Format("\\'%.2x", i);
        marks[static_cast<size_t>(i)] = AnsiString(1, static_cast<char>(i));
      }
      const AnsiString text = FormatMarkerText(level.FormatString(), placeholders);
      // If the marker is level 1, a dot, level 2 and a dot, positions holds the four characters 0,
      // dot, 1, dot. The result is \'04\'00.\'01. as the text and \'01\'03 as the numbers, since
      // places are counted from 1.
      const AnsiString positions = FormatMarkerText(level.FormatString(), marks);
      AnsiString numbers;
      for (size_t n = 0; n < positions.size(); ++n)
        if (static_cast<unsigned char>(positions[n]) < 9) numbers += Format("\\'%.2x", static_cast<unsigned>(n + 1));
      return Format("{\\leveltext\\'%.2x%s;}{\\levelnumbers%s;}", static_cast<unsigned>(positions.size() & 0xFF),
                    text, numbers);
    }
    // Picture kinds and others without text still need both groups, here with length 0.
    default: return "{\\leveltext\\'00;}{\\levelnumbers;}";
  }
}

void TRTFWriter::WriteListTable() {
  const TDVListInfos& lists = FStyle.ListStyles();
  // The IDs are kept by list index, because the override table below has to name the same lists
  // again.
  std::vector<int32_t> listIDs(static_cast<size_t>(lists.Count()));
  Put("{\\*\\listtable");
  for (int i = 0; i < lists.Count(); ++i) {
    const TDVListInfo& list = *lists.Items(i);
    // Template IDs are drawn clear of the list IDs, and list IDs further down clear of the
    // template IDs, so a number does not serve in both roles.
    const int32_t templateID = DrawID(FTables.Random, FTables.ListIDs);
    FTables.TemplateIDs.push_back(templateID);
    Put(Format("{\\list\\listtemplateid%d", templateID));
    const int levelCount = list.Levels().Count();
    if (levelCount == 1) Put("\\listsimple1");
    Put(LineEnd);
    // A list is written either as a simple one with a single level or with the full nine that RTF
    // defines. For places beyond the list's own levels, LevelFor supplies the level to use. A list
    // without levels gets none.
    const int written = levelCount == 1 ? 1 : 9;
    for (int j = 0; j < written && levelCount > 0; ++j) {
      TDVListLevel& level = *list.LevelFor(j);
      // The first-line indent is relative to \li, so a marker left of the text gives a negative
      // value. With LeftIndent 48 and MarkerIndent 24 at 15 twips per pixel this is \li720\fi-360.
      Put(Format("{\\listlevel\\levelnfc%d\\leveljc%d\\li%d\\fi%d\\jclisttab\\tx%d", NumberFormat(level.ListType()),
                 Justification(level.MarkerAlignment()), FTables.Twips(level.LeftIndent()),
                 FTables.Twips(level.MarkerIndent() - level.LeftIndent()),
                 FTables.Twips(level.LeftIndent() + level.FirstIndent())));
      if (NumberFormat(level.ListType()) != 23) Put(Format("\\levelstartat%d", level.StartFrom()));
      if (level.Options() & dvloLegalStyleNumbering) Put("\\levellegal1");
      // Restarting after a higher level is RTF's default, so it is the absence of the option that
      // has to be written.
      if (!(level.Options() & dvloLevelReset)) Put("\\levelnorestart1");
      Put(LevelText(level));
      if (UsesMarkerFont(level.ListType())) Put(RTFMarkerFontProps(*level.Font(), FTables, FStyle));
      Put("}");
      Put(LineEnd);
    }
    const int32_t listID = DrawID(FTables.Random, FTables.TemplateIDs);
    FTables.ListIDs.push_back(listID);
    listIDs[static_cast<size_t>(i)] = listID;
    Put(Format("\\listid%d}", listID));
    Put(LineEnd);
  }
  Put("}");
  Put(LineEnd);
  // The overrides: each list's own, then one per marker that restarts it, in marker order.
  Put("{\\*\\listoverridetable");
  const TDVMarkerList* markers = FData.GetMarkers(false);
  for (int i = 0; i < lists.Count(); ++i) {
    // Numbers count up from the list's first override, matching the range BuildTables reserved for
    // this list.
    int number = FTables.ListFirstOverrides[i];
    Put(Format("{\\listoverride\\listid%d\\listoverridecount0\\ls%d}", listIDs[static_cast<size_t>(i)], number));
    Put(LineEnd);
    for (int m = 0; markers && m < markers->Count(); ++m) {
      const TDVMarkerItemInfo& marker = *markers->Items(m);
      if (marker.ListNo != i || !IsRestartMarker(marker, FStyle)) continue;
      // The count covers the levels from the outermost down to the one that restarts. A marker on
      // Level 2 gives a count of 3: two empty \lfolevel groups that change nothing, then the one
      // with the new start value.
      Put(Format("{\\listoverride\\listid%d\\listoverridecount%d", listIDs[static_cast<size_t>(i)], marker.Level + 1));
      for (int l = 0; l < marker.Level; ++l) Put("{\\lfolevel}");
      // The number is raised before use, because the list's plain override already holds the first
      // one.
      Put(Format("{\\lfolevel\\listoverridestartat\\levelstartat%d}\\ls%d}", marker.ResetTo, ++number));
      Put(LineEnd);
    }
  }
  Put("}");
  Put(LineEnd);
}

AnsiString TRTFWriter::CharProps(int styleNo, bool inStyleSheet) {
  // An unknown style number falls back to style 0, so at least one text style must exist.
  if (styleNo < 0 || styleNo >= FStyle.TextStyles().Count()) styleNo = 0;
  const TFontInfo& font = *FStyle.TextStyles().Items(styleNo);
  AnsiString s = Format("\\f%d", styleNo < FTables.StyleFonts.Count() ? FTables.StyleFonts[styleNo] : 0);
  s += EffectProps(font.Style());
  if (font.VShift() < 0) s += "\\sub";
  if (font.VShift() > 0) s += "\\super";
  if (font.CharScale() != 100) s += Format("\\charscalex%d", font.CharScale());
  if (font.CharSpacing() != 0) s += Format("\\expndtw%d", FTables.Twips(font.CharSpacing()));
  if (font.StyleEx() & dvfsAllCaps) s += "\\caps";
  if (font.BiDiMode() == dvbdLeftToRight) s += "\\ltrch";
  if (font.BiDiMode() == dvbdRightToLeft) s += "\\rtlch";
  s += LanguageProp(font.Charset(), FStyle);
  // Readers shrink \sub and \super text by themselves, and the doubled size offsets that: 8 points
  // goes out as \fs32 instead of \fs16.
  s += Format("\\fs%d", font.VShift() != 0 ? font.Size() * 4 : font.Size() * 2);
  if (font.BackColor() != platform::clNone) s += Format("\\chcbpat%d", FTables.ColorIndex(font.BackColor()));
  if (font.Color() != platform::clWindowText) s += Format("\\cf%d", FTables.ColorIndex(font.Color()));
  AnsiString extra;
  FData.DoSaveRTFExtra(dv_rtfs_TextStyle, &font, styleNo, -1, inStyleSheet, extra);
  // The closing space ends the last control word, so that following text is not read as part of
  // it.
  return s + extra + " ";
}

// Gives the border words of a paragraph, or nothing when the border has no style or no colour.
AnsiString TRTFWriter::BorderProps(const TParaInfo& para) {
  const TDVBorder& border = para.Border();
  if (border.Style() == dvbNone || border.Color() == platform::clNone) return {};
  const bool thick = border.Style() == dvbThickInside || border.Style() == dvbThickOutside;
  // The far sides are right and bottom. The two mixed kinds swap there because the order of the
  // lines is mirrored: dvbThickInside is 16 on the left and top, and 15 on the right and bottom.
  auto kind = [&](bool farSide) -> AnsiString {
    // RTF border styles: 1 single, 4 double, 11 triple, 15 thin-thick, 16 thick-thin.
    switch (border.Style()) {
      case dvbDouble: return RTFValueText(rtfpBorderStyle, 4);
      case dvbTriple: return RTFValueText(rtfpBorderStyle, 11);
      case dvbThickInside: return RTFValueText(rtfpBorderStyle, farSide ? 15 : 16);
      case dvbThickOutside: return RTFValueText(rtfpBorderStyle, farSide ? 16 : 15);
      default: return RTFValueText(rtfpBorderStyle, 1);
    }
  };
  auto description = [&](bool farSide) {
    // The mixed kinds are written with twice the border width, the other kinds with the width
    // itself.
    return kind(farSide) + Format("\\brdrcf%d\\brdrw%d", FTables.ColorIndex(border.Color()),
                                  FTables.Twips(thick ? border.Width() * 2 : border.Width()));
  };
  const TDVRect& offsets = border.BorderOffsets();
  AnsiString s = "\\brdrbtw";
  if (border.IsLeftVisible()) s += Format("\\brdrl\\brsp%d", FTables.Twips(offsets.Left())) + description(false);
  if (border.IsTopVisible()) s += Format("\\brdrt\\brsp%d", FTables.Twips(offsets.Top())) + description(false);
  if (border.IsRightVisible()) s += Format("\\brdrr\\brsp%d", FTables.Twips(offsets.Right())) + description(true);
  if (border.IsBottomVisible()) s += Format("\\brdrb\\brsp%d", FTables.Twips(offsets.Bottom())) + description(true);
  return s;
}

// Gives the paragraph formatting for a style. The number is not checked, so it must be a valid
// index. With a marker whose list level is found, the level's indents replace those of the style;
// in the style sheet the table nesting is left out, since that depends on where a paragraph
// stands.
AnsiString TRTFWriter::ParaProps(int paraNo, const TDVMarkerItemInfo* marker, bool inStyleSheet) {
  const TParaInfo& para = *FStyle.ParaStyles().Items(paraNo);
  AnsiString s;
  // In \sl with \slmult1, 240 stands for single spacing, so 150 percent becomes \sl360. Values of
  // 100 or less write nothing and leave the reader's default.
  if (para.LineSpacingType() == dvlsPercent && para.LineSpacing() > 100)
    s += Format("\\sl%d\\slmult1", platform::MulDiv(para.LineSpacing(), 240, 100));
  if (para.Options() & dvpaoKeepLinesTogether) s += "\\keep";
  if (para.Options() & dvpaoKeepWithNext) s += "\\keepn";
  const TDVListLevel* level = marker ? marker->GetLevelInfo(FStyle) : nullptr;
  int textStart = 0;
  if (level) {
    textStart = level->LeftIndent() + level->FirstIndent();
    s += Format("\\li%d\\fi%d\\jclisttab\\tx%d", FTables.Twips(level->LeftIndent()),
                FTables.Twips(level->MarkerIndent() - level->LeftIndent()), FTables.Twips(textStart));
  } else {
    s += Format("\\fi%d\\li%d", FTables.Twips(para.FirstIndent()), FTables.Twips(para.LeftIndent()));
  }
  for (int i = 0; i < para.Tabs().Count(); ++i) {
    const TDVTabInfo& tab = *para.Tabs().Items(i);
    // Tab stops at or before the start of the list text are dropped, as they would catch the tab
    // after the marker. Without a list the limit is 0.
    if (tab.Position() <= textStart) continue;
    // In RTF the alignment and leader words apply to the next \tx, so they must come before the
    // position.
    if (tab.Align() == dvtaRight) s += RTFValueText(rtfpTabAlignment, 1);
    if (tab.Align() == dvtaCenter) s += RTFValueText(rtfpTabAlignment, 2);
    if (!tab.Leader().empty()) {
      switch (tab.Leader()[0]) {
        case '-': s += "\\tlhyph"; break;
        case '=': s += "\\tleq"; break;
        case '_': s += "\\tlul"; break;
        case '\xB7': s += "\\tlmdot"; break;
        // Leader characters without an RTF counterpart come out as dots.
        default: s += "\\tldot"; break;
      }
    }
    s += Format("\\tx%d", FTables.Twips(tab.Position()));
  }
  // Left, right, centre and justify are RTF's alignments 0 to 3 as well.
  s += RTFValueText(rtfpAlignment, std::min<int>(para.Alignment(), 3));
  s += Format("\\ri%d\\sb%d\\sa%d", FTables.Twips(para.RightIndent()),
              FTables.Twips(para.SpaceBefore()), FTables.Twips(para.SpaceAfter()));
  if (para.BiDiMode() == dvbdLeftToRight) s += "\\ltrpar";
  if (para.BiDiMode() == dvbdRightToLeft) s += "\\rtlpar";
  if (para.Background().Color() != platform::clNone)
    s += Format("\\cbpat%d", FTables.ColorIndex(para.Background().Color()));
  s += BorderProps(para);
  if (!inStyleSheet) {
    s += Format("\\itap%d", FLevel);
    if (FLevel == 1) s += "\\intbl";
  }
  AnsiString extra;
  FData.DoSaveRTFExtra(dv_rtfs_ParaStyle, &para, paraNo, -1, inStyleSheet, extra);
  return s + extra + " ";
}

void TRTFWriter::WriteBookmark(const TDVCPInfo& cp) {
  // Unnamed checkpoints get a running number from the shared tables, so names made in nested
  // documents do not repeat those of the outer one.
  const AnsiString name =
      cp.Name.empty() ? AnsiString(CheckpointPrefix) + platform::IntToStr(FTables.CheckpointNo++) : MakeRTFName(cp.Name);
  // Start and end stand side by side because a checkpoint marks a point and not a stretch of text.
  Put(Format("{\\*\\bkmkstart %s}{\\*\\bkmkend %s}", name, name));
}

// Returns the \ls number for a marker, or 0 when its list does not exist. For a restarting marker
// the call also uses up a number: with a first override of 4, the first restart gets 5 and the
// next 6. Calls must follow the marker order of WriteListTable, or a marker would take the start
// value of another.
int TRTFWriter::MarkerOverrideNo(const TDVMarkerItemInfo& marker) {
  if (marker.ListNo < 0 || marker.ListNo >= FTables.ListFirstOverrides.Count()) return 0;
  if (!IsRestartMarker(marker, FStyle)) return FTables.ListFirstOverrides[marker.ListNo];
  const int next = FTables.RunningOverrides[marker.ListNo] + 1;
  FTables.RunningOverrides.SetValue(marker.ListNo, next);
  return next;
}

// The item must be a list marker, since the cast is unchecked. The override number is settled here
// and passed on in the context.
void TRTFWriter::WriteMarker(int itemNo) {
  const auto& marker = static_cast<const TDVMarkerItemInfo&>(*FData.GetItem(itemNo));
  TDVRTFItemContext context{FStream, FData, itemNo, FPath, FTables, FLevel, FOptions, MarkerOverrideNo(marker)};
  marker.SaveRTF(context);
}

// Writes one item without its paragraph formatting. The host is asked first through
// SaveItemToFile; if it declines, non-text items write themselves and text is encoded according to
// its kind and style options.
void TRTFWriter::WriteItem(int itemNo, int from, int to) {
  const TCustomDVItemInfo& item = *FData.GetItem(itemNo);
  const bool isText = item.StyleNo >= 0;
  const int styleNo = isText ? FData.GetActualStyleNo(item) : item.GetAssociatedTextStyleNo();
  const TFontInfo* font = styleNo >= 0 ? FStyle.TextStyles().Items(styleNo) : nullptr;
  const TDVTextOptions textOptions = font ? font->Options() : 0;
  // This string serves both ways: it goes to SaveItemToFile holding the item's text, and it comes
  // back holding the replacement if the host supplied one.
  AnsiString piece = isText ? ItemTextCopy(FData.GetItemTextRaw(itemNo), from, to - from, item.ItemOptions)
                            : AnsiString();
  // These items get no character formatting: non-text items without a text style, and text marked
  // as HTML code but not as RTF code. Such HTML text is left out unless the host supplies
  // something for it.
  const bool unformatted =
      (!isText && styleNo < 0) || (isText && (textOptions & dvteoHTMLCode) && !(textOptions & dvteoRTFCode));
  if (unformatted) {
    if (FData.SaveItemToFile(FPath, &FData, itemNo, dvsfRTF, false, piece))
      Put(piece);
    else if (item.StyleNo == dvsListMarker)
      WriteMarker(itemNo);
    else if (!isText) {
      TDVRTFItemContext context{FStream, FData, itemNo, FPath, FTables, FLevel, FOptions};
      item.SaveRTF(context);
      // Tells Write whether the item closed its paragraph, so that it does not add a second \par.
      FParaEnded = context.EndedParagraph;
    }
    return;
  }
  // Character formatting is repeated only when the style changes. CharProps writes just what
  // differs from the defaults, so \plain has to clear the old formatting first.
  if (styleNo != FCurrentStyle) {
    Put("\\plain ");
    if ((FOptions & dvrtfSaveStyleSheet) && styleNo < FStyle.TextStyles().Count() &&
        FStyle.TextStyles().Items(styleNo)->Standard())
      Put(Format("\\cs%d", styleNo + FStyle.ParaStyles().Count()));
    Put(CharProps(styleNo, false));
    FCurrentStyle = styleNo;
  }
  // Text in such a style is already RTF, and the flag is handed to the encoders so they can treat
  // it as code.
  const bool raw = (textOptions & dvteoRTFCode) != 0;
  if (FData.SaveItemToFile(FPath, &FData, itemNo, dvsfRTF, false, piece)) {
    Put(piece);
  } else if (!isText) {
    TDVRTFItemContext context{FStream, FData, itemNo, FPath, FTables, FLevel, FOptions};
    item.SaveRTF(context);
    FParaEnded = context.EndedParagraph;
  } else if (IsUnicodeItem(item.ItemOptions)) {
    // The code page belongs to the style of this item, not to the document as a whole.
    WriteRawUnicodeToRTF(FStream, piece, FData.GetStyleCodePage(styleNo), raw,
                         (FOptions & dvrtfDuplicateUnicode) != 0);
  } else {
    Put(MakeRTFText(piece, raw));
  }
}

// Walks the items of the range and writes paragraph starts, bookmarks, links and contents. At
// level 0 it also frames them with the header and the closing brace.
void TRTFWriter::Write(bool selectionOnly) {
  const auto begin = [this] {
    BuildTables();
    WriteHeader();
    Put((FOptions & dvrtfDuplicateUnicode) ? "\\uc1" : "\\uc0");
  };
  if (FData.GetItemCount() == 0) {
    // A document of nothing is still a file RTF readers take: the header, and no paragraph.
    if (FLevel == 0 && !selectionOnly) {
      begin();
      Put("}");
    }
    return;
  }
  int startNo, startOffs, endNo, endOffs;
  // The qualified call in the second branch goes to the base class directly and skips an override
  // in a derived class, so a full save does not depend on what such a class reports as its range.
  if (selectionOnly)
    FData.GetSaveRange(startNo, startOffs, endNo, endOffs);
  else
    FData.TCustomDVData::GetSaveRange(startNo, startOffs, endNo, endOffs);
  // An impossible range ends the call before the header, so nothing at all is written.
  if (startNo < 0 || endNo < startNo || endNo >= FData.GetItemCount()) return;
  if (FLevel == 0) begin();
  bool firstPara = true;
  bool prevParaHasMarker = false;
  // A range of one text item is exempt from the edge test below and is written even if no
  // characters are selected.
  const bool severalItems = startNo != endNo || FData.GetItem(startNo)->StyleNo < 0;
  for (int i = startNo; i <= endNo; ++i) {
    const TCustomDVItemInfo& item = *FData.GetItem(i);
    const bool isText = item.StyleNo >= 0;
    const int from = i == startNo ? startOffs : FData.GetItemStartOffset(i);
    const int to = i == endNo ? endOffs : FData.GetItemEndOffset(i);
    // A text item the selection only touches at its edge contributes nothing.
    if (severalItems && isText && !FData.GetItemTextRaw(i).empty() &&
        ((i == startNo && from >= FData.GetItemEndOffset(i)) || (i == endNo && to <= FData.GetItemStartOffset(i))))
      continue;
    // Entered at the first item written and wherever an item starts a new line, whether or not
    // that line starts a paragraph.
    if (firstPara || !item.JoinsPrevious()) {
      const bool pageBreak = FData.PageBreaksAllowed() && FData.HasPageBreakBefore(i);
      const bool fullLine = item.GetItemFlag(dvifFullLine);
      // RTF readers ignore bare line breaks, so this only makes the output easier to read.
      Put(LineEnd);
      // For a full-line item the page break goes out before the previous paragraph is closed, for
      // other items after it.
      if (fullLine && pageBreak) Put("\\page ");
      if (!firstPara && item.NewLineInPara()) {
        Put("\\line ");
      } else {
        if (!firstPara) {
          if (prevParaHasMarker) {
            // The paragraph mark should not carry on the formatting left at the end of a list
            // paragraph. As \plain also resets the text style, FCurrentStyle has to be forgotten,
            // or the next item might skip its properties.
            Put("\\plain");
            FCurrentStyle = -1;
          }
          if (!FParaEnded) Put("\\par ");
        }
        if (!fullLine && pageBreak) Put("\\page ");
        // The marker opens the paragraph it starts; a selection may begin after it.
        const int paraStart = FData.GetFirstParaItem(i);
        const auto* marker = FData.GetItem(paraStart)->StyleNo == dvsListMarker
                                 ? static_cast<const TDVMarkerItemInfo*>(FData.GetItem(paraStart))
                                 : nullptr;
        Put("\\pard");
        if (IsStandardPara(item.ParaNo)) Put(Format("\\s%d", item.ParaNo));
        Put(ParaProps(item.ParaNo, marker, false));
        // Kept for the next paragraph start, where this paragraph gets closed.
        prevParaHasMarker = marker != nullptr;
        // When the range begins behind the marker, the loop will not reach it, so it is written
        // here. If the marker is the first item itself, WriteItem handles it and this must not
        // write it twice.
        if (marker && paraStart != i && firstPara) WriteMarker(paraStart);
      }
    }
    firstPara = false;
    // The bookmark is written before the link field opens, so it stays outside the field's result.
    if (const TDVCPInfo* cp = item.Checkpoint()) WriteBookmark(*cp);
    bool link = false;
    if (item.GetItemFlagForStyle(dvisfHyperlink, &FStyle)) {
      AnsiString target, extras;
      FData.DoWriteHyperlink(FData.FirstJumpNo + item.JumpID, &FData, i, dvsfRTF, target, extras);
      if (!target.empty() || !extras.empty()) {
        // The item becomes the visible result of a HYPERLINK field, and the two braces it leaves
        // open are closed after WriteItem. If the host gives neither target nor extras, the item
        // is written as plain content.
        Put(Format("{\\field{\\*\\fldinst HYPERLINK \"%s\"%s}{\\fldrslt ", MakeRTFFieldText(target),
                   extras.empty() ? AnsiString() : " " + extras));
        // Character formatting set inside a group ends with it. Forgetting the style here and
        // again after the closing braces makes the text inside and the text behind the link write
        // their own properties.
        FCurrentStyle = -1;
        link = true;
      }
    }
    // Cleared only now because the paragraph start above still needed the value left by the
    // previous item.
    FParaEnded = false;
    WriteItem(i, from, to);
    if (link) {
      Put("}}");
      FCurrentStyle = -1;
    }
  }
  // A checkpoint set behind the last item belongs to no item, so it is written when the range
  // reaches the document's end.
  if (endNo == FData.GetItemCount() - 1)
    if (const TDVCPInfo* cp = FData.NotAddedCP()) WriteBookmark(*cp);
  if (FLevel == 0) {
    // An empty last paragraph is only its mark: without it the paragraph would not read back (a
    // document of one empty paragraph would come back as none).
    const TCustomDVItemInfo& last = *FData.GetItem(endNo);
    if ((endNo > startNo || !selectionOnly) && last.StyleNo >= 0 && FData.GetItemTextRaw(endNo).empty() &&
        last.StartsParagraph())
      Put("\\par");
    // Closes the group opened by WriteHeader; nested documents opened none.
    Put("}");
  }
}

}  // namespace

// Returns false if the document has no style or an exception occurs. With tables given, fonts,
// colours and running numbers are shared with the caller; otherwise a fresh set lasts for this
// call.
bool TCustomDVData::SaveRTFToStream(TStream& stream, const AnsiString& path, TDVRTFTables* tables, int level,
                                    TColor color, bool selectionOnly) {
  // A selection that lies inside a nested document is that document's to write.
  if (selectionOnly)
    if (TCustomDVData* chosen = GetChosenDVData(); chosen && chosen != this)
      return chosen->SaveRTFToStream(stream, path, tables, level, color, selectionOnly);
  const TDVStyle* style = GetDVStyle();
  if (!style) return false;
  try {
    TDVRTFTables own;
    TRTFWriter(*this, stream, path, tables ? *tables : own, level, color, *style).Write(selectionOnly);
  } catch (const std::exception&) {
    // Whatever the stream took stays there.
    return false;
  }
  return true;
}

// Writes at level 0 with tables of its own and an empty path. A failed save gives an empty string,
// even if part of the text had already reached the stream.
AnsiString DocumentToRTF(TCustomDVData& data, bool selectionOnly) {
  platform::TMemoryStream stream;
  if (!data.SaveRTFToStream(stream, AnsiString(), nullptr, 0, platform::clWindow, selectionOnly)) return {};
  return StreamText(stream);
}

// At 15 twips per pixel, 10 pixels are 150 twips. Negative lengths such as hanging indents are
// converted as well.
int TDVRTFTables::Twips(int pixels) const { return static_cast<int>(platform::Round(pixels * TwipsPerPixel)); }

int TDVRTFTables::ColorIndex(platform::TColor color) const {
  // A colour missing from the table gives 0, the automatic colour, instead of a negative index.
  return std::max(Colors.IndexOfColor(color), 0);
}

}  // namespace richdoc
