/*
 * Takes over the drawing of the menus its owner holds by putting handler objects into the items'
 * measure and draw events. SetActive drives this: Hook walks the menus and their items, and Unhook
 * takes this painter's handlers out again. When a menu asks, MeasureItem proposes a size, and
 * DrawItem has ComputeColors fill FWork and FDeepColor for the canvas before it paints background,
 * selection, check mark, glyph and text in that order, each over the last. The drawing helpers
 * read those two fields, so they rely on ComputeColors having run first.
 */
#include "controlkit/menus/XPMenu.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Rounding.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/forms/PopupMenu.h"

namespace controlkit {

using namespace platform;

namespace {

uint8_t Clamp255(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Handler objects carry their painter, so unhooking can tell its own handlers from others.
struct TXPDrawHandler {
  TXPMenu* Painter;
  void operator()(TObject* sender, TCanvas* canvas, TRect rect, bool selected) const {
    if (auto* item = dynamic_cast<TMenuItem*>(sender)) Painter->DrawItem(item, canvas, rect, selected);
  }
};

struct TXPMeasureHandler {
  TXPMenu* Painter;
  void operator()(TObject* sender, TCanvas* canvas, int& width, int& height) const {
    if (auto* item = dynamic_cast<TMenuItem*>(sender)) Painter->MeasureItem(item, canvas, width, height);
  }
};

bool OwnDraw(const TMenuItem* item, const TXPMenu* painter) {
  // target() gives null for an empty event and for a handler of another type. A second painter's
  // handler has the same type, which is why the Painter pointer is compared as well.
  const auto* h = item->OnDrawItem.target<TXPDrawHandler>();
  return h != nullptr && h->Painter == painter;
}

bool OwnMeasure(const TMenuItem* item, const TXPMenu* painter) {
  const auto* h = item->OnMeasureItem.target<TXPMeasureHandler>();
  return h != nullptr && h->Painter == painter;
}

}  // namespace

TColor XPLighten(TColor color, int percent) {
  const int p = std::min(percent, 100);
  const TColor c = ColorToRGB(color);
  // A channel of 55 at 50 percent becomes 55 + 200 * 50 / 100 = 155. Only the upper end of the
  // percentage is capped, so a negative one would darken.
  auto up = [p](int v) { return Clamp255(v + Round((255 - v) * p / 100.0)); };
  return RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c)));
}

TColor XPDarken(TColor color, int n) {
  const TColor c = ColorToRGB(color);
  // With n = 40 a grey of 100 becomes 60, 62, 60. A negative n lightens, which DrawItemText uses
  // for shortcuts.
  return RGB(Clamp255(GetRValue(c) - n), Clamp255(GetGValue(c) - n + 2), Clamp255(GetBValue(c) - n));
}

