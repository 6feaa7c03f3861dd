#pragma once
// A decoded GIF ready to draw and animate: the frames (the strip, see TGifStrip) and the picture of
// the first frame, both shared by the copies; one canvas of its own, made when the picture first
// moves past frame 1, on which the later frames are composed as it shows them; the timing and
// disposal of each frame, and the animation state, driven by the application clock.
#include <functional>
#include <memory>
#include <vector>

#include "htmlview/images/GifStrip.h"
#include "platform/base/AnsiString.h"
#include "platform/base/Geometry.h"
#include "platform/base/Object.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"

namespace htmlview {

// A bitmap that owns a transparency mask (1 = transparent) and draws itself through it.
class ThtBitmap : public platform::TBitmap {
public:
  platform::TBitmap* MaskBitmap() const { return FMask.get(); }
  // Takes the mask over; a bitmap with a mask draws transparently.
  void SetMask(std::unique_ptr<platform::TBitmap> mask);
  bool HtTransparent() const { return FHtTransparent; }
  void SetHtTransparent(bool value) { FHtTransparent = value; }

  void Draw(platform::TCanvas& canvas, const platform::TRect& rect) override;
  // Draws the part source of the bitmap stretched into dest.
  void StretchDraw(platform::TCanvas& canvas, const platform::TRect& dest, const platform::TRect& source);

private:
  std::unique_ptr<platform::TBitmap> FMask;
  bool FHtTransparent = false;
};

struct TgfFrame {
  int Disposal = 0;  // 0..3; 2 restores the background
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int Delay = 30;    // milliseconds
  int DisposalLeft = 0;  // the disposal recorded when the frame was left
};

class TGIFImage : public platform::TObject {
public:
  // From a decoded picture, whose frames' pixels it takes over; raises the decoder's errors (a
  // picture too large to lay out).
  explicit TGIFImage(TGif gif);
  // A copy shares the frames and the first frame's picture, copies the frame records and starts
  // at frame 1; past it, it composes on a canvas of its own.
  TGIFImage(const TGIFImage& source);
  TGIFImage& operator=(const TGIFImage&) = delete;

  bool Animated() const { return FFrames.size() > 1; }
  bool IsCopy() const { return FIsCopy; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  int NumFrames() const { return static_cast<int>(FFrames.size()); }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool IsTransparent() const { return FTransparent; }
  int NumIterations() const { return FNumIterations; }  // 0: endless
  int CurrentIteration() const { return FCurrentIteration; }
  const TgfFrame& Frame(int index) const { return FFrames.at(static_cast<size_t>(index - 1)); }  // 1-based
  int LastDisposal() const { return FLastDisposal; }

  int CurrentFrame() const { return FCurrentFrame; }
  void SetCurrentFrame(int frame);
  bool Animate() const { return FAnimate; }
  void SetAnimate(bool value);
  // Moves to the next frame once the current one's delay has passed, calling invalidate with the
  // rectangle of the last draw.
  void Step(const std::function<void(const platform::TRect&)>& invalidate);

  // Draws the current frame into the rectangle, through its mask.
  void Draw(platform::TCanvas& canvas, int x, int y, int width, int height);
  const platform::TRect& DrawRect() const { return FDrawRect; }
  // The first frame as a plain picture (made once) and its mask (null without transparency).
  platform::TBitmap* MaskedBitmap();
  platform::TBitmap* Mask();
  // The picture as it stands at a frame (1-based): the shared first frame, or the canvas composed
  // on to that frame (from the first one again when the frame lies before the one it shows).
  ThtBitmap& FrameBitmap(int frame);
  // The frames, shared with the copies.
  const std::shared_ptr<const TGifStrip>& Strip() const { return FStrip; }

private:
  std::shared_ptr<const TGifStrip> FStrip;
  std::shared_ptr<ThtBitmap> FFirst;   // frame 1, shared with the copies
  std::unique_ptr<ThtBitmap> FCanvas;  // made when a later frame is first asked for
  std::shared_ptr<platform::TDib> FCanvasImage, FCanvasMask;
  int FShown = -1;  // the frame (0-based) the canvas shows
  std::vector<TgfFrame> FFrames;
  bool FIsCopy = false;
  bool FVisible = true;
  int FCurrentFrame = 1;
  int FWidth = 0, FHeight = 0;
  int FNumIterations = 0;
  int FCurrentIteration = 1;
  bool FTransparent = false;
  bool FAnimate = false;
  int FLastDisposal = 0;
  std::unique_ptr<platform::TBitmap> FMaskedBitmap;
  std::unique_ptr<platform::TBitmap> FMask;
  platform::TRect FDrawRect;
  uint64_t FLastTime = 0;
  int FCurrentDelay = 0;
};

// The readers: null for bad GIF data or a file that cannot be opened; any other error (one of this
// code's own) passes on. nonAnimated is set for a single frame.
std::unique_ptr<TGIFImage> CreateAGifFromStream(bool& nonAnimated, platform::TStream& stream);
std::unique_ptr<TGIFImage> CreateAGif(const platform::AnsiString& fileName, bool& nonAnimated);

}  // namespace htmlview
