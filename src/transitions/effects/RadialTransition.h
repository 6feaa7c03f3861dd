#pragma once
// Reveals the new picture like the hand of a clock: one or more rays turn about a centre - the
// middle of the picture (styles 1-3), the middle of a side (4 and 5) or a corner (6 and 7) - and
// the wedge each ray sweeps in a frame is filled into the mask.
//
// The rays end on the rectangle one pixel outside the picture, whose points are numbered
// clockwise from its top-left corner (positions 1 .. P); the picture's sides are first made odd,
// so the middle is a whole pixel.
#include <array>

#include "transitions/engine/MaskedTransition.h"

namespace transitions {

class TRadialTransition : public TMaskedTransition {
public:
  explicit TRadialTransition(platform::TComponent* owner = nullptr);
  std::string ClassName() const override { return "TRadialTransition"; }

  std::string GetDisplayName() override { return "Radial"; }
  int GetReversedSubStyle(int style, int subStyle) override;
  int GetSubStyleCount(int style) override;

  // The geometry of a width x height picture.
  struct TGeometry {
    int Wo = 0, Ho = 0;  // the sides made odd
    platform::TPoint Middle;
    int Perimeter = 0;   // P
    // A position wrapped into 1 .. P and its point.
    int Wrap(int position) const;
    platform::TPoint Point(int position) const;
    // Positions of the corners: top-left, top-right, bottom-right, bottom-left.
    std::array<int, 4> Corners() const;
  };
  static TGeometry Geometry(int width, int height);
  const TGeometry& RunGeometry() const { return FGeometry; }

protected:
  void Initialize(TTETransitionData& data, int& frameCount) override;
  int GetFrameCount(TTETransitionData& data) override;
  void DrawMask(platform::TBitmap* mask, int frame, int step, int frameCount, int prevFrame, TTETransitionData& data,
                bool draw, bool recordRects) override;
  bool ClearsMaskAfterFrame() override { return !UseSmoothing(); }
  bool UsesSecondGreyMask() override { return true; }

private:
  // A ray: its centre, the position it takes at frame 0 (the offset added to the frame) and, for
  // a ray running backwards, the length of its sweep (frame f is then drawn at length + step - f).
  struct TRay {
    platform::TPoint Centre;
    int Offset = 0;
    int BackLength = 0;  // 0: forwards
  };
  enum TRayName { rL, rR, rT, rB, rTL, rTR, rBL, rBR };
  enum TClock { o12, o3, o6, o9 };

  void SetUp(int width, int height);
  int FrameCount();
  // Rays about the middle, clockwise or counter-clockwise from an hour.
  TRay MiddleRay(TClock hour, bool clockwise) const;
  // Rays about a side or a corner, forwards or reversed; length is their sweep.
  TRay EdgeRay(TRayName name, bool reversed, int length) const;
  // The wedge a ray sweeps at its frame with the step.
  void DrawRay(const TRay& ray, int step, int frame);
  // The wedge from position p - step + 1 to p about the centre.
  void Wedge(platform::TPoint centre, int step, int position);
  // Two rays sharing the positions of a step, odd frame numbers going to the first; the second
  // ray's frame is moved on by secondShift.
  void SharedStep(const TRay& first, const TRay& second, int step, int frame, int secondShift = 0);
  void DrawStyle2(int subStyle, int step, int frame);
  void DrawStyle3(int subStyle, int step, int frame);
  void DrawPairs(int style, int subStyle, int step, int frame);

  TGeometry FGeometry;
  // Top-left, top-right, bottom-right, bottom-left.
  std::array<bool, 4> FCornerEnabled{true, true, true, true};

  // One DrawMask.
  platform::TBitmap* FMaskBitmap = nullptr;
  bool FDraw = false;
  bool FRecordRects = false;
};

}  // namespace transitions
