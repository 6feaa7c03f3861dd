/*
 * Works out what a list marker shows, how much room it takes and how it is drawn or exported as
 * text. A marker holds only the numbers of its list and level, and GetLevelInfo looks the level up
 * in the style sheet at each use; without a level nothing is shown. UpdateDisplayString stores the
 * bullet or counter text in DisplayString, which Measure, DrawMarker and PlainText read, so it has
 * to run before them and again after a change of Counter or level. RecalcMarkerCounters sets
 * Counter first and then calls it with the ancestors it has already found.
 */
#include "richdoc/lists/MarkerItem.h"

#include <algorithm>
#include <vector>

#include "platform/base/Rounding.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/Text.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/lists/MarkerList.h"
#include "richdoc/lists/MarkerText.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/support/CustomImageList.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"
#include "richdoc/util/DeviceUtils.h"

namespace richdoc {

using namespace platform;

TDVMarkerItemInfo::TDVMarkerItemInfo() { StyleNo = dvsListMarker; }

std::unique_ptr<TDVMarkerItemInfo> TDVMarkerItemInfo::CreateForList(int32_t listNo, int32_t level, int32_t resetTo,
                                                                    bool reset) {
  auto marker = std::make_unique<TDVMarkerItemInfo>();
  marker->ListNo = listNo;
  marker->Level = level;
  marker->ResetTo = resetTo;
  marker->Reset = reset;
  marker->ItemOptions &= static_cast<TDVItemOptions>(~dvioJoinsPrevious);
  return marker;
}

void TDVMarkerItemInfo::Assign(const TPersistent* source) {
  TDVRectItemInfo::Assign(source);
  // Counter and DisplayString are not copied here, because they follow from the marker's place in
  // a list; RecalcMarkerCounters sets them once the copy is in one.
  if (const auto* marker = dynamic_cast<const TDVMarkerItemInfo*>(source)) {
    ListNo = marker->ListNo;
    Level = marker->Level;
    ResetTo = marker->ResetTo;
    Reset = marker->Reset;
    NoHTMLImageSize = marker->NoHTMLImageSize;
  }
}

TDVListLevel* TDVMarkerItemInfo::GetLevelInfo(const TDVStyle& style) const {
  if (ListNo < 0 || Level < 0 || ListNo >= style.ListStyles().Count()) return nullptr;
  return style.ListStyles().Items(ListNo)->LevelFor(Level);
}

int TDVMarkerItemInfo::GetIndexInList(const TDVMarkerList& list) const {
  // The cached index is only a hint: inserting or deleting in the list shifts later markers
  // without updating their caches. It counts only while that slot still holds this very marker.
  if (FIndexCache < 0 || FIndexCache >= list.Count() || list.Items(FIndexCache) != this)
    FIndexCache = list.IndexOf(this);
  return FIndexCache;
}

void TDVMarkerItemInfo::UpdateDisplayString(const TDVStyle& style, const TDVMarkerList& list) {
  std::vector<const TDVMarkerItemInfo*> ancestors;
  const TDVMarkerList* where = &list;
  int position = GetIndexInList(list);
  const TDVMarkerItemInfo* current = this;
  // Each step looks for a marker of a lower level than the last one found, so the walk ends at
  // level 0 at the latest. A marker that is not in the list has position -1 and gets no ancestors.
  while (position >= 0 && current->Level > 0) {
    // position goes in by value and comes back through the reference, and where may move to an
    // earlier list, so the next search starts from the marker just found.
    current = FindPreviousLowerLevelMarker(*where, position, *current, position, where);
    if (!current) break;
    ancestors.push_back(current);
  }
  UpdateDisplayString(style, ancestors);
}

void TDVMarkerItemInfo::UpdateDisplayString(const TDVStyle& style,
                                            std::span<const TDVMarkerItemInfo* const> ancestors) {
  // Cleared first, so that the early returns below leave no text of an earlier level or list type
  // behind.
  DisplayString.clear();
  const TDVListLevel* level = GetLevelInfo(style);
  if (!level) return;
  if (level->ListType() == dvlstBullet) {
    DisplayString = level->FormatString();
    return;
  }
  if (!HasCounterText(level->ListType())) return;
  const TDVListLevelCollection& levels = style.ListStyles().Items(ListNo)->Levels();
  const int count = std::min(levels.Count(), DVMarkerTextLevels);
  // A Level beyond the last one uses the last, as GetLevelInfo does: with 9 levels, Level 12 gives
  // index 8.
  const int own = std::min(Level, levels.Count() - 1);
  if (own >= count) return;
  std::vector<AnsiString> texts(static_cast<size_t>(count));
  auto startText = [&](int index) {
    const TDVListLevel& l = *levels.Items(index);
    return MarkerCounterToText(l.StartFrom(), l.ListType());
  };
  const bool legal = (level->Options() & dvloLegalStyleNumbering) != 0;
  texts[static_cast<size_t>(own)] = MarkerCounterToText(Counter, level->ListType());
  int filled = own;
  for (const TDVMarkerItemInfo* ancestor : ancestors) {
    const int index = std::min(ancestor->Level, levels.Count() - 1);
    // filled is the lowest index that has its text so far. An ancestor held to the same last level
    // as this marker would overwrite its number, so it is passed over.
    if (index < 0 || index >= filled) continue;
    TDVListType type = levels.Items(index)->ListType();
    // The range test relies on the alphabetic and Roman types standing together in TDVListType. An
    // upper Roman ancestor with counter 4 gives "4" here, not "IV"; the marker's own number keeps
    // its type.
    if (legal && type >= dvlstLowerAlpha && type <= dvlstUpperRoman) type = dvlstDecimal;
    texts[static_cast<size_t>(index)] = MarkerCounterToText(ancestor->Counter, type);
    // Levels skipped between two markers show their start value. For a marker at level 3 whose
    // nearest ancestor is at level 1, texts[2] is filled here, and texts[0] by a level 0 ancestor
    // or the loop below.
    for (int between = index + 1; between < filled; ++between) texts[static_cast<size_t>(between)] = startText(between);
    filled = index;
  }
  for (int above = 0; above < filled; ++above) texts[static_cast<size_t>(above)] = startText(above);
  DisplayString = FormatMarkerText(level->FormatString(), texts);
}

void TDVMarkerItemInfo::SelectLevelFont(TCanvas& canvas, TDVListLevel& level, const TDVStyle& style) {
  TFont& font = *canvas.Font();
  font.Assign(*level.Font());
  // A negative height asks GDI for the character height without internal leading: 8 points at 96
  // pixels per inch give -11. With a resolution of 0 the height from Assign stays.
  if (const int ppi = style.TextStyles().PixelsPerInch(); ppi != 0)
    font.SetHeight(-MulDiv(level.Font()->Size(), ppi, 72));
  canvas.RequiredState(TCanvas::csHandleValid | TCanvas::csFontValid);
}

void TDVMarkerItemInfo::Measure(TCanvas& canvas, const TDVStyle& style, const TDVScreenAndDevice* device,
                                bool rightToLeft) {
  // Reset up front, so a marker without a level, picture or image list measures as zero. Descent
  // stays 0 for pictures and images, which have no text metrics.
  FWidth = FHeight = FDescent = FMarkerOffset = FMinWidth = 0;
  TDVListLevel* level = GetLevelInfo(style);
  if (!level) return;
  auto sx = [&](int v) { return device ? XToDevice(v, *device) : v; };
  auto sy = [&](int v) { return device ? YToDevice(v, *device) : v; };
  int width = 0;
  switch (level->ListType()) {
    case dvlstPicture:
      if (level->HasPicture()) {
        width = sx(level->Picture()->Width());
        FHeight = sy(level->Picture()->Height());
      }
      break;
    case dvlstImageList:
    case dvlstImageListCounter:
      if (level->ImageList()) {
        width = sx(level->ImageList()->Width());
        FHeight = sy(level->ImageList()->Height());
      }
      break;
    default: {
      SelectLevelFont(canvas, *level, style);
      TSize size;
      // The wide bullet is measured from FormatStringW and other text from DisplayString, the same
      // choice DrawMarker makes; the two have to agree or the box will not fit what is drawn.
      if (level->ListType() == dvlstUnicodeBullet) {
        const WideString& text = level->FormatStringW();
        GetTextExtentPoint32W(canvas.Handle(), text.data(), static_cast<int>(text.size()), &size);
      } else {
        GetTextExtentPoint32A(canvas.Handle(), DisplayString.data(), static_cast<int>(DisplayString.size()), &size);
      }
      TEXTMETRIC tm;
      if (GetTextMetrics(canvas.Handle(), &tm)) FDescent = tm.tmDescent;
      width = size.cx;
      FHeight = size.cy;
      break;
    }
  }
  int before = 0;
  switch (level->MarkerAlignment()) {
    case dvmaRight: before = width; break;
    // before is the part left of the alignment point in left-to-right text. A centred marker 15
    // wide has 8 before it and 7 after, the odd pixel going before.
    case dvmaCenter: before = width - width / 2; break;
    default: break;
  }
  // The part after the alignment point reaches at least to where the first line's text begins.
  // With LeftIndent 48, FirstIndent 0 and MarkerIndent 24, a left-aligned marker 10 wide takes 24,
  // and one 30 wide takes 30.
  const int after = std::max(width - before, sx(level->LeftIndent() + level->FirstIndent() - level->MarkerIndent()));
  FMinWidth = after;
  FWidth = before + after;
  FMarkerOffset = rightToLeft ? before : -before;
}

void TDVMarkerItemInfo::DrawMarker(TCanvas& canvas, int x, int y, int colorMode, const TDVStyle& style,
                                   const TDVScreenAndDevice* device) {
  TDVListLevel* level = GetLevelInfo(style);
  if (!level) return;
  switch (level->ListType()) {
    case dvlstPicture:
      if (level->HasPicture()) {
        if (device)
          DrawGraphicScaled(canvas, x, y, true, level->Picture()->Graphic(), *device, -1, -1);
        else
          canvas.Draw(x, y, level->Picture()->Graphic());
      }
      return;
    case dvlstImageList:
    case dvlstImageListCounter: {
      TCustomImageList* images = level->ImageList();
      if (!images) return;
      // Counter 1 shows ImageIndex itself, so index 4 with counter 3 draws image 6. The sum is
      // 64-bit because Counter may be as large as INT32_MAX, and an index outside the list draws
      // nothing.
      int64_t index = level->ImageIndex();
      if (level->ListType() == dvlstImageListCounter) index += int64_t{Counter} - 1;
      if (index >= 0 && index < images->Count()) images->Draw(canvas, x, y, static_cast<int>(index));
      return;
    }
    default: break;
  }
  SelectLevelFont(canvas, *level, style);
  // The colour has to be set after SelectLevelFont, whose Assign would replace it.
  canvas.Font()->SetColor(ConvertTextColorByMode(level->Font()->Color(), colorMode));
  canvas.Brush()->SetStyle(bsClear);
  canvas.RequiredState(TCanvas::csHandleValid | TCanvas::csFontValid | TCanvas::csBrushValid);
  HDC dc = canvas.Handle();
  // The DC may still carry the spacing and alignment of text drawn before. Alignment 0 is left and
  // top, which makes (x, y) the top left corner.
  SetTextCharacterExtra(dc, 0);
  SetTextAlign(dc, 0);
  if (level->ListType() == dvlstUnicodeBullet) {
    const WideString& text = level->FormatStringW();
    TextOutW(dc, x, y, text.data(), static_cast<int>(text.size()));
  } else {
    TextOutA(dc, x, y, DisplayString.data(), static_cast<int>(DisplayString.size()));
  }
}

void TDVMarkerItemInfo::Paint(platform::TCanvas& canvas, int x, int y, uint16_t, TCustomDVData* data) {
  if (const TDVStyle* style = data ? data->GetDVStyle() : nullptr) DrawMarker(canvas, x, y, 0, *style, nullptr);
}

namespace {

// Bullets of the Symbol font as the ASCII that looks like them; other characters stay.
AnsiString SymbolBulletsAsAscii(std::string_view text) {
  AnsiString out;
  for (const char ch : text) {
    // Where char is signed these codes are negative, so without the cast no case would match.
    switch (static_cast<uint8_t>(ch)) {
      case 0xA7: case 0xA8: case 0xA9: case 0xAA: case 0xB7: case 0xD7: case 0xE0: out += '*'; break;
      case 0xDB: out += "<=>"; break;
      case 0xDC: out += "<="; break;
      case 0xDE: out += "=>"; break;
      case 0xAB: out += "<->"; break;
      case 0xAC: out += "<-"; break;
      case 0xAE: out += "->"; break;
      default: out += ch;
    }
  }
  return out;
}

// A character the code page lacks becomes "*", not the "?" of the conversion.
AnsiString WideBulletToAnsi(const WideString& text, int codePage) {
  AnsiString out;
  for (const char16_t c : text) {
    const AnsiString one = RawUnicodeToAnsi(codePage, WideToRawUnicode(std::u16string_view(&c, 1)));
    // Converting one character at a time shows which one failed: a "?" that comes from another
    // character marks a failure, while a real "?" is kept.
    out += c != u'?' && one == "?" ? AnsiString("*") : one;
  }
  return out;
}

}  // namespace

AnsiString TDVMarkerItemInfo::PlainText(const TDVStyle& style, bool unicode, int codePage) const {
  TDVListLevel* level = GetLevelInfo(style);
  if (!level) return {};
  AnsiString text;
  switch (level->ListType()) {
    case dvlstPicture:
    case dvlstImageList:
    case dvlstImageListCounter: text = "* "; break;
    case dvlstUnicodeBullet:
      // The wide bullet returns early, as it must not go through the 8-bit conversion at the end.
      if (unicode) return WideToRawUnicode(level->FormatStringW() + u" ");
      return WideBulletToAnsi(level->FormatStringW(), codePage) + " ";
    default:
      text = (level->HasFont() && SameText(level->Font()->Name(), "Symbol") ? SymbolBulletsAsAscii(DisplayString)
                                                                             : DisplayString) +
             " ";
  }
  return unicode ? AnsiToRawUnicode(codePage, text) : text;
}

AnsiString TDVMarkerItemInfo::AsText(int, TCustomDVData* data) const {
  const TDVStyle* style = data ? data->GetDVStyle() : nullptr;
  return style ? PlainText(*style, false, data->GetDefaultCodePage()) : AnsiString();
}

}  // namespace richdoc
