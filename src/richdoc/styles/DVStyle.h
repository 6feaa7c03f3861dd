#pragma once
// The style sheet every document view points to: the text, paragraph and list styles items refer
// to by number, the colours and cursors painting uses, tab and code-page defaults, and the hooks
// through which an application can draw text, backgrounds, checkpoints and page breaks itself.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/base/AnsiString.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/ui/forms/Component.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/styles/StyleTypes.h"
#include "richdoc/util/DeviceUtils.h"

namespace platform {
class TCanvas;
class TControl;
class TPicture;
class TStream;
}  // namespace platform

namespace richdoc {

class TCustomDVData;

// The mirrored-arrow cursor shown over a line's left margin.
constexpr int16_t crLineSelect = 106;

// CSS options of SaveCSSToStream.
using TDVSaveCSSOptions = uint8_t;
enum : TDVSaveCSSOptions {
  dvcssUseBaseStyles = 0x1,      // describe a style as a difference from its BaseStyleNo
  dvcssSkipLeftAlignment = 0x2,  // passed to the paragraph styles
  dvcssNoDefaultRules = 0x4,     // no BODY and P rules for style 0
};

class TDVStyle : public platform::TComponent {
public:
  using TDVApplyStyleEvent =
      std::function<void(TObject* sender, platform::TCanvas& canvas, int styleNo, bool& doDefault)>;
  using TDVApplyStyleColorEvent = std::function<void(TObject* sender, platform::TCanvas& canvas, int styleNo,
                                                     TDVTextDrawStates drawState, bool& doDefault)>;
  using TDVDrawStyleTextEvent = std::function<void(
      TObject* sender, const platform::AnsiString& s, platform::TCanvas& canvas, int styleNo, int spaceBefore, int left,
      int top, int width, int height, TDVTextDrawStates drawState, bool& doDefault)>;
  using TDVStyleHoverSensitiveEvent = std::function<void(TObject* sender, int styleNo, bool& sensitive)>;
  using TDVDrawTextBackEvent =
      std::function<void(TObject* sender, platform::TCanvas& canvas, int styleNo, int left, int top, int width,
                         int height, TDVTextDrawStates drawState, bool& doDefault)>;
  using TDVDrawCheckpointEvent =
      std::function<void(TObject* sender, platform::TCanvas& canvas, int x, int y, int itemNo, int xShift,
                         bool raiseEvent, platform::TControl* control, bool& doDefault)>;
  using TDVDrawPageBreakEvent =
      std::function<void(TObject* sender, platform::TCanvas& canvas, int y, int xShift, TDVPageBreakType pageBreakType,
                         platform::TControl* control, bool& doDefault)>;
  using TDVDrawParaRectEvent = std::function<void(TObject* sender, platform::TCanvas& canvas, int paraNo,
                                                  const platform::TRect& rect, bool& doDefault)>;

  explicit TDVStyle(platform::TComponent* owner);
  ~TDVStyle() override;
  std::string ClassName() const override { return "TDVStyle"; }

  // The style classes the collections make (a descendant sheet may answer its own; its
  // constructor then calls SetDefaultParaStyles and SetDefaultTextStyles again).
  virtual std::unique_ptr<TFontInfo> GetTextStyleClass() const { return std::make_unique<TFontInfo>(); }
  virtual std::unique_ptr<TParaInfo> GetParaStyleClass() const { return std::make_unique<TParaInfo>(); }
  virtual std::unique_ptr<TDVListInfo> GetListStyleClass() const { return std::make_unique<TDVListInfo>(); }

  // Six text styles: "Normal text", "Heading", "Subheading", "Keywords", "Jump 1", "Jump 2".
  void SetDefaultTextStyles();
  // A default paragraph style and "Centered".
  void SetDefaultParaStyles();

  TFontInfos& TextStyles() { return *FTextStyles; }
  const TFontInfos& TextStyles() const { return *FTextStyles; }
  void SetTextStyles(const TFontInfos& value);
  TParaInfos& ParaStyles() { return *FParaStyles; }
  const TParaInfos& ParaStyles() const { return *FParaStyles; }
  void SetParaStyles(const TParaInfos& value);
  TDVListInfos& ListStyles() { return *FListStyles; }
  const TDVListInfos& ListStyles() const { return *FListStyles; }
  void SetListStyles(const TDVListInfos& value);

