#include "htmlview/images/HtmlImagesDraw.h"

#include <algorithm>
#include <vector>

#include "htmlview/images/GifImage.h"
#include "htmlview/images/PictureLoader.h"

namespace htmlview {

using platform::AnsiString;
using platform::TCanvas;
using platform::TColor;

namespace {

void Edge(TCanvas& canvas, TColor color, std::initializer_list<platform::TPoint> points) {
  canvas.Pen()->SetColor(color);
  canvas.Polyline(std::vector<platform::TPoint>(points));
}

std::vector<AnsiString> Words(const AnsiString& text) {
  std::vector<AnsiString> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

void DrawFrame3D(TCanvas& canvas, int x1, int y1, int x2, int y2, bool raised, TColor background) {
  y2 = std::min(y2, 3000);
  y1 = std::max(y1, -200);
  const bool whiteBack =
      background == platform::clWhite ||
      (background == platform::clWindow && platform::ColorToRGB(platform::clWindow) == platform::clWhite);
  const TColor highlight = whiteBack ? platform::clSilver : platform::clBtnHighlight;
  const TColor topLeft = raised ? highlight : platform::clBtnShadow;
  const TColor bottomRight = raised ? platform::clBtnShadow : highlight;
  const TColor oldColor = canvas.Pen()->Color();
  // Polylines leave their last point out, so each edge runs one pixel past its corner.
  Edge(canvas, topLeft, {{x1, y2 - 1}, {x1, y1}, {x2, y1}});
  Edge(canvas, bottomRight, {{x2 - 1, y1 + 1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}});
  canvas.Pen()->SetColor(oldColor);
}

void DrawMaskedPicture(TCanvas& canvas, const platform::TRect& dest, platform::TBitmap& picture,
                       platform::TBitmap* mask) {
  if (picture.Empty()) return;
  const platform::TRect source{0, 0, picture.Width(), picture.Height()};
  if (!mask || platform::GetDeviceCaps(canvas.Handle(), platform::BITSPIXEL) <= 1) {
    canvas.StretchDraw(dest, &picture);
    return;
  }
  // A masked bitmap over the same pixel stores: nothing is copied.
  ThtBitmap masked;
  masked.SetHandle(platform::RegisterGdiObject(picture.Dib()));
  masked.SetMask(BitmapOverDib(mask->Dib()));
  masked.StretchDraw(canvas, dest, source);
}

int DrawWrappedText(TCanvas& canvas, const platform::TRect& rect, const AnsiString& text) {
  const int lineHeight = canvas.TextHeight("A");
  int y = rect.Top;
  int lines = 0;
  AnsiString line;
  auto flush = [&] {
    if (y < rect.Bottom) {
      canvas.TextOut(rect.Left, y, line);
      ++lines;
    }
    y += lineHeight;
    line.clear();
  };
  for (const AnsiString& word : Words(text)) {
    const AnsiString longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && canvas.TextWidth(longer) > rect.Width())
      flush();
    line = line.empty() ? word : line + " " + word;
  }
  if (!line.empty()) flush();
  return lines;
}

}  // namespace htmlview
