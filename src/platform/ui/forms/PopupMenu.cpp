#include "platform/ui/forms/PopupMenu.h"

#include <algorithm>

#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/forms/CustomControl.h"
#include "platform/base/ScopeGuard.h"
#include "platform/ui/controls/StdCtrls.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {

namespace {

constexpr int kEdge = 2;          // the raised frame
constexpr int kCheckColumn = 20;  // room for the check mark (and a glyph)
constexpr int kArrowColumn = 16;  // room for the sub-menu arrow
constexpr int kSeparatorHeight = 8;
// Posted to a closed level so the key hook comes off outside the hooked window's procedure.
constexpr UINT WM_UNHOOK_KEYS = WM_APP + 0x3B0;

}  // namespace

TFont* MenuFont() {
  static TFont font;
  return &font;
}

// One open level of a pop-up menu.
class TMenuWindow : public TCustomControl {
public:
  TMenuWindow(TPopupMenu* menu, TMenuItem* parent, size_t level) : TCustomControl(nullptr), FMenu(menu), FLevel(level) {
    SetColor(clMenu);
    FControlStyle &= ~csClickEvents;
    for (int i = 0; i < parent->Count(); ++i)
      if (parent->Items(i)->Visible()) FShown.push_back(parent->Items(i));
  }
  std::string ClassName() const override { return "TMenuWindow"; }
  bool CanFocus() const override { return false; }

