#pragma once
// The component library's brush: colour, style or a pattern bitmap; makes its object on demand.
#include <functional>

#include "platform/base/Object.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/drawing/GdiBrush.h"

namespace platform {

class TBitmap;

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TObject {
public:
  TBrush() = default;
  ~TBrush() override;
  TBrush(const TBrush&) = delete;
  TBrush& operator=(const TBrush&) = delete;

  TColor Color() const { return FColor; }
  void SetColor(TColor value);  // a colour makes a clear brush solid, as the library does
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value);
  // A pattern bitmap (not owned; the brush takes a copy of its pixels); null returns to Style.
  TBitmap* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* value);
  HBRUSH Handle();
  void Assign(const TBrush& source);

  std::function<void(TObject* sender)> OnChange;

private:
  void Changed();
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  TBitmap* FBitmap = nullptr;
  HBRUSH FHandle = 0;
};

}  // namespace platform
