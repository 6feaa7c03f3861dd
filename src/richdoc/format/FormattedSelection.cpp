// What the formatted document does for the mouse: hit testing on the draw lines, the selection
// and its character, word and line modes, the hyperlink hover and jumps, scrolling a rectangle
// into view and copying the selection to the clipboard.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/base/Stream.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/WinControl.h"
#include "platform/ui/windows/Clipboard.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/items/CPInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/support/ClipboardFormats.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextMeasure.h"

namespace richdoc {

using platform::AnsiString;
using platform::TMouseButton;
using platform::TShiftState;

// --- selection ----------------------------------------------------------------------------------

void TCustomDVFormattedData::GetNormalizedSelection(int& startLine, int& startOffs, int& endLine, int& endOffs) const {
  startLine = FSelStartLine;
  startOffs = FSelStartOffs;
  endLine = FSelEndLine;
  endOffs = FSelEndOffs;
  if (startLine > endLine || (startLine == endLine && startOffs > endOffs)) {
    std::swap(startLine, endLine);
    std::swap(startOffs, endOffs);
  }
}

// A line of -1 at either end means there is no selection. Two equal ends are a bare caret and
// don't count as a selection either.
bool TCustomDVFormattedData::HasSelection() const {
  if (FSelStartLine < 0 || FSelEndLine < 0) return false;
  if (FSelStartLine == FSelEndLine) return FSelStartOffs != FSelEndOffs;
  // The end of one piece and the start of the next are one place.
  int sl, so, el, eo;
  GetNormalizedSelection(sl, so, el, eo);
  int si, sio, ei, eio;
  DrawLinePosToItemPos(sl, so, si, sio);
  DrawLinePosToItemPos(el, eo, ei, eio);
  // With an unbroken wrap, a first piece of 5 characters ends at offset 6 of the item, and the
  // next piece has Offs 6, so its offset 1 is also 6. The two ends compare equal and the selection
  // is empty.
  return !(si == ei && sio == eio);
}

void TCustomDVFormattedData::SetSelectionLines(int startLine, int startOffs, int endLine, int endOffs) {
  FSelStartLine = startLine;
  FSelStartOffs = startOffs;
  FSelEndLine = endLine;
  FSelEndOffs = endOffs;
}

// A chosen sub-document answers in place of this one. With resetEmpty, a bare caret is dropped and
// the select event raised, but not while FSelecting is set: a mouse selection starts out empty,
// and dropping it would lose the anchor.
bool TCustomDVFormattedData::HasSelection(bool resetEmpty, bool useInnerItem) {
  if (auto* chosen = dynamic_cast<TCustomDVFormattedData*>(GetChosenDVData()); chosen && chosen != this)
    return chosen->HasSelection(resetEmpty, useInnerItem);
  if (useInnerItem && FInnerSelectionItem && FInnerSelectionItem->HasInnerSelection()) return true;
  if (HasSelection()) return true;
  if (resetEmpty && !FSelecting && FSelStartLine >= 0) Deselect(nullptr, true);
  return false;
}

void TCustomDVFormattedData::SelectAll() {
  if (FLines.Count() == 0) return;
  BeforeCaretMove();
  ReleaseChosenExcept(nullptr);
  const int last = FLines.Count() - 1;
  SetSelectionLines(0, GetDrawLineStartOffset(0), last, GetDrawLineEndOffset(last));
  AfterSelectionSet(true);
  InvalidateControl();
  DoSelect();
}

void TCustomDVFormattedData::Deselect(TCustomDVFormattedData* newSubData, bool fireEvent) {
  // ReleaseChosenData, UnfocusItem and ResetInnerSelection run while the flag is up, so a call
  // that comes back here during them ends at once. The flag falls before DoSelect, so a Deselect
  // made by the event's handler is carried out.
  if (FDeselecting) return;
  FDeselecting = true;
  SetSelectionLines(-1, 0, -1, 0);
  FSelecting = FLineSelecting = false;
  FWordRecord.reset();
  UnfocusItem();
  // Inner selections go, except the one in the sub-document being chosen now.
  TCustomDVData* chosen = GetChosenDVData();
  if (chosen && chosen != this && chosen != newSubData) ReleaseChosenData(chosen);
  if (FInnerSelectionItem) {
    FInnerSelectionItem->ResetInnerSelection();
    FInnerSelectionItem = nullptr;
  }
  FDeselecting = false;
  InvalidateControl();
  if (fireEvent) DoSelect();
}

// Turns a place within a draw line into a place within its item. Text offsets are 1-based in both,
// so a piece with Offs 11 turns line offset 3 into item offset 13. Other items know just 0
// (before) and 1 (after), which pass unchanged. A line out of range gives item -1.
void TCustomDVFormattedData::DrawLinePosToItemPos(int line, int lineOffs, int& itemNo, int& itemOffs) const {
  if (line < 0 || line >= FLines.Count()) {
    itemNo = -1;
    itemOffs = 0;
    return;
  }
  const TDVDrawLineInfo& d = *FLines.GetItem(line);
  itemNo = d.ItemNo;
  itemOffs = GetItem(d.ItemNo)->StyleNo >= 0 ? lineOffs + d.Offs - 1 : lineOffs;
}

// The reverse of DrawLinePosToItemPos. It fails when the item doesn't exist or its DrawItemNo
// doesn't lead to a draw line of its own, so callers must check the result before using the line,
// which is then -1.
bool TCustomDVFormattedData::ItemPosToDrawLinePos(int itemNo, int itemOffs, int& line, int& lineOffs) const {
  line = -1;
  lineOffs = 0;
  if (itemNo < 0 || itemNo >= GetItemCount()) return false;
  const TCustomDVItemInfo& item = *GetItem(itemNo);
  const int first = item.DrawItemNo;
  if (first < 0 || first >= FLines.Count() || FLines.GetItem(first)->ItemNo != itemNo) return false;
  if (item.StyleNo < 0) {
    line = first;
    lineOffs = std::clamp(itemOffs, 0, 1);
    return true;
  }
  // A piece takes the offsets up to the next piece's start (the end of a piece the next one
  // continues without a gap stands for that start) and, the last piece, up to the item's end:
  // the end spaces a line sheds keep their offsets, so the caret after a space typed at a line's
  // end stays after it.
  for (int i = first; i < FLines.Count() && FLines.GetItem(i)->ItemNo == itemNo; ++i) {
    const TDVDrawLineInfo& d = *FLines.GetItem(i);
    line = i;
    // Suppose one piece has Offs 1 and Length 5 and the next starts at Offs 7, one space having
    // been shed. Item offset 6 stays on the first piece as line offset 6, while 7 moves on and
    // becomes offset 1 of the second.
    lineOffs = std::clamp(itemOffs - d.Offs + 1, 1, d.Length + 1 + CharsLeftOffLine(i));
    const bool lastPiece = i + 1 >= FLines.Count() || FLines.GetItem(i + 1)->ItemNo != itemNo;
    if (lastPiece || itemOffs < FLines.GetItem(i + 1)->Offs) break;
  }
  return true;
}

// Counts the characters after a piece that aren't shown on it but still need caret places of their
// own. Items other than text have none.
int TCustomDVFormattedData::CharsLeftOffLine(int line) const {
  const TDVDrawLineInfo& d = *FLines.GetItem(line);
  if (d.ItemNo >= GetItemCount() || GetItemStyle(d.ItemNo) < 0) return 0;
  const int end = d.Offs + d.Length;  // the offset after the piece's last character
  const bool more = line + 1 < FLines.Count() && FLines.GetItem(line + 1)->ItemNo == d.ItemNo;
  const int next = more ? FLines.GetItem(line + 1)->Offs : GetItemLength(d.ItemNo) + 1;
  // Where another piece follows, the place after the last shed character is that piece's start, so
  // one is taken off: end 6 and next start 8 leave 1. After the item's last piece nothing stands
  // for that place, so an item of 8 characters showing 5 leaves 9 - 6 = 3.
  return std::max(0, next - end - (more ? 1 : 0));
}

// If either end can't be placed, the whole selection is cleared rather than left with one valid
// end. The order of the ends is kept, so a caller can pass the anchor after the moving end.
void TCustomDVFormattedData::SetSelectionFromItems(int startItem, int startOffs, int endItem, int endOffs) {
  int sl, so, el, eo;
  if (!ItemPosToDrawLinePos(startItem, startOffs, sl, so) || !ItemPosToDrawLinePos(endItem, endOffs, el, eo))
    SetSelectionLines(-1, 0, -1, 0);
  else
    SetSelectionLines(sl, so, el, eo);
}

// Unlike SelectAll, this doesn't raise the select event, so a caller that wants it must call
// DoSelect itself.
void TCustomDVFormattedData::SetSelectionBounds(int startItem, int startOffs, int endItem, int endOffs) {
  ReleaseChosenExcept(nullptr);
  SetSelectionFromItems(startItem, startOffs, endItem, endOffs);
  AfterSelectionSet(true);
  InvalidateControl();
}

void TCustomDVFormattedData::SetSelection(int startItemNo, int startOffs, int endItemNo, int endOffs) {
  BeforeCaretMove();
  SetSelectionBounds(startItemNo, startOffs, endItemNo, endOffs);
}

// Without normalize the ends come back as anchor and moving end, possibly reversed. When nothing
// has been set both items are -1, as DrawLinePosToItemPos answers for line -1.
void TCustomDVFormattedData::GetSelectionItemRange(bool normalize, int& startItem, int& startOffs, int& endItem,
                                                   int& endOffs) const {
  int sl = FSelStartLine, so = FSelStartOffs, el = FSelEndLine, eo = FSelEndOffs;
  if (normalize) GetNormalizedSelection(sl, so, el, eo);
  DrawLinePosToItemPos(sl, so, startItem, startOffs);
  DrawLinePosToItemPos(el, eo, endItem, endOffs);
}

// The range includes its start and excludes its end: a selection from offset 3 to 6 in one item
// holds positions 3, 4 and 5. IsInsideSelection is stricter and leaves out the start as well.
bool TCustomDVFormattedData::IsPositionSelected(int itemNo, int offs) const {
  if (!HasSelection()) return false;
  int si, so, ei, eo;
  GetSelectionItemRange(true, si, so, ei, eo);
  if (itemNo < si || itemNo > ei) return false;
  if (itemNo == si && offs < so) return false;
  if (itemNo == ei && offs >= eo) return false;
  return true;
}

void TCustomDVFormattedData::GetSaveRange(int& startItemNo, int& startOffs, int& endItemNo, int& endOffs) {
  if (!HasSelection()) {
    startItemNo = endItemNo = -1;
    startOffs = endOffs = 0;
    return;
  }
  GetSelectionItemRange(true, startItemNo, startOffs, endItemNo, endOffs);
}

// The string carries the bytes of the stream as they were written, so with unicode set its size is
// a count of bytes and not of characters. A failed save gives the same empty string as no
// selection.
AnsiString TCustomDVFormattedData::GetSelectedText(bool unicode) {
  if (!HasSelection()) return {};
  platform::TMemoryStream stream;
  if (!SaveTextToStream("", stream, false, unicode, false, true, 80)) return {};
  return AnsiString(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

platform::TGraphic* TCustomDVFormattedData::GetSelectedPicture() const {
  if (!HasSelection()) return nullptr;
  int si, so, ei, eo;
  GetSelectionItemRange(true, si, so, ei, eo);
  // Where the caret stands before or after a picture in a line it shares with text, the selection
  // may begin at the end of the item before the picture and end at the start of the one after:
  // it still holds the picture alone.
  const auto isText = [this](int item) { return GetItemStyle(item) >= 0; };
  const auto endOffs = [&](int item) { return isText(item) ? GetItemLength(item) + 1 : 1; };
  const auto startOffs = [&](int item) { return isText(item) ? 1 : 0; };
  // Say item 3 is text of 4 characters, item 4 a picture and item 5 text. A selection from (3,5)
  // to (5,1) is drawn in from both sides to (4,0) to (4,1). The paragraph tests stop this where
  // the selection also holds a paragraph break, since it is then more than the picture.
  if (si < ei && so >= endOffs(si) && !IsParaStart(si + 1)) so = startOffs(++si);
  if (si < ei && eo <= startOffs(ei) && !IsParaStart(ei)) eo = endOffs(--ei);
  if (si != ei || so != 0 || eo != 1) return nullptr;
  const auto* graphic = dynamic_cast<const TDVGraphicItemInfo*>(GetItem(si));
  return graphic ? graphic->Image() : nullptr;
}

// --- hit testing ------------------------------------------------------------------------------

// Caret x positions of a text piece: entry k is the x before character k + 2 (after k + 1), and
// the piece's left edge comes first.
std::vector<int> TCustomDVFormattedData::CaretPositions(int line) {
  const TDVDrawLineInfo& d = *FLines.GetItem(line);
  std::vector<int> xs{d.Left};
  platform::TCanvas* canvas = GetCanvas();
  // Shed characters are measured too, so that CaretXAt can place a caret after spaces typed at a
  // line's end. CaretOffsetAt cuts them off again.
  const int length = std::max(d.Length, 0) + CharsLeftOffLine(line);
  // The list has at least the left edge even with no text or no canvas, so callers may read its
  // first entry without a check.
  if (length <= 0 || !canvas) return xs;
  TDVStyle& sheet = *GetDVStyle();
  const TCustomDVItemInfo& item = *GetItem(d.ItemNo);
  sheet.ApplyStyle(*canvas, std::clamp(GetActualStyleNo(item), 0, sheet.TextStyles().Count() - 1), GetBiDiMode(),
                   false);
  const AnsiString text = FragmentText(line, length);
  std::vector<int> extents(static_cast<size_t>(ItemTextLength(text, item.ItemOptions)) + 1, 0);
  GetItemTextExtentEx(*canvas, text, INT_MAX, item.ItemOptions, nullptr, extents.data(), nullptr);
  // Entry k is the width of the first k characters from the piece's left, so line offset n is
  // found at index n - 1. With Left 100, SpaceExtra 0 and extents 8, 15 and 20, the list is 100,
  // 108, 115, 120: four places for three characters. The second bound keeps the loop inside
  // extents if the measured text is shorter than length.
  for (int k = 1; k <= length && k <= static_cast<int>(extents.size()); ++k)
    xs.push_back(d.Left + d.SpaceExtra + extents[static_cast<size_t>(k - 1)]);
  return xs;
}

int TCustomDVFormattedData::CaretOffsetAt(int line, int x) {
  std::vector<int> xs = CaretPositions(line);
  // A point past the line's end lands at its last shown character, before what it shed.
  xs.resize(std::min(xs.size(), static_cast<size_t>(std::max(FLines.GetItem(line)->Length, 0)) + 1));
  int best = 1, bestDistance = std::abs(x - xs[0]);
  // With places at 100 and 108, x = 104 is 4 away from both. The later one replaces the earlier,
  // so the result is offset 2.
  for (size_t k = 1; k < xs.size(); ++k) {
    const int distance = std::abs(x - xs[k]);
    // On a tie the position right of the point wins.
    if (distance <= bestDistance) {
      best = static_cast<int>(k) + 1;
      bestDistance = distance;
    }
  }
  return best;
}

// Works in document coordinates and accepts offsets beyond the piece: they are clamped to the
// first or last caret place. An item that isn't text has just its two edges.
int TCustomDVFormattedData::CaretXAt(int line, int offs) {
  const TDVDrawLineInfo& d = *FLines.GetItem(line);
  if (GetItem(d.ItemNo)->StyleNo < 0) return offs <= 0 ? d.Left : d.Left + d.Width;
  const std::vector<int> xs = CaretPositions(line);
  return xs[static_cast<size_t>(std::clamp(offs - 1, 0, static_cast<int>(xs.size()) - 1))];
}

// Strict asks for a piece whose rectangle holds the point, right and bottom edges excluded, and
// leaves line at -1 if there is none. Otherwise a point beside the text falls to a piece on the
// nearest screen line, which is what dragging and caret placing need. Coordinates are those of the
// document, with scrolling already added.
void TCustomDVFormattedData::FindDrawLineAt(int x, int y, int& line, int& offs, bool strict) const {
  line = -1;
  offs = 0;
  if (FLines.Count() == 0) return;
  int s = ScreenLineStart(std::max(0, FLines.FindLineAtY(y)));
  int e = ScreenLineEnd(s);
  int found = -1;
  for (int i = s; i <= e; ++i) {
    const TDVDrawLineInfo& d = *FLines.GetItem(i);
    if (strict) {
      if (x >= d.Left && x < d.Left + d.Width && y >= d.Top && y < d.Top + d.Height) found = i;
      if (found >= 0) break;
      continue;
    }
    // The piece under x, or for x left of a piece the nearest one by order.
    if (x < d.Left + d.Width || i == e) {
      found = i;
      break;
    }
  }
  if (found < 0) return;
  line = found;
  const TDVDrawLineInfo& d = *FLines.GetItem(found);
  // An item that isn't text is split at its middle: with Left 100 and Width 40, x = 119 gives 0
  // (before it) and x = 120 gives 1 (after it).
  if (GetItem(d.ItemNo)->StyleNo < 0)
    offs = x < d.Left + d.Width / 2 ? 0 : 1;
  else
    offs = const_cast<TCustomDVFormattedData*>(this)->CaretOffsetAt(found, x);
}

int TCustomDVFormattedData::FindExactDrawLineAt(int x, int y) const {
  int line, offs;
  FindDrawLineAt(x, y, line, offs, true);
  return line;
}

// Returns an index into FJumps, not the link's Id, or -1. The binary search relies on FJumps being
// sorted by DrawLineNo. Right and bottom edges count as inside, so on an edge shared by two pieces
// the left one is tried first, and the right one if the left has no link.
int TCustomDVFormattedData::FindJumpAt(int x, int y) const {
  if (FJumps.empty() || FLines.Count() == 0) return -1;
  // Areas are the pieces' own rectangles, in draw-line order: look at the screen line there.
  const int s = ScreenLineStart(std::max(0, FLines.FindLineAtY(y)));
  for (int i = s, e = ScreenLineEnd(s); i <= e; ++i) {
    const TDVDrawLineInfo& d = *FLines.GetItem(i);
    if (x < d.Left || x > d.Left + d.Width || y < d.Top || y > d.Top + d.Height) continue;
    auto it = std::lower_bound(FJumps.begin(), FJumps.end(), i,
                               [](const TDVJumpInfo& j, int line) { return j.DrawLineNo < line; });
    if (it != FJumps.end() && it->DrawLineNo == i) return static_cast<int>(it - FJumps.begin());
  }
  return -1;
}

// Gives the word as piece positions with the end excluded. With a space as delimiter, offset 6 in
// "one two" gives 5 to 8, and offset 4, just after "one", gives 1 to 4. Delimiters on both sides
// give an empty range. The walk stays within the piece, so a word that wraps is cut at the line's
// end.
void TCustomDVFormattedData::GetWordBounds(int line, int offs, int& wordStart, int& wordEnd) {
  const TDVDrawLineInfo& d = *FLines.GetItem(line);
  const AnsiString& raw = GetItemTextRaw(d.ItemNo);
  const TDVItemOptions options = GetItem(d.ItemNo)->ItemOptions;
  // Piece position p (1-based) is item character d.Offs + p - 1.
  auto delimiter = [&](int p) { return IsDelimiter(raw, d.Offs + p - 1, options); };
  wordStart = std::clamp(offs, 1, d.Length + 1);
  wordEnd = wordStart;
  while (wordStart > 1 && !delimiter(wordStart - 1)) --wordStart;
  while (wordEnd <= d.Length && !delimiter(wordEnd)) ++wordEnd;
}

bool TCustomDVFormattedData::GetWordAt(int x, int y, AnsiString& word, int& itemNo, int& itemOffs, int& styleNo) {
  word.clear();
  itemNo = -1;
  itemOffs = 0;
  styleNo = 0;
  int line, offs;
  FindDrawLineAt(x, y, line, offs, true);
  if (line < 0) return false;
  const TDVDrawLineInfo& d = *FLines.GetItem(line);
  itemNo = d.ItemNo;
  styleNo = GetItemStyle(itemNo);
  if (styleNo < 0) {
    word = GetItemText(itemNo);
    return true;
  }
  // The character under the point rather than the nearest caret place.
  int ws, we;
  // Near a piece's right edge offs is Length + 1, which is drawn back to Length. In "ab." that
  // turns 4 into 3, so a click at the closing full stop still finds "ab" where 4 would find
  // nothing.
  GetWordBounds(line, std::min(offs, d.Length), ws, we);
  if (we <= ws) GetWordBounds(line, offs, ws, we);
  itemOffs = d.Offs + ws - 1;
  const AnsiString text = GetItemText(itemNo);
  // Without the test, substr would throw for a start beyond the text. The word then stays empty,
  // yet the result is true, since true means that a piece was hit and not that a word was found.
  if (static_cast<size_t>(itemOffs - 1) < text.size())
    word = text.substr(static_cast<size_t>(itemOffs - 1), static_cast<size_t>(we - ws));
  return true;
}

void TCustomDVFormattedData::ShowRect(int x, int y, int w, int h) {
  const int hpos = GetHScrollPos(), vpos = GetVScrollPos();
  const int viewWidth = GetViewWidth(), viewHeight = GetViewHeight(), step = std::max(1, GetVSmallStep());
  // A rectangle outside the view sideways is brought to a quarter of its width from the left: x =
  // 1000 in a view 400 wide scrolls to 900, which leaves some of what comes before it in sight.
  if (x < hpos || x + w > hpos + viewWidth) SetHScrollPos(x - viewWidth / 4);
  // A rectangle that already about fills the view is left alone, as scrolling to one end would
  // push the other out. With a view 300 high, a step of 10 and the scroll at 100, one reaching
  // from 105 to 390 doesn't move.
  if (y + h > vpos + viewHeight - 2 * step && y < vpos + step) return;
  if (y + h > vpos + viewHeight)
    ScrollTo(y + h + step - viewHeight, true);
  else if (y < vpos)
    ScrollTo(y, true);
}

// --- the mouse -----------------------------------------------------------------------------------

// The areas of one link are neighbours in the list (its pieces are consecutive draw lines):
// repaints those around the area at index, each inflated by 5 pixels.
void TCustomDVFormattedData::InvalidateJump(int index) {
  // An index of -1 stands for no area, so callers can pass FHoverIndex without testing it.
  if (index < 0 || index >= static_cast<int>(FJumps.size())) return;
  const int id = FJumps[static_cast<size_t>(index)].Id;
  int first = index, last = index;
  while (first > 0 && FJumps[static_cast<size_t>(first - 1)].Id == id) --first;
  while (last + 1 < static_cast<int>(FJumps.size()) && FJumps[static_cast<size_t>(last + 1)].Id == id) ++last;
  const int hpos = GetHScrollPos(), vpos = GetVScrollPos();
  for (int k = first; k <= last; ++k) {
    const TDVDrawLineInfo& d = *FLines.GetItem(FJumps[static_cast<size_t>(k)].DrawLineNo);
    InvalidateRect(platform::TRect(d.Left - hpos - 5, d.Top - vpos - 5, d.Left + d.Width - hpos + 5,
                                   d.Top + d.Height - vpos + 5));
  }
}

void TCustomDVFormattedData::ClearHover() {
  // Moves over plain text come here again and again, and this return keeps the event with -1 to
  // one call for each link left. The repaint goes first because it needs FHoverIndex, which is
  // cleared after it.
  if (FHoverId < 0) return;
  if (FHoverLit) InvalidateJump(FHoverIndex);
  FHoverLit = false;
  FHoverId = FHoverIndex = -1;
  SetControlCursor(platform::crDefault);
  DoDVMouseMove(-1);
}

void TCustomDVFormattedData::SetMouseItem(int itemNo) {
  // The field has its new value before MouseLeave runs, so an item that asks during the call sees
  // the new state. The range test covers a remembered number that no longer fits the item list.
  const int last = std::exchange(FMouseItemNo, itemNo);
  if (last != itemNo && last >= 0 && last < GetItemCount()) GetItem(last)->MouseLeave(this);
}

// Lights a link by its Id without the mouse, or puts the light out for a negative one. There is no
// area under a pointer, hence FHoverIndex is -1 and the whole control is repainted. No mouse-move
// event is raised, and a call that changes nothing returns early.
void TCustomDVFormattedData::LightJump(int id) {
  if (id < 0 ? FHoverId < 0 && !FHoverLit : FHoverLit && id == FHoverId) return;
  FHoverId = id;
  FHoverIndex = -1;
  FHoverLit = id >= 0;
  InvalidateControl();
}

// Takes view coordinates, unlike FindJumpAt, and adds the scroll itself.
void TCustomDVFormattedData::UpdateHover(int x, int y) {
  const int docX = x + GetHScrollPos(), docY = y + GetVScrollPos();
  const int index = FindJumpAt(docX, docY);
  if (index < 0) {
    ClearHover();
    const TDVStyle* sheet = GetDVStyle();
    const bool margin = docX < GetLeftMargin() && sheet && sheet->LineSelectCursor() != -1;
    SetControlCursor(margin ? sheet->LineSelectCursor() : int16_t{platform::crDefault});
    return;
  }
  const TDVJumpInfo& jump = FJumps[static_cast<size_t>(index)];
  SetControlCursor(jump.Cursor);
  // The pieces of one link share an Id, so moving from one to another changes neither the light
  // nor the host's state and raises no second event. The cursor is set before this, as it may
  // differ from area to area.
  if (jump.Id == FHoverId) return;
  // The old link is repainted while FHoverIndex still points to it. Setting the new index first
  // would leave the old one drawn as lit.
  if (FHoverLit) InvalidateJump(FHoverIndex);
  FHoverLit = false;
  FHoverId = jump.Id;
  FHoverIndex = index;
  DoDVMouseMove(FirstJumpNo + jump.Id);
  const TCustomDVItemInfo& item = *GetItem(FLines.GetItem(jump.DrawLineNo)->ItemNo);
  TDVStyle* sheet = GetDVStyle();
  const bool sensitive = item.StyleNo >= 0 ? sheet->IsStyleHoverSensitive(GetActualStyleNo(item))
                                           : item.GetItemFlagForStyle(dvisfHoverSensitive, sheet);
  if (sensitive) {
    FHoverLit = true;
    InvalidateJump(index);
    UpdateControl();
  }
}

bool TCustomDVFormattedData::IsDrawLineParaStart(int line) const {
  const TDVDrawLineInfo& d = *FLines.GetItem(line);
  return line == 0 || (d.FromNewLine && IsParaStart(d.ItemNo) && d.Offs <= 1);
}

// Both ends out to whole screen lines (or paragraphs), the anchor's line keeping its side.
void TCustomDVFormattedData::WidenSelection(bool paragraphs) {
  // FSelStartLine can't serve as the anchor during a drag, since an earlier widening may have
  // moved it to another line of the paragraph. The record made at the press keeps the line that
  // was pressed.
  const int anchor = FWordRecord ? FWordRecord->StartLine : FSelStartLine;
  auto startOf = [&](int line) {
    int s = ScreenLineStart(line);
    while (paragraphs && !IsDrawLineParaStart(s)) s = ScreenLineStart(s - 1);
    return std::make_pair(s, GetItem(FLines.GetItem(s)->ItemNo)->StyleNo >= 0 ? 1 : 0);
  };
  auto endOf = [&](int line) {
    int e = ScreenLineEnd(line);
    while (paragraphs && e + 1 < FLines.Count() && !IsDrawLineParaStart(e + 1)) e = ScreenLineEnd(e + 1);
    const TDVDrawLineInfo& d = *FLines.GetItem(e);
    return std::make_pair(e, GetItem(d.ItemNo)->StyleNo >= 0 ? d.Length + 1 : 1);
  };
  const bool forward = FSelEndLine >= anchor;
  const auto a = forward ? startOf(anchor) : endOf(anchor);
  const auto b = forward ? endOf(FSelEndLine) : startOf(FSelEndLine);
  SetSelectionLines(a.first, a.second, b.first, b.second);
}

// Moves the free end to a point in document coordinates, then adjusts both ends to the mode chosen
// by MouseDown. StartState is 0 while the drag is inside the word pressed, 1 once it has left it
// and takes whole words, 2 for single characters and 3 for paragraphs.
void TCustomDVFormattedData::ExtendSelectionTo(int x, int y) {
  int line, offs;
  FindDrawLineAt(x, y, line, offs, false);
  if (line < 0) return;
  const int oldStartLine = FSelStartLine, oldStartOffs = FSelStartOffs;
  const int oldEndLine = FSelEndLine, oldEndOffs = FSelEndOffs;
  FSelEndLine = line;
  FSelEndOffs = offs;
  if (FLineSelecting) {
    WidenSelection(GetDVStyle()->SelectionMode() == dvsmParagraph);
  } else if (FWordRecord && FWordRecord->StartState == 3) {
    // Paragraph mode: whole paragraphs once the selection leaves the first one.
    int anchorPara = FWordRecord->StartLine, endPara = line;
    while (!IsDrawLineParaStart(anchorPara)) --anchorPara;
    while (!IsDrawLineParaStart(endPara)) --endPara;
    if (anchorPara != endPara)
      WidenSelection(true);
    else
      SetSelectionLines(FWordRecord->StartLine, FWordRecord->StartOffs, line, offs);
  } else if (FWordRecord) {
    TWordRecord& w = *FWordRecord;
    auto before = [&](int l, int o, int refLine, int refOffs) { return l < refLine || (l == refLine && o < refOffs); };
    const bool beforeWord = before(line, offs, w.StartLine, w.StartWordStart);
    const bool afterWord = before(w.StartLine, w.StartWordEnd, line, offs);
    if (w.StartState == 0 && (beforeWord || afterWord)) {
      // Leaving the start word takes all of it.
      w.StartState = 1;
      // The anchor goes to the far side of the start word so that the word is covered whole. In
      // "one two three", pressed inside "two" (5 to 8), a drag to offset 10 moves the anchor to 5
      // and the end to 14; a drag to offset 2 gives anchor 8 and end 1.
      FSelStartOffs = beforeWord ? w.StartWordEnd : w.StartWordStart;
    } else if (w.StartState == 1 && !beforeWord && !afterWord) {
      // Coming back into the start word shows that a finer choice is wanted: the anchor returns to
      // the place pressed, and the rest of this drag goes by characters, as nothing leads out of
      // state 2.
      w.StartState = 2;
      FSelStartOffs = w.StartOffs;
    }
    if (w.StartState == 1 && GetItem(FLines.GetItem(line)->ItemNo)->StyleNo >= 0) {
      int ws, we;
      GetWordBounds(line, offs, ws, we);
      if (ws < offs && offs < we) FSelEndOffs = beforeWord ? ws : we;
    }
  }
  // Small moves that end at the same offsets cause neither a repaint nor a select event.
  if (FSelStartLine != oldStartLine || FSelStartOffs != oldStartOffs || FSelEndLine != oldEndLine ||
      FSelEndOffs != oldEndOffs) {
    InvalidateControl();
    DoSelect();
  }
}

void TCustomDVFormattedData::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TDVStyle* sheet = GetDVStyle();
  if (!sheet) return;
  const int docX = x + GetHScrollPos(), docY = y + GetVScrollPos();
  if (FCaptureItem) {
    // The capturing item takes every press until it lets go.
    int left = 0, top = 0;
    GetItemDocPos(GetItemNo(FCaptureItem), left, top);
    FCaptureItem->MouseDown(button, shift, docX - left, docY - top, GetItemNo(FCaptureItem), this);
    return;
  }
  // From here on the order matters: the hover is brought up to date, selections and editors of
  // other items are released, the item under the mouse gets the press, and then the host's event
  // is raised. Buttons other than the left stop after that.
  BeforeCaretMove();
  UpdateHover(x, y);
  int pieceLine = -1, px = 0, py = 0;
  const bool onPiece = PieceAt(docX, docY, pieceLine, px, py);
  TCustomDVItemInfo* item = onPiece ? GetItem(FLines.GetItem(pieceLine)->ItemNo) : nullptr;
  if (!item) {
    ReleaseChosenExcept(nullptr);
  } else if (item != FInnerSelectionItem && item != GetChosenItem()) {
    ReleaseChosenExcept(item);
  }
  const bool itemHandled = item && item->MouseDown(button, shift, px, py, FLines.GetItem(pieceLine)->ItemNo, this);
  DoDVMouseDown(button, shift, item ? FLines.GetItem(pieceLine)->ItemNo : -1, x, y);
  if (button != platform::mbLeft) return;
  const int jump = FindJumpAt(docX, docY);
  // The link's Id is kept rather than its index, so that a release on another piece of the same
  // link still counts as a click on it.
  FPressedJump = jump < 0 ? -1 : FJumps[static_cast<size_t>(jump)].Id;
  const TCustomDVItemInfo* chosen = GetChosenItem();
  if (FCaptureItem || (chosen && chosen->GetInplaceEditor())) {
    // An item works with the press: the document's selection collapses after it.
    if (pieceLine >= 0) SetSelectionLines(pieceLine, 1, pieceLine, 1);
    return;
  }
  if (itemHandled) return;
  // DblClick sets this flag and MouseUp clears it. A press that arrives in between would otherwise
  // collapse the word just selected to a caret.
  if (FWordJustSelected) return;
  const TDVOptions options = GetOptions();
  if ((options & dvoSingleClick) && IsDblClickAssigned()) {
    AnsiString word;
    int itemNo, itemOffs, styleNo;
    if (GetWordAt(docX, docY, word, itemNo, itemOffs, styleNo)) DoDVDblClick(word, styleNo);
  }
  if (!(options & dvoAllowSelection)) return;
  int line, offs;
  FindDrawLineAt(docX, docY, line, offs, false);
  if (line < 0) return;
  // Shift keeps the existing anchor and moves the other end. With no anchor set it acts as a plain
  // press.
  const bool extend = (shift & platform::ssShift) && FSelStartLine >= 0;
  // A press on selected text may be the start of a drag, so the selection isn't collapsed yet. If
  // nothing is dropped, EndDrag puts the caret at FDragPoint, which is why the point is stored
  // before the drag is requested.
  if (!(shift & platform::ssShift) && docX >= GetLeftMargin() && IsInsideSelection(line, offs) && CanStartDrag()) {
    FDragMarked = true;
    FDragPoint = {docX, docY};
    RequestDrag();
    return;
  }
  if (!extend) SetSelectionLines(line, offs, line, offs);
  FSelEndLine = line;
  FSelEndOffs = offs;
  FSelecting = true;
  // The record must exist before WidenSelection or ExtendSelectionTo is called, since both take
  // the anchor from it.
  FWordRecord = std::make_unique<TWordRecord>();
  FWordRecord->StartLine = FSelStartLine;
  FWordRecord->StartOffs = FSelStartOffs;
  if (!extend && docX < GetLeftMargin() && sheet->LineSelectCursor() != -1) {
    FLineSelecting = true;
    WidenSelection(sheet->SelectionMode() == dvsmParagraph);
  } else if (sheet->SelectionMode() == dvsmParagraph) {
    FWordRecord->StartState = 3;
    if (extend) ExtendSelectionTo(docX, docY);
  } else if (sheet->SelectionMode() == dvsmWord && GetItem(FLines.GetItem(FSelStartLine)->ItemNo)->StyleNo >= 0) {
    TWordRecord& w = *FWordRecord;
    GetWordBounds(w.StartLine, w.StartOffs, w.StartWordStart, w.StartWordEnd);
    // Whole-word selecting starts just for a press strictly inside a word. In "one two", offset 6
    // lies between 5 and 8 and gives state 0, while offset 5, at the word's edge, gives 2 and
    // selects by characters.
    w.StartState = w.StartWordStart < w.StartOffs && w.StartOffs < w.StartWordEnd ? 0 : 2;
  } else {
    FWordRecord->StartState = 2;
  }
  AfterSelectionSet(false);
  InvalidateControl();
}

// Both ends are excluded, so a press exactly at an edge of the selection places the caret instead
// of starting a drag.
bool TCustomDVFormattedData::IsInsideSelection(int line, int offs) const {
  if (!HasSelection()) return false;
  int sl, so, el, eo;
  GetNormalizedSelection(sl, so, el, eo);
  const auto after = [](int l1, int o1, int l2, int o2) { return l1 > l2 || (l1 == l2 && o1 > o2); };
  return after(line, offs, sl, so) && after(el, eo, line, offs);
}

// With nothing dropped, the press was a plain click on the selection and its delayed effect
// happens now. FDragPoint is in document coordinates, so scrolling since the press doesn't shift
// it.
void TCustomDVFormattedData::EndDrag(bool dropped) {
  if (!dropped) {
    int line, offs;
    FindDrawLineAt(FDragPoint.X, FDragPoint.Y, line, offs, false);
    if (line >= 0) SetSelectionLines(line, offs, line, offs);
    InvalidateControl();
  }
  FDragMarked = false;
}

void TCustomDVFormattedData::MouseMove(TShiftState shift, int x, int y) {
  if (!GetDVStyle()) return;
  // The drawn figure is taken off before items and links can repaint beneath it, and is moved to
  // the new point at the very end.
  HideXorDrawing();
  const int docX = x + GetHScrollPos(), docY = y + GetVScrollPos();
  if (FCaptureItem) {
    int left = 0, top = 0;
    GetItemDocPos(GetItemNo(FCaptureItem), left, top);
    FCaptureItem->MouseMove(shift, docX - left, docY - top, GetItemNo(FCaptureItem), this);
  } else {
    int line = -1, px = 0, py = 0;
    // While text is being selected no piece is looked up, so the item that had the mouse gets its
    // MouseLeave and the others under the pointer hear nothing until the release.
    const bool piece = !FSelecting && PieceAt(docX, docY, line, px, py);
    const int itemNo = piece ? FLines.GetItem(line)->ItemNo : -1;
    // The item the mouse left hears of it first: what it puts out goes before what lights here.
    SetMouseItem(itemNo);
    UpdateHover(x, y);
    if (FSelecting)
      ExtendSelectionTo(docX, docY);
    else if (piece)
      GetItem(itemNo)->MouseMove(shift, px, py, itemNo, this);
  }
  if (FXorFigure.Registered()) MoveXorDrawing(x, y);
}

void TCustomDVFormattedData::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!GetDVStyle()) return;
  const int docX = x + GetHScrollPos(), docY = y + GetVScrollPos();
  if (FCaptureItem) {
    int left = 0, top = 0;
    GetItemDocPos(GetItemNo(FCaptureItem), left, top);
    FCaptureItem->MouseUp(button, shift, docX - left, docY - top, GetItemNo(FCaptureItem), this);
    return;
  }
  // Read before the release changes the selection. The link test at the end uses it so that
  // finishing a drag over a link doesn't also follow the link.
  const bool hadSelection = HasSelection();
  FWordJustSelected = false;
  if (button == platform::mbLeft && FSelecting) {
    // A release outside the view counts as one at its nearest edge: x = 350 in a view 300 wide
    // becomes 299. The selection thus ends at something in sight.
    const int cx = std::clamp(x, 0, std::max(0, GetViewWidth() - 1));
    const int cy = std::clamp(y, 0, std::max(0, GetViewHeight() - 1));
    ExtendSelectionTo(cx + GetHScrollPos(), cy + GetVScrollPos());
    FSelecting = FLineSelecting = false;
    // The record goes after the last ExtendSelectionTo, which needs it to finish the word or
    // paragraph.
    FWordRecord.reset();
    UpdateHover(x, y);
    AfterSelectionSet(true);
    InvalidateControl();
    DoSelect();
  } else if (button == platform::mbRight && (GetOptions() & dvoRClickDeselects)) {
    int line, offs;
    FindDrawLineAt(docX, docY, line, offs, false);
    int itemNo, itemOffs;
    DrawLinePosToItemPos(line, offs, itemNo, itemOffs);
    if (line >= 0 && !IsPositionSelected(itemNo, itemOffs)) {
      SetSelectionLines(line, offs, line, offs);
      AfterSelectionSet(true);
      InvalidateControl();
      DoSelect();
    }
  }
  int exact = -1, px = 0, py = 0;
  if (PieceAt(docX, docY, exact, px, py)) {
    const int itemNo = FLines.GetItem(exact)->ItemNo;
    GetItem(itemNo)->MouseUp(button, shift, px, py, itemNo, this);
  }
  DoDVMouseUp(button, shift, exact < 0 ? -1 : FLines.GetItem(exact)->ItemNo, x, y);
  if (button == platform::mbRight && IsRightClickAssigned()) {
    AnsiString word;
    int itemNo, itemOffs, styleNo;
    if (GetWordAt(docX, docY, word, itemNo, itemOffs, styleNo)) {
      // The host gets screen coordinates, as a popup menu needs. With no parent control the view
      // coordinates go out unchanged.
      platform::TPoint p{x, y};
      if (platform::TWinControl* control = GetParentControl()) p = control->ClientToScreen(p);
      DoDVRightClick(word, styleNo, p.X, p.Y);
    }
  }
  // A jump needs a press and a release on the same link, a handler and no selection. Raising it
  // here rather than at the press lets the user slide off the link to cancel.
  if (button == platform::mbLeft && FPressedJump >= 0 && IsJumpAssigned() && !hadSelection) {
    const int jump = FindJumpAt(docX, docY);
    if (jump >= 0 && FJumps[static_cast<size_t>(jump)].Id == FPressedJump) DoJump(FirstJumpNo + FPressedJump);
  }
  FPressedJump = -1;
}

