/*
 * Paints a colour and a picture behind content, on screen through Draw and on paper through Print.
 * Both get the picture's places (PicturePlaces, PrintPlaces) as rectangles relative to the
 * top-left corner of the painted rectangle, then draw the picture at each. Style chooses between
 * stretching, tiling, centring and no picture. FImage holds the picture and FPaletteCopy a copy
 * made from it for a palette, so the copy is dropped whenever either is set anew.
 */
#include "richdoc/background/DVBackground.h"

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/items/GraphicItemInfo.h"

namespace richdoc {

using platform::TRect;

namespace {

// Rounds down where C++ division rounds towards zero, so tiles left of or above the origin get
// their own index: FloorDiv(-1, 100) is -1 and not 0, while FloorDiv(-200, 100) stays -2.
int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

// Both ends are inclusive and size must not be zero: 250 to 550 with tiles of 100 gives 2 to 5.
TDVTileRange TileRange(int lo, int hi, int size) { return {FloorDiv(lo, size), FloorDiv(hi, size)}; }

TDVBackground::~TDVBackground() = default;

void TDVBackground::SetImage(std::unique_ptr<platform::TGraphic> image, TCustomDVData* data,
                             platform::HPALETTE palette) {
  // Handed the pointer it already owns, the object must give up the second ownership, or the image
  // would be deleted twice.
  if (image.get() == FImage.get()) {
    (void)image.release();  // already ours
    return;
  }
  FPaletteCopy.reset();
  FImage = std::move(image);
  UpdatePalette(data ? data->GetPaletteAction() : dvpaDoNothing, palette);
}

void TDVBackground::SetImage(const platform::TGraphic& graphic, TCustomDVData* data, platform::HPALETTE palette) {
  if (&graphic == FImage.get()) return;
  SetImage(CopyGraphic(&graphic), data, palette);
}

void TDVBackground::ClearImage() {
  FImage.reset();
  FPaletteCopy.reset();
}

// Assigning changes the image itself; the copying actions leave it alone and give the palette to a
// copy. With no picture or a zero palette, only the old copy is dropped.
void TDVBackground::UpdatePalette(TDVPaletteAction action, platform::HPALETTE palette) {
  FPaletteCopy.reset();
  if (!HasPicture() || palette == 0) return;
  auto givePalette = [palette](platform::TGraphic* graphic) {
    if (auto* bitmap = dynamic_cast<platform::TBitmap*>(graphic)) bitmap->SetPalette(palette);
  };
  switch (action) {
    case dvpaAssignPalette: givePalette(FImage.get()); break;
    case dvpaCreateCopies:
    case dvpaCreateCopiesEx:
      // Only a TBitmap is given the palette, so this action first draws a JPEG into a bitmap of
      // the same size.
      if (action == dvpaCreateCopiesEx && dynamic_cast<platform::TJPEGImage*>(FImage.get())) {
        auto bitmap = std::make_unique<platform::TBitmap>();
        bitmap->SetSize(FImage->Width(), FImage->Height());
        bitmap->Canvas().Draw(0, 0, FImage.get());
        FPaletteCopy = std::move(bitmap);
      } else {
        FPaletteCopy = CopyGraphic(FImage.get());
      }
      givePalette(FPaletteCopy.get());
      break;
    default: break;
  }
}

bool TDVBackground::HasPicture() const { return FImage && !FImage->Empty(); }


TDVItemBackgroundStyle TDVBackground::GetItemBackgroundStyle() const {
  switch (Style) {
    case bsStretched: return dvbsStretched;
    case bsTiled:
    case bsTiledAndScrolled: return dvbsTiled;
    case bsCentered: return dvbsCentered;
    default: return dvbsColor;
  }
}

// Not a full round trip: bsTiledAndScrolled reads as dvbsTiled, and setting that back gives
// bsTiled, without scrolling.
void TDVBackground::SetItemBackgroundStyle(TDVItemBackgroundStyle value) {
  // Indexed by the enum's value, so the order must follow TDVItemBackgroundStyle.
  static constexpr TBackgroundStyle map[] = {bsNoBitmap, bsStretched, bsTiled, bsCentered};
  Style = map[value];
}

// Not the opposite of HasVisibleImage: bsNoBitmap with a picture loaded makes both false.
bool TDVBackground::IsColorOnly() const { return Style == bsNoBitmap && !HasPicture(); }
bool TDVBackground::HasVisibleImage() const { return Style != bsNoBitmap && HasPicture(); }
bool TDVBackground::IsPictureFixed() const {
  return HasPicture() && Style != bsNoBitmap && Style != bsTiledAndScrolled;
}

std::vector<TRect> TDVBackground::PicturePlaces(const TRect& rect, int height, int width, int scrollY,
                                                int scrollX) const {
  std::vector<TRect> places;
  if (!HasPicture()) return places;
  const int w = FImage->Width(), h = FImage->Height();
  auto add = [&](int x, int y, int cx, int cy) { places.emplace_back(x, y, x + cx, y + cy); };
  switch (Style) {
    // The picture spans the whole width by height area; shifting it by the rectangle's corner
    // brings the matching part into the rectangle.
    case bsStretched: add(-rect.Left, -rect.Top, width, height); break;
    case bsTiled:
    case bsTiledAndScrolled: {
      const int sx = Style == bsTiled ? 0 : scrollX, sy = Style == bsTiled ? 0 : scrollY;
      const TDVTileRange rows = TileRange(sy + rect.Top, sy + rect.Bottom, h);
      // With tiles 100 wide, scrollX 250 and a rectangle from 0 to 300, columns 2 to 5 are placed
      // at x -50, 50, 150 and 250.
      const TDVTileRange cols = TileRange(sx + rect.Left, sx + rect.Right, w);
      for (int j = rows.First; j <= rows.Last; ++j)
        for (int i = cols.First; i <= cols.Last; ++i) add(i * w - sx - rect.Left, j * h - sy - rect.Top, w, h);
      break;
    }
    case bsCentered: add((width - w) / 2 - rect.Left, (height - h) / 2 - rect.Top, w, h); break;
    default: break;
  }
  return places;
}

void TDVBackground::Draw(platform::TCanvas& canvas, TRect rect, bool clip, platform::TColor color, int height,
                         int width, int offsetY, int offsetX, int scrollY, int scrollX) {
  platform::HDC dc = nullptr;
  int saved = 0;
  if (clip) {
    canvas.RequiredState(platform::TCanvas::csHandleValid);
    dc = canvas.Handle();
    saved = platform::SaveDC(dc);
    // The clip rectangle is read in the current logical coordinates, so it is set before the
    // origin moves; afterwards (0, 0) is the rectangle's corner.
    platform::IntersectClipRect(dc, rect.Left, rect.Top, rect.Right, rect.Bottom);
    platform::SetWindowOrgEx(dc, -rect.Left, -rect.Top, nullptr);
  }
  struct TRestore {
    platform::HDC Dc;
    int Saved;
    ~TRestore() {
      if (Dc) platform::RestoreDC(Dc, Saved);
    }
  } restore{dc, saved};

  // The pictures' places come relative to the rectangle's top-left corner: with clip the window
  // origin is there, without they are moved there.
  const int dx = clip ? 0 : rect.Left, dy = clip ? 0 : rect.Top;
  const TRect target(dx, dy, dx + rect.Width(), dy + rect.Height());
  // The target is fixed before this shift, so the fill stays put while the picture is anchored at
  // the offset. Without clip, Left 50 and offsetX 20 give 30, and a stretched picture lands at 50
  // - 30 = 20.
  rect = TRect(rect.Left - offsetX, rect.Top - offsetY, rect.Right - offsetX, rect.Bottom - offsetY);
  // An opaque picture that is tiled or stretched is taken to cover the rectangle, so the fill is
  // left out.
  if (color != platform::clNone &&
      (!HasPicture() || FImage->Transparent() || Style == bsNoBitmap || Style == bsCentered)) {
    canvas.Brush()->SetColor(platform::ColorToRGB(color));
    canvas.Brush()->SetStyle(platform::bsSolid);
    canvas.FillRect(target);
  }
  if (Style == bsNoBitmap) return;
  for (TRect place : PicturePlaces(rect, height, width, scrollY, scrollX)) {
    place = place.Offset(dx, dy);
    if (Style == bsStretched)
      canvas.StretchDraw(place, Shown());
    else
      canvas.Draw(place.Left, place.Top, Shown());
  }
}

std::vector<TRect> TDVBackground::PrintPlaces(const TRect& rect, const TDVScreenAndDevice& scale,
                                              const TRect& pageRect) const {
  std::vector<TRect> places;
  if (!HasPicture()) return places;
  const int w = XToDevice(FImage->Width(), scale), h = YToDevice(FImage->Height(), scale);
  // Scaling may round a small picture down to nothing, and TileRange would then divide by zero.
  if (w <= 0 || h <= 0) return places;
  const TRect page(XToDevice(pageRect.Left, scale), YToDevice(pageRect.Top, scale), XToDevice(pageRect.Right, scale),
                   YToDevice(pageRect.Bottom, scale));
  auto add = [&](int x, int y, int cx, int cy) { places.emplace_back(x, y, x + cx, y + cy); };
  switch (Style) {
    case bsStretched: add(page.Left - rect.Left, page.Top - rect.Top, page.Width(), page.Height()); break;
    case bsTiled:
    case bsTiledAndScrolled: {
      // Tiles are counted from device position 0, not from the page's corner, so neighbouring
      // rectangles on a page continue one pattern.
      const TDVTileRange rows = TileRange(rect.Top, rect.Bottom, h);
      const TDVTileRange cols = TileRange(rect.Left, rect.Right, w);
      for (int j = rows.First; j <= rows.Last; ++j)
        for (int i = cols.First; i <= cols.Last; ++i) add(i * w - rect.Left, j * h - rect.Top, w, h);
      break;
    }
    case bsCentered:
      add(page.Left + (page.Width() - w) / 2 - rect.Left, page.Top + (page.Height() - h) / 2 - rect.Top, w, h);
      break;
    default: break;
  }
  return places;
}

void TDVBackground::Print(platform::TCanvas& canvas, const TRect& rect, TCustomDVData* /*data*/,
                          platform::HPALETTE palette, platform::TColor color, const TDVScreenAndDevice& scale,
                          const TRect& pageRect) {
  canvas.RequiredState(platform::TCanvas::csHandleValid);
  platform::HDC dc = canvas.Handle();
  const int saved = platform::SaveDC(dc);
  struct TRestore {
    platform::HDC Dc;
    int Saved;
    ~TRestore() { platform::RestoreDC(Dc, Saved); }
  } restore{dc, saved};
  platform::IntersectClipRect(dc, rect.Left, rect.Top, rect.Right, rect.Bottom);
  platform::SetWindowOrgEx(dc, -rect.Left, -rect.Top, nullptr);

  const TRect area(0, 0, rect.Width(), rect.Height());
  // Unlike in Draw, a transparent picture that is tiled or stretched causes no fill here: the
  // colour is put under it in the tile below.
  if (color != platform::clNone && (!HasPicture() || Style == bsNoBitmap || Style == bsCentered)) {
    canvas.Brush()->SetColor(platform::ColorToRGB(color));
    canvas.Brush()->SetStyle(platform::bsSolid);
    canvas.FillRect(area);
  }
  if (!HasPicture() || Style == bsNoBitmap) return;
  platform::TGraphic* picture = Shown();
  const std::vector<TRect> places = PrintPlaces(rect, scale, pageRect);
  if (picture->Transparent() && color == platform::clNone) {
    // Nothing to put under it: drawn over the page as it stands.
    for (const TRect& place : places) canvas.StretchDraw(place, picture);
    return;
  }
  // The picture is laid over the colour once, at its own size; each place then only stretches the
  // finished bitmap.
  platform::TBitmap tile;
  if (palette != 0) tile.SetPalette(palette);
  tile.SetSize(picture->Width(), picture->Height());
  if (color != platform::clNone) {
    tile.Canvas().Brush()->SetColor(platform::ColorToRGB(color));
    tile.Canvas().Brush()->SetStyle(platform::bsSolid);
    tile.Canvas().FillRect(TRect(0, 0, tile.Width(), tile.Height()));
  }
  tile.Canvas().Draw(0, 0, picture);
  // DrawBitmapToDevice works on the DC and not through the canvas, so the change is announced by
  // hand. Note that it is passed height before width.
  canvas.Changing();
  for (const TRect& place : places) DrawBitmapToDevice(dc, place.Left, place.Top, tile, place.Height(), place.Width());
  canvas.Changed();
}

}  // namespace richdoc
