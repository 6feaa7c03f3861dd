// ThtmlView: pointer, hot spots, selection, word pick, double click, panning, auto-scroll and the
// hover timer.
#include <algorithm>

#include "htmlview/layout/FormControls.h"
#include "htmlview/viewer/HtmlView.h"
#include "htmlview/images/ImageObj.h"
#include "htmlview/viewer/PaintPanel.h"
#include "htmlview/viewer/T32ScrollBar.h"
#include "platform/ui/windows/Clipboard.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/windows/WinApi.h"

namespace htmlview {

using platform::AnsiString;

namespace {

// Turns pointer input on the paint panel into link hits, selection, panning and callbacks.
// Handlers get panel coordinates and add the scroll position, less the left margin, to reach
// document coordinates. A left press fixes FSelAnchor; moves, auto-scroll steps and the release
// then extend the selection from it until the release clears FSelecting. Panning and dragging past
// an edge share one scroll loop, begun by posting WM_MOUSESCROLL, which WndProc hands to
// StartAutoScroll. A hover timer drops the link state once the pointer has left the panel.
constexpr int PanThreshold = 20;

// Letters, digits and the Cyrillic letters of code page 1251 make words.
bool IsWordChar(char c) {
  // Where char is signed, bytes from 128 up are negative: 0xC0 would compare as -64 and fail the
  // last test without the cast.
  const auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 192;
}

}  // namespace

// Asks for the pointer's place now, since a timer step has no mouse message to take it from.
platform::TPoint ThtmlView::PointerInPanel() const {
  platform::TPoint p;
  platform::GetCursorPos(&p);
  return FPaintPanel->ScreenToClient(p);
}

// Callers treat a negative result as no text there. The top margin is not taken off here, as
// DoLayout hands it to the layout itself.
int32_t ThtmlView::CharPosAt(int x, int y) {
  return FSectionList->CursorAt(&FPaintPanel->BackBuffer().Canvas(), x + GetScrollLeft() - FMarginWidthX,
                                y + GetScrollTop());
}

// The panel keeps the cursor for later moves; the second call shows it at once, even when a timer
// step changes it under a still pointer.
void ThtmlView::SetPanelCursor(platform::TCursor cursor) {
  FPaintPanel->SetCursor(cursor);
  platform::SetCursor(platform::Screen->Cursors(cursor));
}

// --- Selection -----------------------------------------------------------------------------------

platform::AnsiString ThtmlView::GetSelectedText() {
  FinishLayout();
  const int length = FSectionList->SelectionLength();
  if (length <= 0) return {};
  // One byte more than the text, matching the size given to CopySelection; the clamp below keeps a
  // negative or too large count from reaching resize.
  AnsiString buffer(static_cast<size_t>(length) + 1, '\0');
  const int copied = FSectionList->CopySelection(buffer.data(), length + 1);
  buffer.resize(static_cast<size_t>(std::clamp(copied, 0, length)));
  AnsiString text;
  text.reserve(buffer.size());
  for (char c : buffer) {
    if (c == 2 || c == 4) continue;  // the document's own markers
    text += static_cast<unsigned char>(c) == 160 ? ' ' : c;
  }
  return text;
}

void ThtmlView::CopySelectionToClipboard() { platform::Clipboard()->SetAsText(GetSelectedText()); }

// Takes y before x, unlike the other methods here. Does nothing without a drag in progress and a
// valid anchor.
void ThtmlView::ExtendSelection(int y, int x) {
  if (!FSelecting || FSelAnchor < 0) return;
  // A pointer above or below the panel selects up to the edge of the view instead of missing the
  // text.
  y = std::clamp(y, 0, PanelHeight());
  const int32_t pos = CharPosAt(x, y);
  if (pos < 0) return;
  // The ends go in ascending order, so dragging back from anchor 40 to 25 selects 25 to 40.
  FSectionList->SetSelection(std::min(pos, FSelAnchor), std::max(pos, FSelAnchor));
  FPaintPanel->Invalidate();
  FCaretPos = pos;
}

// Gives the word as the half-open range start to end. With "big cat" at positions 10 to 16, a hit
// on 15 gives 14 and 17. Off a word the result is empty and both ends stay -1.
platform::AnsiString ThtmlView::WordAt(int x, int y, int32_t& start, int32_t& end) {
  start = end = -1;
  const int32_t pos = CharPosAt(x, y);
  char ch = 0;
  if (pos < 0 || !FSectionList->CharAt(pos, ch) || !IsWordChar(ch)) return {};
  // A position in another section than the first one counts as a space.
  int32_t top = 0;
  const int section = FSectionList->FindSectionAtY(y + GetScrollTop(), top);
  const auto inWord = [&](int32_t p) {
    char c = 0;
    if (!FSectionList->CharAt(p, c) || !IsWordChar(c)) return false;
    if (section < 0) return true;
    const TSectionBase& s = FSectionList->Items(section);
    return p >= s.StartCurs && p < s.StartCurs + s.Len;
  };
  start = pos;
  while (start > 0 && inWord(start - 1)) --start;
  // This loop has no upper bound of its own; it stops at a non-word character, at the section's
  // end or where CharAt fails.
  end = pos + 1;
  while (inWord(end)) ++end;
  AnsiString word;
  for (int32_t p = start; p < end; ++p) {
    FSectionList->CharAt(p, ch);
    word += ch;
  }
  return word;
}

// --- Mouse ---------------------------------------------------------------------------------------

void ThtmlView::PanelMouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y) {
  FinishLayout();
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
  if (CanFocus()) SetFocus();
  // Set again only when a release follows a link, so PanelDoubleClick can tell that the click was
  // already used.
  FHotSpotFollowed = false;
  // While panning, a press of any button only ends it and starts no selection.
  if (FPanning) {
    EndPanning();
    return;
  }
  if (button == platform::mbMiddle) {
    FPanning = true;
    // The height from which AutoScrollStep measures direction and speed.
    FPanStartY = y;
    SetPanelCursor(3);
    return;
  }
  if (button != platform::mbLeft) return;
  // Set before the anchor test, so a press where there is no text can still follow a link on
  // release.
  FLeftButtonDown = true;
  FSelecting = true;
  FSelAnchor = CharPosAt(x, y);
  if (FSelAnchor < 0) return;
  // Must come before the selection collapses, or there would be no telling that an old highlight
  // needs erasing.
  if (FSectionList->SelE() > FSectionList->SelB()) FPaintPanel->Invalidate();
  FSectionList->SetSelection(FSelAnchor, FSelAnchor);
  FCaretPos = FSelAnchor;
}

