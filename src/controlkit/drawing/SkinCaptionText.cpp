/*
 * Draws, measures and places captions with their 3D effects and rotation. DrawCaptionText prepares
 * the device context and runs DrawPasses inside a clipped call; DrawPasses settles colour, style
 * and font, then paints the text several times at small offsets, the main colour last, or strokes
 * its outline. MeasureCaption computes the size with room for those offsets and stores the
 * starting position of rotated text in the caption, where DrawPasses reads it, so a rotated
 * caption should be measured before it is drawn. PlaceCaption measures and then aligns.
 */
#include "controlkit/drawing/SkinCaptionText.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "controlkit/base/SkinSystem.h"
#include "platform/base/Rounding.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/text/FontObject.h"
#include "platform/gfx/text/Text.h"

namespace controlkit {

using platform::AnsiString;
using platform::HDC;
using platform::TColor;
using platform::TRect;

namespace {

// Inverted rectangles, with a negative width or height, count as empty too.
bool IsEmptyRect(const TRect& r) { return r.Width() <= 0 || r.Height() <= 0; }

// One pass of text in a colour at an offset: plain text output when rotated, else formatted.
struct TCaptionPass {
  HDC DC;
  // A reference, so the string must outlive the pass.
  const AnsiString& Text;
  TRect Rect;
  uint32_t Format;
  bool Rotated;

  void operator()(TColor color, int dx, int dy) const {
    platform::SetTextColor(DC, color);
    // TextOut starts at a single point and ignores Format, so rotated text gets no wrapping or
    // alignment from it.
    if (Rotated) {
      platform::TextOut(DC, Rect.Left + dx, Rect.Top + dy, Text.data(), static_cast<int>(Text.size()));
    } else {
      // DrawText may modify the rectangle it is given, so each call gets a copy and the pass can
      // be reused.
      TRect r = Rect;
      r = r.Offset(dx, dy);
      platform::DrawText(DC, Text.data(), static_cast<int>(Text.size()), &r, Format);
    }
  }
};

// Colour of extrude step i, from 0 to s - 1, fading towards the shadow colour. With s = 4, a
// shadow channel of 0 and a light channel of 200, the steps are 150, 100, 50 and 0. s must not be
// 0, which holds because the calling loop does not run for it.
TColor ExtrudeColor(TColor shadow, TColor light, int i, int s) {
  // The colours may be system colour names, which must be resolved before their channels can be
  // mixed.
  const TColor a = platform::ColorToRGB(shadow), b = platform::ColorToRGB(light);
  auto channel = [&](int sa, int lb) {
    return static_cast<uint8_t>(platform::Round(sa + static_cast<double>(s - 1 - i) * (lb - sa) / s));
  };
  return platform::RGB(channel(platform::GetRValue(a), platform::GetRValue(b)),
                       channel(platform::GetGValue(a), platform::GetGValue(b)),
                       channel(platform::GetBValue(a), platform::GetBValue(b)));
}

// Offset of extrude copy k, from 1 to s; both coordinates stay within 1 to s. With s = 3,
// toTopLeft runs from (1, 1) to (3, 3), toBottomRight from (3, 3) to (1, 1), and toBottomLeft from
// (1, 3) to (3, 1).
platform::TPoint ExtrudeOffset(TSkinThreeDOrientation o, int k, int s) {
  switch (o) {
    case toBottomLeft: return {k, s + 1 - k};
    case toBottomRight: return {s + 1 - k, s + 1 - k};
    case toTopLeft: return {k, k};
    case toTopRight: return {s + 1 - k, k};
  }
  return {k, k};
}

// Strokes the outline of the text with a pen `width` wide: the text is drawn white on black
// off-screen, its edge pixels are found and widened, and the result is blended in the colour.
void StrokeText(HDC dc, const TCaptionPass& pass, TColor color, int width, platform::HFONT font) {
  // Leaves room around the text for the widened edge: a width of 3 gives a margin of 4, so a
  // rectangle 50 wide needs a bitmap 58 wide.
  const int margin = width + 1;
  const int w = pass.Rect.Width() + 2 * margin, h = pass.Rect.Height() + 2 * margin;
  if (w <= 0 || h <= 0) return;
  platform::TBitmap shape;
  shape.SetPixelFormat(platform::pf32bit);
  shape.SetSize(w, h);
  HDC sdc = shape.Canvas().Handle();
  platform::TRect all{0, 0, w, h};
  platform::FillRect(sdc, &all, platform::HBRUSH(platform::GetStockObject(platform::BLACK_BRUSH)));
  platform::SelectObject(sdc, font);
  platform::SetBkMode(sdc, platform::TRANSPARENT);
  // Takes over the target's letter spacing, so that the glyphs fall where they would on dc.
  platform::SetTextCharacterExtra(sdc, platform::GetTextCharacterExtra(dc));
  TCaptionPass local = pass;
  local.DC = sdc;
  local.Rect = local.Rect.Offset(margin - pass.Rect.Left, margin - pass.Rect.Top);
  local(platform::clWhite, 0, 0);
  // Reads one colour channel and counts values above 127 as text, which turns smoothed edges into
  // a yes or no. Points beyond the bitmap count as outside.
  auto inside = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && (shape.Dib()->PixelValue(x, y) & 0xFF) > 127;
  };
  std::vector<uint8_t> coverage(static_cast<size_t>(w) * h, 0);
  // Together with the pixel itself the two reaches add up to width: 3 gives 1 and 1, while 4 gives
  // 1 and 2, the extra pixel going right and down.
  const int reach = (width - 1) / 2, reachHigh = width / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Only edge pixels go on: those inside the text with at least one of their four direct
      // neighbours outside.
      if (!inside(x, y) || (inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1))) continue;
      for (int yy = std::max(0, y - reach); yy <= std::min(h - 1, y + reachHigh); ++yy)
        for (int xx = std::max(0, x - reach); xx <= std::min(w - 1, x + reachHigh); ++xx)
          coverage[static_cast<size_t>(yy) * w + xx] = 255;
    }
  // Undoes the shift by margin, then converts to device units, because the mask is blended by
  // pixel position and not through the mapping of dc.
  platform::TPoint at{pass.Rect.Left - margin, pass.Rect.Top - margin};
  platform::LPtoDP(dc, &at, 1);
  dc->BlendMask(at.X, at.Y, coverage.data(), w, h, w, color);
}

