#pragma once
// The base of the effects that reveal the new picture through a growing shape. A descendant says
// how many frames it needs and draws each frame's part of the shape in black into a 1-bit mask;
// this class keeps the masks, copies the new picture into the work bitmap wherever the mask is
// black and reports the changed area. With smoothing the mask is an 8-bit grey picture in which
// older parts of the shape darken step by step, and the work bitmap mixes the old and new
// pictures through it, so the shape's edge becomes a soft band.
//
// Style and SubStyle 0 choose at random, once per run, from the effect's own random source.
#include <memory>

#include "platform/base/Random.h"
#include "transitions/engine/TimedTransitionEffect.h"

namespace transitions {

struct TSmoothingRoutine;

class TMaskedTransition : public TTimedTransitionEffect {
public:
  explicit TMaskedTransition(platform::TComponent* owner);
  ~TMaskedTransition() override;
  std::string ClassName() const override { return "TMaskedTransition"; }
  // After the inherited copy: Style, SubStyle and SmoothingLevel through their setters.
  void Assign(const platform::TPersistent* source) override;

  int Style() const { return FStyle; }
  // Ignored when unchanged or above StyleCount; resets SubStyle to 1 (0 for style 0).
  void SetStyle(int value);
  int SubStyle() const { return FSubStyle; }
  // Ignored when unchanged or above GetSubStyleCount(Style).
  void SetSubStyle(int value);
  int SmoothingLevel() const { return FSmoothingLevel; }
  // 0 (hard edges) .. 6; other values are ignored.
  void SetSmoothingLevel(int value);
  int StyleCount() const { return FStyleCount; }

  // Style, or the one drawn at random for this run when Style is 0.
  int CurrentStyle();
  // SubStyle, or the one drawn at random for this run; reversed runs ask GetReversedSubStyle.
  int CurrentSubStyle();

  // The effect's random source (a seeded linear generator unless one is installed).
  platform::TRandomSource& RandomSource() { return *FRandom; }
  void SetRandomSource(std::unique_ptr<platform::TRandomSource> source);

  virtual int GetReversedSubStyle(int style, int subStyle) { (void)style; return subStyle; }
  virtual int GetSubStyleCount(int style) { return style == 0 ? 0 : 1; }
  // SmoothingLevel above 0 on a processor and display (15 bits and more) that can mix pictures.
  virtual bool UseSmoothing();

  int AlignWorkWidth(int width) override;
  platform::TPixelFormat GetWorkPixelFormat() override;
  bool CanRenderOldImage() override { return false; }
  bool NeedsWorkBitmap() override { return true; }
  bool DrawsOnOldImage() override { return !UseSmoothing(); }
  std::string GetEditorClassName() override { return "TMaskedTransitionEditor"; }

  // The smoothing constants of a level: grey step, grey levels, top and bottom greys.
  struct TSmoothingConstants {
    int GreyStep, GreyLevels, TopGrey, BottomGrey;
  };
  static TSmoothingConstants SmoothingConstants(int level);

protected:
  virtual int GetFrameCount(TTETransitionData& data) = 0;
  // Draws the frame's part of the shape into mask with the canvas's pen and brush and sets
  // UpdateRect, UnUpdateRect and DirtyRects. Without draw only the rectangles are set; without
  // recordRects only the shape is drawn.
  virtual void DrawMask(platform::TBitmap* mask, int frame, int step, int frameCount, int prevFrame,
                        TTETransitionData& data, bool draw, bool recordRects) = 0;
  virtual bool UsesAccumulatedMask() { return false; }
  virtual bool ClearsMaskAfterFrame() { return false; }
  virtual bool InvertsMask() { return false; }
  virtual bool UsesSecondGreyMask() { return false; }

  void Initialize(TTETransitionData& data, int& frameCount) override;
  void Finalize(TTETransitionData& data) override;
  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override;

  void SetStyleCount(int value) { FStyleCount = value; }
  platform::TBitmap* Mask() const { return FMask.get(); }
  platform::TBitmap* GreyMask() const { return FGreyMask.get(); }
  // The frame count GetFrameCount gave for this pass.
  int MaskFrameCount() const { return FFrameCount; }
  bool Smoothing() const { return FSmoothing; }

private:
  void DrawMaskFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame);
  void DrawSmoothingFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame);
  // Calls work for the frame's update area, or for each dirty rectangle when there are several.
  template <class TWork>
  void ForEachChangedArea(TWork&& work);

  int FStyle = 1;
  int FSubStyle = 1;
  int FRandomStyle = 0;
  int FRandomSubStyle = 0;
  int FSmoothingLevel = 0;
  int FStyleCount = 1;
  std::unique_ptr<platform::TRandomSource> FRandom;

  // One pass.
  bool FSmoothing = false;
  int FFrameCount = 0;
  TSmoothingConstants FGrey{};
  std::unique_ptr<TSmoothingRoutine> FSmoothingRoutine;
  std::unique_ptr<platform::TBitmap> FMask;
  std::unique_ptr<platform::TBitmap> FAccumulatedMask;
  std::unique_ptr<platform::TBitmap> FGreyMask;
  std::unique_ptr<platform::TBitmap> FSecondGreyMask;
  // Where the grey mask holds anything but white.
  platform::TRect FGreyArea;
};

}  // namespace transitions
