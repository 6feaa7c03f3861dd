/*
 * Draws a change of pictures as a band moving one line per frame from the starting edge, with the
 * new picture copied in behind it. Initialize fixes the direction, the mode and a flipped copy of
 * the sheet for the pass; each DrawFrame then places the band, uncovers the strip it has left,
 * fills the band from the flipped copy and shades it in 3D mode. FTrailing carries the band's
 * position from one frame to the next, so frames must come in rising order.
 */
#include "transitions/effects/RollTransition.h"

#include <algorithm>

#include "platform/base/Rounding.h"
#include "platform/gfx/bitmaps/Blit.h"
#include "transitions/pixels/BlendBitmaps.h"
#include "transitions/render/DisplayBitmaps.h"

namespace transitions {

using namespace platform;

namespace {

// The canvas rectangle of the part of the picture from distance a to distance b (a <= b) off the
// starting edge.
TRect Span(TTEEffectDirection d, int a, int b, int w, int h) {
  // Distances become half-open rectangles. With w = 100, tedLeft and distances 10 to 30 this gives
  // columns 70 up to 90. Distances below 0 or past the far edge are kept, so callers cut the
  // result to the picture.
  switch (d) {
    case tedRight: return {a, 0, b, h};
    case tedLeft: return {w - b, 0, w - a, h};
    case tedUp: return {0, h - b, w, h - a};
    default: return {0, a, w, b};
  }
}

// Adds an amount to every byte, holding the result within 0 .. 255.
void AddSaturated(uint8_t* bytes, size_t count, int amount) {
  // The sum is taken as an int before it is clamped, so 200 + 110 ends at 255 and 60 - 110 at 0
  // instead of wrapping round.
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(std::clamp(bytes[i] + amount, 0, 255));
}

}  // namespace

TRollTransition::TRollTransition(TComponent* owner) : TTimedTransitionEffect(owner) {
  SetAllowedDirections(DirectionBit(tedRight) | DirectionBit(tedLeft) | DirectionBit(tedDown) | DirectionBit(tedUp));
  SetDirection(tedDown);
}

void TRollTransition::Assign(const TPersistent* source) {
  TTimedTransitionEffect::Assign(source);
  if (const auto* other = dynamic_cast<const TRollTransition*>(source)) {
    FUse3D = other->FUse3D;
    FUnroll = other->FUnroll;
    FSize = other->FSize;
  }
}

bool TRollTransition::Unrolling() { return FUnroll != IsReversed(); }

bool TRollTransition::Mode3D() {
  if (!FUse3D || !HasMMX()) return false;
  const TPixelFormat display = DevicePixelFormat();
  return display == pf15bit || display == pf16bit || display == pf24bit || display == pf32bit;
}

// Rounds up to a multiple of 8 in 3D mode: 641 becomes 648.
int TRollTransition::AlignWorkWidth(int width) { return Mode3D() ? (width + 7) / 8 * 8 : width; }

TPixelFormat TRollTransition::GetWorkPixelFormat() {
  return Mode3D() ? pf32bit : TTimedTransitionEffect::GetWorkPixelFormat();
}

// For t = 7, c is 3, d is 4 and x about 73.3, so the one pass of the loop has g = 37 and entries 1
// to 7 become -110, -37, 37, 110, 37, -37, -110. An even t has two middle lines, d and d + 1,
// which both get 110.
std::vector<int> TRollTransition::ShadingProfile(int t) {
  std::vector<int> profile(static_cast<size_t>(std::max(t, 0) + 2), 0);
  const auto set = [&profile](int k, int value) {
    if (k >= 0 && k < static_cast<int>(profile.size())) profile[static_cast<size_t>(k)] = value;
  };
  if (t == 1) {
    set(1, 110);
  } else if (t == 2) {
    set(1, -110);
    set(2, 110);
  } else if (t >= 3) {
    const int c = (t - 1) / 2;
    const int d = (t + 1) / 2;
    const double x = 220.0 / c;
    const bool even = t % 2 == 0;
    set(1, -110);
    set(t, -110);
    set(d, 110);
    if (even) set(d + 1, 110);
    if (t > 4) {
      for (int e = 1; e <= (t - 1) / 4; ++e) {
        const int g = static_cast<int>(Round(110 - e * x));
        set(e + 1, -g);
        set(t - e, -g);
        if (t > 6) {
          set(d - e, g);
          set(even ? d + e + 1 : d + e, g);
        }
      }
    }
  }
  return profile;
}

void TRollTransition::Initialize(TTETransitionData& data, int& frameCount) {
  TTimedTransitionEffect::Initialize(data, frameCount);
  FDirection = DirectionToUse();
  FUnrolling = Unrolling();
  // ShadeBand steps through pixels of four bytes, so the bitmap really in use is checked as well
  // as the mode.
  F3D = Mode3D() && data.Bitmap && data.Bitmap->PixelFormat() == pf32bit;
  // One more than the distance to cover: at frame number Width or Height the trailing side has
  // reached the far edge and the new picture is complete.
  frameCount = (IsHorizontal(FDirection) ? data.Width : data.Height) + 1;
  // Distances from the starting edge: unrolling, the band waits just outside it.
  const int size = std::max(FSize, 0);
  FBand = FUnrolling ? Span(FDirection, -size, 0, data.Width, data.Height) : TRect();
  FStrip = TRect();
  FTrailing = FUnrolling ? -size : 0;
  FProfile.clear();
  FProfileThickness = -1;
  // Unrolling starts at full thickness, so its profile can be built ahead. Rolling up starts from
  // nothing and DrawFrame builds a profile for each new thickness.
  if (F3D && FUnrolling) {
    FProfile = ShadingProfile(size);
    FProfileThickness = size;
  }
  // The sheet's underside, flipped once per pass so each frame fills the band with one copy.
  FMirrored.reset();
  if (TBitmap* sheet = FUnrolling ? data.DstImage : data.SrcImage) {
    const int w = data.Width;
    const int h = data.Height;
    FMirrored = std::make_unique<TBitmap>();
    SetupBitmap(FMirrored.get(), 0, w, sheet->PixelFormat(), h);
    // A negative source extent starting at the last line makes the copy run backwards: line j of
    // the result is line w - 1 - j (or h - 1 - j) of the sheet.
    if (IsHorizontal(FDirection))
      StretchBlt(FMirrored->Canvas().Handle(), 0, 0, w, h, sheet->Canvas().Handle(), w - 1, 0, -w, h, SRCCOPY);
    else
      StretchBlt(FMirrored->Canvas().Handle(), 0, 0, w, h, sheet->Canvas().Handle(), 0, h - 1, w, -h, SRCCOPY);
  }
}

void TRollTransition::Finalize(TTETransitionData& data) {
  FProfile = {};
  FProfileThickness = -1;
  FMirrored.reset();
  TTimedTransitionEffect::Finalize(data);
}

void TRollTransition::DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) {
  TTimedTransitionEffect::DrawFrame(data, frame, step, frameCount, prevFrame);
  const int w = data.Width;
  const int h = data.Height;
  const int size = std::max(FSize, 0);
  // The band runs from the trailing to the leading side, as distances from the starting edge.
  int trailing, leading, t;
  if (FUnrolling) {
    // The thickness is also limited by the lines still to be unrolled, so the folded part never
    // reaches past the end of the sheet. With 200 lines and Size 60, frame 180 gives t = 20 and a
    // band from 160 to 180; at frame 200 t is 0.
    t = std::max(std::min(size, frameCount - frame - 1), 0);
    leading = frame;
    trailing = leading - t;
  } else {
    // The roll can be no thicker than what has been rolled up so far: with Size 60, frame 20 gives
    // a band from 20 to 40, and from frame 60 on it stays 60 thick.
    t = std::min(frame, size);
    trailing = frame;
    leading = trailing + t;
  }
  const TRect all{0, 0, w, h};
  FBand = Span(FDirection, trailing, leading, w, h);
  // Starts where the last frame's trailing side stood, so skipped frames leave no gap. FTrailing
  // must be read here before it takes the new value.
  FStrip = Span(FDirection, std::min(FTrailing, trailing), trailing, w, h);
  FTrailing = trailing;
  const TRect strip = FStrip.Intersect(all);
  HDC dc = data.Canvas()->Handle();
  if (!strip.IsEmpty() && data.DstImage)
    BitBlt(dc, strip.Left, strip.Top, strip.Width(), strip.Height(), data.DstImage->Canvas().Handle(), strip.Left,
           strip.Top, SRCCOPY);
  const TRect band = FBand.Intersect(all);
  FillBand(data, band);
  SetUpdateRect(FBand.Union(FStrip).Intersect(all));
  // Shading adds to the pixels in place, so it has to follow FillBand, which lays down fresh ones
  // each frame.
  if (F3D && !band.IsEmpty()) {
    if (FProfileThickness != t) {
      FProfile = ShadingProfile(t);
      FProfileThickness = t;
    }
    ShadeBand(data, band, t);
  }
}

