/*
 * Keeps what is derived from a metafile's bytes in step with them: loading and assigning both end
 * in Reread, and Draw plays the bytes with the bitmaps decoded so far.
 */
#include "platform/gfx/metafile/Metafile.h"

#include "platform/gfx/drawing/Canvas.h"

namespace platform {

void TMetafile::LoadFromStream(TStream& stream) {
  TRawGraphic::LoadFromStream(stream);
  Reread();
}

void TMetafile::Assign(const TGraphic& source) {
  TRawGraphic::Assign(source);
  Reread();
}

void TMetafile::Reread() {
  FHeader = ReadMetafileHeader(Data());
  // Entries are keyed by record offset, so old ones would be taken for pictures of the new bytes.
  FBitmaps.clear();
}

void TMetafile::Draw(TCanvas& canvas, const TRect& rect) {
  if (Empty() || rect.Width() <= 0 || rect.Height() <= 0) return;
  canvas.RequiredState(TCanvas::csHandleValid);
  PlayMetafile(canvas.Handle(), Data(), rect, &FBitmaps);
}

}  // namespace platform
