/*
 * Runs the frames of an effect whose shape is drawn by a descendant's DrawMask. Initialize chooses
 * between two paths for the pass and creates their masks: DrawMaskFrame copies the new picture
 * through a 1-bit mask, while DrawSmoothingFrame keeps a grey mask that darkens with age and mixes
 * both pictures through it. The descendant reports what it touched through the update rectangles,
 * which limit the work of each frame. Finalize frees the masks.
 */
#include "transitions/engine/MaskedTransition.h"

#include <algorithm>
#include <utility>

#include "platform/base/Clock.h"
#include "platform/gfx/bitmaps/Blit.h"
#include "transitions/pixels/MaskedCopy.h"
#include "transitions/pixels/Smoothing.h"
#include "transitions/pixels/BlendBitmaps.h"
#include "transitions/render/DisplayBitmaps.h"

namespace transitions {

using namespace platform;

namespace {

// Masks start white, meaning nothing is revealed yet. One without pixels is returned before its
// bits are touched.
std::unique_ptr<TBitmap> MakeMask(int width, int height, TPixelFormat format) {
  auto mask = std::make_unique<TBitmap>();
  SetupBitmap(mask.get(), 0, width, format, height);
  if (mask->Empty()) return mask;  // an area of no pixels
  if (format == pf8bit) mask->Dib()->SetColorTable(CreateGreyPalette());
  mask->Dib()->Fill(clWhite);
  return mask;
}

void SetDrawingColor(TBitmap* mask, TColor color) {
  TCanvas& canvas = mask->Canvas();
  // Pen and brush get the same colour, so a shape's outline counts as part of it.
  canvas.Pen()->SetColor(color);
  canvas.Brush()->SetColor(color);
}

void FillArea(TBitmap* mask, const TRect& r, TColor color) {
  SetDrawingColor(mask, color);
  mask->Canvas().FillRect(r);
}

TColor Grey(int g) { return RGB(g, g, g); }

}  // namespace

TMaskedTransition::TMaskedTransition(TComponent* owner)
    : TTimedTransitionEffect(owner),
      FRandom(std::make_unique<TLcgRandom>(static_cast<uint32_t>(AppClock().NowMicroseconds()))) {}

TMaskedTransition::~TMaskedTransition() = default;

void TMaskedTransition::Assign(const TPersistent* source) {
  TTimedTransitionEffect::Assign(source);
  if (const auto* other = dynamic_cast<const TMaskedTransition*>(source)) {
    // The order matters: SetStyle resets the substyle, and SetSubStyle checks its value against
    // the style in force.
    SetStyle(other->FStyle);
    SetSubStyle(other->FSubStyle);
    SetSmoothingLevel(other->FSmoothingLevel);
  }
}

void TMaskedTransition::SetStyle(int value) {
  if (value == FStyle || value < 0 || value > FStyleCount) return;
  FStyle = value;
  FSubStyle = value == 0 ? 0 : 1;
}

void TMaskedTransition::SetSubStyle(int value) {
  if (value == FSubStyle || value < 0 || value > GetSubStyleCount(FStyle)) return;
  FSubStyle = value;
}

void TMaskedTransition::SetSmoothingLevel(int value) {
  if (value < 0 || value > 6) return;
  FSmoothingLevel = value;
}

void TMaskedTransition::SetRandomSource(std::unique_ptr<TRandomSource> source) {
  // A null source is ignored, so FRandom can be dereferenced everywhere.
  if (source) FRandom = std::move(source);
}

int TMaskedTransition::CurrentStyle() {
  if (FStyle != 0) return FStyle;
  // 0 means not drawn yet. The choice is kept until Finalize resets it, so every frame sees the
  // same style.
  if (FRandomStyle == 0) FRandomStyle = 1 + FRandom->Random(FStyleCount);
  return FRandomStyle;
}

int TMaskedTransition::CurrentSubStyle() {
  int subStyle = FSubStyle;
  if (subStyle == 0) {
    // At least 1 is passed as the range, even for a style that reports no substyles.
    if (FRandomSubStyle == 0) FRandomSubStyle = 1 + FRandom->Random(std::max(1, GetSubStyleCount(CurrentStyle())));
    subStyle = FRandomSubStyle;
  }
  // The stored choice stays unreversed; the turn is applied to the answer alone, so a forward and
  // a reversed pass can share one draw.
  return IsReversed() ? GetReversedSubStyle(CurrentStyle(), subStyle) : subStyle;
}

bool TMaskedTransition::UseSmoothing() {
  if (FSmoothingLevel <= 0 || !HasMMX()) return false;
  const TPixelFormat display = DevicePixelFormat();
  return display == pf15bit || display == pf16bit || display == pf24bit || display == pf32bit;
}

int TMaskedTransition::AlignWorkWidth(int width) {
  // 32 one-bit pixels fill a 32-bit word. A width of 642 becomes 672 here, or 648 with smoothing.
  const int unit = UseSmoothing() ? 8 : 32;
  return (width + unit - 1) / unit * unit;
}

TPixelFormat TMaskedTransition::GetWorkPixelFormat() {
  return UseSmoothing() ? pf32bit : TTimedTransitionEffect::GetWorkPixelFormat();
}

TMaskedTransition::TSmoothingConstants TMaskedTransition::SmoothingConstants(int level) {
  static constexpr int kSteps[] = {64, 31, 16, 8, 4, 3, 2};
  TSmoothingConstants c{};
  c.GreyStep = kSteps[std::clamp(level, 0, 6)];
  c.GreyLevels = 255 / c.GreyStep;
  // Centres the range of greys between black and white. Level 3 has step 8 and 31 levels, so
  // spread is 7, the top grey 247 and the bottom grey 7.
  const int spread = (254 - c.GreyStep * (c.GreyLevels - 1)) / 2;
  c.TopGrey = 254 - spread;
  c.BottomGrey = c.TopGrey - c.GreyStep * (c.GreyLevels - 1);
  return c;
}

void TMaskedTransition::Initialize(TTETransitionData& data, int& frameCount) {
  TTimedTransitionEffect::Initialize(data, frameCount);
  FFrameCount = GetFrameCount(data);
  frameCount = FFrameCount;
  FSmoothing = UseSmoothing() && data.Bitmap && data.Bitmap->PixelFormat() == pf32bit;
  // The masks take the work bitmap's own width, padding included, so that both have the same
  // columns.
  const int width = data.Bitmap ? data.Bitmap->Width() : AlignWorkWidth(data.Width);
  const int height = data.Height;
  FGreyArea = TRect();
  if (!FSmoothing) {
    FMask = MakeMask(width, height, pf1bit);
    if (UsesAccumulatedMask()) FAccumulatedMask = MakeMask(width, height, pf1bit);
  } else {
    FGrey = SmoothingConstants(FSmoothingLevel);
    // Extra frames let the last shape fade through the remaining greys, 30 of them at level 3.
    // FFrameCount keeps the number without them, because DrawMask knows no shapes beyond it.
    frameCount += FGrey.GreyLevels - 1;
    FGreyMask = MakeMask(width, height, pf8bit);
    // The shapes of one frame are drawn here first and then laid over the grey mask.
    FSecondGreyMask = MakeMask(width, height, pf8bit);
    FSmoothingRoutine = CreateSmoothingRoutine();
  }
  // Frames change just the revealed parts, so the work bitmap has to begin as the old picture.
  if (data.Bitmap && data.SrcImage && data.Bitmap != data.SrcImage)
    BitBlt(data.Bitmap->Canvas().Handle(), 0, 0, data.SrcImage->Width(), data.SrcImage->Height(),
           data.SrcImage->Canvas().Handle(), 0, 0, SRCCOPY);
  if (FSmoothing && DirtyRects()) DirtyRects()->SetAutoClear(false);
}

void TMaskedTransition::Finalize(TTETransitionData& data) {
  FSmoothingRoutine.reset();
  FMask.reset();
  FAccumulatedMask.reset();
  FGreyMask.reset();
  FSecondGreyMask.reset();
  // Both passes of a run share the random choice; the next run draws again.
  if (PassCount() == 1 || SecondPass() || !AllowsReversedPass()) FRandomStyle = FRandomSubStyle = 0;
  TTimedTransitionEffect::Finalize(data);
}

void TMaskedTransition::DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) {
  TTimedTransitionEffect::DrawFrame(data, frame, step, frameCount, prevFrame);
  if (FSmoothing) DrawSmoothingFrame(data, frame, step, frameCount, prevFrame);
  else DrawMaskFrame(data, frame, step, frameCount, prevFrame);
}

