/*
 * Keeps an image in a TDib held by shared pointer and offers it through a GDI handle, a canvas and
 * BMP loading and saving. Handle registers the store when first asked, and the canvas selects that
 * handle into a memory DC of its own. Resizing, converting, loading and assigning change the TDib
 * in place, so the handle still refers to the same object. SetHandle and SetDib swap the object
 * itself and must then have the canvas select the new one.
 */
#include "platform/gfx/bitmaps/Bitmap.h"

#include "platform/gfx/bitmaps/Bmp.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/bitmaps/Jpeg.h"

namespace platform {

namespace {

// A bitmap's canvas draws through its own memory DC with the bitmap selected.
class TBitmapCanvas : public TCanvas {
public:
  explicit TBitmapCanvas(TBitmap& owner) : FOwner(owner) {}
  ~TBitmapCanvas() override { FreeContext(); }
  // Does nothing before the DC exists: CreateHandle selects the owner's current handle anyway.
  void Reselect() {
    if (FDc) SelectObject(FDc, FOwner.Handle());
  }
  void FreeContext() {
    if (!FDc) return;
    // Detaches the canvas first, so it does not keep a handle to a deleted DC.
    SetHandle(nullptr);
    DeleteDC(FDc);
    FDc = nullptr;
  }

protected:
  void CreateHandle() override {
    FDc = CreateCompatibleDC(nullptr);
    SelectObject(FDc, FOwner.Handle());
    SetHandle(FDc);
  }

private:
  TBitmap& FOwner;
  HDC FDc = nullptr;
};

}  // namespace

int PixelFormatBits(TPixelFormat format) {
  switch (format) {
    case pfDevice: return 32;
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit: return 15;
    case pf16bit: return 16;
    case pf24bit: return 24;
    case pf32bit: return 32;
    default: return 0;
  }
}

TPixelFormat BitsToPixelFormat(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 15: return pf15bit;
    case 16: return pf16bit;
    case 24: return pf24bit;
    case 32: return pf32bit;
    default: return pfCustom;
  }
}

// Starts with a 0 by 0 store rather than a null one, so the methods can use FDib without a check.
TBitmap::TBitmap() : FDib(TDib::Create(0, 0, 32)) {}

TBitmap::~TBitmap() {
  // The canvas goes first: its DC still has the bitmap's handle selected.
  FCanvas.reset();
  DeleteObject(FHandle);
}

int TBitmap::Width() const { return FDib->Width(); }
int TBitmap::Height() const { return FDib->Height(); }
void TBitmap::SetWidth(int value) { SetSize(value, Height()); }
void TBitmap::SetHeight(int value) { SetSize(Width(), value); }

void TBitmap::SetSize(int width, int height) {
  if (width < 0 || height < 0) throw EInvalidGraphic(SInvalidBitmap);
  // An unchanged size returns before Changed, so listeners hear only of real resizes.
  if (width == Width() && height == Height()) return;
  FDib->Resize(width, height, true);
  // The canvas's DC worked out its clip from the old size.
  if (FCanvas) static_cast<TBitmapCanvas&>(*FCanvas).Reselect();
  Changed();
}

TPixelFormat TBitmap::PixelFormat() const {
  // A pfDevice bitmap with pixels reports the store's real depth, unless that is 32 bits, which is
  // the device format itself: an 8-bit store gives pf8bit.
  if (FPixelFormat == pfDevice && !Empty()) return BitsToPixelFormat(FDib->BitsPerPixel()) == pf32bit ? pfDevice : BitsToPixelFormat(FDib->BitsPerPixel());
  return FPixelFormat;
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  const int bits = PixelFormatBits(value);
  // pfCustom has no depth to convert to and is ignored.
  if (bits == 0) return;
  FPixelFormat = value;
  // Only the name of the format changes here, as from pf32bit to pfDevice; the pixels stay and
  // Changed is not called.
  if (bits == FDib->BitsPerPixel()) return;
  *FDib = std::move(*FDib->ConvertTo(bits));
  Changed();
}

bool TBitmap::Monochrome() const { return FDib->BitsPerPixel() == 1; }

void TBitmap::SetMonochrome(bool value) {
  if (value == Monochrome()) return;
  SetPixelFormat(value ? pf1bit : pfDevice);
}

uint8_t* TBitmap::ScanLine(int y) {
  if (y < 0 || y >= Height()) throw EInvalidGraphic("Scan line index out of range");
  return FDib->ScanLine(y);
}

HBITMAP TBitmap::Handle() {
  if (!FHandle) FHandle = RegisterGdiObject(FDib);
  return FHandle;
}

void TBitmap::SetHandle(HBITMAP value) {
  auto dib = GetDib(value);
  // An unknown handle is ignored. Taking the handle already held must stop here too, or the next
  // line would delete it.
  if (!dib || value == FHandle) return;
  DeleteObject(FHandle);
  FHandle = value;
  FDib = std::move(dib);
  FPixelFormat = BitsToPixelFormat(FDib->BitsPerPixel());
  if (FCanvas) static_cast<TBitmapCanvas&>(*FCanvas).Reselect();
  Changed();
}

HBITMAP TBitmap::ReleaseHandle() {
  HBITMAP h = Handle();
  // Cleared before SetDib, which deletes whatever FHandle holds and would destroy the handle being
  // given away.
  FHandle = 0;
  // The empty store keeps the format's depth, 8 for pf8bit; pfCustom has none and falls back to
  // 32.
  SetDib(TDib::Create(0, 0, PixelFormatBits(FPixelFormat) ? PixelFormatBits(FPixelFormat) : 32));
  return h;
}

