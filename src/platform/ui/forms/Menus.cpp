/*
 * Keeps menus as trees of TMenuItem and matches keys against them. TMenu makes a root item that
 * points back to it, and the entries hang below through Insert and Remove, which keep FItems and
 * FParent in step. ShortCut packs a key and its modifiers into one value, which TMenu::IsShortCut
 * looks up in the tree and ShortCutToText spells out. StripHotkey and IsAccessKey read the & marks
 * in captions.
 */
#include "platform/ui/forms/Menus.h"

#include <algorithm>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/ui/windows/SystemMetrics.h"

namespace platform {

// A single & is dropped and a doubled one stands for itself: "&Save && Exit" gives "Save & Exit".
AnsiString StripHotkey(const AnsiString& caption) {
  AnsiString out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&';
      else continue;
      ++i;
      continue;
    }
    out += caption[i];
  }
  return out;
}

namespace {

// The Russian letters (code page 1251, upper case) on the keys A to Z of the Russian layout.
constexpr const char* kRussianLettersOnAToZ = "\xD4\xC8\xD1\xC2\xD3\xC0\xCF\xD0\xD8\xCE\xCB\xC4\xDC\xD2\xD9\xC7\xC9\xCA\xDB\xC5\xC3\xCC\xD6\xD7\xCD\xDF";

}  // namespace

bool IsAccessKey(const AnsiString& caption, WORD key) {
  const bool letter = key >= 'A' && key <= 'Z';
  if (!letter && !(key >= '0' && key <= '9')) return false;
  // The first "&" not doubled marks the letter after it.
  size_t amp = caption.find('&');
  while (amp != AnsiString::npos && amp + 1 < caption.size() && caption[amp + 1] == '&') amp = caption.find('&', amp + 2);
  // No mark, or an & at the very end, means no access key. In "A&&B&C" the search skips the pair
  // and finds C.
  if (amp == AnsiString::npos || amp + 1 >= caption.size()) return false;
  const uint8_t marked = Cp1251UpperChar(static_cast<uint8_t>(caption[amp + 1]));
  // A letter key matches its Latin letter or the table entry at key - 'A', so C looks at index 2;
  // digits match only themselves.
  return marked == key || (letter && marked == static_cast<uint8_t>(kRussianLettersOnAToZ[key - 'A']));
}

namespace {

// The modifiers sit above the low byte, which holds the key code.
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

AnsiString KeyName(WORD key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return AnsiString(1, static_cast<char>(key));
  if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
  switch (key) {
    case VK_BACK: return "BkSp";
    case VK_TAB: return "Tab";
    case VK_RETURN: return "Enter";
    case VK_ESCAPE: return "Esc";
    case VK_SPACE: return "Space";
    case VK_PRIOR: return "PgUp";
    case VK_NEXT: return "PgDn";
    case VK_END: return "End";
    case VK_HOME: return "Home";
    case VK_LEFT: return "Left";
    case VK_UP: return "Up";
    case VK_RIGHT: return "Right";
    case VK_DOWN: return "Down";
    case VK_INSERT: return "Ins";
    case VK_DELETE: return "Del";
    default: return {};
  }
}

}  // namespace

TShortCut ShortCut(WORD key, TShiftState shift) {
  // A code above 255 would run into the modifier bits. The 0 returned means no shortcut to
  // TMenu::IsShortCut.
  if (key & 0xFF00) return 0;
  TShortCut s = key;
  if (shift & ssShift) s |= scShift;
  // Ctrl with S gives 0x53 | 0x4000 = 0x4053, which ShortCutToText writes as "Ctrl+S".
  if (shift & ssCtrl) s |= scCtrl;
  if (shift & ssAlt) s |= scAlt;
  return s;
}

AnsiString ShortCutToText(TShortCut shortCut) {
  const AnsiString name = KeyName(shortCut & 0xFF);
  // A key without a name gives empty text, not a lone "Ctrl+".
  if (name.empty()) return {};
  AnsiString text;
  if (shortCut & scShift) text += "Shift+";
  if (shortCut & scCtrl) text += "Ctrl+";
  if (shortCut & scAlt) text += "Alt+";
  return text + name;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  if (FParent) FParent->Remove(this);
  // Sub-items are freed with their parent; each takes itself out of the list as it goes.
  while (!FItems.empty()) delete FItems.back();
}

void TMenuItem::SetChecked(bool value) {
  FChecked = value;
  // A checked radio item unchecks the others of its group.
  if (!value || !FRadioItem || !FParent) return;
  // FChecked is written directly; unchecking a radio item leaves its group alone.
  for (TMenuItem* sibling : FParent->FItems)
    if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex) sibling->FChecked = false;
}

TBitmap* TMenuItem::Bitmap() {
  if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
  return FBitmap.get();
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError("Menu index out of range");
  return FItems[static_cast<size_t>(index)];
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* item = this;
  while (item->FParent) item = item->FParent;
  return item->FMenu;
}

int TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) return;
  // An item has one parent at a time, so it must be removed from the old one first. An index equal
  // to Count appends.
  if (item->FParent) throw EInvalidOperation("Menu inserted twice");
  if (index < 0 || index > Count()) throw EListError("Menu index out of range");
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  item->FParent = nullptr;
}

// Detaches the item without freeing it, unlike Clear; the caller has to keep hold of it.
void TMenuItem::Delete(int index) { Remove(Items(index)); }

void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TMenuItem* TMenuItem::Find(const AnsiString& caption) const {
  // Both captions are compared without & marks and in upper case, among direct sub-items only.
  const AnsiString wanted = AnsiUpperCase(StripHotkey(caption));
  for (TMenuItem* item : FItems)
    if (AnsiUpperCase(StripHotkey(item->FCaption)) == wanted) return item;
  return nullptr;
}

void TMenuItem::Click() {
  if (FEnabled && OnClick) OnClick(this);
}

// The root item has no owner, so the destructor of TMenu deletes it, and the whole tree with it.
TMenu::TMenu(TComponent* owner) : TComponent(owner), FItems(new TMenuItem(nullptr)) { FItems->FMenu = this; }

TMenu::~TMenu() { delete FItems; }

namespace {

TMenuItem* FindShortCut(const TMenuItem* parent, TShortCut shortCut) {
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    // A hidden or disabled item also shuts out everything below it.
    if (!item->Visible() || !item->Enabled()) continue;
    // An item with sub-items is not matched itself; the search goes on inside it.
    if (item->ShortCut() == shortCut && item->Count() == 0) return item;
    if (TMenuItem* inner = FindShortCut(item, shortCut)) return inner;
  }
  return nullptr;
}

}  // namespace

bool TMenu::IsShortCut(WORD key, TShiftState shift) {
  const TShortCut wanted = platform::ShortCut(key, shift);
  TMenuItem* item = wanted != 0 ? FindShortCut(FItems, wanted) : nullptr;
  if (item) item->Click();
  // True means the key was found in the menu, even if the item has no OnClick handler.
  return item != nullptr;
}

}  // namespace platform