void TRollTransition::FillBand(TTETransitionData& data, const TRect& visible) {
  if (visible.IsEmpty() || !FMirrored) return;
  const int w = data.Width;
  const int h = data.Height;
  // The sheet folded over one side of the band: band line i shows sheet line 2 * fold - 1 - i (or
  // 2 * fold - i), which in the mirrored picture lies a fixed distance from i, so the whole band
  // is one copy.
  int dx = 0, dy = 0;
  // The fold lies on the leading side when unrolling and on the trailing side when rolling up. For
  // right and down the leading side is the rectangle's Right or Bottom; for left and up it is Left
  // or Top.
  const bool atEnd = FUnrolling == (FDirection == tedRight || FDirection == tedDown);
  switch (FDirection) {
    case tedRight:
    case tedLeft: dx = atEnd ? w - 2 * FBand.Right : w - 1 - 2 * FBand.Left; break;
    // With h = 200, unrolling down and band rows 20 up to 80, dy is 40: row 79 reads mirrored row
    // 119, which is sheet row 80, and row 20 reads sheet row 139. FBand is used uncut, since the
    // visible part alone would move the fold at the picture's edge.
    default: dy = atEnd ? h - 2 * FBand.Bottom : h - 1 - 2 * FBand.Top; break;
  }
  BitBlt(data.Canvas()->Handle(), visible.Left, visible.Top, visible.Width(), visible.Height(),
         FMirrored->Canvas().Handle(), visible.Left + dx, visible.Top + dy, SRCCOPY);
}

