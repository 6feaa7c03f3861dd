/*
 * Holds the colour, depth and style of a drop shadow as a persistent settings object, read through
 * inline getters and changed through setters. A new object starts as a solid shadow, 6 deep, in
 * the system's button shadow colour.
 */
#pragma once
// The drop shadow of a shaped hint.
#include <cstdint>

#include "controlkit/base/SkinObject.h"
#include "platform/gfx/drawing/Colour.h"

namespace controlkit {

enum TSkinShadowStyle : uint8_t { hssNone, hssSolid, hssTracing };

class TSkinShadow : public TSkinObject {
public:
  std::string ClassName() const override { return "TSkinShadow"; }

  platform::TColor Color() const { return FColor; }
  void SetColor(platform::TColor value);
  uint8_t Depth() const { return FDepth; }
  void SetDepth(uint8_t value);
  TSkinShadowStyle Style() const { return FStyle; }
  void SetStyle(TSkinShadowStyle value);

  void Assign(const platform::TPersistent* source) override;
  platform::AnsiString GetSummary() const override;

private:
  platform::TColor FColor = platform::clBtnShadow;
  uint8_t FDepth = 6;
  TSkinShadowStyle FStyle = hssSolid;
};

}  // namespace controlkit
