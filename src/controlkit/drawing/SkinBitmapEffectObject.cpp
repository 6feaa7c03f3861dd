/*
 * Applies a chain of pixel effects to a bitmap in place, then blends in a second picture painted
 * by the alpha object's fill. Both entry points make their target 24-bit and, when buffering is
 * on, first try the one cache they share; otherwise they call Run and store its result. Changes to
 * the settings, including those of the alpha object, come together in Change, which marks the
 * cache stale.
 */
#include "controlkit/drawing/SkinBitmapEffectObject.h"

#include <vector>

#include "controlkit/drawing/SkinEffects.h"
#include "platform/gfx/bitmaps/Blit.h"

namespace controlkit {

using platform::TBitmap;
using platform::TRect;

namespace {

void Make24(TBitmap& bmp) {
  if (bmp.PixelFormat() != platform::pf24bit) bmp.SetPixelFormat(platform::pf24bit);
}

void CopyBitmap(TBitmap& from, const TRect& rect, TBitmap& to, platform::TPoint at) {
  platform::BitBlt(to.Canvas().Handle(), at.X, at.Y, rect.Width(), rect.Height(), from.Canvas().Handle(), rect.Left,
                   rect.Top, platform::SRCCOPY);
}

}  // namespace

TSkinBitmapEffectObject::TSkinBitmapEffectObject() : FAlphaBlend(std::make_unique<TSkinAlphaObject>()) {
  FAlphaBlend->OnChange = [this](platform::TObject*) { Change(); };
}

TSkinBitmapEffectObject::~TSkinBitmapEffectObject() { FAlphaBlend->OnChange = nullptr; }

void TSkinBitmapEffectObject::SetFlag(int which, bool value) {
  if (which < 0 || which >= 5 || FFlags[which] == value) return;
  FFlags[which] = value;
  // Switching buffering either way also frees the cached bitmap. Other changes only mark it stale,
  // so its object can be used again by StoreInCache.
  if (which == efBuffered) {
    FCacheValid = false;
    FCache.reset();
  }
  Change();
}

void TSkinBitmapEffectObject::SetBrightness(int16_t value) {
  if (FBrightness == value) return;
  FBrightness = value;
  Change();
}

bool TSkinBitmapEffectObject::Active() const {
  // Buffered is left out because it does not alter the picture.
  return FFlags[efFlipVertical] || FFlags[efFlipHorizontal] || FFlags[efGrayScale] || FFlags[efInvert] ||
         FAlphaBlend->Active() || FBrightness != 0;
}

void TSkinBitmapEffectObject::Assign(const platform::TPersistent* source) {
  auto* e = dynamic_cast<const TSkinBitmapEffectObject*>(source);
  if (!e) return TSkinObject::Assign(source);
  // Covers the four drawing switches and leaves out efBuffered, which goes through SetBuffered
  // below so that a changed value also frees the cache. These fields are written without a
  // notification of their own.
  for (int i = 0; i < 4; ++i) FFlags[i] = e->FFlags[i];
  FBrightness = e->FBrightness;
  SetBuffered(e->Buffered());
  FAlphaBlend->Assign(e->FAlphaBlend.get());
}

void TSkinBitmapEffectObject::Change() {
  // The cache goes stale before listeners are told, so one that redraws at once does not get the
  // old picture.
  FCacheValid = false;
  TSkinObject::Change();
}

platform::AnsiString TSkinBitmapEffectObject::GetSummary() const {
  std::vector<const char*> words;
  // The fill style alone decides this word, whatever the strength. Grey scale with a brightness of
  // 10 and no fill gives "{GS,B}".
  if (FAlphaBlend->FillObject()->Style() != sfNone) words.push_back("alpha");
  if (FFlags[efFlipVertical]) words.push_back("FV");
  if (FFlags[efFlipHorizontal]) words.push_back("FH");
  if (FFlags[efGrayScale]) words.push_back("GS");
  if (FFlags[efInvert]) words.push_back("INV");
  if (FBrightness != 0) words.push_back("B");
  if (words.empty()) return "{Disabled}";
  std::string s = "{";
  for (size_t i = 0; i < words.size(); ++i) s += (i ? "," : "") + std::string(words[i]);
  return s + "}";
}

void TSkinBitmapEffectObject::Run(TBitmap& bitmap, const TRect& rect, platform::TSize pictureSize) {
  // The steps run in place, each on the result of the one before, so their order is part of the
  // look. The blend comes last, which keeps the second picture from being mirrored, greyed,
  // inverted or brightened.
  const platform::TPoint at = rect.TopLeft();
  // FlipVertical turns the picture about its vertical axis (left-right), FlipHorizontal about its
  // horizontal one.
  if (FFlags[efFlipVertical]) MirrorLeftRight(bitmap, rect, bitmap, at);
  if (FFlags[efFlipHorizontal]) MirrorTopBottom(bitmap, rect, bitmap, at);
  if (FFlags[efGrayScale]) controlkit::GrayScale(bitmap, rect, bitmap, at);
  if (FFlags[efInvert]) InvertColors(bitmap, rect, bitmap, at);
  if (FBrightness != 0) AdjustBrightness(bitmap, rect, bitmap, at, FBrightness);
  TSkinFillObject& fill = *FAlphaBlend->FillObject();
  if (fill.Style() != sfNone) {
    TBitmap picture;
    picture.SetPixelFormat(platform::pf24bit);
    picture.SetSize(pictureSize.cx, pictureSize.cy);
    fill.FillRect(picture.Canvas(), {0, 0, pictureSize.cx, pictureSize.cy}, platform::clWhite);
    // The picture is a fresh bitmap, so it has to take over the transparent colour of the bitmap
    // the fill painted from.
    if (platform::TBitmap* used = fill.BitmapInUse(); used && !used->Empty())
      picture.SetTransparentColor(used->TransparentColor());
    Make24(picture);
    BlendBitmaps(bitmap, picture, rect, bitmap, at, FAlphaBlend->Strength());
  }
}

void TSkinBitmapEffectObject::StoreInCache(TBitmap& result) {
  if (!FCache) FCache = std::make_unique<TBitmap>();
  FCache->SetPixelFormat(platform::pf24bit);
  FCache->SetSize(result.Width(), result.Height());
  CopyBitmap(result, {0, 0, result.Width(), result.Height()}, *FCache, {0, 0});
  FCacheValid = true;
}

void TSkinBitmapEffectObject::ApplyEffects(TBitmap& bitmap) {
  Make24(bitmap);
  // A valid cache replaces the input without comparing pixels or size, so a caller whose
  // background has changed must call InvalidateCache first.
  if (FFlags[efBuffered] && FCacheValid && FCache) {
    CopyBitmap(*FCache, {0, 0, FCache->Width(), FCache->Height()}, bitmap, {0, 0});
    return;
  }
  Run(bitmap, {0, 0, bitmap.Width(), bitmap.Height()}, {bitmap.Width(), bitmap.Height()});
  if (FFlags[efBuffered]) StoreInCache(bitmap);
}

void TSkinBitmapEffectObject::ApplyEffectsTo(TBitmap& source, const TRect& region, TBitmap& dest) {
  Make24(dest);
  if (FFlags[efBuffered] && FCacheValid && FCache) {
    CopyBitmap(*FCache, {0, 0, FCache->Width(), FCache->Height()}, dest, {0, 0});
    return;
  }
  CopyBitmap(source, region, dest, {0, 0});
  // Keeps the effects inside dest when region is larger: a region of 100 by 40 and a dest of 80 by
  // 60 give a work area of 80 by 40. The blend picture is still sized from the full region, here
  // 102 by 42.
  const TRect work = TRect{0, 0, region.Width(), region.Height()}.Intersect({0, 0, dest.Width(), dest.Height()});
  Run(dest, work, {region.Width() + 2, region.Height() + 2});
  if (FFlags[efBuffered]) StoreInCache(dest);
}

}  // namespace controlkit