void TRollTransition::ShadeBand(TTETransitionData& data, const TRect& visible, int thickness) {
  TDib& dib = *data.Bitmap->Dib();
  if (dib.BitsPerPixel() != 32) return;
  const TRect area = visible.Intersect(dib.Bounds());
  if (area.IsEmpty()) return;
  if (!IsHorizontal(FDirection)) {
    // Rows: entry 1 for the band's bottom row.
    for (int y = area.Top; y < area.Bottom; ++y) {
      // Counted from the uncut band, so a band partly outside the picture still shows the right
      // part of the cylinder.
      const int k = FBand.Bottom - y;
      if (k < 1 || k > thickness) continue;
      AddSaturated(dib.ScanLine(y) + static_cast<size_t>(area.Left) * 4, static_cast<size_t>(area.Width()) * 4,
                   FProfile[static_cast<size_t>(k)]);
    }
    return;
  }
  // Columns: entry 1 for the band's leftmost column.
  for (int y = area.Top; y < area.Bottom; ++y) {
    uint8_t* row = dib.ScanLine(y);
    for (int x = area.Left; x < area.Right; ++x) {
      const int k = x - FBand.Left + 1;
      // Keeps k within the thickness the profile was built for.
      if (k < 1 || k > thickness) continue;
      AddSaturated(row + static_cast<size_t>(x) * 4, 4, FProfile[static_cast<size_t>(k)]);
    }
  }
}

}  // namespace transitions
