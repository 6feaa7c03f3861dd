/*
 * Keeps an item's images side by side in one strip bitmap, with a monochrome strip of the same
 * layout as mask when the item is masked. All images of an item share its width and height, so
 * changing either discards them. Loading and AddImages fill the strips and keep the used width and
 * the position table in step with them. The list class checks the indexes, then reads or draws the
 * part of the strip that belongs to the image.
 */
#include "controlkit/lists/SkinImageList.h"

#include "controlkit/drawing/SkinDraw.h"
#include "controlkit/lists/SkinListFile.h"
#include "controlkit/lists/StoredBitmap.h"
#include "platform/gfx/bitmaps/Blit.h"

namespace controlkit {

namespace {

int32_t ReadInt32(platform::TStream& s) {
  int32_t v = 0;
  s.ReadBuffer(&v, 4);
  return v;
}

void WriteInt32(platform::TStream& s, int32_t v) { s.WriteBuffer(&v, 4); }

platform::TRect SizeRect(int w, int h) { return {0, 0, w, h}; }

// Sizes a strip keeping its pixels. A strip without columns has nothing to keep: it is made 0 x 0
// first, so no rows are copied from it.
void SizeStrip(platform::TBitmap& strip, int width, int height) {
  if (strip.Width() == 0) strip.SetSize(0, 0);
  strip.SetSize(width, height);
}

// A position table entry: x in the low 16 bits, the Masked flag of the time in bits 16-23.
uint32_t PositionEntry(int x, bool masked) {
  // Image 3 of a masked item 16 wide starts at x = 48, which gives 0x00010030; unmasked it is
  // 0x00000030.
  return (static_cast<uint32_t>(x) & 0xFFFF) | (masked ? 1u << 16 : 0u);
}

}  // namespace

TSkinImageListItem::TSkinImageListItem()
    : FStrip(std::make_unique<platform::TBitmap>()), FMask(std::make_unique<platform::TBitmap>()) {
  // Gives the new bitmaps the item's height. Called from a constructor, this is this class's Clear
  // even when a derived class overrides it.
  Clear();
}

platform::TRect TSkinImageListItem::ImageRect(int index) const {
  int x = ImageX(index);
  return {x, 0, x + FWidth, FHeight};
}

void TSkinImageListItem::SetWidth(int32_t value) {
  // Zero, negative and unchanged values are ignored without an error. A real change drops the
  // images, as the strip is cut into columns of the old width.
  if (value <= 0 || value == FWidth) return;
  FWidth = value;
  Clear();
}

void TSkinImageListItem::SetHeight(int32_t value) {
  if (value <= 0 || value == FHeight) return;
  FHeight = value;
  Clear();
}

void TSkinImageListItem::SetMasked(bool value) {
  if (value == FMasked) return;
  FMasked = value;
  // The old mask is dropped in both directions. When masking is switched on, the new mask is made
  // as wide as the strip, and the images themselves stay.
  ResetMask();
  if (FMasked) SizeStrip(*FMask, FStrip->Width(), FHeight);
  // Each table entry carries the masked flag, so the table is rebuilt although no image has moved.
  BuildPositions(Count());
  Changed();
}

// Leaves a mask without columns, or a plain empty bitmap for an unmasked item, so FMask is never
// null. A caller that keeps its images must size the mask afterwards, as SetMasked does.
void TSkinImageListItem::ResetMask() {
  FMask = std::make_unique<platform::TBitmap>();
  if (!FMasked) return;
  FMask->SetMonochrome(true);
  FMask->SetSize(0, FHeight);
}

void TSkinImageListItem::BuildPositions(int count) {
  FPositions.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    FPositions[static_cast<size_t>(i)] = PositionEntry(i * FWidth, FMasked);
}

// Drops the images but keeps size, masking, colours and styles. FHeight and FMasked must already
// have their new values, because the empty strips are made from them.
void TSkinImageListItem::Clear() {
  FStrip = std::make_unique<platform::TBitmap>();
  FStrip->SetSize(0, FHeight);
  ResetMask();
  FUsedWidth = 0;
  FPositions.clear();
  Changed();
}

uint8_t TSkinImageListItem::GetFlags() const {
  return static_cast<uint8_t>(TSkinListItem::GetFlags() | PixelFormatFlag(FPixelFormat));
}

void TSkinImageListItem::AddImages(TSkinImageListItem& other) {
  // Both tests that can throw come before the first change, so a refused call leaves the item as
  // it was.
  if (other.FWidth != FWidth || other.FHeight != FHeight)
    throw platform::EInvalidGraphicOperation("Invalid image size");
  const int added = other.Count();
  // With three images of width 16 in use and two to add, 48 + 2 * 16 = 80, and the new images go
  // into columns 48 to 79.
  const int newUsed = FUsedWidth + added * FWidth;
  if (newUsed > MaxStripWidth) throw platform::EInvalidGraphicOperation("Too many images");
  if (added == 0) return;
  if (FStrip->Width() < newUsed) SizeStrip(*FStrip, newUsed, FHeight);
  const platform::TRect dest{FUsedWidth, 0, newUsed, FHeight};
  const platform::TRect source = SizeRect(added * FWidth, FHeight);
  FStrip->Canvas().CopyRect(dest, &other.FStrip->Canvas(), source);
  if (FMasked) {
    // The mask has to be as wide as the strip, because DrawMasked reads both with the same source
    // rectangle.
    if (FMask->Width() < newUsed) SizeStrip(*FMask, newUsed, FHeight);
    if (other.FMasked) FMask->Canvas().CopyRect(dest, &other.FMask->Canvas(), source);
  }
  // Taken before the table and the used width grow, so it is the index of the first new image.
  const int first = Count();
  FPositions.resize(static_cast<size_t>(first + added));
  for (int i = 0; i < added; ++i)
    FPositions[static_cast<size_t>(first + i)] = PositionEntry(FUsedWidth + i * FWidth, FMasked);
  FUsedWidth = newUsed;
  Changed();
}

// The AND with the mask keeps the canvas where the mask is white and clears it where it is black;
// the OR then adds the image. The strip must be black where the mask is white, or it tints the
// background. For a canvas byte 0x40, mask 0xFF and image 0 leave 0x40, while mask 0 and image
// 0x80 give 0x80.
void TSkinImageListItem::DrawMasked(platform::TCanvas& canvas, int x, int y, const platform::TRect& source) {
  const platform::TRect dest{x, y, x + FWidth, y + FHeight};
  // The caller's copy mode is put back at the end, since the canvas is not ours.
  const platform::TCopyMode saved = canvas.CopyMode();
  canvas.SetCopyMode(platform::SRCAND);
  canvas.CopyRect(dest, &FMask->Canvas(), source);
  canvas.SetCopyMode(platform::SRCPAINT);
  canvas.CopyRect(dest, &FStrip->Canvas(), source);
  canvas.SetCopyMode(saved);
}

void TSkinImageListItem::Draw(platform::TCanvas& canvas, int x, int y, int index) {
  if (index < 0 || index >= Count()) return;
  const platform::TRect source = ImageRect(index);
  const platform::TRect dest{x, y, x + FWidth, y + FHeight};
  // Here the image or its mask is copied as it is; drawing style, background and blend colour have
  // no effect.
  if (!FMasked || FImageType == itMask) {
    canvas.CopyRect(dest, &(FImageType == itMask ? *FMask : *FStrip).Canvas(), source);
    return;
  }
  // A normal image without a background colour is drawn just like a transparent one.
  if (FDrawingStyle == dsTransparent || (FDrawingStyle == dsNormal && FBkColor == platform::clNone)) {
    DrawMasked(canvas, x, y, source);
    return;
  }
  // On a background: the image is composed off screen, then copied.
  platform::TBitmap back;
  back.SetPixelFormat(platform::pf32bit);
  back.SetSize(FWidth, FHeight);
  // Without a background colour only the selected and focus styles get this far, and they are
  // composed on white.
  back.Dib()->Fill(platform::ColorToRGB(FBkColor == platform::clNone ? platform::clWhite : FBkColor));
  DrawMasked(back.Canvas(), 0, 0, source);
  // The blend colour goes over the whole cell, background included. In a 4 x 4 cell the selected
  // style sets 8 of the 16 pixels and the focus style 12.
  if (FDrawingStyle != dsNormal && FBlendColor != platform::clNone) {
    const uint32_t blend = back.Dib()->ColorToValue(platform::ColorToRGB(FBlendColor));
    for (int py = 0; py < FHeight; ++py)
      for (int px = 0; px < FWidth; ++px) {
        // Selected: a 50 % checkerboard; focus: three pixels of four.
        bool on = FDrawingStyle == dsSelected ? (px % 2) != (py % 2) : (px % 2 == 0 || py % 2 == 0);
        if (on) back.Dib()->SetPixelValue(px, py, blend);
      }
  }
  canvas.CopyRect(dest, &back.Canvas(), SizeRect(FWidth, FHeight));
}

void TSkinImageListItem::LoadFromStream(platform::TStream& stream) {
  const uint8_t flags = ReadItemHeader(stream);
  FPixelFormat = PixelFormatFromFlags(flags);
  // Height comes before width in the record; this order must match SaveToStream.
  const int32_t height = ReadInt32(stream);
  const int32_t width = ReadInt32(stream);
  const int32_t allocBy = ReadInt32(stream);
  uint8_t masked = 0;
  stream.ReadBuffer(&masked, 1);
  const int32_t count = ReadInt32(stream);
  // Checked before the size fields are touched. The product is taken in 64 bits, because a count
  // of 2147483647 with width 2 would wrap to -2 in 32 bits and pass.
  if (width <= 0 || height <= 0 || width > MaxStripWidth || height > MaxStripWidth || count < 0 ||
      static_cast<int64_t>(count) * width > MaxStripWidth)
    throw platform::EReadError("Image strip size out of range");
  // Clear in ReadStrips reports a change as well; the bracket joins the reports into one.
  TUpdateScope<TSkinImageListItem> bracket(*this);
  FWidth = width;
  FHeight = height;
  FAllocBy = allocBy;
  FMasked = masked != 0;
  ReadStrips(stream, count);
}

// FWidth, FHeight and FMasked must be set beforehand: they give the size limit and decide whether
// a mask follows the strip.
void TSkinImageListItem::ReadStrips(platform::TStream& stream, int32_t count) {
  Clear();
  if (count <= 0) return;
  // The strips are no larger than the record says: count images of its width, its height high.
  const int64_t limit = StoredBitmapLimit(static_cast<int64_t>(count) * FWidth, FHeight);
  ReadStoredBitmap(stream, Compressed(), *FStrip, limit);
  if (FMasked) ReadStoredBitmap(stream, Compressed(), *FMask, limit);
  else ResetMask();
  // SaveToStream cuts the strip to its images before writing, so the width read back is the used
  // width.
  FUsedWidth = FStrip->Width();
  BuildPositions(count);
}

// Holds just a count and the strips. Size, masking and compression are taken from the item as it
// stands, so they must be set before this is called.
void TSkinImageListItem::ReadBitmapProperty(platform::TStream& stream) {
  const int32_t count = ReadInt32(stream);
  if (count < 0 || static_cast<int64_t>(count) * FWidth > MaxStripWidth)
    throw platform::EReadError("Image strip size out of range");
  TUpdateScope<TSkinImageListItem> bracket(*this);
  ReadStrips(stream, count);
}

void TSkinImageListItem::SaveToStream(platform::TStream& stream) {
  const int count = Count();
  if (count > 0) {
    // Cuts off spare columns so that the stored strip holds the counted images and no more. Saving
    // therefore resizes the item's own bitmaps.
    SizeStrip(*FStrip, count * FWidth, FHeight);
    if (FMasked) SizeStrip(*FMask, count * FWidth, FHeight);
  }
  WriteItemHeader(stream);
  WriteInt32(stream, FHeight);
  WriteInt32(stream, FWidth);
  WriteInt32(stream, FAllocBy);
  const uint8_t masked = FMasked ? 1 : 0;
  stream.WriteBuffer(&masked, 1);
  WriteInt32(stream, count);
  // The record of an empty item ends with the count, and ReadStrips stops at the same point.
  if (count <= 0) return;
  WriteStoredBitmap(stream, Compressed(), FPixelFormat, *FStrip);
  // The mask is stored as monochrome whatever pixel format the item has chosen for its images.
  if (FMasked) WriteStoredBitmap(stream, Compressed(), spfMono, *FMask);
}

void TSkinImageListItem::Assign(const platform::TPersistent* source) {
  if (auto* other = dynamic_cast<const TSkinImageListItem*>(source)) {
    TUpdateScope<TSkinImageListItem> bracket(*this, false);
    // The size has to be copied first, as AddImages throws when the two items differ in it, and
    // FMasked has to be set before Clear makes the new mask.
    FWidth = other->FWidth;
    FHeight = other->FHeight;
    FAllocBy = other->FAllocBy;
    FMasked = other->FMasked;
    FBkColor = other->FBkColor;
    FBlendColor = other->FBlendColor;
    FDrawingStyle = other->FDrawingStyle;
    FImageType = other->FImageType;
    FPixelFormat = other->FPixelFormat;
    Clear();
    // AddImages takes a non-const item because it asks for its canvases; it only reads from them.
    AddImages(const_cast<TSkinImageListItem&>(*other));
  }
  TSkinListItem::Assign(source);
}

void TSkinImageList::InitItem(TSkinListItem& item) {
  TSkinCustomImageList::InitItem(item);
  static_cast<TSkinImageListItem&>(item).SetPixelFormat(DefaultPixelFormat());
}

platform::TCanvas* TSkinImageList::GetCanvas(int listIndex) {
  TSkinImageListItem* item = ItemAt(listIndex);
  // This is the canvas of the whole strip, so a caller has to add the image's own x to reach one
  // image.
  return item ? &item->Strip().Canvas() : nullptr;
}

void TSkinImageList::GetImageRect(int listIndex, int imageIndex, platform::TRect& rect) {
  // The rectangle is in strip coordinates: image 2 of a 16 x 16 item gives left 32 and right 48.
  rect = IsValidImage(listIndex, imageIndex) ? Items(listIndex)->ImageRect(imageIndex) : platform::TRect{};
}

int TSkinImageList::GetImageSize(int listIndex, int which) {
  TSkinImageListItem* item = ItemAt(listIndex);
  if (!item) return 0;
  return which == 0 ? item->Width() : which == 1 ? item->Height() : 0;
}

int TSkinImageList::GetImageCount(int listIndex) {
  TSkinImageListItem* item = ItemAt(listIndex);
  // -1 stands for a bad list index, which keeps it apart from an item without images, which gives
  // 0.
  return item ? item->Count() : -1;
}

bool TSkinImageList::IsValidImage(int listIndex, int imageIndex) {
  TSkinImageListItem* item = ItemAt(listIndex);
  return item && imageIndex >= 0 && imageIndex < item->Count();
}

void TSkinImageList::GetBitmap(int listIndex, int imageIndex, platform::TBitmap* target) {
  if (!target || !IsValidImage(listIndex, imageIndex)) return;
  TSkinImageListItem* item = Items(listIndex);
  // The target takes the size of one image. Only colours are copied, not the mask.
  target->SetSize(item->Width(), item->Height());
  target->Canvas().CopyRect(SizeRect(item->Width(), item->Height()), &item->Strip().Canvas(),
                            item->ImageRect(imageIndex));
}

bool TSkinImageList::IsMasked(int listIndex) {
  TSkinImageListItem* item = ItemAt(listIndex);
  return item && item->Masked();
}

platform::HPALETTE TSkinImageList::GetPalette(int listIndex) {
  TSkinImageListItem* item = ItemAt(listIndex);
  return item ? item->Strip().Palette() : 0;
}

platform::TColor TSkinImageList::GetTransparentColor(int listIndex, int imageIndex) {
  if (!IsValidImage(listIndex, imageIndex)) return platform::clWhite;
  TSkinImageListItem* item = Items(listIndex);
  // The bottom left pixel of the image gives the colour: for image 2 of a 16 x 16 item, strip
  // pixel (32, 15).
  return item->Strip().Dib()->PixelColor(item->ImageX(imageIndex), item->Height() - 1);
}

platform::TColor TSkinImageList::GetPixel(platform::TPoint point, int listIndex, int imageIndex) {
  if (!IsValidImage(listIndex, imageIndex)) return platform::clWhite;
  TSkinImageListItem* item = Items(listIndex);
  // The point is relative to the image and must lie inside it; an X at or beyond the width would
  // read from the next image in the strip.
  return item->Strip().Dib()->PixelColor(item->ImageX(imageIndex) + point.X, point.Y);
}

void TSkinImageList::Draw(platform::TCanvas& canvas, int x, int y, int listIndex, int imageIndex) {
  // The image index is checked by the item's own Draw, which follows the item's drawing style,
  // whereas DrawInRect goes by its flags.
  if (TSkinImageListItem* item = ItemAt(listIndex)) item->Draw(canvas, x, y, imageIndex);
}

void TSkinImageList::DrawInRect(platform::TCanvas& canvas, const platform::TRect& rect, platform::TRect& drawn,
                                int listIndex, int imageIndex, uint16_t flags) {
  drawn = platform::TRect();
  if (!IsValidImage(listIndex, imageIndex)) return;
  TSkinImageListItem& item = *Items(listIndex);
  const platform::HPALETTE palette = RealizeDrawingPalette(canvas, item.Strip().Palette(), flags);
  if (item.Masked()) {
    // dfMasked is added here, so the caller need not know whether the item has a mask.
    DrawBitmapExt(canvas, rect, &item.Strip().Canvas(), drawn, &item.MaskStrip(), palette,
                  GetTransparentColor(listIndex, imageIndex), flags | dfMasked, item.ImageRect(imageIndex));
  } else {
    // Without a mask the strip itself is passed in the mask's place, with the bottom left pixel's
    // colour as the key.
    const platform::TColor key = GetTransparentColor(listIndex, imageIndex) | platform::PaletteRelativeBit;
    DrawBitmapExt(canvas, rect, &item.Strip().Canvas(), drawn, &item.Strip(), palette, key, flags,
                  item.ImageRect(imageIndex));
  }
}

void TSkinImageList::DrawOffset(platform::TCanvas& canvas, const platform::TRect& rect, int listIndex,
                                int imageIndex, int32_t offset, uint16_t flags) {
  platform::TRect drawn;
  // The painted rectangle is not reported to the caller here; drawn just satisfies DrawInRect.
  DrawClipped(canvas, rect, offset, flags, [&] { DrawInRect(canvas, rect, drawn, listIndex, imageIndex, flags); });
}

void TSkinImageList::Assign(const platform::TPersistent* source) {
  TSkinCustomImageList::Assign(source);
  // The old index counted in items that are now replaced and may lie beyond the new ones, so it
  // returns to the first; the source's index is not taken over.
  SetCurrentIndex(0);
}

}  // namespace controlkit
