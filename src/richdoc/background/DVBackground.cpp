#include "richdoc/background/DVBackground.h"

#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/DeviceContext.h"

namespace richdoc {

using platform::TRect;

namespace {

int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

TDVTileRange TileRange(int lo, int hi, int size) { return {FloorDiv(lo, size), FloorDiv(hi, size)}; }

TDVBackground::~TDVBackground() = default;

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

void TDVBackground::SetItemBackgroundStyle(TDVItemBackgroundStyle value) {
  static constexpr TBackgroundStyle map[] = {bsNoBitmap, bsStretched, bsTiled, bsCentered};
  Style = map[value];
}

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
    case bsStretched: add(-rect.Left, -rect.Top, width, height); break;
    case bsTiled:
    case bsTiledAndScrolled: {
      const int sx = Style == bsTiled ? 0 : scrollX, sy = Style == bsTiled ? 0 : scrollY;
      const TDVTileRange rows = TileRange(sy + rect.Top, sy + rect.Bottom, h);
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

  rect = TRect(rect.Left - offsetX, rect.Top - offsetY, rect.Right - offsetX, rect.Bottom - offsetY);
  if (color != platform::clNone &&
      (!HasPicture() || FImage->Transparent() || Style == bsNoBitmap || Style == bsCentered)) {
    canvas.Brush()->SetColor(platform::ColorToRGB(color));
    canvas.Brush()->SetStyle(platform::bsSolid);
    canvas.FillRect(rect);
  }
  if (Style == bsNoBitmap) return;
  for (const TRect& place : PicturePlaces(rect, height, width, scrollY, scrollX)) {
    if (Style == bsStretched)
      canvas.StretchDraw(place, FImage.get());
    else
      canvas.Draw(place.Left, place.Top, FImage.get());
  }
}

}  // namespace richdoc
