/*
 * Supplies the change notification and file access that graphics share, a graphic that carries its
 * bytes unread, and a process-wide registry of factories. File loading and saving go through the
 * virtual stream methods, so a class needs only those two to work with files. Mutators end in
 * Changed, which sets the modified flag and then calls OnChange synchronously. The registry is
 * filled with the built-in classes on first use, and its mutex guards later lookups and
 * registrations.
 */
#include "platform/gfx/bitmaps/Graphic.h"

#include <map>
#include <mutex>

#include "platform/base/Path.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/gfx/metafile/Metafile.h"

namespace platform {

void TGraphic::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Changed();
}

// Clearing the flag is silent; setting it notifies even when it was already set.
void TGraphic::SetModified(bool value) {
  FModified = value;
  if (value && OnChange) OnChange(this);
}

void TGraphic::Changed() {
  FModified = true;
  if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const AnsiString& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
  LoadFromStream(stream);
}

// Serialises to memory first, so an exception from SaveToStream leaves an existing file untouched.
void TGraphic::SaveToFile(const AnsiString& fileName) {
  TMemoryStream stream;
  SaveToStream(stream);
  stream.SaveToFile(fileName);
}

void TRawGraphic::LoadFromStream(TStream& stream) {
  const int64_t size = stream.Size() - stream.Position();
  // Takes what remains after the current position: size 100 at position 40 gives 60 bytes. A
  // position past the end counts as 0 rather than wrapping to a huge size_t.
  FData.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
  if (!FData.empty()) stream.ReadBuffer(FData.data(), static_cast<int64_t>(FData.size()));
  Changed();
}

void TRawGraphic::SaveToStream(TStream& stream) {
  if (!FData.empty()) stream.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TRawGraphic::Assign(const TGraphic& source) {
  auto* raw = dynamic_cast<const TRawGraphic*>(&source);
  if (!raw) throw EConvertError(Format("Cannot assign a %s to a %s", source.ClassName(), ClassName()));
  FData = raw->FData;
  Changed();
}

namespace {

struct TGraphicClass {
  AnsiString ClassName;
  TGraphicFactory Factory;
};

struct TRegistry {
  std::mutex Lock;
  std::map<AnsiString, TGraphicClass> ByExtension;  // upper-case extension
  std::map<AnsiString, TGraphicFactory> ByName;     // upper-case class name
  TRegistry() {
    auto bitmap = [] { return std::unique_ptr<TGraphic>(new TBitmap); };
    auto jpeg = [] { return std::unique_ptr<TGraphic>(new TJPEGImage); };
    auto metafile = [] { return std::unique_ptr<TGraphic>(new TMetafile); };
    auto icon = [] { return std::unique_ptr<TGraphic>(new TRawGraphic("TIcon")); };
    Add("BMP", "TBitmap", bitmap);
    Add("JPG", "TJPEGImage", jpeg);
    Add("JPEG", "TJPEGImage", jpeg);
    Add("WMF", "TMetafile", metafile);
    Add("EMF", "TMetafile", metafile);
    Add("ICO", "TIcon", icon);
  }
  // Takes no lock itself, so callers other than the constructor must hold Lock. A repeated key
  // replaces the earlier entry. The factory is copied into the first map before being moved into
  // the second.
  void Add(const AnsiString& ext, const AnsiString& name, TGraphicFactory factory) {
    ByExtension[UpperCase(ext)] = {name, factory};
    ByName[UpperCase(name)] = std::move(factory);
  }
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

}  // namespace

void RegisterGraphicClass(const AnsiString& extension, const AnsiString& className, TGraphicFactory factory) {
  TRegistry& r = Registry();
  std::lock_guard lock(r.Lock);
  r.Add(extension, className, std::move(factory));
}

// Drops one leading dot, so ".jpg" and "JPG" both find the same entry.
std::unique_ptr<TGraphic> CreateGraphicByExtension(const AnsiString& extension) {
  AnsiString ext = UpperCase(extension);
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  TRegistry& r = Registry();
  TGraphicFactory factory;
  {
    std::lock_guard lock(r.Lock);
    auto it = r.ByExtension.find(ext);
    if (it == r.ByExtension.end()) return nullptr;
    factory = it->second.Factory;
  }
  // Runs on a copy after the lock is released, so a factory may use the registry itself without
  // deadlocking on the non-recursive mutex.
  return factory();
}

std::unique_ptr<TGraphic> CreateGraphicByClassName(const AnsiString& className) {
  TRegistry& r = Registry();
  TGraphicFactory factory;
  {
    std::lock_guard lock(r.Lock);
    auto it = r.ByName.find(UpperCase(className));
    if (it == r.ByName.end()) return nullptr;
    factory = it->second;
  }
  return factory();
}

}  // namespace platform
