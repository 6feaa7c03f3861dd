#pragma once
// A line (or, word-wrapped, a block) of text without a window of its own.
#include "platform/ui/forms/GraphicControl.h"

namespace platform {

class TLabel : public TGraphicControl {
public:
  explicit TLabel(TComponent* owner);
  std::string ClassName() const override { return "TLabel"; }

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool value);
  void WndProc(TMessage& message) override;

protected:
  void Paint() override;
  // Draws the caption into rect with DrawText flags (DT_CALCRECT measures).
  void DoDrawText(HDC dc, TRect& rect, uint32_t flags);
  void AdjustBounds();

private:
  uint32_t TextFlags() const;

  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FAutoSize = true;
  bool FWordWrap = false;
  bool FTransparent = false;
  bool FShowAccelChar = true;
};

}  // namespace platform
