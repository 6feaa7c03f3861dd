/*
 * Turns a decoded GIF into GDI bitmaps, draws them masked and stretched, and moves the animation
 * on by the clock. Construction records timing and disposal per frame, then gives the pixels to
 * the strip, which composes frame 1 at once. Step only changes the current frame number and
 * reports the last drawn rectangle; the pixels are composed later, when Draw asks FrameBitmap for
 * that frame. Draw must therefore run before Step has a useful rectangle to report.
 */
#include "htmlview/images/GifImage.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/Exception.h"
#include "platform/gfx/bitmaps/Blit.h"
#include "platform/gfx/drawing/DeviceContext.h"

namespace htmlview {

using namespace platform;

namespace {

// MaskBlt: where the mask is 1 (transparent) the destination stays, elsewhere the source is copied.
constexpr uint32_t kMaskedCopy = 0xCCAA0020;

// Consumes the pointer it is given, so a caller that goes on writing to the pixels passes a copy,
// as FrameBitmap does.
template <class T>
std::unique_ptr<T> BitmapOver(std::shared_ptr<TDib> dib) {
  auto bitmap = std::make_unique<T>();
  bitmap->SetHandle(RegisterGdiObject(std::move(dib)));
  return bitmap;
}

// A memory DC with a bitmap selected for the length of one drawing call.
class TSelectedBitmap {
public:
  TSelectedBitmap(HDC like, HBITMAP bitmap) : FDC(CreateCompatibleDC(like)), FOld(SelectObject(FDC, bitmap)) {}
  ~TSelectedBitmap() {
    // The old bitmap goes back first, because GDI will not delete a bitmap that is still selected
    // into a DC.
    SelectObject(FDC, FOld);
    DeleteDC(FDC);
  }
  TSelectedBitmap(const TSelectedBitmap&) = delete;
  TSelectedBitmap& operator=(const TSelectedBitmap&) = delete;
  HDC DC() const { return FDC; }

private:
  HDC FDC;
  HGDIOBJ FOld;
};

// Stretches the masked picture into dest: the picture and its mask are first brought to the
// destination size, then copied through the mask.
void MaskedStretch(HDC dc, const TRect& dest, HDC source, const TRect& src, TBitmap& mask) {
  const int w = dest.Width(), h = dest.Height();
  if (w == src.Width() && h == src.Height()) {
    MaskBlt(dc, dest.Left, dest.Top, w, h, source, src.Left, src.Top, mask.Handle(), src.Left, src.Top,
            kMaskedCopy);
    return;
  }
  auto image = BitmapOver<TBitmap>(TDib::Create(w, h, 24));
  auto stretchedMask = BitmapOver<TBitmap>(TDib::Create(w, h, 1));
  {
    // This scope ends before the final copy: GDI lets a bitmap be selected into only one DC at a
    // time, and both stretched bitmaps are used again below.
    TSelectedBitmap to(dc, image->Handle());
    StretchBlt(to.DC(), 0, 0, w, h, source, src.Left, src.Top, src.Width(), src.Height(), SRCCOPY);
    TSelectedBitmap maskTo(dc, stretchedMask->Handle());
    TSelectedBitmap maskFrom(dc, mask.Handle());
    StretchBlt(maskTo.DC(), 0, 0, w, h, maskFrom.DC(), src.Left, src.Top, src.Width(), src.Height(), SRCCOPY);
  }
  TSelectedBitmap from(dc, image->Handle());
  MaskBlt(dc, dest.Left, dest.Top, w, h, from.DC(), 0, 0, stretchedMask->Handle(), 0, 0, kMaskedCopy);
}

// GIF delays count hundredths of a second; the result is in milliseconds and at least 30. A delay
// of 5 gives 50, 2 gives 20 and is raised to 30, and a missing or zero delay counts as 1 and also
// ends at 30.
int FrameDelay(const TGifExtension* control) {
  const int delay = control && control->Delay > 0 ? control->Delay : 1;
  return std::max(30, 10 * delay);
}

}  // namespace

void ThtBitmap::SetMask(std::unique_ptr<TBitmap> mask) {
  // A null mask makes the bitmap opaque again. StretchDraw tests FMask, not the flag, so changing
  // the flag alone does not alter the drawing.
  FMask = std::move(mask);
  FHtTransparent = FMask != nullptr;
}

void ThtBitmap::Draw(TCanvas& canvas, const TRect& rect) { StretchDraw(canvas, rect, TRect(0, 0, Width(), Height())); }

void ThtBitmap::StretchDraw(TCanvas& canvas, const TRect& dest, const TRect& source) {
  if (Empty() || dest.IsEmpty() || source.IsEmpty()) return;
  const HDC dc = canvas.Handle();
  const HPALETTE palette = Palette();
  HPALETTE oldPalette = 0;
  if (palette) {
    oldPalette = SelectPalette(dc, palette, false);
    RealizePalette(dc);
  }
  const int bits = PixelFormatBits(PixelFormat());
  // HALFTONE approximates high-colour pictures on displays of 8 bits or less, and GDI requires the
  // brush origin to be set again after choosing it. Monochrome bitmaps otherwise keep the mode the
  // DC already has.
  if (GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) <= 8 && (bits == 15 || bits == 16 || bits == 24)) {
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
  } else if (!Monochrome()) {
    SetStretchBltMode(dc, COLORONCOLOR);
  }
  {
    TSelectedBitmap from(dc, Handle());
    // The canvas's copy mode applies only without a mask.
    if (FMask)
      MaskedStretch(dc, dest, from.DC(), source, *FMask);
    else
      StretchBlt(dc, dest.Left, dest.Top, dest.Width(), dest.Height(), from.DC(), source.Left, source.Top,
                 source.Width(), source.Height(), canvas.CopyMode());
  }
  if (palette) SelectPalette(dc, oldPalette, true);
}

