#pragma once
// A pop-up menu shown at a screen point: a top-most window listing the items (sub-menus open
// beside their item). It holds the pointer while open and, without taking the focus, hears the
// keys the focused window gets; a click on an enabled item closes the menu and then runs the
// item's click, a click outside or Escape closes it. The arrows, Enter and an item's access key
// (its letter on either layout, as IsAccessKey reads it) work the menu from the keyboard. Popup returns at once: the menu lives on
// until one of those ends it.
#include <functional>
#include <vector>

#include "platform/ui/forms/Menus.h"

namespace platform {

class TMenuWindow;

enum TPopupAlignment { paLeft, paRight, paCenter };

// The font pop-up menus draw their captions in (tests and themes may change it).
TFont* MenuFont();

class TPopupMenu : public TMenu {
public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;
  std::string ClassName() const override { return "TPopupMenu"; }

  void Popup(int x, int y);
  // Opens the sub-items of an item of any menu instead of this menu's own (a menu bar's entry).
  void Popup(TMenuItem* items, int x, int y);
  // Lights the first enabled item of the deepest open level, as a menu opened from the keyboard
  // shows it: Enter runs that item at once.
  void SelectFirstItem();
  // Closes every open level without running anything.
  void CloseMenu();
  bool IsOpen() const { return !FWindows.empty(); }
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* value) { FPopupComponent = value; }
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool value) { FAutoPopup = value; }
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment value) { FAlignment = value; }
  // The screen rectangle of a shown item (level 0 is the menu, 1 its open sub-menu...); empty
  // when that item is not shown.
  TRect ItemScreenRect(int level, int index) const;
  int OpenLevels() const { return static_cast<int>(FWindows.size()); }

  TNotifyEvent OnPopup;
  // Left on the first level, or Right on an item without sub-items: the menu asks to be replaced
  // by its neighbour (-1 the one before, 1 the one after), as a menu bar's drop-down is.
  std::function<void(int step)> OnStepAside;

private:
  friend class TMenuWindow;
  void OpenLevel(TMenuItem* parent, TPoint at);
  void CloseFrom(size_t level);
  void Picked(TMenuItem* item);
  TMenuWindow* LevelAt(TPoint screen) const;
  // Lends the focused window's keys to the menu while it is open.
  void HookKeys();
  void UnhookKeys();

  std::vector<TMenuWindow*> FWindows;
  std::vector<std::unique_ptr<TMenuWindow>> FClosed;  // kept hidden until the next popup
  TComponent* FPopupComponent = nullptr;
  bool FAutoPopup = true;
  TPopupAlignment FAlignment = paLeft;
  // Handlers of the menu's own windows and of the key hook running right now: while one is,
  // nothing they stand in is freed or replaced.
  int FBusy = 0;
  HWND FHooked = 0;
  WNDPROC FHookedProc;
  bool FMenuKeyDown = false;  // the key held now went to the menu
};

}  // namespace platform
