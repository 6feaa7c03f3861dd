#pragma once
// A white 32-bit surface with a DC and helpers to find what text drew on it.
#include <memory>

#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/gfx/text/FontObject.h"
#include "platform/gfx/text/TestFont.h"

namespace platform::testing {

class TTextSurface {
public:
  TTextSurface(int width = 200, int height = 100) : FDib(TDib::Create(width, height, 32)), FDC(FDib) {
    FDib->Fill(clWhite);
    FDC.SetTextColor(clBlack);
    FDC.SetBkMode(TRANSPARENT);
  }
  ~TTextSurface() {
    FDC.SelectObject(GetStockObject(SYSTEM_FONT));
    for (HFONT f : FFonts) DeleteObject(f);
  }
  HDC DC() { return &FDC; }
  TDib& Dib() { return *FDib; }
  void Clear() { FDib->Fill(clWhite); }

  // Selects a font made from the test font (or another face) and keeps it until the end.
  void Select(int height, std::string_view face = TestFontName, int weight = FW_NORMAL, int escapement = 0,
              uint8_t charset = DEFAULT_CHARSET, bool underline = false, bool strikeOut = false) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfEscapement = escapement;
    lf.lfCharSet = charset;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    SetLogFontFaceName(lf, face);
    HFONT f = CreateFontIndirect(lf);
    FFonts.push_back(f);
    FDC.SelectObject(f);
  }

  TColor At(int x, int y) const { return FDib->PixelColor(x, y); }
  bool Inked(int x, int y) const { return At(x, y) != clWhite; }
  // The bounding box of every pixel that is not white (empty when none).
  TRect InkBox() const {
    TRect box;
    bool any = false;
    for (int y = 0; y < FDib->Height(); ++y)
      for (int x = 0; x < FDib->Width(); ++x)
        if (Inked(x, y)) {
          box = any ? box.Union(TRect(x, y, x + 1, y + 1)) : TRect(x, y, x + 1, y + 1);
          any = true;
        }
    return box;
  }

private:
  std::shared_ptr<TDib> FDib;
  TDeviceContext FDC;
  std::vector<HFONT> FFonts;
};

}  // namespace platform::testing