void TCustomDVFormattedData::DblClick(int x, int y) {
  const TDVOptions options = GetOptions();
  const bool selectsWord = (options & dvoDblClickSelectsWord) != 0;
  // Goes on if the double click is to select a word or if the host wants the event. Under
  // dvoSingleClick the handler alone isn't reason enough, because MouseDown already raised the
  // event.
  if (!GetDVStyle() || !(selectsWord || (!(options & dvoSingleClick) && IsDblClickAssigned()))) return;
  const int docX = x + GetHScrollPos(), docY = y + GetVScrollPos();
  AnsiString word;
  int itemNo, itemOffs, styleNo;
  const bool found = GetWordAt(docX, docY, word, itemNo, itemOffs, styleNo);
  if (selectsWord && (options & dvoAllowSelection)) {
    int line, offs;
    // The strict search means that a double click beside the text leaves the selection as it was.
    // The bounds below are found the same way as in GetWordAt, so the word selected is the one
    // reported.
    FindDrawLineAt(docX, docY, line, offs, true);
    if (line >= 0) {
      if (GetItem(FLines.GetItem(line)->ItemNo)->StyleNo < 0) {
        SetSelectionLines(line, 0, line, 1);
      } else {
        int ws, we;
        GetWordBounds(line, std::min(offs, FLines.GetItem(line)->Length), ws, we);
        if (we <= ws) GetWordBounds(line, offs, ws, we);
        SetSelectionLines(line, ws, line, we);
      }
      FWordJustSelected = true;
      // The press that came before may have started a selection. Ending it here keeps the next
      // mouse move from dragging the end of the chosen word.
      FSelecting = FLineSelecting = false;
      FWordRecord.reset();
      InvalidateControl();
      DoSelect();
    }
  }
  if (found) DoDVDblClick(word, styleNo);
}

