/*
 * Works out from a window's styles where its frame, caption, edges and scroll bars lie, what a
 * point in them hits, and how they are drawn. Insets, scroll bar layout and painting take the
 * parts off in the same order from the outside in: frame, caption, client edge, static edge,
 * scroll bars. A width changed in one of them must change in the others, or drawing and client
 * area no longer meet. Hit testing relies on the insets stored in the window, so these must match
 * its current styles. Nothing is kept between calls.
 */
#include "platform/ui/windows/NonClient.h"

#include <algorithm>

#include "platform/gfx/text/Text.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/WindowStyles.h"

namespace platform {
namespace {

// The widest frame wins, so the order of the tests matters. WS_CAPTION contains both WS_BORDER and
// WS_DLGFRAME, so a captioned window without a sizing frame gets 3 pixels and not 1.
int FrameWidth(DWORD style, DWORD exStyle) {
  if (style & WS_THICKFRAME) return kFrameWidth;
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return kDialogFrameWidth;
  if (style & WS_BORDER) return 1;
  return 0;
}

// WS_CAPTION is two bits; a plain non-zero test would also accept a window that has just
// WS_BORDER.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

void Fill(HDC dc, const TRect& r, TColor color) {
  if (!r.IsEmpty()) dc->FillDeviceRect(dc->LPtoDP(r), ColorToRGB(color));
}

// A raised or sunken edge one pixel wide on each side.
void Edge(HDC dc, const TRect& r, TColor topLeft, TColor bottomRight) {
  Fill(dc, {r.Left, r.Top, r.Right, r.Top + 1}, topLeft);
  Fill(dc, {r.Left, r.Top, r.Left + 1, r.Bottom}, topLeft);
  // Bottom and right are filled last, so the top-right and bottom-left corner pixels take their
  // colour.
  Fill(dc, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomRight);
  Fill(dc, {r.Right - 1, r.Top, r.Right, r.Bottom}, bottomRight);
}

void PaintScrollBar(HDC dc, const TScrollBarLayout& l) {
  Fill(dc, l.Bar, clScrollBar);
  for (const TRect& b : {l.Arrow1, l.Arrow2, l.Thumb}) {
    // Edge would still draw a line for a part with zero width but some height, so empty parts must
    // be skipped before it. A layout without a thumb leaves that rectangle empty.
    if (b.IsEmpty()) continue;
    Fill(dc, b, clBtnFace);
    Edge(dc, b, clBtnHighlight, clBtnShadow);
  }
}

// The client rectangle's frame in window coordinates: the inside of borders, caption and edges.
TRect InsideFrame(const TWindow& w) {
  // Scroll bars are not taken off here, because ScrollBarLayout places them along this rectangle's
  // sides. A 200 by 100 window with sizing frame, normal caption and client edge gives {6, 25,
  // 194, 94}.
  TRect r{0, 0, w.Rect.Width(), w.Rect.Height()};
  const int f = FrameWidth(w.Style, w.ExStyle);
  r = r.Inflate(-f, -f);
  if (HasCaption(w.Style)) r.Top += (w.ExStyle & WS_EX_TOOLWINDOW) ? kSmallCaptionHeight : kCaptionHeight;
  if (w.ExStyle & WS_EX_CLIENTEDGE) r = r.Inflate(-2, -2);
  if (w.ExStyle & WS_EX_STATICEDGE) r = r.Inflate(-1, -1);
  return r;
}

}  // namespace

// Leaves *layout untouched when it returns false.
bool ScrollBarLayout(const TWindow& w, bool vertical, TScrollBarLayout* layout) {
  if (!(w.Style & (vertical ? WS_VSCROLL : WS_HSCROLL))) return false;
  const TRect r = InsideFrame(w);
  const bool leftBar = (w.ExStyle & WS_EX_LEFTSCROLLBAR) != 0;
  const bool both = (w.Style & WS_VSCROLL) && (w.Style & WS_HSCROLL);
  TScrollBarLayout l;
  if (vertical) {
    // With both bars the vertical one stops above the horizontal one, which in turn is shortened
    // at the vertical bar's side. The square between them belongs to neither.
    const int bottom = (w.Style & WS_HSCROLL) ? r.Bottom - kScrollBarSize : r.Bottom;
    l.Bar = leftBar ? TRect{r.Left, r.Top, r.Left + kScrollBarSize, bottom} : TRect{r.Right - kScrollBarSize, r.Top, r.Right, bottom};
  } else {
    l.Bar = {r.Left, r.Bottom - kScrollBarSize, r.Right, r.Bottom};
    if (both) {
      if (leftBar) l.Bar.Left += kScrollBarSize;
      else l.Bar.Right -= kScrollBarSize;
    }
  }
  const TScrollBarState& s = w.Scroll[vertical ? 1 : 0];
  const int length = vertical ? l.Bar.Height() : l.Bar.Width();
  // A bar too short for two full arrows splits its length: 20 pixels give two arrows of 10 and no
  // track.
  const int arrow = std::min(kScrollBarSize, length / 2);
  l.Arrow1 = vertical ? TRect{l.Bar.Left, l.Bar.Top, l.Bar.Right, l.Bar.Top + arrow}
                      : TRect{l.Bar.Left, l.Bar.Top, l.Bar.Left + arrow, l.Bar.Bottom};
  l.Arrow2 = vertical ? TRect{l.Bar.Left, l.Bar.Bottom - arrow, l.Bar.Right, l.Bar.Bottom}
                      : TRect{l.Bar.Right - arrow, l.Bar.Top, l.Bar.Right, l.Bar.Bottom};
  l.TrackStart = (vertical ? l.Bar.Top : l.Bar.Left) + arrow;
  const int track = std::max(0, length - 2 * arrow);
  // Both ends count: 0 to 99 is 100 positions.
  const int range = s.Max - s.Min + 1;
  // Without a thumb TrackLength stays 0, which ScrollPosAtThumbOffset answers with the minimum.
  if (range > 0 && track >= 8 && !s.Disabled) {
    // The thumb shows the page's share of the range: a track of 168 with page 25 of 100 gives 42.
    // Limiting the page to the range keeps the thumb within the track.
    l.ThumbLength = s.Page > 0 ? std::max(8, track * std::min(s.Page, range) / range) : std::min(kScrollBarSize, track);
    l.TrackLength = track - l.ThumbLength;
    // The last position is the one that shows the final page, so a range of 100 with page 25 has a
    // span of 75. With 126 pixels of room, position 50 lies at 126 * 50 / 75 = 84. The minimum of
    // 1 prevents a division by zero.
    const int span = std::max(1, range - std::max(s.Page, 1));
    const int offset = l.TrackLength * std::clamp(s.Pos - s.Min, 0, span) / span;
    const int at = l.TrackStart + offset;
    l.Thumb = vertical ? TRect{l.Bar.Left, at, l.Bar.Right, at + l.ThumbLength}
                       : TRect{at, l.Bar.Top, at + l.ThumbLength, l.Bar.Bottom};
  }
  *layout = l;
  return true;
}

int ScrollPosAtThumbOffset(const TScrollBarState& s, const TScrollBarLayout& layout, int offset) {
  const int span = std::max(0, s.Max - s.Min + 1 - std::max(s.Page, 1));
  if (layout.TrackLength <= 0) return s.Min;
  offset = std::clamp(offset, 0, layout.TrackLength);
  // Half the track length is added to round to the nearest position: offset 84 gives (84 * 75 +
  // 63) / 126 = 50, the reverse of the layout's calculation.
  return s.Min + (offset * span + layout.TrackLength / 2) / layout.TrackLength;
}

TRect NonClientInsets(DWORD style, DWORD exStyle) {
  const int f = FrameWidth(style, exStyle);
  // The rectangle holds four widths here, not corners. Sizing frame, normal caption, client edge
  // and a right-hand vertical bar give {6, 25, 22, 6}.
  TRect r{f, f, f, f};
  if (HasCaption(style)) r.Top += (exStyle & WS_EX_TOOLWINDOW) ? kSmallCaptionHeight : kCaptionHeight;
  int edge = 0;
  if (exStyle & WS_EX_CLIENTEDGE) edge += 2;
  if (exStyle & WS_EX_STATICEDGE) edge += 1;
  r = {r.Left + edge, r.Top + edge, r.Right + edge, r.Bottom + edge};
  if (style & WS_VSCROLL) {
    if (exStyle & WS_EX_LEFTSCROLLBAR) r.Left += kScrollBarSize;
    else r.Right += kScrollBarSize;
  }
  if (style & WS_HSCROLL) r.Bottom += kScrollBarSize;
  return r;
}

int NonClientHitTest(const TWindow& w, TPoint p) {
  const TRect whole{0, 0, w.Rect.Width(), w.Rect.Height()};
  if (!whole.Contains(p)) return HTNOWHERE;
  // The client rectangle starts at 0,0, so the insets move it into window coordinates.
  const TRect client = w.ClientRect().Offset(w.Insets.Left, w.Insets.Top);
  if (client.Contains(p)) return HTCLIENT;
  const int f = FrameWidth(w.Style, w.ExStyle);
  if (f > 0 && !whole.Inflate(-f, -f).Contains(p)) {
    if (!(w.Style & WS_THICKFRAME)) return HTBORDER;
    // A corner reaches 8 pixels beyond the frame width along each side, which makes it easier to
    // grab. With a frame of 4, the point (2, 10) is the top-left corner, while (2, 50) in a tall
    // window is the left side.
    const bool left = p.X < f + 8, right = p.X >= whole.Right - f - 8;
    const bool top = p.Y < f + 8, bottom = p.Y >= whole.Bottom - f - 8;
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (p.X < f) return HTLEFT;
    if (p.X >= whole.Right - f) return HTRIGHT;
    return p.Y < f ? HTTOP : HTBOTTOM;
  }
  if (HasCaption(w.Style) && p.Y < f + ((w.ExStyle & WS_EX_TOOLWINDOW) ? kSmallCaptionHeight : kCaptionHeight))
    return HTCAPTION;
  if ((w.Style & WS_VSCROLL) && p.Y < client.Bottom) {
    const bool leftBar = (w.ExStyle & WS_EX_LEFTSCROLLBAR) != 0;
    if ((leftBar && p.X < client.Left) || (!leftBar && p.X >= client.Right)) return HTVSCROLL;
  }
  if ((w.Style & WS_HSCROLL) && p.Y >= client.Bottom) return HTHSCROLL;
  return HTBORDER;
}

void PaintNonClient(const TWindow& w, HDC dc, bool active) {
  TRect r{0, 0, w.Rect.Width(), w.Rect.Height()};
  const int f = FrameWidth(w.Style, w.ExStyle);
  if (f == 1) {
    Edge(dc, r, clWindowFrame, clWindowFrame);
  } else if (f > 1) {
    // Two raised rings take the outer two pixels; the loop fills what is left of the frame with
    // the face colour.
    Edge(dc, r, cl3DLight, cl3DDkShadow);
    Edge(dc, r.Inflate(-1, -1), clBtnHighlight, clBtnShadow);
    for (int i = 2; i < f; ++i) Edge(dc, r.Inflate(-i, -i), clBtnFace, clBtnFace);
  }
  r = r.Inflate(-f, -f);
  if (HasCaption(w.Style)) {
    const int h = (w.ExStyle & WS_EX_TOOLWINDOW) ? kSmallCaptionHeight : kCaptionHeight;
    Fill(dc, {r.Left, r.Top, r.Right, r.Top + h - 1}, active ? clActiveCaption : clInactiveCaption);
    // The caption's last row separates it from what lies below, so the text is centred in one row
    // less than the caption height.
    Fill(dc, {r.Left, r.Top + h - 1, r.Right, r.Top + h}, clBtnFace);
    if (!w.Text.empty()) {
      // Font, background mode and text colour are changed on the caller's DC, so they are put back
      // afterwards.
      const int saved = dc->Save();
      dc->SelectObject(GetStockObject(DEFAULT_GUI_FONT));
      dc->SetBkMode(TRANSPARENT);
      dc->SetTextColor(ColorToRGB(active ? clCaptionText : clInactiveCaptionText));
      TRect text{r.Left + 4, r.Top, r.Right - 4, r.Top + h - 1};
      DrawText(dc, w.Text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
      dc->Restore(saved);
    }
    r.Top += h;
  }
  if (w.ExStyle & WS_EX_CLIENTEDGE) {
    // The colours are swapped against the outer frame, which makes the edge look sunken. Its two
    // rings match the 2 pixels in the insets.
    Edge(dc, r, clBtnShadow, clBtnHighlight);
    Edge(dc, r.Inflate(-1, -1), cl3DDkShadow, cl3DLight);
    r = r.Inflate(-2, -2);
  }
  if (w.ExStyle & WS_EX_STATICEDGE) {
    Edge(dc, r, clBtnShadow, clBtnHighlight);
    r = r.Inflate(-1, -1);
  }
  TScrollBarLayout l;
  if (ScrollBarLayout(w, true, &l)) PaintScrollBar(dc, l);
  if (ScrollBarLayout(w, false, &l)) {
    PaintScrollBar(dc, l);
    if (w.Style & WS_VSCROLL) {
      const bool leftBar = (w.ExStyle & WS_EX_LEFTSCROLLBAR) != 0;
      // The layout now describes the horizontal bar, already shortened, so the square where the
      // bars meet lies directly beside it.
      Fill(dc, leftBar ? TRect{l.Bar.Left - kScrollBarSize, l.Bar.Top, l.Bar.Left, l.Bar.Bottom}
                       : TRect{l.Bar.Right, l.Bar.Top, l.Bar.Right + kScrollBarSize, l.Bar.Bottom}, clBtnFace);
    }
  }
}

}  // namespace platform