  // Measures every item and places the window at a screen point, kept on the screen.
  void Place(TPoint at) {
    FHeights.clear();
    int width = 0, height = 0;
    for (TMenuItem* item : FShown) {
      int w = 0, h = 0;
      Measure(item, w, h);
      FHeights.push_back(h);
      width = std::max(width, w);
      height += h;
    }
    width += 2 * kEdge;
    height += 2 * kEdge;
    const TSize screen = WindowSystem().Screen().Size();
    at.X = std::clamp(at.X, 0, std::max(0, screen.cx - width));
    at.Y = std::clamp(at.Y, 0, std::max(0, screen.cy - height));
    SetBounds(at.X, at.Y, width, height);
    SetWindowPos(Handle(), HWND_TOPMOST, at.X, at.Y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  }

  TRect ItemRect(int index) const {
    if (index < 0 || index >= static_cast<int>(FShown.size())) return {};
    int top = kEdge;
    for (int i = 0; i < index; ++i) top += FHeights[static_cast<size_t>(i)];
    return {kEdge, top, Width() - kEdge, top + FHeights[static_cast<size_t>(index)]};
  }
  int ItemAt(TPoint p) const {
    for (int i = 0; i < static_cast<int>(FShown.size()); ++i)
      if (ItemRect(i).Contains(p)) return i;
    return -1;
  }
  int Selected() const { return FSelected; }
  void Select(int index) {
    if (index == FSelected) return;
    FSelected = index;
    Invalidate();
  }
  // Lights the first enabled item, as a level opened from the keyboard shows it: Enter or a step
  // goes on from there. A level with nothing enabled lights nothing.
  void SelectFirst() {
    for (int i = 0; i < static_cast<int>(FShown.size()); ++i)
      if (!FShown[static_cast<size_t>(i)]->IsLine() && FShown[static_cast<size_t>(i)]->Enabled()) {
        Select(i);
        return;
      }
  }
  // Moves the selection by a step to the next non-separator item.
  void Step(int delta) {
    const int n = static_cast<int>(FShown.size());
    if (n == 0) return;
    int i = FSelected;
    for (int tries = 0; tries < n; ++tries) {
      i = i < 0 ? (delta > 0 ? 0 : n - 1) : (i + delta + n) % n;
      if (!FShown[static_cast<size_t>(i)]->IsLine()) {
        Select(i);
        return;
      }
    }
  }
  TMenuItem* Item(int index) const { return index >= 0 && index < static_cast<int>(FShown.size()) ? FShown[static_cast<size_t>(index)] : nullptr; }

  // Runs the item, or opens its sub-menu (lit at its first item when the keyboard opened it).
  void Activate(int index, bool fromKeyboard) {
    TMenuItem* item = Item(index);
    if (!item || item->IsLine() || !item->Enabled()) return;
    if (item->Count() > 0) {
      FMenu->CloseFrom(FLevel + 1);
      const TRect r = ItemRect(index);
      FMenu->OpenLevel(item, ClientToScreen({Width() - kEdge, r.Top - kEdge}));
      if (fromKeyboard) FMenu->FWindows.back()->SelectFirst();
      return;
    }
    FMenu->Picked(item);
  }

  void WndProc(TMessage& message) override {
    ++FMenu->FBusy;
    TScopeGuard busy([menu = FMenu] { --menu->FBusy; });
    switch (message.Msg) {
      case WM_MOUSEMOVE: {
        const int index = ItemAt(LParamToPoint(message.LParam));
        if (index >= 0) Select(index);
        return;
      }
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN: {
        // A press outside every open level closes the whole menu.
        const TPoint screen = ClientToScreen(LParamToPoint(message.LParam));
        if (!FMenu->LevelAt(screen)) FMenu->CloseMenu();
        return;
      }
      case WM_LBUTTONUP:
      case WM_RBUTTONUP: {
        const TPoint screen = ClientToScreen(LParamToPoint(message.LParam));
        if (TMenuWindow* owner = FMenu->LevelAt(screen)) owner->Activate(owner->ItemAt(owner->ScreenToClient(screen)), false);
        return;
      }
      case WM_KEYDOWN:
        Key(static_cast<WORD>(message.WParam));
        return;
      case WM_CHAR:
        return;
      case WM_UNHOOK_KEYS:
        // Runs inside this window's handler, not the hooked one's.
        --FMenu->FBusy;
        if (!FMenu->IsOpen()) FMenu->UnhookKeys();
        ++FMenu->FBusy;
        return;
      default:
        break;
    }
    TCustomControl::WndProc(message);
  }

  void Key(WORD key) {
    TMenuWindow* top = FMenu->FWindows.back();
    if (top != this) {
      top->Key(key);
      return;
    }
    switch (key) {
      case VK_ESCAPE:
        if (FLevel == 0) FMenu->CloseMenu();
        else FMenu->CloseFrom(FLevel);
        break;
      case VK_UP: Step(-1); break;
      case VK_DOWN: Step(1); break;
      case VK_LEFT:
        if (FLevel > 0) FMenu->CloseFrom(FLevel);
        else if (FMenu->OnStepAside) FMenu->OnStepAside(-1);
        break;
      case VK_RIGHT:
        if (TMenuItem* item = Item(FSelected); item && item->Count() > 0) Activate(FSelected, true);
        else if (FMenu->OnStepAside) FMenu->OnStepAside(1);
        break;
      case VK_RETURN:
      case VK_SPACE: Activate(FSelected, true); break;
      default:
        // An access key picks the item whose caption marks it.
        for (int i = 0; i < static_cast<int>(FShown.size()); ++i)
          if (IsAccessKey(FShown[static_cast<size_t>(i)]->Caption(), key)) {
            Select(i);
            Activate(i, true);
            return;
          }
    }
  }

protected:
  void CreateParams(TCreateParams& params) override {
    TCustomControl::CreateParams(params);
    params.Style = WS_POPUP;
    // A click on an item must leave the activation where it was: the window that opened the menu
    // may close itself when it loses it.
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    params.WndParent = 0;
    params.WindowClass.style |= CS_SAVEBITS;
  }

  void Paint() override {
    HDC dc = Canvas()->Handle();
    TRect frame = ClientRect();
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FillSolid(dc, frame, clMenu);
    const bool ownerDraw = FMenu->OwnerDraw();
    for (int i = 0; i < static_cast<int>(FShown.size()); ++i) {
      TMenuItem* item = FShown[static_cast<size_t>(i)];
      const TRect r = ItemRect(i);
      const bool selected = i == FSelected;
      if (ownerDraw && item->OnDrawItem) {
        PrepareFont();
        item->OnDrawItem(item, Canvas(), r, selected);
        continue;
      }
      DrawItem(dc, item, r, selected);
    }
  }

private:
  void PrepareFont() {
    Canvas()->Font()->Assign(*MenuFont());
    Canvas()->RequiredState(TCanvas::csHandleValid | TCanvas::csFontValid);
  }

  void Measure(TMenuItem* item, int& width, int& height) {
    PrepareFont();
    const AnsiString caption = StripHotkey(item->Caption());
    const AnsiString shortcut = ShortCutToText(item->ShortCut());
    width = kCheckColumn + Canvas()->TextWidth(caption) + kArrowColumn;
    if (!shortcut.empty()) width += Canvas()->TextWidth(shortcut) + 16;
    height = item->IsLine() ? kSeparatorHeight : Canvas()->TextHeight("Wy") + 4;
    if (FMenu->OwnerDraw() && item->OnMeasureItem) {
      item->OnMeasureItem(item, Canvas(), width, height);
      // As the desktop's menus do, an owner-drawn item gets a check mark's width more than it asks
      // for: painters measure their text to the pixel and would otherwise touch the border.
      width += GetSystemMetrics(SM_CXMENUCHECK) - 1;
    }
  }

  void DrawItem(HDC dc, TMenuItem* item, const TRect& r, bool selected) {
    if (item->IsLine()) {
      const int y = r.Top + r.Height() / 2 - 1;
      FillSolid(dc, {r.Left + 1, y, r.Right - 1, y + 1}, clBtnShadow);
      FillSolid(dc, {r.Left + 1, y + 1, r.Right - 1, y + 2}, clBtnHighlight);
      return;
    }
    const bool lit = selected && item->Enabled();
    if (selected) FillSolid(dc, r, clHighlight);
    const TColor text = !item->Enabled() ? clGrayText : lit ? clHighlightText : clMenuText;
    if (item->Checked()) {
      if (item->RadioItem()) FillSolid(dc, {r.Left + 7, r.Top + r.Height() / 2 - 3, r.Left + 13, r.Top + r.Height() / 2 + 3}, text);
      else DrawCheckMark(dc, {r.Left, r.Top, r.Left + kCheckColumn, r.Bottom}, text);
    }
    PrepareFont();
    const TRect textRect{r.Left + kCheckColumn, r.Top, r.Right - kArrowColumn, r.Bottom};
    // Disabled items are embossed: a light copy one pixel down and right under the grey text.
    if (!item->Enabled() && !selected) DrawCaption(dc, item->Caption(), textRect.Offset(1, 1), DT_LEFT | DT_VCENTER | DT_SINGLELINE, clBtnHighlight);
    DrawCaption(dc, item->Caption(), textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE, text);
    const AnsiString shortcut = ShortCutToText(item->ShortCut());
    if (!shortcut.empty()) DrawCaption(dc, shortcut, textRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, text);
    if (item->Count() > 0) DrawArrow(dc, {r.Right - kArrowColumn, r.Top, r.Right, r.Bottom}, 3, text);
  }

  TPopupMenu* FMenu;
  size_t FLevel;
  std::vector<TMenuItem*> FShown;
  std::vector<int> FHeights;
  int FSelected = -1;
};

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

TPopupMenu::~TPopupMenu() {
  CloseMenu();
  UnhookKeys();
}

void TPopupMenu::Popup(int x, int y) { Popup(Items(), x, y); }

void TPopupMenu::Popup(TMenuItem* items, int x, int y) {
  CloseMenu();
  if (FBusy == 0) {
    UnhookKeys();
    FClosed.clear();
  }
  if (OnPopup) OnPopup(this);
  if (items->Count() == 0) return;
  OpenLevel(items, {x, y});
  if (!FHooked) HookKeys();
}

void TPopupMenu::HookKeys() {
  FHooked = GetFocus();
  FMenuKeyDown = false;
  if (!FHooked) return;
  FHookedProc = GetWindowProc(FHooked);
  SetWindowProc(FHooked, [this](HWND hwnd, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
    const bool keyDown = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
    const bool character = msg == WM_CHAR || msg == WM_SYSCHAR || msg == WM_UNICHAR;
    if (keyDown) FMenuKeyDown = IsOpen();
    else if (msg == WM_KEYUP || msg == WM_SYSKEYUP) FMenuKeyDown = false;
    // The characters of a key the menu took are the menu's too, also when that key closed it: the
    // access key of an item would otherwise be typed into the document the item just changed.
    if (IsOpen() && (keyDown || character)) {
      ++FBusy;
      if (keyDown) FWindows.back()->Key(static_cast<WORD>(w));
      --FBusy;
      return 0;
    }
    if (character && FMenuKeyDown) return 0;
    return CallWindowProc(FHookedProc, hwnd, msg, w, l);
  });
}

void TPopupMenu::UnhookKeys() {
  if (FBusy > 0) return;
  if (FHooked && IsWindow(FHooked)) SetWindowProc(FHooked, FHookedProc);
  FHooked = 0;
  FHookedProc = nullptr;
}

void TPopupMenu::SelectFirstItem() {
  if (!FWindows.empty()) FWindows.back()->SelectFirst();
}

void TPopupMenu::OpenLevel(TMenuItem* parent, TPoint at) {
  auto* window = new TMenuWindow(this, parent, FWindows.size());
  FWindows.push_back(window);
  window->Place(at);
  if (FWindows.size() == 1) {
    if (FAlignment == paRight) at.X -= window->Width();
    else if (FAlignment == paCenter) at.X -= window->Width() / 2;
    if (FAlignment != paLeft) window->Place(at);
  }
  // The deepest level hears the pointer.
  SetCapture(window->Handle());
}

void TPopupMenu::CloseFrom(size_t level) {
  while (FWindows.size() > level) {
    TMenuWindow* window = FWindows.back();
    FWindows.pop_back();
    if (GetCapture() == window->Handle()) ReleaseCapture();
    ShowWindow(window->Handle(), SW_HIDE);
    // It may be closing from inside its own handler: freed at the next popup or with the menu.
    FClosed.emplace_back(window);
  }
  if (!FWindows.empty()) SetCapture(FWindows.back()->Handle());
}

void TPopupMenu::CloseMenu() {
  if (FWindows.empty()) return;
  CloseFrom(0);
  if (FHooked && !FClosed.empty()) PostMessage(FClosed.back()->Handle(), WM_UNHOOK_KEYS, 0, 0);
}

void TPopupMenu::Picked(TMenuItem* item) {
  CloseMenu();
  item->Click();
}

TMenuWindow* TPopupMenu::LevelAt(TPoint screen) const {
  for (auto it = FWindows.rbegin(); it != FWindows.rend(); ++it)
    if ((*it)->BoundsRect().Contains(screen)) return *it;
  return nullptr;
}

TRect TPopupMenu::ItemScreenRect(int level, int index) const {
  if (level < 0 || level >= static_cast<int>(FWindows.size())) return {};
  const TMenuWindow* w = FWindows[static_cast<size_t>(level)];
  const TRect r = w->ItemRect(index);
  if (r.IsEmpty()) return {};
  return r.Offset(w->Left(), w->Top());
}

}  // namespace platform
