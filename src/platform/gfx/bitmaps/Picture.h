#pragma once
// A holder of any graphic: loads a file or stream choosing the class by extension or by the first
// bytes, and notifies changes.
#include <functional>
#include <memory>

#include "platform/gfx/bitmaps/Graphic.h"

namespace platform {

class TBitmap;

class TPicture : public TObject {
public:
  TPicture() = default;
  ~TPicture() override;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  TGraphic* Graphic() const { return FGraphic.get(); }
  // Takes a copy of the graphic (its class's Assign); null empties the picture.
  void SetGraphic(const TGraphic* value);
  void SetGraphic(std::unique_ptr<TGraphic> value);
  // The bitmap, turning the picture into an empty bitmap when it holds something else.
  TBitmap* Bitmap();
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // By extension; EInvalidGraphic with SUnknownExtension for an unknown one.
  void LoadFromFile(const AnsiString& fileName);
  void SaveToFile(const AnsiString& fileName);
  // By the first bytes ("BM", JPEG's FF D8); EInvalidGraphic for anything else.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream);
  void Assign(const TPicture* source);

  std::function<void(TObject* sender)> OnChange;

private:
  void Changed(TObject* sender);
  void Adopt(std::unique_ptr<TGraphic> graphic);
  std::unique_ptr<TGraphic> FGraphic;
};

}  // namespace platform
