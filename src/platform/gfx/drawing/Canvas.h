#pragma once
// The component library's canvas: a DC with a pen, brush and font that are selected into it as
// drawing needs them. A plain canvas draws on a DC handed to it (SetHandle); a bitmap's canvas
// makes its own memory DC. Text methods are implemented by the text code.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/base/Geometry.h"
#include "platform/base/Object.h"
#include "platform/gfx/bitmaps/Blit.h"
#include "platform/gfx/drawing/Brush.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/gfx/text/Font.h"
#include "platform/gfx/drawing/Pen.h"

namespace platform {

class TGraphic;
class TBitmap;

using TCopyMode = uint32_t;  // a raster operation code, SRCCOPY by default

class TCanvas : public TObject {
public:
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The DC; a canvas that makes its own creates it here.
  HDC Handle();
  void SetHandle(HDC value);
  bool HandleAllocated() const { return FHandle != nullptr; }

  TPen* Pen() { return FPen.get(); }
  TBrush* Brush() { return FBrush.get(); }
  TFont* Font() { return FFont.get(); }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode value) { FCopyMode = value; }
  TPoint PenPos();
  void SetPenPos(TPoint value) { MoveTo(value.X, value.Y); }
  // The clip box in logical coordinates.
  TRect ClipRect();

  TColor Pixels(int x, int y);
  void SetPixels(int x, int y, TColor color);

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Polyline(const std::vector<TPoint>& points);
  void Polygon(const std::vector<TPoint>& points);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);
  void DrawFocusRect(const TRect& r);

  void Draw(int x, int y, TGraphic* graphic);
  void StretchDraw(const TRect& rect, TGraphic* graphic);
  // Copies with CopyMode, stretching when the rectangles differ.
  void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
  // Copies the bitmap, drawing its pixels of the colour in the brush instead.
  void BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color);

  // Implemented by the text code.
  void TextOut(int x, int y, const AnsiString& text);
  void TextRect(const TRect& rect, int x, int y, const AnsiString& text);
  TSize TextExtent(const AnsiString& text);
  int TextWidth(const AnsiString& text);
  int TextHeight(const AnsiString& text);

  // Serialises drawing from several threads; counted.
  void Lock();
  void Unlock();
  bool TryLock();
  int LockCount() const { return FLockCount; }
  // Deselects the pen, brush and font so their objects can change.
  void Refresh();

  std::function<void(TObject* sender)> OnChange;
  std::function<void(TObject* sender)> OnChanging;

  // Makes the DC current with the pen, brush (and, for text, font) selected; used by the drawing
  // methods and by the text code.
  enum : int { csHandleValid = 1, csPenValid = 2, csBrushValid = 4, csFontValid = 8 };
  void RequiredState(int state);
  void Changing();
  void Changed();

protected:
  // A canvas that owns its DC makes it here; the default has none (EInvalidOperation).
  virtual void CreateHandle();
  void DeselectHandles();

private:
  HDC FHandle = nullptr;
  int FState = 0;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  std::unique_ptr<TFont> FFont;
  TCopyMode FCopyMode = SRCCOPY;
  int FLockCount = 0;
  std::recursive_mutex FLock;
  HPEN FOldPen = 0;
  HBRUSH FOldBrush = 0;
  HFONT FOldFont = 0;
};

}  // namespace platform
