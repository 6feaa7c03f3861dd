#pragma once
// The vertical picture scroll bar of the full-screen view, whose track is built of three pieces to
// stretch over any height: a top piece, a middle tile repeated below it and an end piece at the
// bottom. A middle tile lower than 10 pixels counts as none: the bar then shows its top piece only.
#include "app/PictureScrollBar.h"

namespace app {

class TDZScrollBarGor2 : public TPictureScrollBar {
public:
  explicit TDZScrollBarGor2(platform::TComponent* owner);
  ~TDZScrollBarGor2() override;
  std::string ClassName() const override { return "TDZScrollBarGor2"; }

  // The middle tile.
  platform::TBitmap* Line2() const { return FLine2.get(); }
  void SetLine2(const platform::TBitmap* value);
  // The end piece.
  platform::TBitmap* Line3() const { return FLine3.get(); }
  void SetLine3(const platform::TBitmap* value);

  static constexpr int MinTileHeight = 10;

protected:
  void DrawTrack(platform::TCanvas& canvas) override;
  bool ShowsThumb() const override { return HasMiddle(); }

private:
  bool HasMiddle() const { return FLine2->Height() >= MinTileHeight; }

  std::unique_ptr<platform::TBitmap> FLine2;
  std::unique_ptr<platform::TBitmap> FLine3;
};

}  // namespace app
