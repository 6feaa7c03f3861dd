/*
 * Draws the markers that stand left of a list item's first line. Both DrawMarker versions take x
 * as the edge to stay left of and place the marker from the line's measurements: the bullet at
 * half the line's height, the number label on its baseline. The label text comes from ListLabel,
 * which needs no canvas.
 */
#include "htmlview/layout/ListItem.h"

#include "htmlview/layout/SectionList.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/Text.h"

#include <algorithm>

namespace htmlview {

platform::AnsiString ListLabel(int number, char type) {
  static const char* const Roman[20] = {"I",   "II",   "III",   "IV",  "V",   "VI",   "VII",
                                        "VIII", "IX",  "X",     "XI",  "XII", "XIII", "XIV",
                                        "XV",  "XVI",  "XVII", "XVIII", "XIX", "XX"};
  // Also keeps number - 1 below from becoming a negative index.
  if (number < 1) return platform::IntToStr(number);
  switch (type) {
    // Number 3 gives "C"; 30 is held at 26 and gives "Z". The numerals are held at 20 in the same
    // way.
    case 'A': return platform::AnsiString(1, static_cast<char>('A' + std::min(number, 26) - 1));
    case 'a': return platform::AnsiString(1, static_cast<char>('a' + std::min(number, 26) - 1));
    case 'I': return Roman[std::min(number, 20) - 1];
    case 'i': return platform::AnsiLowerCase(Roman[std::min(number, 20) - 1]);
    default: return platform::IntToStr(number);
  }
}

TUListItem::TUListItem(TSectionList* owner, int level, const TMyFont& font, const TUrlTarget* link, bool plain)
    : TSection(owner, level, font, link, jsLeft), FPlain(plain) {}

void TUListItem::SetStray() { SetIndent(IndentManagerBasic::BlockIndent); }

void TUListItem::DrawMarker(platform::TCanvas* canvas, int32_t x, int32_t top, const LineRec& line) {
  if (FPlain) return;
  // An item without a section list is drawn as if on white.
  const platform::TColor background = ParentSectionList ? ParentSectionList->Background() : platform::clWhite;
  // System colours are resolved to RGB first, so that a background given as one still matches the
  // light colours below.
  const platform::TColor back = platform::ColorToRGB(background);
  const bool light = back == platform::clWhite || back == platform::clSilver ||
                     back == platform::ColorToRGB(platform::clBtnFace) ||
                     back == platform::ColorToRGB(platform::clWindow);
  const int32_t cy = top + line.Height / 2;
  // A box 5 pixels square: with x 100, top 50 and Height 20, cy is 60 and the box runs from 92,58
  // to 97,63.
  const platform::TRect box{x - 8, cy - 2, x - 3, cy + 3};
  canvas->Pen()->SetStyle(platform::psSolid);
  if (light) {
    const int level = Level() % 3;  // 1, 4: navy; 2, 5: maroon; others red
    const platform::TColor fill =
        Level() > 0 && Level() <= 5 && level == 1 ? platform::clNavy
        : Level() > 0 && Level() <= 5 && level == 2 ? platform::clMaroon
                                                     : platform::clRed;
    canvas->Pen()->SetColor(fill);
    canvas->Brush()->SetStyle(platform::bsSolid);
    canvas->Brush()->SetColor(fill);
  } else {
    // On other backgrounds the bullet is a hollow ring in the text colour, as the fixed fills are
    // used only on light ones.
    canvas->Pen()->SetColor(SectionFont().Color());
    canvas->Brush()->SetStyle(platform::bsClear);
  }
  canvas->Ellipse(box);
}

void TOListItem::DrawMarker(platform::TCanvas* canvas, int32_t x, int32_t top, const LineRec& line) {
  const platform::AnsiString label = ListLabel(FNumber, FNumType) + ".";
  // The font must be selected before TextWidth and GetTextMetrics, which measure with the canvas's
  // current font.
  SelectFont(canvas, SectionFont());
  canvas->Brush()->SetStyle(platform::bsClear);
  // The width right-aligns the labels: with x 100 and w 20 the text starts at 75 and ends at 95,
  // so the dots of "9." and "10." line up.
  const int32_t w = canvas->TextWidth(label);
  platform::TEXTMETRIC tm;
  platform::GetTextMetrics(canvas->Handle(), &tm);
  // On the first line's baseline.
  canvas->TextOut(x - 5 - w, top + line.SpaceBefore + line.LineHt - line.Descent - tm.tmAscent, label);
}

}  // namespace htmlview