  int32_t SpacesInTab() const { return FSpacesInTab; }
  void SetSpacesInTab(int32_t value) { FSpacesInTab = value; }
  int32_t DefTabWidth() const { return FDefTabWidth; }
  void SetDefTabWidth(int32_t value) { FDefTabWidth = value; }
  int16_t JumpCursor() const { return FJumpCursor; }
  void SetJumpCursor(int16_t value) { FJumpCursor = value; }
  int16_t LineSelectCursor() const { return FLineSelectCursor; }
  void SetLineSelectCursor(int16_t value) { FLineSelectCursor = value; }
  bool FullRedraw() const { return FFullRedraw; }
  void SetFullRedraw(bool value) { FFullRedraw = value; }
  bool UseSound() const { return FUseSound; }
  void SetUseSound(bool value) { FUseSound = value; }
  platform::TColor Color() const { return FColor; }
  void SetColor(platform::TColor value) { FColor = value; }
  platform::TColor HoverColor() const { return FHoverColor; }
  void SetHoverColor(platform::TColor value) { FHoverColor = value; }
  platform::TColor CurrentItemColor() const { return FCurrentItemColor; }
  void SetCurrentItemColor(platform::TColor value) { FCurrentItemColor = value; }
  platform::TColor SelColor() const { return FSelColor; }
  void SetSelColor(platform::TColor value) { FSelColor = value; }
  platform::TColor SelTextColor() const { return FSelTextColor; }
  void SetSelTextColor(platform::TColor value) { FSelTextColor = value; }
  platform::TColor InactiveSelColor() const { return FInactiveSelColor; }
  void SetInactiveSelColor(platform::TColor value) { FInactiveSelColor = value; }
  platform::TColor InactiveSelTextColor() const { return FInactiveSelTextColor; }
  void SetInactiveSelTextColor(platform::TColor value) { FInactiveSelTextColor = value; }
  platform::TColor CheckpointColor() const { return FCheckpointColor; }
  void SetCheckpointColor(platform::TColor value) { FCheckpointColor = value; }
  platform::TColor CheckpointEvColor() const { return FCheckpointEvColor; }
  void SetCheckpointEvColor(platform::TColor value) { FCheckpointEvColor = value; }
  platform::TColor PageBreakColor() const { return FPageBreakColor; }
  void SetPageBreakColor(platform::TColor value) { FPageBreakColor = value; }
  platform::TColor SoftPageBreakColor() const { return FSoftPageBreakColor; }
  void SetSoftPageBreakColor(platform::TColor value) { FSoftPageBreakColor = value; }
  platform::TColor LiveSpellingColor() const { return FLiveSpellingColor; }
  void SetLiveSpellingColor(platform::TColor value) { FLiveSpellingColor = value; }
  TDVSelectionMode SelectionMode() const { return FSelectionMode; }
  void SetSelectionMode(TDVSelectionMode value) { FSelectionMode = value; }
  TDVSelectionStyle SelectionStyle() const { return FSelectionStyle; }
  void SetSelectionStyle(TDVSelectionStyle value) { FSelectionStyle = value; }
  int32_t DefUnicodeStyle() const { return FDefUnicodeStyle; }
  void SetDefUnicodeStyle(int32_t value) { FDefUnicodeStyle = value; }
  int32_t DefCodePage() const { return FDefCodePage; }
  void SetDefCodePage(int32_t value) { FDefCodePage = value; }

  // Never null: made from the resource "DV_BAD_PICTURE" when there is none.
  platform::TPicture* GetInvalidPicture();
  platform::TPicture* InvalidPicture() { return GetInvalidPicture(); }
  // A copy of value; null frees the picture.
  void SetInvalidPicture(const platform::TPicture* value);

  // Text styles on a canvas; each fires its event first, whose DoDefault cleared skips the rest.
  void ApplyStyle(platform::TCanvas& canvas, int styleNo, TDVBiDiMode defBiDiMode, bool useDeviceResolution);
  void ApplyStyleColor(platform::TCanvas& canvas, int styleNo, TDVTextDrawStates drawState, int colorMode,
                       bool printing);
  // Records the item, its document and the offset being drawn for the handler, then draws.
  void DrawStyleText(const platform::AnsiString& s, platform::TCanvas& canvas, int itemNo, int offs,
                     TCustomDVData* data, int styleNo, int spaceBefore, int left, int top, int width, int height,
                     TDVTextDrawStates drawState, TDVTextDrawFlags flags, int colorMode, TDVBiDiMode defBiDiMode);
  // Only fires OnDrawTextBack; draws nothing itself.
  void DrawTextBack(platform::TCanvas& canvas, int styleNo, int left, int top, int width, int height,
                    TDVTextDrawStates drawState);