// A single dirty rectangle is not used by itself; the update rectangle, less its unchanged inner
// part, serves instead.
template <class TWork>
void TMaskedTransition::ForEachChangedArea(TWork&& work) {
  if (DirtyRects() && DirtyRects()->Count() >= 2) {
    for (int i = 0; i < DirtyRects()->Count(); ++i) work(TRect(), DirtyRects()->GetRect(i));
  } else {
    work(UnUpdateRect(), UpdateRect());
  }
}

void TMaskedTransition::DrawMaskFrame(TTETransitionData& data, int frame, int step, int frameCount,
                                      int prevFrame) {
  SetDrawingColor(FMask.get(), clBlack);
  // With painting off the shape is still drawn, so the mask stays complete for later frames, but
  // no pixels are copied.
  if (!PaintEnabled()) {
    DrawMask(FMask.get(), frame, step, frameCount, prevFrame, data, true, true);
    return;
  }
  const TRect all{0, 0, data.Width, data.Height};
  // The whole picture is the default, in case DrawMask leaves the rectangles alone.
  SetUpdateRect(all);
  SetUnUpdateRect(TRect());
  DrawMask(FMask.get(), frame, step, frameCount, prevFrame, data, true, true);
  SetUpdateRect(UpdateRect().Intersect(all));
  if (InvertsMask()) InvertMask(FMask.get());
  if (UsesAccumulatedMask())
    ForEachChangedArea([&](const TRect& inner, const TRect& outer) {
      AccumulateMask(FMask.get(), FAccumulatedMask.get(), inner, outer);
    });
  ForEachChangedArea([&](const TRect& inner, const TRect& outer) {
    MaskedCopy(data.Bitmap, data.DstImage, FMask.get(), inner, outer, data.Bitmap->PixelFormat());
  });
  // Has to come after the copy, which still reads the mask.
  if (ClearsMaskAfterFrame()) FillMaskRect(FMask.get(), UpdateRect(), true);
}

