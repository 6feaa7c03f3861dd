/*
 * Turns a document into an HTML page, in one of two forms: font tags, or classes and SPAN elements
 * with a style sheet. Each save call builds a short-lived THTMLWriter, which writes head, body and
 * closing tags as the option bits ask. The body is one pass over the items in order; the writer
 * remembers which paragraph, list item, lists and SPAN are open, so each step must close the inner
 * tags before it touches the outer ones. Pictures go first to the application's hook and then to
 * the document's picture writer, and the save parameters carry running state such as the
 * checkpoint number from call to call.
 */
#include "richdoc/export/HTMLExport.h"

#include <algorithm>
#include <vector>

#include "platform/base/CodePages.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "richdoc/background/DVBackground.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/data/PictureWriter.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/rtf/RTFUtils.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"
#include "richdoc/util/StrUtils.h"

namespace richdoc {

using platform::AnsiString;
using platform::Format;
using platform::TColor;
using platform::TStream;

// --- shared pieces ----------------------------------------------------------------------------

TDVHTMLFont HTMLFontOf(const TFontInfo& style) {
  return TDVHTMLFont{style.FontName(), style.Size(), style.Color(), style.Style(), style.VShift()};
}

AnsiString MakeHintAttribute(TDVHintFormat format, std::string_view hint) {
  if (hint.empty()) return {};
  AnsiString text(hint);
  // The value stands between double quotes, so one left inside would end the attribute early: the
  // hint say "hi" becomes title="say 'hi'".
  std::replace(text.begin(), text.end(), '"', '\'');
  if (format == dvhfRTF) return "\\o \"" + MakeRTFHintText(text) + "\"";
  return "title=\"" + text + "\"";
}

AnsiString PageCharsetName(const TDVStyle& style) {
  // Without a text style there is no charset to name, and both head writers leave out the META tag
  // when this is empty.
  if (style.TextStyles().Count() == 0) return {};
  return GetHTMLCharset(
      ResolvedCharset(style.TextStyles().Items(0)->Charset(), ResolvedCodePage(style.DefCodePage())));
}

// Empty attributes are skipped, so callers can pass optional ones unchecked: {"a=1", "", "b=2"}
// gives " a=1 b=2 ", and a list of empty ones gives a single space.
AnsiString HTMLAttributeList(std::initializer_list<AnsiString> attributes) {
  AnsiString s = " ";
  for (const AnsiString& a : attributes)
    if (!a.empty()) s += a + " ";
  return s;
}

AnsiString HTMLPictureLocation(TDVHTMLItemContext& context, platform::TGraphic* graphic,
                               const AnsiString& imageFileName) {
  TDVHTMLSaveParams& params = context.Params;
  if ((params.Options & dvsoUseItemImageFileNames) && !imageFileName.empty()) {
    // Relative to the page when it lies below the page's folder.
    AnsiString name = imageFileName;
    // The trailing delimiter keeps a folder "page" from matching the start of "pages/a.png". The
    // size test below is strict, so a name equal to the folder is not cut down to nothing.
    const AnsiString folder = platform::IncludeTrailingPathDelimiter(params.Path);
    if (!params.Path.empty() && name.size() > folder.size() && platform::SameText(name.substr(0, folder.size()), folder))
      name = name.substr(folder.size());
    return SlashesToURL(name);
  }
  // The application is asked first, with the item's number; an empty answer means it did not place
  // the picture, and the document saves it itself.
  AnsiString location = context.Data.DoHTMLSaveImage(&context.Data, params.Path, context.ItemNo);
  if (location.empty()) location = SavePagePicture(context.Data, params, graphic);
  return location;
}

// CreatedPictures collects the files made here; SaveHTMLFile goes through that list to remove them
// again when the page cannot be written.
AnsiString SavePagePicture(TCustomDVData& data, TDVHTMLSaveParams& params, platform::TGraphic* graphic) {
  return data.SaveImage(dvsfHTML, params.Path, params.ImagesPrefix, params.ImageSaveNo, graphic, params.Color,
                        (params.Options & dvsoOverrideImages) != 0, params.CreatedPictures);
}

// The width and height are set only when a picture is found, so callers must initialise them.
AnsiString MarkerPictureLocation(TDVHTMLItemContext& context, const TDVMarkerItemInfo& marker, TDVListLevel& level,
                                 int& width, int& height) {
  platform::TGraphic* graphic = nullptr;
  // Owns the bitmap drawn from an image list, while graphic merely points to it. It has to live
  // until the location has been worked out, because the picture is saved during that call.
  std::unique_ptr<platform::TBitmap> listPicture;
  switch (level.ListType()) {
    case dvlstPicture: graphic = level.HasPicture() ? level.Picture()->Graphic() : nullptr; break;
    case dvlstImageList:
    case dvlstImageListCounter:
      if (level.ImageList()) {
        // For the counter type the picture follows the item's number, counted from 1: with
        // ImageIndex 4, Counter 1 shows image 4 and Counter 3 shows image 4 + 3 - 1 = 6.
        const int index = level.ImageIndex() + (level.ListType() == dvlstImageListCounter ? marker.Counter - 1 : 0);
        listPicture = ImageListPicture(*level.ImageList(), index, context.Params.Color);
        graphic = listPicture.get();
      }
      break;
    default: break;
  }
  if (!graphic) return {};
  width = graphic->Width();
  height = graphic->Height();
  // The empty file name skips the branch for items' own image names, so a marker's picture goes to
  // the hook or the picture writer even under dvsoUseItemImageFileNames.
  return HTMLPictureLocation(context, graphic, AnsiString());
}

// --- the writer -------------------------------------------------------------------------------

namespace {

constexpr const char* LineEnd = "\r\n";

// The code page the page's META names (that of text style 0).
int HTMLPageCodePage(const TDVStyle& style) {
  const int def = ResolvedCodePage(style.DefCodePage());
  if (style.TextStyles().Count() == 0) return def;
  // Goes by the same resolved charset as PageCharsetName. Change the two together, or the bytes of
  // the text would no longer match the charset the page declares.
  return ResolvedCodePage(CodePageOfCharset(ResolvedCharset(style.TextStyles().Items(0)->Charset(), def)));
}

// 8-bit text of one code page as HTML text of another: what the page's code page holds as its own
// bytes, any other character as a character reference.
AnsiString HTMLTextInPageCodePage(std::string_view s, int codePage, int pageCodePage) {
  const AnsiString raw = AnsiToRawUnicode(codePage, s);
  // When the page's code page holds the whole text, it is converted in one go; the loop below is
  // needed just for mixed text.
  if (CanConvertToCodePage(pageCodePage, raw)) return MakeHTMLText(RawUnicodeToAnsi(pageCodePage, raw), false);
  AnsiString out, run;  // run: raw characters the page holds, not written yet
  const auto flush = [&] {
    out += MakeHTMLText(RawUnicodeToAnsi(pageCodePage, run), false);
    run.clear();
  };
  // The raw text has two bytes per character unit. For "aЖb" on a Western page, "a" joins the run,
  // "Ж" flushes it and is written as a reference, and "b" starts a new run that the last flush
  // writes.
  for (size_t i = 0; i + 1 < raw.size(); i += 2) {
    const std::string_view unit = std::string_view(raw).substr(i, 2);
    if (CanConvertToCodePage(pageCodePage, unit)) {
      run += unit;
      continue;
    }
    // The waiting run comes before this character in the text, so it must be written first.
    flush();
    out += RawUnicodeToHTML(unit, THTMLSpaces::Plain);
  }
  flush();
  return out;
}

class THTMLWriter {
public:
  THTMLWriter(TCustomDVData& data, TStream& stream, TDVHTMLSaveParams& params, const TDVStyle& style, bool css)
      : FData(data), FStream(stream), FParams(params), FStyle(style), FCSS(css), FPageCodePage(HTMLPageCodePage(style)) {}

