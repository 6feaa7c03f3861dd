// The HTML pieces of the core item kinds, asked for by the HTML writers (HTMLExport.cpp).
#include <algorithm>

#include "platform/base/Stream.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/export/HTMLExport.h"
#include "richdoc/data/PictureWriter.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/BulletItemInfo.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"

namespace richdoc {

using platform::AnsiString;
using platform::Format;

namespace {

AnsiString HintAttribute(const TDVHTMLItemContext& context) {
  return MakeHintAttribute(dvhfHTML, MakeHTMLText(context.Data.GetItemHint(context.ItemNo), false));
}

}  // namespace

void TDVBreakItemInfo::SaveHTML(TDVHTMLItemContext& context) const {
  AnsiString hint = HintAttribute(context);
  // The formats below put nothing between the hint and what follows, so the space comes with the
  // hint and is left out when there is none.
  if (!hint.empty()) hint += " ";
  AnsiString s;
  if (context.CSS)
    s = Format("<HR noshade size=%d %sstyle=\"color: %s\">", LineWidth, hint, ColorToCSSColor(Color));
  else if (Color == platform::clNone)
    s = Format("<HR noshade size=%d %s>", LineWidth, hint);
  else
    s = Format("<HR noshade size=%d color=%s %s>", LineWidth, ColorToHTMLColor(Color, true), hint);
  context.Stream.WriteString(s);
}

// Repeats a piece until it covers at least the style's SpacesInTab, rounding up: 5 spaces with the
// 2-character blank piece give (5 + 1) / 2 = 3 pieces, 6 characters. Without a style, or with a
// count of 0 or less, DVDefaultSpacesInTab stands in.
void TDVTabItemInfo::SaveHTML(TDVHTMLItemContext& context) const {
  const TDVStyle* style = context.Data.GetDVStyle();
  const int spaces = style && style->SpacesInTab() > 0 ? style->SpacesInTab() : DVDefaultSpacesInTab;
  // Browsers fold a run of ordinary spaces into one, so each is paired with a non-breaking one:
  // the width stays and the line can still wrap.
  const AnsiString piece = Leader.empty() ? AnsiString(" &nbsp;") : MakeHTMLText(Leader, false);
  const int length = Leader.empty() ? 2 : static_cast<int>(Leader.size());
  for (int i = 0; i < (spaces + length - 1) / length; ++i) context.Stream.WriteString(piece);
}

void TDVControlItemInfo::SaveHTML(TDVHTMLItemContext& context) const {
  AnsiString text;
  // Writes nothing when the item holds no control or the data supplies no HTML for it.
  if (Control() && context.Data.SaveComponentToFile(Control(), dvsfHTML, text)) context.Stream.WriteString(text);
}

void TDVGraphicItemInfo::SaveHTML(TDVHTMLItemContext& context) const {
  if (!Image()) return;
  const AnsiString location = HTMLPictureLocation(context, Image(), ImageFileName);
  const TDVSaveOptions options = context.Params.Options;
  // A picture written smaller than it shows says its size.
  const platform::TSize written = SavedPictureSize(*Image());
  const bool reduced = written.cx != Image()->Width() || written.cy != Image()->Height();
  // NoHTMLImageSize overrules only the option: a size set on the item, or a reduced file, still
  // writes width and height, or the page would show the picture at the file's own size.
  const bool sized = ((options & dvsoImageSizes) && !NoHTMLImageSize) || ImageWidth > 0 || ImageHeight > 0 || reduced;
  AnsiString style;
  // A relative VShift is a percentage of the item's height: height 40 and VShift 25 give 10px,
  // with fractions dropped.
  if (context.CSS && VAlign == 0 && VShift != 0)
    style = Format("style=\"vertical-align: %dpx\"", VShiftAbs ? VShift : GetHeight() * VShift / 100);
  const AnsiString attributes = HTMLAttributeList(
      {(options & dvsoImageBorder0) ? AnsiString("border=0") : AnsiString(),
       sized ? Format("width=%d height=%d", GetWidth(), GetHeight()) : AnsiString(),
       !Alt.empty() || context.CSS ? "alt=\"" + MakeHTMLAttribute(Alt) + "\"" : AnsiString(),
       Spacing() > 0 ? Format("hspace=%d vspace=%d", Spacing(), Spacing()) : AnsiString(), HintAttribute(context),
       style});
  context.Stream.WriteString(Format("<IMG%s%ssrc=\"%s\">", VAlign == 1 ? " align=middle" : "", attributes,
                                    MakeHTMLAttribute(location)));
}

void TDVBulletItemInfo::SaveHTML(TDVHTMLItemContext& context) const {
  if (!ImageList) return;
  TDVHTMLSaveParams& params = context.Params;
  const int index = GetImageIndex(false);
  // Equal images share one file.
  auto same = [&](const TDVHTMLBulletInfo& b) {
    return b.ImageList == ImageList && b.ImageIndex == index && b.BackColor == params.Color && !b.Graphic;
  };
  // The page colour is part of the match because the picture is made with it: the same image on
  // another colour needs a file of its own. Entries with a Graphic are passed over.
  auto found = std::find_if(params.Bullets.begin(), params.Bullets.end(), same);
  AnsiString location;
  if (found != params.Bullets.end()) {
    location = found->FileName;
  } else {
    // The bitmap lives only until its file is written; the list keeps the location, not the
    // picture.
    std::unique_ptr<platform::TBitmap> picture = ImageListPicture(*ImageList, index, params.Color);
    location = SavePagePicture(context.Data, params, picture.get());
    params.Bullets.push_back({location, params.Color, ImageList, index, nullptr});
  }
  const AnsiString size = NoHTMLImageSize ? AnsiString() : Format("width=%d height=%d", GetWidth(), GetHeight());
  context.Stream.WriteString(Format("<IMG%ssrc=\"%s\">", HTMLAttributeList({"border=0", size}),
                                    MakeHTMLAttribute(location)));
}

void TDVMarkerItemInfo::SaveHTML(TDVHTMLItemContext& context) const {
  // Written as text (lists as list elements write nothing here).
  const TDVStyle* style = context.Data.GetDVStyle();
  TDVListLevel* level = style ? GetLevelInfo(*style) : nullptr;
  // Also guards the style: a level is found only with one, so the code below may use style
  // unchecked.
  if (!level) return;
  platform::TStream& out = context.Stream;
  int width = 0, height = 0;
  if (const AnsiString location = MarkerPictureLocation(context, *this, *level, width, height); !location.empty()) {
    const AnsiString size = NoHTMLImageSize ? AnsiString() : Format("width=%d height=%d", width, height);
    out.WriteString(Format("<IMG%ssrc=\"%s\">", HTMLAttributeList({size}), MakeHTMLAttribute(location)));
    return;
  }
  platform::TFont& font = *level->Font();
  // Symbol and Wingdings bullets are signs of their own font: they go as the Unicode signs that
  // look like them, so the font's name stays out of the tags.
  const bool symbol = platform::SameText(font.Name(), "Symbol");
  const bool wingdings = platform::SameText(font.Name(), "Wingdings");
  AnsiString text;
  // The Unicode bullet is tested before the font names, because its text is Unicode already and
  // must not pass through the Symbol or Wingdings translation.
  if (level->ListType() == dvlstUnicodeBullet)
    text = RawUnicodeToHTML(WideToRawUnicode(level->FormatStringW()), THTMLSpaces::Kept);
  else if (wingdings)
    text = WingdingsTextToHTML(DisplayString);
  else if (symbol)
    text = SymbolTextToHTML(DisplayString, 0);
  else
    text = MakeHTMLText(DisplayString, false);
  if (context.CSS) {
    out.WriteString("<SPAN style=\"" + GetFontCSS(font, true));
    // The span reaches from the marker's indent to LeftIndent plus FirstIndent: 24 + 10 with a
    // MarkerIndent of 24 gives 10px.
    if (level->MarkerIndent() >= level->LeftIndent())
      out.WriteString(Format(" width: %dpx;", level->LeftIndent() + level->FirstIndent() - level->MarkerIndent()));
    out.WriteString("\">" + text + " </SPAN>");
    return;
  }
  const TDVHTMLFont base = HTMLFontOf(*style->TextStyles().Items(0));
  // The opening and closing calls take the same arguments, so that the tags pair up. The face is
  // left out of the comparison just where the text was translated from Symbol or Wingdings.
  const bool compareFace = !(symbol || wingdings) || level->ListType() == dvlstUnicodeBullet;
  out.WriteString(GetMarkerFontOpenTags(font, base, true, compareFace) + text + " " +
                  GetMarkerFontCloseTags(font, base, true, compareFace));
}

}  // namespace richdoc