  // The sheet's HoverColor when color is clNone, else color.
  platform::TColor GetHoverColor(platform::TColor color) const;
  platform::TColor GetStyleHoverColor(int styleNo) const;
  // False when the style neither changes colour nor background under the mouse.
  bool IsStyleHoverSensitive(int styleNo);

  void DrawCheckpoint(platform::TCanvas& canvas, int x, int y, int itemNo, int xShift, bool raiseEvent,
                      platform::TControl* control);
  void DrawPageBreak(platform::TCanvas& canvas, int y, int xShift, TDVPageBreakType pageBreakType,
                     platform::TControl* control);
  void DrawParaBack(platform::TCanvas& canvas, int paraNo, const platform::TRect& rect, bool printing, int colorMode);

  // The tab stop after x (a document x; device.LeftOffset is the left margin): its position,
  // alignment and leader. limitA and limitB are the formatter's indent limits; the direction is
  // biDiMode, else the paragraph's.
  int GetNextTab(int paraNo, int x, int limitA, int limitB, TDVBiDiMode biDiMode, const TDVScreenAndDevice& device,
                 TDVTabAlign& align, platform::AnsiString& leader) const;

  // The style sheet as CSS for the HTML export.
  void SaveCSSToStream(platform::TStream& stream, TDVSaveCSSOptions options) const;

  // What DrawStyleText and DrawCheckpoint are drawing, for their handlers.
  int DrawItemNo() const { return FItemNo; }
  int DrawOffs() const { return FOffs; }
  TCustomDVData* DrawData() const { return FData; }

  TDVApplyStyleEvent OnApplyStyle;
  TDVApplyStyleColorEvent OnApplyStyleColor;
  TDVDrawStyleTextEvent OnDrawStyleText;
  TDVStyleHoverSensitiveEvent OnStyleHoverSensitive;
  TDVDrawTextBackEvent OnDrawTextBack;
  TDVDrawCheckpointEvent OnDrawCheckpoint;
  TDVDrawPageBreakEvent OnDrawPageBreak;
  TDVDrawParaRectEvent OnDrawParaBack;

protected:
  // An image list that leaves the form is forgotten by every list level that refers to it.
  void Notification(platform::TComponent* component, platform::TOperation operation) override;

private:
  std::unique_ptr<TFontInfos> FTextStyles;
  std::unique_ptr<TParaInfos> FParaStyles;
  std::unique_ptr<TDVListInfos> FListStyles;
  std::unique_ptr<platform::TPicture> FInvalidPicture;
  int32_t FSpacesInTab = 0;
  int32_t FDefTabWidth = 48;
  int16_t FJumpCursor = crJump;
  int16_t FLineSelectCursor = crLineSelect;
  bool FFullRedraw = false;
  bool FUseSound = true;
  platform::TColor FColor = platform::clWindow;
  platform::TColor FHoverColor = platform::clNone;
  platform::TColor FCurrentItemColor = platform::clNone;
  platform::TColor FSelColor = platform::clHighlight;
  platform::TColor FSelTextColor = platform::clHighlightText;
  platform::TColor FInactiveSelColor = platform::clHighlight;
  platform::TColor FInactiveSelTextColor = platform::clHighlightText;
  platform::TColor FCheckpointColor = platform::clGreen;
  platform::TColor FCheckpointEvColor = platform::clLime;
  platform::TColor FPageBreakColor = platform::clBtnShadow;
  platform::TColor FSoftPageBreakColor = platform::clBtnFace;
  platform::TColor FLiveSpellingColor = platform::clRed;
  TDVSelectionMode FSelectionMode = dvsmWord;
  TDVSelectionStyle FSelectionStyle = dvssItems;
  int32_t FDefUnicodeStyle = -1;
  int32_t FDefCodePage = 0;
  int FItemNo = -1;
  int FOffs = 0;
  TCustomDVData* FData = nullptr;
};

}  // namespace richdoc
