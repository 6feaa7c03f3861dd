/*
 * Declares the settings that decide how a caption is drawn and measured. The base class keeps
 * style, depths, colours and letter spacing; the derived class adds a rotation and an offset, and
 * shares the base settings through the protected CopyFrom. Drawing reads these values, while
 * measuring also writes the offset back, so the derived object carries a result from one to the
 * other.
 */
#pragma once
// Caption settings of the kit: the three-dimensional look (TSkin3DCaption) and its rotated and
// positioned variant (TSkinFxCaption).
#include <cstdint>

#include "controlkit/base/SkinObject.h"
#include "platform/gfx/drawing/Colour.h"

namespace controlkit {

// Used when a caption is drawn disabled. dsNone draws it as if enabled; the others turn the text
// grey. ds3d also forces the sunken style, dsAuto does so only if the draw state allows 3D, and
// dsStandard keeps the caption's own style.
enum TSkinDisabledStyle { dsAuto, dsStandard, ds3d, dsNone };
// The values index the table of summary words, so a new style needs an entry there, a case in
// StyleDepth and one in the drawing switch.
enum TSkinThreeDStyle {
  tdNone, tdSunken, tdRaised, tdSunkenShadow, tdRaisedShadow, tdPColorSunken, tdPColorRaised, tdShadow, tdOutline,
  tdExtrude, tdExtrudeEnh
};
// Read only by the two extrude styles, to choose the diagonal along which the copies are laid.
enum TSkinThreeDOrientation { toBottomLeft, toBottomRight, toTopLeft, toTopRight };

class TSkin3DCaption : public TSkinObject {
public:
  std::string ClassName() const override { return "TSkin3DCaption"; }

  TSkinDisabledStyle DisabledStyle() const { return FDisabledStyle; }
  void SetDisabledStyle(TSkinDisabledStyle value);
  uint8_t LightDepth() const { return FLightDepth; }
  void SetLightDepth(uint8_t value);
  uint8_t ShadowDepth() const { return FShadowDepth; }
  void SetShadowDepth(uint8_t value);
  platform::TColor LightColor() const { return FLightColor; }
  void SetLightColor(platform::TColor value);
  platform::TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(platform::TColor value);
  TSkinThreeDStyle Style() const { return FStyle; }
  void SetStyle(TSkinThreeDStyle value);
  TSkinThreeDOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TSkinThreeDOrientation value);
  int32_t Tracing() const { return FTracing; }
  void SetTracing(int32_t value);

  // The extra size the style's offsets take, in each direction.
  int StyleDepth() const;

  // Copies every setting but Orientation.
  void Assign(const platform::TPersistent* source) override;
  platform::AnsiString GetSummary() const override;

protected:
  void CopyFrom(const TSkin3DCaption& source);

private:
  TSkinDisabledStyle FDisabledStyle = dsAuto;
  uint8_t FLightDepth = 1;
  uint8_t FShadowDepth = 1;
  platform::TColor FLightColor = platform::clBtnHighlight;
  platform::TColor FShadowColor = platform::clBtnShadow;
  TSkinThreeDStyle FStyle = tdNone;
  TSkinThreeDOrientation FOrientation = toTopLeft;
  // Extra space between characters, handed to SetTextCharacterExtra; 0 leaves the spacing alone.
  int32_t FTracing = 0;
};

class TSkinFxCaption : public TSkin3DCaption {
public:
  std::string ClassName() const override { return "TSkinFxCaption"; }

  // Degrees; 360 is kept as 0.
  int16_t Angle() const { return FAngle; }
  void SetAngle(int16_t value);
  int16_t PosX() const { return FPosX; }
  void SetPosX(int16_t value);
  int16_t PosY() const { return FPosY; }
  void SetPosY(int16_t value);

  void Assign(const platform::TPersistent* source) override;
  platform::AnsiString GetSummary() const override;

private:
  // Turns the text counter-clockwise, as a font escapement does.
  int16_t FAngle = 0;
  // Added to the text rectangle when drawing. MeasureCaption overwrites both offsets, so values
  // set by hand last only until the next measurement.
  int16_t FPosX = 0;
  int16_t FPosY = 0;
};

}  // namespace controlkit
