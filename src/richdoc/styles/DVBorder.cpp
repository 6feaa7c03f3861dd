/*
 * Keeps a border's look and draws it as one to three nested outlines. Draw takes the number of
 * outlines from LineCount, grows the text's box by the offsets and then works outwards, widening
 * the box after each outline. Hidden sides are skipped in every outline alike. Copying, comparing
 * and storing hand the offsets and the side flags to the two side objects.
 */
#include "richdoc/styles/DVBorder.h"

#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/styles/StyleIni.h"
#include "richdoc/util/DeviceUtils.h"

namespace richdoc {

using namespace platform;

void TDVBorder::Assign(const TPersistent* source) {
  const auto* border = dynamic_cast<const TDVBorder*>(source);
  if (!border) {
    TPersistent::Assign(source);
    return;
  }
  FColor = border->FColor;
  FStyle = border->FStyle;
  FWidth = border->FWidth;
  FInternalWidth = border->FInternalWidth;
  FVisibleBorders.Assign(&border->FVisibleBorders);
  FBorderOffsets.Assign(&border->FBorderOffsets);
}

bool TDVBorder::IsEqual(const TDVBorder& other) const {
  return FStyle == other.FStyle && FColor == other.FColor && FWidth == other.FWidth &&
         FInternalWidth == other.FInternalWidth && FBorderOffsets.IsEqual(other.FBorderOffsets) &&
         FVisibleBorders.IsEqual(other.FVisibleBorders);
}

// A style without a case here counts as no lines, and Draw then leaves the canvas untouched.
int TDVBorder::LineCount() const {
  switch (FStyle) {
    case dvbSingle: return 1;
    case dvbTriple: return 3;
    case dvbDouble:
    case dvbThickInside:
    case dvbThickOutside: return 2;
    default: return 0;
  }
}

// A thick line counts as two widths. With a width of 2 and a gap of 3, single gives 2, double 7,
// triple 12 and either thick style 9.
int TDVBorder::GetTotalWidth() const {
  switch (FStyle) {
    case dvbSingle: return FWidth;
    case dvbDouble: return 2 * FWidth + FInternalWidth;
    case dvbTriple: return 3 * FWidth + 2 * FInternalWidth;
    case dvbThickInside:
    case dvbThickOutside: return 3 * FWidth + FInternalWidth;
    default: return 0;
  }
}

void TDVBorder::Draw(const TRect& rect, TCanvas& canvas, int colorMode, const TDVScreenAndDevice* device) const {
  const int lines = LineCount();
  if (lines == 0) return;
  // Without a device the lengths are used as they are; with one, horizontal and vertical offsets
  // are scaled separately.
  auto sx = [&](int v) { return device ? XToDevice(v, *device) : v; };
  auto sy = [&](int v) { return device ? YToDevice(v, *device) : v; };
  TRect r(rect.Left - sx(FBorderOffsets.Left()), rect.Top - sy(FBorderOffsets.Top()),
          rect.Right + sx(FBorderOffsets.Right()), rect.Bottom + sy(FBorderOffsets.Bottom()));
  // Both use the horizontal scale, so that lines and gaps come out alike on all four sides even
  // where the two resolutions differ.
  const int width = sx(FWidth), gap = sx(FInternalWidth);
  canvas.Pen()->SetStyle(psInsideFrame);
  canvas.Pen()->SetColor(ConvertTextColorByMode(FColor, colorMode));
  for (int line = 0; line < lines; ++line) {
    const bool thick = (FStyle == dvbThickInside && line == 0) || (FStyle == dvbThickOutside && line == lines - 1);
    canvas.Pen()->SetWidth(thick ? 2 * width : width);
    // Each side starts with its own MoveTo, because the side before it may be hidden and have left
    // the pen elsewhere.
    if (FVisibleBorders.Top()) {
      canvas.MoveTo(r.Left, r.Top);
      canvas.LineTo(r.Right, r.Top);
    }
    if (FVisibleBorders.Right()) {
      canvas.MoveTo(r.Right, r.Top);
      canvas.LineTo(r.Right, r.Bottom);
    }
    if (FVisibleBorders.Bottom()) {
      canvas.MoveTo(r.Right, r.Bottom);
      canvas.LineTo(r.Left, r.Bottom);
    }
    if (FVisibleBorders.Left()) {
      canvas.MoveTo(r.Left, r.Bottom);
      canvas.LineTo(r.Left, r.Top);
    }
    r.Left -= 1 + gap;
    r.Top -= 1 + gap;
    r.Right += 1 + gap;
    r.Bottom += 1 + gap;
    // The thick line is 2 wide here and cannot lie evenly about its coordinate, so the outer
    // outline moves one more to the right and down. With a gap of 1 the left edge goes out by 2
    // and the right one by 3.
    if (width == 1 && FStyle == dvbThickOutside) {
      ++r.Right;
      ++r.Bottom;
    }
    // The same correction with the thick line inside: the thin outline moves one more to the left
    // and up.
    if (width == 1 && FStyle == dvbThickInside) {
      --r.Left;
      --r.Top;
    }
  }
}

void TDVBorder::SaveToINI(TIniFile& ini, std::string_view section, std::string_view fmt) const {
  WriteDVIniInt(ini, section, DVIniKey(fmt, "Width"), FWidth, 1);
  WriteDVIniInt(ini, section, DVIniKey(fmt, "Style"), FStyle, dvbNone);
  WriteDVIniColor(ini, section, DVIniKey(fmt, "Color"), FColor, clWindowText);
  WriteDVIniInt(ini, section, DVIniKey(fmt, "InternalWidth"), FInternalWidth, 1);
  FBorderOffsets.SaveToINI(ini, section, DVIniKey(fmt, "Offsets%s"));
  FVisibleBorders.SaveToINI(ini, section, DVIniKey(fmt, "Visible%s"));
}

void TDVBorder::LoadFromINI(const TIniFile& ini, std::string_view section, std::string_view fmt) {
  FWidth = ReadDVIniInt(ini, section, DVIniKey(fmt, "Width"), 1, 0, 1000);
  // Six styles: dvbNone and the five that LineCount gives lines to. A new style needs this number
  // raised as well as a case in both switches.
  FStyle = static_cast<TDVBorderStyle>(ReadDVIniEnum(ini, section, DVIniKey(fmt, "Style"), dvbNone, 6));
  FColor = ReadDVIniColor(ini, section, DVIniKey(fmt, "Color"), clWindowText);
  FInternalWidth = ReadDVIniInt(ini, section, DVIniKey(fmt, "InternalWidth"), 1, 0, 1000);
  FBorderOffsets.LoadFromINI(ini, section, DVIniKey(fmt, "Offsets%s"));
  FVisibleBorders.LoadFromINI(ini, section, DVIniKey(fmt, "Visible%s"));
}

}  // namespace richdoc