void ThtmlView::PanelMouseMove(platform::TShiftState shift, int x, int y) {
  FinishLayout();
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
  if (FPanning) {
    // A pan begun at y 100 starts scrolling at 121, not at 120. Repeated posts do no harm, because
    // StartAutoScroll returns early once its timer runs.
    if (!FMouseScrolling && std::abs(y - FPanStartY) > PanThreshold)
      platform::PostMessage(Handle(), WM_MOUSESCROLL, 0, 0);
    return;
  }
  const int dx = x + GetScrollLeft() - FMarginWidthX, dy = y + GetScrollTop();
  platform::TCursor cursor = platform::crArrow;
  AnsiString url, target;
  TLinkHit hit;
  const bool overLink = FSectionList->LinkAtHover(dx, dy, hit) && hit.Target;
  if (overLink) {
    url = hit.Target->Url;
    target = hit.Target->Target;
    cursor = 1;
  }
  platform::TObject* object = nullptr;
  if ((OnImageClick || OnImageOver) && FSectionList->ObjectAt(dx, dy, object)) {
    if (!overLink) cursor = platform::crArrow;
    if (OnImageOver) OnImageOver(this, object, shift, x, y);
  } else if (!overLink && FSectionList->CursorAt(&FPaintPanel->BackBuffer().Canvas(), dx, dy) >= 0) {
    cursor = Cursor();
  }
  SetPanelCursor(cursor);
  // Mouse moves stop arriving once the pointer is outside, so the timer has to notice that it
  // left.
  FHoverTimer->SetEnabled(overLink || FSectionList->ActiveLink() || FSectionList->ActiveImage());
  // The callback fires only on a change, with an empty url when a link is left; the fields already
  // hold the new values by then.
  if (url != FURL || target != FTarget) {
    FURL = url;
    FTarget = target;
    if (OnHotSpotCovered) OnHotSpotCovered(this, url);
  }
  if ((shift & platform::ssLeft) && !FNoSelect) {
    if (!FMouseScrolling && (y <= 0 || y >= PanelHeight())) {
      // Raised before the message is handled, so further moves outside do not post more of them.
      FMouseScrolling = true;
      platform::PostMessage(Handle(), WM_MOUSESCROLL, 0, 0);
    }
    ExtendSelection(y, x);
  }
}