// The passes of a caption's effect, in its colours and at its offsets.
void DrawPasses(platform::TCanvas& canvas, const AnsiString& text, const TSkin3DCaption& settings, uint32_t state,
                uint32_t format, const TRect& rect) {
  HDC dc = canvas.Handle();
  const TSkin3DCaption* caption = &settings;
  TSkinThreeDStyle style = caption->Style();
  TColor main = canvas.Font()->Color();
  // A disabled caption takes this branch first, so its grey also wins over the brush colour that
  // the two PColor styles would use.
  if (!(state & cfEnabled) && caption->DisabledStyle() != dsNone) {
    main = platform::clGrayText;
    if (caption->DisabledStyle() == ds3d || (caption->DisabledStyle() == dsAuto && (state & cf3DAllowed)))
      style = tdSunken;
  } else if (style == tdPColorSunken || style == tdPColorRaised) {
    main = canvas.Brush()->Color();
  }

  auto* fx = dynamic_cast<const TSkinFxCaption*>(caption);
  const bool rotated = fx && fx->Angle() != 0;
  platform::HFONT rotatedFont = 0, oldFont = 0;
  if (rotated) {
    platform::LOGFONT lf;
    platform::GetFontLogFont(canvas.Font()->Handle(), &lf);
    // Escapement is in tenths of a degree, so 45 becomes 450.
    lf.lfEscapement = fx->Angle() * 10;
    rotatedFont = platform::CreateFontIndirect(lf);
    oldFont = platform::HFONT(platform::SelectObject(dc, rotatedFont));
  }
  TRect r = rect;
  if (fx) r = r.Offset(fx->PosX(), fx->PosY());
  if (caption->Tracing() != 0) platform::SetTextCharacterExtra(dc, caption->Tracing());

  const int l = caption->LightDepth(), s = caption->ShadowDepth();
  const TColor light = caption->LightColor(), shadow = caption->ShadowColor();
  // Takes the depth of the effect off the right side, so that right-aligned or centred text still
  // has room for its shifted copies.
  auto pass = [&](int shrink) {
    TRect moved = r;
    moved.Right -= shrink;
    return TCaptionPass{dc, text, moved, format, rotated};
  };
  // Later passes cover earlier ones, so the main colour comes last. For tdSunkenShadow with l = 1
  // and s = 2 the shadow is at 0, the light at 3 and the main text at 2.
  switch (style) {
    case tdSunken: {
      auto p = pass(l);
      p(light, l, l);
      p(main, 0, 0);
      break;
    }
    case tdRaised: {
      auto p = pass(l);
      p(light, 0, 0);
      p(main, l, l);
      break;
    }
    case tdSunkenShadow:
    case tdPColorSunken: {
      auto p = pass(l + s);
      p(shadow, 0, 0);
      p(light, l + s, l + s);
      p(main, s, s);
      break;
    }
    case tdRaisedShadow:
    case tdPColorRaised: {
      auto p = pass(l + s);
      p(shadow, l + s, l + s);
      p(light, 0, 0);
      p(main, l, l);
      break;
    }
    case tdShadow: {
      auto p = pass(s);
      p(shadow, s, s);
      p(main, 0, 0);
      break;
    }
    case tdOutline: {
      auto p = pass(0);
      // Moves the outline in by half the pen width, since the stroke spreads to both sides of the
      // edge.
      p.Rect = p.Rect.Offset(s / 2, s / 2);
      if (s > 0) StrokeText(dc, p, main, s, rotated ? rotatedFont : canvas.Font()->Handle());
      break;
    }
    case tdExtrude:
    case tdExtrudeEnh: {
      auto p = pass(0);
      for (int k = 1; k <= s; ++k) {
        const platform::TPoint at = ExtrudeOffset(caption->Orientation(), k, s);
        p(style == tdExtrude ? shadow : ExtrudeColor(shadow, light, k - 1, s), at.X, at.Y);
      }
      // The main text lies on the last copy. Without any copies it stays at the origin, where
      // ExtrudeOffset could return a 1.
      const platform::TPoint last = s > 0 ? ExtrudeOffset(caption->Orientation(), s, s) : platform::TPoint{0, 0};
      p(main, last.X, last.Y);
      break;
    }
    case tdNone: pass(0)(main, 0, 0); break;
  }

  if (caption->Tracing() != 0) platform::SetTextCharacterExtra(dc, 0);
  if (rotated) {
    // The old font goes back first, because GDI must not delete a font that is still selected.
    platform::SelectObject(dc, oldFont);
    platform::DeleteObject(rotatedFont);
  }
}

}  // namespace

