#pragma once
// Menu items and menus. An item has a caption ("&" marks its access key, "-" makes a separator),
// check and enabled state, a click event and, for owner drawing, measure and draw events; items
// hold their sub-items and free them. TMenu is the root of a tree; TMainMenu marks a form's menu
// bar, which a TMenuBar (MenuBar.h) shows.
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/Component.h"
#include "platform/ui/forms/ControlTypes.h"

namespace platform {

class TMenu;
class TMenuItem;

using TShortCut = uint16_t;
using TMenuDrawItemEvent = std::function<void(TObject* sender, TCanvas* canvas, TRect rect, bool selected)>;
using TMenuMeasureItemEvent = std::function<void(TObject* sender, TCanvas* canvas, int& width, int& height)>;

// "Ctrl+S", "Shift+Del", "F5": the text shown right of an item's caption.
AnsiString ShortCutToText(TShortCut shortCut);
TShortCut ShortCut(WORD key, TShiftState shift);
// The caption without its "&" marks ("&&" stays as one "&").
AnsiString StripHotkey(const AnsiString& caption);
// Whether the key (a virtual key code) is the access key the caption marks: the key's Latin letter
// or digit, or the Russian letter on that key, so a menu answers the same key on either layout.
// Only the letter and digit keys have codes that are their characters; the codes of the others
// (F1 to F11, the keypad's) would read as lower-case letters.
bool IsAccessKey(const AnsiString& caption, WORD key);

class TMenuItem : public TComponent {
public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;
  std::string ClassName() const override { return "TMenuItem"; }

  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& value) { FCaption = value; }
  bool IsLine() const { return FCaption == "-"; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool value) { FRadioItem = value; }
  uint8_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(uint8_t value) { FGroupIndex = value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  bool Default() const { return FDefault; }
  void SetDefault(bool value) { FDefault = value; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value) { FShortCut = value; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value) { FImageIndex = value; }
  // The item's own glyph, made on first use.
  TBitmap* Bitmap();
  bool HasBitmap() const { return FBitmap != nullptr && !FBitmap->Empty(); }
  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& value) { FHint = value; }

  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int index) const;
  TMenuItem* operator[](int index) const { return Items(index); }
  TMenuItem* Parent() const { return FParent; }
  // The menu whose tree holds the item (null for a loose item).
  TMenu* GetParentMenu() const;
  int MenuIndex() const;
  void Add(TMenuItem* item) { Insert(Count(), item); }
  void Insert(int index, TMenuItem* item);
  // Takes the item out without freeing it.
  void Remove(TMenuItem* item);
  void Delete(int index);
  void Clear();
  int IndexOf(const TMenuItem* item) const;
  TMenuItem* Find(const AnsiString& caption) const;

  virtual void Click();

  TNotifyEvent OnClick;
  TMenuDrawItemEvent OnDrawItem;
  TMenuMeasureItemEvent OnMeasureItem;

private:
  friend class TMenu;
  AnsiString FCaption;
  bool FChecked = false;
  bool FRadioItem = false;
  uint8_t FGroupIndex = 0;
  bool FEnabled = true;
  bool FVisible = true;
  bool FDefault = false;
  TShortCut FShortCut = 0;
  int FImageIndex = -1;
  std::unique_ptr<TBitmap> FBitmap;
  AnsiString FHint;
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on the root item only
};

class TMenu : public TComponent {
public:
  explicit TMenu(TComponent* owner);
  ~TMenu() override;
  std::string ClassName() const override { return "TMenu"; }
  TMenuItem* Items() const { return FItems; }
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool value) { FOwnerDraw = value; }
  // Runs the enabled, visible item whose shortcut the key makes; false when none has it.
  bool IsShortCut(WORD key, TShiftState shift);

private:
  TMenuItem* FItems;
  bool FOwnerDraw = false;
};

class TMainMenu : public TMenu {
public:
  explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
  std::string ClassName() const override { return "TMainMenu"; }
};

}  // namespace platform
