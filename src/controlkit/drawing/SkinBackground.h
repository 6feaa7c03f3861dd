#pragma once
// Background providers: a parent (or a non-visual component on a form) that can hand its
// transparent children the picture behind them, and the helpers that find one and talk to it.
#include <cstdint>

#include "platform/base/Geometry.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/Component.h"
#include "platform/ui/forms/Control.h"

namespace platform {
class TForm;
}

namespace controlkit {

class ISkinBackground {
public:
  virtual ~ISkinBackground() = default;
  virtual platform::TBitmap* GetBackBitmap() = 0;
  // The provider has a usable background.
  virtual bool HasBackProvider() = 0;
  virtual bool DrawBackground(platform::TCanvas& canvas, const platform::TRect& rect, uint32_t flags,
                              platform::TPoint origin) = 0;
  // The client is transparent.
  virtual bool IsBackTransparent() = 0;
  // Where a child's point lies in the provider's bitmap.
  virtual platform::TPoint MapBackPoint(platform::TPoint point) = 0;
  virtual platform::HPALETTE GetBackPalette() = 0;
  virtual void BackUpdate() = 0;
  virtual platform::TControl* GetBackControl(int index) = 0;
  virtual int GetBackControlCount() = 0;
};

// The component's background interface, if it has one.
bool GetBackgroundIntf(platform::TComponent* component, ISkinBackground*& intf);
// The first component of the form that is not a control and provides a background.
bool FindFormBackground(platform::TForm* form, ISkinBackground*& intf);
platform::TBitmap* GetParentBackBitmap(platform::TControl* control);
bool HasParentBackground(platform::TControl* control);
// The control's point in its provider's bitmap; unchanged without a provider.
platform::TPoint MapToParentBack(platform::TControl* control, platform::TPoint point);
platform::HPALETTE GetParentBackPalette(platform::TControl* control);
// Tells every other client of the provider behind sender (or control) that the background changed.
void NotifyBackChange(platform::TControl* control, platform::TComponent* sender);

// Which part of a border `width` pixels wide inside rect the point is on (HTLEFT .. HTBOTTOMRIGHT);
// 0 inside, edges of the inner rectangle included.
int HitTestBorder(platform::TPoint point, const platform::TRect& rect, int width);

}  // namespace controlkit
