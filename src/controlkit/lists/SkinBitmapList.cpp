/*
 * Gives each list item one bitmap and answers the list's size, pixel and drawing queries from it.
 * Those queries reach the picture through BitmapAt, which turns a bad index into null and
 * otherwise calls the item's Bitmap(), so even a width query may read a file. An item that is
 * still empty is filled by LoadFromSource from the place its container names, while a list file
 * fills items through LoadFromStream. Image indexes are ignored, since an item has a single
 * picture.
 */
#include "controlkit/lists/SkinBitmapList.h"

#include "controlkit/drawing/SkinDraw.h"
#include "controlkit/lists/SkinListFile.h"
#include "controlkit/lists/StoredBitmap.h"
#include "platform/base/Path.h"

namespace controlkit {

TSkinBitmapListItem::TSkinBitmapListItem() : FBitmap(std::make_unique<platform::TBitmap>()) {}

platform::TBitmap* TSkinBitmapListItem::Bitmap() {
  // No failed attempt is remembered: an item that stays empty goes through LoadFromSource again at
  // the next call.
  if (FBitmap->Empty() && !Loading()) LoadFromSource();
  return FBitmap.get();
}

void TSkinBitmapListItem::LoadFromSource() {
  TSkinCustomContainer* c = Container();
  if (!c || c->Loading() || (c->ComponentState() & platform::csDesigning)) return;
  // Filling in a picture that a reader asked for is not an edit, so the bracket ends without a
  // change notification.
  TUpdateScope<TSkinBitmapListItem> bracket(*this, false);
  switch (c->Source()) {
    case 1: {
      platform::AnsiString path = GetBaseDirectory(c->Prefix(), true) + c->FileName();
      // The record is read into a temporary item and only its bitmap is taken over, so this item
      // keeps its own pixel format.
      TSkinBitmapListItem loaded;
      LoadListFileItem(path, ltBitmapList, nullptr, loaded, Ident());
      FBitmap->Assign(*loaded.FBitmap);
      break;
    }
    case 4: {
      // With ppFixed the directory comes from FileName itself; with another prefix a directory in
      // FileName is dropped.
      platform::AnsiString dir = c->Prefix() == ppFixed ? AddBackSlash(platform::ExtractFileDir(c->FileName()))
                                                        : GetBaseDirectory(c->Prefix(), true);
      // Three characters of the file name plus the item's Ident make the name: FileName
      // "buttons.bmp" and Ident 12 give "but12.bmp".
      platform::AnsiString name = platform::ExtractFileName(c->FileName()).substr(0, 3);
      FBitmap->LoadFromFile(dir + name + platform::IntToStr(Ident()) + ".bmp");
      break;
    }
    default:
      // 0: nowhere. The program carries no bitmap resources (2) and no picture libraries (3).
      break;
  }
}

void TSkinBitmapListItem::SetBitmap(const platform::TBitmap* value) {
  // Null puts a new empty bitmap in place, so FBitmap itself is never null. A pointer got earlier
  // from Bitmap() is dead after that, while Assign keeps the same object.
  if (value) FBitmap->Assign(*value);
  else FBitmap = std::make_unique<platform::TBitmap>();
  Changed();
}

void TSkinBitmapListItem::SetPixelFormat(TSkinSavePixelFormat value) {
  if (value == FPixelFormat) return;
  FPixelFormat = value;
  Changed();
}

void TSkinBitmapListItem::Clear() {
  FBitmap = std::make_unique<platform::TBitmap>();
  Changed();
}

uint8_t TSkinBitmapListItem::GetFlags() const {
  uint8_t flags = TSkinListItem::GetFlags() | PixelFormatFlag(FPixelFormat);
  // Tells LoadFromStream that a bitmap block follows the header; without it, reading stops after
  // the header.
  if (!IsEmpty()) flags |= lifData;
  return flags;
}

void TSkinBitmapListItem::LoadFromStream(platform::TStream& stream) {
  uint8_t flags = ReadItemHeader(stream);
  FPixelFormat = PixelFormatFromFlags(flags);
  // Without a data block the bitmap stays as it was.
  if (!(flags & lifData)) return;
  // Read into a new bitmap and moved in only once complete, so an exception while reading leaves
  // the old picture in place.
  auto bitmap = std::make_unique<platform::TBitmap>();
  ReadStoredBitmap(stream, Compressed(), *bitmap);
  FBitmap = std::move(bitmap);
}

void TSkinBitmapListItem::SaveToStream(platform::TStream& stream) {
  WriteItemHeader(stream);
  WriteStoredBitmap(stream, Compressed(), FPixelFormat, *FBitmap);
}

void TSkinBitmapListItem::Assign(const platform::TPersistent* source) {
  if (auto* other = dynamic_cast<const TSkinBitmapListItem*>(source)) {
    // Takes the source's bitmap as held, without Bitmap(), so copying an item that has not loaded
    // yet gives an empty one.
    FBitmap->Assign(*other->FBitmap);
    FPixelFormat = other->FPixelFormat;
  }
  TSkinListItem::Assign(source);
}

void TSkinBitmapList::InitItem(TSkinListItem& item) {
  TSkinCustomImageList::InitItem(item);
  // The cast holds because CreateItem makes this item class. Add calls this inside a silent update
  // bracket, so the setter's Changed is not reported.
  static_cast<TSkinBitmapListItem&>(item).SetPixelFormat(DefaultPixelFormat());
}

platform::TBitmap* TSkinBitmapList::BitmapAt(int listIndex) {
  // The range is tested first because GetItem throws on a bad index.
  return InRange(listIndex) ? Items(listIndex)->Bitmap() : nullptr;
}

platform::TCanvas* TSkinBitmapList::GetCanvas(int listIndex) {
  platform::TBitmap* b = BitmapAt(listIndex);
  return b ? &b->Canvas() : nullptr;
}

void TSkinBitmapList::GetImageRect(int listIndex, int, platform::TRect& rect) {
  platform::TBitmap* b = BitmapAt(listIndex);
  rect = b ? platform::TRect{0, 0, b->Width(), b->Height()} : platform::TRect{};
}

int TSkinBitmapList::GetImageSize(int listIndex, int which) {
  platform::TBitmap* b = BitmapAt(listIndex);
  if (!b) return 0;
  return which == 0 ? b->Width() : which == 1 ? b->Height() : 0;
}

int TSkinBitmapList::GetImageCount(int listIndex) {
  platform::TBitmap* b = BitmapAt(listIndex);
  return b && !b->Empty() ? 1 : 0;
}

// As the image index is ignored, even a negative one is valid when the item has a picture.
bool TSkinBitmapList::IsValidImage(int listIndex, int) { return GetImageCount(listIndex) == 1; }

void TSkinBitmapList::GetBitmap(int listIndex, int, platform::TBitmap* target) {
  platform::TBitmap* b = BitmapAt(listIndex);
  if (b && target) target->Assign(*b);
}

platform::HPALETTE TSkinBitmapList::GetPalette(int listIndex) {
  platform::TBitmap* b = BitmapAt(listIndex);
  return b ? b->Palette() : 0;
}

platform::TColor TSkinBitmapList::GetTransparentColor(int listIndex, int) {
  platform::TBitmap* b = BitmapAt(listIndex);
  return b ? b->TransparentColor() : platform::clWhite;
}

platform::TColor TSkinBitmapList::GetPixel(platform::TPoint point, int listIndex, int) {
  platform::TBitmap* b = BitmapAt(listIndex);
  if (!b || b->Empty()) return platform::clWhite;
  return b->Dib()->PixelColor(point.X, point.Y);
}

void TSkinBitmapList::Draw(platform::TCanvas& canvas, int x, int y, int listIndex, int) {
  if (platform::TBitmap* b = BitmapAt(listIndex)) canvas.Draw(x, y, b);
}

void TSkinBitmapList::DrawInRect(platform::TCanvas& canvas, const platform::TRect& rect, platform::TRect& drawn,
                                 int listIndex, int, uint16_t flags) {
  // Cleared first, so a bad index reports that nothing was painted.
  drawn = platform::TRect();
  if (platform::TBitmap* b = BitmapAt(listIndex)) DrawBitmapInRect(canvas, rect, b, drawn, b->TransparentColor(), flags);
}

void TSkinBitmapList::DrawOffset(platform::TCanvas& canvas, const platform::TRect& rect, int listIndex, int,
                                 int32_t offset, uint16_t flags) {
  if (platform::TBitmap* b = BitmapAt(listIndex)) DrawBitmapClipped(canvas, rect, b, offset, b->TransparentColor(), flags);
}

}  // namespace controlkit
