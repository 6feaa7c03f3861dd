/*
 * Holds a picture as a document item, from copying through drawing and printing to its stored
 * properties. FImage supplies the size, the properties and the answer on page splitting, while
 * FImageCopy, when there is one, is what Paint, DrawForPrint and Print draw. The class of the
 * drawn graphic steers printing: a metafile is stretched straight onto the page, anything else
 * goes to the base class's Print. Assign and UpdatePalette make their copies with CopyGraphic, so
 * replacing DVCreateGraphicHook changes what both produce.
 */
#include "richdoc/items/GraphicItemInfo.h"

#include <algorithm>
#include <cstring>

#include "platform/base/StringList.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/metafile/Metafile.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/items/ImagePrintInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/util/DeviceUtils.h"

namespace richdoc {

using platform::AnsiString;
using platform::TBitmap;

namespace {

std::unique_ptr<platform::TGraphic> CreateRegisteredGraphic(const AnsiString& className) {
  return platform::CreateGraphicByClassName(className);
}

void KeepImportedGraphic(platform::TGraphic&) {}

}  // namespace

// CopyGraphic calls this pointer without testing it, so a replacement has to be a real function;
// null is not a way to switch it off.
TDVCreateGraphicFunction DVCreateGraphicHook = CreateRegisteredGraphic;
TDVGraphicAfterImportFunction DVGraphicAfterImportHook = KeepImportedGraphic;

// Null also comes back when the hook makes nothing for the class name, so a non-null source does
// not promise a non-null copy.
std::unique_ptr<platform::TGraphic> CopyGraphic(const platform::TGraphic* source) {
  if (!source) return nullptr;
  std::unique_ptr<platform::TGraphic> copy = DVCreateGraphicHook(source->ClassName());
  if (copy) copy->Assign(*source);
  return copy;
}

TDVGraphicItemInfo::TDVGraphicItemInfo(std::unique_ptr<platform::TGraphic> image, uint8_t vAlign)
    : FImage(std::move(image)) {
  StyleNo = dvsPicture;
  VAlign = vAlign;
}

void TDVGraphicItemInfo::Assign(const platform::TPersistent* source) {
  TDVRectItemInfo::Assign(source);
  // A source of another class hands over only what the base class copies, and the picture already
  // here stays.
  if (const auto* item = dynamic_cast<const TDVGraphicItemInfo*>(source)) {
    Alt = item->Alt;
    ImageFileName = item->ImageFileName;
    ImageWidth = item->ImageWidth;
    ImageHeight = item->ImageHeight;
    NoHTMLImageSize = item->NoHTMLImageSize;
    FImage = CopyGraphic(item->FImage.get());
    FImageCopy = CopyGraphic(item->FImageCopy.get());
  }
}

namespace {

bool IsIcon(const platform::TGraphic* g) { return g && std::strcmp(g->ClassName(), "TIcon") == 0; }
bool IsMetafile(const platform::TGraphic* g) { return g && std::strcmp(g->ClassName(), "TMetafile") == 0; }

platform::TSize OwnSize(const platform::TGraphic* g) { return g ? platform::TSize{g->Width(), g->Height()} : platform::TSize{0, 0}; }

}  // namespace

bool TDVGraphicItemInfo::GetItemFlag(int kind) const {
  switch (kind) {
    case dvifHasContent: return FImage != nullptr;
    case dvifPrintToBitmap: return !IsMetafile(FImageCopy ? FImageCopy.get() : FImage.get());
    case 4: return true;
    case dvifResizable: return FImage && !IsIcon(FImage.get());
    default: return TDVRectItemInfo::GetItemFlag(kind);
  }
}

// The base class is not asked, so other kinds answer false. The style may be null, as
// TDVMultiImagePrintInfo::InitSplit passes it that way.
bool TDVGraphicItemInfo::GetItemFlagForStyle(int kind, const TDVStyle*) const {
  return kind == dvisfSplitOnPages && !IsMetafile(FImage.get());
}

int TDVGraphicItemInfo::GetWidth() const {
  // Each side is overridden on its own, with no ratio kept: a 50 by 40 picture with ImageWidth 200
  // and ImageHeight 0 is shown at 200 by 40.
  if (ImageWidth > 0) return ImageWidth;
  return OwnSize(FImage.get()).cx;
}

int TDVGraphicItemInfo::GetHeight() const {
  if (ImageHeight > 0) return ImageHeight;
  return OwnSize(FImage.get()).cy;
}

int TDVGraphicItemInfo::GetMinWidth(const TDVScreenAndDevice* device) const {
  const int width = GetWidthWithSpacing();
  return device ? XToDevice(width, *device) : width;
}

namespace {

const TBitmap* TransparentBitmap(const platform::TGraphic* g) {
  const auto* bitmap = dynamic_cast<const TBitmap*>(g);
  return bitmap && bitmap->Transparent() ? bitmap : nullptr;
}

}  // namespace

// Values at their defaults get no line, so an item that is read back has to start from those
// defaults.
void TDVGraphicItemInfo::WriteExtraPropertyLines(platform::TStringList& lines) const {
  TDVRectItemInfo::WriteExtraPropertyLines(lines);
  if (ImageWidth > 0) lines.Add(DVIntPropertyLine(dvipWidth, ImageWidth));
  if (ImageHeight > 0) lines.Add(DVIntPropertyLine(dvipHeight, ImageHeight));
  if (MinHeightOnPage > 0) lines.Add(DVIntPropertyLine(dvipMinHeightOnPage, MinHeightOnPage));
  if (NoHTMLImageSize) lines.Add(DVIntPropertyLine(dvipNoHTMLImageSize, 1));
  if (const TBitmap* bitmap = TransparentBitmap(FImage.get())) {
    lines.Add(DVIntPropertyLine(dvipTransparent, 1));
    lines.Add(DVIntPropertyLine(dvipTransparentMode, bitmap->TransparentMode()));
    if (bitmap->TransparentMode() == platform::tmFixed)
      lines.Add(DVIntPropertyLine(dvipTransparentColor, static_cast<int32_t>(bitmap->TransparentColor())));
  }
  if (!ImageFileName.empty()) lines.Add(DVStringPropertyLine(dvspFileName, ImageFileName));
  if (!Alt.empty()) lines.Add(DVStringPropertyLine(dvspAlt, Alt));
}

bool TDVGraphicItemInfo::SetIntProperty(int index, int32_t value) {
  // Null when there is no picture or it is not a bitmap. The transparency cases then return false,
  // so the picture has to be in place before they are applied.
  auto* bitmap = dynamic_cast<TBitmap*>(FImage.get());
  switch (index) {
    // Only the upper end is limited: 25000 becomes 10000, while zero or a negative number is
    // stored as it is and means no override, because GetWidth tests for more than 0.
    case dvipWidth: ImageWidth = std::min(value, DVMaxImageSide); return true;
    case dvipHeight: ImageHeight = std::min(value, DVMaxImageSide); return true;
    case dvipMinHeightOnPage: MinHeightOnPage = value; return true;
    case dvipNoHTMLImageSize: NoHTMLImageSize = value != 0; return true;
    case dvipTransparent:
      if (!bitmap) return false;
      bitmap->SetTransparent(value != 0);
      return true;
    case dvipTransparentMode:
      if (!bitmap) return false;
      bitmap->SetTransparentMode(value == platform::tmFixed ? platform::tmFixed : platform::tmAuto);
      return true;
    case dvipTransparentColor:
      if (!bitmap) return false;
      bitmap->SetTransparentColor(static_cast<platform::TColor>(value));
      return true;
    default: return TDVRectItemInfo::SetIntProperty(index, value);
  }
}

bool TDVGraphicItemInfo::GetIntProperty(int index, int32_t& value) const {
  const TBitmap* bitmap = dynamic_cast<const TBitmap*>(FImage.get());
  switch (index) {
    // Gives the override and not the size shown; 0 means the picture's own width applies.
    case dvipWidth: value = ImageWidth; return true;
    case dvipHeight: value = ImageHeight; return true;
    case dvipMinHeightOnPage: value = MinHeightOnPage; return true;
    case dvipNoHTMLImageSize: value = NoHTMLImageSize ? 1 : 0; return true;
    case dvipTransparent:
      if (!bitmap) return false;
      value = bitmap->Transparent() ? 1 : 0;
      return true;
    case dvipTransparentMode:
      if (!bitmap) return false;
      value = bitmap->TransparentMode();
      return true;
    case dvipTransparentColor:
      if (!bitmap) return false;
      value = static_cast<int32_t>(bitmap->TransparentColor());
      return true;
    default: return TDVRectItemInfo::GetIntProperty(index, value);
  }
}

bool TDVGraphicItemInfo::SetStringProperty(int index, const AnsiString& value) {
  switch (index) {
    case dvspAlt: Alt = value; return true;
    case dvspFileName: ImageFileName = value; return true;
    default: return TDVRectItemInfo::SetStringProperty(index, value);
  }
}

bool TDVGraphicItemInfo::GetStringProperty(int index, AnsiString& value) const {
  switch (index) {
    case dvspAlt: value = Alt; return true;
    case dvspFileName: value = ImageFileName; return true;
    default: return TDVRectItemInfo::GetStringProperty(index, value);
  }
}

void TDVGraphicItemInfo::UpdatePalette(TDVPaletteAction action) {
  switch (action) {
    case dvpaAssignPalette: break;  // pictures draw in true colour here; nothing to realise
    case dvpaCreateCopies:
    case dvpaCreateCopiesEx:
      // A copy already there is kept, so it has to be dropped before a changed FImage can get a
      // new one here.
      if (!FImageCopy) FImageCopy = CopyGraphic(FImage.get());
      break;
    default: FImageCopy.reset();
  }
}

TDVHotGraphicItemInfo::TDVHotGraphicItemInfo(std::unique_ptr<platform::TGraphic> image, uint8_t vAlign)
    : TDVGraphicItemInfo(std::move(image), vAlign) {
  // The base constructor has already stored dvsPicture, so this has to follow it. CreateItemCopy
  // chooses the class to make by this number.
  StyleNo = dvsHotPicture;
}

bool TDVHotGraphicItemInfo::GetItemFlagForStyle(int kind, const TDVStyle* style) const {
  if (kind == dvisfHyperlink || kind == dvisfActive || kind == dvisfJump) return true;
  return TDVGraphicItemInfo::GetItemFlagForStyle(kind, style);
}

void TDVGraphicItemInfo::Paint(platform::TCanvas& canvas, int x, int y, uint16_t, TCustomDVData* data) {
  platform::TGraphic* shown = FImageCopy ? FImageCopy.get() : FImage.get();
  if (!shown) return;
  const int left = x + GetHorzSpacing(), top = y + GetVertSpacing();
  const platform::TRect box(left, top, left + GetWidth(), top + GetHeight());
  TDVStyle* style = data ? data->GetDVStyle() : nullptr;
  if (IsMetafile(shown) && !platform::MetafilesDrawable()) {
    // Without the library that reads metafile records a metafile shows as a framed box with the
    // sheet's bad-picture mark.
    canvas.Brush()->SetStyle(platform::bsSolid);
    canvas.Brush()->SetColor(platform::clBtnShadow);
    canvas.FrameRect(box);
    platform::TGraphic* mark = style ? style->InvalidPicture()->Graphic() : nullptr;
    // The mark needs a pixel of frame on each side: in a box 40 wide, a mark 20 wide is drawn 10
    // from the left, and one 39 wide is left out.
    if (mark && mark->Width() + 2 <= box.Width() && mark->Height() + 2 <= box.Height())
      canvas.Draw(left + (box.Width() - mark->Width()) / 2, top + (box.Height() - mark->Height()) / 2, mark);
  } else if (ImageWidth > 0 || ImageHeight > 0 || IsMetafile(shown)) {
    canvas.StretchDraw(box, shown);
  } else {
    canvas.Draw(left, top, shown);
  }
}

void TDVGraphicItemInfo::DrawForPrint(platform::TBitmap& bitmap, const TDVMultiDrawItemPart* part, TCustomDVData*) {
  platform::TGraphic* shown = FImageCopy ? FImageCopy.get() : FImage.get();
  if (!shown) return;
  const int imageTop = part ? std::max(0, part->GetImageTop()) : 0;
  const bool ownSize = shown->Width() == GetWidth() && shown->Height() == GetHeight();
  if (!part && !ownSize && shown->Width() > 0 && shown->Height() > 0) {
    // A transparent picture keeps the background the bitmap was given, stretched with it.
    if (shown->Transparent()) {
      TBitmap back;
      // The background is saved before SetSize changes the bitmap, then scaled to the new size, so
      // that it still shows through the transparent pixels.
      back.Assign(bitmap);
      bitmap.SetSize(shown->Width(), shown->Height());
      bitmap.Canvas().StretchDraw(platform::TRect(0, 0, shown->Width(), shown->Height()), &back);
    } else {
      bitmap.SetSize(shown->Width(), shown->Height());
    }
    bitmap.Canvas().Draw(0, 0, shown);
    return;
  }
  // The whole picture is laid out shifted up and the bitmap's edges cut out the band. With a
  // height of 300 and a first row of 120 it runs from -120 to 180, which puts row 120 at the top.
  bitmap.Canvas().StretchDraw(platform::TRect(0, -imageTop, GetWidth(), GetHeight() - imageTop), shown);
}

void TDVGraphicItemInfo::Print(platform::TCanvas& canvas, int x, int y, int part, TDVDrawLineInfo* info,
                               TCustomDVData* data) {
  platform::TGraphic* shown = FImageCopy ? FImageCopy.get() : FImage.get();
  const int width = GetWidthWithSpacing(), height = GetHeight() + 2 * GetVertSpacing();
  // A missing picture does not count as a metafile and goes to the base class too. The size tests
  // keep the divisions below from dividing by zero.
  if (!IsMetafile(shown) || !info || width <= 0 || height <= 0)
    return TDVRectItemInfo::Print(canvas, x, y, part, info, data);
  // A picture 90 high with spacing 5 makes a box of 100; on a piece 1000 device pixels high, sy is
  // 1000 * 5 / 100 = 50 and the picture gets the 900 between.
  const int sx = info->Width * GetHorzSpacing() / width, sy = info->Height * GetVertSpacing() / height;
  canvas.StretchDraw(platform::TRect(x + sx, y + sy, x + info->Width - sx, y + info->Height - sy), shown);
}

// The info keeps a reference to this item, so the item has to outlive it.
std::unique_ptr<TDVDrawLineInfo> TDVGraphicItemInfo::CreateDrawLineInfo() const {
  return std::make_unique<TDVMultiImagePrintInfo>(*this);
}

}  // namespace richdoc