  void Write();

private:
  void Put(std::string_view s) { FStream.WriteString(s); }
  TDVSaveOptions Options() const { return FParams.Options; }
  AnsiString Extra(TDVHTMLSaveArea area) {
    AnsiString code;
    FData.DoSaveHTMLExtra(area, FCSS, code);
    return code;
  }
  void WriteHead();
  void WriteCSSHead();
  AnsiString BackgroundLocation();
  void WriteBody();
  void WriteClosing() { Put(Extra(dv_thms_End) + "</BODY></HTML>"); }

  // Paragraphs and lists.
  void OpenParagraph(int itemNo);
  void CloseParagraph();
  AnsiString PageBreakStyle(int itemNo) const;
  AnsiString ParaAttributes(int itemNo);
  void ChangeLists(const TDVMarkerItemInfo* marker);
  void OpenListLevel(const TDVListLevel& level, const TDVListLevel* previous);
  // Uses the same test as OpenListLevel, so that the end tag matches the OL or UL opened for the
  // level.
  void CloseListLevel(const TDVListLevel& level) { Put(IsNumberedListType(level.ListType()) ? "</OL>" : "</UL>"); }
  void WriteAnchor(const TDVCPInfo& cp);
  // Text and runs.
  void WriteText(int itemNo, int styleNo);
  void OpenSpan(int styleNo);
  void CloseSpan();
  bool NeedsSpan(int styleNo) const;
  AnsiString StyleAttribute(int styleNo) const;
  struct TFontTags {
    AnsiString Open, Close;
    // Tells an entry that was worked out from one that was merely resized into being; empty tags
    // alone could not, since a style may need none.
    bool Made = false;
  };
  const TFontTags& FontTagsOf(int styleNo);

