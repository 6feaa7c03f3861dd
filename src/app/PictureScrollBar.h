#pragma once
// A scroll bar drawn from pictures: a track and a thumb keyed on magenta, carrying a value 0..100.
// Dragging with the left button alone moves the thumb's middle to the pointer. The bar runs down
// (vertical) or across; the three bar classes the screens place differ only in that and in how the
// track is drawn.
#include "app/PictureControl.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace app {

class TPictureScrollBar : public TPictureControl {
public:
  TPictureScrollBar(platform::TComponent* owner, bool horizontal);
  ~TPictureScrollBar() override;
  std::string ClassName() const override { return "TPictureScrollBar"; }

  // The track picture.
  platform::TBitmap* Line() const { return FLine.get(); }
  void SetLine(const platform::TBitmap* value);
  // The thumb picture; magenta pixels show the track through.
  platform::TBitmap* Scroll() const { return FScroll.get(); }
  void SetScroll(const platform::TBitmap* value);
  int Value() const { return FValue; }
  // Values outside 0..100 are ignored; any other, even the current one, is stored and reported.
  void SetValue(int value);
  // Where the thumb starts along the bar, in pixels.
  int ThumbOffset() const { return FThumbOffset; }
  bool Horizontal() const { return FHorizontal; }

  platform::TNotifyEvent OnChange;

  void WndProc(platform::TMessage& message) override;

  // The thumb's key colour.
  static constexpr platform::TColor KeyColor = platform::RGB(255, 0, 255);

protected:
  virtual void Change();
  // Draws the track; the thumb goes on top of it.
  virtual void DrawTrack(platform::TCanvas& canvas);
  // Whether a thumb belongs on the track just drawn.
  virtual bool ShowsThumb() const { return true; }
  // Setting the track resizes the bar to it unless a class says otherwise.
  bool FResizeToLine = true;

  int Extent() const { return FHorizontal ? Width() : Height(); }

private:
  int ThumbLength() const { return FHorizontal ? FScroll->Width() : FScroll->Height(); }
  void DrawBar(platform::TCanvas& canvas);
  void WMPaint(platform::TMessage& message);
  void WMMouseMove(const platform::TMessage& message);

  std::unique_ptr<platform::TBitmap> FLine;
  std::unique_ptr<platform::TBitmap> FScroll;
  bool FHorizontal = false;
  int FValue = 0;
  int FThumbOffset = 0;
  int FHalfThumb = 0;
};

// The value (0..100) a bar shows for a view scrolled to position out of maximum; 0 when the view
// has nowhere to scroll (maximum 0 or less).
int BarValueForPosition(int64_t position, int64_t maximum);
// The position a bar's value asks of a view whose largest position is maximum; 0 when it has
// nowhere to scroll.
int64_t PositionForBarValue(int64_t maximum, int value);

}  // namespace app
