/*
 * Holds one graphic of any class and tells its owner when it is replaced or changes. Loading and
 * copying build the new graphic completely and only then pass it to Adopt, the single place where
 * FGraphic is set, so a failure on the way keeps the old picture. Adopt also routes the graphic's
 * own change events through Changed to OnChange.
 */
#include "platform/gfx/bitmaps/Picture.h"

#include "platform/base/Path.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Jpeg.h"

namespace platform {

TPicture::~TPicture() = default;

void TPicture::Changed(TObject*) {
  // Listeners receive the picture as sender, not the graphic that changed.
  if (OnChange) OnChange(this);
}

void TPicture::Adopt(std::unique_ptr<TGraphic> graphic) {
  FGraphic = std::move(graphic);
  // The lambda holds this, which stays valid because a TPicture cannot be copied. It is hooked up
  // after loading, so a load gives the listener one notice, from the Changed call below.
  if (FGraphic) FGraphic->OnChange = [this](TObject* sender) { Changed(sender); };
  Changed(this);
}

void TPicture::SetGraphic(const TGraphic* value) {
  if (!value) {
    Adopt(nullptr);
    return;
  }
  auto copy = CreateGraphicByClassName(value->ClassName());
  if (!copy) throw EInvalidGraphic(Format("Unknown picture class %s", value->ClassName()));
  // Copied before Adopt destroys the old graphic, so passing the picture's own graphic works.
  copy->Assign(*value);
  Adopt(std::move(copy));
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> value) { Adopt(std::move(value)); }

TBitmap* TPicture::Bitmap() {
  // Replacing another kind of graphic destroys it and fires OnChange; pointers got earlier from
  // Graphic() are then dead.
  if (!dynamic_cast<TBitmap*>(FGraphic.get())) Adopt(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromFile(const AnsiString& fileName) {
  AnsiString ext = ExtractFileExt(fileName);
  // ExtractFileExt may leave the dot on, while the lookup gets the bare extension: ".bmp" becomes
  // "bmp".
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  auto graphic = CreateGraphicByExtension(ext);
  if (!graphic) throw EBadData<EInvalidGraphic>(Format(SUnknownExtension, LowerCase(ext)));
  graphic->LoadFromFile(fileName);
  Adopt(std::move(graphic));
}

void TPicture::SaveToFile(const AnsiString& fileName) {
  if (FGraphic) FGraphic->SaveToFile(fileName);
}

void TPicture::LoadFromStream(TStream& stream) {
  uint8_t magic[2] = {0, 0};
  const int64_t start = stream.Position();
  const int64_t got = stream.Read(magic, 2);
  // The two bytes are only peeked at; the graphic reads its own header, so the stream must be able
  // to seek back.
  stream.SetPosition(start);
  std::unique_ptr<TGraphic> graphic;
  if (got == 2 && magic[0] == 'B' && magic[1] == 'M') graphic = std::make_unique<TBitmap>();
  else if (got == 2 && magic[0] == 0xFF && magic[1] == 0xD8) graphic = std::make_unique<TJPEGImage>();
  else throw EBadData<EInvalidGraphic>("Unsupported stream format");
  graphic->LoadFromStream(stream);
  Adopt(std::move(graphic));
}

void TPicture::SaveToStream(TStream& stream) {
  if (FGraphic) FGraphic->SaveToStream(stream);
}

void TPicture::Assign(const TPicture* source) { SetGraphic(source ? source->Graphic() : nullptr); }

}  // namespace platform