TColor XPGrey(TColor color, int n) {
  const TColor c = ColorToRGB(color);
  // Channels 30, 60, 90 have a mean of 60, so n = 90 gives 150; white would give 345 and stops at
  // 240.
  const int g = std::min(240, std::min(n, 100) + (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3);
  return RGB(Clamp255(g), Clamp255(g), Clamp255(g));
}

TXPMenu::TXPMenu(TComponent* owner) : TComponent(owner) {
  // Must run before the colours are set, because FSelectFontColor is taken from the loaded font.
  LoadSystemFont();
  FColor = FIconBackColor = FMenuBarColor = FSeparatorColor = clBtnFace;
  FSelectColor = FSelectBorderColor = FCheckedColor = clHighlight;
  FSelectFontColor = FFont.Color();
  FDisabledColor = clInactiveCaption;
}

TXPMenu::~TXPMenu() {
  // The handlers hold a plain pointer to this painter, so none of them may outlive it.
  if (FActive) Unhook();
}

void TXPMenu::LoadSystemFont() {
  // ComputeColors repeats this on every draw while FUseSystemColors is on, so a font given through
  // SetFont lasts only with that switch off.
  FFont.Assign(*MenuFont());
  FFont.SetColor(clMenuText);
  if (FFont.Name() == "MS Sans Serif") FFont.SetName("Tahoma");
}

void TXPMenu::SetActive(bool value) {
  FActive = value;
  // Unhooking first makes a repeated SetActive(true) a full refresh: this painter's old handlers
  // go, and Hook then also reaches menus added in the meantime.
  Unhook();
  if (value) Hook();
}

void TXPMenu::SetOverrideOwnerDraw(bool value) {
  FOverrideOwnerDraw = value;
  // The switch only takes effect inside Hook, so an active painter has to hook again.
  if (FActive) SetActive(true);
}

void TXPMenu::Hook() {
  if (!Owner()) return;
  // Keeps Notification from calling SetActive again for components inserted while the menus are
  // being walked.
  FHooking = true;
  for (int i = 0; i < Owner()->ComponentCount(); ++i)
    if (auto* menu = dynamic_cast<TMenu*>(Owner()->Components(i))) {
      menu->SetOwnerDraw(true);
      HookItem(menu->Items(), FOverrideOwnerDraw);
    }
  FHooking = false;
}

void TXPMenu::Unhook() {
  if (!Owner()) return;
  for (int i = 0; i < Owner()->ComponentCount(); ++i)
    if (auto* menu = dynamic_cast<TMenu*>(Owner()->Components(i))) {
      menu->SetOwnerDraw(false);
      UnhookItem(menu->Items());
    }
}

void TXPMenu::HookItem(TMenuItem* item, bool replace) {
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem* child = item->Items(i);
    // The two events are tested separately, so an item with its own draw handler can still receive
    // the measure handler; IsHooked is false for such an item. The item passed in gets no handlers
    // itself, only those below it.
    if (!child->OnDrawItem || replace) child->OnDrawItem = TXPDrawHandler{this};
    if (!child->OnMeasureItem || replace) child->OnMeasureItem = TXPMeasureHandler{this};
    HookItem(child, replace);
  }
}

void TXPMenu::UnhookItem(TMenuItem* item) {
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem* child = item->Items(i);
    // Handlers that belong to others stay in place, since only this painter's own ones pass the
    // test.
    if (OwnDraw(child, this)) child->OnDrawItem = nullptr;
    if (OwnMeasure(child, this)) child->OnMeasureItem = nullptr;
    UnhookItem(child);
  }
}

bool TXPMenu::IsHooked(const TMenuItem* item) const { return OwnDraw(item, this) && OwnMeasure(item, this); }

void TXPMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // With auto-detection on, a newly inserted menu or item hooks everything again, and it also
  // switches on a painter that was inactive.
  if (operation == opInsert && FAutoDetect && !FHooking &&
      (dynamic_cast<TMenuItem*>(component) || dynamic_cast<TMenu*>(component)))
    SetActive(true);
}

bool TXPMenu::IsBarItem(const TMenuItem* item) const {
  const TMenuItem* parent = item->Parent();
  // A menu's root item has no parent, so an item whose parent is a root sits at the top level; it
  // is a bar item only if that menu is a main menu.
  return parent && !parent->Parent() && dynamic_cast<TMainMenu*>(parent->GetParentMenu()) != nullptr;
}

TSize TXPMenu::GlyphSize(TMenuItem* item) const {
  // Menus here carry no image list: the item's own bitmap is the only glyph.
  TSize size{0, 0};
  if (item->HasBitmap()) size = {item->Bitmap()->Width(), item->Bitmap()->Height()};
  // Outside the bar the icon column is reserved even without a bitmap: with the default width of
  // 24, a 16 pixel glyph counts as 24 and a 32 pixel one stays 32.
  if (!IsBarItem(item)) size.cx = std::max(size.cx, FIconWidth);
  return size;
}