void DrawCaptionText(platform::TCanvas& canvas, const AnsiString& text, const TSkin3DCaption* caption,
                     const TRect& clip, uint32_t state, uint32_t format, const TRect& rect) {
  if (text.empty() || IsEmptyRect(rect)) return;
  // Makes the canvas select its font into the handle before the handle is used directly.
  canvas.RequiredState(platform::TCanvas::csHandleValid | platform::TCanvas::csFontValid);
  HDC dc = canvas.Handle();
  // With an opaque background each pass would wipe out parts of the one beneath it. The old mode
  // is put back on both ways out.
  const int oldBkMode = platform::SetBkMode(dc, platform::TRANSPARENT);
  if (!caption) {
    TRect r = rect;
    platform::SetTextColor(dc, canvas.Font()->Color());
    platform::DrawText(dc, text.data(), static_cast<int>(text.size()), &r, format);
    platform::SetBkMode(dc, oldBkMode);
    return;
  }
  // An empty clip means the text rectangle itself is the limit.
  const TRect clipRect = IsEmptyRect(clip) ? rect : clip;
  DrawClipped(canvas, clipRect, 0, (state & cfClip) ? dfClip : 0,
              [&] { DrawPasses(canvas, text, *caption, state, format, rect); });
  platform::SetBkMode(dc, oldBkMode);
}

