/*
 * Gives the standard controls their common behaviour: repainting on changes of focus, text or
 * enabled state, taking the focus on a click, passing it on with Tab and measuring text in their
 * own font. The focus helpers flatten the tree of child controls into a list of tab stops and pick
 * from it. The remaining functions turn scroll requests into positions and paint button faces,
 * arrows and captions.
 */
#include "platform/ui/controls/StdCtrls.h"

#include <algorithm>
#include <vector>

#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/WinApi.h"

namespace platform {

TStdControl::TStdControl(TComponent* owner) : TCustomControl(owner) {
  SetTabStop(true);
  SetParentColor(false);
}

void TStdControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
      Invalidate();
      break;
    case WM_GETDLGCODE:
      // Claims arrows and characters for the control. Tab is not claimed here, since KeyDown
      // handles it.
      message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The focus moves before the base class sees the click.
      if (CanFocus() && !Focused()) SetFocus();
      break;
    default:
      break;
  }
  TCustomControl::WndProc(message);
}

void TStdControl::KeyDown(WORD& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  // Ctrl+Tab and Alt+Tab are left alone; Shift only reverses the direction.
  if (key == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
    SelectNextControl(this, !(shift & ssShift));
    key = 0;
  }
}

HDC TStdControl::PrepareCanvas() {
  // Copied on each call, so a font changed since the last one takes effect before the DC is handed
  // out.
  Canvas()->Font()->Assign(*Font());
  Canvas()->RequiredState(TCanvas::csHandleValid | TCanvas::csFontValid);
  return Canvas()->Handle();
}

int TStdControl::TextWidth(const AnsiString& text) {
  PrepareCanvas();
  return Canvas()->TextWidth(text);
}

int TStdControl::LineHeight() {
  PrepareCanvas();
  // At least 1, so a caller can divide a height by it.
  return std::max(1, Canvas()->TextHeight("Wy"));
}

TColor TStdControl::TextColor() const { return Enabled() ? Font()->Color() : clGrayText; }

namespace {

// Lists a control before its own children, in the order of Controls. A hidden control drops its
// whole subtree, but a visible one that is no tab stop is still searched.
void CollectTabStops(TWinControl* parent, std::vector<TWinControl*>& out) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(parent->Controls(i));
    if (!child || !child->Visible()) continue;
    if (child->TabStop() && child->CanFocus()) out.push_back(child);
    CollectTabStops(child, out);
  }
}

}  // namespace

TWinControl* SelectNextControl(TWinControl* from, bool forward) {
  TWinControl* root = from->GetParentForm();
  // Outside a form the topmost ancestor stands in as the root of the search.
  if (!root) {
    root = from;
    while (root->Parent()) root = root->Parent();
  }
  std::vector<TWinControl*> stops;
  CollectTabStops(root, stops);
  if (stops.empty()) return nullptr;
  auto it = std::find(stops.begin(), stops.end(), from);
  size_t index = 0;
  if (it == stops.end()) {
    // The starting control may be missing from the list, for instance when it is no tab stop; the
    // search then enters at the near end.
    index = forward ? 0 : stops.size() - 1;
  } else {
    const size_t at = static_cast<size_t>(it - stops.begin());
    // Adding the size first keeps the unsigned index from going below zero: with three stops,
    // going back from 0 gives (0 + 3 - 1) % 3 = 2.
    index = forward ? (at + 1) % stops.size() : (at + stops.size() - 1) % stops.size();
  }
  stops[index]->SetFocus();
  return stops[index];
}

TWinControl* FirstTabStop(TWinControl* parent) {
  std::vector<TWinControl*> stops;
  CollectTabStops(parent, stops);
  return stops.empty() ? nullptr : stops.front();
}

int ScrollRequestTarget(WPARAM request, int current, int line, int page, int last) {
  switch (LOWORD(request)) {
    case SB_LINEUP: return current - line;
    case SB_LINEDOWN: return current + line;
    case SB_PAGEUP: return current - page;
    case SB_PAGEDOWN: return current + page;
    case SB_THUMBTRACK:
    // The position travels in the high word and is read as signed 16 bits, so 0xFFFF means -1 and
    // 32767 is the largest value.
    case SB_THUMBPOSITION: return static_cast<int16_t>(HIWORD(request));
    case SB_TOP: return 0;
    case SB_BOTTOM: return last;
    default: return current;
  }
}

void FillSolid(HDC dc, const TRect& r, TColor color) { dc->FillDeviceRect(dc->LPtoDP(r), ColorToRGB(color)); }

void DrawButtonFace(HDC dc, TRect r, bool pressed) {
  if (pressed) {
    // Each fill covers the inside of the one before, leaving a dark frame one pixel wide and a
    // shadow line along the top and left only.
    FillSolid(dc, r, cl3DDkShadow);
    r = r.Inflate(-1, -1);
    FillSolid(dc, r, clBtnShadow);
    r = {r.Left + 1, r.Top + 1, r.Right, r.Bottom};
    FillSolid(dc, r, clBtnFace);
    return;
  }
  // BF_ADJUST shrinks r to the inside of the edge, so the fill below does not paint over it.
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  FillSolid(dc, r, clBtnFace);
}

void DrawArrow(HDC dc, const TRect& r, int direction, TColor color) {
  // A 16 by 16 button gives size 4: lines of 1, 3, 5 and 7 pixels, starting at the tip for up and
  // left and at the base for down and right.
  const int size = std::max(2, std::min(r.Width(), r.Height()) / 4);
  const TPoint c{r.Left + r.Width() / 2, r.Top + r.Height() / 2};
  for (int i = 0; i < size; ++i) {
    const int half = size - 1 - i;
    TRect line;
    if (direction == 0) line = {c.X - i, c.Y - size / 2 + i, c.X + i + 1, c.Y - size / 2 + i + 1};
    else if (direction == 1) line = {c.X - half, c.Y - size / 2 + i, c.X + half + 1, c.Y - size / 2 + i + 1};
    else if (direction == 2) line = {c.X - size / 2 + i, c.Y - i, c.X - size / 2 + i + 1, c.Y + i + 1};
    else line = {c.X - size / 2 + i, c.Y - half, c.X - size / 2 + i + 1, c.Y + half + 1};
    FillSolid(dc, line, color);
  }
}

void DrawCaption(HDC dc, const AnsiString& text, TRect r, uint32_t format, TColor color) {
  if (text.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(color));
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

}  // namespace platform
