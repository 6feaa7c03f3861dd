#pragma once
// The component library's pen: a description that makes its pen object on demand.
#include <functional>

#include "platform/base/Object.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/drawing/GdiPen.h"

namespace platform {

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
                pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor };

// The ROP2 code of a pen mode.
int PenModeToRop2(TPenMode mode);

class TPen : public TObject {
public:
  TPen() = default;
  ~TPen() override;
  TPen(const TPen&) = delete;
  TPen& operator=(const TPen&) = delete;

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  int Width() const { return FWidth; }
  void SetWidth(int value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode value);
  // The pen object, made on first use and remade after a change; owned by this pen.
  HPEN Handle();
  void Assign(const TPen& source);

  std::function<void(TObject* sender)> OnChange;

private:
  void Changed();
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
  HPEN FHandle = 0;
};

}  // namespace platform
