/*
 * Draws copies of a picture in a row or a column, both through one loop.
 */
#include "app/PictureTiling.h"

namespace app {

namespace {

int Tile(platform::TCanvas& canvas, platform::TGraphic* picture, platform::TPoint at, bool across, int extent) {
  if (!picture) return 0;
  const int step = across ? picture->Width() : picture->Height();
  if (step <= 0) return 0;
  int count = 0;
  // The extent is an end coordinate, not a length: from 10 in steps of 30 up to 90, copies start
  // at 10, 40 and 70, and the last runs on to 100.
  for (int offset = across ? at.X : at.Y; offset < extent; offset += step) {
    canvas.Draw(across ? offset : at.X, across ? at.Y : offset, picture);
    ++count;
  }
  return count;
}

}  // namespace

int TileAcross(platform::TCanvas& canvas, platform::TGraphic* picture, int x, int y, int extent) {
  return Tile(canvas, picture, {x, y}, true, extent);
}

int TileDown(platform::TCanvas& canvas, platform::TGraphic* picture, int x, int y, int extent) {
  return Tile(canvas, picture, {x, y}, false, extent);
}

}  // namespace app
