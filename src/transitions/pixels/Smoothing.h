#pragma once
// The pixel work of smoothed masked effects on 8-bit grey masks (one byte a pixel, 255 = the old
// picture, 0 = the new one): ageing the greys and mixing the old and new pictures through them.
// Like the mask routines they work on a frame's outer rectangle less its inner one, here in units
// of 8 pixels.
#include <memory>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace transitions {

// The 256 greys: entry i is red i, green i, blue i.
std::vector<platform::RGBQUAD> CreateGreyPalette();

// The mixing routine for this processor: one row of 32-bit pixels, each byte becoming
// new + floor((old - new) x w / 256) modulo 256 with w = grey + 1 (0 for grey 0), so grey 255
// gives the old pixel and grey 0 the new one.
struct TSmoothingRoutine {
  void (*MixRow)(uint32_t* dest, const uint32_t* newRow, const uint32_t* oldRow, const uint8_t* grey, int count);
};
std::unique_ptr<TSmoothingRoutine> CreateSmoothingRoutine();

// Mixes dest from the new and old 32-bit pictures through the grey mask over the area.
void SmoothMix(const TSmoothingRoutine& routine, platform::TBitmap* dest, platform::TBitmap* newImage,
               platform::TBitmap* oldImage, platform::TBitmap* greyMask, const platform::TRect& inner,
               const platform::TRect& outer);

// Every grey of the area other than 255 becomes max(grey - age, 0), or 0 with toZero.
void AgeGreyMask(platform::TBitmap* greyMask, const platform::TRect& inner, const platform::TRect& outer, int age,
                 bool toZero);
// The same read from source and written into target; where the source is 255 the target stays.
void AgeGreyMaskInto(platform::TBitmap* target, platform::TBitmap* source, const platform::TRect& inner,
                     const platform::TRect& outer, int age, bool toZero);

// Over the rectangle, every grey of target becomes the darker of itself and source's: a pixel's
// grey only ever goes down, towards the new picture.
void DarkenGreyMask(platform::TBitmap* target, platform::TBitmap* source, const platform::TRect& r);

}  // namespace transitions