// Works on a canvas of its own, a 1 by 1 bitmap with the given font, so no target canvas is
// needed. For a TSkinFxCaption it also sets PosX and PosY, which raises a change when they differ
// from before; measuring again with the same input raises none.
void MeasureCaption(const AnsiString& text, TSkin3DCaption* caption, TRect& rect, int extraDepth, bool showPrefix,
                    bool wordBreak, platform::TFont& font) {
  platform::TBitmap screen;
  screen.SetSize(1, 1);
  platform::TCanvas& canvas = screen.Canvas();
  canvas.Font()->Assign(font);
  canvas.RequiredState(platform::TCanvas::csHandleValid | platform::TCanvas::csFontValid);
  HDC dc = canvas.Handle();
  // Empty text, or a lone prefix mark, is measured as a space so that the result still has the
  // height of a line.
  const AnsiString measured = text.empty() || (showPrefix && text == "&") ? AnsiString(" ") : text;
  auto* fx = dynamic_cast<TSkinFxCaption*>(caption);
  const int depth = caption ? caption->StyleDepth() : 0;
  if (fx && fx->Angle() != 0) {
    platform::SetTextCharacterExtra(dc, fx->Tracing());
    platform::TSize size;
    platform::GetTextExtentPoint32(dc, measured.data(), static_cast<int>(measured.size()), &size);
    const TRect box = RotatedBounds(TRect{0, 0, size.cx, size.cy}, fx->Angle());
    // Where the turned text's first corner lies in the box (escapement turns counter-clockwise).
    const double a = fx->Angle() * std::numbers::pi / 180.0;
    // For text 100 by 20 turned by 90 degrees in a box of 20 by 100, px is 0 and py is 100: the
    // text starts at the bottom left and runs upwards.
    const double px = (box.Width() - size.cx * std::cos(a) - size.cy * std::sin(a)) / 2.0;
    const double py = (box.Height() + size.cx * std::sin(a) - size.cy * std::cos(a)) / 2.0;
    // Half the effect depth is taken off to centre the shifted copies, and the result is kept from
    // going below 0.
    fx->SetPosX(static_cast<int16_t>(std::max<int64_t>(0, platform::Round(px) - depth / 2)));
    fx->SetPosY(static_cast<int16_t>(std::max<int64_t>(0, platform::Round(py) - depth / 2)));
    rect = TRect{rect.Left, rect.Top, rect.Left + box.Width(), rect.Top + box.Height()};
  } else {
    // Clears the offset left from an earlier rotation, which would otherwise still shift the
    // upright text.
    if (fx) {
      fx->SetPosX(0);
      fx->SetPosY(0);
    }
    // DT_CALCRECT makes DrawText resize rect without drawing. With DT_WORDBREAK the incoming width
    // of rect is the width at which lines wrap.
    uint32_t flags = platform::DT_CALCRECT | platform::DT_NOCLIP;
    if (wordBreak) flags |= platform::DT_WORDBREAK;
    if (!showPrefix) flags |= platform::DT_NOPREFIX;
    platform::DrawText(dc, measured.data(), static_cast<int>(measured.size()), &rect, flags);
  }
  // A depth of 2 with an extraDepth of 1 adds 2 + 2 * 2 = 6 to the width and the height.
  const int grow = depth + 2 * (extraDepth + 1);
  rect.Right += grow;
  rect.Bottom += grow;
}

TRect PlaceCaption(TSkinAlignment alignment, const AnsiString& text, TSkin3DCaption* caption, const TRect& rect,
                   int extraDepth, bool showPrefix, bool wordBreak, platform::TFont& font) {
  // The right edge is pulled in by one pixel, which narrows the wrapping width; the alignment
  // below still uses the full rect.
  TRect measured{rect.Left, rect.Top, rect.Right - 1, rect.Bottom};
  MeasureCaption(text, caption, measured, extraDepth, showPrefix, wordBreak, font);
  TRect placed;
  PlaceAligned(alignment, measured, rect, placed);
  return placed;
}

bool IsTrueTypeFont(platform::TCanvas& canvas) {
  // The metrics describe the font selected in the handle, so the canvas font has to be in place
  // first.
  canvas.RequiredState(platform::TCanvas::csHandleValid | platform::TCanvas::csFontValid);
  platform::TEXTMETRIC tm;
  platform::GetTextMetrics(canvas.Handle(), &tm);
  return (tm.tmPitchAndFamily & platform::TMPF_TRUETYPE) != 0;
}

}  // namespace controlkit
