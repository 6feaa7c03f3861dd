/*
 * Lays out, draws and operates a scroll bar. ScrollGeometry turns a range, page and position into
 * rectangles that painting, hit testing and thumb dragging share, so a click lands on what is
 * drawn. Mouse and key input becomes scroll codes for DoScroll, which works out a position, shows
 * it to OnScroll and stores it through SetParams. The SBM_ messages that set a position or range
 * end in SetParams too, and it raises OnChange only when the position moved.
 */
#include "platform/ui/controls/ScrollBar.h"

#include <algorithm>

#include "platform/base/Exception.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/ui/windows/WinApi.h"

namespace platform {

namespace {

// Also the shortest track that gets a thumb, so the clamp of the thumb size has its bounds in
// order.
constexpr int kMinThumb = 8;

int Along(const TRect& r, bool vertical) { return vertical ? r.Height() : r.Width(); }

}  // namespace

TScrollGeometry ScrollGeometry(const TRect& bar, bool vertical, int min, int max, int page, int pos) {
  TScrollGeometry g;
  g.Vertical = vertical;
  const int length = Along(bar, vertical);
  const int thick = vertical ? bar.Width() : bar.Height();
  // Arrows are square until the bar is too short for two of them, then each takes half: a bar 16
  // thick and 20 long gets arrows of 10 and a track of 0.
  const int arrow = std::min(thick, length / 2);
  if (vertical) {
    g.Before = {bar.Left, bar.Top, bar.Right, bar.Top + arrow};
    g.After = {bar.Left, bar.Bottom - arrow, bar.Right, bar.Bottom};
    g.Track = {bar.Left, bar.Top + arrow, bar.Right, bar.Bottom - arrow};
  } else {
    g.Before = {bar.Left, bar.Top, bar.Left + arrow, bar.Bottom};
    g.After = {bar.Right - arrow, bar.Top, bar.Right, bar.Bottom};
    g.Track = {bar.Left + arrow, bar.Top, bar.Right - arrow, bar.Bottom};
  }
  const int track = Along(g.Track, vertical);
  const int range = max - min + 1;
  // Leaves Thumb empty, which the other functions read as "nothing to scroll".
  if (range <= 0 || track < kMinThumb || (page > 0 && page >= range)) return g;
  // A page of zero still shows a thumb: a square one, as the desktop draws it.
  int size = page > 0 ? static_cast<int>(static_cast<int64_t>(track) * page / range) : thick;
  // For 0 to 99 with page 10, a track of 200 gives a thumb of 20. For 0 to 9999 the division gives
  // 0, which is raised to 8.
  size = std::clamp(size, kMinThumb, track);
  // The track left free by the thumb is spread over the positions up to the last full page. For 0
  // to 99 with page 10 the span is 90, so on a track of 200 with a thumb of 20, position 45 lies
  // at 180 * 45 / 90 = 90.
  const int span = range - std::max(1, page);
  const int offset = span > 0 ? static_cast<int>(static_cast<int64_t>(track - size) * (pos - min) / span) : 0;
  // A position may lie past the last full page, since SetParams accepts values up to the maximum;
  // the clamp keeps the thumb on the track then.
  const int start = (vertical ? g.Track.Top : g.Track.Left) + std::clamp(offset, 0, track - size);
  g.Thumb = vertical ? TRect{bar.Left, start, bar.Right, start + size} : TRect{start, bar.Top, start + size, bar.Bottom};
  return g;
}

int TScrollGeometry::PartAt(TPoint p) const {
  if (Before.Contains(p)) return SB_LINEUP;
  if (After.Contains(p)) return SB_LINEDOWN;
  if (!Track.Contains(p)) return -1;
  // Without a thumb there is no side to compare with, so the track asks for nothing, while the
  // arrows still answer.
  if (Thumb.IsEmpty()) return -1;
  if (Thumb.Contains(p)) return SB_THUMBTRACK;
  const bool before = Vertical ? p.Y < Thumb.Top : p.X < Thumb.Left;
  return before ? SB_PAGEUP : SB_PAGEDOWN;
}

// Reverses the placement done in ScrollGeometry, adding half the divisor to round to the nearest
// position. With 180 free pixels and a span of 90, offset 91 gives (91 * 90 + 90) / 180 = 46 above
// min.
int TScrollGeometry::PositionAt(int offset, int min, int max, int page) const {
  const int free = Along(Track, Vertical) - Along(Thumb, Vertical);
  const int span = max - min + 1 - std::max(1, page);
  if (free <= 0 || span <= 0) return min;
  return min + static_cast<int>((static_cast<int64_t>(std::clamp(offset, 0, free)) * span + free / 2) / free);
}

void PaintScrollBarParts(HDC dc, const TScrollGeometry& g, bool enabled) {
  FillSolid(dc, g.Track, clScrollBar);
  const TColor arrow = enabled && !g.Thumb.IsEmpty() ? clBtnText : clGrayText;
  DrawButtonFace(dc, g.Before, false);
  DrawArrow(dc, g.Before, g.Vertical ? 0 : 2, arrow);
  DrawButtonFace(dc, g.After, false);
  DrawArrow(dc, g.After, g.Vertical ? 1 : 3, arrow);
  if (enabled && !g.Thumb.IsEmpty()) DrawButtonFace(dc, g.Thumb, false);
}

// --- TScrollBar ------------------------------------------------------------------------------------

TScrollBar::TScrollBar(TComponent* owner) : TStdControl(owner) {
  StoreBounds(0, 0, 121, 16);
  SetColor(clScrollBar);
}

void TScrollBar::SetKind(TScrollBarKind value) {
  if (value == FKind) return;
  FKind = value;
  // Width and height change places, so a bar of 121 by 16 becomes 16 by 121 with its corner kept.
  // Bounds meant for the new kind must be set after it.
  SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

void TScrollBar::SetPageSize(int value) {
  // The limit comes from the range held now, so a new range has to be set before its page, as
  // SBM_SETSCROLLINFO does.
  FPageSize = std::clamp(value, 0, std::max(0, FMax - FMin + 1));
  Invalidate();
}

void TScrollBar::SetParams(int position, int min, int max) {
  // Thrown before a field is written, so a refused call leaves the bar as it was.
  if (max < min) throw EInvalidOperation("Scroll bar property out of range");
  position = std::clamp(position, min, max);
  const bool moved = position != FPosition;
  FMin = min;
  FMax = max;
  FPosition = position;
  Invalidate();
  // Comes last so that a handler reads the new state. A range change alone can raise it: position
  // 80 moves to 50 when max drops to 50.
  if (moved) Change();
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode code, int& scrollPos) {
  if (OnScroll) OnScroll(this, code, scrollPos);
}

void TScrollBar::DoScroll(TScrollCode code, int trackPos) {
  // The thumb cannot pass the last full page.
  const int last = std::max(FMin, FMax - std::max(0, FPageSize - 1));
  // With 0 to 100 and a page of 10, last is 91, the position whose page covers 91 to 100.
  int pos = FPosition;
  switch (code) {
    case scLineUp: pos -= FSmallChange; break;
    case scLineDown: pos += FSmallChange; break;
    case scPageUp: pos -= FLargeChange; break;
    case scPageDown: pos += FLargeChange; break;
    case scPosition:
    case scTrack: pos = trackPos; break;
    case scTop: pos = FMin; break;
    case scBottom: pos = last; break;
    // Keeps the position and only tells OnScroll that the scrolling is over.
    case scEndScroll: break;
  }
  // OnScroll receives a value already in range. What it writes back is limited only by SetParams,
  // so a handler can go past last, up to FMax.
  pos = std::clamp(pos, FMin, last);
  Scroll(code, pos);
  SetPosition(pos);
}

TScrollGeometry TScrollBar::Geometry() const {
  return ScrollGeometry(ClientRect(), FKind == sbVertical, FMin, FMax, FPageSize, FPosition);
}

void TScrollBar::Paint() {
  HDC dc = PrepareCanvas();
  PaintScrollBarParts(dc, Geometry(), Enabled());
}

void TScrollBar::KeyDown(WORD& key, TShiftState shift) {
  TStdControl::KeyDown(key, shift);
  switch (key) {
    case VK_UP:
    case VK_LEFT: DoScroll(scLineUp); break;
    case VK_DOWN:
    case VK_RIGHT: DoScroll(scLineDown); break;
    case VK_PRIOR: DoScroll(scPageUp); break;
    case VK_NEXT: DoScroll(scPageDown); break;
    case VK_HOME: DoScroll(scTop); break;
    case VK_END: DoScroll(scBottom); break;
    default: return;
  }
  // A key press is a complete scroll, so its end is reported at once; with the mouse it is
  // reported on release.
  DoScroll(scEndScroll);
  key = 0;
}

void TScrollBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TStdControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  const TScrollGeometry g = Geometry();
  switch (g.PartAt({x, y})) {
    case SB_LINEUP: DoScroll(scLineUp); break;
    case SB_LINEDOWN: DoScroll(scLineDown); break;
    case SB_PAGEUP: DoScroll(scPageUp); break;
    case SB_PAGEDOWN: DoScroll(scPageDown); break;
    case SB_THUMBTRACK:
      FTracking = true;
      // Remembers where the thumb was caught. MouseMove subtracts it, so the thumb does not jump
      // to put its edge under the pointer.
      FGrabOffset = FKind == sbVertical ? y - g.Thumb.Top : x - g.Thumb.Left;
      break;
    default: break;
  }
}

void TScrollBar::MouseMove(TShiftState shift, int x, int y) {
  TStdControl::MouseMove(shift, x, y);
  if (!FTracking) return;
  const TScrollGeometry g = Geometry();
  const int offset = (FKind == sbVertical ? y - g.Track.Top : x - g.Track.Left) - FGrabOffset;
  DoScroll(scTrack, g.PositionAt(offset, FMin, FMax, FPageSize));
}

void TScrollBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TStdControl::MouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  if (FTracking) {
    FTracking = false;
    // FPosition already follows the drag, so this reports the final place to OnScroll before the
    // end of the scroll.
    DoScroll(scPosition, FPosition);
  }
  DoScroll(scEndScroll);
}

