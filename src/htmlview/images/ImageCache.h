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

#include "platform/base/AnsiString.h"
#include "platform/base/Object.h"
#include "platform/base/StringList.h"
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

class TStringBitmapList : public platform::TStringList {
public:
  TStringBitmapList();

  // The key a source is cached under.
  static platform::AnsiString KeyOf(std::string_view source);

  // Adds the item under the name (a key) in the current scope, counted as used once; false (and
  // the item is given back untouched) when the name is taken.
  bool AddItem(const platform::AnsiString& name, std::unique_ptr<TBitmapItem>& item);
  // The index of the item the name stands for in the current scope, or -1. An unused item of
  // another scope under that name is dropped on the way.
  int FindServable(const platform::AnsiString& name);
  // The item at an index.
  TBitmapItem& Item(int index) const;
  // One use fewer of the item under the name (none below 0; unknown names are ignored).
  void Release(const platform::AnsiString& name);
  // The picture at the index, now used once more and no longer ageing.
  platform::TObject* Use(int index);
  // Every item grows a parse older; items older than the maximum age that nobody uses go.
  void AgeAll();
  int MaxAge() const { return FMaxAge; }
  // Items older than n that nobody uses go; n becomes the maximum age.
  void SetMaxAge(int n);
  // Drops every item nobody uses.
  void Purge();

  const platform::AnsiString& Scope() const { return FScope; }
  // A new scope drops every unused item of another scope.
  void SetScope(const platform::AnsiString& scope);

private:
  void DeleteUnusedIf(bool (*old)(const TBitmapItem&, int maxAge, const platform::AnsiString& scope));
  int FMaxAge = 4;
  platform::AnsiString FScope;
};

}  // namespace htmlview
