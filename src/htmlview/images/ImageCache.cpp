/*
 * Keeps pictures in a hash map and decides by use count, age and scope when each may go. AddItem
 * and Use raise an item's count and Release lowers it, but a release never erases: the picture
 * stays for the next document. Ageing, purging and scope changes share one sweep that passes over
 * items still in use.
 */
#include "htmlview/images/ImageCache.h"

namespace htmlview {

using platform::AnsiString;

TBitmapItem::TBitmapItem(std::unique_ptr<platform::TObject> image, std::unique_ptr<platform::TBitmap> mask,
                         int transp)
    : CachedImage(std::move(image)), Mask(std::move(mask)), Transp(transp) {}

AnsiString TStringBitmapList::KeyOf(std::string_view source) { return platform::Trim(platform::AnsiUpperCase(source)); }

// The new item starts with one use, so the caller owes a Release without having called Use.
bool TStringBitmapList::AddItem(const AnsiString& name, std::unique_ptr<TBitmapItem>& item) {
  if (FItems.count(name)) return false;
  item->Scope = FScope;
  item->UserCount = 1;
  item->AgeCount = 0;
  FItems.emplace(name, std::move(item));
  return true;
}

TBitmapItem* TStringBitmapList::Find(const AnsiString& name) const {
  const auto it = FItems.find(name);
  return it == FItems.end() ? nullptr : it->second.get();
}

// An item of another scope that is still in use stays in the map. The name then remains taken, and
// AddItem refuses a new picture under it.
TBitmapItem* TStringBitmapList::FindServable(const AnsiString& name) {
  const auto it = FItems.find(name);
  if (it == FItems.end()) return nullptr;
  if (it->second->Scope == FScope) return it->second.get();
  if (it->second->UserCount <= 0) FItems.erase(it);
  return nullptr;
}

void TStringBitmapList::Release(const AnsiString& name) {
  TBitmapItem* item = Find(name);
  if (item && item->UserCount > 0) --item->UserCount;
}

platform::TObject* TStringBitmapList::Use(TBitmapItem& item) {
  item.AgeCount = 0;
  ++item.UserCount;
  return item.CachedImage.get();
}

void TStringBitmapList::DeleteUnusedIf(bool (*drop)(const TBitmapItem&, int, const AnsiString&)) {
  for (auto it = FItems.begin(); it != FItems.end();) {
    const TBitmapItem& item = *it->second;
    if (item.UserCount <= 0 && drop(item, FMaxAge, FScope)) it = FItems.erase(it);
    else ++it;
  }
}

// Items in use age too, and only Use sets the age back to 0. With the maximum age of 4, an unused
// item goes at the fifth call after its last use, when 5 > 4.
void TStringBitmapList::AgeAll() {
  for (auto& [name, item] : FItems) ++item->AgeCount;
  DeleteUnusedIf([](const TBitmapItem& item, int maxAge, const AnsiString&) { return item.AgeCount > maxAge; });
}

void TStringBitmapList::SetMaxAge(int n) {
  FMaxAge = n;
  DeleteUnusedIf([](const TBitmapItem& item, int maxAge, const AnsiString&) { return item.AgeCount > maxAge; });
}

void TStringBitmapList::Purge() {
  DeleteUnusedIf([](const TBitmapItem&, int, const AnsiString&) { return true; });
}

void TStringBitmapList::SetScope(const AnsiString& scope) {
  if (scope == FScope) return;
  // The scope must change before the sweep, which hands FScope to the test as the current one.
  FScope = scope;
  DeleteUnusedIf([](const TBitmapItem& item, int, const AnsiString& current) { return item.Scope != current; });
}

}  // namespace htmlview
