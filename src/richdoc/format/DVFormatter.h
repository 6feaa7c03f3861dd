#pragma once
// Turns the items of a document into draw lines: each line one piece of one item placed at pixel
// coordinates. Text is fitted by interpolation (one measurement a step), broken at spaces (8-bit
// text) or by the pair table (Unicode text), aligned, justified and spaced line by line.
#include <cstdint>
#include <string_view>

#include "platform/base/AnsiString.h"
#include "richdoc/support/DrawLines.h"

namespace richdoc {

class TCustomDVData;
class TDVLayoutHost;
class TParaInfo;

// Document state bits the formatter reads.
enum : uint32_t {
  dvstConsumeWrapSpace = 0x2,  // the space a line wraps at is drawn on neither line
  dvstExternalLeading = 0x8,   // the font's external leading is added to every text line
};

class TDVFormatter {
public:
  TDVFormatter(TCustomDVData& data, TDVLayoutHost& host);

  // KeepPosition: reformat only when forced or the widths changed. OnlyTail: place the items
  // after LastFormattedItem below the lines already made. Depth 0 from callers; when the document
  // size shown changes the client size (scroll bars), one more pass is made, never a third.
  void FormatDrawLines(bool keepPosition, bool force, bool onlyTail, int depth = 0);
  void Format() { FormatDrawLines(false, true, false, 0); }
  void ClearDrawLines();
  // Reformats the paragraphs of draw lines firstLine..lastLine in place, after itemDelta items
  // were inserted (negative: deleted) among them; the lines below move by the change of height.
  void FormatPartial(int firstLine, int lastLine, int itemDelta);

  const TDVDrawLines& DrawLines() const { return FLines; }
  int32_t AreaWidth() const { return FAreaWidth; }
  int32_t TextWidth() const { return FTextWidth; }
  int32_t DocumentHeight() const { return FDocumentHeight; }
  int32_t LastFormattedItem() const { return FLastFormattedItem; }
  // Full passes made (a second one follows a change of the client size).
  int Passes() const { return FPasses; }
  // Text measurements made since construction.
  int64_t MeasureCount() const { return FMeasureCount; }

private:
  struct TLine;
  void PlaceItems(int first);
  void PlaceRange(int first, int last);
  int LineBottom() const;
  void PlaceText(int itemNo, int from, int count, bool firstPiece);
  void PlaceObject(int itemNo);
  void StartLine(int itemNo, bool paraStart);
  void FinishLine(bool paraEnds);
  void AddFragment(int itemNo, int offs, int length, int width, int ascent, int descent, bool text);
  void SelectStyle(int styleNo);
  int Measure(std::string_view text, int from, int count);
  int FitCount(std::string_view text, int from, int count, int avail, int& width);
  int FindBreak(std::string_view text, int from, int count, int fit);
  const TParaInfo& Para(int paraNo) const;

  TCustomDVData& FData;
  TDVLayoutHost& FHost;
  TDVDrawLines FLines;
  int32_t FAreaWidth = 0;
  int32_t FTextWidth = 0;
  int32_t FDocumentHeight = 0;
  int32_t FLastFormattedItem = -1;
  bool FFormatting = false;
  bool FIgnoreNextFormat = false;
  int FPasses = 0;
  int64_t FMeasureCount = 0;

  // The line being built.
  int FInsertAt = 0;    // where the next fragment goes
  int FLineStart = 0;   // its first fragment
  int FLineTop = 0;
  int FLineAscent = 0;
  int FLineDescent = 0;
  int FLineLeft = 0;    // left offset of the line
  int FLineRoom = 0;    // available width
  int FX = 0;           // next x, relative to the line's left
  int FParaNo = -1;     // paragraph style of the line
  bool FHaveLine = false;
  bool FParaFirstLine = true;
  int FPrevSpaceAfter = 0;
  // The text style selected on the canvas and its metrics.
  int FStyleNo = -1;
  int FAscent = 0;
  int FDescent = 0;
  int FVShift = 0;
  uint8_t FOptions = 0;
  uint32_t FState = 0;
};

}  // namespace richdoc
