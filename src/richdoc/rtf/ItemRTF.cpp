// The RTF pieces of the core item kinds, asked for by the RTF writer (RTFExport.cpp).
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/data/PictureWriter.h"
#include "richdoc/rtf/RTFExport.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/BulletItemInfo.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"
#include "richdoc/rtf/RTFUtils.h"

namespace richdoc {

using platform::AnsiString;
using platform::Format;

// The line becomes the bottom border of an empty paragraph in 3-point type, as \fs counts half
// points. The nesting words are repeated after the second \pard because \pard resets them, and
// text after the break would otherwise fall out of its table cell.
void TDVBreakItemInfo::SaveRTF(TDVRTFItemContext& context) const {
  const AnsiString nesting = RTFNestingText(context.Level);
  context.Stream.WriteString(Format("\\pard%s\\plain\\fs6\\brdrb\\brdrs\\brdrw%d\\brdrcf%d\\par\\pard%s", nesting,
                                    context.Tables.Twips(LineWidth), context.Tables.ColorIndex(Color), nesting));
}

void TDVTabItemInfo::SaveRTF(TDVRTFItemContext& context) const { context.Stream.WriteString("\\tab "); }

void TDVControlItemInfo::SaveRTF(TDVRTFItemContext& context) const {
  AnsiString text;
  // Text goes out only when the call reports success, so a control that cannot be saved leaves no
  // trace in the stream.
  if (Control() && context.Data.SaveComponentToFile(Control(), dvsfRTF, text)) context.Stream.WriteString(text);
}

void TDVGraphicItemInfo::SaveRTF(TDVRTFItemContext& context) const {
  // ImageWidth and ImageHeight are the shown size, which WriteRTFPicture turns into a scale
  // against the picture's own size.
  if (Image() && !Image()->Empty()) WriteRTFPicture(context.Stream, *Image(), ImageWidth, ImageHeight, context.Options);
}

void TDVBulletItemInfo::SaveRTF(TDVRTFItemContext& context) const {
  if (!ImageList) return;
  // The image is rendered on white, and the zero sizes below mean that no scaling is written.
  std::unique_ptr<platform::TBitmap> picture = ImageListPicture(*ImageList, ImageIndex, platform::clWhite);
  WriteRTFPicture(context.Stream, *picture, 0, 0, context.Options);
}

// Picture kinds write just their image and return, so they carry no \ls; the text kinds write a
// \listtext group and then the list reference. The caller must have put the override number into
// ListOverrideNo.
void TDVMarkerItemInfo::SaveRTF(TDVRTFItemContext& context) const {
  const TDVStyle* style = context.Data.GetDVStyle();
  TDVListLevel* level = style ? GetLevelInfo(*style) : nullptr;
  if (!level) return;
  platform::TStream& out = context.Stream;
  switch (level->ListType()) {
    case dvlstPicture:
      if (level->HasPicture() && level->Picture()->Graphic())
        WriteRTFPicture(out, *level->Picture()->Graphic(), 0, 0, context.Options);
      return;
    case dvlstImageList:
    case dvlstImageListCounter:
      if (level->ImageList()) {
        // Counters start at 1, so the first item shows ImageIndex itself: with ImageIndex 4, a
        // Counter of 3 picks image 6.
        const int index = level->ImageIndex() + (level->ListType() == dvlstImageListCounter ? Counter - 1 : 0);
        WriteRTFPicture(out, *ImageListPicture(*level->ImageList(), index, platform::clWhite), 0, 0, context.Options);
      }
      return;
    default: break;
  }
  // Readers without list support show the \listtext group as plain text; the others skip it and
  // build the marker from \ls and \ilvl.
  out.WriteString("{\\listtext\\pard\\plain");
  out.WriteString(RTFMarkerFontProps(*level->Font(), context.Tables, *style));
  out.WriteString(" ");
  if (level->ListType() == dvlstUnicodeBullet)
    WriteRawUnicodeToRTF(out, WideToRawUnicode(level->FormatStringW()), ResolvedCodePage(style->DefCodePage()), false,
                         (context.Options & dvrtfDuplicateUnicode) != 0);
  else
    out.WriteString(MakeRTFText(DisplayString, false));
  out.WriteString(Format("\\tab}\\ls%d\\ilvl%d ", context.ListOverrideNo, Level));
}

}  // namespace richdoc