  TCustomDVData& FData;
  TStream& FStream;
  TDVHTMLSaveParams& FParams;
  const TDVStyle& FStyle;
  const bool FCSS;
  const int FPageCodePage;
  bool FParaOpen = false;
  bool FParaIsDiv = false;
  bool FListItemOpen = false;
  // Points into the document's items and is not owned, so the items must stay in place until the
  // lists are closed.
  const TDVMarkerItemInfo* FListMarker = nullptr;  // the marker whose lists are open
  int FSpanStyle = -1;                             // the style of the open SPAN; -1 for none
  // The font tags of each text style relative to style 0, made once: they are the same for
  // every run of the style.
  std::vector<TFontTags> FFontTags;
  // Reused for every item, so that a page of many short paragraphs allocates nothing per item.
  AnsiString FText;
  // Handed to SaveItemToFile with a text item's raw text in it, and written to the page when that
  // call takes the item over.
  AnsiString FCustom;
};

AnsiString THTMLWriter::BackgroundLocation() {
  const TDVBackground* background = FParams.Background;
  if (!background || background->Style == bsNoBitmap || !background->Image() || background->Image()->Empty())
    return {};
  // The background belongs to no item, so -1 stands in the place of the item number.
  AnsiString location = FData.DoHTMLSaveImage(&FData, FParams.Path, -1);
  if (location.empty()) location = SavePagePicture(FData, FParams, background->Image());
  return location;
}

void THTMLWriter::WriteHead() {
  Put("<HTML><HEAD><TITLE>" + MakeHTMLText(FParams.Title, false) + "</TITLE>");
  Put(LineEnd);
  if (const AnsiString charset = PageCharsetName(FStyle); !charset.empty()) {
    Put(Format("<META HTTP-EQUIV=\"Content-Type\"  CONTENT=\"text/html; CHARSET=%s\">", charset));
    Put(LineEnd);
  }
  Put(Extra(dv_thms_Head));
  Put("</HEAD>");
  Put(LineEnd);
  Put("<BODY");
  if (FParams.Color != platform::clNone) Put(" bgcolor=" + ColorToHTMLColor(FParams.Color, true));
  if (const AnsiString location = BackgroundLocation(); !location.empty()) {
    Put(Format(" background=\"%s\"", MakeHTMLAttribute(location)));
    // bgproperties=fixed holds the picture still while the page scrolls, which is wanted for every
    // style but bsTiledAndScrolled.
    if (FParams.Background->Style != bsTiledAndScrolled) Put(" bgproperties=fixed");
  }
  if (const AnsiString extra = Extra(dv_thms_BodyAttribute); !extra.empty()) Put(" " + extra);
  Put(Format(" leftmargin=%d topmargin=%d rightmargin=%d bottommargin=%d>", FParams.LeftMargin, FParams.TopMargin,
             FParams.RightMargin, FParams.BottomMargin));
  Put(LineEnd);
  Put(Extra(dv_thms_Body));
}

void THTMLWriter::WriteCSSHead() {
  auto line = [this](const AnsiString& s) { Put(s + LineEnd); };
  line("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
  line("<HTML><HEAD><TITLE>" + MakeHTMLText(FParams.Title, false) + "</TITLE>");
  if (const AnsiString charset = PageCharsetName(FStyle); !charset.empty())
    line(Format("<META HTTP-EQUIV=\"Content-Type\"  CONTENT=\"text/html; CHARSET=%s\">", charset));
  // The comment signs hide the rules from browsers that do not know STYLE, which would otherwise
  // show them as text.
  line("<STYLE type=\"text/css\"><!--");
  line("BODY {");
  // The CSS shorthand goes clockwise from the top: margins of left 5, top 10, right 15 and bottom
  // 20 give "10px 15px 20px 5px".
  line(Format("  margin: %dpx %dpx %dpx %dpx;", FParams.TopMargin, FParams.RightMargin, FParams.BottomMargin,
              FParams.LeftMargin));
  if (FParams.Color != platform::clNone) line("  background-color: " + ColorToCSSColor(FParams.Color) + ";");
  if (const AnsiString location = BackgroundLocation(); !location.empty()) {
    // Both tables are indexed by the TBackgroundStyle value and must follow the order of that
    // enum. bsNoBitmap does not get this far, because BackgroundLocation answers it with an empty
    // string.
    static constexpr const char* Repeat[] = {"", "no-repeat", "repeat", "repeat", "no-repeat"};
    static constexpr const char* Attachment[] = {"", "fixed", "fixed", "scroll", "fixed"};
    const TBackgroundStyle style = FParams.Background->Style;
    line(Format("  background-image: url(\"%s\");", MakeHTMLAttribute(location)));
    line(Format("  background-repeat: %s;", Repeat[style]));
    line(Format("  background-attachment: %s;", Attachment[style]));
    if (style == bsStretched || style == bsCentered) line("  background-position: center center;");
  }
  line("}");
  const bool external = !FParams.ExternalCSS.empty();
  // With inline CSS each tag carries its own rules, so neither the sheet nor the link below is
  // written. With an external sheet this block still holds the BODY rule and ExtraHeadText.
  if (!external && !(Options() & dvsoInlineCSS))
    FStyle.SaveCSSToStream(FStream, (Options() & dvsoCSSForAllStyles) ? 0 : dvcssUseBaseStyles);
  Put(FParams.ExtraHeadText);
  line("--></STYLE>");
  // The link follows the STYLE block, so where rules of equal weight clash, those of the external
  // sheet win.
  if (external && !(Options() & dvsoInlineCSS))
    line("<LINK type=\"text/css\" href=\"" + MakeHTMLAttribute(FParams.ExternalCSS) + "\" rel=STYLESHEET>");
  Put(Extra(dv_thms_Head));
  line("</HEAD>");
  Put("<BODY");
  if (const AnsiString extra = Extra(dv_thms_BodyAttribute); !extra.empty()) Put(" " + extra);
  line(">");
  Put(Extra(dv_thms_Body));
}

AnsiString THTMLWriter::PageBreakStyle(int itemNo) const {
  if (!(Options() & dvsoPageBreaksCSS) || !FData.PageBreaksAllowed() || !FData.HasPageBreakBefore(itemNo)) return {};
  // The CSS export gets a bare declaration, which ParaAttributes puts into a style attribute; the
  // font tag export gets a whole attribute with its leading space, ready to be put straight into
  // the tag.
  return FCSS ? "page-break-before: always;" : " style=\"page-break-before: always;\"";
}

// The attributes of a paragraph tag in the CSS export (without the leading space).
AnsiString THTMLWriter::ParaAttributes(int itemNo) {
  const int paraNo = FData.GetItemPara(itemNo);
  const AnsiString pageBreak = PageBreakStyle(itemNo);
  if (Options() & dvsoInlineCSS) {
    platform::TMemoryStream css;
    FStyle.ParaStyles().Items(paraNo)->SaveCSSToStream(css, nullptr, true, false);
    AnsiString text(reinterpret_cast<const char*>(css.Memory()), static_cast<size_t>(css.Size()));
    // The rules arrive as lines of a sheet, but here they go into a single attribute value, so the
    // line ends are taken out.
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    text += pageBreak;
    return text.empty() ? AnsiString() : "style=\"" + MakeHTMLAttribute(text) + "\"";
  }
  AnsiString s;
  // Paragraph style 0 goes without a class unless all styles are asked for: style 3 gives
  // class=DVPS3, style 0 normally gives nothing.
  if (paraNo > 0 || (Options() & dvsoCSSForAllStyles)) s = "class=DVPS" + platform::IntToStr(paraNo);
  if (!pageBreak.empty()) AppendWithSpace(s, "style=\"" + pageBreak + "\"");
  return s;
}

// previous is the level that encloses this one, null for the outermost.
void THTMLWriter::OpenListLevel(const TDVListLevel& level, const TDVListLevel* previous) {
  AnsiString style;
  if (FCSS) {
    // Margins of nested lists add up in the browser, so each level writes just its distance from
    // the enclosing one: left indents of 24 and 60 give margins of 24 and 36.
    const int margin = level.LeftIndent() - (previous ? previous->LeftIndent() : 0);
    // A marker to the left of the text hangs outside the text block. Otherwise it stands inside
    // the first line, which is shifted to the marker: marker indent 40 and left indent 24 give a
    // text-indent of 16px.
    style = level.MarkerIndent() < level.LeftIndent()
                ? Format(" style=\"text-indent: %dpx; margin-left: %dpx; list-style-position: outside;\"",
                         level.FirstIndent(), margin)
                : Format(" style=\"text-indent: %dpx; margin-left: %dpx; list-style-position: inside;\"",
                         level.MarkerIndent() - level.LeftIndent(), margin);
  }
  if (IsNumberedListType(level.ListType())) {
    const char* type = "";
    switch (level.ListType()) {
      case dvlstLowerAlpha: type = " type=a"; break;
      case dvlstUpperAlpha: type = " type=A"; break;
      case dvlstLowerRoman: type = " type=i"; break;
      case dvlstUpperRoman: type = " type=I"; break;
      // No type attribute is needed for the remaining numbered lists; browsers count 1, 2, 3 by
      // default.
      default: break;
    }
    Put(Format("<OL%s%s>", type, style));
  } else {
    Put(Format("<UL%s>", style));
  }
}

// Moves from the open lists to those of marker; null closes them all. Within one list just the
// difference is written: from level 2 to level 0 closes levels 2 and 1, and an equal level writes
// nothing. A different list closes everything, deepest level first, and opens again from level 0.
void THTMLWriter::ChangeLists(const TDVMarkerItemInfo* marker) {
  const TDVMarkerItemInfo* previous = FListMarker;
  bool changed = false;
  auto levelOf = [this](const TDVMarkerItemInfo& m, int n) {
    return FStyle.ListStyles().Items(m.ListNo)->LevelFor(n);
  };
  if (previous && marker && previous->ListNo == marker->ListNo) {
    for (int n = previous->Level; n > marker->Level; --n, changed = true) CloseListLevel(*levelOf(*previous, n));
    for (int n = previous->Level + 1; n <= marker->Level; ++n, changed = true)
      OpenListLevel(*levelOf(*marker, n), levelOf(*marker, n - 1));
  } else {
    if (previous)
      for (int n = previous->Level; n >= 0; --n, changed = true) CloseListLevel(*levelOf(*previous, n));
    if (marker)
      for (int n = 0; n <= marker->Level; ++n, changed = true)
        OpenListLevel(*levelOf(*marker, n), n > 0 ? levelOf(*marker, n - 1) : nullptr);
  }
  // Updated even when no tag was written, so that the next change starts from the latest marker.
  FListMarker = marker;
  if (changed) Put(LineEnd);
}

void THTMLWriter::CloseParagraph() {
  // The SPAN lies inside the paragraph or list item, so its end tag has to come first.
  CloseSpan();
  if (FListItemOpen) {
    Put("</LI>");
    Put(LineEnd);
    FListItemOpen = false;
  }
  if (FParaOpen) {
    // Must mirror OpenParagraph: P is used just in the CSS export outside table cells, DIV in all
    // other cases.
    Put(FCSS && !FParaIsDiv ? "</P>" : "</DIV>");
    Put(LineEnd);
    FParaOpen = false;
  }
}

// A marker with a level becomes an LI, unless markers are written as text. A break gets no tag,
// and anything else opens a P or DIV. FListItemOpen or FParaOpen records which end tag
// CloseParagraph owes.
void THTMLWriter::OpenParagraph(int itemNo) {
  const TCustomDVItemInfo& item = *FData.GetItem(itemNo);
  const auto* marker = item.StyleNo == dvsListMarker ? static_cast<const TDVMarkerItemInfo*>(&item) : nullptr;
  TDVListLevel* level = marker ? marker->GetLevelInfo(FStyle) : nullptr;
  if (level && !(Options() & dvsoMarkersAsText)) {
    ChangeLists(marker);
    // The number is written out because a plain paragraph between two items closes the list, and
    // the new OL would count from 1 again; with Counter 5 the item says value=5 and goes on
    // correctly.
    const AnsiString value = IsNumberedListType(level->ListType()) ? Format(" value=%d", marker->Counter) : "";
    if (FCSS) {
      AnsiString attributes = ParaAttributes(itemNo);
      // A picture marker's picture becomes the list item's.
      TDVHTMLItemContext context{FStream, FData, itemNo, FParams, true};
      int width = 0, height = 0;
      if (const AnsiString location = MarkerPictureLocation(context, *marker, *level, width,
                                                            height);
          !location.empty()) {
        AnsiString css = "list-style-image: url('" + MakeHTMLAttribute(location) + "')";
        if (FStyle.ParaStyles().Items(item.ParaNo)->LeftIndent() != 0) css += "; margin-left: 0";
        AppendWithSpace(attributes, "style=\"" + css + "\"");
      }
      Put("<LI" + value + (attributes.empty() ? AnsiString() : " " + attributes) + ">");
    } else {
      Put("<LI" + value + PageBreakStyle(itemNo) + ">");
    }
    FListItemOpen = true;
    return;
  }
  // Comes before the test for a break, so that a break ends the open lists too.
  if (FListMarker) ChangeLists(nullptr);
  if (item.StyleNo == dvsBreak) return;
  if (FCSS) {
    // HTML does not let a P hold block elements such as tables, while a DIV may.
    FParaIsDiv = item.GetItemFlag(dvifTableCell);
    AnsiString attributes = ParaAttributes(itemNo);
    if (level) {
      // A marker written as text: its level places the paragraph (in the style attribute, which
      // comes last, when there is one).
      const AnsiString levelCSS = Format("text-indent: %dpx; margin-left: %dpx;",
                                         level->MarkerIndent() - level->LeftIndent(), level->LeftIndent());
      // The new rules go in just before the last character, which is the closing quote only as
      // long as the style attribute stays last. Marker indent 0 and left indent 24 add
      // "text-indent: -24px; margin-left: 24px;".
      if (attributes.find("style=\"") != AnsiString::npos)
        attributes.insert(attributes.size() - 1, " " + levelCSS);
      else
        AppendWithSpace(attributes, "style=\"" + levelCSS + "\"");
    }
    Put(FParaIsDiv ? "<DIV" : "<P");
    if (!attributes.empty()) {
      Put(" ");
      Put(attributes);
    }
    Put(">");
  } else {
    static constexpr const char* Aligns[] = {"", " align=right", " align=center", " align=justify"};
    const TDVAlignment alignment = FStyle.ParaStyles().Items(item.ParaNo)->Alignment();
    Put("<DIV");
    // Entry 0 writes nothing and leaves the browser's default; alignment values beyond 3 are
    // clamped to justify instead of reading past the table.
    Put(Aligns[std::min<int>(alignment, 3)]);
    Put(PageBreakStyle(itemNo));
    Put(">");
  }
  FParaOpen = true;
}

// Only checkpoints without a usable name take a number: the prefix and CheckpointNo 7 give
// DocViewCheckpoint7 in the font tag export. The counter lives in the parameters, so a later call
// with the same ones goes on from there.
void THTMLWriter::WriteAnchor(const TDVCPInfo& cp) {
  CloseSpan();
  if ((Options() & dvsoUseCheckpointsNames) && !cp.Name.empty())
    Put("<A name=\"" + MakeHTMLAttribute(cp.Name) + "\"></A>");
  else
    Put("<A name=\"" + MakeHTMLAttribute(FCSS ? FParams.CheckpointPrefix : AnsiString("DocViewCheckpoint")) +
        platform::IntToStr(FParams.CheckpointNo++) + "\"></A>");
}

// Text of style 0 normally takes its look from the page's base rules and needs no SPAN. A jump
// style, a background colour, or options that ask for all styles or inline CSS make one necessary.
bool THTMLWriter::NeedsSpan(int styleNo) const {
  if (styleNo != 0) return true;
  const TFontInfo& font = *FStyle.TextStyles().Items(0);
  return font.Jump() || font.BackColor() != platform::clNone ||
         (Options() & (dvsoCSSForAllStyles | dvsoInlineCSS)) != 0;
}

AnsiString THTMLWriter::StyleAttribute(int styleNo) const {
  if (!(Options() & dvsoInlineCSS)) return "class=DVTS" + platform::IntToStr(styleNo);
  platform::TMemoryStream css;
  FStyle.TextStyles().Items(styleNo)->SaveCSSToStream(css, nullptr, false);
  AnsiString text(reinterpret_cast<const char*>(css.Memory()), static_cast<size_t>(css.Size()));
  return "style=\"" + MakeHTMLAttribute(text) + "\"";
}

// Neighbouring runs of one style share a SPAN. For styles 2, 2, 5, 0 it opens one for 2, keeps it,
// swaps it for 5, then closes that and, if style 0 needs none, leaves FSpanStyle at -1.
void THTMLWriter::OpenSpan(int styleNo) {
  if (FSpanStyle == styleNo) return;
  CloseSpan();
  if (!NeedsSpan(styleNo)) return;
  Put("<SPAN " + StyleAttribute(styleNo) + ">");
  FSpanStyle = styleNo;
}

void THTMLWriter::CloseSpan() {
  if (FSpanStyle < 0) return;
  Put("</SPAN>");
  FSpanStyle = -1;
}

// styleNo must not be negative, since it becomes an index. The reference returned holds until a
// call for a higher style number resizes the vector, so use it before asking again.
const THTMLWriter::TFontTags& THTMLWriter::FontTagsOf(int styleNo) {
  const auto index = static_cast<size_t>(styleNo);
  if (index >= FFontTags.size()) FFontTags.resize(index + 1);
  TFontTags& tags = FFontTags[index];
  if (!tags.Made) {
    const TDVHTMLFont base = HTMLFontOf(*FStyle.TextStyles().Items(0));
    const TDVHTMLFont own = HTMLFontOf(*FStyle.TextStyles().Items(styleNo));
    tags = {GetFontOpenTags(own, base, true), GetFontCloseTags(own, base, true), true};
  }
  return tags;
}

void THTMLWriter::WriteText(int itemNo, int styleNo) {
  const AnsiString& raw = FData.GetItemTextRaw(itemNo);
  // An empty text alone on its line would leave a paragraph without height, which browsers
  // collapse; the BR keeps the blank line visible.
  if (raw.empty() && FData.IsFromNewLine(itemNo) &&
      (itemNo + 1 >= FData.GetItemCount() || FData.IsFromNewLine(itemNo + 1))) {
    Put("<BR>");
    return;
  }
  const TCustomDVItemInfo& item = *FData.GetItem(itemNo);
  const TFontInfo& font = *FStyle.TextStyles().Items(styleNo);
  // Text of such a style is HTML already, so Unicode text is just converted to the style's code
  // page and not turned into HTML a second time.
  const bool code = (font.Options() & dvteoHTMLCode) != 0;
  FText.clear();
  // The order of the tests matters: the Symbol font goes by its name, whatever the encoding, and
  // 8-bit text is recoded only when its code page differs from the page's.
  if (platform::SameText(font.FontName(), "Symbol"))
    FText = SymbolTextToHTML(raw, item.ItemOptions);
  else if (IsUnicodeItem(item.ItemOptions))
    FText = code ? RawUnicodeToAnsi(FData.GetStyleCodePage(styleNo), raw) : RawUnicodeToHTML(raw, THTMLSpaces::Plain);
  else if (const int codePage = ResolvedCodePage(FData.GetStyleCodePage(styleNo));
           !code && font.Charset() != platform::SYMBOL_CHARSET && codePage != FPageCodePage)
    FText = HTMLTextInPageCodePage(raw, codePage, FPageCodePage);
  else
    AppendHTMLText(FText, raw, code);
  // In the CSS export the tags around the text are the caller's business; the font tags below wrap
  // each run on its own.
  if (FCSS) {
    Put(FText);
    return;
  }
  const TFontTags& tags = FontTagsOf(styleNo);
  Put(tags.Open);
  Put(FText);
  Put(tags.Close);
}

// For each item the order is: end or break the line, open the paragraph, write the checkpoint,
// open the link or hint, write the content, and close the link or hint.
void THTMLWriter::WriteBody() {
  const TDVHTMLFont base = HTMLFontOf(*FStyle.TextStyles().Items(0));
  const bool defaultFont = !FCSS && !(Options() & dvsoNoDefaultFont);
  if (defaultFont) Put(GetFontOpenTags(base, base, false));
  for (int i = 0; i < FData.GetItemCount(); ++i) {
    const TCustomDVItemInfo& item = *FData.GetItem(i);
    if (i > 0 && !item.JoinsPrevious()) {
      if (item.NewLineInPara()) {
        CloseSpan();
        Put("<BR>");
      } else {
        CloseParagraph();
      }
    }
    if (i == 0 || item.StartsParagraph()) OpenParagraph(i);
    // Written before a link is opened, because HTML does not allow one A element inside another.
    if (const TDVCPInfo* cp = item.Checkpoint()) WriteAnchor(*cp);
    // Items other than text have a negative StyleNo and may bring a text style of their own; that
    // can be negative too, hence the check before a link gets its style.
    const int styleNo = item.StyleNo >= 0 ? FData.GetActualStyleNo(item) : item.GetAssociatedTextStyleNo();
    bool link = false;
    if (item.GetItemFlagForStyle(dvisfHyperlink, &FStyle)) {
      AnsiString target, extras;
      FData.DoWriteHyperlink(FData.FirstJumpNo + item.JumpID, &FData, i, dvsfHTML, target, extras);
      // A jump for which both target and extras come back empty is written as ordinary content,
      // without an A element.
      if (!target.empty() || !extras.empty()) {
        CloseSpan();
        const AnsiString style = FCSS && styleNo >= 0 ? " " + StyleAttribute(styleNo) : AnsiString();
        Put(Format("<A%s href=\"%s\"%s>", extras.empty() ? AnsiString() : " " + extras, MakeHTMLAttribute(target),
                   style));
        link = true;
      }
    }
    const AnsiString hint = link ? AnsiString() : MakeHintAttribute(dvhfHTML, MakeHTMLText(FData.GetItemHint(i), false));
    if (!hint.empty()) {
      // The hint's SPAN is not recorded in FSpanStyle; its end tag is written at the end of this
      // same step. An open style SPAN must therefore be closed first, or the end tags would cross.
      CloseSpan();
      Put("<SPAN " + hint + ">");
    }
    if (item.StyleNo >= 0)
      FCustom = FData.GetItemTextRaw(i);
    else
      FCustom.clear();
    // When this returns true, FCustom goes to the page as it stands, without escaping, and the
    // item's own writing is skipped.
    if (FData.SaveItemToFile(FParams.Path, &FData, i, dvsfHTML, false, FCustom)) {
      Put(FCustom);
    } else if (item.StyleNo >= 0) {
      if (FCSS && !link && hint.empty()) OpenSpan(styleNo);
      WriteText(i, styleNo);
      if (link || !hint.empty()) CloseSpan();
    } else {
      CloseSpan();
      // A marker that OpenParagraph has turned into an LI is already on the page, so it is not
      // written again here.
      if (item.StyleNo != dvsListMarker || (Options() & dvsoMarkersAsText)) {
        TDVHTMLItemContext context{FStream, FData, i, FParams, FCSS};
        item.SaveHTML(context);
      }
      if (item.StyleNo == dvsBreak) Put(LineEnd);
    }
    if (!hint.empty()) Put("</SPAN>");
    if (link) Put("</A>");
  }
  // Closes from the inside out: the last paragraph or list item, then the lists, then the font
  // tags opened around the whole body.
  CloseParagraph();
  if (FListMarker) ChangeLists(nullptr);
  if (defaultFont) Put(GetFontCloseTags(base, base, false));
  if (const TDVCPInfo* cp = FData.NotAddedCP()) WriteAnchor(*cp);
  Put(LineEnd);
}

void THTMLWriter::Write() {
  // Table cells ask for the body alone, others for the head or the end only.
  const TDVSaveOptions parts = Options() & (dvsoFirstOnly | dvsoMiddleOnly | dvsoLastOnly);
  // The bits can be combined: dvsoFirstOnly with dvsoMiddleOnly writes head and body and leaves
  // the page open for more content.
  const bool all = parts == 0;
  if (all || (parts & dvsoFirstOnly)) FCSS ? WriteCSSHead() : WriteHead();
  if (all || (parts & dvsoMiddleOnly)) WriteBody();
  if (all || (parts & dvsoLastOnly)) WriteClosing();
}

}  // namespace

bool TCustomDVData::SaveHTMLToStream(TStream& stream, TDVHTMLSaveParams& params) {
  const TDVStyle* style = GetDVStyle();
  // Without a style nothing is written, so false here means an untouched stream, unlike a failure
  // later on.
  if (!style) return false;
  try {
    THTMLWriter(*this, stream, params, *style, false).Write();
  } catch (const std::exception&) {
    // Whatever the stream took stays there.
    return false;
  }
  return true;
}

bool TCustomDVData::SaveCSSHTMLToStream(TStream& stream, TDVHTMLSaveParams& params) {
  const TDVStyle* style = GetDVStyle();
  if (!style) return false;
  try {
    // A new writer for every call starts with no tags open and no cached font tags, so nothing
    // carries over from an earlier export except what params holds.
    THTMLWriter(*this, stream, params, *style, true).Write();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

AnsiString DocumentToHTML(TCustomDVData& data, TDVHTMLSaveParams& params, bool css) {
  platform::TMemoryStream stream;
  const bool written = css ? data.SaveCSSHTMLToStream(stream, params) : data.SaveHTMLToStream(stream, params);
  if (!written) return {};
  // Built from address and size, since the stream's memory is not a zero-terminated string.
  return AnsiString(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

}  // namespace richdoc