TGIFImage::TGIFImage(TGif gif) : FWidth(gif.ScreenWidth()), FHeight(gif.ScreenHeight()) {
  FNumIterations = std::max(gif.LoopCount(), 0);
  for (int i = 0; i < gif.ImageCount(); ++i) {
    const TGifImageDescriptor& image = gif.Image(i);
    const TGifExtension* control = image.GraphicControl();
    TgfFrame frame;
    frame.Disposal = control && control->Disposal <= 3 ? control->Disposal : 0;
    frame.Left = image.Left;
    frame.Top = image.Top;
    frame.Width = image.Width;
    frame.Height = image.Height;
    frame.Delay = FrameDelay(control);
    FFrames.push_back(frame);
    FTransparent = FTransparent || (control && control->Transparent);
  }
  // The loop above has to come first, since this move gives the decoded images away.
  FStrip = std::make_shared<const TGifStrip>(std::move(gif));
  std::shared_ptr<TDib> image = FStrip->NewImage(), mask = FStrip->NewMask();
  // Starting at -1 makes ComposeTo clear both bitmaps before it draws frame 0.
  int shown = -1;
  FStrip->ComposeTo(*image, mask.get(), shown, 0);
  FFirst = BitmapOver<ThtBitmap>(std::move(image));
  if (mask) FFirst->SetMask(BitmapOver<TBitmap>(std::move(mask)));
  if (Animated()) FLastDisposal = 2;
}

// The canvas, FShown and the animation state are left at their defaults, so each copy can stand at
// a different frame without disturbing the others.
TGIFImage::TGIFImage(const TGIFImage& source)
    : TObject(source),
      FStrip(source.FStrip),
      FFirst(source.FFirst),
      FFrames(source.FFrames),
      FIsCopy(true),
      FWidth(source.FWidth),
      FHeight(source.FHeight),
      FNumIterations(source.FNumIterations),
      FTransparent(source.FTransparent) {
  if (Animated()) FLastDisposal = 2;
}

ThtBitmap& TGIFImage::FrameBitmap(int frame) {
  if (frame <= 1) return *FFirst;
  if (!FCanvas) {
    FCanvasImage = FStrip->NewImage();
    FCanvasMask = FStrip->NewMask();
    FCanvas = BitmapOver<ThtBitmap>(FCanvasImage);
    if (FCanvasMask) FCanvas->SetMask(BitmapOver<TBitmap>(FCanvasMask));
  }
  // Frames are 1-based here and 0-based in the strip. With FShown at 2, asking for frame 5 draws
  // only 3 and 4; asking for frame 2 after that clears the canvas and draws 0 and 1. The same
  // bitmap is returned each time, so a later call changes what an earlier reference shows.
  FStrip->ComposeTo(*FCanvasImage, FCanvasMask.get(), FShown, frame - 1);
  return *FCanvas;
}