void TXPMenu::ComputeColors(TCanvas* canvas) {
  HDC dc = canvas->Handle();
  // From 16 bits a pixel upwards the blended shades are used; below that, plain standard colours
  // take their place.
  FDeepColor = GetDeviceCaps(dc, BITSPIXEL) > 15;
  TColors& w = FWork;
  w.Color = FColor;
  w.IconBack = FIconBackColor;
  w.Select = FSelectColor;
  if (FDeepColor) {
    w.CheckedArea = XPLighten(FSelectColor, 75);
    w.CheckedAreaSelected = XPLighten(FSelectColor, 50);
    w.MenuBorder = XPDarken(clBtnFace, 90);
    w.MenuShadow = XPDarken(clBtnFace, 76);
  } else {
    w.CheckedArea = clWhite;
    w.CheckedAreaSelected = clSilver;
    w.MenuBorder = w.MenuShadow = clBtnShadow;
  }
  w.SelectBorder = FSelectBorderColor;
  w.SelectFont = FSelectFontColor;
  w.MenuBar = FMenuBarColor;
  w.Disabled = FDisabledColor;
  w.Checked = FCheckedColor;
  w.Separator = FSeparatorColor;
  // The system scheme replaces nearly all the values set above. MenuBorder and MenuShadow are left
  // alone and keep what the colour depth chose.
  if (FUseSystemColors) {
    // Loaded before the next line reads the font's colour for selected text.
    LoadSystemFont();
    w.SelectFont = FFont.Color();
    w.SelectBorder = clHighlight;
    w.Checked = clHighlight;
    if (FDeepColor) {
      w.Color = XPLighten(clBtnFace, 86);
      w.IconBack = XPLighten(clBtnFace, 16);
      w.Select = XPLighten(clHighlight, 68);
      w.MenuBar = clMenu;
      w.Disabled = XPLighten(clBtnShadow, 10);
      w.Separator = XPLighten(clBtnShadow, 25);
      w.CheckedArea = XPLighten(clHighlight, 75);
      w.CheckedAreaSelected = XPLighten(clHighlight, 50);
    } else {
      w.Color = w.Select = clWhite;
      w.IconBack = w.MenuBar = clBtnFace;
      w.Disabled = w.Separator = clBtnShadow;
      w.CheckedArea = w.CheckedAreaSelected = clWhite;
    }
  }
  // Symbolic colours such as clBtnFace are resolved to RGB and then matched to what the device can
  // show, so the helpers can do channel arithmetic on FWork directly.
  for (TColor* c : {&w.Color, &w.IconBack, &w.Select, &w.SelectBorder, &w.SelectFont, &w.MenuBar, &w.Disabled,
                    &w.Checked, &w.Separator, &w.CheckedArea, &w.CheckedAreaSelected, &w.MenuBorder, &w.MenuShadow})
    *c = GetNearestColor(dc, ColorToRGB(*c));
}

void TXPMenu::MeasureItem(TMenuItem* item, TCanvas* canvas, int& width, int& height) {
  if (!FActive) return;
  const bool separator = item->Caption() == "-";
  AnsiString text = separator ? AnsiString() : item->Caption();
  const AnsiString shortcut = Trim(ShortCutToText(item->ShortCut()));
  // The added letters only widen the measured text, leaving a gap between caption and shortcut.
  if (!shortcut.empty()) text += shortcut + "WWW";
  canvas->Font()->Assign(FFont);
  const TSize glyph = GlyphSize(item);
  int w = canvas->TextWidth(text);
  // The ampersand that marks the access key is not drawn as a character, so its width is taken off
  // once.
  if (text.find('&') != AnsiString::npos) w -= canvas->TextWidth("&");
  // The width the menu proposed is a lower bound. Text of 80 pixels beside a 24 pixel column asks
  // for 80 + 24 + 10 = 114.
  width = std::max(width, w + glyph.cx + 10);
  if (separator) {
    // A separator is a thin line whatever the menu proposed.
    height = 4;
    return;
  }
  const int th = canvas->TextHeight(text.empty() ? AnsiString("W") : text);
  // A text height of 16 asks for 16 + 12 = 28 pixels, and a 16 pixel glyph for 20, so the item
  // becomes at least 28 high.
  height = std::max(height, std::max(th + static_cast<int>(Round(0.75 * th)), glyph.cy + 4));
}

