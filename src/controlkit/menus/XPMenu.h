#pragma once
// Owner-draws every menu of its form in a flat style: an icon column, a selection box, shaded
// glyphs, check marks, separators and right-aligned shortcuts.
#include <memory>

#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/Font.h"
#include "platform/ui/forms/Component.h"
#include "platform/ui/forms/Menus.h"

namespace controlkit {

// The painter's colour arithmetic on explicit colours.
// Each channel moves p percent (capped at 100) of its way to 255.
platform::TColor XPLighten(platform::TColor color, int percent);
// Red and blue less n, green less n - 2, each kept in 0..255.
platform::TColor XPDarken(platform::TColor color, int n);
// A grey of min(n, 100) plus the channels' mean, at most 240.
platform::TColor XPGrey(platform::TColor color, int n);

class TXPMenu : public platform::TComponent {
public:
  explicit TXPMenu(platform::TComponent* owner);
  ~TXPMenu() override;
  std::string ClassName() const override { return "TXPMenu"; }

  bool Active() const { return FActive; }
  // Hooks (after unhooking) or unhooks the owner's menus.
  void SetActive(bool value);
  bool AutoDetect() const { return FAutoDetect; }
  void SetAutoDetect(bool value) { FAutoDetect = value; }
  platform::TFont* Font() { return &FFont; }
  void SetFont(const platform::TFont& value) { FFont.Assign(value); }
  platform::TColor Color() const { return FColor; }
  void SetColor(platform::TColor value) { FColor = value; }
  platform::TColor IconBackColor() const { return FIconBackColor; }
  void SetIconBackColor(platform::TColor value) { FIconBackColor = value; }
  platform::TColor MenuBarColor() const { return FMenuBarColor; }
  void SetMenuBarColor(platform::TColor value) { FMenuBarColor = value; }
  platform::TColor SelectColor() const { return FSelectColor; }
  void SetSelectColor(platform::TColor value) { FSelectColor = value; }
  platform::TColor SelectBorderColor() const { return FSelectBorderColor; }
  void SetSelectBorderColor(platform::TColor value) { FSelectBorderColor = value; }
  platform::TColor SelectFontColor() const { return FSelectFontColor; }
  void SetSelectFontColor(platform::TColor value) { FSelectFontColor = value; }
  platform::TColor DisabledColor() const { return FDisabledColor; }
  void SetDisabledColor(platform::TColor value) { FDisabledColor = value; }
  platform::TColor SeparatorColor() const { return FSeparatorColor; }
  void SetSeparatorColor(platform::TColor value) { FSeparatorColor = value; }
  platform::TColor CheckedColor() const { return FCheckedColor; }
  void SetCheckedColor(platform::TColor value) { FCheckedColor = value; }
  int IconWidth() const { return FIconWidth; }
  void SetIconWidth(int value) { FIconWidth = value; }
  bool DrawSelect() const { return FDrawSelect; }
  void SetDrawSelect(bool value) { FDrawSelect = value; }
  bool UseSystemColors() const { return FUseSystemColors; }
  void SetUseSystemColors(bool value) { FUseSystemColors = value; }
  bool OverrideOwnerDraw() const { return FOverrideOwnerDraw; }
  void SetOverrideOwnerDraw(bool value);
  bool Gradient() const { return FGradient; }
  void SetGradient(bool value) { FGradient = value; }
  bool FlatMenu() const { return FFlatMenu; }
  void SetFlatMenu(bool value) { FFlatMenu = value; }

  // The handlers hooked into the items.
  void MeasureItem(platform::TMenuItem* item, platform::TCanvas* canvas, int& width, int& height);
  void DrawItem(platform::TMenuItem* item, platform::TCanvas* canvas, platform::TRect rect, bool selected);
  // The item carries this painter's handlers.
  bool IsHooked(const platform::TMenuItem* item) const;

protected:
  void Notification(platform::TComponent* component, platform::TOperation operation) override;

private:
  struct TColors {
    platform::TColor Color, IconBack, Select, SelectBorder, SelectFont, MenuBar, Disabled, Checked, Separator;
    platform::TColor CheckedArea, CheckedAreaSelected, MenuBorder, MenuShadow;
  };

  void Hook();
  void Unhook();
  // Gives the handlers to the items below item that have none (to every one with replace).
  void HookItem(platform::TMenuItem* item, bool replace);
  void UnhookItem(platform::TMenuItem* item);
  void LoadSystemFont();
  void ComputeColors(platform::TCanvas* canvas);
  bool IsBarItem(const platform::TMenuItem* item) const;
  platform::TSize GlyphSize(platform::TMenuItem* item) const;
  void DrawGradient(platform::TCanvas* canvas, const platform::TRect& r);
  void DrawBarSelection(platform::TCanvas* canvas, const platform::TRect& r);
  void DrawCheck(platform::TCanvas* canvas, platform::TMenuItem* item, const platform::TRect& r, bool selected, bool hasImage);
  void DrawGlyph(platform::TCanvas* canvas, platform::TMenuItem* item, const platform::TRect& column, bool selected, bool bar);
  void DrawItemText(platform::TCanvas* canvas, platform::TMenuItem* item, const platform::TRect& r, bool selected, bool bar);

  bool FActive = false;
  bool FAutoDetect = false;
  platform::TFont FFont;
  platform::TColor FColor;
  platform::TColor FIconBackColor;
  platform::TColor FMenuBarColor;
  platform::TColor FSelectColor;
  platform::TColor FSelectBorderColor;
  platform::TColor FSelectFontColor;
  platform::TColor FDisabledColor;
  platform::TColor FSeparatorColor;
  platform::TColor FCheckedColor;
  int FIconWidth = 24;
  bool FDrawSelect = true;
  bool FUseSystemColors = true;
  bool FOverrideOwnerDraw = false;
  bool FGradient = false;
  bool FFlatMenu = false;
  bool FDeepColor = true;
  bool FHooking = false;
  TColors FWork{};
};

}  // namespace controlkit
