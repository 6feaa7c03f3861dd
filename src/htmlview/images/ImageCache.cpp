#include "htmlview/images/ImageCache.h"

namespace htmlview {

using platform::AnsiString;

TBitmapItem::TBitmapItem(std::unique_ptr<platform::TObject> image, std::unique_ptr<platform::TBitmap> mask,
                         int transp)
    : CachedImage(std::move(image)), Mask(std::move(mask)), Transp(transp) {}

TStringBitmapList::TStringBitmapList() {
  SetSorted(true);
  SetDuplicates(platform::dupError);
  SetOwnsObjects(true);
}

AnsiString TStringBitmapList::KeyOf(std::string_view source) { return platform::Trim(platform::AnsiUpperCase(source)); }

bool TStringBitmapList::AddItem(const AnsiString& name, std::unique_ptr<TBitmapItem>& item) {
  int index = 0;
  if (Find(name, index)) return false;
  item->Scope = FScope;
  item->UserCount = 1;
  item->AgeCount = 0;
  AddObject(name, item.get());
  item.release();
  return true;
}

int TStringBitmapList::FindServable(const AnsiString& name) {
  int index = 0;
  if (!Find(name, index)) return -1;
  if (Item(index).Scope == FScope) return index;
  if (Item(index).UserCount <= 0) Delete(index);
  return -1;
}

TBitmapItem& TStringBitmapList::Item(int index) const { return *static_cast<TBitmapItem*>(Objects(index)); }

void TStringBitmapList::Release(const AnsiString& name) {
  int index = 0;
  if (!Find(name, index)) return;
  TBitmapItem& item = Item(index);
  if (item.UserCount > 0) --item.UserCount;
}

platform::TObject* TStringBitmapList::Use(int index) {
  TBitmapItem& item = Item(index);
  item.AgeCount = 0;
  ++item.UserCount;
  return item.CachedImage.get();
}

void TStringBitmapList::DeleteUnusedIf(bool (*drop)(const TBitmapItem&, int, const AnsiString&)) {
  for (int i = Count() - 1; i >= 0; --i) {
    const TBitmapItem& item = Item(i);
    if (item.UserCount <= 0 && drop(item, FMaxAge, FScope)) Delete(i);
  }
}

void TStringBitmapList::AgeAll() {
  for (int i = 0; i < Count(); ++i) ++Item(i).AgeCount;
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
  FScope = scope;
  DeleteUnusedIf([](const TBitmapItem& item, int, const AnsiString& current) { return item.Scope != current; });
}

}  // namespace htmlview