void TXPMenu::DrawItem(TMenuItem* item, TCanvas* canvas, TRect rect, bool selected) {
  if (!FActive) return;
  // Done for each item, because the colours depend on the canvas and the properties may have
  // changed since the last draw.
  ComputeColors(canvas);
  const bool separator = item->Caption() == "-";
  const bool bar = IsBarItem(item);
  canvas->Font()->Assign(FFont);
  TRect r = rect;
  r.Bottom += 1;
  const TRect column{r.Left, r.Top, r.Left + FIconWidth, r.Bottom};
  const bool hasImage = item->HasBitmap();
  // A box of 10 x 10 centred in the icon column: with a width of 24 it runs from 7 to 17 pixels
  // from the left.
  const TRect check{column.Left + (FIconWidth - 10) / 2, column.Top + (column.Height() - 10) / 2,
                    column.Left + (FIconWidth - 10) / 2 + 10, column.Top + (column.Height() - 10) / 2 + 10};
  const TSize glyph = GlyphSize(item);
  // The text starts after the icon column, or 4 pixels past a glyph wider than it: a 32 pixel
  // glyph puts it at Left + 36.
  TRect textRect{glyph.cx > FIconWidth ? r.Left + glyph.cx + 4 : column.Right, r.Top, r.Right, r.Bottom};
  if (bar) textRect = r;

  if (bar) {
    canvas->Brush()->SetColor(FWork.MenuBar);
    canvas->FillRect(r);
  } else if (FDeepColor && FGradient) {
    DrawGradient(canvas, {r.Left, r.Top, r.Right + 2, r.Bottom});
  } else if (item->Enabled() || !selected) {
    canvas->Brush()->SetColor(FWork.Color);
    canvas->FillRect(r);
    canvas->Brush()->SetColor(FWork.IconBack);
    canvas->FillRect(column);
  }

  if (selected && FDrawSelect) {
    if (bar) DrawBarSelection(canvas, r);
    else if (item->Enabled()) {
      canvas->Brush()->SetColor(FWork.Select);
      canvas->Pen()->SetStyle(psSolid);
      canvas->Pen()->SetColor(FWork.SelectBorder);
      canvas->Rectangle(r.Left, r.Top + 1, FFlatMenu ? r.Right - 1 : r.Right, r.Bottom - 1);
    }
  }

  // The mark goes before the glyph, so on an item with both it acts as a frame behind the image.
  if (item->Checked()) DrawCheck(canvas, item, check, selected, hasImage);
  if (hasImage) DrawGlyph(canvas, item, column, selected, bar);
  if (separator) {
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(FWork.Separator);
    const int y = textRect.Top + static_cast<int>(Round(textRect.Height() / 2.0));
    canvas->MoveTo(textRect.Left + 7, y);
    canvas->LineTo(textRect.Right, y);
  } else {
    textRect.Left += 5;
    DrawItemText(canvas, item, textRect, selected, bar);
  }
  // Items added since hooking get the handlers as soon as a sibling is drawn.
  if (TMenuItem* parent = item->Parent()) HookItem(parent, false);
}


void TXPMenu::DrawGradient(TCanvas* canvas, const TRect& r) {
  int amount = 0;
  for (int x = r.Left; x < r.Right; ++x) {
    // The shade climbs quickly across the icon column and slowly after it. With a width of 24,
    // offsets 1 to 28 add 3 each and reach 84, then 1 a pixel reaches the cap of 96 at offset 40.
    if (x > r.Left) amount = std::min(96, amount + (x < r.Left + FIconWidth + 5 ? 3 : 1));
    canvas->Brush()->SetColor(XPLighten(FWork.IconBack, amount));
    canvas->FillRect({x, r.Top, x + 1, r.Bottom});
  }
}