// --- checkpoints ---------------------------------------------------------------------------------

// Checkpoints are in item order, so their tops grow along the list: the walk stops past the band.
void TCustomDVFormattedData::NotifyCheckpointVisibility() {
  // With cpeWhenVisible the first checkpoint inside the band is reported, otherwise the last one
  // at or above its top. For tops 0, 500 and 900 and a band from 600 to 800, the first way finds
  // none and the second finds the one at 500.
  const TCPEventKind kind = GetCPEventKind();
  if (kind == cpeNone || !IsCheckpointVisibleAssigned()) return;
  const int top = GetVScrollPos(), bottom = top + GetViewHeight();
  TDVCPInfo* found = nullptr;
  bool before = true;  // no event checkpoint at or above the band's top (section starts)
  for (TDVCPInfo* cp = CPFirst(); cp; cp = cp->Next) {
    const TCustomDVItemInfo* item = cp->ItemInfo;
    // A checkpoint whose item has no draw line has no position to compare, so the walk ends there.
    if (!item || item->DrawItemNo < 0 || item->DrawItemNo >= FLines.Count()) break;
    const int y = FLines.GetItem(item->DrawItemNo)->Top;
    if (kind == cpeWhenVisible) {
      if (y > bottom) break;
      if (cp->RaiseEvent && y >= top) {
        found = cp;
        break;
      }
    } else {
      if (y > top) break;
      if (cp->RaiseEvent) {
        found = cp;
        before = false;
      }
    }
  }
  // The end of the document has its own checkpoint.
  TDVCPInfo* end = NotAddedCP();
  if (!found && (kind == cpeWhenVisible || before) && end && end->RaiseEvent && FDocumentHeight >= top &&
      FDocumentHeight <= bottom)
    found = end;
  // Scrolling that leaves the same checkpoint current raises nothing. A change to none is reported
  // as well, once, with a null pointer. The field is set before the event, so a nested call from
  // the handler doesn't repeat it.
  if (found == FReportedCP) return;
  FReportedCP = found;
  DoCheckpointVisible(found);
}