void ThtmlView::PanelMouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y) {
  FinishLayout();
  if (FPanning) {
    // A middle click released at the height of its press leaves panning on; a drag ends it on
    // release.
    if (button != platform::mbMiddle || y != FPanStartY) EndPanning();
    return;
  }
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
  const int dx = x + GetScrollLeft() - FMarginWidthX, dy = y + GetScrollTop();
  if (OnImageClick || OnRightClick) {
    platform::TObject* object = nullptr;
    const bool overImage = FSectionList->ObjectAt(dx, dy, object);
    if (overImage && OnImageClick) OnImageClick(this, object, button, shift, x, y);
    if (button == platform::mbRight && OnRightClick) {
      auto parameters = std::make_unique<TRightClickParameters>();
      if (auto* image = dynamic_cast<TImageObj*>(object)) {
        parameters->Image = image;
        parameters->ImageX = dx - image->DrawX;
        // DrawY counts from the section's top: with dy 500, YValue 400 and DrawY 30, the point is
        // 70 down the picture.
        parameters->ImageY = dy - (image->Section ? image->Section->YValue : 0) - image->DrawY;
      }
      TLinkHit hit;
      if (FSectionList->LinkAt(dx, dy, hit) && hit.Target) {
        parameters->URL = hit.Target->Url;
        parameters->Target = hit.Target->Target;
      }
      int32_t start = 0, end = 0;
      parameters->ClickWord = WordAt(x, y, start, end);
      OnRightClick(this, *parameters);
    }
  }
  if (button != platform::mbLeft) return;
  StopAutoScroll();
  // Has to run before FSelecting is cleared, or the last stretch of the drag would be lost.
  ExtendSelection(y, x);
  FSelecting = false;
  if (FLeftButtonDown) {
    TLinkHit hit;
    const bool onLink = FSectionList->LinkAt(dx, dy, hit);
    // A picture that submits its form answers the click itself, with the point inside it (the
    // section that holds it, at any depth of tables, works that point out).
    if (auto* input = onLink ? dynamic_cast<TImageFormControlObj*>(hit.FormControl) : nullptr) {
      // Cleared here because the early return skips the reset at the end.
      FLeftButtonDown = false;
      input->ImageClick(hit.ControlX, hit.ControlY);
      return;
    }
    // An empty selection marks a click. Pressing at 30 and releasing at 34 selects text and leaves
    // the link alone.
    if (onLink && hit.Target && FSectionList->SelE() <= FSectionList->SelB()) {
      FURL = hit.Target->Url;
      FTarget = hit.Target->Target;
      FHotSpotFollowed = true;
      FLeftButtonDown = false;
      FollowHotSpot();
      return;
    }
  }
  FLeftButtonDown = false;
}

void ThtmlView::PanelDoubleClick(platform::TShiftState shift, int x, int y) {
  FinishLayout();
  if (FProcessing || FHotSpotFollowed) return;
  if (!FNoSelect) {
    int32_t start = 0, end = 0;
    if (!WordAt(x, y, start, end).empty()) {
      // Selected before OnMouseDouble runs, so its handler can already read the word through
      // GetSelectedText.
      FSectionList->SetSelection(start, end);
      FCaretPos = start;
      FPaintPanel->Invalidate();
    }
  }
  if (OnMouseDouble) OnMouseDouble(this, platform::mbLeft, shift, x, y);
}

// --- Panning and auto-scroll ---------------------------------------------------------------------

void ThtmlView::EndPanning() {
  FPanning = false;
  StopAutoScroll();
  SetPanelCursor(Cursor());
}

// The loop runs on the clock: a step now, then one every 100 ms while the pointer stays out.
void ThtmlView::StartAutoScroll() {
  FMouseScrolling = true;
  if (FAutoScrollTimer->Enabled()) return;
  AutoScrollStep();
  // The first step may have called StopAutoScroll; starting the timer regardless would keep a
  // finished loop alive.
  if (FMouseScrolling) FAutoScrollTimer->SetEnabled(true);
}

void ThtmlView::StopAutoScroll() {
  FMouseScrolling = false;
  FAutoScrollTimer->SetEnabled(false);
}

void ThtmlView::AutoScrollStep() {
  const platform::TPoint p = PointerInPanel();
  const int height = PanelHeight();
  const int d = p.Y - FPanStartY;
  const bool selecting = FMouseScrolling && FLeftButtonDown && (p.Y <= 0 || p.Y > height);
  const bool panning = FPanning && std::abs(d) > PanThreshold;
  // Back inside the limits the loop ends, but panning itself stays on and a later move can restart
  // it.
  if (!selecting && !panning) {
    StopAutoScroll();
    if (FPanning) SetPanelCursor(3);
    return;
  }
  const int small = FVScrollBar->SmallChange();
  int32_t step = 0;
  if (FLeftButtonDown && !FPanning) {
    // Speed grows with distance: with a small change of 10, a pointer at -5 moves the view by -10
    // and one at -20 by -80.
    if (p.Y < -15) step = -8 * small;
    else if (p.Y <= 0) step = -small;
    else if (p.Y > height + 15) step = 8 * small;
    else step = small;
  } else {
    // Panning steps are pixels: 45 below the start gives 8, 75 below gives 32.
    step = d < -60 ? -32 : d < -20 ? -8 : d > 60 ? 32 : d > 20 ? 8 : 0;
    SetPanelCursor(step < 0 ? 4 : 5);
  }
  const int32_t pos = std::max(std::min(GetScrollTop() + step, FDocHeight - height), 0);
  FVScrollBar->SetPosition32(pos);
  FSectionList->SetScrollOffset(pos);
  // Comes after the scroll, since CharPosAt reads the new scroll position to find the text now
  // under the pointer.
  ExtendSelection(p.Y, p.X);
  FPaintPanel->Invalidate();
}

// --- Hover ---------------------------------------------------------------------------------------

void ThtmlView::HoverTimerTimer() {
  platform::TPoint p;
  platform::GetCursorPos(&p);
  // Another window lying over the panel at that point counts as having left it.
  if (FPaintPanel->HandleAllocated() && platform::WindowFromPoint(p) == FPaintPanel->Handle()) return;
  FSectionList->ClearHover();
  FHoverTimer->SetEnabled(false);
  if (!FURL.empty()) {
    FURL.clear();
    FTarget.clear();
    if (OnHotSpotCovered) OnHotSpotCovered(this, "");
  }
}

}  // namespace htmlview