void TScrollBar::WndProc(TMessage& message) {
  switch (message.Msg) {
    case SBM_SETSCROLLINFO: {
      const auto* info = reinterpret_cast<const SCROLLINFO*>(message.LParam);
      if (info) {
        int min = FMin, max = FMax, pos = FPosition;
        if (info->fMask & SIF_RANGE) {
          min = info->nMin;
          // SetParams throws on a reversed range, so here one becomes the single position nMin.
          max = std::max(info->nMin, info->nMax);
        }
        if (info->fMask & SIF_POS) pos = info->nPos;
        SetParams(pos, min, max);
        if (info->fMask & SIF_PAGE) SetPageSize(static_cast<int>(info->nPage));
      }
      message.Result = FPosition;
      return;
    }
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<SCROLLINFO*>(message.LParam);
      if (info) {
        if (info->fMask & SIF_RANGE) {
          info->nMin = FMin;
          info->nMax = FMax;
        }
        if (info->fMask & SIF_PAGE) info->nPage = static_cast<UINT>(FPageSize);
        // Both fields get the same value because a drag stores its position at every step.
        if (info->fMask & (SIF_POS | SIF_TRACKPOS)) info->nPos = info->nTrackPos = FPosition;
      }
      message.Result = info != nullptr;
      return;
    }
    case SBM_SETPOS: {
      const int old = FPosition;
      SetPosition(static_cast<int>(message.WParam));
      message.Result = old;
      return;
    }
    case SBM_GETPOS: message.Result = FPosition; return;
    case SBM_SETRANGE: SetParams(FPosition, static_cast<int>(message.WParam), static_cast<int>(message.LParam)); return;
    default: break;
  }
  TStdControl::WndProc(message);
}

}  // namespace platform
