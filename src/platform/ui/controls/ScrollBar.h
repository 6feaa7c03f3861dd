#pragma once
// The scroll bar control, and the geometry every scroll bar shares: two arrow buttons, the track
// and a thumb sized by the page. Window scroll bars use the same geometry to map a click to a
// scroll request.
#include "platform/ui/controls/StdCtrls.h"

namespace platform {

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* sender, TScrollCode code, int& scrollPos)>;

struct TScrollGeometry {
  TRect Before;  // the up / left arrow
  TRect After;   // the down / right arrow
  TRect Track;   // between the arrows
  TRect Thumb;   // empty when the range is empty or the track too short
  bool Vertical = true;
  // The scroll request (SB_LINEUP ... ) a point asks for: SB_THUMBTRACK on the thumb, -1 outside.
  int PartAt(TPoint p) const;
  // The position the thumb's leading edge at track offset `offset` stands for.
  int PositionAt(int offset, int min, int max, int page) const;
};
TScrollGeometry ScrollGeometry(const TRect& bar, bool vertical, int min, int max, int page, int pos);
// Draws a whole bar (arrows, track, thumb); greyed arrows when disabled.
void PaintScrollBarParts(HDC dc, const TScrollGeometry& g, bool enabled);

class TScrollBar : public TStdControl {
public:
  explicit TScrollBar(TComponent* owner);
  std::string ClassName() const override { return "TScrollBar"; }
  void WndProc(TMessage& message) override;

  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind value);
  int Min() const { return FMin; }
  void SetMin(int value) { SetParams(FPosition, value, FMax); }
  int Max() const { return FMax; }
  void SetMax(int value) { SetParams(FPosition, FMin, value); }
  int Position() const { return FPosition; }
  void SetPosition(int value) { SetParams(value, FMin, FMax); }
  int PageSize() const { return FPageSize; }
  void SetPageSize(int value);
  int SmallChange() const { return FSmallChange; }
  void SetSmallChange(int value) { FSmallChange = value; }
  int LargeChange() const { return FLargeChange; }
  void SetLargeChange(int value) { FLargeChange = value; }
  // Sets all three at once; OnChange fires when the position moved.
  void SetParams(int position, int min, int max);

  TScrollEvent OnScroll;
  TNotifyEvent OnChange;

protected:
  virtual void Scroll(TScrollCode code, int& scrollPos);
  virtual void Change();
  void Paint() override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
  TScrollGeometry Geometry() const;
  // Runs a request: works out the new position, lets OnScroll change it, and applies it.
  void DoScroll(TScrollCode code, int trackPos = 0);

  TScrollBarKind FKind = sbHorizontal;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FPageSize = 0;
  int FSmallChange = 1;
  int FLargeChange = 1;
  bool FTracking = false;
  int FGrabOffset = 0;
};

}  // namespace platform