void TXPMenu::DrawBarSelection(TCanvas* canvas, const TRect& r) {
  canvas->Brush()->SetColor(FWork.IconBack);
  canvas->FillRect(r);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetColor(FWork.MenuBorder);
  // The outline has only a left, a top and a right side; the bottom stays open. Its right side
  // stops 8 pixels early to leave room for the shadow strips.
  canvas->MoveTo(r.Left, r.Bottom);
  canvas->LineTo(r.Left, r.Top);
  canvas->LineTo(r.Right - 8, r.Top);
  canvas->LineTo(r.Right - 8, r.Bottom);
  // Each strip starts lower, ends further left and is darker than the one before, and is painted
  // over it. The order therefore matters: the darkest strip must come last to stay visible next to
  // the box, with the lighter ones fading out to the right.
  const struct {
    int Top, RightInset, Darken;
  } strips[] = {{0, 0, 10}, {3, 2, 30}, {5, 3, 60}, {6, 5, 100}};
  for (const auto& s : strips) {
    canvas->Brush()->SetColor(XPDarken(FWork.MenuBar, s.Darken));
    canvas->FillRect({r.Right - 7, r.Top + s.Top, r.Right - s.RightInset, r.Bottom});
  }
}

void TXPMenu::DrawCheck(TCanvas* canvas, TMenuItem* item, const TRect& r, bool selected, bool hasImage) {
  canvas->Brush()->SetColor(selected ? FWork.CheckedAreaSelected : FWork.CheckedArea);
  canvas->Pen()->SetStyle(psSolid);
  if (item->RadioItem()) {
    canvas->Pen()->SetColor(FWork.SelectBorder);
    if (hasImage) canvas->RoundRect(r.Left, r.Top, r.Right, r.Bottom, 6, 6);
    else canvas->Ellipse(r);
    return;
  }
  // With an image the filled box is all that is drawn, since the glyph itself takes the place of
  // the tick.
  canvas->Pen()->SetColor(hasImage ? FWork.SelectBorder : FWork.Checked);
  canvas->Rectangle(r);
  if (hasImage) return;
  canvas->Pen()->SetColor(clBlack);
  const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  // These are not rectangles but pairs of points, each a stroke from Left, Top to Right, Bottom.
  // Three short strokes lead down and two long ones lead up, one of them running past the box at
  // the top right.
  const TRect lines[] = {{L + 1, T + 5, L + 4, B - 2}, {L + 2, T + 5, L + 4, B - 3}, {L + 2, T + 4, L + 5, B - 3},
                         {L + 4, B - 3, R + 2, T - 1}, {L + 4, B - 2, R - 2, T + 3}};
  for (const TRect& l : lines) {
    canvas->MoveTo(l.Left, l.Top);
    canvas->LineTo(l.Right, l.Bottom);
  }
}

