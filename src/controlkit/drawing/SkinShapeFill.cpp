/*
 * Holds the possible sources of a fill side by side, with a style that selects the one in use and
 * a tile mode for pictures. Changes to the style, tile mode, bitmap or gradient end in Change(),
 * which owners can listen to. Switching styles keeps the contents of the other sources.
 */
#include "controlkit/drawing/SkinShapeFill.h"

namespace controlkit {

namespace {
// Indexed by TSkinFillStyle in GetSummary, so the order must follow that enum.
const char* const StyleWords[] = {"Disabled", "BitmapBrush", "Brush", "Bitmap", "BitmapList", "Gradient"};
}

TSkinShapeFill::TSkinShapeFill()
    : FBitmap(std::make_unique<platform::TBitmap>()),
      FListBitmap(std::make_unique<platform::TBitmap>()),
      FGradient(std::make_unique<TSkinGradient>()) {
  // The list bitmap gets no such handler: replacing it through SetListBitmap does not notify by
  // itself.
  FBitmap->OnChange = [this](platform::TObject*) { Change(); };
  FGradient->OnChange = [this](platform::TObject*) { Change(); };
}

TSkinShapeFill::~TSkinShapeFill() {
  // Both handlers capture this and must not fire while the members are being destroyed.
  FBitmap->OnChange = nullptr;
  FGradient->OnChange = nullptr;
}

void TSkinShapeFill::SetBitmap(const platform::TBitmap* value) {
  // Null empties the bitmap instead of removing it, so Bitmap() stays a valid pointer.
  if (value) FBitmap->Assign(*value);
  else FBitmap->SetSize(0, 0);
}

void TSkinShapeFill::SetListBitmap(const platform::TBitmap* value) {
  if (value) FListBitmap->Assign(*value);
  else FListBitmap->SetSize(0, 0);
}

void TSkinShapeFill::SetGradient(const TSkinGradient* value) { FGradient->Assign(value); }

void TSkinShapeFill::SetStyle(TSkinFillStyle value) {
  if (FStyle == value) return;
  FStyle = value;
  Change();
}

void TSkinShapeFill::SetTileMode(TSkinTileMode value) {
  if (FTileMode == value) return;
  FTileMode = value;
  Change();
}

bool TSkinShapeFill::IsTransparentFill() const {
  switch (FStyle) {
    case sfNone: return true;
    case sfBitmap:
    case sfBitmapList: return BitmapInUse()->Transparent();
    default: return false;
  }
}

platform::HPALETTE TSkinShapeFill::GetFillPalette() const {
  switch (FStyle) {
    case sfBrushBitmap:
    case sfBitmap: return FBitmap->Palette();
    case sfBitmapList: return FListBitmap->Palette();
    case sfGradient: return FGradient->Palette();
    default: return 0;
  }
}

void TSkinShapeFill::CopyShapeFill(const TSkinShapeFill& source) {
  // The bitmap and gradient assignments can still fire their change handlers, so callers bracket
  // this with BeginUpdate and EndUpdate.
  FBitmap->Assign(*source.FBitmap);
  FListBitmap->Assign(*source.FListBitmap);
  FGradient->Assign(source.FGradient.get());
  FStyle = source.FStyle;
  FTileMode = source.FTileMode;
}

void TSkinShapeFill::Assign(const platform::TPersistent* source) {
  auto* f = dynamic_cast<const TSkinShapeFill*>(source);
  if (!f) return TSkinObject::Assign(source);
  BeginUpdate();
  CopyShapeFill(*f);
  EndUpdate(true);
}

platform::AnsiString TSkinShapeFill::GetSummary() const { return std::string("{") + StyleWords[FStyle] + "}"; }

}  // namespace controlkit
