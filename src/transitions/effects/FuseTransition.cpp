#include "transitions/effects/FuseTransition.h"

#include "platform/base/Clock.h"
#include "platform/gfx/bitmaps/Blit.h"
#include "platform/ui/windows/WinApi.h"
#include "transitions/engine/RenderWindow.h"
#include "transitions/pixels/DitherPattern.h"
#include "transitions/render/DirectSurface.h"

namespace transitions {

using namespace platform;

namespace {

using TTile = TFuseTransition::TTile;

void SetPixel(TTile& tile, int x, int y) {
  if (x >= 0 && x < 8 && y >= 0 && y < 8) tile[static_cast<size_t>(y)] |= static_cast<uint8_t>(1u << x);
}

// The pixels of a line drawn with a pen from a to b (b left out), at 45 degrees or straight.
void Line(TTile& tile, TPoint a, TPoint b) {
  const int dx = b.X > a.X ? 1 : b.X < a.X ? -1 : 0;
  const int dy = b.Y > a.Y ? 1 : b.Y < a.Y ? -1 : 0;
  for (TPoint p = a; p != b; p = {p.X + dx, p.Y + dy}) SetPixel(tile, p.X, p.Y);
}

// Sets the tile pixels a style's cell adds in the pattern bitmap (black: set).
void AddToPattern(TBitmap& pattern, const TTile& cells) {
  TDib& dib = *pattern.Dib();
  const uint32_t black = dib.ColorToValue(clBlack);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if ((cells[static_cast<size_t>(y)] >> x) & 1) dib.SetPixelValue(x, y, black);
}

}  // namespace

TFuseTransition::TFuseTransition(TComponent* owner)
    : TTimedTransitionEffect(owner),
      FRandom(std::make_unique<TLcgRandom>(static_cast<uint32_t>(AppClock().NowMicroseconds()))) {}

TFuseTransition::~TFuseTransition() = default;

void TFuseTransition::Assign(const TPersistent* source) {
  TTimedTransitionEffect::Assign(source);
  if (const auto* other = dynamic_cast<const TFuseTransition*>(source)) SetStyle(other->FStyle);
}

void TFuseTransition::SetStyle(int value) {
  if (value < 0 || value > StyleCount || value == FStyle) return;
  FStyle = value;
}

void TFuseTransition::SetRandomSource(std::unique_ptr<TRandomSource> source) {
  if (source) FRandom = std::move(source);
}

int TFuseTransition::CurrentStyle() {
  int style = FStyle;
  if (style == 0) {
    if (FRandomStyle == 0) FRandomStyle = 1 + FRandom->Random(StyleCount);
    style = FRandomStyle;
  }
  // 2 and 3, 4 and 5 ... 12 and 13 run the same order from opposite ends.
  if (IsReversed() && style >= 2) style = style % 2 == 0 ? style + 1 : style - 1;
  return style;
}

int TFuseTransition::FrameCount(int style) { return style == 1 || style == 8 || style == 9 ? 64 : 8; }

const std::array<std::pair<uint8_t, uint8_t>, 64>& TFuseTransition::SpiralOrder() {
  static constexpr std::array<std::pair<uint8_t, uint8_t>, 64> kSpiral{{
      {4, 3}, {4, 4}, {3, 4}, {3, 3}, {3, 2}, {4, 2}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {4, 5}, {3, 5}, {2, 5},
      {2, 4}, {2, 3}, {2, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6},
      {5, 6}, {4, 6}, {3, 6}, {2, 6}, {1, 6}, {1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}, {2, 0}, {3, 0},
      {4, 0}, {5, 0}, {6, 0}, {7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}, {6, 7}, {5, 7},
      {4, 7}, {3, 7}, {2, 7}, {1, 7}, {0, 7}, {0, 6}, {0, 5}, {0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0},
  }};
  return kSpiral;
}

TFuseTransition::TTile TFuseTransition::Cell(int style, int c) {
  TTile tile{};
  if (c < 1 || c > FrameCount(style)) return tile;
  switch (style) {
    case 1: {
      const TDitherCell cell = DitherOrder[static_cast<size_t>(c - 1)];
      SetPixel(tile, cell.X, cell.Y);
      break;
    }
    case 2: Line(tile, {0, c - 1}, {8, c - 1}); break;
    case 3: Line(tile, {0, 8 - c}, {8, 8 - c}); break;
    case 4: Line(tile, {c - 1, 0}, {c - 1, 8}); break;
    case 5: Line(tile, {8 - c, 0}, {8 - c, 8}); break;
    case 6:
    case 7: {
      // The edge of the square growing from the top-left corner (shrinking towards it in 7).
      const int k = style == 6 ? c : 9 - c;
      if (k == 1) {
        SetPixel(tile, 0, 0);
      } else {
        Line(tile, {k - 1, 0}, {k - 1, k});
        Line(tile, {k - 1, k - 1}, {-1, k - 1});
      }
      break;
    }
    case 8:
    case 9: {
      const auto [x, y] = SpiralOrder()[static_cast<size_t>(style == 8 ? c - 1 : 64 - c)];
      SetPixel(tile, x, y);
      break;
    }
    case 10:
    case 11: {
      // Falling diagonals; the second one is the first wrapped round the tile's edge.
      const int k = style == 10 ? c : 9 - c;
      Line(tile, {k - 8, 0}, {k, 8});
      Line(tile, {k, 0}, {k + 8, 8});
      break;
    }
    default: {
      const int k = style == 12 ? c : 9 - c;
      Line(tile, {k + 7, 0}, {k - 1, 8});
      Line(tile, {k - 1, 0}, {k - 9, 8});
      break;
    }
  }
  return tile;
}

void TFuseTransition::Initialize(TTETransitionData& data, int& frameCount) {
  TTimedTransitionEffect::Initialize(data, frameCount);
  FRandom->SetSeed(static_cast<uint32_t>(AppClock().NowMicroseconds()));
  FPattern = CreateDitherPattern();
  FFramePattern = CreateDitherPattern();
  FTile = {};
  frameCount = FrameCount(CurrentStyle());
  if (data.Bitmap && data.SrcImage && data.Bitmap != data.SrcImage)
    BitBlt(data.Bitmap->Canvas().Handle(), 0, 0, data.SrcImage->Width(), data.SrcImage->Height(),
           data.SrcImage->Canvas().Handle(), 0, 0, SRCCOPY);
}

void TFuseTransition::Finalize(TTETransitionData& data) {
  SetPaintEnabled(true);
  FPattern.reset();
  FFramePattern.reset();
  // Both passes of a run share the random style; the next run draws again.
  if (PassCount() == 1 || SecondPass() || !AllowsReversedPass()) FRandomStyle = 0;
  TTimedTransitionEffect::Finalize(data);
}

void TFuseTransition::DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) {
  TTimedTransitionEffect::DrawFrame(data, frame, step, frameCount, prevFrame);
  const int style = CurrentStyle();
  TTile added{};
  for (int c = frame - step + 1; c <= frame; ++c) {
    const TTile cell = Cell(style, c);
    for (size_t y = 0; y < 8; ++y) added[y] |= static_cast<uint8_t>(cell[y] & ~FTile[y]);
  }
  for (size_t y = 0; y < 8; ++y) FTile[y] |= added[y];
  AddToPattern(*FPattern, added);
  const TRect all{0, 0, data.Width, data.Height};
  SetUpdateRect(all);
  if (!data.Bitmap || !data.DstImage) return;
  // Pixels under cells set before already hold the new picture: the copy takes only the cells
  // this frame adds, which leaves the same picture as a copy through the whole pattern.
  FFramePattern->Dib()->Fill(clWhite);
  AddToPattern(*FFramePattern, added);
  const TDib& neu = *data.DstImage->Dib();
  const TPoint brushOrigin = data.Bitmap->Canvas().Handle()->BrushOrg();
  CopyThroughPattern(*data.Bitmap, all, &neu, 0, FFramePattern.get());
  // The window takes the same few pixels straight, which spares copying the whole picture to it
  // every frame; where its pixels cannot be reached, the engine copies the frame.
  TPoint at;
  HDC window = data.RenderCanvas && RenderWindow() ? data.RenderCanvas->Handle() : nullptr;
  TDib* surface = window ? DirectSurface(window, all, at) : nullptr;
  const bool direct = surface && surface->BitsPerPixel() == 32 && neu.BitsPerPixel() == 32;
  SetPaintEnabled(!direct);
  if (!direct) return;
  CopyThroughPatternAt(*surface, at, all, neu, FFramePattern.get(), brushOrigin);
  PresentWindowRect(RenderWindow()->Handle(), nullptr);
}

}  // namespace transitions