void TXPMenu::DrawGlyph(TCanvas* canvas, TMenuItem* item, const TRect& column, bool selected, bool bar) {
  const bool enabled = item->Enabled();
  if (selected && !enabled) return;
  TBitmap* bmp = item->Bitmap();
  const int w = bmp->Width(), h = bmp->Height();
  // A glyph that fits is centred and moved one pixel left: 16 pixels in a column of 24 start at
  // Left + 4 - 1 = Left + 3.
  int x = w <= FIconWidth ? column.Left + (FIconWidth - w) / 2 - 1 : column.Left + 2;
  int y = column.Top + 4;
  // The bottom left pixel names the transparent colour; wherever the bitmap has that colour, the
  // background shows through.
  const TColor transparent = bmp->Canvas().Pixels(0, h - 1);
  // Copies the visible pixels one by one and passes each through colourOf, so the greyed,
  // shadowed, faded and plain looks share one loop.
  auto paint = [&](int ox, int oy, auto colourOf) {
    for (int gy = 0; gy < h; ++gy)
      for (int gx = 0; gx < w; ++gx) {
        const TColor p = bmp->Canvas().Pixels(gx, gy);
        if (p != transparent) canvas->SetPixels(ox + gx, oy + gy, colourOf(p));
      }
  };
  if (!enabled) {
    paint(x, y, [](TColor p) { return XPGrey(p, 90); });
  } else if (selected && !bar && !item->Checked()) {
    // For own colours this repeats the 68 percent lightening that ComputeColors applies to the
    // system highlight, so the shadow matches a light selection box.
    const TColor select = FDeepColor && !FUseSystemColors ? XPLighten(FSelectColor, 68) : FWork.Select;
    const TColor shade = XPDarken(select, 50);
    // The glyph rises one pixel up and left while its shadow lands one pixel down and right of the
    // resting place. The shadow is painted first so that the glyph covers it.
    --x;
    --y;
    paint(x + 2, y + 2, [shade](TColor) { return shade; });
    paint(x, y, [](TColor p) { return p; });
  } else if (!selected && !item->Checked() && FDeepColor) {
    paint(x, y, [](TColor p) { return XPLighten(p, 30); });
  } else {
    paint(x, y, [](TColor p) { return p; });
  }
}

void TXPMenu::DrawItemText(TCanvas* canvas, TMenuItem* item, const TRect& r, bool selected, bool bar) {
  const bool enabled = item->Enabled();
  TColor colour = enabled ? FFont.Color() : FWork.Disabled;
  if (selected && enabled) colour = FWork.SelectFont;
  if (selected && bar) {
    const TColor ib = ColorToRGB(FWork.IconBack);
    // The caption sits on the IconBack box that DrawBarSelection filled, so its colour follows
    // that box. A grey of 192 is light enough for the normal font colour; a grey of 55 is not, and
    // the text becomes 55 + 180 = 235.
    colour = (GetRValue(ib) + GetBValue(ib)) / 2 > 150 || GetGValue(ib) > 200 ? FFont.Color() : XPLighten(ib, 90);
  }
  HDC dc = canvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  // Centres one line of text: in a height of 28 a line of 16 starts 6 pixels down.
  const int top = r.Top + (r.Height() - canvas->TextHeight("W")) / 2;
  const AnsiString text = " " + item->Caption();
  auto draw = [&](const AnsiString& s, TRect box, uint32_t flags, TColor c) {
    SetTextColor(dc, ColorToRGB(c));
    DrawText(dc, s.c_str(), static_cast<int>(s.size()), &box, flags | DT_SINGLELINE);
  };
  if (item->Default() && enabled) {
    // Embossed: four darker copies under the caption, shaded from the pixel at the text start.
    const TColor under = canvas->Pixels(r.Left, top);
    const struct {
      int Dx, Dy, WidenRight, Darken;
    } copies[] = {{1, 0, 0, 30}, {0, 2, 1, 30}, {-1, 1, 0, 40}, {1, 1, 0, 60}};
    for (const auto& c : copies)
      draw(text, {r.Left + c.Dx, top + c.Dy, r.Right + c.WidenRight + c.Dx, r.Bottom + c.Dy}, DT_LEFT,
           XPDarken(under, c.Darken));
  }
  if (enabled || !selected) draw(text, {r.Left, top, r.Right, r.Bottom}, DT_LEFT, colour);
  // The shortcut is right-aligned in the same line, ending 10 pixels before the edge. DT_NOPREFIX
  // keeps an ampersand in it literal, and the negative amount makes it lighter than the caption.
  const AnsiString shortcut = ShortCutToText(item->ShortCut());
  if (!shortcut.empty())
    draw(shortcut + " ", {r.Left, top, r.Right - 10, r.Bottom}, DT_RIGHT | DT_NOPREFIX,
         FDeepColor ? XPDarken(colour, -40) : colour);
}

}  // namespace controlkit