void TGIFImage::SetCurrentFrame(int frame) {
  if (frame == FCurrentFrame) return;
  FFrames[static_cast<size_t>(FCurrentFrame - 1)].DisposalLeft = FLastDisposal =
      FFrames[static_cast<size_t>(FCurrentFrame - 1)].Disposal;
  // Out-of-range numbers wrap: with 4 frames, 5 goes to 1 and 0 goes to 4.
  if (frame > NumFrames())
    FCurrentFrame = 1;
  else if (frame <= 0)
    FCurrentFrame = NumFrames();
  else
    FCurrentFrame = frame;
  if (Animated()) FLastDisposal = 2;
}

void TGIFImage::SetAnimate(bool value) {
  if (value == FAnimate) return;
  FAnimate = value;
  // Play counting restarts on each change, but the current frame is kept, so animation resumes
  // where it stood.
  FCurrentIteration = 1;
  if (value && NumFrames() > 1) {
    FCurrentDelay = Frame(FCurrentFrame).Delay;
    FLastTime = AppClock().NowMilliseconds();
  }
}

void TGIFImage::Step(const std::function<void(const TRect&)>& invalidate) {
  if (!FAnimate || FFrames.empty()) return;
  const uint64_t now = AppClock().NowMilliseconds();
  if (now - FLastTime < static_cast<uint64_t>(FCurrentDelay)) return;
  if (FCurrentFrame == NumFrames()) {
    // With 2 iterations, the first arrival at the last frame finds 1 >= 2 false and goes round
    // again; the second finds 2 >= 2 and stops.
    if (FNumIterations > 0 && FCurrentIteration >= FNumIterations) {
      FAnimate = false;  // the last frame stays
      return;
    }
    ++FCurrentIteration;
  }
  TgfFrame& left = FFrames[static_cast<size_t>(std::clamp(FCurrentFrame, 1, NumFrames()) - 1)];
  left.DisposalLeft = FLastDisposal = left.Disposal;
  FCurrentFrame = FCurrentFrame >= NumFrames() || FCurrentFrame < 1 ? 1 : FCurrentFrame + 1;
  // Called after the frame number has changed, so a callback that paints immediately shows the new
  // frame.
  if (invalidate) invalidate(FDrawRect);
  FCurrentDelay = std::max(1, Frame(FCurrentFrame).Delay);
  // Counting from now rather than from the time the frame was due means a late call moves one
  // frame on and does not race to catch up.
  FLastTime = now;
}

void TGIFImage::Draw(TCanvas& canvas, int x, int y, int width, int height) {
  // Recorded even when nothing is drawn, as Step passes it on.
  FDrawRect = Bounds(x, y, width, height);
  SetStretchBltMode(canvas.Handle(), COLORONCOLOR);
  if (FVisible && !FFrames.empty()) FrameBitmap(FCurrentFrame).Draw(canvas, FDrawRect);
}

TBitmap* TGIFImage::MaskedBitmap() {
  if (!FMaskedBitmap && !FFrames.empty()) {
    // Cloned because FFirst is shared with the copies, and changes to this picture must not reach
    // them.
    FMaskedBitmap = BitmapOver<TBitmap>(FFirst->Dib()->Clone());
    if (FTransparent && FFirst->MaskBitmap()) FMask = BitmapOver<TBitmap>(FFirst->MaskBitmap()->Dib()->Clone());
  }
  return FMaskedBitmap.get();
}

TBitmap* TGIFImage::Mask() {
  // Called for its side effect: it creates FMask along with the picture.
  MaskedBitmap();
  return FMask.get();
}

std::unique_ptr<TGIFImage> CreateAGifFromStream(bool& nonAnimated, TStream& stream) {
  try {
    TGif gif;
    gif.Decode(stream);
    auto image = std::make_unique<TGIFImage>(std::move(gif));
    // Set only on success; when null is returned, the caller's value is left as it was.
    nonAnimated = image->NumFrames() == 1;
    return image;
  } catch (const EDataError&) {
    return nullptr;
  }
}

std::unique_ptr<TGIFImage> CreateAGif(const AnsiString& fileName, bool& nonAnimated) {
  try {
    TFileStream stream(fileName, fmOpenRead);
    return CreateAGifFromStream(nonAnimated, stream);
  } catch (const EFOpenError&) {
    return nullptr;
  }
}

}  // namespace htmlview
