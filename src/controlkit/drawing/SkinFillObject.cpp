/*
 * Paints a rectangle with the fill that the inherited style selects: a pattern bitmap, the
 * object's own brush, a picture or a gradient. FillRect chooses by style and hands both picture
 * styles to FillPicture, which places, centres, stretches or tiles the bitmap. The setters and the
 * owned brush report changes through Change(), while painting leaves the object's settings alone
 * and alters just the canvas.
 */
#include "controlkit/drawing/SkinFillObject.h"

#include "platform/gfx/drawing/DeviceContext.h"

namespace controlkit {

using platform::TRect;

namespace {

void SolidFill(platform::TCanvas& canvas, const TRect& rect, platform::TColor color) {
  canvas.Brush()->SetStyle(platform::bsSolid);
  canvas.Brush()->SetColor(color);
  canvas.FillRect(rect);
}

}  // namespace

TSkinFillObject::TSkinFillObject() : FBrush(std::make_unique<platform::TBrush>()) {
  // Replaces the inherited starting style, sfBrush, without a notification, so a new object paints
  // nothing until a style is set.
  InitStyle(sfNone);
  FBrush->OnChange = [this](platform::TObject*) { Change(); };
}

// The handler captures this, so it is removed before the brush and the base parts are torn down.
TSkinFillObject::~TSkinFillObject() { FBrush->OnChange = nullptr; }

void TSkinFillObject::SetAlignment(TSkinAlignment value) {
  if (FAlignment == value) return;
  FAlignment = value;
  if (PlacementMatters()) Change();
}

void TSkinFillObject::SetOffsetX(int32_t value) {
  if (FOffsetX == value) return;
  FOffsetX = value;
  if (PlacementMatters()) Change();
}

void TSkinFillObject::SetOffsetY(int32_t value) {
  if (FOffsetY == value) return;
  FOffsetY = value;
  if (PlacementMatters()) Change();
}

void TSkinFillObject::SetBrush(const platform::TBrush* value) {
  if (value) FBrush->Assign(*value);
}

void TSkinFillObject::SetOptions(TSkinFillOptions value) {
  if (FOptions == value) return;
  FOptions = value;
  Change();
}

void TSkinFillObject::Assign(const platform::TPersistent* source) {
  auto* f = dynamic_cast<const TSkinFillObject*>(source);
  if (!f) return TSkinShapeFill::Assign(source);
  // Opened before the first copy because assigning the brush, the bitmap and the gradient can call
  // Change() through their handlers while the fill is still partly copied.
  BeginUpdate();
  FBrush->Assign(*f->FBrush);
  FOptions = f->FOptions;
  CopyShapeFill(*f);
  EndUpdate(true);
}

bool TSkinFillObject::FillPicture(platform::TCanvas& canvas, const TRect& rect, platform::TColor color) const {
  platform::TBitmap* bmp = BitmapInUse();
  // An empty picture has nothing to place or tile.
  if (bmp->Empty()) {
    if (FOptions & foFillInner) SolidFill(canvas, rect, color);
    return false;
  }
  const uint16_t flags = (FOptions & foQuickDraw) ? 0 : dfPalette;
  // An unscaled or centred picture can leave part of the rectangle bare, so the colour goes down
  // first; stretching and tiling skip that pass.
  const bool inner = (FOptions & foFillInner) && (TileMode() == tmNone || TileMode() == tmCenter);
  if (inner) SolidFill(canvas, rect, color);
  TRect drawn;
  switch (TileMode()) {
    case tmNone: {
      TRect placed;
      PlaceAligned(FAlignment, {0, 0, bmp->Width(), bmp->Height()}, rect, placed);
      // The offsets act after alignment: 5 and -2 move the aligned picture 5 right and 2 up, even
      // if it then sticks out of the rectangle.
      DrawBitmapInRect(canvas, placed.Offset(FOffsetX, FOffsetY), bmp, drawn, color, flags);
      break;
    }
    case tmCenter: DrawBitmapInRect(canvas, rect, bmp, drawn, color, flags | dfCenter); break;
    case tmStretch: DrawBitmapInRect(canvas, rect, bmp, drawn, color, flags | dfStretch); break;
    case tmTile: DrawBitmapInRect(canvas, rect, bmp, drawn, color, flags | dfTile); break;
  }
  return true;
}

bool TSkinFillObject::FillRect(platform::TCanvas& canvas, const TRect& rect, platform::TColor color) const {
  switch (Style()) {
    case sfBrushBitmap: {
      const bool pattern = !Bitmap()->Empty();
      if (pattern) canvas.Brush()->SetBitmap(Bitmap());
      canvas.FillRect(rect);
      // Takes the pattern off again so the canvas brush does not keep pointing at a bitmap this
      // object owns.
      if (pattern) canvas.Brush()->SetBitmap(nullptr);
      return true;
    }
    case sfBrush:
      canvas.Brush()->Assign(*FBrush);
      canvas.Pen()->SetColor(color);
      if (FBrush->Style() != platform::bsSolid) {
        // The colour shows between the hatch lines: set after the canvas has set up its brush.
        canvas.RequiredState(platform::TCanvas::csHandleValid | platform::TCanvas::csBrushValid);
        platform::SetBkColor(canvas.Handle(), color);
        platform::SetBkMode(canvas.Handle(), platform::OPAQUE);
      }
      canvas.FillRect(rect);
      return true;
    case sfBitmap:
    case sfBitmapList: return FillPicture(canvas, rect, color);
    case sfGradient: {
      const TSkinGradient& g = *Gradient();
      uint16_t flags = 0;
      if (FOptions & foGrUseBitmap) flags |= gfUseBitmap;
      if (g.PaletteRealize()) flags |= gfRealizePalette;
      DrawGradient(canvas, rect, g.Style(), 0, flags, g.Palette(), g.Ramp());
      return true;
    }
    case sfNone: break;
  }
  return false;
}

}  // namespace controlkit
