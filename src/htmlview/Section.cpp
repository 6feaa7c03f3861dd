/*
 * Breaks one run of single-font text into lines and answers painting, hit testing, searching and
 * selection from the result. Measure fills FRight with cumulative character edges; LayOut cuts the
 * text into FLineStarts from those edges, and the line helpers, Paint and the point conversions
 * read both. Cursor positions count through the whole document, so methods subtract StartCurs to
 * get an index into FBuff and add it back on return. LayOut therefore has to run before positions
 * or points mean anything.
 */
#include "htmlview/Section.h"

#include <algorithm>
#include <climits>

#include "htmlview/SelText.h"
#include "htmlview/SectionList.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Text.h"

namespace htmlview {

// The font is copied because Refresh later changes it in place. A null link leaves FLink empty.
TSection::TSection(TSectionList* owner, int level, const TMyFont& font, const TUrlTarget* link, int justify)
    : TSectionBase(owner), FLevel(level), FJustify(justify), FFont(std::make_unique<TMyFont>()) {
  FFont->Assign(font);
  if (link) FLink.Assign(link->Url, link->Target);
}

TSection::~TSection() = default;

void TSection::AddText(const TokenObj& token, bool noBreak) {
  (void)noBreak;
  // Once Finish has been called, further text is dropped without notice.
  if (!FFinished) FBuff.Concat(token);
}

// FRight[i] is the distance from the start of the text to the right edge of character i, ignoring
// line breaks, so any stretch is measured by one subtraction.
void TSection::Measure(platform::TCanvas* canvas) {
  canvas->Font()->Assign(*FFont);
  canvas->RequiredState(platform::TCanvas::csHandleValid | platform::TCanvas::csFontValid);
  platform::HDC dc = canvas->Handle();
  platform::TEXTMETRIC tm;
  platform::GetTextMetrics(dc, &tm);
  FLineHeight = tm.tmHeight + tm.tmExternalLeading;
  const int n = FBuff.Length();
  FRight.assign(static_cast<size_t>(n), 0);
  // The line height is already set here, but empty text has no extents to ask for.
  if (n == 0) return;
  int fit = 0;
  platform::TSize size;
  // INT_MAX lifts the width limit, so the edges of all n characters are filled in.
  platform::GetTextExtentExPoint(dc, FBuff.Text().data(), n, INT_MAX, &fit, FRight.data(), &size);
}

int TSection::LineEnd(int line) const {
  return line + 1 < static_cast<int>(FLineStarts.size()) ? FLineStarts[static_cast<size_t>(line) + 1] : FBuff.Length();
}

// With edges 7, 14, 18, 25 and a line holding only character 3, the width is 25 - 18 = 7. A
// trailing blank counts towards the width.
int32_t TSection::LineWidth(int line) const {
  const int start = FLineStarts[static_cast<size_t>(line)];
  const int end = LineEnd(line);
  if (end <= start) return 0;
  return FRight[static_cast<size_t>(end) - 1] - (start > 0 ? FRight[static_cast<size_t>(start) - 1] : 0);
}

int32_t TSection::LineLeft(int line, int32_t left, int32_t right) const {
  const int32_t w = LineWidth(line);
  switch (FJustify) {
    case 2: return left + (right - left - w) / 2;
    case 3: return right - w;
    default: return left;
  }
}

// Takes the section's cursor range from curs and moves curs past it, so the next section starts
// where this one ends. Both edges are read once, at y, and hold for all lines. Empty text gives no
// lines and height 0.
int32_t TSection::LayOut(platform::TCanvas* canvas, int32_t y, int32_t& curs, int32_t& maxWidth, IndentManagerBasic& im) {
  StartCurs = curs;
  Measure(canvas);
  FLeft = im.LeftIndent(y);
  FRightEdge = im.RightSide(y);
  const int32_t width = std::max<int32_t>(1, FRightEdge - FLeft);
  const std::string& text = FBuff.Text();
  const int n = FBuff.Length();
  FLineStarts.clear();
  for (int start = 0; start < n;) {
    const int32_t base = start > 0 ? FRight[static_cast<size_t>(start) - 1] : 0;
    // A line takes at least one character even if that is wider than the space; otherwise the loop
    // would not advance.
    int end = start + 1;
    while (end < n && FRight[static_cast<size_t>(end)] - base <= width) ++end;
    // At 10 per character and width 35, "ab cd" first fits 3 characters; the blank at index 2
    // keeps end at 3, so the lines start at 0 and 3. A word with no blank before it is cut where
    // the space ends.
    if (end < n) {
      // Break after the last blank that fits, if there is one.
      for (int j = end - 1; j > start; --j)
        if (text[static_cast<size_t>(j)] == ' ') {
          end = j + 1;
          break;
        }
    }
    FLineStarts.push_back(start);
    start = end;
  }
  maxWidth = 0;
  for (int i = 0; i < static_cast<int>(FLineStarts.size()); ++i) maxWidth = std::max(maxWidth, LineWidth(i));
  SectionHeight = static_cast<int32_t>(FLineStarts.size()) * FLineHeight;
  DrawHeight = SectionHeight;
  Len = n;
  curs += n;
  return SectionHeight;
}

int32_t TSection::Paint(platform::TCanvas* canvas, const platform::TRect& clip, int32_t y, int32_t x,
                        IndentManagerBasic& im) {
  const int32_t next = TSectionBase::Paint(canvas, clip, y, x, im);
  const int32_t top = y - (ParentSectionList ? ParentSectionList->ScrollOffset() : 0);
  // The base class has already run by now, so a section outside the clip skips only the drawing
  // and still returns next.
  if (top > clip.Bottom || top + SectionHeight < clip.Top || FLineStarts.empty()) return next;
  canvas->Font()->Assign(*FFont);
  canvas->Brush()->SetStyle(platform::bsClear);
  const int32_t left = im.LeftIndent(y), right = im.RightSide(y);
  for (int i = 0; i < static_cast<int>(FLineStarts.size()); ++i) {
    const int start = FLineStarts[static_cast<size_t>(i)];
    canvas->TextOut(LineLeft(i, left, right), top + i * FLineHeight,
                    FBuff.Text().substr(static_cast<size_t>(start), static_cast<size_t>(LineEnd(i) - start)));
  }
  return next;
}

// Points above or below the text fall to the first or last line. An x past the end of a line gives
// the position just after its last character. With edges 10 and 20, x offset 9 gives character 0
// and offset 10 gives character 1.
int32_t TSection::CursorAt(platform::TCanvas*, int32_t x, int32_t y) {
  if (FLineStarts.empty() || FLineHeight <= 0) return -1;
  const int line = std::clamp((y - YValue) / FLineHeight, 0, static_cast<int>(FLineStarts.size()) - 1);
  const int start = FLineStarts[static_cast<size_t>(line)];
  const int end = LineEnd(line);
  const int32_t base = start > 0 ? FRight[static_cast<size_t>(start) - 1] : 0;
  const int32_t lineX = x - LineLeft(line, FLeft, FRightEdge);
  int i = start;
  while (i < end && FRight[static_cast<size_t>(i)] - base <= lineX) ++i;
  return StartCurs + i;
}

bool TSection::CursorToPoint(int32_t cursor, int32_t& x, int32_t& y) {
  const int i = cursor - StartCurs;
  if (i < 0 || i >= Len) return false;
  // Finds the last line that starts at or before i; i < Len means the last layout made at least
  // one line.
  int line = 0;
  while (line + 1 < static_cast<int>(FLineStarts.size()) && FLineStarts[static_cast<size_t>(line) + 1] <= i) ++line;
  const int start = FLineStarts[static_cast<size_t>(line)];
  const int32_t base = start > 0 ? FRight[static_cast<size_t>(start) - 1] : 0;
  x = LineLeft(line, FLeft, FRightEdge) + (i > start ? FRight[static_cast<size_t>(i) - 1] - base : 0);
  y = YValue + line * FLineHeight;
  return true;
}

bool TSection::CharAt(int32_t cursor, char& ch) {
  const int i = cursor - StartCurs;
  if (i < 0 || i >= FBuff.Length()) return false;
  ch = FBuff.Text()[static_cast<size_t>(i)];
  return true;
}

// Both strings are upper-cased, so case is ignored. The result is a document position, or -1.
int32_t TSection::FindText(const platform::AnsiString& text, int32_t from, bool backwards) {
  if (text.empty()) return -1;
  const platform::AnsiString hay = platform::AnsiUpperCase(FBuff.Text());
  const platform::AnsiString needle = platform::AnsiUpperCase(text);
  const int32_t local = from - StartCurs;
  size_t found = std::string::npos;
  if (backwards) {
    if (local <= 0) return -1;
    // A backward match must start before from: with local 5 the search begins at index 4, so
    // repeating from the last hit moves on.
    found = hay.rfind(needle, static_cast<size_t>(std::min<int32_t>(local, FBuff.Length())) - 1);
  } else {
    if (local >= FBuff.Length()) return -1;
    found = hay.find(needle, static_cast<size_t>(std::max<int32_t>(local, 0)));
  }
  return found == std::string::npos ? -1 : StartCurs + static_cast<int32_t>(found);
}

int32_t TSection::CursorToSource(int32_t cursor) {
  const int i = cursor - StartCurs;
  if (i < 0 || i >= FBuff.Length()) return -1;
  return FBuff.Positions()[static_cast<size_t>(i)];
}

// Backwards gives the last character at or before the source position, forwards the first at or
// after it; -1 means this section has none.
int32_t TSection::SourceToCursor(int32_t source, bool backwards) {
  const auto& p = FBuff.Positions();
  if (backwards) {
    for (int i = FBuff.Length() - 1; i >= 0; --i)
      if (p[static_cast<size_t>(i)] <= source) return StartCurs + i;
    return -1;
  }
  for (int i = 0; i < FBuff.Length(); ++i)
    if (p[static_cast<size_t>(i)] >= source) return StartCurs + i;
  return -1;
}

void TSection::AppendSelection(SelTextCount& sink) {
  if (!ParentSectionList) return;
  // Intersects the selection with this section. For StartCurs 100, Len 20 and selection 90 to 105,
  // from is 0 and to is 5, so five characters are added.
  const int32_t from = std::max(ParentSectionList->SelB(), StartCurs) - StartCurs;
  const int32_t to = std::min(ParentSectionList->SelE(), StartCurs + Len) - StartCurs;
  if (to > from) sink.AddText(FBuff.Text().data() + from, to - from);
}

// Changes only the font; line breaks and edges stay those of the previous font until the text is
// measured and laid out again.
void TSection::Refresh() {
  if (ParentSectionList) {
    FFont->SetName(FFont->Fixed() ? ParentSectionList->PreFontName() : ParentSectionList->FontName());
    FFont->SetNormalSize(ParentSectionList->FontSize(), FFont->NormalSize());
  }
  TSectionBase::Refresh();
}

// The minimum is the widest run without a blank, the maximum the whole text on one line. At 10 per
// character "ab cde" gives 30 and 60. This refills FRight but leaves FLineStarts alone.
void TSection::MeasureWidths(platform::TCanvas* canvas, int32_t& minWidth, int32_t& maxWidth) {
  Measure(canvas);
  minWidth = maxWidth = 0;
  const std::string& text = FBuff.Text();
  int32_t wordStart = 0;
  for (int i = 0; i < FBuff.Length(); ++i) {
    if (text[static_cast<size_t>(i)] == ' ') wordStart = FRight[static_cast<size_t>(i)];
    else minWidth = std::max(minWidth, FRight[static_cast<size_t>(i)] - wordStart);
  }
  if (!FRight.empty()) maxWidth = FRight.back();
}

}  // namespace htmlview
