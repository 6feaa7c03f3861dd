/*
 * Paints a scroll bar track that stretches to any height, from its own copies of three pictures.
 */
#include "app/DZScrollBarGor2.h"

#include "app/PictureTiling.h"

namespace app {

using namespace platform;

TDZScrollBarGor2::TDZScrollBarGor2(TComponent* owner)
    : TPictureScrollBar(owner, false), FLine2(std::make_unique<TBitmap>()), FLine3(std::make_unique<TBitmap>()) {
  // Line() is only the top piece here, so it must not decide the bar's size.
  FResizeToLine = false;
}

TDZScrollBarGor2::~TDZScrollBarGor2() = default;

void TDZScrollBarGor2::SetLine2(const TBitmap* value) {
  CopyPicture(*FLine2, value);
  Invalidate();
}

void TDZScrollBarGor2::SetLine3(const TBitmap* value) {
  CopyPicture(*FLine3, value);
  Invalidate();
}

void TDZScrollBarGor2::DrawTrack(TCanvas& canvas) {
  canvas.Draw(0, 0, Line());
  if (!HasMiddle()) return;
  // Tiles start below the top piece; the end piece is drawn afterwards, over the last tiles.
  TileDown(canvas, FLine2.get(), 0, Line()->Height(), Height());
  canvas.Draw(0, Height() - FLine3->Height(), FLine3.get());
}

}  // namespace app
