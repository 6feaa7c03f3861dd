/*
 * Draws a tab's piece of a line and the frames around rectangular items, straight onto a canvas
 * whose pen and brush are left changed. The tab is built up in layers that depend on order: the
 * style is applied first, then background, underline, leader and arrow go over one another, each
 * using the font and brush set up before it. Frames are drawn with the brush, so the colour choice
 * comes down to the draw state bits and the sheet's colours.
 */
#include "richdoc/format/ItemPaint.h"

#include <algorithm>

#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/Text.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"

namespace richdoc {

using platform::TCanvas;
using platform::TRect;

namespace {

void FillBox(TCanvas& canvas, const TRect& r, platform::TColor color) {
  canvas.Brush()->SetStyle(platform::bsSolid);
  canvas.Brush()->SetColor(color);
  canvas.FillRect(r);
}

// The mark of a tab among shown special characters: an arrow along the middle of the box.
void PaintTabArrow(TCanvas& canvas, const TRect& box, bool rightToLeft) {
  // A box 20 wide gives a length of 10, from Left + 5 to Left + 14. A box narrower than 5 still
  // gets 5 pixels, so the arrow then sticks out on the sides.
  const int length = std::clamp(box.Width() - 4, 5, 10);
  const int y = box.Top + box.Height() / 2;
  const int from = box.Left + (box.Width() - length) / 2, to = from + length - 1;
  const int tip = rightToLeft ? from : to, back = rightToLeft ? 2 : -2;
  canvas.Pen()->SetStyle(platform::psSolid);
  canvas.Pen()->SetWidth(1);
  canvas.Pen()->SetColor(canvas.Font()->Color());
  canvas.MoveTo(from, y);
  // LineTo leaves out its end pixel, hence the + 1 here and the head's last stroke running one
  // step past its visible end.
  canvas.LineTo(to + 1, y);
  canvas.MoveTo(tip + back, y - 2);
  canvas.LineTo(tip, y);
  canvas.LineTo(tip + back - (rightToLeft ? -1 : 1), y + 3);
}

}  // namespace

void PaintTabItem(TCanvas& canvas, const TDVTabItemInfo& tab, const TRect& box, uint16_t drawState, TDVStyle& sheet,
                  TDVBiDiMode biDiMode, int colorMode, bool printing) {
  // The count must be tested before the clamp below, whose upper bound would otherwise be -1,
  // under its lower bound.
  if (box.Width() <= 0 || sheet.TextStyles().Count() == 0) return;
  const int styleNo = std::clamp(tab.TextStyleNo, 0, sheet.TextStyles().Count() - 1);
  TDVTextDrawStates state = 0;
  if (drawState & dvidsSelected) state |= dvtsSelected;
  if (drawState & dvidsFocused) state |= dvtsControlFocused;
  if (drawState & dvidsHover) state |= dvtsHover;
  sheet.ApplyStyle(canvas, styleNo, biDiMode, false);
  sheet.ApplyStyleColor(canvas, styleNo, state, colorMode, printing);
  if (canvas.Brush()->Style() != platform::bsClear) canvas.FillRect(box);
  // The metrics calls read the font selected into the raw handle, so the canvas must have both
  // ready first.
  canvas.RequiredState(TCanvas::csHandleValid | TCanvas::csFontValid);
  platform::TEXTMETRIC tm;
  const int ascent = platform::GetTextMetrics(canvas.Handle(), &tm) ? tm.tmAscent : box.Height();
  if (canvas.Font()->Style() & platform::fsUnderline) {
    platform::OUTLINETEXTMETRIC otm;
    int position = 1, size = 1;
    if (platform::GetOutlineTextMetrics(canvas.Handle(), sizeof otm, &otm) != 0) {
      position = otm.otmsUnderscorePosition;
      size = std::max(1, otm.otmsUnderscoreSize);
    }
    // The position counts upwards from the baseline: with an ascent of 16 and a position of -2 the
    // underline starts at Top + 18.
    const int y = box.Top + ascent - position;
    // FillBox overwrites the brush, so its style and colour are kept and put back.
    const platform::TBrushStyle saveStyle = canvas.Brush()->Style();
    const platform::TColor saveColor = canvas.Brush()->Color();
    FillBox(canvas, TRect(box.Left, y, box.Right, y + size), canvas.Font()->Color());
    canvas.Brush()->SetColor(saveColor);
    canvas.Brush()->SetStyle(saveStyle);
  }
  if (!tab.Leader.empty()) {
    const int step = canvas.TextWidth(tab.Leader);
    // A zero text width would divide by zero. With a box of 50 and a step of 8, six leaders start
    // at Right - 48 and the 2 spare pixels stay empty on the left.
    if (step > 0) {
      // Whole leaders, ending where the tab ends so that leaders of lines under each other align.
      const int count = box.Width() / step;
      platform::AnsiString run;
      run.reserve(tab.Leader.size() * static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) run += tab.Leader;
      canvas.Brush()->SetStyle(platform::bsClear);
      if (count > 0) canvas.TextOut(box.Right - count * step, box.Top, run);
    }
  }
  if (drawState & dvidsSpecialCharacters) PaintTabArrow(canvas, box, (drawState & dvidsRightToLeft) != 0);
}

void PaintRectItemFrames(TCanvas& canvas, const TRect& box, uint16_t drawState, const TDVStyle& sheet) {
  if ((drawState & dvidsCurrentInner) && sheet.CurrentItemColor() != platform::clNone) {
    canvas.Brush()->SetStyle(platform::bsSolid);
    canvas.Brush()->SetColor(sheet.CurrentItemColor());
    canvas.FrameRect(TRect(box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1));
  }
  // Both frames can appear together, since the current item's lies outside the selection's.
  if (!(drawState & dvidsSelected)) return;
  const platform::TColor color = (drawState & dvidsFocused) ? sheet.SelColor() : sheet.InactiveSelColor();
  if (color == platform::clNone) return;
  canvas.Brush()->SetStyle(platform::bsSolid);
  canvas.Brush()->SetColor(color);
  canvas.FrameRect(box);
}

}  // namespace richdoc
