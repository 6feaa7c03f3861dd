#pragma once
// The program-wide cache of page pictures: one item per picture source (upper-cased, trimmed),
// shared by every document that shows it, counted by users and aged by parses.
//
// The application answers picture requests from the current section's archive, so the same
// relative name can stand for different pictures in different sections. The cache therefore has
// a scope (the application sets it to the section it serves pictures from): an item is served
// only within the scope it was loaded in, and changing the scope drops every unused item of
// another scope.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/base/AnsiString.h"
#include "platform/base/Object.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace htmlview {

// Transparency kinds of a picture.
enum : int { trNone = 0, trLowerLeft = 1, trGifColor = 2, trPngColor = 3 };

class TBitmapItem : public platform::TObject {
public:
  // Takes the picture (a TBitmap or a TGIFImage) and the mask over.
  TBitmapItem(std::unique_ptr<platform::TObject> image, std::unique_ptr<platform::TBitmap> mask, int transp);

  std::unique_ptr<platform::TObject> CachedImage;
  std::unique_ptr<platform::TBitmap> Mask;  // 1 = transparent; null without one
  int AgeCount = 0;   // parses since the picture was last used
  int UserCount = 0;  // document objects using it now
  int Transp = trNone;
  platform::AnsiString Scope;  // the scope it was loaded in
};

// The items are found by their key's hash: a page of tens of thousands of pictures adds each in
// constant time, where a sorted list moved half its lines for every new one.
class TStringBitmapList {
public:
  TStringBitmapList() = default;
  TStringBitmapList(const TStringBitmapList&) = delete;
  TStringBitmapList& operator=(const TStringBitmapList&) = delete;

  // The key a source is cached under.
  static platform::AnsiString KeyOf(std::string_view source);

  int Count() const { return static_cast<int>(FItems.size()); }
  // Adds the item under the name (a key) in the current scope, counted as used once; false (and
  // the item is given back untouched) when the name is taken.
  bool AddItem(const platform::AnsiString& name, std::unique_ptr<TBitmapItem>& item);
  // The item under the name in whatever scope, or null.
  TBitmapItem* Find(const platform::AnsiString& name) const;
  // The item the name stands for in the current scope, or null. An unused item of another scope
  // under that name is dropped on the way.
  TBitmapItem* FindServable(const platform::AnsiString& name);
  // One use fewer of the item under the name (none below 0; unknown names are ignored).
  void Release(const platform::AnsiString& name);
  // The item's picture, now used once more and no longer ageing.
  platform::TObject* Use(TBitmapItem& item);
  // Every item grows a parse older; items older than the maximum age that nobody uses go.
  void AgeAll();
  int MaxAge() const { return FMaxAge; }
  // Items older than n that nobody uses go; n becomes the maximum age.
  void SetMaxAge(int n);
  // Drops every item nobody uses.
  void Purge();
  // Drops every item.
  void Clear() { FItems.clear(); }

  const platform::AnsiString& Scope() const { return FScope; }
  // A new scope drops every unused item of another scope.
  void SetScope(const platform::AnsiString& scope);

private:
  void DeleteUnusedIf(bool (*old)(const TBitmapItem&, int maxAge, const platform::AnsiString& scope));
  std::unordered_map<platform::AnsiString, std::unique_ptr<TBitmapItem>> FItems;
  int FMaxAge = 4;
  platform::AnsiString FScope;
};

}  // namespace htmlview