void TMaskedTransition::DrawSmoothingFrame(TTETransitionData& data, int frame, int step, int frameCount,
                                           int prevFrame) {
  (void)frameCount;
  const int S = FGrey.GreyStep;
  const int T = FGrey.TopGrey;
  const int B = FGrey.BottomGrey;
  const int N = FFrameCount;
  const TRect all{0, 0, data.Width, data.Height};
  // Existing greys darken by one step for each frame passed, at most by T. Before the first drawn
  // frame there is nothing to age.
  const int age = prevFrame == 0 ? 0 : std::min(step * S, T);
  if (age > 0 && !FGreyArea.IsEmpty()) AgeGreyMask(FGreyMask.get(), TRect(), FGreyArea, age, false);

  // Grey of the shape of frame n: T for the newest, S less per frame older, black below B.
  const auto greyOf = [&](int n) {
    // The two terms add up to the shape's age in frames, also past N. At level 3 a shape 2 frames
    // old has 247 - 16 = 231, one 30 frames old 7, and one 31 frames old falls below B and turns
    // black.
    const int g = T - (std::min(frame, N) - n) * S - std::max(0, frame - N) * S;
    return g < B ? 0 : g;
  };
  // Past the last shape there is nothing new to draw, and the frame just ages the mask and mixes.
  if (prevFrame < N) {
    const int newest = std::min(frame, N);
    // Shapes of skipped frames are drawn one by one, so the soft edge keeps all its steps when
    // frames are dropped.
    const int oldest = std::max(1, prevFrame + 1);
    SetUpdateRect(all);
    SetUnUpdateRect(TRect());
    // This call draws nothing; it finds the area of all the new shapes together, which must be
    // known before it is filled below.
    DrawMask(FSecondGreyMask.get(), newest, newest - prevFrame, N, prevFrame, data, false, true);
    const TRect area = UpdateRect().Intersect(all);
    TBitmap* shapes = FSecondGreyMask.get();
    // A pixel takes the grey of the oldest shape that covers it: growing shapes are drawn from the
    // newest down, inverted ones (the revealed part lies outside them) from the oldest up, each
    // inverted shape leaving the next frame's grey inside it and the newest one white.
    if (!InvertsMask()) {
      FillArea(shapes, area, clWhite);
      for (int n = newest; n >= oldest; --n) {
        SetDrawingColor(shapes, Grey(greyOf(n)));
        DrawMask(shapes, n, 1, N, n - 1, data, true, false);
      }
    } else {
      // With frames 4 and 5 new at level 3, the area starts at 239, the inside of shape 4 becomes
      // 247 and the inside of shape 5 white.
      FillArea(shapes, area, Grey(greyOf(oldest)));
      for (int n = oldest; n <= newest; ++n) {
        SetDrawingColor(shapes, Grey(n == newest ? 255 : greyOf(n + 1)));
        DrawMask(shapes, n, 1, N, n - 1, data, true, false);
      }
    }
    // Greys only ever go down: a pixel never turns back towards the old picture.
    DarkenGreyMask(FGreyMask.get(), shapes, area);
    // The area just grows during a pass, so parts revealed earlier are mixed again until they are
    // done.
    FGreyArea = FGreyArea.Union(area);
  }
  // Everything not white keeps changing until it reaches the new picture.
  SetUpdateRect(FGreyArea);
  SetUnUpdateRect(TRect());
  // The rectangles recorded by DrawMask cover the new shapes alone, while ageing changes the whole
  // grey area.
  if (DirtyRects()) DirtyRects()->Clear();
  // Each mix starts from the two full pictures and not from the last frame's result, so rounding
  // doesn't build up.
  if (!FGreyArea.IsEmpty())
    SmoothMix(*FSmoothingRoutine, data.Bitmap, data.DstImage, data.SrcImage, FGreyMask.get(), TRect(), FGreyArea);
}

}  // namespace transitions