void TBitmap::SetDib(std::shared_ptr<TDib> dib) {
  // The canvas's DC has the old store selected; point it at the new one.
  DeleteObject(FHandle);
  FHandle = 0;
  FDib = std::move(dib);
  if (FCanvas) static_cast<TBitmapCanvas&>(*FCanvas).Reselect();
}

HPALETTE TBitmap::Palette() const { return FPalette; }

void TBitmap::SetPalette(HPALETTE value) {
  FPalette = value;
  auto palette = GetPaletteObject(value);
  // Only a paletted store has a colour table to replace; otherwise the palette is just remembered.
  // RGBQUAD lists blue first, so the channels are passed in that order.
  if (palette && FDib->IsPaletted()) {
    std::vector<RGBQUAD> table;
    for (const PALETTEENTRY& e : palette->Entries()) table.push_back({e.peBlue, e.peGreen, e.peRed, 0});
    FDib->SetColorTable(std::move(table));
  }
  Changed();
}

const std::shared_ptr<TDib>& TBitmap::Dib() { return FDib; }

TCanvas& TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(*this);
  return *FCanvas;
}

TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed) return FTransparentColor;
  if (Empty()) return clDefault;
  // Row 0 is the top, so Height() - 1 is the bottom row.
  return FDib->PixelColor(0, Height() - 1);
}

void TBitmap::SetTransparentColor(TColor value) {
  FTransparentColor = value;
  // Setting clDefault returns to the automatic colour; any other value fixes it.
  FTransparentMode = value == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode value) {
  if (value == FTransparentMode) return;
  // Going to fixed freezes the colour the automatic mode gives now, so it must be read before
  // FTransparentMode changes below. Later edits to the bottom-left pixel then no longer matter.
  if (value == tmAuto) FTransparentColor = clDefault;
  else FTransparentColor = TransparentColor();
  FTransparentMode = value;
  Changed();
}

void TBitmap::Mask(TColor transparentColor) {
  *FDib = std::move(*FDib->MaskOf(ColorToRGB(transparentColor)));
  FPixelFormat = pf1bit;
  Changed();
}

void TBitmap::LoadFromStream(TStream& stream) {
  // Takes everything from the current position to the end: a stream of 1000 bytes at position 200
  // gives 800. The image must therefore be the last thing in the stream.
  const int64_t size = stream.Size() - stream.Position();
  if (size <= 0) throw EBadData<EInvalidGraphic>(SInvalidBitmap);
  // The bytes as they are read: no pass of zeros first.
  const std::unique_ptr<uint8_t[]> bytes(new uint8_t[static_cast<size_t>(size)]);
  stream.ReadBuffer(bytes.get(), size);
  LoadBmp(bytes.get(), static_cast<size_t>(size));
}

void TBitmap::LoadFromFile(const AnsiString& fileName) {
  const TFileMapping file(fileName);
  if (!file.Data()) return TGraphic::LoadFromFile(fileName);  // its error, or its empty file's
  LoadBmp(file.Data(), file.Size());
}

void TBitmap::LoadBmp(const uint8_t* data, size_t size) {
  // Decoding comes before any member is touched, so if ReadBmp throws, the old image and format
  // remain.
  auto dib = ReadBmp(data, size);
  FPixelFormat = BitsToPixelFormat(dib->BitsPerPixel());
  *FDib = std::move(*dib);
  Changed();
}

void TBitmap::SaveToStream(TStream& stream) {
  const std::vector<uint8_t> bytes = WriteBmp(*FDib);
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TBitmap::Assign(const TGraphic& source) {
  // Assigning a bitmap to itself changes nothing and does not call Changed.
  if (&source == this) return;
  if (auto* bitmap = dynamic_cast<const TBitmap*>(&source)) {
    *FDib = *bitmap->FDib;
    FPixelFormat = bitmap->FPixelFormat;
    FTransparentMode = bitmap->FTransparentMode;
    FTransparentColor = bitmap->FTransparentColor;
    FTransparent = bitmap->FTransparent;
    FPalette = bitmap->FPalette;
    Changed();
    return;
  }
  if (auto* jpeg = dynamic_cast<const TJPEGImage*>(&source)) {
    // Goes round once more with the JPEG's bitmap, which takes the branch above. The cast is there
    // because source is const.
    Assign(const_cast<TJPEGImage*>(jpeg)->Bitmap());
    return;
  }
  throw EConvertError(Format("Cannot assign a %s to a %s", source.ClassName(), ClassName()));
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
  if (Empty()) return;
  HDC dest = canvas.Handle();
  // Reads through a temporary context over the store, so drawing needs neither this bitmap's
  // handle nor its canvas.
  TDeviceContext source(FDib);
  // A monochrome bitmap draws black and white whatever the target's colours.
  const TColor oldText = dest->SetTextColor(clBlack);
  const TColor oldBk = dest->SetBkColor(clWhite);
  // The canvas's copy mode counts only for the opaque copy; the transparent one does not use it.
  if (Transparent())
    TransparentBlt(dest, rect.Left, rect.Top, rect.Width(), rect.Height(), &source, 0, 0, Width(), Height(), TransparentColor());
  else
    StretchBlt(dest, rect.Left, rect.Top, rect.Width(), rect.Height(), &source, 0, 0, Width(), Height(), canvas.CopyMode());
  // The target's own colours come back, so later text on that canvas is not affected.
  dest->SetTextColor(oldText);
  dest->SetBkColor(oldBk);
}

}  // namespace platform
