// List markers before list paragraphs, and the list styles they belong to: the old paragraph
// numbering (\pn) gets a one-level list style per numbering level, the list table one list style
// per RTF list (when a paragraph first uses it), each found among the sheet's styles or added. Lists are made only when paragraph
// styles may be added.
#include <algorithm>
#include <cmath>

#include "platform/base/AnsiString.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/lists/ListLevel.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richedit/import/RTFImport.h"

namespace richedit {

using richdoc::TDVListInfo;
using richdoc::TDVListLevel;
using richdoc::TDVMarkerItemInfo;

namespace {

// Falls back to decimal for any number outside 2 to 5, so the result is a counter type and not a
// bullet. Callers must settle whether the level is a bullet before they ask here.
richdoc::TDVListType ImportNumberedListType(uint8_t rtfType) {
  switch (rtfType) {
    case 2: return richdoc::dvlstLowerAlpha;
    case 3: return richdoc::dvlstUpperAlpha;
    case 4: return richdoc::dvlstLowerRoman;
    case 5: return richdoc::dvlstUpperRoman;
    default: return richdoc::dvlstDecimal;
  }
}

// Any value but 1 and 2 counts as left, so an unknown alignment still gives a usable marker.
richdoc::TDVMarkerAlignment ImportMarkerAlignment(uint8_t rtfAlignment) {
  return rtfAlignment == 1 ? richdoc::dvmaRight : rtfAlignment == 2 ? richdoc::dvmaCenter : richdoc::dvmaLeft;
}

// A level text of the list table without its length character, each placeholder of level N
// (a character below 10) written as the counter format "%N:s".
AnsiString ImportLevelFormat(const AnsiString& text) {
  // Starts at 1 to step over the length character. The characters 4, 0, '.', 1, ')' give
  // "%0:s.%1:s)". A text that is empty or holds just its length gives an empty format.
  AnsiString out;
  for (size_t i = 1; i < text.size(); ++i) {
    // The cast matters where char is signed: a byte of 0x80 or above would be negative there, pass
    // the test below 10 and be taken for a placeholder.
    const auto c = static_cast<uint8_t>(text[i]);
    if (c < 10) {
      out += '%';
      out += static_cast<char>('0' + c);
      out += ":s";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Symbol and Wingdings bullets written as private-use characters are their 8-bit codes.
bool ImportSymbolBullet(const AnsiString& fontName, char16_t c) {
  // The caller keeps just the low byte of a character accepted here, so 0xF0B7 in Symbol becomes
  // the 8-bit code 0xB7. The same character in a font other than these two stays a Unicode bullet.
  if (platform::SameText(fontName, "Symbol")) return c >= 0xF0A1 && c <= 0xF0FE;
  if (platform::SameText(fontName, "Wingdings")) return c >= 0xF021 && c <= 0xF0FF;
  return false;
}

// The charset is not compared, and font names match without regard to case. With compareSize
// false, a size that differs does not rule the level out.
bool ImportMarkerFontEqual(TDVListLevel& level, const platform::TFont& wanted, bool compareSize) {
  const platform::TFont& font = *level.Font();
  return (!compareSize || font.Size() == wanted.Size()) && font.Style() == wanted.Style() && font.Color() == wanted.Color() &&
         platform::SameText(font.Name(), wanted.Name());
}

}  // namespace

// Must accept the same paragraphs as PlaceListMarker. MakeWantedParaStyle zeroes the left and
// first-line indents when this is true, counting on the marker's list level to carry them; a
// paragraph accepted here but given no marker would lose its indents.
bool TDVRTFImport::IsListParagraph() const {
  if (FSettings.ParaStyleMode() != richdoc::dvrsAddIfNeeded || !FReader) return false;
  const TDVRTFParaProperties& para = FReader->State().Para;
  // Old numbering is looked at before the list table, as in PlaceListMarker, so a paragraph that
  // has both is treated as an old-model one.
  if (const auto& marker = para.FindMarker(); marker && marker->Level > 0) return true;
  const TDVRTFListOverrideTable97& overrides = FReader->ListOverrides();
  if (para.ListOverride < 0 || static_cast<size_t>(para.ListOverride) >= overrides.size()) return false;
  const int32_t list = overrides[static_cast<size_t>(para.ListOverride)].ListIndex;
  return list >= 0 && static_cast<size_t>(list) < FReader->ListTable().size() &&
         !FReader->ListTable()[static_cast<size_t>(list)].Levels.empty();
}

// False means the paragraph is in no list that can be made. True means a marker was handed to
// PlaceItem, even when the target then refused it or merged it away.
bool TDVRTFImport::PlaceListMarker(int paraNo) {
  if (FSettings.ParaStyleMode() != richdoc::dvrsAddIfNeeded || !FStyle) return false;
  const TDVRTFParaProperties& para = FReader->State().Para;
  const TDVRTFMarkerProperties* oldMarker = para.FindMarker();
  const bool oldModel = oldMarker && oldMarker->Level > 0;
  // A paragraph without old numbering ends the old-model lists. The next numbered paragraph then
  // finds -1 for its level, so its marker is created with the reset flag set and its list style is
  // looked up again.
  if (!oldModel) FLevelMap.fill(-1);
  std::unique_ptr<TDVMarkerItemInfo> marker;
  int rtfList = -1;
  if (oldModel) {
    const int level = std::clamp<int>(oldMarker->Level, 1, 11);
    // The list and level are still unknown here, hence the two -1 values; UpdateMarker fills them
    // in later. Levels 1 to 11 use entries 0 to 10 of FLevelMap.
    marker = TDVMarkerItemInfo::CreateForList(-1, -1, oldMarker->Start, FLevelMap[static_cast<size_t>(level - 1)] < 0);
  } else if (para.ListOverride >= 0) {
    const TDVRTFListOverrideTable97& overrides = FReader->ListOverrides();
    if (static_cast<size_t>(para.ListOverride) >= overrides.size()) return false;
    const TDVRTFListOverride97& listOverride = overrides[static_cast<size_t>(para.ListOverride)];
    rtfList = listOverride.ListIndex;
    const int listNo = ListStyleOf(rtfList);
    if (listNo < 0) return false;
    const int level = std::max(0, para.ListLevel);
    bool reset = false;
    int32_t start = 1;
    // The override table may hold fewer levels than the paragraph asks for. A level beyond its end
    // keeps the defaults: no reset, start at 1.
    if (static_cast<size_t>(level) < listOverride.Levels.size()) {
      reset = listOverride.Levels[static_cast<size_t>(level)].StartAtOverride;
      start = listOverride.Levels[static_cast<size_t>(level)].Start;
    }
    marker = TDVMarkerItemInfo::CreateForList(listNo, level, start, reset);
  } else {
    return false;
  }
  UpdateMarker();  // a marker still waiting is completed first
  // The address is taken before the move empties the pointer. Comparing it with FLastItem
  // afterwards tells whether this very item was placed.
  TDVMarkerItemInfo* placed = marker.get();
  marker->ParaNo = paraNo;
  PlaceItem(AnsiString(), std::move(marker), rtf_ts_NewPara, false);
  // A target that took the marker in as its first item may have dropped it (an editor whose caret
  // is inside text): the paragraph's text still joins the place it was given.
  if (FResult.Aborted || FLastItem != placed) return true;
  FMarker = placed;
  FMarkerNewModel = !oldModel;
  FMarkerRTFList = rtfList;
  // Just a marker for the target itself can be waiting in FBlock. One placed in a table cell, or
  // through the target's InsertItem, is in its document already, and UpdateMarker must renumber
  // from it.
  FMarkerInBlock = FCurrent == FTarget && !FBlock.empty() && FBlock.back().second.get() == placed;
  return true;
}

// Completes the marker placed last, once: FMarker is cleared before the work, so a second call
// does nothing until another marker is placed. It reads the reader's state as it is at the moment
// of the call.
void TDVRTFImport::UpdateMarker() {
  if (!FMarker || !FReader || !FStyle) return;
  TDVMarkerItemInfo* marker = FMarker;
  FMarker = nullptr;
  if (FMarkerNewModel) {
    // A level of a list added here that gave no size takes the size of its first paragraph's text.
    if (marker->ListNo >= FListStylesBefore && FMarkerRTFList >= 0 &&
        static_cast<size_t>(FMarkerRTFList) < FReader->ListTable().size()) {
      const TDVRTFList97& list = FReader->ListTable()[static_cast<size_t>(FMarkerRTFList)];
      std::vector<bool>& taken = FListSizeTaken[static_cast<size_t>(FMarkerRTFList)];
      // A paragraph level beyond the list's last one uses the last: level 5 of a one-level list
      // becomes level 0. The subtraction cannot wrap, since ListStyleOf gives no style to a list
      // without levels.
      const size_t level = std::min(static_cast<size_t>(marker->Level), list.Levels.size() - 1);
      TDVListInfo& style = *FStyle->ListStyles().Items(marker->ListNo);
      if (!list.Levels[level].FontSizeGiven && !taken[level] && static_cast<int>(level) < style.Levels().Count()) {
        style.Levels().Items(static_cast<int>(level))->Font()->SetSize(FReader->State().Chars.Size);
        taken[level] = true;
      }
    }
  } else {
    const TDVRTFMarkerProperties* source = FReader->State().Para.FindMarker();
    if (!source || source->Level <= 0) return;
    // A reference into the map, so the style found below is kept for later paragraphs of the same
    // numbering level. The level set on the marker is 0 because each numbering level has a list
    // style of its own.
    int& listNo = FLevelMap[static_cast<size_t>(std::clamp<int>(source->Level, 1, 11) - 1)];
    if (listNo < 0) listNo = OldModelListStyle(*source);
    marker->ListNo = listNo;
    marker->Level = 0;
  }
  // A marker in the document counts anew; one still waiting is counted when it goes in.
  if (!FMarkerInBlock) FCurrent->RenumberFromMarker(marker);
}

int TDVRTFImport::OldModelListStyle(const TDVRTFMarkerProperties& source) {
  const TDVRTFParaProperties& para = FReader->State().Para;
  // Level 11 is a bullet whatever its list type says; level 10 is one only when the type is 0. For
  // both, the text before the number serves as the bullet itself.
  const bool bullet = source.Level == 11 || (source.Level == 10 && source.ListType == 0);
  const richdoc::TDVListType type = bullet ? richdoc::dvlstBullet : ImportNumberedListType(source.ListType);
  const AnsiString format = bullet ? source.TextBefore : source.TextBefore + "%0:s" + source.TextAfter;
  // The same format with the counter's index left out: "(" and ")" give "(%0:s)" above and "(%s)"
  // here. The search accepts either spelling, while an added style gets the longer one.
  const AnsiString shortFormat = bullet ? source.TextBefore : source.TextBefore + "%s" + source.TextAfter;
  const richdoc::TDVMarkerAlignment alignment =
      source.Level == 11 ? richdoc::dvmaLeft : ImportMarkerAlignment(source.Alignment);
  const int left = Pixels(para.LeftIndent), first = Pixels(para.FirstIndent);
  const int indent = Pixels(source.Indent), space = Pixels(source.Space);
  // In pixels, with left 48, first -24, indent 24 and space 0, this gives 0 either way, so the
  // text starts at 48. A left-aligned marker then stands at 24, a right-aligned one at 48, and a
  // centred one halfway at 36.
  const int firstIndent = source.Hanging ? std::max(space, first + indent) : std::max(0, std::max(indent, space) + first);
  const int markerIndent = alignment == richdoc::dvmaLeft    ? left + first
                           : alignment == richdoc::dvmaRight ? firstIndent + left
                                                             : (firstIndent + left + left + first) / 2;
  platform::TFont font;
  const TDVRTFFont* rtfFont = FontAt(source.FontIndex);
  if (rtfFont) {
    font.SetName(rtfFont->Name);
    font.SetCharset(rtfFont->Charset);
  } else {
    // Without a font in the file's table, the name comes from a temporary level, so the marker
    // looks as a new level does by default.
    font.SetName(TDVListLevel().Font()->Name());
  }
  font.SetSize(source.FontSize);
  font.SetStyle(static_cast<platform::TFontStyles>(source.StyleBits & 0x0F));
  font.SetColor(source.Color);

  richdoc::TDVListInfos& styles = FStyle->ListStyles();
  // The search also covers styles added earlier in this read, so equal old-model lists share one
  // style. Only the first level is compared, and the start number plays no part because the marker
  // carries it.
  for (int i = 0; i < styles.Count(); ++i) {
    TDVListInfo& style = *styles.Items(i);
    if (style.Levels().Count() == 0) continue;
    TDVListLevel& level = *style.Levels().Items(0);
    if (level.ListType() == type && level.MarkerAlignment() == alignment && level.LeftIndent() == left &&
        level.FirstIndent() == firstIndent && level.MarkerIndent() == markerIndent &&
        (level.FormatString() == format || level.FormatString() == shortFormat) && ImportMarkerFontEqual(level, font, true))
      return i;
  }
  TDVListInfo& added = *styles.Add();
  added.SetStandard(false);
  TDVListLevel& level = *added.Levels().Add();
  level.SetListType(type);
  level.SetFormatString(format);
  level.SetMarkerAlignment(alignment);
  level.SetLeftIndent(left);
  level.SetFirstIndent(firstIndent);
  level.SetMarkerIndent(markerIndent);
  level.SetFont(&font);
  return styles.Count() - 1;
}

// Both adding and matching go through here: ListLevelMatches builds its wanted level with this
// method. A change to the conversion therefore also changes which existing styles are recognised.
void TDVRTFImport::MakeListLevel(const TDVRTFListLevel97& source, TDVListLevel& level) const {
  const TDVRTFFont* font = FontAt(source.FontIndex);
  if (source.ListType == 6) {
    // The first character is the length, as in the 8-bit text. When nothing follows it, the bullet
    // comes from the 8-bit text instead.
    const std::u16string wide = source.WideText.size() > 1 ? source.WideText.substr(1) : std::u16string();
    if (wide.empty()) {
      level.SetListType(richdoc::dvlstBullet);
      level.SetFormatString(source.Text.size() > 1 ? source.Text.substr(1) : AnsiString());
    } else if (wide.size() == 1 && font && ImportSymbolBullet(font->Name, wide[0])) {
      level.SetListType(richdoc::dvlstBullet);
      level.SetFormatString(AnsiString(1, static_cast<char>(wide[0] & 0xFF)));
    } else {
      level.SetListType(richdoc::dvlstUnicodeBullet);
      level.SetFormatStringW(platform::WideString(wide.begin(), wide.end()));
    }
  } else {
    level.SetListType(ImportNumberedListType(source.ListType));
    level.SetFormatString(ImportLevelFormat(source.Text));
  }
  level.SetStartFrom(source.Start);
  level.SetMarkerAlignment(ImportMarkerAlignment(source.Alignment));
  level.SetLeftIndent(Pixels(source.LeftIndent));
  // The marker's position is absolute, while the RTF first indent is relative to the left indent:
  // 48 and -24 pixels give 24. It reads the level's left indent back, so that one must be set
  // first.
  level.SetMarkerIndent(Pixels(source.FirstIndent) + level.LeftIndent());
  // Without a tab stop the text follows the marker at the left indent.
  level.SetFirstIndent(source.TabPosition > 0 ? std::max(0, Pixels(source.TabPosition) - level.LeftIndent()) : 0);
  richdoc::TDVListLevelOptions options = richdoc::dvloContinuous;
  if (!source.NoRestart) options |= richdoc::dvloLevelReset;
  if (source.Legal) options |= richdoc::dvloLegalStyleNumbering;
  level.SetOptions(options);
  platform::TFont& levelFont = *level.Font();
  if (font) {
    levelFont.SetName(font->Name);
    levelFont.SetCharset(font->Charset);
  }
  levelFont.SetSize(source.FontSize);
  levelFont.SetStyle(static_cast<platform::TFontStyles>(source.StyleBits & 0x0F));
  levelFont.SetColor(source.Color);
}

bool TDVRTFImport::ListLevelMatches(const TDVRTFListLevel97& source, TDVListLevel& level) const {
  TDVListLevel wanted;
  MakeListLevel(source, wanted);
  // The continuous flag is left out of the comparison, so an existing style may differ in it and
  // still match.
  constexpr richdoc::TDVListLevelOptions compared = richdoc::dvloLevelReset | richdoc::dvloLegalStyleNumbering;
  if (level.ListType() != wanted.ListType() || level.StartFrom() != wanted.StartFrom() ||
      level.MarkerAlignment() != wanted.MarkerAlignment() || level.LeftIndent() != wanted.LeftIndent() ||
      level.MarkerIndent() != wanted.MarkerIndent() || level.FirstIndent() != wanted.FirstIndent() ||
      (level.Options() & compared) != (wanted.Options() & compared))
    return false;
  if (wanted.ListType() == richdoc::dvlstUnicodeBullet) {
    if (level.FormatStringW() != wanted.FormatStringW()) return false;
  } else if (level.FormatString() != wanted.FormatString()) {
    // Level 0's placeholder may also be written without its number.
    const AnsiString& format = wanted.FormatString();
    const size_t at = format.find("%0:s");
    // The 4 is the length of "%0:s". A wanted "%0:s.%1:s" therefore also matches a style written
    // "%s.%1:s".
    if (at == AnsiString::npos || level.FormatString() != format.substr(0, at) + "%s" + format.substr(at + 4)) return false;
  }
  // A level without a size of its own took its first paragraph's: any size matches it.
  return ImportMarkerFontEqual(level, *wanted.Font(), source.FontSizeGiven);
}

// Each answer is kept in FListMap, a failed one as -1, so a list is searched for or added just
// once. The sheet gets no style for a list that no paragraph asks for.
int TDVRTFImport::ListStyleOf(int rtfList) {
  const TDVRTFListTable97& lists = FReader->ListTable();
  if (rtfList < 0 || static_cast<size_t>(rtfList) >= lists.size()) return -1;
  // The three tables are set up together at the first call, or anew when the size of the list
  // table differs. FListStyleUsed is indexed by sheet style, the other two by RTF list.
  if (FListMap.size() != lists.size()) {
    FListMap.assign(lists.size(), -2);
    FListSizeTaken.assign(lists.size(), {});
    FListStyleUsed.assign(static_cast<size_t>(FListStylesBefore), false);
  }
  int& listNo = FListMap[static_cast<size_t>(rtfList)];
  if (listNo != -2) return listNo;
  listNo = -1;
  const TDVRTFList97& list = lists[static_cast<size_t>(rtfList)];
  if (list.Levels.empty()) return listNo;
  // A style serves one RTF list of a read; styles added here are never matched.
  richdoc::TDVListInfos& styles = FStyle->ListStyles();
  for (int j = 0; j < FListStylesBefore; ++j) {
    TDVListInfo& style = *styles.Items(j);
    // A style with more levels than the RTF list still qualifies, as its extra levels are not
    // compared. One with fewer cannot hold the list.
    if (FListStyleUsed[static_cast<size_t>(j)] || style.Levels().Count() < static_cast<int>(list.Levels.size())) continue;
    bool all = true;
    for (size_t l = 0; l < list.Levels.size() && all; ++l)
      all = ListLevelMatches(list.Levels[l], *style.Levels().Items(static_cast<int>(l)));
    if (all) {
      // Marks the style as taken, so a second RTF list that looks the same gets another style and
      // is not joined to this one.
      FListStyleUsed[static_cast<size_t>(j)] = true;
      return listNo = j;
    }
  }
  TDVListInfo& added = *styles.Add();
  added.SetStandard(false);
  for (const TDVRTFListLevel97& source : list.Levels) MakeListLevel(source, *added.Levels().Add());
  // Sized only for lists added here. UpdateMarker looks into it only for styles numbered from
  // FListStylesBefore on, and the existing styles matched above lie below that.
  FListSizeTaken[static_cast<size_t>(rtfList)].assign(list.Levels.size(), false);
  return listNo = styles.Count() - 1;
}

}  // namespace richedit
