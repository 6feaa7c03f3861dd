#pragma once
// The list marker item at the start of a bulleted or numbered paragraph: which list style and
// level it belongs to, its counter, and the text, picture or image it shows.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/AnsiString.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/lists/ListLevel.h"

namespace platform {
class TCanvas;
}

namespace richdoc {

class TDVStyle;
class TDVMarkerList;
struct TDVScreenAndDevice;

// The item kind (StyleNo) of list markers.
constexpr int32_t dvsListMarker = -11;

class TDVMarkerItemInfo : public TDVRectItemInfo {
public:
  TDVMarkerItemInfo();
  // A marker of a list: no joining to the previous item, counter 1.
  static std::unique_ptr<TDVMarkerItemInfo> CreateForList(int32_t listNo, int32_t level, int32_t resetTo, bool reset);
  std::string ClassName() const override { return "TDVMarkerItemInfo"; }
  // Copies ListNo, Level, ResetTo, Reset and NoHTMLImageSize (with the item fields).
  void Assign(const platform::TPersistent* source) override;

  // The level of list style ListNo numbered Level (the last one when Level is too large); null
  // for a negative ListNo or Level or a list style the sheet does not have.
  TDVListLevel* GetLevelInfo(const TDVStyle& style) const;
  // Its place in the list, from the cache when that still holds, else searched (-1 when absent).
  int GetIndexInList(const TDVMarkerList& list) const;
  void SetIndexCache(int index) const { FIndexCache = index; }

  // The marker's text from its level: the bullet text, or the counter format filled with the
  // counters of this marker and the markers of the levels above it.
  void UpdateDisplayString(const TDVStyle& style, const TDVMarkerList& list);
  // The same with the markers of the levels above already found, nearest first.
  void UpdateDisplayString(const TDVStyle& style, std::span<const TDVMarkerItemInfo* const> ancestors);

  // Size and place of the marker in its paragraph's first line; device (when given) scales to it.
  void Measure(platform::TCanvas& canvas, const TDVStyle& style, const TDVScreenAndDevice* device, bool rightToLeft);
  // DrawMarker in the document's style sheet.
  void Paint(platform::TCanvas& canvas, int x, int y, uint16_t drawState, TCustomDVData* data) override;
  // Draws the marker with its top left at (x, y).
  void DrawMarker(platform::TCanvas& canvas, int x, int y, int colorMode, const TDVStyle& style,
                  const TDVScreenAndDevice* device);
  // The marker before its paragraph in a plain-text export, a space after it: its text (the
  // Symbol font's bullets as look-alike ASCII), "* " for pictures and images; nothing without a
  // level. UTF-16LE bytes when unicode, else 8-bit in codePage.
  platform::AnsiString PlainText(const TDVStyle& style, bool unicode, int codePage) const;
  // PlainText in 8 bits (the document's code page).
  platform::AnsiString AsText(int lineWidth, TCustomDVData* data) const override;
  // The marker's list text (or picture) before its paragraph; its HTML when written as text.
  void SaveRTF(TDVRTFItemContext& context) const override;
  void SaveHTML(TDVHTMLItemContext& context) const override;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Descent() const { return FDescent; }
  // Where the marker's box starts relative to its place (minus the part before the alignment
  // point for left-to-right text).
  int MarkerOffset() const { return FMarkerOffset; }
  // The width the formatter must leave for the marker.
  int MinWidth() const { return FMinWidth; }

  int32_t ListNo = -1;
  int32_t Level = 0;
  int32_t Counter = 1;
  bool Reset = false;   // numbering restarts here ...
  int32_t ResetTo = 0;  // ... with this value
  platform::AnsiString DisplayString;
  bool NoHTMLImageSize = false;  // property "nohtmlsize"

private:
  void SelectLevelFont(platform::TCanvas& canvas, TDVListLevel& level, const TDVStyle& style);

  int FWidth = 0;
  int FHeight = 0;
  int FDescent = 0;
  int FMarkerOffset = 0;
  int FMinWidth = 0;
  mutable int FIndexCache = -1;
};

}  // namespace richdoc
