#pragma once
// Document data that is laid out: its items turned into draw lines, each line one piece of one
// item placed at pixel coordinates, plus the hyperlink areas of those pieces. Text is fitted by
// interpolation (one measurement a step), broken at spaces (8-bit text) or by the pair table
// (Unicode text), aligned, justified, spaced and, in BiDi paragraphs, reordered line by line.
//
// What the layout depends on (the room, the margins, the scroll position, the canvas) is asked
// through the abstract operations below: the view's data answers them from the view, item
// sub-documents and printed pages answer their own.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/Colour.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/support/DrawLines.h"
#include "richdoc/util/DeviceUtils.h"

namespace platform {
class TCanvas;
}

namespace richdoc {

class TDVBackground;
class TDVListLevel;
class TParaInfo;
class TCustomDVFormattedData;

// Document state bits the formatter reads (the view's data answers 0x0503).
enum : uint32_t {
  dvstCollectJumps = 0x1,         // hyperlink areas are collected while formatting
  dvstConsumeWrapSpace = 0x2,     // the space a line wraps at is drawn on neither line
  dvstKeepControls = 0x4,         // embedded controls are not moved after formatting
  dvstExternalLeading = 0x8,      // the font's external leading is added to every text line
  dvstItemsMakeDrawLines = 0x20,  // draw line records come from the items (printed pages)
  dvstMainViewData = 0x100,       // the data is the view's own document
};

// Off by default: text is fitted by the system's extent-with-fit measuring instead of by
// interpolation (the same soft-hyphen rules apply).
extern bool DVUseExtentFitting;

// The area of one drawn piece of a hyperlink; the pieces of one item share the id.
struct TDVJumpInfo {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Id = 0;
  int32_t DrawLineNo = 0;
  int16_t Cursor = 0;
  TCustomDVFormattedData* Data = nullptr;
  bool operator==(const TDVJumpInfo&) const = default;
};

class TCustomDVFormattedData : public TCustomDVData {
public:
  TCustomDVFormattedData() = default;
  ~TCustomDVFormattedData() override;
  std::string ClassName() const override { return "TCustomDVFormattedData"; }

  // --- what the layout asks of the data's owner ---------------------------------------------
  // Screen and device resolutions; 1:1 (no scaling) unless the data goes to another device.
  virtual void GetDeviceScaling(TDVScreenAndDevice& sad) const;
  virtual int GetVAlignOffset() const { return 0; }
  virtual void ClearDrawLines();
  virtual platform::TPoint GetOrigin() const { return {0, 0}; }
  virtual int GetAreaWidth() const = 0;
  virtual int GetLeftMargin() const = 0;
  virtual int GetRightMargin() const = 0;
  virtual int GetTopMargin() const = 0;
  virtual int GetBottomMargin() const = 0;
  virtual int GetMinTextWidth() const = 0;
  // Below 1: no limit.
  virtual int GetMaxTextWidth() const = 0;
  // The client size; it may change when SetDocumentAreaSize shows or hides scroll bars.
  virtual int GetViewWidth() const = 0;
  virtual int GetViewHeight() const = 0;
  virtual void SetDocumentAreaSize(int width, int height, bool redraw) = 0;
  virtual void AdjustVerticalStep() = 0;
  virtual int GetHScrollPos() const { return 0; }
  virtual int GetVScrollPos() const { return 0; }
  // y in document pixels.
  virtual void ScrollTo(int y, bool redraw) = 0;
  virtual void SetHScrollPos(int x) = 0;
  virtual int GetVSmallStep() const = 0;
  virtual TDVBackground* GetBackground() = 0;
  virtual platform::TCanvas* GetCanvas() = 0;
  virtual platform::TColor GetColor() const = 0;
  // The owning control's repainting (nothing without one).
  virtual void InvalidateRect(const platform::TRect& rect);
  virtual void InvalidateControl();
  virtual void UpdateControl();

  // --- formatting ---------------------------------------------------------------------------
  // KeepPosition: reformat only when forced or the widths changed, and keep the item at the top
  // of the view there (unless NoPositionRestore). MeasureFlag goes to non-text items' measuring.
  // OnlyTail: place the items after LastFormattedItem below the lines already made. Canvas null:
  // the data's own. Depth 0 from callers; when the document size shown changes the client size
  // (scroll bars), one more pass is made, never a third.
  virtual void FormatDrawLines(bool keepPosition, bool force, bool measureFlag, bool onlyTail,
                               platform::TCanvas* canvas, int depth, bool noPositionRestore);
  void Format(bool measureFlag) { FormatDrawLines(false, true, measureFlag, false, nullptr, 0, false); }
  // Reformats the paragraphs of draw lines firstLine..lastLine in place, after itemDelta items
  // were inserted (negative: deleted) among them; the lines below move by the change of height
  // and the band that changed is repainted.
  void FormatPartial(int firstLine, int lastLine, int itemDelta);
  // FormatPartial of the screen lines holding draw lines first..last.
  void ReformatLines(int first, int last, int itemDelta);
  // Widens an item range to whole paragraphs plus one paragraph before and one after.
  void GetParaRangeForReformat(int& first, int& last) const;
  // Run after every format: (0, count - 1, false) after a full one at depth 0, the item range
  // reformatted and true after a partial one.
  virtual void AfterFormatPartial(int /*firstItem*/, int /*lastItem*/, bool /*partial*/) {}

