#pragma once
// A control's background effects: mirroring, grey scale, inversion, brightness and blending with
// a second picture, optionally kept in a cache so a static background is worked out once.
#include <cstdint>
#include <memory>

#include "controlkit/drawing/SkinAlphaObject.h"
#include "controlkit/base/SkinObject.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace controlkit {

class TSkinBitmapEffectObject : public TSkinObject {
public:
  TSkinBitmapEffectObject();
  ~TSkinBitmapEffectObject() override;
  TSkinBitmapEffectObject(const TSkinBitmapEffectObject&) = delete;
  TSkinBitmapEffectObject& operator=(const TSkinBitmapEffectObject&) = delete;
  std::string ClassName() const override { return "TSkinBitmapEffectObject"; }

  TSkinAlphaObject* AlphaBlend() const { return FAlphaBlend.get(); }
  void SetAlphaBlend(const TSkinAlphaObject* value) { FAlphaBlend->Assign(value); }
  // The five switches share one setter: 0 FlipVertical, 1 FlipHorizontal, 2 GrayScale, 3 Invert,
  // 4 Buffered.
  enum { efFlipVertical, efFlipHorizontal, efGrayScale, efInvert, efBuffered };
  bool Flag(int which) const { return which >= 0 && which < 5 && FFlags[which]; }
  void SetFlag(int which, bool value);
  bool FlipVertical() const { return FFlags[efFlipVertical]; }
  void SetFlipVertical(bool value) { SetFlag(efFlipVertical, value); }
  bool FlipHorizontal() const { return FFlags[efFlipHorizontal]; }
  void SetFlipHorizontal(bool value) { SetFlag(efFlipHorizontal, value); }
  bool GrayScale() const { return FFlags[efGrayScale]; }
  void SetGrayScale(bool value) { SetFlag(efGrayScale, value); }
  bool Invert() const { return FFlags[efInvert]; }
  void SetInvert(bool value) { SetFlag(efInvert, value); }
  bool Buffered() const { return FFlags[efBuffered]; }
  void SetBuffered(bool value) { SetFlag(efBuffered, value); }
  int16_t Brightness() const { return FBrightness; }
  void SetBrightness(int16_t value);

  bool Active() const;
  bool CacheValid() const { return FCacheValid; }
  platform::TBitmap* Cache() const { return FCache.get(); }
  // Controls call this when they move or resize.
  void InvalidateCache() { FCacheValid = false; }

  // Applies the effects to the whole bitmap, which becomes 24-bit.
  void ApplyEffects(platform::TBitmap& bitmap);
  // Copies region of source to (0, 0) of dest (made 24-bit) and applies the effects there.
  void ApplyEffectsTo(platform::TBitmap& source, const platform::TRect& region, platform::TBitmap& dest);

  void Assign(const platform::TPersistent* source) override;
  // Every change makes the cached result stale.
  void Change() override;
  platform::AnsiString GetSummary() const override;

private:
  // Runs the pixel effects and the blend over rect of the bitmap; the blend picture is painted at
  // pictureSize.
  void Run(platform::TBitmap& bitmap, const platform::TRect& rect, platform::TSize pictureSize);
  void StoreInCache(platform::TBitmap& result);

  std::unique_ptr<TSkinAlphaObject> FAlphaBlend;
  bool FFlags[5] = {};
  int16_t FBrightness = 0;
  std::unique_ptr<platform::TBitmap> FCache;
  bool FCacheValid = false;
};

}  // namespace controlkit
