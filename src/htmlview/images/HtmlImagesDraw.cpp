#include "htmlview/images/HtmlImagesDraw.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "htmlview/images/GifImage.h"
#include "htmlview/images/PictureLoader.h"
#include "platform/gfx/text/Text.h"

namespace htmlview {

using platform::AnsiString;
using platform::TCanvas;
using platform::TColor;

namespace {

void Edge(TCanvas& canvas, TColor color, std::initializer_list<platform::TPoint> points) {
  canvas.Pen()->SetColor(color);
  canvas.Polyline(std::vector<platform::TPoint>(points));
}

// The word of text that starts at or after from (empty at the end).
std::string_view NextWord(std::string_view text, size_t from) {
  while (from < text.size() && text[from] == ' ') ++from;
  size_t end = from;
  while (end < text.size() && text[end] != ' ') ++end;
  return text.substr(from, end - from);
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
  const int space = canvas.TextWidth(" ");
  const platform::HDC dc = canvas.Handle();  // its font selected by the measuring above
  auto widthOf = [dc](std::string_view s) {
    platform::TSize size;
    platform::GetTextExtentPoint32A(dc, s.data(), static_cast<int>(s.size()), &size);
    return size.cx;
  };
  // The characters of s whose cells end at or before limit.
  auto fitting = [dc](std::string_view s, int limit) {
    int fit = 0;
    platform::TSize size;
    platform::GetTextExtentExPointA(dc, s.data(), static_cast<int>(s.size()), limit, &fit, nullptr, &size);
    return static_cast<size_t>(fit);
  };
  // Only what can show is drawn: a page's ALT text may be megabytes on one line. A glyph's ink
  // may reach a little past its cell, a line height at the most.
  const platform::TRect clip = canvas.ClipRect();
  const int reach = lineHeight;
  const std::string_view all(text);
  auto after = [&](std::string_view word) { return static_cast<size_t>(word.data() + word.size() - all.data()); };
  int y = rect.Top;
  int lines = 0;
  // The line so far: whether it has a word, its width, and the words from shownFrom (at x shownX
  // in the line) up to shownTo that come near the clip.
  bool started = false;
  int width = 0, shownX = 0;
  size_t shownFrom = std::string_view::npos, shownTo = 0;
  auto flush = [&] {
    if (y >= rect.Bottom) return;
    ++lines;
    if (shownFrom != std::string_view::npos && y - reach < clip.Bottom && y + lineHeight + reach > clip.Top) {
      // The shown words as the whole line has them, one space apart, less the characters of a
      // long word that lie wholly left or right of the clip.
      int x = rect.Left + shownX, end = x;
      AnsiString shown;
      for (std::string_view word = NextWord(all, shownFrom);; word = NextWord(all, after(word))) {
        std::string_view piece = word;
        if (shown.empty()) {
          const size_t left = fitting(piece, clip.Left - reach - x);
          x += widthOf(piece.substr(0, left));
          end = x;
          piece.remove_prefix(left);
        } else {
          shown += ' ';
          end += space;
        }
        const size_t right = fitting(piece, clip.Right + reach - end) + 1;
        if (right < piece.size()) {
          shown += piece.substr(0, right);
          break;
        }
        shown += piece;
        end += widthOf(piece);
        if (after(word) >= shownTo) break;
      }
      canvas.TextOut(x, y, shown);
    }
    y += lineHeight;
    started = false;
    width = 0;
    shownFrom = std::string_view::npos;
  };
  for (std::string_view word = NextWord(all, 0); !word.empty(); word = NextWord(all, after(word))) {
    const int w = widthOf(word);
    if (started && width + space + w > rect.Width()) {
      flush();
      if (y >= rect.Bottom) return lines;  // no line starts at or below the bottom
    }
    const int x = started ? width + space : 0;
    started = true;
    width = x + w;
    const int left = rect.Left + x;
    if (left + w + reach > clip.Left && left - reach < clip.Right) {
      if (shownFrom == std::string_view::npos) {
        shownFrom = static_cast<size_t>(word.data() - all.data());
        shownX = x;
      }
      shownTo = after(word);
    }
  }
  if (started) flush();
  return lines;
}

}  // namespace htmlview