  // Minimum widths (device pixels when a scale is given): indents plus the widest item of the
  // paragraph, or of all its items for a paragraph that never wraps.
  int GetParaMinWidth(int itemNo);
  int GetRangeMinWidth(int first, int last);
  int GetDocumentMinWidth(platform::TCanvas* canvas, const TDVScreenAndDevice* scale);

  void Clear() override;
  // Puts every embedded control on its draw line, in client coordinates (its unclipped top in
  // its Tag).
  void MoveControls();

  const TDVDrawLines& DrawLines() const { return FLines; }
  const std::vector<TDVJumpInfo>& Jumps() const { return FJumps; }
  int32_t NextJumpId() const { return FNextJumpId; }
  int32_t AreaWidth() const { return FAreaWidth; }
  int32_t TextWidth() const { return FTextWidth; }
  int32_t DocumentHeight() const { return FDocumentHeight; }
  int32_t LastFormattedItem() const { return FLastFormattedItem; }
  // The client rectangle the last partial format repainted.
  const platform::TRect& RepaintBand() const { return FRepaintBand; }
  // Full passes made (a second one follows a change of the client size).
  int Passes() const { return FPasses; }
  // Text measurements made since construction.
  int64_t MeasureCount() const { return FMeasureCount; }

private:
  struct TPendingTab {
    int Index = -1;  // its draw line
    int Align = 0;
    int Stop = 0;
  };

  void PlaceRange(int first, int last);
  int LineBottom() const;
  void PlaceText(int itemNo, int from, int count, bool firstPiece);
  void PlaceObject(int itemNo, bool measureFlag);
  void PlaceFullLine(int itemNo);
  void PlaceTab(int itemNo);
  void StartLine(int itemNo, bool paraStart);
  void EndLineText();
  void FinishPendingTab();
  void FinishLine(bool paraEnds);
  void Justify(int free);
  void ReorderBiDi(TDVBiDiMode mode);
  int AddFragment(int itemNo, int offs, int length, int leftShift, int width, int height, int ascent, int descent);
  void AddJump(int index, int16_t cursor);
  void EndItemJump(int itemNo);
  void PlaceJumps(size_t from);
  void SelectStyle(int styleNo);
  void PrepareText(int itemNo);
  int Measure(int from, int count);
  int MeasurePrefix(int from, int count);
  int FitCount(int itemNo, int from, int count, int avail, int& width);
  int FitByExtent(int from, int count, int avail, int& width);
  int FindBreak(int from, int count, int fit);
  bool IsSoftHyphen(int index) const;
  int MinWidthOf(int first, int last, const TDVScreenAndDevice* device, platform::TCanvas* canvas);
  // A style sheet with at least one text and one paragraph style.
  bool CanFormat() const;
  const TParaInfo& Para(int paraNo) const;
  int SX(int v) const { return FScaled ? XToDevice(v, FSad) : v; }
  int SY(int v) const { return FScaled ? YToDevice(v, FSad) : v; }

  TDVDrawLines FLines;
  std::vector<TDVJumpInfo> FJumps;
  int32_t FNextJumpId = 0;
  int32_t FAreaWidth = 0;
  int32_t FTextWidth = 0;
  int32_t FDocumentHeight = 0;
  int32_t FLastFormattedItem = -1;
  bool FFormatting = false;
  bool FIgnoreNextFormat = false;
  int FPasses = 0;
  int64_t FMeasureCount = 0;
  platform::TRect FRepaintBand;

  // Set for one pass.
  platform::TCanvas* FCanvas = nullptr;
  TDVScreenAndDevice FSad;
  bool FScaled = false;
  uint32_t FState = 0;
  bool FMeasureFlag = false;
  bool FHasControls = false;  // an embedded control was placed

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
  bool FKeepTrailingSpace = false;  // the line ends in a space that forms the break itself
  bool FLineFull = false;           // the line holds an item that fills whole lines
  int FPrevSpaceAfter = 0;
  int FMarkerShift = 0;               // list-marker offset of the line start
  const TDVListLevel* FListLevel = nullptr;  // the paragraph's list level after its marker
  TPendingTab FPendingTab;
  int FLastTab = -1;                  // last tab fragment of the line
  size_t FJumpsAtItem = 0;            // areas before the current item's

  // The text style selected on the canvas and its metrics.
  int FStyleNo = -1;
  int FAscent = 0;
  int FDescent = 0;
  int FHyphenWidth = 0;
  // The display form of the text item being placed.
  int FTextItem = -1;
  uint8_t FOptions = 0;
  std::string_view FRaw;
  std::string_view FDisplay;  // FRaw itself when nothing changes it
  platform::AnsiString FDisplayText;
  std::u16string FDisplayW;
};

}  // namespace richdoc