// --- copying ---------------------------------------------------------------------------------------

namespace {

// A moveable block of the bytes; EDocViewError "No memory" when none can be had.
platform::HGLOBAL Block(std::string_view bytes) {
  platform::HGLOBAL h = platform::GlobalFromBytes(bytes);
  if (!h) throw EDocViewError(errDVNoMemory);
  return h;
}

// Closes the clipboard however the copy ends.
class TClipboardSession {
public:
  TClipboardSession() { platform::Clipboard()->Open(); }
  ~TClipboardSession() { platform::Clipboard()->Close(); }
  // A copy of the session would close the clipboard a second time.
  TClipboardSession(const TClipboardSession&) = delete;
  TClipboardSession& operator=(const TClipboardSession&) = delete;
};

}  // namespace

std::string TCustomDVFormattedData::RenderSelectionDVF(platform::TColor color, TDVBackground* background) {
  TDVFSaveOptions dvfOptions;
  dvfOptions.SelectionOnly = true;
  dvfOptions.Background = background;
  dvfOptions.Color = color;
  const AnsiString dvf = SaveDVFToString(*this, dvfOptions);
  const uint32_t n = static_cast<uint32_t>(dvf.size());
  std::string block(4, '\0');
  // The length goes in front as four bytes, lowest first, whatever the machine's byte order: 300
  // bytes give 2C 01 00 00. A reader can then find the end of the data even if the memory block
  // holding it is larger.
  for (int i = 0; i < 4; ++i) block[static_cast<size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
  block += dvf;
  return block;
}

std::string TCustomDVFormattedData::RenderSelectionText(bool unicode) {
  std::string text = GetSelectedText(unicode);
  // Clipboard text ends with a zero character, which takes two bytes in the Unicode form.
  text.append(unicode ? 2 : 1, '\0');
  return text;
}

bool TCustomDVFormattedData::RenderSelectionRTF(platform::TColor color, std::string& rtf) {
  platform::TMemoryStream stream;
  // On failure rtf is left untouched, so a caller must look at the result before using it.
  if (!SaveRTFToStream(stream, AnsiString(), nullptr, 0, color, true)) return false;
  rtf.assign(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  return true;
}

bool TCustomDVFormattedData::CopySelection(platform::TColor color, TDVBackground* background) {
  const TDVOptions options = GetOptions();
  constexpr TDVOptions copying = dvoAutoCopyText | dvoAutoCopyUnicodeText | dvoAutoCopyDVF | dvoAutoCopyImage |
                                 dvoAutoCopyRTF;
  // These tests come before the clipboard is opened, so a copy with nothing to offer leaves its
  // present contents alone.
  if ((!(options & copying) && !IsCopyAssigned()) || !HasSelection()) return false;
  platform::TClipboard& clipboard = *platform::Clipboard();
  TClipboardSession session;
  // Clearing comes before DoCopy so that formats added by the host's handler survive. If a block
  // can't be had further down, the exception passes through and the session closes the clipboard
  // on the way out.
  clipboard.Clear();
  DoCopy();
  if (options & dvoAutoCopyDVF) clipboard.SetAsHandle(CF_DVF(), Block(RenderSelectionDVF(color, background)));
  // The system takes Unicode text as the text when both would be offered.
  if ((options & dvoAutoCopyText) && !(options & dvoAutoCopyUnicodeText))
    clipboard.SetAsHandle(platform::CF_TEXT, Block(RenderSelectionText(false)));
  if (options & dvoAutoCopyImage) {
    if (platform::TGraphic* picture = GetSelectedPicture()) {
      try {
        clipboard.Assign(*picture);
      } catch (const platform::Exception&) {
        // A picture the clipboard cannot take is left out.
      }
    }
  }
  if (options & dvoAutoCopyUnicodeText) clipboard.SetAsHandle(platform::CF_UNICODETEXT, Block(RenderSelectionText(true)));
  if (options & dvoAutoCopyRTF) {
    std::string rtf;
    // RTF that could not be written is left out; what went on before stays.
    if (RenderSelectionRTF(color, rtf)) clipboard.SetAsHandle(CF_RTF(), Block(rtf));
  }
  // True means that a copy was made, even if the picture or the RTF had to be left out.
  return true;
}

}  // namespace richdoc
